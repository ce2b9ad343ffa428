// The one number-to-text form of the program, used on every screen and in every text file.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/console/console.h"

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
