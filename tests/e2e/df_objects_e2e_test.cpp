// Direction finding and objects through the real program run headless: a DF unit on the second
// port moves its bearing into the own position packet, an operator bearing shows as a bearing line
// and goes out with the position, F5 sends a fade point, PHG circles and the DFS plot are drawn
// over the map in the order of the signal strengths (read back from screenshots), and an object
// added at the cursor goes out on its growing interval, as killed after K, and at once with X.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "support/test_support.h"

using DfObjectsE2eTest = StationDirectoryTest;

namespace {

constexpr int kDfOnAuxLine = 25;
constexpr int kRefreshLine = 27;
constexpr int kTransmitLine = 28;

// The beacon exchange of the first transmit pass: the TNC answers the Ctrl-C with its prompt.
const char kTncPrompt[] = "wait 4\ntncraw cmd:\\r\\n\nwait 8\n";

// A screenshot as palette indexes (640 x 350).
struct Screenshot {
  int width = 0, height = 0;
  std::vector<int> index;
  int at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return index[static_cast<size_t>(y * width + x)];
  }
};

Screenshot readScreenshot(const std::string& path) {
  Screenshot shot;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return shot;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return shot;
  shot.width = static_cast<int>(image.width);
  shot.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    int found = -1;
    for (int c = 0; c < 16 && found < 0; ++c)
      if (kPalette[c][0] == rgb[i] && kPalette[c][1] == rgb[i + 1] && kPalette[c][2] == rgb[i + 2]) found = c;
    shot.index.push_back(found);
  }
  return shot;
}

// The pixel of a position on the fixture's map (35 N, 106 W at 64 miles).
struct Point {
  int x, y;
};
Point mapPoint(float lat, float lon) {
  const float perDegree = 10000 / 64.0f;
  const float xFactor = 1.3714286f * std::cos(35 / 57.296f);
  return {static_cast<int>(std::nearbyint((106 - lon) * perDegree * xFactor + 320)),
          static_cast<int>(std::nearbyint((35 - lat) * perDegree + 175))};
}

// Whether a colour lies within one pixel of a point.
bool colourNear(const Screenshot& shot, int x, int y, int colour) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (shot.at(x + dx, y + dy) == colour) return true;
  return false;
}

// A script's output split at its `modem` lines: what was sent in each second, and row 1.
struct Second {
  std::vector<std::string> sent;
  std::string topRow;
};
std::vector<Second> seconds(const std::string& output) {
  std::vector<Second> result(1);
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("modem", 0) == 0) result.emplace_back();
    else if (line.rfind("> ", 0) == 0) result.back().sent.push_back(line.substr(2));
    else if (line.rfind("01|", 0) == 0) result.back().topRow = line;
  }
  return result;
}
// The script lines that let the program run n seconds, one at a time, noting what it sent and
// its top row each second.
std::string eachSecond(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "wait 1\nsent\nscreen\nmodem\n";
  return s;
}
// The seconds in which a packet beginning with `head` went out.
std::vector<int> sendTimes(const std::vector<Second>& timeline, const std::string& head) {
  std::vector<int> times;
  for (size_t t = 0; t < timeline.size(); ++t)
    for (const auto& packet : timeline[t].sent)
      if (packet.rfind(head, 0) == 0) times.push_back(static_cast<int>(t));
  return times;
}
// The object timer of the top row ("O" and its seconds), -1 when not shown.
int objectTimer(const std::string& topRow) {
  std::smatch m;
  if (!std::regex_search(topRow, m, std::regex(" O(\\d+)"))) return -1;
  return std::stoi(m[1]);
}

// INPUTS AddOBJ at the cursor: the position kept, the name, the symbol and course and speed
// kept, a comment, the time now, confirmed.
std::string addObjectKeys(const std::string& name, const std::string& comment) {
  return "key I\nkey A\nline\nline\nline " + name + "\nkey Enter\nline\nline\nline " + comment +
         "\nline\nline Y\n";
}

}  // namespace

