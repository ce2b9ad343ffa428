// A weather station on the second port: its lines read as the main loop reads them (the last line
// of those waiting), decoded into the own record's weather text with the rain history of the
// gauge, stored as the own report and shown on the top line, with the alarm limits applied; each
// line also decoded on its own as a relayed weather-station string.
//
// Input: one option byte (the rain gauge: low two bits choose 0, 10, 100 or 99 counts an inch;
// bit 2 the alarms on with limits of 80, 20, rain and 30), then the station's bytes.
#include <string>

#include "app/main_loop.h"
#include "base/app_state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "nav/gps_input.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "wx/weather_alarms.h"
#include "wx/weather_station.h"

FUZZ_TARGET(weather_station) {
  const unsigned options = takeOptionByte(data);
  freshStation();
  const float gauges[] = {0, 10, 100, kNoRainGauge};
  app.rainGaugeUnits = gauges[options & 3];
  if (options & 4) app.weatherAlarmLimits = {80, 20, 1, 30};
  app.wxOnAux = true;

  for (const std::string& line : inputLines(data)) {
    const std::string text = decodeWxStationLine("\n" + line, app.rainGaugeUnits);
    checkWeatherAlarm("N0CALL    151200 @151200/3500.00N/10600.00W" + text, 15);
  }
  portOpen(kAuxChannel, "script", "2400");
  // The bytes arrive in four pieces, a reading a minute apart.
  runStep("readings", [&] {
    const size_t piece = data.size() / 4 + 1;
    for (size_t at = 0; at < data.size(); at += piece) {
      scriptInput(kAuxChannel).append(data.substr(at, piece));
      readWxStation();
      applyOwnReading();
      advanceVirtualClock(60);
    }
  });
  runStep("housekeeping", housekeepingPass);
}
