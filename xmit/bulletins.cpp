// Bulletins and the MAIL ring: the sorted bulletin list with its screen and alert, and the ring of
// traffic between other stations with its hourly ticks. Writes bulletinList, bulletinCount,
// newBulletin, bulletinAlertTime, mailRing, mailIndex, currentScreen and messageScreenShown.
#include "xmit/bulletins.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/app_state.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "platform/console.h"

namespace {

constexpr int kTagWidth = 9;         // sender's last 4, ">", addressee's last 4
constexpr int kMailText = 71;        // ":" and up to 70 characters of text
constexpr int kBannerPixels = 32;    // the screen banner, scaled on CGA
constexpr float kAlertEvery = 10;    // s between two new-bulletin alerts
constexpr int kFirstBulletinRow = 4;
constexpr int kLastFreeRow = 24;

// "XYZ1>BLN3": who sent it to whom, the last 4 characters of each.
std::string entryTag(std::string_view senderKey, std::string_view addressee) {
  const std::string sender = trimRight(senderKey);
  return fitted(std::string(lastChars(sender, 4)) + ">" +
                    std::string(lastChars(trimRight(addressee), 4)),
                kTagWidth);
}

// The tag and the text as one MAIL or bulletin entry, written into the record in place.
Record80 taggedEntry(std::string_view senderKey, std::string_view addressee, std::string_view text) {
  const std::string tag = entryTag(senderKey, addressee);
  Record80 entry(tag);
  setCol(entry, static_cast<int>(tag.size()) + 1, text);
  return entry;
}

bool isTimeTick(const Record80& entry) { return colChar(entry, 5) == '*'; }

// The ring from the oldest entry on (the one after mailIndex), right-trimmed.
void printMailRing() {
  int index = std::clamp(app.mailIndex, 0, kMailRingUsed);
  for (int row = 1; row <= kMailRingUsed; ++row) {
    index = index % kMailRingUsed + 1;
    printAt(row, 1, fitted(app.mailRing[index].trimmed(), kTextColumns));
  }
  printAt(24, 1,
          "          READING THE MAIL ...    (VEXA processing continues)                   ");
  boxRows(24, 24, 0, kScreenWidth - 1, 13);
}

}  // namespace

// ---- bulletins ----

void storeBulletin(std::string_view field, std::string_view senderKey, std::string_view addressee) {
  std::string_view text = textFrom(field, 10);
  if (const size_t brace = text.find('{'); brace != std::string_view::npos) text = text.substr(0, brace);
  const Record80 entry = taggedEntry(senderKey, addressee, text);

  const int count = std::clamp(app.bulletinCount, 0, kBulletinsKept);
  int insertAt = 1, sameTag = 0;
  for (int i = 1; i <= count; ++i) {
    const Record80& listed = app.bulletinList[i];
    if (listed == entry) return;  // heard before
    if (col(listed, 1, kTagWidth) == col(entry, 1, kTagWidth)) {
      sameTag = i;  // the same bulletin resent or changed
      break;
    }
    if (listed.view() < entry.view()) insertAt = i + 1;
  }
  if (sameTag > 0) {
    app.bulletinList[sameTag] = entry;
  } else {
    if (insertAt > kBulletinsKept) return;  // sorts after a full list: not kept
    app.bulletinCount = std::min(count + 1, kBulletinsKept);
    for (int j = app.bulletinCount; j > insertAt; --j) app.bulletinList[j] = app.bulletinList[j - 1];
    app.bulletinList[insertAt] = entry;
  }
  app.newBulletin = true;
}

void showBulletins() {
  clearScreen();
  app.currentScreen = "BLTNS";
  app.messageScreenShown = false;
  drawLine(0, 0, kScreenWidth - 1, static_cast<int>(kBannerPixels * app.verticalScale), 13,
           LineShape::FilledBox);
  printAt(2, 3, " BULLETINS OF GENERAL INTEREST  ");
  printAt(2, 52, " alt-E to ERASE Bltns ");

  const int count = std::clamp(app.bulletinCount, 0, kBulletinsKept);
  // A blank line before each new sender, as long as the page holds them.
  int senders = 0;
  for (int i = 2; i <= count; ++i)
    if (col(app.bulletinList[i], 1, 4) != col(app.bulletinList[i - 1], 1, 4)) ++senders;
  const bool gaps = count + senders <= kLastFreeRow - kFirstBulletinRow + 1;
  int row = kFirstBulletinRow;
  for (int i = 1; i <= count && row <= kLastFreeRow; ++i) {
    if (gaps && i > 1 && col(app.bulletinList[i], 1, 4) != col(app.bulletinList[i - 1], 1, 4)) ++row;
    printAt(row++, 1, app.bulletinList[i].view());
  }
  app.newBulletin = false;
}

void eraseBulletins() {
  app.bulletinCount = 0;
  showBulletins();
}

void newBulletinAlert(bool fromKey) {
  if (!app.newBulletin || std::fabs(clockSeconds() - app.bulletinAlertTime) <= kAlertEvery) return;
  printAt(1, 18, " NEW BULLETIN! CK B-PAGE ");
  drawLine(132, 0, 346, static_cast<int>(14 * app.verticalScale), 13, LineShape::Box);
  if (!app.beepsOff) {
    playTone(200, 3);
    playTone(700, 3);
    if (fromKey) playTone(1500, 3);
  }
  app.bulletinAlertTime = clockSeconds();
}

// ---- the MAIL ring ----

void logMail(std::string_view field, std::string_view senderKey, std::string_view addressee) {
  if (upperCaseEquals(midText(field, 10, 4), ":ACK")) return;
  const std::string_view text = trimRightView(midText(field, 10, kMailText));
  for (int i = 1; i <= kMailRingUsed; ++i) {
    // Logged already: the same text, then only blanks.
    const std::string_view logged = col(app.mailRing[i], 10, 80);
    if (startsWith(logged, text) && trimmedLength(logged) == text.size()) return;
  }
  app.mailIndex = std::clamp(app.mailIndex, 0, kMailRingUsed) % kMailRingUsed + 1;
  app.mailRing[app.mailIndex] = taggedEntry(senderKey, addressee, text);
  if (app.currentScreen == "MAIL") printMailRing();
  if (app.currentScreen == "VIEW") boxRows(23, 23, 0, kScreenWidth - 1, 13);
}

void mailTimeTick() {
  app.mailIndex = std::clamp(app.mailIndex, 0, kMailRingUsed);
  // Two ticks in a row leave one: the newest tick is brought up to date.
  if (app.mailIndex == 0 || !isTimeTick(app.mailRing[app.mailIndex]))
    app.mailIndex = app.mailIndex % kMailRingUsed + 1;
  app.mailRing[app.mailIndex].assign("TIME*TICK:" + dateText() + " " + timeText());
  if (app.currentScreen == "MAIL") printMailRing();
}

void showMail() {
  clearScreen();
  app.currentScreen = "MAIL";
  app.messageScreenShown = false;
  printMailRing();
}
