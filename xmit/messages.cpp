// Outgoing messages and the message window: the S command's entry, the transmit pass that keeps one
// unacknowledged line per addressee on the air with a growing repeat interval, acknowledgement
// matching, erasing lines, and drawing the window. Writes the outgoing table of AppState (outMsgs,
// outNextSend, outInterval, outCount, msgNumber), messagesDue, pendingMessages and
// messageScreenShown.
#include "xmit/messages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "base/app_state.h"
#include "base/message_form.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/station_lists.h"
#include "base/text.h"
#include "platform/console.h"
#include "tnc/tnc_line.h"
#include "tnc/transmission_notice.h"
#include "xmit/bulletins.h"

namespace {

constexpr float kNewInterval = 8;        // s; the interval of a new line, and after an ack
constexpr float kIdleCheck = 750;        // s; the next message check when nothing is due
constexpr int kMessageTextLength = 67;   // characters of text before "{" and the number
constexpr int kWindowText = 77;          // a window row: "To " or "Fm " and 77 characters
constexpr int kTooManyForTheMap = 13;    // more lines than this take the "MSGS" screen
constexpr int kWindowLimitForNew = 21;   // no new line once the window holds more than this

constexpr const char* kBufferFull = "*** Outgoing MSG buffer full!   ";
constexpr const char* kRagChewNotice =
    " ***  VEXA msgs are NOT efficient for RAG CHEWS on a busy freq!  Pse CNCT  *** ";
constexpr const char* kLogAddressee = "LOG      ";

// ---- columns of an outgoing line: addressee 1-9, ":" 10, text, "{" and the number ----

std::string lineAddressee(std::string_view line) { return fitted(line, kAddresseeWidth); }
bool isBulletin(std::string_view line) { return startsWith(line, "BLN"); }
// Columns 10-15 "*ACK* " or "*REJ* " once the addressee answered.
bool isMarked(std::string_view line) {
  const std::string mark = upperCase(midText(line, 10, 6));
  return mark == "*ACK* " || mark == "*REJ* ";
}
// The number of a line's message ("" once a mark has covered it).
MessageNumber numberOf(std::string_view line) {
  MessageNumber n = messageNumber(line);
  return n.brace >= static_cast<size_t>(kAddresseeWidth) + 1 ? n : MessageNumber{};
}
// A window line without its trailing "{" and number.
std::string withoutNumber(std::string_view line) {
  const MessageNumber n = numberOf(line);
  return std::string(n.present() ? line.substr(0, n.brace) : line);
}

int clampedCount(int count, int limit) { return std::clamp(count, 0, limit); }

// The window shrank by a row: its old first row is blanked while it is shown.
void blankFreedRow(int oldTop) {
  if (app.messageScreenShown && oldTop >= 1 && oldTop <= 23) blankAt(oldTop, 1, kTextColumns);
}

// The addressee offered by the S command for the line in `slot`.
std::string defaultAddressee(int slot) {
  if (app.hookedIndex > 0 && app.hookedIndex <= app.plistCount) {
    const std::string hooked(col(app.plist[app.hookedIndex], 1, kAddresseeWidth));
    app.hookedIndex = -1;  // the hook is released
    return hooked;
  }
  if (slot < 2) return std::string(kAddresseeWidth, ' ');
  std::string previous = lineAddressee(app.outMsgs[slot - 1]);
  // A bulletin series goes on with the next number (9 is followed by 0).
  if (isBulletin(previous) && std::isdigit(static_cast<unsigned char>(previous[3])))
    previous[3] = previous[3] == '9' ? '0' : static_cast<char>(previous[3] + 1);
  return previous;
}

// Gives up the slot being filled (nothing was queued).
void dropNewSlot(int slot) {
  const int oldTop = messageWindowTop();
  app.outMsgs[slot].clear();
  app.outCount -= 1;
  blankFreedRow(oldTop);
  drawMessageWindow();
}

}  // namespace

// ---- the window ----

int messageWindowTop() {
  return 24 - clampedCount(app.inCount, kIncomingSlots - 1) -
         clampedCount(app.outCount, kOutgoingQueued);
}

