// ShiftList against the plain array it replaces: every closeGap (the oldest entry dropped, an
// entry deleted anywhere) leaves each index holding what one block move of the array would leave
// there, however far the ring has turned; look-ups, iteration and sorting go in index order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/shift_list.h"

namespace {

constexpr int kSize = 7;  // entry 0 and a ring of six
using Ring = ShiftList<int, kSize>;
using Model = std::array<int, kSize>;

// The array behaviour: entries from + 1..last move down to from..last - 1, the rest stay.
void blockMove(Model& model, int from, int last) {
  if (last <= from) return;
  std::copy(model.begin() + from + 1, model.begin() + last + 1, model.begin() + from);
}

std::vector<int> entries(const Ring& ring) { return std::vector<int>(ring.begin(), ring.end()); }
std::vector<int> entries(const Model& model) { return std::vector<int>(model.begin(), model.end()); }

// Writes the same new value at `index` of both (as a list appends or replaces a record).
void put(Ring& ring, Model& model, int index, int value) {
  ring[static_cast<size_t>(index)] = value;
  model[static_cast<size_t>(index)] = value;
}

}  // namespace

// One row per step: a closeGap (from, last), then a write at `index` (-1 none). The rows drop the
// oldest of a full list again and again (the ring goes round more than once), delete at the front,
// in the middle and at the end of a full and of a part-filled list, and write the slots past the
// list's end, which a move must leave alone.
TEST(ShiftListTest, EveryMoveEqualsTheBlockMoveOfAnArray) {
  const struct {
    int from, last;  // closeGap(from, last)
    int index;       // then entry `index` takes the next value; -1 none
  } steps[] = {
      {1, 5, 5}, {1, 5, 5}, {1, 5, 5}, {1, 5, 5}, {1, 5, 5}, {1, 5, 5}, {1, 5, 5},  // full: drop 1
      {1, 6, 6}, {1, 6, 6}, {1, 6, 6}, {1, 6, 6}, {1, 6, 6}, {1, 6, 6}, {1, 6, 6},  // ring-wide
      {3, 5, 5}, {2, 6, -1}, {5, 6, 6}, {4, 5, -1}, {6, 6, 6},  // the middle, the end, nothing
      {1, 2, 2}, {2, 3, -1}, {1, 3, 3}, {1, 5, 6}, {2, 5, 0},   // part-filled lists
      {0, 4, -1}, {3, 9, -1}, {5, 4, 4},                        // refused: outside 1..6
      {1, 5, 5}, {1, 4, 4}, {2, 5, 1}, {1, 6, 6}, {3, 6, 3}, {1, 5, 5},
  };
  Ring ring;
  Model model{};
  for (int i = 0; i < kSize; ++i) put(ring, model, i, 100 + i);
  int next = 200;
  int step = 0;
  for (const auto& s : steps) {
    ring.closeGap(s.from, s.last);
    if (s.from >= 1 && s.last < kSize) blockMove(model, s.from, s.last);
    if (s.index >= 0) put(ring, model, s.index, next++);
    ASSERT_EQ(entries(ring), entries(model)) << "step " << step << ": closeGap(" << s.from << ", "
                                             << s.last << ")";
    ++step;
  }
}

// The sizes of the station lists over a long random run: appends to a full list (the oldest
// dropped), deletes anywhere, look-ups of the first match (repeated values included).
TEST(ShiftListTest, ARandomRunOfAStationListSizeMatchesTheArray) {
  constexpr int kSlots = 81, kFull = 79;
  ShiftList<int, kSlots> ring;
  std::array<int, kSlots> model{};
  std::mt19937 random(22);
  int count = 0;
  for (int n = 0; n < 20000; ++n) {
    const int value = static_cast<int>(random() % 150);  // repeats: the first match counts
    if (random() % 4 == 0 && count > 0) {
      const int index = 1 + static_cast<int>(random() % static_cast<unsigned>(count));
      count -= 1;
      ring.closeGap(index, count + 1);
      std::copy(model.begin() + index + 1, model.begin() + count + 2, model.begin() + index);
    } else {
      count += 1;
      if (count >= kFull) {
        count = kFull - 1;
        ring.closeGap(1, count + 1);
        std::copy(model.begin() + 2, model.begin() + count + 2, model.begin() + 1);
      }
      ring[static_cast<size_t>(count)] = value;
      model[static_cast<size_t>(count)] = value;
    }
    ASSERT_TRUE(std::equal(model.begin(), model.end(), ring.begin(), ring.end())) << "step " << n;
    const int wanted = value;
    const auto hit = std::find(model.begin(), model.begin() + count + 1, wanted);
    const int expected = hit == model.begin() + count + 1 ? -1 : static_cast<int>(hit - model.begin());
    ASSERT_EQ(ring.findFirst(count, [wanted](int v) { return v == wanted; }), expected) << "step " << n;
  }
}

