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
  const auto hemisphere = [](char c, std::string_view letters) {
    return letters.find(c) != std::string_view::npos;
  };
  const bool lat = digit(p[0]) && digit(p[1]) && digitOrBlank(p[2]) && digitOrBlank(p[3]) &&
                   p[4] == '.' && digitOrBlank(p[5]) && digitOrBlank(p[6]) && hemisphere(p[7], "NSns");
  const char table = p[8];
  const bool tableOk = table == '/' || table == '\\' || digit(table) || upperLetter(table);
  const bool lon = digit(p[9]) && digit(p[10]) && digit(p[11]) && digitOrBlank(p[12]) &&
                   digitOrBlank(p[13]) && p[14] == '.' && digitOrBlank(p[15]) && digitOrBlank(p[16]) &&
                   hemisphere(p[17], "EWew");
  const bool symbol = p[18] >= '!' && p[18] <= '~';
  if (!(lat && tableOk && lon && symbol)) return false;
  return leadingNumber(p.substr(0, 2)) <= 90 && leadingNumber(p.substr(9, 3)) <= 180;
}

// A position of today's forms (plain or compressed) with what follows it, in the plain form: the
// table "/" or "\" (an overlay becomes "\"), and the course/speed, altitude or range of a
// compressed position set off from the comment by a space (weather data follows at once).
std::string plainPositionText(std::string_view text) {
  if (text.empty()) return "";
  if (startsCompressedPosition(text[0])) {
    std::string position = expandCompressedPosition(text.substr(0, kCompressedLength));
    if (position.empty()) return "";
    const std::string_view rest = text.substr(kCompressedLength);
    const bool extension = position.size() > kPlainLength;
    if (extension && !rest.empty() && position[kPlainLength - 1] != '_') position += ' ';
    return position + std::string(rest);
  }
  if (!plainPosition(text)) return "";
  std::string position(text);
  if (position[8] != '/') position[8] = '\\';
  return position;
}

// An "h" stamp (HHMMSS, UTC) as DDHHMM + "z": the day of month of the UTC clock, or the day before
// when the time lies more than an hour ahead of it (a report from before midnight UTC).
std::string dayStampFromHms(std::string_view hms) {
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
  return zeroPadded(day, 2) + std::string(hms.substr(0, 4)) + "z";
}

// A 7-character time stamp as the older form writes it (DDHHMM + "/" or "z"); empty if invalid.
std::string stampText(std::string_view stamp) {
  if (stamp.size() < kStampLength) return "";
  for (char c : stamp.substr(0, 6))
    if (!digit(c)) return "";
  const char zone = stamp[6];
  if (zone == 'z' || zone == '/') return std::string(stamp.substr(0, kStampLength));
  if (zone == 'h') return dayStampFromHms(stamp);
  return "";
}

// Type character + stamp + position, or empty when a part is missing.
std::string joined(char type, const std::string& stamp, const std::string& position) {
  if (stamp.empty() || position.empty()) return "";
  return type + stamp + position;
}

}  // namespace

std::string destinationCall(const MonitorLine& m) {
  const std::string_view header = midText(m.line, 1, m.colonPos - 1);
  const std::string_view rest = textFrom(header, m.sourceLength + 2);
  return std::string(rest.substr(0, rest.find(',')));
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

std::string olderFormText(const MonitorLine& m, std::string& name) {
  name.clear();
  const std::string_view info = textFrom(m.line, m.colonPos + 1);
  if (info.empty()) return "";
  const char type = info[0];
  if (startsMicE(info)) {
    const std::string position = expandMicE(destinationCall(m), info);
    return position.empty() ? "" : "!" + position;
  }
  if (type == '!' || type == '=') {
    const std::string position = plainPositionText(info.substr(1));
    return position.empty() ? "" : "!" + position;
  }
  if (type == '/' || type == '@')
    return joined(type, stampText(info.substr(1)), plainPositionText(textFrom(info, 2 + kStampLength)));
  if (type == ';' && info.size() > 1 + kObjectNameLength) {
    const char mark = info[1 + kObjectNameLength];
    if (mark != '*' && mark != '_') return "";
    const std::string report = joined(mark == '*' ? '*' : '-', stampText(textFrom(info, 12)),
                                      plainPositionText(textFrom(info, 12 + kStampLength)));
    if (!report.empty()) name = std::string(info.substr(1, kObjectNameLength));
    return report;
  }
  if (type == ')') {
    // The name (3 to 9 characters) ends at the first "!" (live) or "_" (killed).
    const size_t end = info.find_first_of("!_", 1);
    if (end == std::string_view::npos || end < 4 || end > 1 + kObjectNameLength) return "";
    const std::string report = joined(info[end] == '!' ? '*' : '-', std::string(kNoStamp),
                                      plainPositionText(info.substr(end + 1)));
    if (!report.empty()) name = std::string(info.substr(1, end - 1));
    return report;
  }
  return "";
}

// The older form of the line as it stands, made once for each text of the line.
static const std::string& olderFormOf(MonitorLine& m) {
  const int fields = m.colonPos * 256 + m.sourceLength;
  if (!m.olderMade || m.olderFields != fields || m.olderFrom != m.line) {
    m.olderText = olderFormText(m, m.olderName);
    m.olderFrom = m.line;
    m.olderFields = fields;
    m.olderMade = true;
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
    m.line = std::string(midText(m.line, 1, m.colonPos)) + older;
    m.lineLength = static_cast<int>(m.line.size());
  }
  m.typeChar = older[0];
  return older[0] == '!' ? decodePlainReport(m) : decodeTimedReport(m);
}
