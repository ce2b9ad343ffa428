// The real program run headless on scripts: the first-run questions, saving the configuration with
// Alt-S S, a second run that reads it back, a configuration cut short, quitting, a full disk on the
// first start, options the program refuses or cuts, and the README's list of them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace fs = std::filesystem;

class StartupE2eTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = makeTempDir(); }
  void TearDown() override { fs::remove_all(dir); }
  std::string dir;
};


TEST_F(StartupE2eTest, FirstRunQuestionsThenSaveThenReadBack) {
  const auto first = runScript(dir,
                               "line n0call\n"   // call sign
                               "line n\n"        // no TNC
                               "line\n"          // local clock
                               "line -7\n"       // time zone
                               "line\n"          // no second device
                               "screen\n"
                               "key Alt-S\n"
                               "key S\n"
                               "line\n"          // extension VEX
                               "quit\n");
  ASSERT_EQ(first.exitStatus, 0);
  const auto dumps = screenDumps(first.output);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumpRow(dumps[0], 23),
            "     | TNC | ScrnSvr | 15 | P-rate 30 / 600 |dgps| MYA                  | BEEPS");
  EXPECT_EQ(dumpRow(dumps[0], 24), " xmt | LOG | UP | DR | cw | PFL| BCNS | VHF |FADE| VIA RELAY");

  const std::string config = readFileBytes(dir + "/CFIG62.VEX");
  ASSERT_FALSE(config.empty());
  EXPECT_EQ(config.substr(0, 57), "N0CALL    151200 @151200/0000.00N/00000.00W/NewUser\r\nN0CA");
  EXPECT_NE(config.find("\r\nNONE\r\nTNC\r\n 0 \r\n 0 \r\n 0 \r\n9600\r\n"), std::string::npos);
  EXPECT_NE(config.find("\r\n 750 , Maximum time period between packets\r\nRELAY\r\n\r\n"),
            std::string::npos);
  EXPECT_NE(config.find("\r\n-7 \r\n"), std::string::npos);

  // The second run asks nothing: its first screen already has the status lines.
  const auto second = runScript(dir, "screen\nquit\n");
  ASSERT_EQ(second.exitStatus, 0);
  const auto again = screenDumps(second.output);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(dumpRow(again[0], 24), " xmt | LOG | UP | DR | cw | PFL| BCNS | VHF |FADE| VIA RELAY");
  EXPECT_EQ(dumpRow(again[0], 1).find("NotFound"), std::string::npos);
}

TEST_F(StartupE2eTest, ConfigurationCutShortKeepsWhatWasReadAndAsks) {
  writeFileLines(dir + "/CFIG62.VEX",
                 {"K1ABC-9   010000 @010000/3500.00N/10600.00W>", "K1ABC-9   010000 @010000/hello",
                  "MAPLIST.VEX", "NONE", "TNC", "0", "0", "0", "9600", "0", " 35 ", "-106 "});
  // The questionnaire runs; Enter on the call sign question keeps nothing short, so answer it.
  const auto run = runScript(dir,
                             "screen\n"
                             "line K1ABC-9\nline n\nline\nline\nline\n"
                             "screen\nquit\n");
  ASSERT_EQ(run.exitStatus, 0);
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_NE(dumpRow(dumps[0], 23).find("CALLSIGN or USERID"), std::string::npos);
  EXPECT_EQ(dumpRow(dumps[1], 24).substr(0, 5), " xmt ");
}

TEST_F(StartupE2eTest, QuitAsksFirstAndEndsCleanly) {
  writeFileLines(dir + "/CFIG62.VEX", {});
  const auto run = runScript(dir,
                             "line n0call\nline n\nline\nline\nline\n"
                             "key Q\nscreen\nkey x\nscreen\nkey Q\nkey Q\nscreen\ntype ignored\n");
  EXPECT_EQ(run.exitStatus, 0);
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_EQ(dumpRow(dumps[0], 10), " Hit RETURN to go back to program.  Hit Q to quit..");
  EXPECT_EQ(dumpRow(dumps[0], 1),
            " All current data will be saved in BACKUP.BK for re-Load using the FILE-LOAD");
  EXPECT_EQ(dumpRow(dumps[0], 6), "       BKddhhmm.BK,      BLddhhmm.LOG     and     TKddhhmm.HST");
  EXPECT_EQ(dumpRow(dumps[0], 25), "") << dumps[0];
  EXPECT_EQ(dumpRow(dumps[1], 1), "VEXA HAS RESUMED PROCESSING...");
  EXPECT_EQ(dumpRow(dumps[1], 25), "");
  EXPECT_EQ(dumpRow(dumps[1], 23), "Enter next VEXA command...");
  // After the program ended the last screen is printed again.
  EXPECT_EQ(dumpRow(dumps[2], 10), " Hit RETURN to go back to program.  Hit Q to quit..");
}