TEST_F(DfObjectsE2eTest, ADfUnitMovesItsBearingIntoTheOwnPositionPacket) {
  const struct {
    const char* unit;
    const char* bytes;  // what the unit sends
    const char* report;
  } cases[] = {
      // QZ9QZ: four characters for 90 degrees, noise skipped; 4 hits in 5 s gives 0.
      {"-1 ", "auxraw DDxDD", "\\000/000/090/008/QZ9QZ DF"},
      // Doppler Systems: three lines of degrees; 3 x 4 hits in 5 s gives 2.
      {" 99 ", "aux 270\\r\\n272\\r\\n268", "\\000/000/270/207/DSInc DF"},
  };
  for (const auto& c : cases) {
    writeStationConfig(dir, {{kDfOnAuxLine, c.unit}, {kRefreshLine, " 5 "}, {kTransmitLine, " 10 "}});
    const auto run = runScript(dir, std::string(kTncPrompt) + c.bytes + "\nwait 8\nsent\nscreen\nquit\n");
    const auto packets = outputLinesStarting(run.output, "> @");
    ASSERT_FALSE(packets.empty()) << run.output;
    EXPECT_EQ(packets.back(), std::string("> @151200/3500.00N/10600.00W") + c.report) << run.output;
    const auto dumps = screenDumps(run.output);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(contains(dumpRow(dumps[0], 1),
                         " DF Bearing/Hits-Quality = " + std::string(c.report).substr(9, 7)))
        << dumps[0];
    EXPECT_TRUE(contains(dumpRow(dumps[0], 23), "| DF  |")) << dumps[0];
  }
}

TEST_F(DfObjectsE2eTest, AnOperatorBearingGoesOutAndShowsAsABearingLine) {
  const std::string shot = dir + "/bearing.png";
  // INPUTS DF-brg/sig: 45 degrees true, quality Enter (8), temporary, the frequency; then F5 at
  // the cursor (no new pass).
  const auto run = runScript(
      dir, std::string(kTncPrompt) + "sent\nkey I\nkey D\nline 45\nkey Enter\nkey T\nline 146.52\n"
           "wait 6\nsent\npng " + shot + "\nkey F5\nline\nwait 6\nsent\nquit\n");
  const auto packets = outputLinesStarting(run.output, "> ");
  EXPECT_NE(std::find(packets.begin(), packets.end(),
                      "> @151200/3500.00N/10600.00W\\000/000/045/908/DF-BRG/QAL on 146.52"),
            packets.end())
      << run.output;
  // The fade point goes out as an object.
  EXPECT_NE(std::find(packets.begin(), packets.end(),
                      "> (ALL)A1  *151200/3500.00N/10600.00WoFade point"),
            packets.end())
      << run.output;
  // The line runs north-east from the own station in the map centre: up one pixel for every
  // 1.37 across, in colour 14.
  const Screenshot screen = readScreenshot(shot);
  ASSERT_EQ(screen.width, 640);
  int onLine = 0;
  for (int k = 20; k < 120; ++k)
    onLine += colourNear(screen, 320 + static_cast<int>(std::nearbyint(1.3714286f * k)), 175 - k, 14);
  EXPECT_EQ(onLine, 100);
}

TEST_F(DfObjectsE2eTest, PhgCirclesAndTheDfsPlotInTheOrderOfTheSignals) {
  const std::string phg = dir + "/phg.png", dfs = dir + "/dfs.png", heard = dir + "/heard.png";
  // A club station with its code, and three DF stations: A heard the signal at 1, B (near A) at
  // 7, C did not hear it.
  const auto run = runScript(
      dir, std::string("wait 2\n") +
               "tnc K1PHG>VEXA:!3510.00N/10620.00W-PHG5230/club\n"
               "tnc K1DFA>VEXA:!3510.00N/10620.00W\\DFS1230/000/000/\n"
               "tnc K1DFB>VEXA:!3508.00N/10617.00W\\DFS7230/000/000/\n"
               "tnc K1DFC>VEXA:!3450.00N/10545.00W\\DFS0230/000/000/\n"
               "wait 2\nkey M\nkey P\nkey P\nwait 1\npng " + phg +
               "\nkey M\nkey P\nkey D\nwait 1\npng " + dfs +
               "\nkey M\nkey P\nkey H\nwait 1\npng " + heard + "\nkey Space\nwait 1\nscreen\nquit\n");
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  const Point a = mapPoint(35 + 10 / 60.0f, 106 + 20 / 60.0f);
  const Point b = mapPoint(35 + 8 / 60.0f, 106 + 17 / 60.0f);
  const Point c = mapPoint(34 + 50 / 60.0f, 105 + 45 / 60.0f);
  const float pixelsPerMile = 10000 / 64.0f / 51;

  // PwrHtGn: PHG5230 is 11.2 miles around the club (white: a fixed site); the own station's
  // default PHG3130 6.2 miles; DF stations without their signal pass 10 W.
  const Screenshot circles = readScreenshot(phg);
  ASSERT_EQ(circles.width, 640);
  const int r = static_cast<int>(std::nearbyint(11.24f * pixelsPerMile));
  EXPECT_TRUE(colourNear(circles, a.x + r, a.y, 15));
  EXPECT_TRUE(colourNear(circles, a.x - r, a.y, 15));
  const int own = static_cast<int>(std::nearbyint(6.16f * pixelsPerMile));
  EXPECT_TRUE(colourNear(circles, 320 - own, 175, 15));

  // DF: strength 1 (blue, the largest heard) first, 7 (light magenta) over it, and the not-heard
  // circle (dark grey) last; the DF symbols on top.
  const Screenshot plot = readScreenshot(dfs);
  EXPECT_EQ(plot.at(a.x - 18, a.y), 1);
  EXPECT_EQ(plot.at(b.x + 7, b.y + 1), 13);
  EXPECT_EQ(plot.at(c.x - 12, c.y), 8);
  EXPECT_EQ(plot.at(c.x, c.y), 15);  // C's triangle
  // Heard: no not-heard circle.
  const Screenshot heardOnly = readScreenshot(heard);
  EXPECT_EQ(heardOnly.at(b.x + 7, b.y + 1), 13);
  EXPECT_NE(heardOnly.at(c.x - 12, c.y), 8);
  // The space bar gives the plain map back.
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_TRUE(contains(dumpRow(dumps[0], 1), "Rng  64 Miles")) << dumps[0];
}