void drawMessageWindow() {
  if (app.currentScreen == "MAIL") {
    clearScreen();
    app.currentScreen = "mail";
  }
  const int outLines = clampedCount(app.outCount, kOutgoingQueued);
  const int inLines = clampedCount(app.inCount, kIncomingSlots - 1);
  const int top = messageWindowTop();
  app.messageScreenShown = true;
  if (top < 2 || outLines + inLines == 0) return;
  for (int i = 1; i <= outLines; ++i)
    printAt(top + i - 1, 1, "To " + fitted(withoutNumber(app.outMsgs[i]), kWindowText));
  for (int i = 1; i <= inLines; ++i)
    printAt(24 - inLines + i - 1, 1, "Fm " + fitted(withoutNumber(app.inMsgs[i]), kWindowText));
  // The frames go on after the text, so that the rows do not cover their edges.
  const int h = app.rowHeight;
  if (outLines > 0) {
    drawLine(0, (top - 1) * h, kScreenWidth - 1, (top - 1 + outLines) * h, 13, LineShape::Box);
    playTone(1000, 3);
  }
  drawLine(0, (top - 1) * h, kScreenWidth - 1, 23 * h, 13, LineShape::Box);
}

// ---- outgoing ----

void enterMessage() {
  if (app.outCount + app.inCount > kTooManyForTheMap) app.currentScreen = "MSGS";
  bool madeSpace = false;
  if (app.outCount >= kOutgoingQueued) madeSpace = eraseOutgoing(true);
  if ((!madeSpace && app.outCount >= kOutgoingQueued) ||
      app.outCount + app.inCount > kWindowLimitForNew) {
    printAt(24, 1, kBufferFull);
    drawLine(0, rowTop(24), 256, rowBottom(24), 12, LineShape::Box);
    return;
  }
  const int slot = ++app.outCount;
  app.outMsgs[slot].clear();
  showRow25(kRagChewNotice, 12);
  drawMessageWindow();

  std::string addressee = defaultAddressee(slot);
  const int top = messageWindowTop();
  moveTextCursor(top, 1);
  std::string typed = readLine("To:" + addressee);
  if (startsWith(typed, " ")) typed.erase(0, 1);
  if (!typed.empty()) addressee = fitted(upperCase(typed), kAddresseeWidth);
  if (trimRight(addressee).empty()) {  // nobody to send to
    dropNewSlot(slot);
    return;
  }

  const int h = app.rowHeight;
  drawLine(0, (top - 1) * h, kScreenWidth - 1, (top - 1 + app.outCount) * h, 11, LineShape::Box);
  const std::string text = askInPromptBox("Entr MsgText:           ");
  if (trimRight(text).empty()) {
    dropNewSlot(slot);
    return;
  }
  const std::string body = addressee + ":" + text.substr(0, kMessageTextLength);
  if (addressee == kLogAddressee) {
    // A note for the log: into the ALL list, nothing on the air.
    appendAll(">" + body);
    dropNewSlot(slot);
    return;
  }
  app.msgNumber = app.msgNumber % 9 + 1;
  app.outMsgs[slot] = body + "{" + std::to_string(app.msgNumber);
  app.outNextSend[slot] = clockSeconds() - 1;
  app.outInterval[slot] = kNewInterval;
  sendMessages();
  drawMessageWindow();
  if (!app.dxClusterMode) appendAll(">" + app.outMsgs[slot]);
}

void sendMessages() {
  const bool keyX = sendingAtOnce();
  const bool keyT = app.lastKey == "T";
  if (!(app.transmitEnabled || keyX || keyT)) return;
  const bool forced = keyX || (keyT && app.messageScreenShown);
  const float now = clockSeconds();
  app.messagesDue = now + kIdleCheck;
  app.pendingMessages = 0;
  std::array<std::string, kOutgoingSlots> served;  // addressees met in this pass
  int servedCount = 0;

  const int count = clampedCount(app.outCount, kOutgoingQueued);
  for (int i = 1; i <= count; ++i) {
    const std::string& line = app.outMsgs[i];
    if (isMarked(line)) continue;
    const std::string addressee = lineAddressee(line);
    // A later line to the same station waits behind the unacknowledged one.
    if (std::find(served.begin(), served.begin() + servedCount, addressee) != served.begin() + servedCount)
      continue;
    app.pendingMessages += 1;
    float& next = app.outNextSend[i];
    if (next > now && next < app.messagesDue) app.messagesDue = next;
    if (next < now || forced) {
      announceTransmission();
      sendToTnc(messageOnAir(line, app.modernForms));
      if (!forced) {
        float& interval = app.outInterval[i];
        interval = std::min(interval * 1.5f + 2, app.maxBeaconPeriod);
        next = clockSeconds() + interval;
        app.messagesDue = std::min(app.messagesDue, next);
      }
      if (isBulletin(line))
        storeBulletin(line, recordKey(app.plist[0]), trimRight(addressee));
    }
    served[static_cast<size_t>(servedCount++)] = addressee;
  }
}

