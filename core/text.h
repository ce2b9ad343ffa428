// Small text helpers every subsystem shares: letter case and trailing blanks of the fixed-width
// texts the program handles. Header-only, no state.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

// The text with its letters in upper case.
inline std::string upperCase(std::string_view text) {
  std::string s(text);
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// The text without its trailing spaces.
inline std::string trimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// The text cut or padded with spaces to a width (the fields of screens and records).
inline std::string fitted(std::string_view text, size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}
