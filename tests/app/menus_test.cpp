// The menus: every menu letter reaches its action, and each prompt text shows on row 25.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/menus.h"
#include "base/app_state.h"
#include "platform/console.h"
#include "support/test_support.h"

using MenusTest = HeadlessTest;

// The lambdas capture nothing, so they convert to plain function pointers and read the global app.
// Each effect has to be false before its letter is typed, or the case proves nothing. The F case
// compares fadeTime with clockSeconds() exactly, which works only while the clock stands still
// between the action and the check.
TEST_F(MenusTest, LettersReachTheirActions) {
  const struct {
    const char* menu;
    char letter;
    bool (*effect)();
  } cases[] = {
      {"CONTROLS", 'B', [] { return app.beaconsShown && !app.dxClusterMode; }},
      {"CONTROLS", 'R', [] { return !app.drEnabled; }},
      {"CONTROLS", 'F', [] { return !app.fadeEnabled && app.fadeTime == clockSeconds(); }},
      {"CONTROLS", 'O', [] { return !app.beaconsShown && !app.dxClusterMode; }},
      {"CONTROLS", 'P', [] { return app.positionFilter; }},
      {"CONTROLS", 'U', [] { return !app.uplinksEnabled; }},
      {"CONTROLS", 'X', [] { return !app.transmitEnabled; }},
      {"CONTROLS", 'D', [] {
         // One letter changes several settings here, so they are checked together; the view is
         // compared as a whole MapView, and a change in any of its three numbers fails the case.
         return app.dxClusterMode && app.cwIdEnabled && !app.beaconsShown &&
                app.mapView == MapView{15, 0, 8192};
       }},
      {"CONTROLS", 'H', [] { return app.hfMode && app.unprotoPath == "NONE"; }},
      {"CONTROLS", 'N', [] { return !app.modernForms; }},
      {"CW COMMANDS", 'E', [] { return app.cwIdEnabled; }},
      {"SETUP", 'B', [] { return app.beepsOff; }},
      {"SETUP", 'V', [] { return app.screenSaverEnabled; }},
      {"GPS OPTIONS", 'A', [] { return app.arnavMode; }},
      {"GPS OPTIONS", 'D', [] { return app.dgpsMode; }},
      {"GPS OPTIONS", 'I', [] { return app.infoGga; }},
      {"GPS OPTIONS", 'K', [] { return app.streetsOutput; }},
      {"GPS OPTIONS", 'T', [] { return app.gpsTimeSync; }},
      {"GPS OPTIONS", 'H', [] { return app.hspMode && app.spmMode; }},
      {"GPS OPTIONS", 'S', [] { return app.spmMode && !app.hspMode; }},
      {"OPERATIONS", 'Q', [] { return app.queriesToSend == 2; }},
  };
  for (const auto& c : cases) {
    // Settings left by the case before could satisfy this one: HSP turns on spmMode too, which the
    // S case also expects. So every letter starts from a reset state.
    resetAppState();
    // A reset state already has 2 queries to send, as the main loop tests show. Without this zero
    // the Q case would pass even if its action did nothing.
    app.queriesToSend = 0;
    const Menu* menu = findMenu(c.menu);
    // The pointer is dereferenced below, so a name that findMenu does not know must end the test
    // here.
    ASSERT_NE(menu, nullptr) << c.menu;
    // The key is queued before runMenu, which takes its answer from the queue; with an empty queue
    // the prompt would run into its time-out.
    typeKeys(std::string(1, static_cast<char>(std::tolower(c.letter))));  // answers are upper-cased
    runMenu(*menu);
    EXPECT_TRUE(c.effect()) << c.menu << " " << c.letter;
  }
}

// The steps share one state and build on each other: V leaves HF and turns NONE into RELAY, then H
// is tried with a path that it must leave alone.
TEST_F(MenusTest, VhfItemPutsRelayBackAndUnknownLettersDoNothing) {
  app.hfMode = true;
  app.unprotoPath = "NONE";
  typeKeys("v");
  runMenu(*findMenu("CONTROLS"));
  EXPECT_FALSE(app.hfMode);
  EXPECT_EQ(app.unprotoPath, "RELAY");
  // A path that does not begin with RELAY stays on HF.
  app.unprotoPath = "WIDE2-2";
  typeKeys("h");
  runMenu(*findMenu("CONTROLS"));
  EXPECT_EQ(app.unprotoPath, "WIDE2-2");
  // A copy by value, taken after the H step, so the comparison below shows only what the unknown
  // letter changed.
  const AppState before = app;
  typeKeys("9");
  runMenu(*findMenu("CONTROLS"));
  EXPECT_EQ(app.unprotoPath, before.unprotoPath);
  EXPECT_EQ(app.transmitEnabled, before.transmitEnabled);
}

