// The key queue the window, the script runner and the served browsers fill, the names of keys they
// share, and line input at the text cursor for the prompt box. The key handler and every prompt
// read keys here.
#include "platform/console_state.h"

#include <cctype>
#include <cstdlib>

// Holds keys as strings in the shared console state, first in, first out: one byte for a plain
// key, a zero byte plus a scan code for an extended one, and an empty string when nothing waits.
// Key names are turned into those same strings, so a scripted key reads like a typed one. Line
// input drains the queue through the same calls, waiting in short turns while it is empty, and
// redraws its text from a fixed start after each edit.
std::string readKey() {
  ConsoleState& c = consoleState();
  if (c.keys.empty()) return "";
  std::string key = std::move(c.keys.front());
  c.keys.pop_front();
  return key;
}

bool keyWaiting() { return !consoleState().keys.empty(); }

// Reading clears the flag, so one request is reported once; closeRequestPending looks without
// clearing.
bool takeCloseRequest() {
  ConsoleState& c = consoleState();
  const bool was = c.closeRequested;
  c.closeRequested = false;
  return was;
}

bool closeRequestPending() { return consoleState().closeRequested; }

std::string extendedKey(int scanCode) {
  std::string key(2, '\0');
  key[1] = static_cast<char>(scanCode);
  return key;
}

// Names are case-sensitive, but the letter after "Ctrl-" or "Alt-" may be either case. An unknown
// name gives nullopt.
std::optional<std::string> keyFromName(const std::string& name) {
  if (name.size() == 1) return name;
  static const struct {
    const char* name;
    int code;  // > 0 plain byte, < 0 extended scan code
  } kNames[] = {
      {"Enter", 13},           {"Esc", 27},          {"Tab", 9},
      {"Backspace", 8},        {"Space", 32},        {"Up", -scan::kUp},
      {"Down", -scan::kDown},  {"Left", -scan::kLeft}, {"Right", -scan::kRight},
      {"PgUp", -scan::kPgUp},  {"PgDn", -scan::kPgDn}, {"Home", -scan::kHome},
      {"End", -scan::kEnd},    {"Ins", -scan::kIns},  {"Del", -scan::kDel},
      {"Ctrl-PgUp", -scan::kCtrlPgUp}, {"Ctrl-PgDn", -scan::kCtrlPgDn}, {"Shift-Tab", -15},
  };
  for (const auto& k : kNames) {
    if (name == k.name) return k.code > 0 ? std::string(1, static_cast<char>(k.code)) : extendedKey(-k.code);
  }
  if (name.size() >= 2 && name[0] == 'F') {
    const int n = std::atoi(name.c_str() + 1);
    // atoi stops at the first non-digit, so the digit check is what rejects "F1x".
    if (n >= 1 && n <= 10 && name.find_first_not_of("0123456789", 1) == std::string::npos)
      return extendedKey(scan::kF1 + n - 1);
  }
  const auto letterOf = [&](size_t prefix) -> int {
    if (name.size() != prefix + 1) return -1;
    const char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(name[prefix])));
    return (ch >= 'A' && ch <= 'Z') ? ch - 'A' : -1;
  };
  // Ctrl-C has letter index 2 and becomes byte 3.
  if (name.rfind("Ctrl-", 0) == 0 && letterOf(5) >= 0) return std::string(1, static_cast<char>(letterOf(5) + 1));
  if (name.rfind("Alt-", 0) == 0 && letterOf(4) >= 0) return extendedKey(scan::kAlt[letterOf(4)]);
  return std::nullopt;
}

std::string readLine(std::string_view prompt, int maxLength, bool hidden) {
  printText(prompt);
  const int startRow = textCursorRow(), startColumn = textCursorColumn();
  std::string text;
  auto show = [&](bool withCursor) {
    moveTextCursor(startRow, startColumn);
    // The trailing blank covers the old cursor mark when a backspace shortens the text by one.
    std::string shown = (hidden ? std::string(text.size(), '*') : text) + (withCursor ? "_ " : "  ");
    const int room = kTextColumns - startColumn + 1;
    // Only the tail that fits the row is shown: from column 70 of 80, the last 11 characters.
    if (static_cast<int>(shown.size()) > room) shown = shown.substr(shown.size() - room);
    printText(shown);
  };
  show(true);
  for (;;) {
    if (!keyWaiting()) {
      waitFor(0.05, [] { return keyWaiting(); });
      continue;
    }
    const std::string key = readKey();
    if (key.size() != 1) continue;  // extended keys do nothing here
    const char ch = key[0];
    if (ch == '\r' || ch == '\n') break;
    if (ch == '\b' || ch == 127) {
      if (!text.empty()) {
        text.pop_back();
        show(true);
      }
      continue;
    }
    // The unsigned cast keeps bytes from 128 up, which could otherwise compare as negative and be
    // dropped.
    if (static_cast<unsigned char>(ch) < 32 && ch != '\t') continue;
    if (static_cast<int>(text.size()) >= maxLength) continue;
    text += ch;
    show(true);
  }
  show(false);
  moveTextCursor(startRow, std::min(kTextColumns, startColumn + static_cast<int>(text.size())));
  return text;
}