void transmitMessagesNow() {
  app.lastKey = "T";
  sendMessages();
  drawMessageWindow();
}

void matchAck(std::string_view sender, std::string_view number, std::string_view word) {
  const std::string addressee = fitted(upperCase(sender), kAddresseeWidth);
  const int count = clampedCount(app.outCount, kOutgoingQueued);
  for (int i = 1; i <= count; ++i) {
    std::string& line = app.outMsgs[i];
    if (lineAddressee(line) != addressee || midText(line, 14, 2) == "* " ||
        numberOf(line).number != number)
      continue;
    if (line.size() < 15) line.resize(15, ' ');
    line.replace(9, 6, "*" + std::string(word) + "* ");
    drawMessageWindow();
    if (!app.beepsOff) playTone(500, 2);
    // The next line to the same station goes out at once.
    for (int j = i + 1; j <= count; ++j) {
      if (lineAddressee(app.outMsgs[j]) == addressee && !isMarked(app.outMsgs[j])) {
        app.outNextSend[j] = clockSeconds() - 1;
        app.outInterval[j] = kNewInterval;
        sendMessages();
        break;
      }
    }
    return;
  }
}

bool eraseOutgoing(bool makeSpace) {
  const int count = clampedCount(app.outCount, kOutgoingQueued);
  int victim = 0;
  for (int i = 1; i <= count && victim == 0; ++i)
    if (isMarked(app.outMsgs[i])) victim = i;
  bool bulletinOne = false;
  if (victim == 0 && !makeSpace) {
    for (int i = 1; i <= count && victim == 0; ++i)
      if (!isBulletin(app.outMsgs[i])) victim = i;
    if (victim == 0 && count > 0) {
      victim = 1;
      bulletinOne = true;
    }
  }
  if (victim == 0) return false;
  deleteOutgoing(victim);
  if (bulletinOne && app.outCount > 0) {
    app.outNextSend[1] = clockSeconds() - 1;
    app.outInterval[1] = kNewInterval;
    sendMessages();
  }
  drawMessageWindow();
  return true;
}

void deleteOutgoing(int index) {
  const int count = clampedCount(app.outCount, kOutgoingQueued);
  if (index < 1 || index > count) return;
  const int oldTop = messageWindowTop();
  for (int i = index; i < count; ++i) {
    app.outMsgs[i] = app.outMsgs[i + 1];
    app.outNextSend[i] = app.outNextSend[i + 1];
    app.outInterval[i] = app.outInterval[i + 1];
  }
  app.outMsgs[count].clear();
  app.outCount = count - 1;
  blankFreedRow(oldTop);
}

void rebaseMessageTimes() {
  for (int i = 1; i < kOutgoingSlots; ++i) app.outNextSend[i] = app.outInterval[i];
}

void delayMessagesAfterQuery(float notBefore) {
  const int count = clampedCount(app.outCount, kOutgoingQueued);
  for (int i = 1; i <= count; ++i) {
    if (isMarked(app.outMsgs[i])) continue;
    if (app.outNextSend[i] > notBefore) app.outNextSend[i] = notBefore + 2.0f * i * app.hfFactor;
  }
}

// ---- incoming lines of the window ----

void killIncoming() {
  const int count = clampedCount(app.inCount, kIncomingSlots - 1);
  if (count == 0) {
    app.inCount = 0;
    return;
  }
  const int oldTop = messageWindowTop();
  for (int i = 1; i < count; ++i) {
    app.inMsgs[i] = app.inMsgs[i + 1];
    app.dupeCount[i] = app.dupeCount[i + 1];
  }
  app.inMsgs[count].clear();
  app.dupeCount[count] = 0;
  app.inCount = count - 1;
  blankFreedRow(oldTop);
  drawMessageWindow();
}
