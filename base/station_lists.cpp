// The station list operations: find, add, delete, append, order and clear the LATEST, P-list and
// ALL tables, the heard log's hourly tick and the track history. Writes the lists in app and the
// current-station indexes kept here. Called by the dispatcher, the report decoders, the list
// screens, the cursor commands and the FILE menu.
#include "base/station_lists.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/morse.h"
#include "base/screen_frame.h"
#include "base/station_hooks.h"
#include "platform/console.h"

// Index 0..count of the first record whose columns 1-10 equal the padded key, or -1.
template <typename List>
static int findKey(List& list, int count, std::string_view key) {
  static_assert(kKeyLength == 10, "the key table holds keys of 10 columns");
  return list.findKey(count, StationKey::ofText(key));
}

// Entries from + 1..last of a table moved down to from..last - 1 (the parallel tables of a list
// each move the same way): a list turns its ring, a heard-log row moves its hour columns in one
// block.
template <typename T, int N, typename KeyOf>
static void closeGap(ShiftList<T, N, KeyOf>& list, int from, int last) {
  list.closeGap(from, last);
}
template <typename T, size_t N>
static void closeGap(std::array<T, N>& row, int from, int last) {
  if (last <= from) return;
  std::copy(row.begin() + from + 1, row.begin() + last + 1, row.begin() + from);
}

// ---- heard-log rows (all hour columns move with their station) ----

static void clearHeardRow(int row) { app.heardLog.rows[static_cast<size_t>(row)].fill(0); }
static void swapHeardRows(int a, int b) {
  std::swap(app.heardLog.rows[static_cast<size_t>(a)], app.heardLog.rows[static_cast<size_t>(b)]);
}

// ---- LATEST ----

int findLatest(std::string_view key) {
  app.latestIndex = findKey(app.latestList, app.latestCount, key);
  return app.latestIndex;
}

int addLatest(std::string_view key, std::string_view tag) {
  app.latestCount = std::max(app.latestCount, 0) + 1;
  if (app.latestCount >= kLatestCapacity) {
    // A full list drops the station at index 1.
    app.latestCount = kLatestCapacity - 1;
    closeGap(app.latestList, 1, app.latestCount + 1);
    if (!app.dxClusterMode) closeGap(app.rawHeaders, 1, app.latestCount + 1);
    closeGap(app.heardLog.rows, 1, app.latestCount + 1);
  }
  app.latestIndex = app.latestCount;
  const bool dxUser = tag == "DX";
  app.latestList[app.latestIndex] =
      makeListRecord(key, app.receiveStamp, dxUser ? kDxUserText : kNewStationText);
  if (!app.dxClusterMode) app.rawHeaders[app.latestIndex] = Record80();
  clearHeardRow(app.latestIndex);
  if (!dxUser) app.lineTag = "Add:";
  return app.latestIndex;
}

void deleteLatest(int index) {
  if (index < 1 || index > app.latestCount) return;
  app.latestCount -= 1;
  if (app.pageEnd > app.latestCount) app.pageEnd = app.latestCount;
  closeGap(app.latestList, index, app.latestCount + 1);
  if (!app.dxClusterMode) closeGap(app.rawHeaders, index, app.latestCount + 1);
  closeGap(app.heardLog.rows, index, app.latestCount + 1);
  clearHeardRow(app.latestCount + 1);
  if (app.latestIndex > app.latestCount) app.latestIndex = -1;
}

// ---- P-list ----

int findPosit(std::string_view key) {
  app.plistIndex = findKey(app.plist, app.plistCount, key);
  return app.plistIndex;
}

int addPosit(std::string_view key) {
  app.plistCount = std::max(app.plistCount, 0) + 1;
  app.lineTag = "Add:";
  if (app.plistCount >= kPlistCapacity) {
    app.plistCount = kPlistCapacity;
    deletePosit(1);
  }
  app.plistIndex = app.plistCount;
  app.plist[app.plistIndex] = makeNewPosit(key, app.receiveStamp);
  app.nextSendTime[app.plistIndex] = 0;
  app.sendInterval[app.plistIndex] = 8;
  app.specialMark[app.plistIndex] = 0;
  return app.plistIndex;
}

// A marker (P-list index) after entry `index` was removed from a list now holding `count`.
static void shiftMarker(int& marker, int index, int count) {
  if (marker > index) marker -= 1;
  if (marker > count) marker = -1;  // it designated the removed last entry
}

void deletePosit(int index) {
  if (index < 1 || index > app.plistCount) return;
  app.plistCount -= 1;
  closeGap(app.plist, index, app.plistCount + 1);
  closeGap(app.specialMark, index, app.plistCount + 1);
  closeGap(app.nextSendTime, index, app.plistCount + 1);
  closeGap(app.sendInterval, index, app.plistCount + 1);
  shiftMarker(app.trackedIndex, index, app.plistCount);
  shiftMarker(app.alarmIndex, index, app.plistCount);
  shiftMarker(app.hookedIndex, index, app.plistCount);
  shiftMarker(app.wxStationShown, index, app.plistCount);
  if (app.plistIndex > app.plistCount) app.plistIndex = -1;
}

