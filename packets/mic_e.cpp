// Mic-E destinations and information fields to the plain position text and comment.
#include "packets/mic_e.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"

namespace {

constexpr int kByteOffset = 28;     // every longitude, speed and course byte carries 28 more
constexpr int kInfoBytes = 9;       // type, 3 longitude, 3 speed/course, symbol, table
constexpr int kAltitudeBase = 10000;  // the altitude counts metres from 10 km below sea level
constexpr double kFeetPerMetre = 3.28084;

// The message of the three bits A, B, C (1 = "P"-"Z" or "A"-"K"), standard names, or custom ones.
std::string_view messageText(const MicECode (&bits)[3]) {
  static constexpr std::string_view kStandard[] = {"Off Duty",  "En Route", "In Service", "Returning",
                                                   "Committed", "Special",  "Priority"};
  static constexpr std::string_view kCustom[] = {"Custom-0", "Custom-1", "Custom-2", "Custom-3",
                                                 "Custom-4", "Custom-5", "Custom-6"};
  bool standard = false, custom = false;
  int value = 0;
  for (const MicECode& b : bits) {
    value = value * 2 + (b.one ? 1 : 0);
    if (b.one) (b.custom ? custom : standard) = true;
  }
  if (value == 0) return "Emergency";
  if (standard && custom) return "Unknown";
  const int index = 7 - value;  // 111 is message 0
  return custom ? kCustom[index] : kStandard[index];
}

int byteValue(char c) { return static_cast<unsigned char>(c) - kByteOffset; }

// The altitude "xxx}" (three base-91 digits) at the start of a comment, in feet; false if none.
bool leadingAltitude(std::string_view comment, long& feet) {
  if (comment.size() < 4 || comment[3] != '}') return false;
  long value = 0;
  for (char c : comment.substr(0, 3)) {
    if (c < '!' || c > '{') return false;
    value = value * 91 + (c - '!');
  }
  feet = std::lround((value - kAltitudeBase) * kFeetPerMetre);
  return true;
}

// The comment without the radio's type byte and its model suffix.
std::string_view radioComment(std::string_view rest) {
  if (rest.empty()) return rest;
  const char type = rest[0];
  if (type != '`' && type != '\'' && type != '>' && type != ']') return rest;
  rest.remove_prefix(1);
  const size_t n = rest.size();
  if ((type == '>' && n >= 1 && (rest[n - 1] == '=' || rest[n - 1] == '^')) ||
      (type == ']' && n >= 1 && rest[n - 1] == '='))
    rest.remove_suffix(1);
  else if ((type == '`' || type == '\'') && n >= 2 && (rest[n - 2] == '_' || rest[n - 2] == '|'))
    rest.remove_suffix(2);
  return rest;
}

}  // namespace

namespace {

// The rules of the destination characters, made into a table once.
constexpr MicECode codeByRule(char c) {
  MicECode code;
  if (c >= '0' && c <= '9') code = {true, c - '0', false, false};
  else if (c >= 'A' && c <= 'J') code = {true, c - 'A', true, true};
  else if (c == 'K') code = {true, -1, true, true};
  else if (c == 'L') code = {true, -1, false, false};
  else if (c >= 'P' && c <= 'Y') code = {true, c - 'P', true, false};
  else if (c == 'Z') code = {true, -1, true, false};
  return code;
}

struct CodeTable {
  MicECode codes[256];
  constexpr CodeTable() : codes() {
    for (int i = 0; i < 256; ++i) codes[i] = codeByRule(static_cast<char>(i));
  }
};
constexpr CodeTable kCodeTable;

}  // namespace

MicECode micECode(char c) { return kCodeTable.codes[static_cast<unsigned char>(c)]; }

