// The record editor and the object entry. Writes the record it is given, the P-list entry of a new
// object with its schedule, and the hooked station.
#include "map/object_editor.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "base/app_state.h"
#include "base/position_store.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/station_lists.h"
#include "base/text.h"
#include "df/df_bearing.h"
#include "map/plot_station.h"
#include "map/symbol_menus.h"
#include "map/tracking.h"
#include "nav/position_text.h"
#include "platform/console.h"
#include "xmit/objects.h"

namespace {

constexpr int kMaxConfirmations = 99;

int h() { return app.rowHeight; }

std::string blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The work record on row 24 inside the editor's frame around rows 23-24.
void showWork(const Record80& work) {
  printAt(24, 1, " POS: " + std::string(col(work, 1, 74)));
  drawLine(0, 22 * h() - 1, 639, 24 * h() - 1, 11, LineShape::Box);
}

// A question at row 23, column 2, answered from `column` on (at most to column 80).
std::string askAt(std::string_view question, int column) {
  blankAt(23, 1, 80);
  printAt(23, 2, question);
  moveTextCursor(23, column);
  return trimBoth(readLine("", kTextColumns - column + 1));
}

// Course and speed of a non-area record; a given course or speed opens the course/speed field
// (the comment then starts at column 53).
void editCourseSpeed(Record80& work, const CourseSpeed& cs, int& commentColumn) {
  const std::string course = zeroPadded(static_cast<long>(cs.course), 3);
  const std::string speed = zeroPadded(static_cast<long>(cs.speed), 3);
  std::string answer = askAt("Enter new COURSE (" + course + ")" + blanks(26), 24);
  if (!answer.empty()) {
    const std::string text(lastChars("000" + answer, 3));
    if (commentColumn == 45) setField(work, 45, 52, text + "/" + speed + "/");  // no field before
    else setField(work, 45, 48, text + "/");
    commentColumn = 53;
    showWork(work);
  }
  answer = askAt("Enter new SPEED  (" + speed + ")" + blanks(7), 24);
  if (!answer.empty()) {
    const std::string text(lastChars("000" + answer, 3));
    if (commentColumn == 45) setField(work, 45, 47, "000");
    setField(work, 48, 52, "/" + text + "/");
    commentColumn = 53;
    showWork(work);
  }
}

// An area object: its figure reaches from the cursor (the object's corner) to the map centre.
void editArea(Record80& work, const CourseSpeed& cs, int& commentColumn) {
  const bool hadFields = cs.commentColumn == 53;
  std::string courseText = hadFields ? std::string(col(work, 45, 47)) : "000";
  std::string speedText = hadFields ? std::string(col(work, 48, 51)) : "/000";
  const float dLat = app.mapView.latitude - app.cursorLat;
  const float dLon = app.mapView.longitude - app.cursorLon;
  const int latCode = areaOffsetCode(dLat), lonCode = areaOffsetCode(dLon);

  const std::string shape = menuPrompt("Type of AREA:  Box, Circle, Line, Triangle");
  const size_t at = shape.empty() ? std::string::npos : std::string_view("BCLT").find(shape[0]);
  int type = at == std::string::npos ? -1 : "4013"[at] - '0';
  bool fill = false;
  if (type != 1) fill = menuPrompt("Fill it with color? (Y/N) (N)") == "Y";
  if (type == 1 && dLon < 0) type = 6;  // the cursor lies west of the centre: drawn toward the east
  if (fill && type >= 0) type += 5;
  if (type >= 0) courseText = std::to_string(type) + zeroPadded(latCode, 2);

  const std::string answer = askAt("Select dim colors (0 to 8),  or the Bright colors (9 to 15)", 62);
  bool coloured = false;
  if (!answer.empty()) {
    const int colour = allDigits(answer) && answer.size() <= 2 ? std::stoi(answer) : -1;
    if (colour >= 0 && colour <= 15) {
      const std::string fields = areaFields(0, 0, colour, lonCode);
      speedText = fields.substr(3);
      coloured = true;
    } else {
      beep();  // not a colour: the colour stays as it was
    }
  }
  if (type >= 0 || coloured) {
    setField(work, 45, 51, courseText + speedText);
    commentColumn = 53;
    showWork(work);
  }
}

// The time stamp: Enter now, "S" the same, DDHHMM (zone mark kept) or DDHHMMz; other answers are
// asked again.
void editTime(Record80& work) {
  for (;;) {
    const std::string answer =
        askAt("Enter DAY-TIME (DDHHMM). ENTER if now, S if SAME, (end with z if ZULU)? " + blanks(19), 74);
    if (answer.empty()) {
      setField(work, 19, 25, app.ownTimeStamp.substr(1));
      return;
    }
    if (upperCase(answer) == "S") return;
    const bool zulu = answer.back() == 'z' || answer.back() == 'Z';
    const std::string digits = zulu ? answer.substr(0, answer.size() - 1) : answer;
    if (digits.empty() || digits.size() > 6 || !allDigits(digits)) {
      beep();
      continue;
    }
    const std::string stamp(lastChars("000000" + digits, 6));
    if (zulu) setField(work, 19, 25, stamp + "z");
    else setField(work, 19, 24, stamp);
    return;
  }
}

// Row 23 back to the status line, row 24 to the flag line.
void endEditing() {
  drawLine(0, 22 * h() - 1, 639, 24 * h() - 1, 0, LineShape::Box);
  blankAt(24, 1, 80);
  drawStatusLine();
}

}  // namespace

