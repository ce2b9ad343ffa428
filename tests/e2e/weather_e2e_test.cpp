// Weather through the real program run headless: a weather station on the second port puts each
// reading into the own position report (a change brings the report forward) and on the top line;
// a received weather report past the alarm limits turns its station light red on the map and
// sounds the alarm; the NWS sites around the cursor and their observations come in through the
// WX menu and N shows them on the top line.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/app_state.h"
#include "map/projection.h"
#include "platform/console.h"
#include "support/test_support.h"

using WeatherE2eTest = StationDirectoryTest;

namespace {

constexpr int kWxOnAuxLine = 23;
constexpr int kRainGaugeLine = 24;
constexpr int kRefreshLine = 27;
constexpr int kTransmitLine = 28;
constexpr int kAlarmLimitsLine = 46;
const char kDefaultLimits[] = " 100          0             0             30 ";

// The fixture's configuration with the default alarm limits and some lines replaced.
void writeConfig(const std::string& dir, std::vector<std::pair<int, std::string>> changes) {
  changes.insert(changes.begin(), {kAlarmLimitsLine, kDefaultLimits});
  writeStationConfig(dir, changes);
}

// A reading as the station streams it: the same line three times (the reader takes the last whole
// line of those waiting, the one with the line feed of the line before it in front).
std::string reading(const std::string& line) {
  return "aux " + line + "\naux " + line + "\naux " + line + "\n";
}

// The beacon exchange of the first transmit pass: the TNC answers the Ctrl-C with its prompt.
const char kTncPrompt[] = "wait 4\ntncraw cmd:\\r\\n\n";

// Palette indexes of a screenshot (the PNG is written with the 16-colour palette).
struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool read(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
  }
  // Pixels of a palette colour within 6 pixels of (x, y).
  int near(int x, int y, int colour) const {
    int n = 0;
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -6; dx <= 6; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px < 0 || py < 0 || px >= width || py >= height) continue;
        const size_t i = (static_cast<size_t>(py) * width + px) * 3;
        n += rgb[i] == kPalette[colour][0] && rgb[i + 1] == kPalette[colour][1] &&
             rgb[i + 2] == kPalette[colour][2];
      }
    return n;
  }
};

}  // namespace

TEST_F(WeatherE2eTest, EachReadingOfTheWeatherStationGoesIntoTheOwnReport) {
  writeConfig(dir, {{kWxOnAuxLine, "-1 "}, {kRainGaugeLine, " 10 "}, {kRefreshLine, " 5 "},
                    {kTransmitLine, " 10 "}});
  // 0x10 km/h from the east (10 mph), 0x80 - 56 = 72 F, rain counter 0x100 tenths.
  const auto run = runScript(
      dir, std::string(kTncPrompt) + "wait 1\n" + reading("#4108000000100") +
               "wait 65\nsent\nscreen\n"
               // A warmer reading: the report, not due for some 40 s, goes out at once.
               + reading("#4108100000100") + "wait 6\nsent\nscreen\n"
               // Three tenths of rain.
               + reading("#4108100000103") + "wait 15\nsent\nscreen\nquit\n");
  const auto sent = outputLinesStarting(run.output, "> @");
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 3u) << run.output;

  // The configured position first, then the reading in every report.
  ASSERT_GE(sent.size(), 5u) << run.output;
  EXPECT_EQ(sent[1], "> @151200/3500.00N/10600.00W-Home station") << run.output;
  const std::string first = "3500.00N/10600.00W_090/010/T072/R00/U-II(auto)";
  const std::string warmer = "3500.00N/10600.00W_090/010/T073/R00/U-II(auto)";
  const std::string rain = "3500.00N/10600.00W_090/010/T073/R03/P03/U-II(auto)";
  // The reports (after their time stamps) sent before each screen.
  std::istringstream out(run.output);
  std::vector<std::vector<std::string>> batches(1);
  for (std::string line; std::getline(out, line);) {
    if (line.rfind("> @", 0) == 0) batches.back().push_back(line.substr(10));
    if (line.rfind("01|", 0) == 0) batches.emplace_back();
  }
  batches.pop_back();
  ASSERT_EQ(batches.size(), 3u) << run.output;
  // Until the warmer reading: the position, then the first reading (sent again as its period grows).
  EXPECT_EQ(batches[0].back(), first) << run.output;
  EXPECT_GE(std::count(batches[0].begin(), batches[0].end(), first), 2) << run.output;
  // The warmer reading within the 6 s after it, although the report was not due for long yet.
  const std::string top = dumpRow(dumps[0], 1);
  const size_t due = top.find("ToGo:B3m P");
  ASSERT_NE(due, std::string::npos) << top;
  EXPECT_GT(std::stoi(top.substr(due + 10)), 20) << top;
  EXPECT_EQ(batches[1], std::vector<std::string>{warmer}) << run.output;
  EXPECT_EQ(batches[2].back(), rain) << run.output;
  // The stamp follows the clock of each report.
  EXPECT_NE(std::find(sent.begin(), sent.end(), "> @151201/" + warmer), sent.end()) << run.output;

  // Each reading on the top line.
  EXPECT_EQ(dumpRow(dumps[0], 1).substr(16, 34), " N0CALL   090:10 MPH 072°F 0.0 in") << dumps[0];
  EXPECT_EQ(dumpRow(dumps[1], 1).substr(16, 34), " N0CALL   090:10 MPH 073°F 0.0 in") << dumps[1];
  EXPECT_EQ(dumpRow(dumps[2], 1).substr(16, 34), " N0CALL   090:10 MPH 073°F 0.3 in") << dumps[2];
}

