// The help pages ("?" and F1) and the key window texts: the pages fit the text grid, every menu
// letter is on the menu pages under its own menu, keys turn and end the pages, and the window's
// texts are short and filled wherever the window can scroll to.
#include "app/help_screens.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/menus.h"
#include "base/app_state.h"
#include "base/screen_frame.h"
#include "map/tracking.h"
#include "platform/console.h"
#include "platform/console_state.h"
#include "support/test_support.h"

using HelpScreensTest = HeadlessTest;

namespace {

std::string rightTrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void queueExtended(int scanCode) { consoleState().keys.push_back(extendedKey(scanCode)); }

void drainKeys() {
  while (!readKey().empty()) {
  }
}

// The menu pages read the way an operator reads them: the left column of a page, then its right
// column, a blank line after each column.
std::vector<std::string> menuColumnLines() {
  std::vector<std::string> lines;
  for (const auto& page : helpPages()) {
    if (page.topic.rfind("MENUS", 0) != 0) continue;
    for (int half = 0; half < 2; ++half) {
      for (const auto& line : page.lines)
        lines.push_back(rightTrimmed(half == 0 ? line.substr(0, 40)
                                               : (line.size() > 40 ? line.substr(40) : "")));
      lines.push_back("");
    }
  }
  return lines;
}

}  // namespace

TEST_F(HelpScreensTest, EveryPageFitsTheTextGridAndIsDrawnWhole) {
  const auto pages = helpPages();
  ASSERT_GE(pages.size(), 4u);
  const int count = static_cast<int>(pages.size());
  for (int n = 0; n < count; ++n) {
    const auto& page = pages[n];
    SCOPED_TRACE(page.topic);
    EXPECT_LE(page.lines.size(), static_cast<size_t>(kHelpLastRow - kHelpFirstRow + 1));
    for (const auto& line : page.lines) EXPECT_LE(line.size(), 80u) << line;

    // n keys turn to page n + 1, which the time-out then leaves on screen.
    typeKeys(std::string(static_cast<size_t>(n), 'x'));
    EXPECT_EQ(showHelpScreens(), "");
    const std::string title = screenRow(1);
    EXPECT_NE(title.find("page " + std::to_string(n + 1) + " of " + std::to_string(count)),
              std::string::npos);
    EXPECT_EQ(title.substr(title.size() - page.topic.size()), page.topic) << "title cut";
    for (size_t i = 0; i < page.lines.size(); ++i)
      EXPECT_EQ(screenRow(kHelpFirstRow + static_cast<int>(i)), rightTrimmed(page.lines[i]));
    EXPECT_EQ(screenRow(kHelpFirstRow + static_cast<int>(page.lines.size())), "");
    EXPECT_NE(screenRow(25).find(n + 1 < count ? "next page" : "back to VEXA"), std::string::npos);
    EXPECT_EQ(screenRow(24), "");
  }
}

TEST_F(HelpScreensTest, EveryMenuLetterIsListedUnderItsOwnMenu) {
  // Both columns of a menu page keep a blank between them: nothing runs into the right column.
  for (const auto& page : helpPages()) {
    if (page.topic.rfind("MENUS", 0) != 0) continue;
    for (const auto& line : page.lines) {
      if (line.size() >= 40) {
        EXPECT_EQ(line[39], ' ') << line;
      }
    }
  }
  const auto lines = menuColumnLines();
  for (const Menu& menu : allMenus()) {
    SCOPED_TRACE(std::string(menu.name));
    size_t at = 0;
    int headings = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].rfind(std::string(menu.name) + " menu", 0) == 0) {
        at = i;
        ++headings;
      }
    }
    ASSERT_EQ(headings, 1);
    // The block under the heading, up to the blank line, holds exactly the menu's letters, each
    // with the word of the prompt that names it.
    std::vector<char> listed;
    std::set<std::string> words;
    for (size_t i = at + 1; i < lines.size() && !lines[i].empty(); ++i) {
      const std::string& line = lines[i];
      ASSERT_GE(line.size(), 5u) << line;
      EXPECT_EQ(line.substr(0, 1), " ");
      EXPECT_EQ(line.substr(2, 2), "  ");
      const std::string word = line.substr(4, line.find(' ', 4) - 4);
      EXPECT_NE(std::string(menu.prompt).find(word), std::string::npos) << line;
      EXPECT_FALSE(word.empty()) << "the prompt names no item for " << line[1];
      EXPECT_TRUE(words.insert(word).second) << "two items named " << word;
      listed.push_back(line[1]);
    }
    std::vector<char> letters;
    for (const auto& item : menu.items) letters.push_back(item.letter);
    EXPECT_EQ(listed, letters);
  }
}

