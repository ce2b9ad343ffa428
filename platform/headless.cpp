// The headless backend and its script runner: a virtual clock, the script's keys and port bytes, and
// the outputs (screen, sent, auxsent, tones, modem, png). The program pulls the next script step whenever it would wait, so
// a run needs no threads and every timer runs in virtual time. Used by `--headless` and every test.
#include "platform/console_state.h"
#include "platform/serial.h"
#include "platform/screen_server.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

static const char* const kCp437High[128] = {
    "\xc3\x87", "\xc3\xbc", "\xc3\xa9", "\xc3\xa2", "\xc3\xa4", "\xc3\xa0", "\xc3\xa5", "\xc3\xa7",
    "\xc3\xaa", "\xc3\xab", "\xc3\xa8", "\xc3\xaf", "\xc3\xae", "\xc3\xac", "\xc3\x84", "\xc3\x85",
    "\xc3\x89", "\xc3\xa6", "\xc3\x86", "\xc3\xb4", "\xc3\xb6", "\xc3\xb2", "\xc3\xbb", "\xc3\xb9",
    "\xc3\xbf", "\xc3\x96", "\xc3\x9c", "\xc2\xa2", "\xc2\xa3", "\xc2\xa5", "\xe2\x82\xa7", "\xc6\x92",
    "\xc3\xa1", "\xc3\xad", "\xc3\xb3", "\xc3\xba", "\xc3\xb1", "\xc3\x91", "\xc2\xaa", "\xc2\xba",
    "\xc2\xbf", "\xe2\x8c\x90", "\xc2\xac", "\xc2\xbd", "\xc2\xbc", "\xc2\xa1", "\xc2\xab", "\xc2\xbb",
    "\xe2\x96\x91", "\xe2\x96\x92", "\xe2\x96\x93", "\xe2\x94\x82", "\xe2\x94\xa4", "\xe2\x95\xa1", "\xe2\x95\xa2", "\xe2\x95\x96",
    "\xe2\x95\x95", "\xe2\x95\xa3", "\xe2\x95\x91", "\xe2\x95\x97", "\xe2\x95\x9d", "\xe2\x95\x9c", "\xe2\x95\x9b", "\xe2\x94\x90",
    "\xe2\x94\x94", "\xe2\x94\xb4", "\xe2\x94\xac", "\xe2\x94\x9c", "\xe2\x94\x80", "\xe2\x94\xbc", "\xe2\x95\x9e", "\xe2\x95\x9f",
    "\xe2\x95\x9a", "\xe2\x95\x94", "\xe2\x95\xa9", "\xe2\x95\xa6", "\xe2\x95\xa0", "\xe2\x95\x90", "\xe2\x95\xac", "\xe2\x95\xa7",
    "\xe2\x95\xa8", "\xe2\x95\xa4", "\xe2\x95\xa5", "\xe2\x95\x99", "\xe2\x95\x98", "\xe2\x95\x92", "\xe2\x95\x93", "\xe2\x95\xab",
    "\xe2\x95\xaa", "\xe2\x94\x98", "\xe2\x94\x8c", "\xe2\x96\x88", "\xe2\x96\x84", "\xe2\x96\x8c", "\xe2\x96\x90", "\xe2\x96\x80",
    "\xce\xb1", "\xc3\x9f", "\xce\x93", "\xcf\x80", "\xce\xa3", "\xcf\x83", "\xc2\xb5", "\xcf\x84",
    "\xce\xa6", "\xce\x98", "\xce\xa9", "\xce\xb4", "\xe2\x88\x9e", "\xcf\x86", "\xce\xb5", "\xe2\x88\xa9",
    "\xe2\x89\xa1", "\xc2\xb1", "\xe2\x89\xa5", "\xe2\x89\xa4", "\xe2\x8c\xa0", "\xe2\x8c\xa1", "\xc3\xb7", "\xe2\x89\x88",
    "\xc2\xb0", "\xe2\x88\x99", "\xc2\xb7", "\xe2\x88\x9a", "\xe2\x81\xbf", "\xc2\xb2", "\xe2\x96\xa0", "\xc2\xa0",
};

