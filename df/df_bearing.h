// DF bearings in a record: the operator's bearing or omnidirectional signal report, the DF report
// columns, the temporary beam heading cancelled after three hours, and moving a position along a
// bearing (for the bearing lines and the range circles of the map). Called by the INPUTS menu,
// the object editor, the DF unit reader, the hourly tick and the map. Writes app.beamHeadingTime
// and, for the own station, the position schedule and app.wxOnAux.
#pragma once

#include <string>
#include <string_view>

#include "base/fixed_text.h"

// The dialog of INPUTS DF-brg/sig on a record (the own record when ownStation, else an object
// being edited). Empty or "0": an omnidirectional signal report (the signal-strength dialog, then
// "/000/000/" after the DFS code). Otherwise a bearing ("R" relative to the course in columns
// 45-47, "M" magnetic), its quality, and the frequency: symbol "\" and the DF report from column
// 52. For the own station also the temporary/permanent question, the position packet at once,
// and a weather station on the second port switched off (its readings would overwrite the report).
void enterDfBearing(Record80& record, bool ownStation);

// The bearing text of an answer to the bearing question: three digits of whole degrees true,
// 001-360, "000" for none. "R" adds the course, "M" the magnetic variation.
std::string bearingFromAnswer(std::string_view answer, float course);
// The hits, range and quality digits of the quality key: "90" + a digit 1-8 (Enter or no key:
// 8), "000" for any other key.
std::string qualityDigits(std::string_view key);
// A bearing as three digits of whole degrees true: 0 and 360 both north (360), any other value
// brought into 1..359.
std::string bearingDigits(float degrees);

// Writes the DF report of a bearing into a record: symbol "\", columns 52 on "/" + bearing +
// "/" + digits + remark. Columns 45-51 that hold neither course and speed nor a data code get
// "000/000", so the report keeps its course/speed/bearing form on the air.
void writeDfReport(Record80& record, std::string_view bearing, std::string_view digits,
                   std::string_view remark);

// The hourly tick: a temporary bearing older than 10800 s (absolute difference) is replaced in the
// own record by "Beam heading canceled after 3 hours" (column 45 on).
void cancelOldBeamHeading();

// A position moved `miles` (at most 4 x the map range) along a bearing, 60 miles to a degree of
// latitude and longitude shrunk by the cosine of the map centre latitude; west positive.
struct LatLon {
  float lat = 0, lon = 0;
};
LatLon offsetPosition(float lat, float lon, float bearing, float miles);
