// Power-height-gain codes: the dialog, the code a station is drawn with and its range.
#include "df/phg.h"

#include <algorithm>
#include <cmath>

#include "base/records.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "platform/console.h"

namespace {

// A code character as a digit; anything else counts as 0.
int codeDigit(std::string_view code, size_t at) {
  // The length test comes first, so a code cut short reads as zeros instead of past its end.
  if (at >= code.size() || code[at] < '0' || code[at] > '9') return 0;
  return code[at] - '0';
}

// Tests only for a non-blank answer; text without digits still counts as answered and goes through
// leadingNumber.
bool hasNumber(std::string_view answer) { return !trimBoth(answer).empty(); }

}  // namespace

// Each answer becomes one digit on its own scale: 10 watts, 20 feet, 3 dB and direction 0 give 3,
// 1, 3, 0, so "PHG3130", the same code as four empty answers.
std::string phgCodeFromAnswers(PhgMode mode, std::string_view power, std::string_view height,
                               std::string_view gain, std::string_view direction) {
  double p = 3, h = 1, g = 3, d = 0;
  if (mode == PhgMode::PowerHeightGain) {
    // The digit is the square root of the watts, rounded down: 50 watts give 7, which phgRange
    // squares back to 49. Negative input is raised to 0 before the root, and 81 watts or more give
    // 9.
    if (hasNumber(power)) p = std::min(std::floor(std::sqrt(std::max(leadingNumber(power), 0.0))), 9.0);
  } else {
    // The relative signal strength: one digit, 0 meaning not heard.
    p = std::clamp(std::trunc(leadingNumber(power)), 0.0, 9.0);
  }
  if (hasNumber(height)) {
    // Each code step doubles the height from 10 feet: 100 feet is log2(10) = 3.32, so code 3, read
    // back as 80 feet.
    const double feet = leadingNumber(height);
    // Heights below 10 feet give the lowest code, 0.
    h = feet > 0 ? std::clamp(std::floor(std::log2(feet / 10) + 0.5), 0.0, 9.0) : 0;
  }
  if (hasNumber(gain)) g = std::min(std::nearbyint(leadingNumber(gain)), 9.0);  // whole dB
  if (hasNumber(direction)) d = std::min(std::floor(leadingNumber(direction) / 45 + 0.5), 8.0);
  if (p < 0) p = 1;
  // A negative gain or direction must become 0 before the loop below, which would otherwise add a
  // character under '0'.
  if (g < 1) g = 0;
  if (d < 1) d = 0;
  std::string code = mode == PhgMode::PowerHeightGain ? "PHG" : "DFS";
  for (double v : {p, h, g, d}) code += static_cast<char>('0' + static_cast<int>(v));
  return code;
}

void enterPowerHeightGain(PhgMode mode, Record80& record) {
  const std::string power =
      askInPromptBox(mode == PhgMode::PowerHeightGain
                         ? "Enter your transmitter power in watts (10)"
                         : "Enter relative signal strength 0-9 (0 means not heard)");
  const std::string height = askInPromptBox("Enter your antenna Height-Above-Average-Terrain in feet (20)");
  const std::string gain = askInPromptBox("Enter your antenna GAIN in dB (3)");
  const std::string direction =
      askInPromptBox("Enter the direction of your best horizon (0=omni, 360=north, etc)");
  // Three letters, four digits and the slash fill the eight columns exactly.
  setField(record, 45, 52, phgCodeFromAnswers(mode, power, height, gain, direction) + "/");
  closePromptBox();
}

std::string stationPhgCode(const Record80& record) {
  const char separator = colChar(record, 48);
  // This default stands unless a test below replaces it.
  std::string code = (separator == '/' || separator == '@' || separator == '1') ? "PHG3020" : "PHG3130";
  const std::string_view letters = plistCodeLetters(record);
  if (plistSymbol(record) != '\\') {
    if (plistSymbol(record) == '_') code = "PHG3130";
    if (letters == "Pwr") code = "PHG" + std::string(col(record, 48, 51));
    if (letters == "PHG") code = std::string(plistDataCode(record));
  } else {
    code = "PHG5230";
    if (letters == "DFS") code = std::string(plistDataCode(record));
  }
  return code;
}

PhgRange phgRange(std::string_view code, int plotMode) {
  PhgRange r;
  if (plotMode == kPlotOff) return r;
  const int p = codeDigit(code, 3);
  float power = static_cast<float>(p * p);
  if (power < 1) power = 0.8f;
  // In the DFS pass a stronger signal gives a smaller circle: strength 9 gives 10 / 81, strength 0
  // gives 10 / 0.8 = 12.5. The 0.8 floor above also prevents a division by zero.
  if (code.substr(0, 3) == "DFS") power = plotMode == kPlotDfsPass ? 10 / power : 10;
  const float height = std::pow(2.0f, static_cast<float>(codeDigit(code, 4))) * 10;
  const float gain = std::pow(10.0f, static_cast<float>(codeDigit(code, 5)) / 10);
  r.direction = std::min(static_cast<float>(codeDigit(code, 6)) * 45, 360.0f);
  // For "PHG3130": 9 watts, 20 feet and a gain of about 2 give roughly 6.2 miles.
  r.miles = std::sqrt(2 * height * std::sqrt(power * gain / 20));
  return r;
}

int dfsColour(int strength) {
  static constexpr int kColours[10] = {8, 1, 9, 7, 3, 11, 5, 13, 4, 12};
  return kColours[std::clamp(strength, 0, 9)];
}
