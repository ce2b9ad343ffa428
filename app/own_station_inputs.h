// The INPUTS items that change the own station's record: a DF bearing or signal report, and the
// power-height-gain code. Each edits a copy of P-list entry 0, stores it through the position
// store (the map or the list shows it, the next position packet carries it) and refreshes the
// cursor read-out.
#pragma once

void enterOwnDfBearing();        // INPUTS DF-brg/sig
void enterOwnPowerHeightGain();  // INPUTS PwrHtGain
