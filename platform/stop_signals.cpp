// Stopping from outside: SIGTERM, SIGINT and SIGHUP only note that a stop was asked for and wake
// the wait (a byte on a pipe that every wait polls). The program's stop handler then ends the run
// from the next wait or main-loop pass. main installs the signal handlers.
#include "platform/console_state.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

volatile sig_atomic_t gStopSignal = 0;  // the signal that asked for the stop; 0 = none
int gWakePipe[2] = {-1, -1};            // the handler writes a byte; the waits poll the read end
StopHandler gStopHandler = nullptr;
bool gServing = false;  // the stop handler runs (its own waits must work as usual)

void onStopSignal(int signal) {
  const int savedErrno = errno;
  const bool first = gStopSignal == 0;
  gStopSignal = signal;
  // One byte for the first signal: the stop is served once, and later signals change nothing.
  if (first && gWakePipe[1] >= 0) {
    const char byte = 1;
    if (::write(gWakePipe[1], &byte, 1) < 0) {
      // Nothing to do in a signal handler; the flag alone still stops the next wait.
    }
  }
  errno = savedErrno;
}

}  // namespace

void catchStopSignals() {
  if (gWakePipe[0] < 0 && ::pipe2(gWakePipe, O_NONBLOCK | O_CLOEXEC) != 0) gWakePipe[0] = gWakePipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int stopWakeDescriptor() { return gWakePipe[0]; }

bool stopPending() { return gStopSignal != 0 && !gServing; }

bool stopRequested() { return gStopSignal != 0; }

void setStopHandler(StopHandler handler) { gStopHandler = handler; }

void serveStopRequest() {
  if (!stopPending()) return;
  gServing = true;
  char drained[64];
  while (gWakePipe[0] >= 0 && ::read(gWakePipe[0], drained, sizeof drained) > 0) {
  }
  if (gStopHandler) gStopHandler();
  endProgram(0);
}
