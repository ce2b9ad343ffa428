// The dispatcher benchmark (vexa --bench-dispatch): every line of a traffic file handed to the
// whole monitor-line dispatcher in the headless platform, with the lists updated and the map or
// another screen on display, the dispatch timed on the platform's monotonic clock. Called by main
// instead of the station's start-up.
#pragma once

#include <string>

struct DispatchBenchOptions {
  std::string file;               // the traffic file: one monitor line a line, as a TNC prints them
  bool mapScreen = true;          // the map screen; else a screen without a list (row 24 shows packets)
  bool everyDestination = false;  // beacons not shown: packets to every destination accepted
};

// Runs the benchmark in a scratch station directory and prints its figures on standard output
// (errors on standard error); returns the exit status.
int runDispatchBench(const DispatchBenchOptions& options);
