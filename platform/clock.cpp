// The clock the whole program reads: seconds since local midnight, date and time texts, waits and the
// random generator. The backend supplies the time (wall clock or the script's virtual clock).
#include "platform/console_state.h"

#include <time.h>

#include <cmath>
#include <cstdio>

// Local seconds since 1970 plus the offset setClockTime builds up; date, time of day and tick
// clock all read it here, so they shift together.
static double localNow() {
  const ConsoleState& c = consoleState();
  return (c.backend ? c.backend->localNow() : 0.0) + c.clockOffset;
}

// Day 0 is 1970-01-01. Adding 719468 counts from 1 March of year 0, which puts the leap day last
// in its year; for z = 0 that gives era 4, yoe 369, doy 306, mp 10, hence 1 January 1970.
void civilFromDays(long z, int& year, int& month, int& day) {
  z += 719468;
  // Subtracting 146096 first makes the division round down for negative days, so doe stays within
  // 0..146096.
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// The inverse of civilFromDays: January and February count as months 10 and 11 of the year before.
long daysFromCivil(int year, int month, int day) {
  year -= month <= 2;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yoe = year - era * 400;
  const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Rounds down to a whole tick, so 1.0 s reads as 18 / 18.2 = 0.989.
float clockSeconds() {
  const double t = localNow();
  double s = std::fmod(t, 86400.0);
  if (s < 0) s += 86400.0;
  // The PC timer ticks 18.2 times a second.
  s = std::floor(s * kTicksPerSecond) / kTicksPerSecond;
  return static_cast<float>(s);
}

std::string dateText() {
  const long days = static_cast<long>(std::floor(localNow() / 86400.0));
  int y, m, d;
  civilFromDays(days, y, m, d);
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", m, d, y);
  return text;
}

std::string timeText() {
  double s = std::fmod(localNow(), 86400.0);
  if (s < 0) s += 86400.0;
  const int secs = static_cast<int>(s);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", secs / 3600, secs / 60 % 60, secs % 60);
  return text;
}

// The day stays the current one: setting 00:00:05 at 23:59:50 moves the clock back 86385 s. The
// difference is added because now already contains the earlier offset.
void setClockTime(int hours, int minutes, int seconds) {
  const double now = localNow();
  const double midnight = std::floor(now / 86400.0) * 86400.0;
  const double wanted = midnight + hours * 3600.0 + minutes * 60.0 + seconds;
  consoleState().clockOffset += wanted - now;
}

bool waitForWork(double seconds, const std::function<bool()>& ready) {
  // Set for this wait only, also when it ends the program.
  struct Batching {
    Batching() { consoleState().batchPorts = true; }
    ~Batching() { consoleState().batchPorts = false; }
  } batching;
  return waitFor(seconds, ready);
}

// A negative time becomes 0, and without a backend ready() is asked just once.
bool waitFor(double seconds, const std::function<bool()>& ready) {
  serveStopRequest();
  const ConsoleState& c = consoleState();
  if (!c.backend) return ready();
  const bool held = c.backend->waitFor(seconds < 0 ? 0 : seconds, ready);
  serveStopRequest();  // a stop signal cut the wait short
  return held;
}

void waitSeconds(float seconds) {
  float start = clockSeconds();
  for (;;) {
    const float now = clockSeconds();
    // Without this a target past 86400 would never be reached. Time waited before midnight is not
    // credited: 2 s begun at 86399 end about 3 s later.
    if (now < start) start = now;  // midnight
    if (now >= start + seconds) return;
    waitFor(std::min(0.05, static_cast<double>(start + seconds - now)), [] { return false; });
  }
}

// A small linear congruential generator, as the program only needs an even spread.
float randomNumber() {
  uint32_t& s = consoleState().randomState;
  s = s * 1664525u + 1013904223u;
  // The low bits of such a generator repeat soonest, so they are dropped; 24 bits fit a float
  // exactly, keeping the result below 1.
  return static_cast<float>((s >> 8) & 0xFFFFFF) / 16777216.0f;
}

void reseedRandom(float seed) {
  uint32_t bits = static_cast<uint32_t>(seed * 1000.0f);
  consoleState().randomState = bits ? bits : 1;
}

// Adding the zone's offset makes multiples of 86400 fall on local midnight.
double wallClockNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  return static_cast<double>(ts.tv_sec) + local.tm_gmtoff + ts.tv_nsec / 1e9;
}

double monotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}
