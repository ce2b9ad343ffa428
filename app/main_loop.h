// The main polling loop and its housekeeping pass: the rhythm of the whole program.
// Entered by start-up; never left except through the program's end.
#pragma once

[[noreturn]] void mainLoop();
// One pass of the loop (tests drive passes one at a time).
void mainLoopPass();
// The 5-second housekeeping pass; called from mainLoopPass only.
void housekeepingPass();
// Whether a pass would do something now (a key, enough TNC bytes, a second-port read due, a timer).
bool passHasWork();
// Seconds until the next timer of the loop falls due (the idle wait's bound).
double secondsToNextTimer();
// Time differences: plain (stops across midnight) and absolute (fires at midnight).
float plainElapsed(float since);
float absoluteElapsed(float since);
