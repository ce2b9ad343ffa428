// What the KISS link tells the operator on row 1: the KISS TNC away, back, packets given up (at
// column 60, where the TNC notices stand), and the warning that a text-mode TNC port receives KISS
// frames, naming the port text to use instead. Called by the KISS TNC and the TNC line reader.
#pragma once

#include <string>
#include <string_view>

// The away notice: " KISS TNC away", or with packets given up " TNC away,3 unsent".
std::string kissAwayNotice(int unsent);
// The notice of the link back: " KISS TNC back", or " TNC back,3 unsent" when packets were given up.
std::string kissBackNotice(int unsent);
constexpr const char* kKissBadCallNotice = " KISS: bad call sign";
// Shows a notice at row 1, column 60 in a box of a colour (its 21 columns blanked first).
void showKissNotice(std::string_view text, int colour);
// Whether row 1 shows the notice now (the top status line of the housekeeping pass replaces it).
bool kissNoticeShown(std::string_view text);

// The port text that reaches the same TNC through KISS: "kisstcp:HOST:PORT" for "tcp:HOST:PORT",
// "kiss:DEVICE:BAUD" for a device.
std::string kissPortTextFor(std::string_view portText, std::string_view baud);
// Looks at bytes a text-mode TNC port received: KISS framing among them (FEND and a data command)
// puts "TNC speaks KISS? Use kisstcp:..." on row 1 and, once per port text, on standard error.
void watchForKissFraming(std::string_view bytes);
