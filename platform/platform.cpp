// Platform lifetime and the shared console record: backend choice, the error handler, the one exit
// path. main calls startPlatform once; every other module reaches the platform through console.h.
#include "platform/console_state.h"

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

ConsoleState gConsole;
ConsoleState* gActiveConsole = &gConsole;

void resetConsoleState() {
  const Backend* backend = gConsole.backend;
  PlatformOptions options = gConsole.options;
  ErrorHandler handler = gConsole.errorHandler;
  std::vector<int> watched = gConsole.watched;
  gConsole = ConsoleState{};
  gConsole.backend = backend;
  gConsole.options = options;
  gConsole.errorHandler = handler;
  gConsole.watched = watched;
}

bool startPlatform(const PlatformOptions& options) {
  std::error_code ec;
  if (!options.stationDir.empty() && std::filesystem::exists(options.stationDir, ec) &&
      !std::filesystem::is_directory(options.stationDir, ec)) {
    std::fprintf(stderr, "vexa: the station directory %s is a file, not a directory\n",
                 options.stationDir.c_str());
    return false;
  }
  gConsole.options = options;
  gConsole.backend = options.headless ? &kHeadlessBackend : &kWindowBackend;
  if (!options.stationDir.empty()) setStationDirectory(options.stationDir);
  return gConsole.backend->start(options);
}

void stopPlatform() {
  stopScreenServer();
  if (gConsole.backend && gConsole.backend->stop) gConsole.backend->stop();
}

bool platformIsHeadless() { return gConsole.backend == &kHeadlessBackend; }

long peakMemoryKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // Linux counts it in kilobytes
}

void endProgram(int exitCode) { throw ProgramEnd{exitCode}; }

void setErrorHandler(ErrorHandler handler) { gConsole.errorHandler = handler; }

void raiseError(int code) {
  if (gConsole.errorHandler) {
    gConsole.errorHandler(code);
    return;
  }
  // No handler (the handler was switched off): the platform's own report ends the program.
  std::fprintf(stderr, "vexa: unhandled error %d\n", code);
  endProgram(1);
}

void playTone(int hertz, double ticks) {
  if (ticks <= 0) return;
  if (gConsole.backend && gConsole.backend->playTone) gConsole.backend->playTone(hertz, ticks);
}

void beep() { playTone(800, 4); }

void keepToneRecord(const ToneRecord& tone) {
  auto& tones = gConsole.tones;
  if (tones.size() >= kToneRecordLimit) {
    tones.pop_front();
    ++gConsole.tonesDropped;
  }
  tones.push_back(tone);
}

std::vector<ToneRecord> takeRecordedTones() {
  std::vector<ToneRecord> tones(gConsole.tones.begin(), gConsole.tones.end());
  // A fresh deque gives the memory of the old one back.
  gConsole.tones = {};
  gConsole.tonesDropped = 0;
  return tones;
}

int runShell() {
  if (gConsole.backend && gConsole.backend->runShell) return gConsole.backend->runShell();
  return -1;
}

void watchDescriptor(int fd, bool watch) {
  auto& w = gConsole.watched;
  std::erase(w, fd);
  if (watch) w.push_back(fd);
}
