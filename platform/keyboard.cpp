// The key queue both backends fill, and line input at the text cursor for the prompt box.
// The key handler and every prompt read keys here.
#include "platform/console_state.h"

std::string readKey() {
  ConsoleState& c = consoleState();
  if (c.keys.empty()) return "";
  std::string key = std::move(c.keys.front());
  c.keys.pop_front();
  return key;
}

bool keyWaiting() { return !consoleState().keys.empty(); }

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

std::string readLine(std::string_view prompt, int maxLength) {
  printText(prompt);
  const int startRow = textCursorRow(), startColumn = textCursorColumn();
  std::string text;
  auto show = [&](bool withCursor) {
    moveTextCursor(startRow, startColumn);
    std::string shown = text + (withCursor ? "_ " : "  ");
    const int room = kTextColumns - startColumn + 1;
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
    if (static_cast<unsigned char>(ch) < 32 && ch != '\t') continue;
    if (static_cast<int>(text.size()) >= maxLength) continue;
    text += ch;
    show(true);
  }
  show(false);
  moveTextCursor(startRow, std::min(kTextColumns, startColumn + static_cast<int>(text.size())));
  return text;
}