namespace {

struct ScriptRun {
  std::unique_ptr<std::istream> owned;  // the script file
  std::istream* in = nullptr;           // the script (file or standard input); null = no script
  std::optional<std::string> next;      // the command read ahead and not yet done
  double virtualNow = 0;                // local seconds since 1970 (virtual clock)
  double waitLeft = 0;                  // seconds of the current `wait` still to run
  bool realtime = false;                // real clock; waits really wait
  bool programEnded = false;
  std::string input[3];                 // script bytes for channels 1 and 2
  std::string output[3];                // bytes the program sent on channels 1 and 2, newest kept
  size_t outputDropped[3] = {};         // older bytes let go from output since its last print
  double startTime = 0;                 // local seconds since 1970 at start-up
  double toneQueueEnd = 0;              // when the sound queued so far has played
  int modemLines = 3;                   // DTR (bit 0) and RTS (bit 1) of the TNC port as last set
};

ScriptRun gRun;
bool scriptAttached = false;  // a script drives this run

double currentTime() { return gRun.realtime ? wallClockNow() : gRun.virtualNow; }

std::string trimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

// Next command line, skipping blanks and comments; empty optional at the end of the script.
std::optional<std::string> peekCommand() {
  if (gRun.next) return gRun.next;
  if (!gRun.in) return std::nullopt;
  std::string line;
  while (std::getline(*gRun.in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t p = 0;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    if (p == line.size() || line[p] == '#') continue;
    gRun.next = line.substr(p);
    return gRun.next;
  }
  gRun.in = nullptr;
  return std::nullopt;
}

void splitCommand(const std::string& line, std::string& verb, std::string& rest) {
  const auto space = line.find(' ');
  verb = line.substr(0, space);
  rest = space == std::string::npos ? "" : line.substr(space + 1);
}

bool parseClock(const std::string& text, double& seconds) {
  int y, mo, d, h, mi, s;
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return false;
  seconds = daysFromCivil(y, mo, d) * 86400.0 + h * 3600.0 + mi * 60.0 + s;
  return true;
}

std::string unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char e = text[++i];
    if (e == 'r') out += '\r';
    else if (e == 'n') out += '\n';
    else if (e == '\\') out += '\\';
    else if (e == 'x' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
             std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += '\\';
      out += e;
    }
  }
  return out;
}

void printScreen() {
  for (int row = 1; row <= kTextRows; ++row) {
    std::string text = trimRight(textRowText(row));
    std::string shown;
    for (char ch : text) {
      const unsigned char u = static_cast<unsigned char>(ch);
      if (u >= 128) shown += kCp437High[u - 128];
      else if (u < 32) shown += ' ';
      else shown += ch;
    }
    std::printf("%02d|%s\n", row, shown.c_str());
  }
  std::fflush(stdout);
}

// The bytes sent on a channel since the last print, one line per CR, each behind the prefix.
void printSent(int channel, const char* prefix) {
  std::string& bytes = gRun.output[channel];
  if (gRun.outputDropped[channel] > 0)
    std::fprintf(stderr, "vexa: script: %zu older bytes of channel %d were not kept\n",
                 gRun.outputDropped[channel], channel);
  gRun.outputDropped[channel] = 0;
  std::string line;
  auto flushLine = [&]() {
    std::printf("%s%s\n", prefix, line.c_str());
    line.clear();
  };
  for (char ch : bytes) {
    const unsigned char u = static_cast<unsigned char>(ch);
    if (ch == '\r') {
      flushLine();
    } else if (u < 32) {
      line += '^';
      line += static_cast<char>(u + 64);
    } else if (u >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      line += hex;
    } else {
      line += ch;
    }
  }
  if (!line.empty()) flushLine();
  bytes.clear();
  std::fflush(stdout);
}

// The tones heard since the last print: "tone HZ TICKS T", ticks as asked for (a whole number
// without a point), T the seconds since start-up when it began.
void printTones() {
  const long dropped = consoleState().tonesDropped;
  if (dropped > 0) std::fprintf(stderr, "vexa: script: %ld older tones were not kept\n", dropped);
  for (const ToneRecord& t : takeRecordedTones()) {
    char ticks[32];
    if (t.ticks == std::floor(t.ticks)) std::snprintf(ticks, sizeof ticks, "%.0f", t.ticks);
    else std::snprintf(ticks, sizeof ticks, "%g", t.ticks);
    std::printf("tone %d %s %.2f\n", t.hertz, ticks, t.start);
  }
  std::fflush(stdout);
}

void printModem() {
  std::printf("modem DTR %d RTS %d\n", gRun.modemLines & 1, (gRun.modemLines >> 1) & 1);
  std::fflush(stdout);
}