bool editRecord(Record80& record) {
  Record80 work = record;
  setReceiveStamp(work, app.receiveStamp);
  showWork(work);

  const std::string code = chooseSymbol();
  if (!code.empty() && code != "L") setPlistSymbol(work, code[0]);  // "L" is the latest-stations choice
  showWork(work);

  const CourseSpeed cs = readCourseSpeed(work);
  int commentColumn = cs.commentColumn;
  const std::string oldComment = trimRight(textFrom(work.view(), commentColumn));
  const char symbol = plistSymbol(work);
  if (symbol == 'l') editArea(work, cs, commentColumn);
  else editCourseSpeed(work, cs, commentColumn);
  if (symbol == '\\') {
    enterDfBearing(work, false);
    commentColumn = 53;
    showWork(work);
  }

  std::string question = "Enter new / modified comments ";
  std::string comment = oldComment;
  if (symbol == '\\') {
    commentColumn = 61;
    question += "for  this  Direction Finder? " + blanks(17);
    comment = trimRight(textFrom(work.view(), commentColumn));  // the DF entry just wrote it
  } else if (commentColumn != 45) {
    question += "(or hit CR if same)? " + blanks(25);
  } else {
    question += "(or hit CR)? " + blanks(34);
  }
  const std::string answer = askAt(question, commentColumn);
  if (!answer.empty()) comment = answer;
  setField(work, commentColumn, 80, comment);
  showWork(work);

  editTime(work);
  showWork(work);

  for (int asked = 0; asked < kMaxConfirmations; ++asked) {
    const std::string yes = upperCase(askAt("New position report correct and accurate (y/n)" + blanks(27), 48));
    if (yes == "Y") {
      record = work;
      endEditing();
      return true;
    }
    if (yes == "N") break;
    beep();
  }
  endEditing();
  return false;
}

void addObject() {
  if (app.currentScreen != "MAP") return;
  std::string position = cursorPositionText();
  enterPosition(position);
  std::string name = trimBoth(askInPromptBox("Enter callsign or object name to add"));
  if (name.empty()) return;
  name.resize(std::min<size_t>(name.size(), 9));  // the name goes on the air in 9 columns
  const std::string key = stationKey(name);

  Record80 work;
  setRecordKey(work, key);
  setReceiveStamp(work, app.receiveStamp);
  setCol(work, 18, app.ownTimeStamp + position + "/object");
  setPlistReportType(work, '+');
  if (!editRecord(work)) return;

  int index = findPosit(key);
  if (index < 1) index = addPosit(key);
  const size_t i = static_cast<size_t>(index);
  app.plist[i] = work;
  app.positionMoved = 2;
  positionChanged(index);
  if (index < kObjectSlots) {
    app.sendInterval[i] = 5;
    app.nextSendTime[i] = clockSeconds();
  }
  app.hookedIndex = -1;
  showStationPanel(index);
}
