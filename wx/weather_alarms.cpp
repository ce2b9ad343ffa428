// Weather alarms: the test of a weather station's report against the operator's limits, and the
// WX Alarms menu that changes them (kept in app.weatherAlarmLimits, saved with the configuration).
#include "wx/weather_alarms.h"

#include <string>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "platform/console.h"

int checkWeatherAlarm(std::string_view record, int colour) {
  const auto& limits = app.weatherAlarmLimits;
  bool alarm = false;
  if (charAt(record, 53) == 'T') {
    const double temperature = leadingNumber(midText(record, 54, 3));
    if (temperature >= limits[kHighTempLimit] || temperature < limits[kLowTempLimit]) alarm = true;
  }
  if (charAt(record, 48) == '/') {
    const double wind = leadingNumber(midText(record, 49, 3));
    if (limits[kWindAlarmThreshold] != 0 && wind >= limits[kWindAlarmThreshold]) alarm = true;
  }
  // Rain: the first "R" from column 57 on, when it stands beyond column 57.
  const int r = findFrom(record, 57, 'R');
  if (r > 57 && limits[kRainAlarmOn] != 0 && leadingNumber(midText(record, r + 1, 2)) > 0)
    alarm = true;
  return alarm ? kWeatherAlarmColour : colour;
}

std::string weatherAlarmsLine() {
  const auto& limits = app.weatherAlarmLimits;
  std::string line = " WEATHER ALARMS:   " + formatNumber(limits[kHighTempLimit]);
  line = fitted(line, 30) + formatNumber(limits[kLowTempLimit]);        // from column 31
  line = fitted(line, 40) + formatNumber(limits[kRainAlarmOn]);         // column 41
  line = fitted(line, 47) + formatNumber(limits[kWindAlarmThreshold]);  // column 48
  return fitted(line + std::string(28, ' '), 80);
}

static void showAlarmsLine() {
  printAt(24, 1, weatherAlarmsLine());
  boxRows(24, 24, 0, 639, 11);
}

void weatherAlarmsMenu() {
  showAlarmsLine();
  const std::string answer = menuPrompt("Change settings:   HighTEMP,  LowTEMP,  Rain,  Wind");
  static constexpr struct {
    char letter;
    WeatherLimit limit;
    const char* question;
  } kItems[] = {{'H', kHighTempLimit, "Enter High TEMP limit"},
                {'L', kLowTempLimit, "Enter Low TEMP limit"},
                {'R', kRainAlarmOn, "Select 1 for Rain Alarm ON, 0 for OFF"},
                {'W', kWindAlarmThreshold, "Enter Wind alarm threshold"}};
  for (const auto& item : kItems) {
    if (answer.empty() || answer[0] != item.letter) continue;
    // An empty answer keeps the setting (Enter alone must not set a limit of 0).
    const std::string typed = askInPromptBox(item.question);
    if (!typed.empty()) app.weatherAlarmLimits[item.limit] = static_cast<float>(leadingNumber(typed));
  }
  showAlarmsLine();
  if (app.weatherAlarmLimits[kWindAlarmThreshold] == kErrorTrapOffThreshold && app.errorTrapEnabled) {
    // The maintainers' switch: from now on a fault ends the program with the platform's report.
    app.errorTrapEnabled = false;
    setErrorHandler(nullptr);
  }
}