MicEDestination decodeMicEDestination(std::string_view destination) {
  MicEDestination d;
  destination = destination.substr(0, destination.find('-'));
  if (destination.size() != 6) return d;
  // The codes are read in their table, not copied out of it.
  const MicECode* codes[6];
  char digits[6];
  for (size_t i = 0; i < 6; ++i) {
    const MicECode& code = kCodeTable.codes[static_cast<unsigned char>(destination[i])];
    if (!code.valid || (i >= 3 && code.custom)) return d;
    codes[i] = &code;
    digits[i] = code.digit < 0 ? ' ' : static_cast<char>('0' + code.digit);
  }
  for (int i = 5; i >= 0 && digits[i] == ' '; --i) d.blankDigits++;
  const int degrees = std::max(0, codes[0]->digit) * 10 + std::max(0, codes[1]->digit);
  const int minutes = std::max(0, codes[2]->digit) * 10 + std::max(0, codes[3]->digit);
  if (degrees > 89 || minutes > 59) return d;

  const char latitude[8] = {digits[0], digits[1], digits[2], digits[3], '.', digits[4], digits[5],
                            codes[3]->one ? 'N' : 'S'};
  d.latitude.assign(latitude, sizeof latitude);
  d.longitudeOffset = codes[4]->one ? 100 : 0;
  d.west = codes[5]->one;
  const MicECode bits[3] = {*codes[0], *codes[1], *codes[2]};
  d.message = messageText(bits);
  d.valid = true;
  return d;
}

bool startsMicE(std::string_view info) { return !info.empty() && (info[0] == '`' || info[0] == '\''); }

bool expandMicE(std::string_view destination, std::string_view info, std::string& out) {
  const MicEDestination d = decodeMicEDestination(destination);
  if (!d.valid || !startsMicE(info) || info.size() < kInfoBytes) return false;
  for (size_t i = 1; i <= 6; ++i)
    if (byteValue(info[i]) < 0 || byteValue(info[i]) > 99) return false;

  int degrees = byteValue(info[1]) + d.longitudeOffset;
  if (degrees >= 180 && degrees <= 189) degrees -= 80;
  else if (degrees >= 190 && degrees <= 199) degrees -= 190;
  int minutes = byteValue(info[2]);
  if (minutes >= 60) minutes -= 60;
  const int hundredths = byteValue(info[3]);
  if (degrees > 179 || minutes > 59) return false;

  int knots = byteValue(info[4]) * 10 + byteValue(info[5]) / 10;
  int course = (byteValue(info[5]) % 10) * 100 + byteValue(info[6]);
  if (knots >= 800) knots -= 800;
  if (course >= 400) course -= 400;
  if (course > 360) return false;

  const char symbol = info[7];
  if (symbol < '!' || symbol > '~' || info[8] < '!' || info[8] > '~') return false;
  const char table = info[8] == '/' ? '/' : '\\';

  out += d.latitude;
  out += table;
  // The longitude is as vague as the latitude.
  const size_t lon = out.size();
  appendZeroPadded(out, degrees, 3);
  appendZeroPadded(out, minutes, 2);
  out += '.';
  appendZeroPadded(out, hundredths, 2);
  out += d.west ? 'W' : 'E';
  static constexpr size_t kBlankOrder[] = {7, 6, 4, 3};
  for (int i = 0; i < d.blankDigits && i < 4; ++i) out[lon + kBlankOrder[i]] = ' ';
  out += symbol;
  appendZeroPadded(out, course, 3);
  out += '/';
  appendZeroPadded(out, knots, 3);

  std::string_view comment = radioComment(info.substr(kInfoBytes));
  long feet = 0;
  if (leadingAltitude(comment, feet)) {
    out += feet < 0 ? "/A=-" : "/A=";
    appendZeroPadded(out, feet, feet < 0 ? 5 : 6);
    comment.remove_prefix(4);
  }
  // A space, the message unless it says nothing (off duty, or unknown), then the comment.
  comment = comment.substr(0, trimmedLength(comment));
  const bool message = d.message != "Off Duty" && d.message != "Unknown";
  if (message || !comment.empty()) out += ' ';
  if (message) {
    out += d.message;
    if (!comment.empty()) out += ' ';
  }
  out += comment;
  return true;
}
