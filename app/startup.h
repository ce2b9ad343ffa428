// Start-up: display probe, defaults, configuration or first-run questions, ports, then the main
// loop. Called once by main.
#pragma once

#include <string>

// Runs the start-up sequence with the program's command line (for the /XXX switch) and enters the
// main loop; never returns (the program ends through endProgram).
[[noreturn]] void startUp(const std::string& commandLine);
// The start-up sequence up to, not including, the main loop (tests call it on its own).
void startUpSequence(const std::string& commandLine);
// Whether the configuration file the command line chooses (/XXX) is in the station directory.
bool configFilePresent(const std::string& commandLine);
// The display probe with its fallbacks: 640 x 350, else 640 x 200 in 16, else in 2 colours.
void probeDisplay();
