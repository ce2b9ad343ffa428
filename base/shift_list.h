// ShiftList: a fixed-capacity table of N entries whose entries 1..N-1 are held in a ring, so that a
// full station list drops its oldest entry by turning the ring instead of moving every later entry
// down. Entry 0 (a list's own entry) never moves. Read and written by index like the std::array it
// replaces (logical index i, 0..N-1); closeGap is the one operation that moves entries. Used by
// the station lists of AppState (LATEST, ALL, P-list, raw headers, heard log, track history).
//
// A list given a KeyOf (LATEST and the P-list: the station key of columns 1-10) also keeps the key
// of every entry in a compact table, so that findKey scans a few cache lines instead of every
// record, and a count of the keys per hash bucket with the sum of their slots, so that a key in a
// bucket of its own (most stations) is found or refused without a scan. Every entry handed out
// for writing (operator[] of a non-const list, its iterators) is taken as changed, and its key is
// read again at the next findKey; so a reference to an entry is not kept across a look-up to
// write its key after it (take the entry again by index).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

// The KeyOf of a list without a key table.
struct NoKey {};

template <typename KeyOf, typename T>
struct ShiftListKey {
  using type = decltype(KeyOf::of(std::declval<const T&>()));
  static constexpr int buckets = type::kBuckets;
};
template <typename T>
struct ShiftListKey<NoKey, T> {
  using type = char;
  static constexpr int buckets = 1;
};
// A KeyOf gives a Key with ==, bucket() (0..Key::kBuckets - 1, constexpr) and Key::kBuckets.

template <typename T, int N, typename KeyOf = NoKey>
class ShiftList {
  static_assert(N >= 2, "a ring of one entry or more after entry 0");
  static constexpr int kRing = N - 1;  // entries 1..N-1
  static constexpr bool kKeyed = !std::is_same_v<KeyOf, NoKey>;
  static constexpr int kWords = (N + 63) / 64;

 public:
  using value_type = T;
  using size_type = std::size_t;

  T& operator[](size_t i) {
    const size_t s = slot(i, start_);
    if constexpr (kKeyed) changed_[s / 64] |= uint64_t{1} << (s % 64);
    return entries_[s];
  }
  const T& operator[](size_t i) const { return entries_[slot(i, start_)]; }
  static constexpr size_t size() { return N; }
  void fill(const T& value) {
    entries_.fill(value);
    changed_.fill(~uint64_t{0});
  }

  // Entries from + 1..last move down to from..last - 1; entry `last` keeps its value and every
  // other entry stays where it is (just as one block move of an array would leave them). Whichever
  // side is shorter moves: entries after the gap down, or those before it up with a turn of the
  // ring (then the entries past `last`, which the turn also moved, go back).
  void closeGap(int from, int last) {
    if (last <= from || from < 1 || last > kRing) return;
    const int behind = last - from;
    const int ahead = (from - 1) + (kRing - last + 1);
    if (behind <= ahead) {
      for (int i = from; i < last; ++i) (*this)[i] = std::as_const(*this)[i + 1];
      return;
    }
    // Only the entries written are taken as changed (the key table reads them again).
    for (int i = from; i > 1; --i) (*this)[i] = std::as_const(*this)[i - 1];
    start_ = start_ + 1 < kRing ? start_ + 1 : 0;
    for (int i = kRing; i >= last; --i) (*this)[i] = std::as_const(*this)[i - 1];
  }

  // Equal when every entry is equal in index order (however the rings stand).
  bool operator==(const ShiftList& other) const {
    for (size_t i = 0; i < size(); ++i)
      if (!((*this)[i] == other[i])) return false;
    return true;
  }

  // Iterators in index order (range for, std::sort over a part of the list).
  template <typename List, typename Value>
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = Value*;
    using reference = Value&;

