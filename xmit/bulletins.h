// Bulletins and the MAIL ring: the sorted list of bulletins heard (and sent), its screen and its
// alert, and the ring of traffic between other stations with its hourly time ticks. Writes
// app.bulletinList, bulletinCount, newBulletin, bulletinAlertTime, mailRing and mailIndex. Called
// by the message handling, the key handler (B, R, Alt-E) and the housekeeping pass.
#pragma once

#include <string_view>

// A bulletin in the older layout (BLNn     :text{N) from `senderKey` to `addressee`: entered in
// text order under its tag (the sender's last 4 characters, ">", the addressee's last 4), text
// without its number. The same tag replaces its entry; a full list drops its last entry, and a
// bulletin that sorts after all 23 is not kept. A new or changed one sets app.newBulletin.
void storeBulletin(std::string_view field, std::string_view senderKey, std::string_view addressee);
// B: the BULLETINS screen ("BLTNS"), a blank line between senders; clears app.newBulletin.
void showBulletins();
// Alt-E on the BULLETINS screen: the list emptied, the screen drawn again.
void eraseBulletins();
// " NEW BULLETIN! CK B-PAGE " on row 1 with its tones, at most every 10 s while a new bulletin is
// flagged; after a key (fromKey) with a third tone.
void newBulletinAlert(bool fromKey);

// Traffic between other stations (older layout) into the MAIL ring, unless it is an
// acknowledgement or the same text is in the ring already. Printed at once on the MAIL screen.
void logMail(std::string_view field, std::string_view senderKey, std::string_view addressee);
// The hourly tick: "TIME*TICK:" + date + time as the newest entry (a tick right after a tick
// replaces it).
void mailTimeTick();
// R: the MAIL screen ("MAIL"), the ring oldest first with the reading banner.
void showMail();
