// Incoming messages: a packet the dispatcher routes here is a bulletin, traffic between other
// stations, an acknowledgement or rejection of an own message, or a message to the own station,
// which is shown in the window, answered at once and kept free of duplicates. Both the older and
// today's form are read (lines are kept in the older layout). Writes inMsgs, dupeCount, inCount,
// pendingTncLine and pendingTncLineTime.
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
#include "xmit/messages.h"
#include "xmit/transmit_scheduler.h"

namespace {

constexpr int kWindowLineText = 67;     // ":" and up to 66 characters of text are kept
constexpr int kDuplicatesTolerated = 3;  // more duplicates than this: the routing warning

// An answer (":ack7", ":rej7") to the sender as it goes on the air.
std::string answerLine(const std::string& sender, std::string_view answer) {
  return messageOnAir(sender + std::string(answer), app.modernForms);
}

void sendAnswer(const std::string& line) {
  announceTransmission();
  sendToTnc(line);
}

// The sender keeps repeating a message already acknowledged: the acks may not reach it.
void routingWarning(std::string_view senderKey) {
  playTone(500, 2);
  printAt(24, 1, "Your ACKS to " + trimRight(senderKey) +
                     " may not be routed correctly.  Check your digipeater path");
  boxRows(24, 24, 0, kScreenWidth - 1, 12);
  playTone(500, 2);
}

int findIncoming(const std::string& line) {
  for (int i = 1; i <= app.inCount && i < kIncomingSlots; ++i)
    if (app.inMsgs[i] == line) return i;
  return 0;
}

}  // namespace

void receiveMessage(MonitorLine& m) {
  const std::string_view info = textFrom(m.line, m.colonPos + 1);
  const bool todays = app.modernForms && isTodaysMessage(info);
  const std::string_view field = olderLayout(info, app.modernForms);
  const std::string addressee = messageAddressee(field);
  if (addressee != trimRight(col(app.plist[0], 1, kAddresseeWidth))) {
    if (startsWith(field, "BLN")) storeBulletin(field, m.sourceKey, addressee);
    else logMail(field, m.sourceKey, addressee);
    return;
  }

  const std::string sender = fitted(m.sourceKey, kAddresseeWidth);
  const std::string word = upperCase(midText(field, 11, 3));
  std::string acked;
  if ((word == "ACK" || word == "REJ") && acknowledgedNumber(textFrom(field, 14), acked)) {
    if (word == "REJ") {
      playTone(800, 2);
      playTone(1900, 2);
      playTone(500, 2);
    }
    matchAck(sender, acked, word);
    return;
  }
  if (word == "?VE") scheduleQueryResponse(0);  // a directed query: the own reports at once

  // The window line: sender, ":" and the text, with the number kept whole at its end.
  const std::string_view text = textFrom(field, 10);
  const MessageNumber number = messageNumber(text);
  const std::string_view body = number.present() ? text.substr(0, number.brace) : text;
  std::string line = sender + std::string(body.substr(0, kWindowLineText));
  if (number.present()) line += "{" + trimRight(text.substr(number.brace + 1));
  if (!number.replyAck.empty()) matchAck(sender, number.replyAck, "ACK");

  // A numbered message is answered with its number; an unnumbered one only in the older form
  // (today's stations expect no answer to it).
  std::string answer;
  if (number.present()) answer = ":ack" + number.number;
  else if (!todays) answer = ":ack";

  if (const int dupe = findIncoming(line); dupe > 0) {
    app.dupeCount[dupe] += 1;
    if (!answer.empty()) {
      app.pendingTncLine = answerLine(sender, answer);
      app.pendingTncLineTime = clockSeconds();
    }
    if (app.dupeCount[dupe] > kDuplicatesTolerated) routingWarning(m.sourceKey);
  } else {
    app.inCount += 1;
    if (app.inCount <= kMessageWindowRows - app.outCount && app.inCount < kIncomingSlots) {
      app.inMsgs[app.inCount] = line;
      app.dupeCount[app.inCount] = 0;
      drawMessageWindow();
      if (!app.dxClusterMode) {
        appendAll(sender + " " + std::string(body.substr(0, kWindowLineText)));
        announceNewBeacon();
      }
    } else {
      app.inCount -= 1;  // the window is full: the message is rejected
      if (!answer.empty()) answer = ":rej" + answer.substr(4);
    }
    playTone(1000, 3);
  }
  if (!answer.empty()) sendAnswer(answerLine(sender, answer));
}