// Lists compare, sort and iterate in index order whatever the turn of their rings.
TEST(ShiftListTest, ComparesSortsAndIteratesInIndexOrder) {
  Ring turned, plain;
  for (int i = 0; i < kSize; ++i) turned[static_cast<size_t>(i)] = i;
  for (int k = 0; k < 4; ++k) {
    turned.closeGap(1, kSize - 1);               // the ring turns...
    turned[kSize - 1] = turned[kSize - 2] + 1;   // ...and the newest entry follows the last
  }
  for (int i = 0; i < kSize; ++i) plain[static_cast<size_t>(i)] = i == 0 ? 0 : i + 4;
  EXPECT_EQ(entries(turned), (std::vector<int>{0, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(turned == plain);
  plain[3] = -1;
  EXPECT_FALSE(turned == plain);

  std::sort(turned.begin() + 1, turned.end(), [](int a, int b) { return a > b; });
  EXPECT_EQ(entries(turned), (std::vector<int>{0, 10, 9, 8, 7, 6, 5}));
  EXPECT_EQ(turned.findFirst(6, [](int v) { return v == 6; }), 5);
  EXPECT_EQ(turned.findFirst(4, [](int v) { return v == 6; }), -1);  // past the list's end
  EXPECT_EQ(turned.findFirst(-1, [](int) { return true; }), -1);     // an empty list
}

// The key table of LATEST and the P-list follows every way an entry can change: written through
// an index, through an iterator (a sort), moved by closeGap, filled, or the whole list copied from
// another; a look-up always finds what a scan of the records finds (the first match, none past
// the list's end).
TEST(ShiftListTest, TheKeyTableFollowsEveryChangeOfTheRecords) {
  using Keyed = ShiftList<FixedText<14>, 81, StationKey>;
  const char* keys[] = {"N0CALL", "N0CALL-1", "W1AW", "W1AW-12", "KD5XYZ-9", "N0CALLX", "  "};
  // A few keys again and again (repeats in the list), and 400 others (some sharing a bucket).
  auto keyAt = [&](unsigned n) {
    return n % 3 == 0 ? std::string(keys[n / 3 % std::size(keys)]) : "W" + std::to_string(n % 400);
  };
  auto scan = [](const Keyed& list, int last, const std::string& key) {
    const StationKey wanted = StationKey::ofText(key);
    return list.findFirst(last, [&](const FixedText<14>& r) { return StationKey::of(r) == wanted; });
  };
  Keyed list, other;
  std::mt19937 random(7);
  for (int n = 0; n < 5000; ++n) {
    const unsigned what = static_cast<unsigned>(random() % 7);
    const size_t at = random() % 81;
    if (what == 0) list[at].assign(keyAt(static_cast<unsigned>(random())) + "  text");
    else if (what == 1) setField(list[at], 1, 10, keyAt(static_cast<unsigned>(random())));
    else if (what == 2) {
      auto it = list.begin() + static_cast<long>(at);
      it->assign(keyAt(static_cast<unsigned>(random())));
    } else if (what == 3) {
      std::sort(list.begin() + 1, list.begin() + 1 + static_cast<long>(at % 80),
                [](const FixedText<14>& a, const FixedText<14>& b) { return a.view() < b.view(); });
    } else if (what == 4) list.closeGap(1 + static_cast<int>(random() % 80), 1 + static_cast<int>(at % 80));
    else if (what == 5 && n % 50 == 0) list.fill(FixedText<14>(keyAt(static_cast<unsigned>(random()))));
    else if (what == 6) {
      other[at].assign(keyAt(static_cast<unsigned>(random())));
      if (n % 20 == 0) list = other;
    }
    const std::string key = keyAt(static_cast<unsigned>(random()));
    const int last = static_cast<int>(random() % 81);
    ASSERT_EQ(list.findKey(last, StationKey::ofText(key)), scan(list, last, key))
        << "step " << n << " change " << what << " key " << key;
  }
}
