// The Morse sender: texts announced in Morse on the speaker (new beacons, grid squares, DX spots,
// the CW COMMANDS test). It sends nothing over the radio. Called by the station lists, the locator
// decoder, the DX cluster and the CONTROLS menu; the callers test app.cwIdEnabled first.
#pragma once

#include <optional>
#include <string_view>

// The pattern of a character in the code table, one character per unit: "-" a tone unit, a space a
// silent unit (a dot "-", a dash "---", elements one silent unit apart; the space character is 8
// silent units). Letters in either case; nothing for characters outside the table.
std::optional<std::string_view> morsePattern(char ch);

// Clock ticks one unit lasts at app.cwSpeed words per minute: 15 / cwSpeed, the speed first raised
// to 5 when it is lower (app.cwSpeed keeps the raised value).
double morseUnitTicks();

// Plays the text at 800 Hz (three silent units after every character, characters outside the table
// skipped) and returns when it has been played, with " Paused - Sending CW" on row 1 meanwhile: no
// packet is read while it plays.
void sendMorse(std::string_view text);
