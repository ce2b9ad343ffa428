// The demo station: a station directory with its own configuration (TNC "sim"), RESTORE.TNC and a
// traffic file for the simulated TNC, shipped in the data directory and copied to a per-user place
// so that nothing the demo writes lands in the program's own files. Called by main for --demo.
#pragma once

#include <string>

// Copies the shipped demo directory (shippedDataDirectory "demo") to $XDG_DATA_HOME/vexa-demo, or
// ~/.local/share/vexa-demo, on first use; later calls add only files that are missing there and
// refresh the traffic file, so the operator's saved settings stay. Sets `dir` to that directory.
// Returns 0, 76 when the shipped directory or the per-user place cannot be found, 52 when a file
// cannot be copied; a message on standard error says why.
int prepareDemoDirectory(std::string& dir);
// The same with the source and target given (tests).
int prepareDemoDirectory(const std::string& source, const std::string& target);