TEST_F(HelpScreensTest, KeysTurnThePagesAndEndThem) {
  const int count = static_cast<int>(helpPages().size());
  const struct {
    const char* name;
    void (*queue)(int count);
    const char* returned;
    int pageLeft;  // page on screen when it returned; 0 the symbol chart
  } cases[] = {
      {"Esc on the first page", [](int) { pressKey("Esc"); }, "\x1b", 1},
      {"a key then Esc", [](int) { typeKeys("a"); pressKey("Esc"); }, "\x1b", 2},
      {"an extended key turns too", [](int) { pressKey("F3"); pressKey("Esc"); }, "\x1b", 2},
      {"PgUp goes back one", [](int) { typeKeys("ab"); queueExtended(scan::kPgUp); pressKey("Esc"); },
       "\x1b", 2},
      {"Up on page 1 stays", [](int) { queueExtended(scan::kUp); pressKey("Esc"); }, "\x1b", 1},
      {"O opens the key window", [](int) { typeKeys(" o"); }, "O", 2},
      {"a key on the last page", [](int n) { typeKeys(std::string(static_cast<size_t>(n), 'q')); },
       "q", count},
      {"no key: the time-out", [](int) {}, "", 1},
      {"S shows the chart, a key the page again", [](int) { typeKeys(" sx"); pressKey("Esc"); },
       "\x1b", 2},
      {"the chart times out too", [](int) { typeKeys("s"); }, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drainKeys();
    app.currentScreen = "MAP";
    c.queue(count);
    EXPECT_EQ(showHelpScreens(), c.returned);
    EXPECT_FALSE(keyWaiting()) << "keys left after the pages ended";
    EXPECT_EQ(app.currentScreen, "HELP");
    if (c.pageLeft == 0) EXPECT_EQ(screenRow(1), "ASCII ORDER OF");
    else
      EXPECT_NE(screenRow(1).find("page " + std::to_string(c.pageLeft) + " of"), std::string::npos)
          << screenRow(1);
  }
}

TEST_F(HelpScreensTest, WindowLinesAreShortAndTheVisibleOnesFilled) {
  const auto& lines = helpWindowLines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(kHelpWindowLines));
  std::set<std::string> seen;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 16u) << lines[i];
    if (i >= 1 && i <= 33) {
      EXPECT_FALSE(lines[i].empty()) << "entry " << i << " comes into view";
      EXPECT_TRUE(seen.insert(lines[i]).second) << "twice: " << lines[i];
    }
  }
  EXPECT_EQ(lines[1], "Enter hook stn");
  EXPECT_TRUE(seen.count("PgUp/Dn zoom"));
}

TEST_F(HelpScreensTest, TheMapWindowShowsTheseTextsAndCyclesAtBothEnds) {
  // The window on the map (the cursor code) shows entries top..top + 2 of these texts; Down and
  // Up move top by 3 and wrap at both ends.
  app.currentScreen = "MAP";
  const auto& lines = helpWindowLines();
  auto expectShown = [&](int top) {
    ASSERT_EQ(helpTop(), top);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(screenRow(1 + i), rightTrimmed(lines[static_cast<size_t>(top + i)])) << top;
  };
  openHelpWindow();
  expectShown(1);
  for (int top = 4; top <= 31; top += 3) {
    downKey();
    expectShown(top);
  }
  downKey();
  expectShown(1);
  upKey();
  expectShown(31);
  upKey();
  expectShown(28);
  // Any other key clears helpScrolling in the key handler, which closes the window.
  app.helpScrolling = false;
  EXPECT_EQ(helpTop(), 0);
}
