// The map file reader and the four map slots with their replacement rule. Writes the slots and
// their bookkeeping in AppState (app.mapSlots, nextMapSlot, slotInUse, lockedSlot, noClearOnce,
// mapEverLoaded); showMap calls loadMap, redrawMap reads the slots.
#include "map/map_file.h"

#include <algorithm>
#include <cmath>

#include "base/app_state.h"
#include "base/screen_frame.h"

namespace {


// The nearest 16-bit integer, a half going to the even neighbour; out-of-range values are held at
// the limits and a value that is not a number reads as 0.
int16_t toInt16(float v) {
  if (!(v == v)) return 0;
  const float r = std::nearbyint(v);
  return static_cast<int16_t>(std::clamp(r, -32768.0f, 32767.0f));
}

bool blankLine(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

bool atFileEnd(const InputFile& file) { return file.line >= file.lines.size(); }

// Skips blank lines; returns false at the end of the file.
bool nextTextLine(InputFile& file) {
  while (!atFileEnd(file) && blankLine(file.lines[file.line])) {
    ++file.line;
    file.pos = 0;
  }
  return !atFileEnd(file);
}

// A header line: one number and free text.
float readHeaderNumber(InputFile& file) {
  if (atFileEnd(file)) return 0;
  float v = 0;
  readNumbersOfLine(file, &v, 1);
  return v;
}

void readLabels(InputFile& file, MapSlot& slot) {
  while (nextTextLine(file)) {
    const size_t line = file.line;
    MapLabel label;
    label.name.assign(readField(file));
    float v[3] = {0, 0, 0};
    for (float& x : v) x = (file.line == line && !atFileEnd(file)) ? readNumber(file) : 0.0f;
    if (file.line == line) ++file.line, file.pos = 0;
    label.latitude = v[0];
    label.longitude = v[1];
    label.maxRange = v[2];
    if (slot.labelCount < kMapLabelLimit) slot.labels[++slot.labelCount] = label;
  }
}

}  // namespace

void readNumbersOfLine(InputFile& file, float* out, int n) {
  const size_t line = file.line;
  for (int k = 0; k < n; ++k)
    out[k] = (file.line == line && !atFileEnd(file)) ? readNumber(file) : 0.0f;
  if (file.line == line && !atFileEnd(file)) {
    ++file.line;
    file.pos = 0;
  }
}

const MapSlot& mapSlot(int slot) { return app.mapSlots[std::clamp(slot, 0, kMapSlotCount - 1)]; }
MapSlot& mutableMapSlot(int slot) { return app.mapSlots[std::clamp(slot, 0, kMapSlotCount - 1)]; }
int slotInUse() { return app.slotInUse; }
void setSlotInUse(int slot) { app.slotInUse = std::clamp(slot, 0, kMapSlotCount - 1); }
int lockedSlot() { return app.lockedSlot; }
void setLockedSlot(int slot) {
  app.lockedSlot = (slot < 0 || slot >= kMapSlotCount) ? -1 : slot;
  app.mapLocked = app.lockedSlot != -1;
}
bool noClearOnce() { return app.noClearOnce; }
void setNoClearOnce(bool on) { app.noClearOnce = on; }
bool everLoaded() { return app.mapEverLoaded; }
int nextMapSlot() { return app.nextMapSlot; }

int findMapSlot(const MapName& name) {
  if (name.trimmed().empty()) return -1;
  for (int s = kMapSlotCount - 1; s >= 0; --s)
    if (app.mapSlots[s].name == name) return s;
  return -1;
}

void parseMapFile(InputFile& file, MapSlot& slot) {
  slot.count = 0;
  slot.labelCount = 0;
  slot.originLat = readHeaderNumber(file);
  slot.originLon = readHeaderNumber(file);
  slot.unitsPerDegree = readHeaderNumber(file);
  for (int k = 4; k <= 7; ++k) readHeaderNumber(file);
  if (!atFileEnd(file)) ++file.line, file.pos = 0;  // line 8 is skipped whole

  while (nextTextLine(file)) {
    float v[3] = {0, 0, 0};
    const size_t line = file.line;
    v[0] = readNumber(file);
    v[1] = file.line == line ? readNumber(file) : 0.0f;
    const bool control = toInt16(v[0]) == 0;
    if (control) v[2] = file.line == line ? readNumber(file) : 0.0f;
    if (file.line == line) skipRestOfLine(file);
    if (file.line == line) ++file.line, file.pos = 0;

    MapRecord record;
    record.x = toInt16(v[0]);
    record.y = control ? toInt16(v[2]) : toInt16(v[1] * app.verticalScale);
    if (slot.count < kMapRecordLimit) slot.records[++slot.count] = record;
    if (control && v[1] == -1) {
      readLabels(file, slot);
      break;
    }
  }
}

void loadMap(const MapName& name) {
  // Once all four slots are taken, the least used one since the last pass is replaced; a locked
  // map is never the one replaced, so it stays on screen.
  if (app.nextMapSlot == app.lockedSlot) ++app.nextMapSlot;
  if (app.nextMapSlot > kMapSlotCount - 1) {
    int smallest = 9999;
    for (int s = 0; s < kMapSlotCount; ++s) {
      if (s != app.lockedSlot && app.mapSlots[s].useCount < smallest) {
        smallest = app.mapSlots[s].useCount;
        app.nextMapSlot = s;
      }
    }
    for (auto& s : app.mapSlots) s.useCount = 1;
  }
  const std::string shown = name.trimmed();
  showRow25("   ******   LOADING  NEW  MAP  (" + shown + ")  INTO  ON-LINE  MEMORY   ******   ", 11);

  std::string fileName = name.trimmed();
  const bool asWritten = name.chars[1] == ':' || name.chars[0] == '\\' || name.chars[0] == '.';
  if (!asWritten) fileName = "MAPS\\" + fileName;
  app.currentFileName = fileName;
  InputFile file;
  if (openInputFile(file, fileName) != 0) {
    app.lastErrorCode = 0;
    app.slotInUse = 0;
    waitSeconds(1);
    return;
  }
  app.mapEverLoaded = true;
  MapSlot& slot = app.mapSlots[app.nextMapSlot];
  parseMapFile(file, slot);
  slot.name = name;
  app.slotInUse = app.nextMapSlot;
  app.nextMapSlot = app.nextMapSlot + 1;
}