TEST_F(DfObjectsE2eTest, AnObjectGoesOutOnItsGrowingIntervalAndAsKilledAfterK) {
  const auto run = runScript(dir, std::string(kTncPrompt) + "sent\n" +
                                      addObjectKeys("HAZARD", "road closed") + eachSecond(120) +
                                      "key P\nkey Down\nkey Down\nkey Enter\nkey K\n" +
                                      eachSecond(40) + "quit\n");
  const auto timeline = seconds(run.output);
  const auto live = sendTimes(timeline, "HAZARD   *151200/3500.00N/10600.00W/road closed");
  const auto killed = sendTimes(timeline, "HAZARD   _151200/3500.00N/10600.00W/road closed");
  // Sent at once, then after 9.5, 16.25, 26.4 and 41.6 s: at the first transmit pass after each
  // (the passes come every 5 s, and a send takes the pass's first half second); the top row counts
  // down each new interval from the second it began.
  ASSERT_EQ(live.size(), 5u) << run.output;
  EXPECT_LE(live[0], 6);
  const double intervals[] = {9.5, 16.25, 26.375, 41.5625};
  for (size_t k = 0; k + 1 < live.size(); ++k) {
    const int gap = live[k + 1] - live[k];
    EXPECT_GE(gap, intervals[k] - 1) << k;
    EXPECT_LE(gap, intervals[k] + 7) << k;
    EXPECT_EQ(objectTimer(timeline[static_cast<size_t>(live[k])].topRow), static_cast<int>(intervals[k]))
        << timeline[static_cast<size_t>(live[k])].topRow;
  }
  // K on the positions list: at once as killed, then after 8 x 1.5 + 2 = 14 s.
  ASSERT_EQ(killed.size(), 2u) << run.output;
  EXPECT_LE(killed[0] - 121, 6);
  EXPECT_GE(killed[1] - killed[0], 13);
  EXPECT_LE(killed[1] - killed[0], 20);
  EXPECT_EQ(objectTimer(timeline[static_cast<size_t>(killed[0])].topRow), 14);
}

TEST_F(DfObjectsE2eTest, XSendsEveryOwnObjectAtOnceAndLeavesTheirIntervals) {
  const std::string setUp = std::string(kTncPrompt) + "sent\n" + addObjectKeys("HAZARD", "road closed") +
                            "key Right\n" + addObjectKeys("FLOOD", "water over road") + eachSecond(30);
  const auto plain = runScript(dir, setUp + eachSecond(60) + "quit\n");
  const auto withX = runScript(dir, setUp + "key X\n" + eachSecond(60) + "quit\n");
  const auto before = seconds(plain.output), after = seconds(withX.output);
  for (const char* head : {"HAZARD   *", "FLOOD    *"}) {
    const auto planned = sendTimes(before, head), sent = sendTimes(after, head);
    // X adds one transmission at once, after its beacon exchange (the first one from second 30
    // on); the others keep their schedule: each goes out at the first transmit pass after the
    // time it had without X (the passes themselves may have moved by a few seconds).
    ASSERT_EQ(sent.size(), planned.size() + 1) << head << withX.output;
    std::vector<int> scheduled = sent;
    const auto atX = std::find_if(scheduled.begin(), scheduled.end(), [](int t) { return t >= 30; });
    ASSERT_NE(atX, scheduled.end());
    EXPECT_LE(*atX, 38) << head;
    scheduled.erase(atX);
    for (size_t k = 0; k < planned.size(); ++k)
      EXPECT_LE(std::abs(scheduled[k] - planned[k]), 6) << head << " " << k;
    ASSERT_GE(planned.size(), 4u) << head;
  }
}
