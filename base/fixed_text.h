// Fixed-width text records: every list of the station database stores its entries as records of a
// fixed number of columns, read and written by 1-based column. The one column helper lives here;
// each list adds named accessors on top of it.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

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
  std::string trimmed() const {
    std::string_view v = view();
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return std::string(v);
  }
  bool operator==(const FixedText&) const = default;
};

// Columns from..to (1-based, inclusive) of a record; empty when outside.
template <int N>
std::string_view col(const FixedText<N>& r, int from, int to) {
  from = std::max(from, 1);
  to = std::min(to, N);
  if (to < from) return {};
  return r.view().substr(from - 1, to - from + 1);
}

// One column (1-based); a space outside the record.
template <int N>
char colChar(const FixedText<N>& r, int column) {
  return (column >= 1 && column <= N) ? r.chars[column - 1] : ' ';
}

// Writes text from column `from` on, cut at the end of the record.
template <int N>
void setCol(FixedText<N>& r, int from, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int column = from + static_cast<int>(i);
    if (column < 1) continue;
    if (column > N) break;
    r.chars[column - 1] = text[i];
  }
}

// Writes text into columns from..to exactly: padded with spaces or cut to the field.
template <int N>
void setField(FixedText<N>& r, int from, int to, std::string_view text) {
  for (int column = from; column <= to; ++column) {
    const size_t i = static_cast<size_t>(column - from);
    if (column >= 1 && column <= N) r.chars[column - 1] = i < text.size() ? text[i] : ' ';
  }
}

using Record120 = FixedText<120>;
using Record80 = FixedText<80>;