// ---- ALL ----

void appendAll(std::string_view record) {
  const int count = std::max(app.allCount, 0);
  if (count + 1 >= kAllCapacity) {
    // Records not yet in the beacon log are about to be dropped.
    if (app.allList[1] == app.lastLoggedAll || recordEmpty(app.lastLoggedAll) || app.allList[2] == app.lastLoggedAll) {
      app.allLogDue = true;
      // Written now, while the list still holds them all: a burst of lines before the next
      // housekeeping pass would drop more of them.
      app.allCount = count;
      if (stationHooks().allListFull) stationHooks().allListFull();
    }
    app.allCount = kAllCapacity - 1;
    closeGap(app.allList, 1, app.allCount);
  } else {
    app.allCount = count + 1;
  }
  app.allList[app.allCount].assign(record);
}

void announceNewBeacon() {
  if (!app.cwIdEnabled || app.allCount < 1) return;
  const Record120& newest = app.allList[app.allCount];
  printAt(25, 5, newest.trimmed());
  const std::string text = trimRight(col(newest, 25, 120));
  sendMorse("de " + std::string(col(newest, 1, 9)) + text);
}

// ---- track history ----

void addTrackRecord(const Record80& record) {
  if (app.trackCount >= kTrackSlots - 2 && stationHooks().trackMemoryFull) stationHooks().trackMemoryFull();
  if (app.trackCount >= kTrackSlots - 1) {
    // The history file could not take the records: the oldest one goes.
    closeGap(app.trackHistory, 1, app.trackCount);
    app.trackCount -= 1;
  }
  app.trackCount = std::max(app.trackCount, 0) + 1;
  app.trackHistory[app.trackCount] = record;
}

// ---- whole-list commands ----

void orderLatestList() {
  for (int i = 1; i <= app.latestCount; ++i) {
    for (int j = i + 1; j <= app.latestCount; ++j) {
      if (recordStamp(app.latestList[j]) < recordStamp(app.latestList[i])) {
        std::swap(app.latestList[i], app.latestList[j]);
        if (!app.dxClusterMode) std::swap(app.rawHeaders[i], app.rawHeaders[j]);
        swapHeardRows(i, j);
      }
    }
  }
  app.latestIndex = -1;
}

void orderPlist() {
  auto follow = [](int& marker, int i, int j) {
    if (marker == i) marker = j;
    else if (marker == j) marker = i;
  };
  for (int i = 1; i <= app.plistCount; ++i) {
    for (int j = i + 1; j <= app.plistCount; ++j) {
      if (recordStamp(app.plist[j]) < recordStamp(app.plist[i])) {
        std::swap(app.plist[i], app.plist[j]);
        std::swap(app.specialMark[i], app.specialMark[j]);
        std::swap(app.nextSendTime[i], app.nextSendTime[j]);
        std::swap(app.sendInterval[i], app.sendInterval[j]);
        follow(app.trackedIndex, i, j);
        follow(app.alarmIndex, i, j);
        follow(app.hookedIndex, i, j);
        follow(app.wxStationShown, i, j);
      }
    }
  }
  app.plistIndex = -1;
}

void zeroLists() {
  for (int i = 1; i <= app.latestCount; ++i) {
    app.latestList[i] = Record120();
    clearHeardRow(i);
  }
  app.latestCount = 0;
  for (int i = 1; i <= app.plistCount; ++i) {
    app.plist[i] = Record80();
    app.specialMark[i] = 0;
  }
  app.plistCount = 0;
  for (int i = 1; i <= kMailRingUsed; ++i) app.mailRing[i] = Record80();
  app.mailIndex = 0;
  app.alarmIndex = -1;
  app.trackedIndex = -1;
  app.hookedIndex = -1;
  app.wxStationShown = -1;
  app.allCount = 0;
  app.heardHour = 0;
  app.latestIndex = -1;
  app.plistIndex = -1;
}

void advanceHeardHour() {
  // The label is the clock's hour, the same hour the housekeeping pass compares it with.
  const int hour = static_cast<int>(clockSeconds() / 3600) % 24;
  app.heardHour = std::clamp(app.heardHour + 1, 1, kHeardHours - 1);
  setHeardHourLabel(app.heardHour, hour);
  if (app.heardHour > 23) {
    // Columns 2..25 of every row in use move to 1..24.
    const int lastRow = std::min(std::max(app.latestCount, 0), kHeardRows - 1);
    for (int row = 0; row <= lastRow; ++row) closeGap(app.heardLog.rows[static_cast<size_t>(row)], 1, 25);
    app.heardHour = 23;
  }
}
