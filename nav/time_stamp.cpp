// Builds the station's time stamps from the platform's date and clock texts.
#include "nav/time_stamp.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/app_state.h"
#include "platform/console.h"

// The time zone in whole hours less than a day either way: a hand-edited configuration may hold
// any number there, and the stamp's hour has to stay a two-digit hour of the day.
static int zoneHours() {
  if (!std::isfinite(app.timeZoneHours)) return 0;
  return static_cast<int>(std::fmod(app.timeZoneHours, 24.0f));
}

void buildTimeStamp() {
  const std::string date = dateText();  // MM-DD-YYYY
  const std::string time = timeText();  // HH:MM:SS
  int day = std::atoi(date.substr(3, 2).c_str());
  int hour = std::atoi(time.substr(0, 2).c_str());
  const std::string minute = time.substr(3, 2);
  if (app.hfMode && !app.clockIsUtc) {
    hour -= zoneHours();
    if (hour < 0) {
      hour += 24;
      day -= 1;
    } else if (hour >= 24) {
      hour -= 24;
      day += 1;
    }
  }
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d%02d%s", day, hour, minute.c_str());
  app.stampDigits = std::string(digits).substr(0, 6);
  app.receiveStamp = app.stampDigits + " ";
  app.ownTimeStamp = "@" + app.stampDigits + (app.clockIsUtc ? "z" : "/");
}
