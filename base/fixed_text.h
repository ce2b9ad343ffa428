// Fixed-width text records: every list of the station database stores its entries as records of a
// fixed number of columns, read and written by 1-based column. The one column helper lives here;
// each list adds named accessors on top of it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "base/text.h"

template <int N>
struct FixedText {
  std::array<char, N> chars;

  FixedText() { chars.fill(' '); }
  explicit FixedText(std::string_view text) { assign(text); }

  // Replaces the whole record: shorter text is padded with spaces, longer text is cut.
  void assign(std::string_view text) {
    chars.fill(' ');
    std::copy_n(text.begin(), std::min<size_t>(text.size(), N), chars.begin());
  }
  std::string_view view() const { return std::string_view(chars.data(), N); }
  std::string str() const { return std::string(view()); }
  // The record without trailing spaces (how files store it).
  std::string trimmed() const { return std::string(trimmedView()); }
  std::string_view trimmedView() const { return view().substr(0, trimmedLength(view())); }
  bool operator==(const FixedText&) const = default;
};

// Columns from..to (1-based, inclusive) of a record; empty when outside.
template <int N>
std::string_view col(const FixedText<N>& r, int from, int to) {
  from = std::max(from, 1);
  to = std::min(to, N);
  if (to < from) return {};
  // Inside the record by now: made directly (no range check left to throw), so it inlines.
  return std::string_view(r.chars.data() + (from - 1), static_cast<size_t>(to - from + 1));
}

// One column (1-based); a space outside the record.
template <int N>
char colChar(const FixedText<N>& r, int column) {
  return (column >= 1 && column <= N) ? r.chars[column - 1] : ' ';
}

// Writes text from column `from` on, cut at the end of the record.
template <int N>
void setCol(FixedText<N>& r, int from, std::string_view text) {
  // Characters that would land before column 1 are dropped.
  const long skip = std::max(1L - from, 0L);
  if (skip >= static_cast<long>(text.size()) || from + skip > N) return;
  const size_t count = std::min<size_t>(text.size() - static_cast<size_t>(skip),
                                        static_cast<size_t>(N - (from + skip) + 1));
  if (count > 0) std::memcpy(r.chars.data() + (from + skip - 1), text.data() + skip, count);
}

// Writes text into columns from..to exactly: padded with spaces or cut to the field.
template <int N>
void setField(FixedText<N>& r, int from, int to, std::string_view text) {
  const int first = std::max(from, 1), last = std::min(to, N);
  if (last < first) return;
  // Column c takes character c - from of the text, a space past its end.
  const size_t skip = static_cast<size_t>(first - from);
  const size_t width = static_cast<size_t>(last - first + 1);
  const size_t count = text.size() > skip ? std::min(text.size() - skip, width) : 0;
  if (count > 0) std::memcpy(r.chars.data() + first - 1, text.data() + skip, count);
  std::memset(r.chars.data() + first - 1 + count, ' ', width - count);
}

// A short text of at most N characters held in place, without the heap: a tag assigned several
// times per line (longer text is cut).
template <int N>
struct ShortText {
  std::array<char, N> chars{};
  uint8_t length = 0;

  ShortText() = default;
  ShortText(std::string_view text) { *this = text; }
  ShortText& operator=(std::string_view text) {
    length = static_cast<uint8_t>(std::min<size_t>(text.size(), N));
    std::memcpy(chars.data(), text.data(), length);
    return *this;
  }
  std::string_view view() const { return std::string_view(chars.data(), length); }
  bool operator==(const ShortText& other) const { return view() == other.view(); }
  bool operator==(std::string_view text) const { return view() == text; }
  friend std::ostream& operator<<(std::ostream& out, const ShortText& text) { return out << text.view(); }
};

using Record120 = FixedText<120>;
using Record80 = FixedText<80>;
