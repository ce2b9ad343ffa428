// The map file reader and the four map slots with their replacement rule. Owns the slots and the
// slot bookkeeping (next slot, slot in use, locked slot, no-clear flag, ever-loaded flag) as private
// state; showMap calls loadMap, redrawMap reads the slots.
#include "map/map_file.h"

#include <algorithm>
#include <cmath>

#include "base/app_state.h"
#include "base/screen_frame.h"

namespace {

std::array<MapSlot, kMapSlotCount> slots;
int nextSlot = 0;
int inUse = 0;
int locked = -1;
bool noClear = false;
bool loadedOnce = false;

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

const MapSlot& mapSlot(int slot) { return slots[std::clamp(slot, 0, kMapSlotCount - 1)]; }
MapSlot& mutableMapSlot(int slot) { return slots[std::clamp(slot, 0, kMapSlotCount - 1)]; }
int slotInUse() { return inUse; }
void setSlotInUse(int slot) { inUse = std::clamp(slot, 0, kMapSlotCount - 1); }
int lockedSlot() { return locked; }
void setLockedSlot(int slot) {
  locked = (slot < 0 || slot >= kMapSlotCount) ? -1 : slot;
  app.mapLocked = locked != -1;
}
bool noClearOnce() { return noClear; }
void setNoClearOnce(bool on) { noClear = on; }
bool everLoaded() { return loadedOnce; }
int nextMapSlot() { return nextSlot; }

void resetMapSlots() {
  for (auto& s : slots) {
    s.name = MapName();
    s.originLat = s.originLon = s.unitsPerDegree = 0;
    s.useCount = 0;
    s.count = 0;
    s.labelCount = 0;
  }
  nextSlot = 0;
  inUse = 0;
  setLockedSlot(-1);
  noClear = false;
  loadedOnce = false;
}

int findMapSlot(const MapName& name) {
  if (name.trimmed().empty()) return -1;
  for (int s = kMapSlotCount - 1; s >= 0; --s)
    if (slots[s].name == name) return s;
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
  if (nextSlot == locked) ++nextSlot;
  if (nextSlot > kMapSlotCount - 1) {
    int smallest = 9999;
    for (int s = 0; s < kMapSlotCount; ++s) {
      if (s != locked && slots[s].useCount < smallest) {
        smallest = slots[s].useCount;
        nextSlot = s;
      }
    }
    for (auto& s : slots) s.useCount = 1;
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
    inUse = 0;
    waitSeconds(1);
    return;
  }
  loadedOnce = true;
  MapSlot& slot = slots[nextSlot];
  parseMapFile(file, slot);
  slot.name = name;
  inUse = nextSlot;
  nextSlot = nextSlot + 1;
}
