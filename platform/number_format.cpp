// The one number-to-text form of the program, used on every screen and in every text file, and
// the one lenient reader of a number typed or stored as text.
#include "platform/console.h"

#include <cmath>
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

double leadingNumber(std::string_view text) {
  // Most fields of a record are nothing but digits, perhaps with one point ("3512.34"): read at
  // once, with the same arithmetic as the general reader.
  {
    double mantissa = 0;
    size_t i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') mantissa = mantissa * 10 + (text[i++] - '0');
    const size_t whole = i;
    if (whole > 0 && i < text.size() && text[i] == '.') {
      ++i;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') mantissa = mantissa * 10 + (text[i++] - '0');
    }
    if (whole > 0 && i == text.size()) {
      const int decimals = static_cast<int>(i > whole ? i - whole - 1 : 0);
      return mantissa / decimalScale(decimals);
    }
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
