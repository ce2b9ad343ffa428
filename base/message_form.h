// The two layouts of a message's information field. The older one is ADDRESSEE:text, the
// addressee padded to 9 characters so that ":" is character 10; today's is :ADDRESSEE:text, with
// ":" as characters 1 and 11. Either ends in an optional "{" and a message number of up to 5
// characters, today's also in the reply-ack form "{MM}AA" (message MM, and an acknowledgement of
// the other station's message AA). Acknowledgements and rejections are messages whose text is
// "ack" or "rej" and the number. Header-only, no state; used by the message handling and the
// simulated TNC.
#pragma once

#include <string>
#include <string_view>

#include "base/text.h"

constexpr int kAddresseeWidth = 9;        // the addressee field, padded with spaces
constexpr size_t kMessageNumberWidth = 5;  // the longest message number

// ":" + addressee of 9 + ":" at the start of the field.
inline bool isTodaysMessage(std::string_view info) {
  return info.size() >= 11 && info[0] == ':' && info[10] == ':';
}
// Addressee of 9 + ":" at the start of the field.
inline bool isOlderMessage(std::string_view info) { return info.size() >= 10 && info[9] == ':'; }

// The field in the older layout: a message in today's form loses its leading ":" (when today's
// forms are accepted); every other field is returned as it is.
inline std::string_view olderLayout(std::string_view info, bool todaysAccepted) {
  return (todaysAccepted && isTodaysMessage(info)) ? info.substr(1) : info;
}

// A line kept in the older layout as it goes on the air: with today's forms a ":" in front.
inline std::string messageOnAir(std::string_view line, bool todaysForm) {
  return (todaysForm ? ":" : "") + std::string(line);
}

// The number at the end of a message text.
struct MessageNumber {
  size_t brace = std::string_view::npos;  // 0-based position of its "{"; npos when there is none
  std::string number;                     // the message number, 1 to 5 characters
  std::string replyAck;                   // after "}" in the reply-ack form; "" when absent
  bool present() const { return brace != std::string_view::npos; }
};

// A number is what follows the last "{" of the text: 1 to 5 characters without spaces or braces,
// optionally followed by "}" and up to 5 more (the reply-ack form); trailing spaces are ignored.
// Anything else after the last "{" means the text carries no number.
inline MessageNumber messageNumber(std::string_view text) {
  MessageNumber result;
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const size_t brace = text.rfind('{');
  if (brace == std::string_view::npos) return result;
  std::string_view tail = text.substr(brace + 1);
  std::string_view reply;
  if (const size_t close = tail.find('}'); close != std::string_view::npos) {
    reply = tail.substr(close + 1);
    tail = tail.substr(0, close);
  }
  auto plain = [](std::string_view s) { return s.find_first_of(" {}") == std::string_view::npos; };
  if (tail.empty() || tail.size() > kMessageNumberWidth || !plain(tail)) return result;
  if (reply.size() > kMessageNumberWidth || !plain(reply)) return result;
  result.brace = brace;
  result.number = std::string(tail);
  result.replyAck = std::string(reply);
  return result;
}

// Whether the text after "ack" or "rej" makes the message an acknowledgement or rejection: a
// number of up to 5 characters without spaces (or none), optionally followed by "}" and up to 5
// more, then nothing but spaces. Gives the number ("7", "12", "MM" of "MM}AA"). A text such as
// "ACKNOWLEDGED, thanks" is a message, not an acknowledgement.
inline bool acknowledgedNumber(std::string_view afterWord, std::string& number) {
  while (!afterWord.empty() && afterWord.back() == ' ') afterWord.remove_suffix(1);
  std::string_view head = afterWord, reply;
  if (const size_t close = afterWord.find('}'); close != std::string_view::npos) {
    head = afterWord.substr(0, close);
    reply = afterWord.substr(close + 1);
  }
  auto plain = [](std::string_view s) {
    return s.size() <= kMessageNumberWidth && s.find_first_of(" {}") == std::string_view::npos;
  };
  if (!plain(head) || !plain(reply)) return false;
  number = std::string(head);
  return true;
}

// The addressee of a field in the older layout: characters 1 to n, where n + 1 is the first space
// at character 3 or later; all 9 characters when there is no space among characters 3-9.
inline std::string messageAddressee(std::string_view field) {
  const int space = findFrom(midText(field, 1, kAddresseeWidth), 3, ' ');
  return upperCase(midText(field, 1, space > 0 ? space - 1 : kAddresseeWidth));
}
