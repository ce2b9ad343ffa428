// The one set of text helpers: letter case and trailing blanks of the fixed-width texts the
// program handles, and 1-based character positions of received lines as the monitor format counts
// them, never reading outside the text. Header-only, no state.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A letter in upper case (the program's texts are ASCII; other bytes stay as they are, as in the
// C locale the program runs in).
inline char upperChar(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// The text with its letters in upper case.
inline std::string upperCase(std::string_view text) {
  std::string s(text);
  for (char& ch : s) ch = upperChar(ch);
  return s;
}

// Whether the text in upper case equals `upper` (an upper-case text), without making the copy.
inline bool upperCaseEquals(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (upperChar(text[i]) != upper[i]) return false;
  return true;
}

// The length of the text without its trailing spaces (found 32, then eight at a time).
inline size_t trimmedLength(std::string_view text) {
  constexpr uint64_t kBlanks = 0x2020202020202020ull;
  const auto blanksIn = [&text](size_t at) {  // the eight characters at `at` xor eight blanks
    uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    return word ^ kBlanks;
  };
  size_t n = text.size();
  while (n >= 32 && (blanksIn(n - 32) | blanksIn(n - 24) | blanksIn(n - 16) | blanksIn(n - 8)) == 0) n -= 32;
  while (n >= 8 && blanksIn(n - 8) == 0) n -= 8;
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}

// The text without its trailing spaces, as a part of it.
inline std::string_view trimRightView(std::string_view text) { return text.substr(0, trimmedLength(text)); }

// The same as a text of its own.
inline std::string trimRight(std::string_view text) { return std::string(trimRightView(text)); }

// The text without its leading and trailing spaces.
inline std::string trimBoth(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// `to` made a copy of `from`, in its own buffer once that has grown: a plain copy where `from`
// lies outside `to` (the per-line texts of the dispatcher), the general assign where it is a part
// of it.
inline void copyText(std::string& to, std::string_view from) {
  const auto at = reinterpret_cast<uintptr_t>(from.data());
  const auto begin = reinterpret_cast<uintptr_t>(to.data());
  if (at >= begin && at <= begin + to.capacity()) {
    to.assign(from);
    return;
  }
  to.clear();
  to.append(from.data(), from.size());
}

// The text cut or padded with spaces to a width (the fields of screens and records).
inline std::string fitted(std::string_view text, size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

// A whole number in a fixed field appended to `out`: zeros prefixed, the last `width` digits of
// its magnitude kept (course "045"); the form that builds records in place.
inline void appendZeroPadded(std::string& out, long value, int width) {
  unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  // The field is written beside the text (every field of a record fits) and appended at once.
  constexpr int kShortField = 24;
  if (width > 0 && width <= kShortField) {
    char field[kShortField];
    for (int i = width - 1; i >= 0; --i, magnitude /= 10) field[i] = static_cast<char>('0' + magnitude % 10);
    out.append(field, static_cast<size_t>(width));
    return;
  }
  const size_t start = out.size();
  out.append(static_cast<size_t>(std::max(width, 0)), '0');
  for (size_t i = out.size(); i > start && magnitude > 0; --i, magnitude /= 10)
    out[i - 1] = static_cast<char>('0' + magnitude % 10);
}

// The same as a text of its own.
inline std::string zeroPadded(long value, int width) {
  std::string s;
  appendZeroPadded(s, value, width);
  return s;
}

// A typed or received text in a fixed number field: zeros put in front and the last `width`
// characters kept ("5" in three columns is "005", "1234" is "234", "-5" is "0-5").
inline std::string zeroFilled(std::string_view text, int width) {
  const std::string s = std::string(static_cast<size_t>(std::max(width, 0)), '0') + std::string(text);
  return s.substr(s.size() - static_cast<size_t>(std::max(width, 0)));
}

// ---- 1-based character positions ----

// The character at a 1-based position, or 0 outside the text.
inline char charAt(std::string_view text, int pos) {
  return (pos >= 1 && pos <= static_cast<int>(text.size())) ? text[static_cast<size_t>(pos) - 1] : 0;
}

// Up to n characters from a 1-based position (empty outside the text).
inline std::string_view midText(std::string_view text, int pos, int n) {
  if (pos < 1) {
    n += pos - 1;
    pos = 1;
  }
  if (n <= 0 || pos > static_cast<int>(text.size())) return {};
  return text.substr(static_cast<size_t>(pos) - 1, static_cast<size_t>(n));
}

// The text from a 1-based position to its end.
inline std::string_view textFrom(std::string_view text, int pos) {
  if (pos < 1) pos = 1;
  if (pos > static_cast<int>(text.size())) return {};
  return text.substr(static_cast<size_t>(pos) - 1);
}

// The last n characters (the whole text when shorter).
inline std::string_view lastChars(std::string_view text, int n) {
  if (n <= 0) return {};
  return static_cast<size_t>(n) >= text.size() ? text : text.substr(text.size() - static_cast<size_t>(n));
}

// 1-based position of the first occurrence of `what` at or after `from`; 0 when none.
inline int findFrom(std::string_view text, int from, std::string_view what) {
  if (from < 1) from = 1;
  if (from > static_cast<int>(text.size())) return 0;
  const size_t at = text.find(what, static_cast<size_t>(from) - 1);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}
inline int findFrom(std::string_view text, int from, char what) {
  return findFrom(text, from, std::string_view(&what, 1));
}

// Whether a text is made of digits only (and not empty).
inline bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The whole number held by a field of nothing but digits (1 to 9 of them), or -1 for any other
// field: the fixed number fields of records ("045", the "12" of "12.34"), read at once. The
// lenient reader (leadingNumber) gives such a field the very same value.
inline int digitsValue(std::string_view field) {
  if (field.empty() || field.size() > 9) return -1;
  int value = 0;
  for (char ch : field) {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(ch)) - '0';
    if (digit > 9) return -1;
    value = value * 10 + static_cast<int>(digit);
  }
  return value;
}

inline bool startsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