TEST_F(WeatherE2eTest, AnAlarmStationTurnsRedOnTheMapAndSoundsTheAlarm) {
  writeConfig(dir, {});
  const std::string png = dir + "/alarm.png";
  const auto run = runScript(
      dir, std::string(kTncPrompt) + "wait 2\ntones\n"
               "tnc KB0WX>VEXA:@151200/3450.00N/10550.00W_090/010/T072/U-II(auto)\n"
               "tnc KA0WX>VEXA:@151200/3510.00N/10620.00W_090/035/T072/U-II(auto)\n"
               "wait 8\ntones\npng " + png + "\nscreen\nquit\n");
  // Ten short beeps of 2000 Hz on the next housekeeping pass (and again while it is pending).
  const auto tones = outputLinesStarting(run.output, "tone ");
  int alarmTones = 0;
  for (const auto& t : tones) alarmTones += t.rfind("tone 2000 1 ", 0) == 0;
  EXPECT_GE(alarmTones, 10) << run.output;

  // The alarm station is brought on screen: the map centred on it (the cursor read-out shows it).
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 1u) << run.output;
  EXPECT_EQ(dumpRow(dumps[0], 2), " Lat  3510.00N") << dumps[0];
  app.mapView = MapView{35 + 10 / 60.0f, 106 + 20 / 60.0f, 64};
  setMapCosLat(app.mapView.latitude);
  updateMapScale();
  Screenshot shot;
  ASSERT_TRUE(shot.read(png));
  const int ax = mapPixel(lonToX(106 + 20 / 60.0f)), ay = mapPixel(latToY(35 + 10 / 60.0f));
  const int bx = mapPixel(lonToX(105 + 50 / 60.0f)), by = mapPixel(latToY(34 + 50 / 60.0f));
  EXPECT_GT(shot.near(ax, ay, 12), 4);  // light red: the alarm
  EXPECT_EQ(shot.near(ax, ay, 9), 0);
  EXPECT_GT(shot.near(bx, by, 9), 4);   // light blue: a weather station within its limits
  EXPECT_EQ(shot.near(bx, by, 12), 0);
}

TEST_F(WeatherE2eTest, NwsSitesAndTheirWeatherComeInThroughTheWxMenu) {
  writeConfig(dir, {});
  writeFileLines(dir + "/NWSDATA.TXT", {"KABQ SA1250 CLR 15 132/45/20/2710/012",
                                        "KSAF SA1252 CLR 15 132/38/140/3612/004"});
  const auto run = runScript(dir, "wait 2\nkey W\nkey G\nwait 1\nkey W\nkey L\nkey Enter\nwait 1\n"
                                  "key N\nwait 1\nscreen\nkey N\nwait 1\nscreen\nkey P\nwait 1\nscreen\nquit\n");
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 3u) << run.output;
  // The weather stations one after the other on the top line: a site without data shows its name.
  EXPECT_EQ(dumpRow(dumps[0], 1).substr(16, 34), " K0E0     Moriarty Muni, Moriarty,") << dumps[0];
  EXPECT_EQ(dumpRow(dumps[1], 1).substr(16, 36), " KABQ     270:10 MPH 045°F Dp 020°") << dumps[1];
  const std::string& posits = dumps[2];
  EXPECT_NE(posits.find("KABQ      151200 *151250/3502.  N/10636.  W_270/010/T045/D020/B012/NWS"),
            std::string::npos)
      << posits;
  EXPECT_NE(posits.find("KSAF      151200 *151252/3537.  N/10605.  W_NWS Wx garbled..."),
            std::string::npos)
      << posits;
  // A site outside the bounds around the cursor (Denver) is not loaded.
  EXPECT_EQ(posits.find("KDEN"), std::string::npos) << posits;
}