    Iterator() = default;
    Iterator(List* list, difference_type index) : list_(list), index_(index) {}
    reference operator*() const { return (*list_)[static_cast<size_t>(index_)]; }
    pointer operator->() const { return &**this; }
    reference operator[](difference_type n) const { return *(*this + n); }
    Iterator& operator++() { ++index_; return *this; }
    Iterator& operator--() { --index_; return *this; }
    Iterator operator++(int) { Iterator old = *this; ++index_; return old; }
    Iterator operator--(int) { Iterator old = *this; --index_; return old; }
    Iterator& operator+=(difference_type n) { index_ += n; return *this; }
    Iterator& operator-=(difference_type n) { index_ -= n; return *this; }
    friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
    friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
    friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.index_ - b.index_; }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.index_ <=> b.index_; }

   private:
    List* list_ = nullptr;
    difference_type index_ = 0;
  };
  using iterator = Iterator<ShiftList, T>;
  using const_iterator = Iterator<const ShiftList, const T>;

  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, N); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, N); }

  // The first index 0..last whose entry satisfies `match`, or -1. The ring is walked as the two
  // runs of slots it lies in, without mapping every index.
  template <typename Match>
  int findFirst(int last, Match match) const {
    return firstIn(entries_, last, match);
  }

  // With a KeyOf: the first index 0..last whose entry's key is `key`, or -1 (as findFirst
  // comparing KeyOf::of of every entry).
  template <typename Key>
  int findKey(int last, const Key& key) {
    static_assert(kKeyed, "a list without a key table");
    refreshKeys();
    const size_t bucket = key.bucket();
    if (keyCounts_[bucket] == 0) return -1;
    if (keyCounts_[bucket] == 1) {
      // The one slot of the bucket (the sum of its slots) holds the key or no slot does.
      const int s = bucketSlots_[bucket];
      const int i = indexOfSlot(s);
      return keys_[static_cast<size_t>(s)] == key && i <= last ? i : -1;
    }
    return firstIn(keys_, last, [&key](const Key& k) { return k == key; });
  }

 private:
  template <typename Table, typename Match>
  int firstIn(const Table& table, int last, Match match) const {
    last = std::min(last, kRing);
    if (last < 0) return -1;
    if (match(table[0])) return 0;
    // Indexes 1..kRing - start_ lie in slots 1 + start_..kRing, the rest in slots 1..start_.
    const int firstRun = std::min(last, kRing - start_);
    for (int i = 1; i <= firstRun; ++i)
      if (match(table[static_cast<size_t>(i + start_)])) return i;
    for (int i = firstRun + 1; i <= last; ++i)
      if (match(table[static_cast<size_t>(i + start_ - kRing)])) return i;
    return -1;
  }

  // The keys of the slots handed out for writing since the last look-up are read again.
  void refreshKeys() {
    for (int w = 0; w < kWords; ++w) {
      for (uint64_t bits = changed_[static_cast<size_t>(w)]; bits != 0; bits &= bits - 1) {
        const size_t s = static_cast<size_t>(w * 64 + __builtin_ctzll(bits));
        if (s >= static_cast<size_t>(N)) continue;
        keyCounts_[keys_[s].bucket()] -= 1;
        bucketSlots_[keys_[s].bucket()] -= static_cast<uint16_t>(s);
        keys_[s] = KeyOf::of(entries_[s]);
        keyCounts_[keys_[s].bucket()] += 1;
        bucketSlots_[keys_[s].bucket()] += static_cast<uint16_t>(s);
      }
      changed_[static_cast<size_t>(w)] = 0;
    }
  }
  static constexpr std::array<uint64_t, kWords> allChanged() {
    std::array<uint64_t, kWords> words{};
    words.fill(~uint64_t{0});
    return words;
  }
  struct NoKeys {};
  using Key = typename ShiftListKey<KeyOf, T>::type;
  using KeyTable = std::conditional_t<kKeyed, std::array<Key, N>, NoKeys>;
  // Entries per key bucket and the sum of their slots; at first every slot counts under the key
  // of a zero table entry.
  static constexpr int kBuckets = ShiftListKey<KeyOf, T>::buckets;
  using KeyCounts = std::conditional_t<kKeyed, std::array<uint8_t, kBuckets>, NoKeys>;
  using BucketSlots = std::conditional_t<kKeyed, std::array<uint16_t, kBuckets>, NoKeys>;
  static constexpr KeyCounts initialCounts() {
    KeyCounts counts{};
    if constexpr (kKeyed) counts[Key{}.bucket()] = N;
    return counts;
  }
  static constexpr BucketSlots initialSlots() {
    BucketSlots slots{};
    if constexpr (kKeyed) slots[Key{}.bucket()] = N * (N - 1) / 2;
    return slots;
  }
  static_assert(!kKeyed || N < 256, "the bucket counts are bytes, the slot sums 16 bits");

  // Physical slot of logical index i: 0 stays 0, 1..N-1 go round the ring from `start`.
  static constexpr size_t slot(size_t i, int start) {
    if (i == 0) return 0;
    const size_t s = i + static_cast<size_t>(start);
    return s < static_cast<size_t>(N) ? s : s - kRing;
  }
  // Logical index of physical slot s.
  int indexOfSlot(int s) const {
    if (s == 0) return 0;
    const int i = s - start_;
    return i >= 1 ? i : i + kRing;
  }

  std::array<T, N> entries_{};
  int start_ = 0;  // the ring's turn: logical 1 is physical slot 1 + start_
  KeyTable keys_{};                               // KeyOf::of of every slot (keyed lists)
  KeyCounts keyCounts_ = initialCounts();         // table entries per key bucket
  BucketSlots bucketSlots_ = initialSlots();      // sum of the slots of each bucket's entries
  std::array<uint64_t, kWords> changed_ = allChanged();  // slots whose key must be read again
};