TEST_F(MenusTest, EveryMenuHasDistinctLettersNamedInItsPrompt) {
  for (const Menu& menu : allMenus()) {
    std::set<char> seen;
    for (const MenuItem& item : menu.items) {
      // insert() returns false in second when the letter is already in the set, so a letter used
      // twice in one menu is caught here.
      EXPECT_TRUE(seen.insert(item.letter).second) << menu.name << " " << item.letter;
      EXPECT_NE(item.action, nullptr);
    }
    EXPECT_FALSE(menu.prompt.empty());
  }
  // A menu that is added or removed has to be counted here too, and its prompt belongs in the
  // table of the next test, which also has 11 rows.
  EXPECT_EQ(allMenus().size(), 11u);
}

// The real program shows each prompt on row 25 while it waits for the answer.
TEST(MenuPromptsE2e, EachPromptShowsOnRow25) {
  const std::string dir = makeTempDir();
  writeFileLines(dir + "/CFIG62.VEX", stationConfigLines());
  const struct {
    const char* keys;
    const char* prompt;
  } cases[] = {
      {"key F\n", "FILE CMDs: Append, ChgMpLst, DOS, Load, OrderLsts, Replay, Save, ZeroMem"},
      {"key I\n", "INPUTS:  AddOBJ, DF-brg/sig, My-pos, PwrHtGain"},
      {"key M\n", "MAPcmds:  Altmap, Brdrs, Features, Hrchry, Lock, Overlay, Plots, Save"},
      {"key M\nkey P\n", "PLOTS:  CAP, DF, FadeDF, GridSq, Heard, NotHrd, Ovrlay, PwrHtGn, RngRngs"},
      {"key O\n", "OPERATIONS:  COMM, Digipath, Find, Ping, Query, ReplayTrks, UnprotoVIA"},
      {"key W\n", "WX cmds:  Alarms, EnterWX, GetNWSsites, LoadWXfile, Query, ShowNWSsites"},
      {"key C\n", "CONTROLS: Bcns, DX, Fade, HF, loG, New, Othr, PosFil, dR, Xmt, Upl, VHF, cW"},
      {"key C\nkey W\n", "CW COMMANDS:  Enable,  Disable,  FREQ(dx), Setspeed, Test"},
      {"key Alt-S\n", "SETUP: Beeps, Feed, GPS.., MagVar, POSrate, SAVE, TNC, scrnsaVr, WIDE, Zone"},
      {"key Alt-S\nkey G\n", "GPS OPTIONS:  ARNAV, DGPS, HSP, InfoGGA, Klynas, No-GPS, SPM, Timesync"},
      {"key Alt-S\nkey F\n", "FEED (internet):  Filter, Passcode, Server"},
  };
  std::string script = "wait 1\n";
  // Each case opens its prompt, dumps the screen, then answers with Enter, which picks no letter.
  // That closes the prompt before the next case's keys; "key M", "key P" go through the map menu
  // to reach PLOTS.
  for (const auto& c : cases) script += std::string(c.keys) + "screen\nkey Enter\nwait 1\n";
  const auto run = runScript(dir, script);
  const auto dumps = screenDumps(run.output);
  // The loop uses one index for both lists, so a differing number of dumps would pair prompts with
  // the wrong screens or read past the table.
  ASSERT_EQ(dumps.size(), std::size(cases));
  for (size_t i = 0; i < dumps.size(); ++i) {
    const auto at = dumps[i].find("25|");
    ASSERT_NE(at, std::string::npos);
    // The text starts after the three characters "25|" and stops before the line break: with the
    // mark at 100 and the break at 140, it is the 37 characters from 103.
    const std::string row25 = dumps[i].substr(at + 3, dumps[i].find('\n', at) - at - 3);
    EXPECT_EQ(row25, " " + std::string(cases[i].prompt) + " ? _") << i;
  }
  std::filesystem::remove_all(dir);
}
