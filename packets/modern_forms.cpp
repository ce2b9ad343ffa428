// Today's packet forms rewritten into the older forms and decoded by the older decoders.
#include "packets/modern_forms.h"

#include "base/app_state.h"
#include "base/text.h"
#include "packets/compressed_position.h"
#include "packets/mic_e.h"
#include "packets/monitor_dispatcher.h"
#include "packets/report_decoding.h"
#include "platform/console.h"

namespace {

constexpr int kPlainLength = 19;  // DDMM.mmN, table, DDDMM.mmW, symbol
constexpr int kStampLength = 7;   // DDHHMM + zone mark, or HHMMSS + "h"
constexpr int kObjectNameLength = 9;
constexpr std::string_view kNoStamp = "******/";

bool digit(char c) { return c >= '0' && c <= '9'; }
bool digitOrBlank(char c) { return digit(c) || c == ' '; }
bool upperLetter(char c) { return c >= 'A' && c <= 'Z'; }

// A plain position of 19 characters: digits (the last ones of each minutes field may be blank, a
// vague position), the hemispheres, a table "/" or "\" or an overlay digit or letter, a symbol.
bool plainPosition(std::string_view p) {
  if (p.size() < kPlainLength) return false;
  // A hemisphere letter in either case.
  const auto hemisphere = [](char c, char one, char other) {
    const char upper = upperChar(c);
    return upper == one || upper == other;
  };
  const bool lat = digit(p[0]) && digit(p[1]) && digitOrBlank(p[2]) && digitOrBlank(p[3]) &&
                   p[4] == '.' && digitOrBlank(p[5]) && digitOrBlank(p[6]) && hemisphere(p[7], 'N', 'S');
  const char table = p[8];
  const bool tableOk = table == '/' || table == '\\' || digit(table) || upperLetter(table);
  const bool lon = digit(p[9]) && digit(p[10]) && digit(p[11]) && digitOrBlank(p[12]) &&
                   digitOrBlank(p[13]) && p[14] == '.' && digitOrBlank(p[15]) && digitOrBlank(p[16]) &&
                   hemisphere(p[17], 'E', 'W');
  const bool symbol = p[18] >= '!' && p[18] <= '~';
  if (!(lat && tableOk && lon && symbol)) return false;
  // The degrees are digits only (checked above), read at once.
  return digitsValue(p.substr(0, 2)) <= 90 && digitsValue(p.substr(9, 3)) <= 180;
}

// A position of today's forms (plain or compressed) with what follows it, appended in the plain
// form: the table "/" or "\" (an overlay becomes "\"), and the course/speed, altitude or range of
// a compressed position set off from the comment by a space (weather data follows at once). False
// when the text starts with no position.
bool appendPlainPosition(std::string& out, std::string_view text) {
  if (text.empty()) return false;
  const size_t start = out.size();
  if (startsCompressedPosition(text[0])) {
    if (!expandCompressedPosition(text.substr(0, kCompressedLength), out)) return false;
    const std::string_view rest = text.substr(kCompressedLength);
    const bool extension = out.size() - start > kPlainLength;
    if (extension && !rest.empty() && out[start + kPlainLength - 1] != '_') out += ' ';
    out += rest;
    return true;
  }
  if (!plainPosition(text)) return false;
  out += text;
  if (out[start + 8] != '/') out[start + 8] = '\\';
  return true;
}

// An "h" stamp (HHMMSS, UTC) appended as DDHHMM + "z": the day of month of the UTC clock, or the
// day before when the time lies more than an hour ahead of it (a report from before midnight UTC).
void appendDayStampFromHms(std::string& out, std::string_view hms) {
  const std::string_view now = app.stampDigits;
  int day = static_cast<int>(leadingNumber(midText(now, 1, 2)));
  double utc = leadingNumber(midText(now, 3, 2)) + leadingNumber(midText(now, 5, 2)) / 60;
  const bool clockOnUtc = app.clockIsUtc || app.hfMode;  // stampDigits then run on UTC
  if (!clockOnUtc) utc -= app.timeZoneHours;
  if (utc >= 24) {
    utc -= 24;
    day += 1;
  } else if (utc < 0) {
    utc += 24;
    day -= 1;
  }
  const double reported = leadingNumber(hms.substr(0, 2)) + leadingNumber(hms.substr(2, 2)) / 60;
  if (reported > utc + 1) day -= 1;
  if (day < 1) day = 31;
  if (day > 31) day = 1;
  appendZeroPadded(out, day, 2);
  out += hms.substr(0, 4);
  out += 'z';
}

// A 7-character time stamp appended as the older form writes it (DDHHMM + "/" or "z"); false if
// invalid.
bool appendStamp(std::string& out, std::string_view stamp) {
  if (stamp.size() < kStampLength) return false;
  for (char c : stamp.substr(0, 6))
    if (!digit(c)) return false;
  const char zone = stamp[6];
  if (zone == 'z' || zone == '/') out += stamp.substr(0, kStampLength);
  else if (zone == 'h') appendDayStampFromHms(out, stamp);
  else return false;
  return true;
}

// The older form begun with its type character in the kept buffer.
void startForm(std::string& text, char type) {
  text.clear();
  text.push_back(type);
}

// The result of writing a form: `text` as made when `ok`, else emptied.
bool kept(std::string& text, bool ok) {
  if (!ok) text.clear();
  return ok;
}

}  // namespace

