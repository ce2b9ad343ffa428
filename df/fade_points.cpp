// The fade points of a DF hunt, kept in the P-list as own objects.
#include "df/fade_points.h"

#include <algorithm>

#include "base/app_state.h"
#include "base/position_store.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/station_lists.h"
#include "base/text.h"
#include "platform/console.h"

std::string fadePointName(std::string_view call, int pass, int point) {
  // The call ends at its SSID dash or its first blank, from the fourth character on.
  size_t end = call.find_first_of("- ", 3);
  if (end == std::string_view::npos) end = call.size();
  const size_t start = end >= 3 ? end - 3 : 0;
  std::string letters(call.substr(start, end - start));
  letters.resize(3, ' ');
  std::string name = "(" + letters + ")";
  name += static_cast<char>('A' + std::clamp(pass, 0, 25));
  name += static_cast<char>('0' + std::clamp(point, 0, 9));
  return fitted(name, kKeyLength);
}

bool isFadePointKey(std::string_view key) { return charAt(key, 1) == '(' && charAt(key, 5) == ')'; }

void recordFadePoint() {
  const std::string answer = upperCase(trimBoth(askInPromptBox("New pass configuration (Y/N)?  (N)")));
  if (!answer.empty() && answer[0] == 'Y') {
    app.fadePass += 1;
    app.fadePointNumber = 0;
    if (app.fadePass > 25) app.fadePass = 1;  // after Z the letters start again at B
  }
  app.fadePointNumber += 1;
  if (app.fadePointNumber > 9) app.fadePointNumber = 0;

  const std::string name = fadePointName(app.myCall, app.fadePass, app.fadePointNumber);
  Record80 record;
  setRecordKey(record, name);
  setReceiveStamp(record, app.receiveStamp);
  setCol(record, 18, "+" + app.stampDigits + "/" + app.cursorText + "oFade point");
  // A name met again (the point digits wrap after 9) moves that point instead of doubling it.
  int index = findPosit(name);
  if (index < 0) index = addPosit(name);
  app.plist[static_cast<size_t>(index)] = record;
  if (index < kObjectSlots) {  // sent as a new object is
    app.sendInterval[static_cast<size_t>(index)] = 8;
    app.nextSendTime[static_cast<size_t>(index)] = 0;
  }
  app.positionMoved = 2;
  positionChanged(index);
}
