// Character-position helpers for received lines: 1-based positions as the monitor format counts
// them, never reading outside the text. Used by the dispatcher and the report decoders.
#pragma once

#include <string>
#include <string_view>

#include "core/text.h"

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

inline bool startsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