// A first start on a disk too small for the default maps (a tmpfs of 1 MB in a mount namespace of
// the test's own): the program says the disk is full, leaves neither a map list nor half a map set,
// and once space is freed the next start copies the set and runs.
TEST_F(StartupE2eTest, AFullDiskOnTheFirstStartSaysSoAndLeavesNothingHalfCopied) {
  const std::string disk = dir + "/disk";
  fs::create_directories(disk);
  writeFileLines(dir + "/CFIG62.VEX", stationConfigLines());
  writeFileLines(dir + "/first.script", {"screen", "key Enter"});
  writeFileLines(dir + "/second.script", {"screen", "quit"});
  const std::string shell =
      "set -e; mount -t tmpfs -o size=1m vexa-test \"$1\"; touch \"$2/mounted\";"
      "mkdir \"$1/station\"; cp \"$2/CFIG62.VEX\" \"$1/station/\";"
      "for run in first second; do"
      "  status=0; \"$3\" --headless --dir \"$1/station\" --script \"$2/$run.script\""
      "    > \"$2/$run.out\" 2>/dev/null || status=$?; echo $status > \"$2/$run.status\";"
      "  (cd \"$1/station\" && find . | sort) > \"$2/$run.files\";"
      "  mount -o remount,size=64m \"$1\";"
      "done";
  const std::string command = "unshare -rm sh -c '" + shell + "' sh '" + disk + "' '" + dir +
                              "' '" + VEXA_BINARY + "' 2>/dev/null";
  std::system(command.c_str());
  if (!fs::exists(dir + "/mounted")) GTEST_SKIP() << "no mount namespace for a small disk here";

  const auto dumps = screenDumps(readFileBytes(dir + "/first.out"));
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumpRow(dumps[0], 2), " The disk is full.  The default map set could not be copied into");
  EXPECT_EQ(dumpRow(dumps[0], 3), " " + disk + "/station");
  EXPECT_NE(dumpRow(dumps[0], 4).find("Nothing was left half-copied."), std::string::npos);
  EXPECT_EQ(dumpRow(dumps[0], 5), " Free some space on that disk and start VEXA again.");
  EXPECT_EQ(readFileBytes(dir + "/first.status"), "1\n");
  EXPECT_EQ(readFileBytes(dir + "/first.files"), ".\n./CFIG62.VEX\n")
      << "no map list, no maps, no temporary folder";

  const auto again = screenDumps(readFileBytes(dir + "/second.out"));
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(dumpRow(again[0], 25),
            " ** New station: the default map set (MAPLIST.VEX and MAPS) was copied here **");
  EXPECT_EQ(readFileBytes(dir + "/second.status"), "0\n");
  const std::string files = readFileBytes(dir + "/second.files");
  EXPECT_NE(files.find("./MAPLIST.VEX\n"), std::string::npos);
  EXPECT_EQ(files.find(".vexa-copy~"), std::string::npos);
  int maps = 0, shipped = 0;
  for (size_t p = files.find("./MAPS/"); p != std::string::npos; p = files.find("./MAPS/", p + 1)) ++maps;
  for (const auto& entry : fs::directory_iterator(std::string(VEXA_DATA_DIR) + "/maps/MAPS"))
    shipped += entry.is_regular_file();
  EXPECT_EQ(maps, shipped);
}

// A station directory that is a file is refused before anything is asked.
TEST_F(StartupE2eTest, AStationDirectoryThatIsAFileIsRefusedAtOnce) {
  writeFileLines(dir + "/station", {"not a directory"});
  writeFileLines(dir + "/script", {"screen", "line n0call", "screen", "quit"});
  const auto run = runCommand(std::string(VEXA_BINARY) + " --headless --dir '" + dir +
                              "/station' --script '" + dir + "/script'");
  EXPECT_NE(run.exitStatus, 0);
  EXPECT_EQ(run.output, "vexa: the station directory " + dir + "/station is a file, not a directory\n");
  EXPECT_EQ(readFileBytes(dir + "/station"), "not a directory\r\n");
}

// A window scale larger than the screen is cut to the largest that fits, with a word on standard
// error (SDL's dummy display is 1024 x 768: scale 1 fits, 2 does not).
TEST_F(StartupE2eTest, AWindowScaleLargerThanTheScreenIsCutAndSaidSo) {
  writeFileLines(dir + "/CFIG62.VEX", stationConfigLines());
  const struct {
    int scale;
    std::string said;
  } cases[] = {{8, "vexa: --scale 8 does not fit the screen; using 1\n"}, {1, ""}};
  for (const auto& c : cases) {
    const auto run = runCommand("SDL_VIDEODRIVER=dummy " + std::string(VEXA_BINARY) + " --dir '" +
                                dir + "' --scale " + std::to_string(c.scale) +
                                " & sleep 1; kill -TERM $!; wait $!");
    EXPECT_EQ(run.output, c.said) << c.scale;
    EXPECT_EQ(run.exitStatus, 0) << c.scale;
  }
}

// The README's options list is the program's own --help text, option for option.
TEST(ReadmeTest, TheOptionsListIsTheProgramsHelp) {
  const auto help = runCommand(std::string(VEXA_BINARY) + " --help");
  ASSERT_EQ(help.exitStatus, 0);
  const std::string readme = readFileBytes(std::string(VEXA_TEST_DIR) + "/../README.md");
  const size_t section = readme.find("## Options\n");
  ASSERT_NE(section, std::string::npos);
  std::string expected;
  std::istringstream lines(help.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("usage: ", 0) == 0) line.erase(0, 7);
    expected += "    " + line + "\n";
  }
  const size_t block = readme.find("    vexa ", section);
  ASSERT_NE(block, std::string::npos);
  EXPECT_EQ(readme.substr(block, expected.size()), expected);
}
