// The one number-to-text form of the program, used on every screen and in every text file, and
// the one lenient reader of a number typed or stored as text.
#include "platform/console.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

std::string numberText(double x) {
  // Single precision, seven significant digits.
  const float f = static_cast<float>(x);
  if (f == 0 || !std::isfinite(f)) return " 0";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(f));
  std::string text = buf;
  const std::string sign = text[0] == '-' ? "-" : " ";
  if (text[0] == '-') text.erase(0, 1);

  std::string exponent;
  if (const auto e = text.find('E'); e != std::string::npos) {
    const int value = std::atoi(text.c_str() + e + 1);
    char ebuf[16];
    std::snprintf(ebuf, sizeof ebuf, "E%c%02d", value < 0 ? '-' : '+', std::abs(value));
    exponent = ebuf;
    text.erase(e);
  }
  // No trailing zeros, no bare point, no zero before the point.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
  return sign + text + exponent;
}

std::string formatNumber(double x) { return numberText(x) + " "; }

// 10^n for the decimals of a field, as the general reader below multiplies them out.
static double decimalScale(int decimals) {
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  return scale;
}

// The same powers for the whole-number reading of a field: each is exact, as the products are.
constexpr int kExactDigits = 15;  // whole numbers of up to 15 digits are exact as doubles
constexpr double kPowersOfTen[kExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

static bool isDigit(char c) { return c >= '0' && c <= '9'; }

double leadingNumber(std::string_view text) {
  // Most fields of a record are nothing but digits, perhaps with one point ("3512.34"): read at
  // once as a whole number and scaled once. Up to 15 digits every step of the general reader is
  // exact too, so both give the same double.
  {
    const size_t n = text.size();
    uint64_t whole = 0;
    size_t i = 0;
    while (i < n && isDigit(text[i])) whole = whole * 10 + static_cast<uint64_t>(text[i++] - '0');
    const size_t wholeDigits = i;
    size_t decimals = 0;
    if (wholeDigits > 0 && i < n && text[i] == '.') {
      ++i;
      while (i < n && isDigit(text[i])) {
        whole = whole * 10 + static_cast<uint64_t>(text[i++] - '0');
        ++decimals;
      }
    }
    if (wholeDigits > 0 && i == n && wholeDigits + decimals <= kExactDigits)
      return static_cast<double>(whole) / kPowersOfTen[decimals];
  }
  // Spaces are skipped anywhere; the number ends at the first character that cannot continue it.
  // Digits are gathered into a whole number and scaled once, exact for up to 15 digits.
  bool negative = false, seenDigit = false, seenPoint = false, seenSign = false;
  double mantissa = 0;
  int decimals = 0;
  for (char ch : text) {
    if (ch == ' ') continue;
    if (ch >= '0' && ch <= '9') {
      mantissa = mantissa * 10 + (ch - '0');
      if (seenPoint) ++decimals;
      seenDigit = true;
    } else if (ch == '.' && !seenPoint) {
      seenPoint = true;
    } else if ((ch == '-' || ch == '+') && !seenSign && !seenDigit && !seenPoint) {
      negative = ch == '-';
      seenSign = true;
    } else {
      break;
    }
  }
  if (!seenDigit) return 0;
  const double value = mantissa / decimalScale(decimals);
  return negative ? -value : value;
}
