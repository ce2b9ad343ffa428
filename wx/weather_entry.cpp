// WX EnterWX: the operator's own weather report, asked field by field in the prompt box, written
// into the own P-list record (weather text from column 44) and the own beacon text, both sent at
// once.
#include <string>

#include "base/app_state.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "nav/own_report.h"
#include "platform/console.h"
#include "wx/weather_station.h"

namespace {

constexpr int kWeatherColumn = 44;  // "_" + direction/speed/Ttemperature
constexpr int kFieldsColumn = 57;   // dew point, pressure, rain and the remark
constexpr float kSendAtOnce = 15;   // s: the position and beacon periods after an entry

// Three characters of a temperature as typed: a one-digit negative value ("0-5") reads " -5".
std::string temperatureField(const std::string& answer) {
  std::string text = zeroFilled(answer, 3);
  if (text[1] == '-') text[0] = ' ';
  return text;
}

// An optional field: nothing for an empty answer, else its letter and the answer.
std::string optionalField(const std::string& answer, std::string_view letter, std::string value) {
  return answer.empty() ? "" : "/" + std::string(letter) + value;
}

}  // namespace

void enterWeather() {
  const std::string direction = zeroFilled(askInPromptBox("Enter Wind direction"), 3);
  const std::string speed = zeroFilled(askInPromptBox("Enter Wind speed"), 3);
  const std::string temperature = temperatureField(askInPromptBox("Enter Temperature"));
  const std::string dew = askInPromptBox("Enter DewPoint");
  const std::string dewField = optionalField(dew, "D", temperatureField(dew));
  const std::string rain = askInPromptBox("Enter Rainfall (10ths) in the last hour");
  const std::string rainField = optionalField(rain, "R", zeroFilled(rain, 2));
  const std::string pressure =
      askInPromptBox("Barometric Pressure in tenths of Millibars (last 3 digits)");
  const std::string pressureField = optionalField(pressure, "B", zeroFilled(pressure, 3));

  refreshOwnStamp();
  Record80& own = app.plist[0];
  setCol(own, kWeatherColumn, "_" + direction + "/" + speed + "/T" + temperature);
  setCol(own, kFieldsColumn,
         dewField + pressureField + rainField + std::string(kOperatorRemark) + std::string(26, ' '));

  // The other conditions become the beacon text, stamped now.
  const std::string other = askInPromptBox("Enter any other WX conditions");
  Record120& beacon = app.latestList[0];
  beacon.assign(std::string(recordKey(beacon)) + app.receiveStamp + "@" + app.stampDigits + "/" +
                other);

  app.positPeriod = app.beaconPeriod = kSendAtOnce;
  app.positDue = app.beaconDue = clockSeconds();
}
