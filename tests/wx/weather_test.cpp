// Weather reports, NWS data and alarms: real weather-station strings in, exact weather texts out;
// the rain history over an hour; the own report brought forward; the EnterWX dialog; the alarm
// limits; NWS observations and the strict bounds of the sites around the cursor, loaded from
// files into exact P-list and LATEST records.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/station_lists.h"
#include "nav/time_stamp.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "support/test_support.h"
#include "wx/nws_data.h"
#include "wx/weather_alarms.h"
#include "wx/weather_station.h"

namespace {

const std::string kAuto = "/U-II(auto)        ";

// A station line: the line feed before the data, the unit mark, then the hexadecimal fields.
std::string stationLine(char unit, char direction, const char* speed, const char* temperature,
                        const char* counter) {
  return std::string("\n") + unit + direction + speed + temperature + "0000" + counter;
}

using WeatherStationTest = StationListTest;

TEST_F(WeatherStationTest, StationLinesGiveTheirWeatherTexts) {
  const struct {
    std::string line;
    float gauge;
    std::string text;
  } cases[] = {
      // km/h 0x50 = 80 -> 50 mph, 0x80 - 56 = 72 F, first reading of the rain history.
      {stationLine('#', '4', "50", "80", "0123"), 100, "_090/050/T072/R00" + kAuto},
      {stationLine('#', '0', "50", "80", "0123"), 100, "_360/050/T072/R00" + kAuto},  // north
      {stationLine('#', 'F', "00", "32", "0000"), 0, "_337/000/T-06" + kAuto},        // 0x32 - 56
      {stationLine('*', '8', "50", "38", "0000"), 0, "_180/080/T000" + kAuto},        // mph as it is
      {stationLine('#', '2', "FF", "FF", "FFFF"), 0, "_045/159/T199" + kAuto},
      {stationLine('#', '4', "50", "80", "0123"), 99, "_090/050/T072" + kAuto},  // relayed: no rain
      // Characters that are not (upper-case) hexadecimal digits read 0.
      {stationLine('#', 'g', "5z", "ab", "xyz1"), 0, "_360/050/T-56" + kAuto},
      {"", 0, "_360/000/T-56" + kAuto},
  };
  for (const auto& c : cases) {
    resetAppState();
    EXPECT_EQ(decodeWxStationLine(c.line, c.gauge), c.text) << c.line.substr(1);
  }
}

TEST_F(WeatherStationTest, TheRainHistoryCoversTheLastHourAndDay) {
  // Gauge in tenths: the counter is the rain in tenths of an inch (0x0100 = 256).
  const struct {
    const char* clock;
    const char* counter;
    const char* rain;
  } steps[] = {
      {"2026-01-15 12:00:00", "0100", "/R00"},      // the history starts: nothing yet
      {"2026-01-15 12:40:00", "0105", "/R05/P05"},  // 5 tenths in 40 minutes
      {"2026-01-15 13:05:00", "0107", "/R02/P07"},  // since the end of slot 0 an hour ago
      {"2026-01-15 13:06:00", "0000", "/R00"},      // the station was reset: a new history
      {"2026-01-15 13:20:00", "0003", "/R03/P03"},
  };
  for (const auto& s : steps) {
    setVirtualClock(s.clock);
    EXPECT_EQ(decodeWxStationLine(stationLine('#', '4', "00", "80", s.counter), 10),
              "_090/000/T072" + std::string(s.rain) + kAuto)
        << s.clock;
  }
  // Hundredths: ten counts are one tenth.
  resetAppState();
  setVirtualClock("2026-01-15 12:00:00");
  decodeWxStationLine(stationLine('#', '4', "00", "80", "0064"), 100);
  setVirtualClock("2026-01-15 12:30:00");
  EXPECT_EQ(decodeWxStationLine(stationLine('#', '4', "00", "80", "0078"), 100),
            "_090/000/T072/R02/P02" + kAuto);
}

TEST_F(WeatherStationTest, AChangedReadingBringsTheReportForward) {
  const float now = clockSeconds();
  const std::string before = "_090/005/T072" + kAuto;
  const struct {
    std::string text;
    float due;        // positDue before, seconds from now
    bool forward;
  } cases[] = {
      {"_090/005/T073" + kAuto, 700, true},    // warmer, and not due for longer than 600 s
      {"_090/005/T073" + kAuto, 500, false},   // due within the transmit period anyway
      {"_180/025/T072" + kAuto, 700, false},   // the wind alone does not count
      {"_180/031/T072" + kAuto, 700, true},    // unless it exceeds the alarm threshold (30)
      {"_090/005/T072/R01" + kAuto, -700, true},  // rain; due long ago (absolute difference)
  };
  for (const auto& c : cases) {
    app.lastWxReport = before;
    app.positDue = now + c.due;
    bringWeatherForward(c.text);
    EXPECT_EQ(app.positDue, c.forward ? now - 1 : now + c.due) << c.text << " " << c.due;
    EXPECT_EQ(app.lastWxReport, c.text);
  }
}

TEST_F(WeatherStationTest, AReadingFromTheSecondPortGoesIntoTheOwnRecordCopy) {
  portOpen(kAuxChannel, "script", "2400");
  // Of the lines waiting the last one read counts; the line feed before it makes it 15 long.
  const std::string data = "#4508000000123";
  scriptInput(2) = "junk\r\n" + data + "\r\n" + data + "\r\n";
  app.rainGaugeUnits = 0;
  readWxStation();
  EXPECT_EQ(Record80(app.ownReading).trimmed(),
            "N0CALL    151200 @151200/3500.00N/10600.00W_090/050/T072/U-II(auto)");
  EXPECT_EQ(app.plist[0].trimmed(), "N0CALL    151200 @151200/3500.00N/10600.00W-Home");
  EXPECT_EQ(screenRow(1).substr(16), " N0CALL   090:50 MPH 072\xF8" "F");

  // A last line of another length is shown (control characters as blanks) and changes nothing;
  // the reading before it, left in the buffer last time, is not used.
  app.ownReading.clear();
  scriptInput(2) = "\nshort line\r\n\nshort line\r\n";
  readWxStation();
  EXPECT_EQ(app.ownReading, "");
  EXPECT_EQ(screenRow(1).substr(16), "  short line");
}

TEST_F(WeatherStationTest, EnterWxWritesTheOwnReportAndSendsItAtOnce) {
  const struct {
    std::vector<const char*> answers;  // direction, speed, temperature, dew, rain, pressure, other
    const char* weather;               // the own record from column 44
    const char* beacon;
  } cases[] = {
      {{"90", "5", "-5", "", "3", "", "light snow"},
       "_090/005/T -5/R03/WX rept", "@151200/light snow"},
      {{"270", "12", "64", "-2", "", "123", ""}, "_270/012/T064/D -2/B123/WX rept", "@151200/"},
      {{"", "", "1234", "58", "12", "10132", "fog"}, "_000/000/T234/D058/B132/R12/WX rept",
       "@151200/fog"},
  };
  for (const auto& c : cases) {
    app.plist[0].assign("N0CALL    140000 @140000/3500.00N/10600.00W-Home");
    for (const char* answer : c.answers) typeLine(answer);
    enterWeather();
    EXPECT_EQ(app.plist[0].trimmed(),
              "N0CALL    151200 @151200/3500.00N/10600.00W" + std::string(c.weather));
    EXPECT_EQ(latestTextTrimmed(app.latestList[0]), c.beacon);
    EXPECT_EQ(app.positDue, clockSeconds());
    EXPECT_EQ(app.beaconDue, clockSeconds());
    EXPECT_EQ(app.positPeriod, 15);
    EXPECT_EQ(app.beaconPeriod, 15);
  }
}

TEST_F(WeatherStationTest, TheWeatherLineAndTheNextWeatherStation) {
  addPosit("KA0WX");
  app.plist[1].assign("KA0WX     151200 @151200/3855.80N/09521.00W_220/008/T076/R05/U-II(auto)");
  addPosit("K1ABC");
  app.plist[2].assign("K1ABC     151200 !******/3510.00N/10620.00W-Fixed");
  addPosit("KLWC");
  app.plist[3].assign("KLWC      151200 *151200/3900.  N/09513.  W_NWS in Lawrence Municipal Airport, KS");
  addPosit("N0DEW");
  app.plist[4].assign("N0DEW     151200 @151200/3500.00N/10600.00W_270/012/T064/D058/B123/WX rept");
  const std::vector<std::string> expected = {
      " KA0WX    220:08 MPH 076\xF8" "F 0.5 in",
      " KLWC     Lawrence Municipal Airpo",
      " N0DEW    270:12 MPH 064\xF8" "F Dp 058\xF8",
  };
  for (const auto& line : expected) {
    EXPECT_TRUE(showNextWxStation());
    EXPECT_EQ(screenRow(1).substr(16), line);
  }
  EXPECT_EQ(app.wxStationShown, 4);
  deletePosit(2);  // the marker follows its station down the list
  EXPECT_EQ(app.wxStationShown, 3);
  EXPECT_FALSE(showNextWxStation());  // past the last one: the line is blanked
  EXPECT_EQ(app.wxStationShown, -1);
  EXPECT_EQ(screenRow(1), "");
  EXPECT_TRUE(showNextWxStation());  // and it starts again from the top
  EXPECT_EQ(app.wxStationShown, 1);
}

// ---- alarms ----

using WeatherAlarmTest = StationListTest;

TEST_F(WeatherAlarmTest, TheLimitsOfTheAlarmTest) {
  const std::string pad(43, ' ');
  const struct {
    const char* weather;  // from column 44
    std::array<float, 4> limits;
    bool alarm;
  } cases[] = {
      {"_090/005/T100/U-II(auto)", {100, 0, 0, 30}, true},  // the defaults: 100 F and above
      {"_090/005/T099/U-II(auto)", {100, 0, 0, 30}, false},
      {"_090/030/T072/U-II(auto)", {100, 0, 0, 30}, true},  // 30 mph and above
      {"_090/029/T072/U-II(auto)", {100, 0, 0, 30}, false},
      {"_090/005/T-01/U-II(auto)", {100, 0, 0, 30}, true},  // below 0
      {"_090/005/T -5/WX rept", {100, 0, 0, 30}, true},
      {"_090/005/T000/U-II(auto)", {100, 0, 0, 30}, false},
      {"_090/090/T072/U-II(auto)", {100, 0, 0, 0}, false},  // threshold 0: no wind alarm
      {"_090/005/T072/R05/U-II(auto)", {100, 0, 0, 30}, false},  // rain alarm off
      {"_090/005/T072/R05/U-II(auto)", {100, 0, 1, 30}, true},
      {"_090/005/T072/R00/P03/U-II(auto)", {100, 0, 1, 30}, false},
      {"_090/005/T072/D058/B123/R01/WX rept", {100, 0, 1, 30}, true},
      {"_090/005/T072/D058/B123/WX rept", {100, 0, 1, 30}, false},
      {"_090/005/T072/U-II(auto)", {70, 0, 0, 30}, true},   // the operator's own limits
      {"_090/005/T072/U-II(auto)", {100, 80, 0, 30}, true},
      {"_NWS in Lawrence Municipal Airport, KS", {100, 0, 1, 30}, false},
      {"_NWS Wx garbled...", {100, 0, 1, 30}, false},
  };
  for (const auto& c : cases) {
    app.weatherAlarmLimits = c.limits;
    EXPECT_EQ(checkWeatherAlarm(pad + c.weather, 9), c.alarm ? 12 : 9) << c.weather;
  }
}

TEST_F(WeatherAlarmTest, TheAlarmsMenuChangesOneSettingAndShowsThemAll) {
  EXPECT_EQ(weatherAlarmsLine(),
            " WEATHER ALARMS:    100        0         0      30" + std::string(30, ' '));
  const struct {
    const char* keys;
    std::array<float, 4> limits;
  } cases[] = {
      {"H95\r", {95, 0, 0, 30}}, {"L-10\r", {95, -10, 0, 30}}, {"R1\r", {95, -10, 1, 30}},
      {"W45\r", {95, -10, 1, 45}}, {"W\r", {95, -10, 1, 45}},  // Enter alone keeps it
      {"X", {95, -10, 1, 45}},
  };
  for (const auto& c : cases) {
    typeKeys(c.keys);
    weatherAlarmsMenu();
    EXPECT_EQ(app.weatherAlarmLimits, c.limits) << c.keys;
  }
  EXPECT_EQ(screenRow(24), " WEATHER ALARMS:    95        -10        1      45");
  EXPECT_TRUE(app.errorTrapEnabled);
  typeKeys("W888\r");
  weatherAlarmsMenu();
  EXPECT_FALSE(app.errorTrapEnabled);
}

// ---- NWS sites and observations ----

using NwsTest = StationListTest;

TEST_F(NwsTest, ObservationsGiveTheirWeatherTexts) {
  const struct {
    const char* line;
    std::string text;
  } cases[] = {
      {"KLWC SA1250 CLR 15 132/72/58/3612/004", "360/012/T072/D058/B004/NWS data"},
      {"KTOP SA1250 250 SCT 10 150/5/-3/1805/012", "180/005/T005/D0-3/B012/NWS data"},
      {"KMCI SA1250 CLR 7 120/-15/-22/0000/021", "000/000/T-15/D-22/B021/NWS data"},
      {"KFOE SA1250 CLR 15 132/72/140/3612/004", std::string(kNwsGarbled)},  // dew point above 130
      {"KFOE SA1250 CLR 15 132/131/58/3612/004", std::string(kNwsGarbled)},  // temperature
      {"KFOE SA1250 CLR 15 132/130/58/3612/004", "360/012/T130/D058/B004/NWS data"},
      {"KFOE SA1250 CLR 15 132/72/58/3712/004", std::string(kNwsGarbled)},   // direction 370
      {"KFOE SA1250 CLR 15 132/72/58", std::string(kNwsGarbled)},            // no wind group
      {"KFOE SA1250 MISG", std::string(kNwsGarbled)},
  };
  for (const auto& c : cases) EXPECT_EQ(nwsObservationText(c.line), c.text) << c.line;
}

TEST_F(NwsTest, SitesAreLoadedOnlyStrictlyInsideTheBounds) {
  app.cursorLat = 39;
  app.cursorLon = 95;
  app.mapCosLat = 0.8f;
  // 64 miles: latitude bounds 3793 and 4006, longitude bounds 9366 and 9633 (hundredths).
  const struct {
    const char* position;  // columns 8-17 of a sites line
    float range;
    bool loaded;
  } cases[] = {
      {"3900 09500", 64, true},   {"3793 09500", 64, false}, {"3794 09500", 64, true},
      {"4006 09500", 64, false},  {"4005 09500", 64, true},  {"3900 09366", 64, false},
      {"3900 09367", 64, true},   {"3900  9400", 64, true},  // blanks instead of leading zeros
      {"3900 09633", 64, false},  {"3900 10000", 64, false}, {"3900 09200", 64, false},
      {"3850 09500", 8, true},    // the range is held to 32..256 miles
      {"3846 09500", 8, false},   {"4300 09500", 1024, true}, {"4400 09500", 1024, false},
      {"4300 09500", 128, false},
      {"39", 64, false},          // no position
  };
  for (const auto& c : cases) {
    const std::string line = std::string("KXYZ   ") + c.position + "  Somewhere";
    EXPECT_EQ(nwsSiteInRange(line, c.range), c.loaded) << c.position << " at " << c.range;
  }
}

TEST_F(NwsTest, SitesAndTheirObservationsBecomeWeatherStations) {
  writeFileLines(dir + "/NWSposns.dat",
                 {"KLWC   3900 09513  Lawrence Municipal Airport, KS",
                  "KTOP   3904 09537  Topeka Billard Municipal Airport, KS",
                  "KDEN   3952 10440  Denver International Airport, CO",  // out of range
                  "KMCI   3918 09443  Kansas City International Airport, MO"});
  app.cursorLat = 38.97f;
  app.cursorLon = 95.25f;
  app.mapCosLat = 0.777f;
  app.mapView.range = 64;
  loadNwsSites();
  loadNwsSites();  // a second load writes the same sites again
  ASSERT_EQ(app.plistCount, 3);
  EXPECT_EQ(app.plist[1].trimmed(),
            "KLWC      151200 *151200/3900.  N/09513.  W_NWS in Lawrence Municipal Airport, K");
  EXPECT_EQ(recordKey(app.plist[3]), "KMCI      ");
  ASSERT_EQ(app.latestCount, 3);
  EXPECT_EQ(app.latestList[2].trimmed(),
            "KTOP      151200 *151200/Topeka Billard Municipal Airport, KS");

  writeFileLines(dir + "/NWSDATA.TXT",
                 {"KLWC SA1250 CLR 15 132/72/58/3612/004", "KTOP SA1252 CLR 15 132/72/140/3612/004",
                  "KSTL SA1250 CLR 15 132/72/58/3612/004"});
  typeLine("");
  loadNwsData();
  EXPECT_EQ(app.plist[1].trimmed(),
            "KLWC      151200 *151250/3900.  N/09513.  W_360/012/T072/D058/B004/NWS data");
  EXPECT_EQ(app.plist[2].trimmed(), "KTOP      151200 *151252/3904.  N/09537.  W_NWS Wx garbled...");
  EXPECT_EQ(app.plist[3].trimmed(),
            "KMCI      151200 *151200/3918.  N/09443.  W_NWS in Kansas City International Air");
  EXPECT_EQ(app.latestList[1].trimmed(), "KLWC      151200 *151250/ SACLR 15 132/72/58/3612/004");
  EXPECT_EQ(app.latestList[2].trimmed(), "KTOP      151200 *151252/ SACLR 15 132/72/140/3612/004");

  // Another file name, and a file that is not there (nothing changes).
  writeFileLines(dir + "/TODAY.TXT", {"KMCI SA1300 CLR 15 132/80/60/1808/010"});
  typeLine("today.txt");
  loadNwsData();
  EXPECT_EQ(app.plist[3].trimmed(),
            "KMCI      151200 *151300/3918.  N/09443.  W_180/008/T080/D060/B010/NWS data");
  const auto before = app.plist;
  typeLine("MISSING.TXT");
  loadNwsData();
  EXPECT_EQ(app.plist, before);
  EXPECT_EQ(app.lastErrorCode, 53);
}

TEST_F(NwsTest, ANewStationDirectoryGetsTheShippedSites) {
  app.cursorLat = 38.97f;
  app.cursorLon = 95.25f;
  app.mapCosLat = 0.777f;
  app.mapView.range = 32;
  loadNwsSites();
  EXPECT_TRUE(fileExists("NWSposns.dat"));
  ASSERT_GT(findPosit("KLWC"), 0);
  EXPECT_EQ(std::string(plistWeatherText(app.plist[findPosit("KLWC")]).substr(0, 16)),
            "_NWS in Lawrence");
  EXPECT_LT(findPosit("KDEN"), 0);
}

}  // namespace
