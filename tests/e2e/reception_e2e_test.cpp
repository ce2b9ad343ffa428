// Reception end to end: the real program, run headless on a script, receives a mixed traffic
// sample from its TNC and shows the ALL, LATEST, POSITIONS, HEARD, DIGI and VIEW screens; the
// records must stand in their columns, a 17-station list pages, and a packet that arrives while
// LATEST is shown rewrites only its own row.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {



// Columns from `column` (1-based) on of a row; "" when the row is shorter.
std::string from(const std::string& text, size_t column) {
  return text.size() >= column ? text.substr(column - 1) : "";
}

std::string padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

using ReceptionE2eTest = StationDirectoryTest;

TEST_F(ReceptionE2eTest, TrafficSampleShowsOnEveryListScreen) {
  // The traffic, in order of arrival: positions, statuses, an object, a message, a duplicate and
  // lines that must be dropped, then stations up to TEST17 so LATEST and ALL hold 17 entries.
  std::vector<std::string> traffic = {
      "TEST1>VEXA,RELAY*:!3500.00N/10600.00W-Home of test1",
      "TEST2>BEACON,WIDE*:>status text of test2",
      "TEST3>VEXA:>mobile status",
      "TEST3>VEXA,RELAY,WIDE*:@151158/3510.00N/10610.00W>090/045mobile test3",
      "TEST1>VEXA:TORNADO  *151159/3520.00N/10620.00W!",
      "garbage without any header at all",
      "XY>VEXA:>source too short",
      "BAD9>VEXA:ab",
      "BAD8>XYZ:>not for this station",
      "N0CALL>VEXA,RELAY*:>own echo",
      "TEST2>VEXA:N0CALL   :hello there{1",
      "TEST2>BEACON,WIDE*:>status text of test2",
  };
  for (int i = 4; i <= 17; ++i)
    traffic.push_back("TEST" + std::to_string(i) + ">VEXA:>status " + std::to_string(i));
  const std::string update = "TEST5>VEXA:>new status of test5";

  // The traffic arrives once start-up (whose last step flushes what the TNC sent during its
  // initialisation) is over, around the first beacon exchange, which must lose none of it.
  std::string script = "clock 2026-01-15 12:00:00\nwait 3\n";
  for (const auto& line : traffic) script += "tnc " + line + "\n";
  script += "wait 1\n";
  script += "key A\nscreen\n";                             // 0 ALL
  script += "key L\nscreen\n";                             // 1 LATEST
  script += "tnc " + update + "\nwait 1\nscreen\n";        // 2 LATEST after one new packet
  script += "key PgDn\nscreen\n";                          // 3 LATEST page 2
  script += "key PgUp\n";                                  // back to page 1 for H and D
  script += "key P\nscreen\n";                             // 4 POSITIONS
  script += "key H\nscreen\n";                             // 5 HEARD log
  script += "key D\nscreen\n";                             // 6 DIGI's used
  script += "key V\nscreen\n";                             // 7 VIEW
  script += "quit\n";

  const ScriptResult result = runScript(dir, script);
  const std::vector<std::string> dumps = screenDumps(result.output);
  ASSERT_EQ(dumps.size(), 8u) << result.output;

  // ALL: every new beacon once and the message to the station, in order of receipt, from row 7
  // (slot 0 holds none); 18 records.
  const std::string& all = dumps[0];
  EXPECT_EQ(dumpRow(all, 2), padded("", 3) + " ALL BEACONS, SHOWN AT TIME OF FIRST RECEIPT");
  EXPECT_EQ(dumpRow(all, 4), "STATION   RECVED BEACON TEXT");
  EXPECT_EQ(from(dumpRow(all, 5), 71), "Pg 1 of 2");
  EXPECT_EQ(dumpRow(all, 7), "TEST1     151200 Home of test1");
  EXPECT_EQ(dumpRow(all, 8), "TEST2     151200 >status text of test2");
  EXPECT_EQ(dumpRow(all, 9), "TEST3     151200 >mobile status");
  EXPECT_EQ(dumpRow(all, 10), "TEST2     :hello there");
  EXPECT_EQ(dumpRow(all, 11), "TEST4     151200 >status 4");
  EXPECT_EQ(dumpRow(all, 22), "TEST15    151200 >status 15");

  // LATEST: the own record, then one row per station at index + 6; dropped lines are absent.
  const std::string& latest = dumps[1];
  EXPECT_EQ(from(dumpRow(latest, 2), 5).substr(0, 36), " LATEST BCNS time of latest receipt ");
  EXPECT_EQ(dumpRow(latest, 4),
            "UNIT      RECVED BEACON  TEXT               (Use > key to see full length lines)");
  EXPECT_EQ(from(dumpRow(latest, 5), 1).substr(0, 17), "--------  ------ ");
  EXPECT_EQ(from(dumpRow(latest, 5), 71), "Pg 1 of 2");
  EXPECT_EQ(from(dumpRow(latest, 6), 1).substr(0, 10), "N0CALL    ");
  EXPECT_EQ(dumpRow(latest, 7), "TEST1     151200 Home of test1");
  EXPECT_EQ(dumpRow(latest, 8), "TEST2     151200 >status text of test2");
  EXPECT_EQ(dumpRow(latest, 9), "TEST3     151200 >mobile status");
  EXPECT_EQ(dumpRow(latest, 11), "TEST5     151200 >status 5");
  EXPECT_EQ(dumpRow(latest, 22), "TEST16    151200 >status 16");
  for (const char* dropped : {"BAD8", "BAD9", "XY  ", "garbage"})
    EXPECT_EQ(latest.find(dropped), std::string::npos) << dropped;

  // The new packet from TEST5 (index 5) rewrites row 11 and no other list row.
  const std::string& updated = dumps[2];
  for (int r = 2; r <= 24; ++r) {
    if (r == 11) EXPECT_EQ(dumpRow(updated, r), "TEST5     151200 >new status of test5");
    else EXPECT_EQ(dumpRow(updated, r), dumpRow(latest, r)) << "row " << r;
  }

  // PgDn: page 2 starts at index 16.
  const std::string& page2 = dumps[3];
  EXPECT_EQ(from(dumpRow(page2, 5), 71), "Pg 2 of 2");
  EXPECT_EQ(dumpRow(page2, 6), "TEST16    151200 >status 16");
  EXPECT_EQ(dumpRow(page2, 7), "TEST17    151200 >status 17");
  EXPECT_EQ(dumpRow(page2, 8), "");

  // POSITIONS: the own entry, TEST1, TEST3 and the object TORNADO with its originator.
  const std::string& posits = dumps[4];
  EXPECT_EQ(dumpRow(posits, 4), "UNIT      RECVED ENTERED   LAT      LONG    CSE SPD Comments");
  EXPECT_EQ(from(dumpRow(posits, 6), 1).substr(0, 10), "N0CALL    ");
  EXPECT_EQ(dumpRow(posits, 7), "TEST1     151200 !******/3500.00N/10600.00W-Home of test1");
  EXPECT_EQ(dumpRow(posits, 8), "TEST3     151200 @151158/3510.00N/10610.00W>090/045mobile test3");
  EXPECT_EQ(dumpRow(posits, 9), padded("TORNADO   151200 *151159/3520.00N/10620.00W!", 75) + "<ST1>");
  EXPECT_EQ(dumpRow(posits, 10), "");
  EXPECT_EQ(from(dumpRow(posits, 5), 71), "----------");  // 3 entries: no page indicator

  // HEARD log: one hour slot (12 o'clock); packets per station in it.
  const std::string& heard = dumps[5];
  EXPECT_EQ(dumpRow(heard, 4), "Time(Hrs) 12");
  EXPECT_EQ(dumpRow(heard, 6), "");
  EXPECT_EQ(dumpRow(heard, 7), "TEST1      2");
  EXPECT_EQ(dumpRow(heard, 8), "TEST2      3");
  EXPECT_EQ(dumpRow(heard, 9), "TEST3      2");
  EXPECT_EQ(dumpRow(heard, 11), "TEST5      2");
  EXPECT_EQ(dumpRow(heard, 10), "TEST4      1");

  // DIGI's used: the last header heard from each station.
  const std::string& digi = dumps[6];
  EXPECT_EQ(dumpRow(digi, 7), "TEST1     >VEXA:");
  EXPECT_EQ(dumpRow(digi, 8), "TEST2     >BEACON,WIDE*:");
  EXPECT_EQ(dumpRow(digi, 9), "TEST3     >VEXA,RELAY,WIDE*:");
  EXPECT_EQ(from(dumpRow(digi, 24), 1).substr(0, 15), " Your ALIAS is ");
  EXPECT_NE(dumpRow(digi, 24).find("   |   Your Unproto digipath is via RELAY"), std::string::npos);

  // VIEW: the 20 newest raw lines, oldest first, the newest on row 23.
  std::vector<std::string> received = traffic;
  received.push_back(update);
  const std::string& view = dumps[7];
  EXPECT_EQ(dumpRow(view, 25), "**************  VIEW MODE IS ON   *   CANCEL WITH ANY OTHER SCREEN  ************");
  for (int k = 0; k < 20; ++k)
    EXPECT_EQ(dumpRow(view, 4 + k), received[received.size() - 20 + k].substr(0, 80)) << "row " << 4 + k;
}

}  // namespace
