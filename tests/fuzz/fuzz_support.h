// The station every fuzz target runs in: the headless platform and a station directory of its own
// (the configuration of the seed corpus, the default map set), started once through the real
// start-up; before each input the station is put back exactly as it was, on the screen the input
// asks for, so that every input starts from the same state. Used by the files in tests/fuzz/.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The screens an input can start on: the map at the configured 32 miles, the list screens, and
// the map at the extremes of its range (the projection's largest and smallest scales).
enum class FuzzScreen { Map, Latest, Posits, All, View, Heard, Digi, MapClose, MapWorld };
constexpr int kFuzzScreens = 9;

// Gives the station back as it was after start-up, showing `screen`: AppState, the files written
// by writeStationFile, the virtual clock (2026-01-15 12:00:00), no keys queued, the script's ports
// empty, the TNC on the script's port, the program's own error handler. The first call starts the
// platform and the station.
void freshStation(FuzzScreen screen = FuzzScreen::Map);
// Draws a screen as its key does (the map screens through the map selection).
void showScreen(FuzzScreen screen);

// Takes the first byte of data as a small number of option bits (0 when data is empty); the rest
// of the input is left in data.
unsigned takeOptionByte(std::string_view& data);

// Writes bytes as they are (no line ends added) into a file of the station directory.
void writeStationFile(std::string_view dosName, std::string_view bytes);
// The input as lines: split at LF, a CR before it dropped.
std::vector<std::string> inputLines(std::string_view data);

// Runs a step that may end the program only when the station is allowed to (a fatal error in a
// file the operator gave it); an end that is not allowed, and any limit broken afterwards (a list
// past its capacity, an index out of its list), stop the fuzzer with the reason.
void runStep(const char* what, const std::function<void()>& step, bool mayEnd = false);
void checkStationLimits(const char* what);