std::string_view destinationCall(const MonitorLine& m) {
  const std::string_view header = midText(m.line, 1, m.colonPos - 1);
  const std::string_view rest = textFrom(header, m.sourceLength + 2);
  return rest.substr(0, rest.find(','));
}

bool modernDestination(std::string_view destination, std::string_view info) {
  if (startsMicE(info) && decodeMicEDestination(destination).valid) return true;
  const std::string_view call = destination.substr(0, destination.find('-'));
  if (startsWith(call, "DGPS")) return false;  // corrections for a GPS pass by their own rule
  if (call.size() < 4 || call.size() > 6 || !upperLetter(call[0]) || !upperLetter(call[1])) return false;
  for (char c : call.substr(2))
    if (!upperLetter(c) && !digit(c)) return false;
  return true;
}

bool writeOlderForm(const MonitorLine& m, std::string& text, std::string& name) {
  text.clear();
  name.clear();
  const std::string_view info = textFrom(m.line, m.colonPos + 1);
  if (info.empty()) return false;
  const char type = info[0];
  if (startsMicE(info)) {
    startForm(text, '!');
    return kept(text, expandMicE(destinationCall(m), info, text));
  }
  if (type == '!' || type == '=') {
    startForm(text, '!');
    return kept(text, appendPlainPosition(text, info.substr(1)));
  }
  if (type == '/' || type == '@') {
    startForm(text, type);
    return kept(text, appendStamp(text, info.substr(1)) &&
                          appendPlainPosition(text, textFrom(info, 2 + kStampLength)));
  }
  if (type == ';' && info.size() > 1 + kObjectNameLength) {
    const char mark = info[1 + kObjectNameLength];
    if (mark != '*' && mark != '_') return false;
    startForm(text, mark == '*' ? '*' : '-');
    if (!kept(text, appendStamp(text, textFrom(info, 12)) &&
                        appendPlainPosition(text, textFrom(info, 12 + kStampLength))))
      return false;
    name.assign(info.substr(1, kObjectNameLength));
    return true;
  }
  if (type == ')') {
    // The name (3 to 9 characters) ends at the first "!" (live) or "_" (killed).
    const size_t end = info.find_first_of("!_", 1);
    if (end == std::string_view::npos || end < 4 || end > 1 + kObjectNameLength) return false;
    startForm(text, info[end] == '!' ? '*' : '-');
    text += kNoStamp;
    if (!kept(text, appendPlainPosition(text, info.substr(end + 1)))) return false;
    name.assign(info.substr(1, end - 1));
    return true;
  }
  return false;
}

// The older form of the line as it stands, made once for each text of the line. Only a form that
// was found is kept with the line it came from: finding none costs less than keeping a copy.
static const std::string& olderFormOf(MonitorLine& m) {
  const int fields = m.colonPos * 256 + m.sourceLength;
  if (!m.olderMade || m.olderFields != fields || m.olderFrom != m.line) {
    m.olderMade = writeOlderForm(m, m.olderText, m.olderName);
    if (m.olderMade) copyText(m.olderFrom, m.line);
    m.olderFields = fields;
  }
  return m.olderText;
}

bool modernPositionForm(MonitorLine& m) { return !olderFormOf(m).empty(); }

bool decodeModernReport(MonitorLine& m) {
  const std::string& older = olderFormOf(m);
  const std::string& name = m.olderName;
  if (older.empty()) return false;
  if (!name.empty()) {
    placeObjectReport(m, name, older);
  } else {
    // The header stays; the information field becomes the older form.
    m.line.erase(std::min(m.line.size(), static_cast<size_t>(std::max(m.colonPos, 0))));
    m.line += older;
    m.lineLength = static_cast<int>(m.line.size());
  }
  m.typeChar = older[0];
  return older[0] == '!' ? decodePlainReport(m) : decodeTimedReport(m);
}
