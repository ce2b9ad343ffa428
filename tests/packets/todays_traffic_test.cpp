// A recorded mix of today's traffic (data/todays_traffic.txt): the share of packets that carry a
// position and end up with one in the P-list, with today's forms decoded and with the original
// forms only.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/records.h"
#include "nav/position_text.h"
#include "packets/monitor_dispatcher.h"
#include "support/test_support.h"

namespace {

std::vector<std::string> trafficLines() {
  return readFileLines(std::string(VEXA_TEST_DIR) + "/packets/data/todays_traffic.txt");
}

// Whether a packet carries a position, by its information field's type as the protocol defines
// it: positions with and without time stamps, objects and items (not the kills, which remove
// one) and Mic-E reports.
bool carriesPosition(const std::string& line) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos || colon + 1 >= line.size()) return false;
  const std::string info = line.substr(colon + 1);
  switch (info[0]) {
    case '!': return info.size() > 1 && info[1] != '!';
    case '=': case '/': case '@': case '`': case '\'': return true;
    case ';': return info.size() > 10 && info[10] == '*';
    case ')': {
      const size_t end = info.find_first_of("!_", 1);
      return end != std::string::npos && info[end] == '!';
    }
    default: return false;
  }
}

class TodaysTrafficTest : public StationListTest {
 protected:
  // Share of the position-carrying lines after which the P-list holds a known position, each line
  // heard by a station that has heard nothing else.
  static double decodedShare(const std::vector<std::string>& lines,
                             std::vector<std::string>* missed = nullptr) {
    const AppState start = app;
    int carrying = 0, placed = 0;
    for (const std::string& line : lines) {
      if (!carriesPosition(line)) continue;
      ++carrying;
      app = start;
      processMonitorLine(line);
      bool known = false;
      for (int i = 1; i <= app.plistCount; ++i) known = known || positionKnown(app.plist[static_cast<size_t>(i)]);
      if (known) ++placed;
      else if (missed) missed->push_back(line);
    }
    app = start;
    return carrying == 0 ? 0 : static_cast<double>(placed) / carrying;
  }
};

TEST_F(TodaysTrafficTest, NearlyEveryPositionReachesThePlist) {
  const std::vector<std::string> lines = trafficLines();
  ASSERT_GE(lines.size(), 300u);
  int carrying = 0;
  for (const std::string& line : lines) carrying += carriesPosition(line) ? 1 : 0;

  app.modernForms = true;
  std::vector<std::string> missed;
  const double today = decodedShare(lines, &missed);
  app.modernForms = false;
  const double original = decodedShare(lines);
  app.beaconsShown = false;  // every destination accepted: the original decoders alone
  const double originalAnyDestination = decodedShare(lines);

  std::cout << lines.size() << " lines, " << carrying << " carry a position; placed: today's forms "
            << today * 100 << " %, original forms " << original * 100
            << " %, original forms with every destination accepted " << originalAnyDestination * 100
            << " %\n";
  for (const std::string& line : missed) std::cout << "  not placed: " << line << "\n";
  EXPECT_GE(today, 0.95);
  EXPECT_LT(original, today);
}

}  // namespace