bool isOutputVerb(const std::string& verb) {
  return verb == "screen" || verb == "sent" || verb == "auxsent" || verb == "tones" ||
         verb == "modem" || verb == "png";
}

void runOutput(const std::string& verb, const std::string& rest) {
  if (verb == "screen") printScreen();
  else if (verb == "sent") printSent(1, "> ");
  else if (verb == "auxsent") printSent(2, "aux> ");
  else if (verb == "tones") printTones();
  else if (verb == "modem") printModem();
  else if (verb == "png") {
    if (savePng(rest) != 0) std::fprintf(stderr, "vexa: cannot write %s\n", rest.c_str());
  }
}

// Runs one input or wait command.
void runInput(const std::string& verb, const std::string& rest) {
  ConsoleState& c = consoleState();
  if (verb == "tnc") gRun.input[1] += unescape(rest) + "\r\n";
  else if (verb == "aux") gRun.input[2] += unescape(rest) + "\r\n";
  else if (verb == "tncraw") gRun.input[1] += unescape(rest);
  else if (verb == "auxraw") gRun.input[2] += unescape(rest);
  else if (verb == "key") {
    if (auto k = keyFromName(rest)) c.keys.push_back(*k);
    else std::fprintf(stderr, "vexa: script: unknown key '%s'\n", rest.c_str());
  } else if (verb == "type" || verb == "line") {
    for (char ch : rest) c.keys.emplace_back(1, ch);
    if (verb == "line") c.keys.emplace_back("\r");
  } else if (verb == "wait") {
    gRun.waitLeft = std::max(0.0, std::atof(rest.c_str()));
  } else if (verb == "clock") {
    std::fprintf(stderr, "vexa: script: clock must come before any other command\n");
  } else {
    std::fprintf(stderr, "vexa: script: unknown command '%s'\n", verb.c_str());
  }
}

// The descriptors of one wait: those that woke it last, and those whose input it leaves alone.
struct WaitDescriptors {
  std::vector<int> woke;
  std::vector<int> idle;
};

// Sleeps until a watched descriptor has input or the time is up. A descriptor that woke the wait
// and still has its input after the wait's condition was looked at (the input is not what the
// wait is for, as in a plain pause) is left out of the rest of the wait, so it sleeps on instead of
// spinning; one whose input was taken wakes it again.
void sleepOrPoll(double seconds, WaitDescriptors& wait) {
  if (seconds <= 0) return;
  for (const int fd : wait.woke) {
    pollfd still{fd, POLLIN, 0};
    if (poll(&still, 1, 0) > 0 && still.revents) wait.idle.push_back(fd);
  }
  wait.woke.clear();
  std::vector<pollfd> fds;
  for (int fd : consoleState().watched)
    if (std::find(wait.idle.begin(), wait.idle.end(), fd) == wait.idle.end()) fds.push_back({fd, POLLIN, 0});
  if (stopWakeDescriptor() >= 0) fds.push_back({stopWakeDescriptor(), POLLIN, 0});
  if (pollWithServer(fds, seconds) <= 0) return;
  for (const pollfd& p : fds)
    if (p.revents && p.fd != stopWakeDescriptor()) wait.woke.push_back(p.fd);
}

bool headlessWaitFor(double seconds, const std::function<bool()>& ready) {
  const double deadline = currentTime() + seconds;
  WaitDescriptors descriptors;
  for (;;) {
    if (ready()) return true;
    if (stopPending()) return false;
    const double now = currentTime();
    if (gRun.waitLeft > 0) {
      const double step = std::min(gRun.waitLeft, deadline - now);
      if (step <= 0) return false;
      if (gRun.realtime) {
        sleepOrPoll(std::min(step, 0.05), descriptors);
        const double ran = currentTime() - now;
        gRun.waitLeft -= std::max(ran, 0.0);
      } else {
        gRun.virtualNow += step;
        gRun.waitLeft -= step;
      }
      continue;
    }
    const auto command = peekCommand();
    if (!command) {
      if (scriptAttached) endProgram(0);  // the end of the script ends the run
      // Without a script (tests driving the platform directly, or a service) a wait only passes
      // time; a service sleeps until a descriptor, a port event or the deadline.
      if (deadline <= now) return false;
      if (gRun.realtime) {
        const double portEvent = secondsToNextPortEvent();
        sleepOrPoll(std::min(deadline - now, portEvent > 0 ? portEvent : 0.05), descriptors);
      } else {
        gRun.virtualNow = deadline;
      }
      continue;
    }
    std::string verb, rest;
    splitCommand(*command, verb, rest);
    if (isOutputVerb(verb) && keyWaiting()) {
      // The program takes its queued keys first; this wait is its own.
      if (deadline <= now) return false;
      if (gRun.realtime) sleepOrPoll(std::min(deadline - now, 0.05), descriptors);
      else gRun.virtualNow = deadline;
      continue;
    }
    gRun.next.reset();
    if (verb == "quit") {
      gRun.in = nullptr;
      endProgram(0);
    }
    if (isOutputVerb(verb)) runOutput(verb, rest);
    else runInput(verb, rest);
  }
}

