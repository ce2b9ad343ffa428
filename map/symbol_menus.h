// The symbol menus through which the operator picks a symbol code, the chart of all codes, and
// the J key's choice of the symbol types the map shows. Called by the key dispatcher (J), the
// help pages (S: the chart) and the object entry.
#pragma once

#include <string>

// A chain of one-key menus (SYMBOLS, then STRUCTURES, OBJECTs, MOBILES, VEHICLES, the vehicle
// letters, PACKET TYPES, WEATHER, STORMS); returns the code chosen, "L" for the latest stations,
// or "" for a key that is not offered, Enter or the time-out.
std::string chooseSymbol();

// Clears the screen and draws every code from 32 to 126 in colour 14 in ASCII order, with its
// heading. Sets app.currentScreen to "SYMBOLS".
void showSymbolChart();

// The J key: a symbol (or the latest stations) chosen with chooseSymbol becomes the display
// restriction; the latest stations are shown on a fresh map, a symbol's entries on the positions
// frame (the map then shows only that symbol until Altmap or the space bar lifts it).
void justSymbolsKey();
