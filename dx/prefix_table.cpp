// The DX prefix table: reading "dxcalls.dat", the look-up key of a call and the jittered position
// of its prefix. Writes app.prefixTable, prefixCount and prefixTableLoaded.
#include "dx/prefix_table.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "nav/position_text.h"
#include "platform/console.h"

namespace {

constexpr std::string_view kEndPrefix = "END";
constexpr int kPrefixLength = 3;

bool isDigit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }

// A whole number of degrees as the lenient reader takes it; one beyond `limit` either way (a
// damaged line) is no coordinate, 0, as the table has it for a prefix without a position.
int wholeDegrees(std::string_view text, double limit) {
  const double degrees = leadingNumber(text);
  return std::fabs(degrees) <= limit ? static_cast<int>(degrees) : 0;
}

// One line "PREFIX,LAT,LON": the prefix cut to 3 characters (spaces trimmed), the numbers as the
// lenient reader takes them.
PrefixEntry parseEntry(std::string_view line) {
  PrefixEntry entry;
  const size_t first = line.find(',');
  entry.prefix = trimBoth(line.substr(0, first)).substr(0, kPrefixLength);
  if (first == std::string_view::npos) return entry;
  const std::string_view rest = line.substr(first + 1);
  const size_t second = rest.find(',');
  entry.latitude = wholeDegrees(rest.substr(0, second), 90);
  if (second != std::string_view::npos) entry.longitude = wholeDegrees(rest.substr(second + 1), 180);
  return entry;
}

// A coordinate moved by a random whole number of degrees from -spread to +spread.
float jittered(int degrees, int spread) {
  const int offset = static_cast<int>(randomNumber() * static_cast<float>(2 * spread + 1)) - spread;
  return static_cast<float>(degrees + offset);
}

}  // namespace

int loadPrefixTable() {
  app.prefixTableLoaded = true;
  app.prefixCount = 0;
  if (copyShippedFile(shippedDataDirectory("dx", kPrefixFile), kPrefixFile) < 0) {
    showRow25(" No dxcalls.dat here and none copied: DX stations are placed by grid square only ", 12);
    return 0;
  }
  std::vector<std::string> lines;
  if (readTextFile(kPrefixFile, lines) != 0) return 0;
  for (const std::string& line : lines) {
    if (app.prefixCount == kPrefixCapacity) break;
    if (trimRight(line).empty()) continue;
    PrefixEntry entry = parseEntry(line);
    if (entry.prefix == kEndPrefix) break;
    app.prefixTable[static_cast<size_t>(app.prefixCount++)] = std::move(entry);
  }
  return app.prefixCount;
}

std::string prefixLookupKey(std::string_view call) {
  const std::string c = upperCase(call);
  const char first = charAt(c, 1), second = charAt(c, 2);
  const char digit = isDigit(charAt(c, 3)) ? charAt(c, 3) : second;
  if (first == 'V' && (second == 'E' || second == 'A')) return std::string("*") + digit;
  // Hawaii and the Pacific (H), Alaska (L) and the Caribbean (P) have table entries of their own.
  const bool mainland = (first == 'A' && second >= 'A' && second <= 'G') ||
                        ((first == 'K' || first == 'N' || first == 'W') && second != 'H' &&
                         second != 'L' && second != 'P');
  if (mainland && second != 0) return std::string("#") + digit;
  return c;
}

std::string prefixPosition(std::string_view call) {
  if (!app.prefixTableLoaded) loadPrefixTable();
  const std::string c = upperCase(call);
  const PrefixEntry* found = nullptr;
  for (int i = 0; i < app.prefixCount; ++i) {
    const PrefixEntry& entry = app.prefixTable[static_cast<size_t>(i)];
    const std::string prefix = trimRight(entry.prefix);
    if (prefix > std::string_view(c).substr(0, prefix.size())) break;
    found = &entry;
  }
  if (found == nullptr || found->latitude == 0 || found->longitude == 0) return "";

  float lat = jittered(found->latitude, 2);
  float lon = jittered(found->longitude, 3);
  // The offset never takes a position off the globe: latitude held short of the poles,
  // longitude taken round the date line.
  lat = std::fmax(-89.0f, std::fmin(89.0f, lat));
  if (lon > 180) lon -= 360;
  if (lon < -180) lon += 360;
  std::string text = "/" + positionText(lat, lon);
  for (size_t i : {5u, 6u, 7u, 15u, 16u, 17u}) text[i] = ' ';
  return text;
}