bool headlessStart(const PlatformOptions& options) {
  gRun = ScriptRun{};
  gRun.realtime = options.realtime;
  double start = daysFromCivil(2026, 1, 15) * 86400.0 + 12 * 3600.0;
  if (!options.startClock.empty() && !parseClock(options.startClock, start)) {
    std::fprintf(stderr, "vexa: bad clock '%s'\n", options.startClock.c_str());
    return false;
  }
  scriptAttached = !options.scriptPath.empty();
  if (options.scriptPath == "-") {
    gRun.in = &std::cin;
  } else if (scriptAttached) {
    gRun.owned = std::make_unique<std::ifstream>(options.scriptPath);
    if (!*gRun.owned) {
      std::fprintf(stderr, "vexa: cannot read script %s\n", options.scriptPath.c_str());
      return false;
    }
    gRun.in = gRun.owned.get();
  }
  // Leading clock commands set the start time.
  while (auto command = peekCommand()) {
    std::string verb, rest;
    splitCommand(*command, verb, rest);
    if (verb != "clock") break;
    if (!parseClock(rest, start)) {
      std::fprintf(stderr, "vexa: script: bad clock '%s'\n", rest.c_str());
      return false;
    }
    gRun.next.reset();
  }
  gRun.virtualNow = start;
  gRun.startTime = gRun.toneQueueEnd = currentTime();
  return true;
}

void headlessStop() {}

double headlessNow() { return currentTime(); }

// The sound queue as the window plays it: a tone begins when the sound before it has played.
void headlessTone(int hertz, double ticks) {
  const double now = currentTime();
  const double begin = std::max(now, gRun.toneQueueEnd);
  if (begin - now > kMaxQueuedToneSeconds) return;
  gRun.toneQueueEnd = begin + ticks / kTicksPerSecond;
  if (!toneIsSilent(hertz)) keepToneRecord({hertz, ticks, begin - gRun.startTime});
}

int headlessShell() { return 0; }

}  // namespace

const Backend kHeadlessBackend = {headlessStart, headlessStop, headlessWaitFor, headlessNow,
                                  headlessTone,  headlessShell, nullptr};

std::string& scriptInput(int channel) { return gRun.input[channel == 2 ? 2 : 1]; }
std::string& scriptOutput(int channel) { return gRun.output[channel == 2 ? 2 : 1]; }

void recordScriptOutput(int channel, std::string_view bytes) {
  const int c = channel == 2 ? 2 : 1;
  std::string& kept = gRun.output[c];
  kept.append(bytes);
  if (kept.size() > kScriptOutputLimit) {
    const size_t excess = kept.size() - kScriptOutputLimit;
    kept.erase(0, excess);
    gRun.outputDropped[c] += excess;
  }
}

void recordScriptModemLines(int bits) { gRun.modemLines = bits & 3; }
bool scriptRunActive() { return scriptAttached && platformIsHeadless(); }

void finishScript() {
  if (!scriptRunActive()) return;
  gRun.programEnded = true;
  gRun.waitLeft = 0;
  while (auto command = peekCommand()) {
    gRun.next.reset();
    std::string verb, rest;
    splitCommand(*command, verb, rest);
    if (verb == "quit") break;
    if (isOutputVerb(verb)) runOutput(verb, rest);
  }
}

bool setVirtualClock(const std::string& when) {
  double seconds = 0;
  if (!parseClock(when, seconds)) return false;
  gRun.virtualNow = seconds;
  gRun.startTime = gRun.toneQueueEnd = seconds;  // a test's clock is a fresh start
  consoleState().clockOffset = 0;
  return true;
}

void advanceVirtualClock(double seconds) { gRun.virtualNow += seconds; }
