// The frame around the map and list screens: the top status line (row 1), the status line (row 23),
// the flag line (row 24), the menu and message row (row 25), the prompt box used for every typed
// answer, and the channel-load meter. Called by start-up, the main loop, the key handler and all
// code that asks the operator something.
#pragma once

#include <string>
#include <string_view>

// Pixel row of the top and bottom of a text row (1-based), from the current row height.
int rowTop(int row);
int rowBottom(int row);
// A box around text rows first..last, pixels x1..x2, in a colour (0 erases it).
void boxRows(int firstRow, int lastRow, int x1, int x2, int colour);
// A whole row (the text cut or padded with blanks to 80 columns) in the current colours, and the
// box around it in a colour; cells that already show it are not drawn again.
void printRowInBox(int row, std::string_view text, int colour);
// Prints text at row, column (1-based) in the current colours.
void printAt(int row, int column, std::string_view text);
// Blanks `count` columns of a row from a column on.
void blankAt(int row, int column, int count);

// The prompt box on row 23: open, ask, close.
void openPromptBox();
void closePromptBox();
// Opens the prompt box, prints the question, reads the answer (kept in app.lastInput), closes it.
std::string askInPromptBox(std::string_view question);
// Opens the prompt box, prints the question and waits at most 20 s for one key; returns it
// upper-cased, "" for Enter or the time-out; closes the box.
std::string askOneKeyInPromptBox(std::string_view question);
// The same for a secret (a passcode): typed as stars, and not kept in app.lastInput.
std::string askSecretInPromptBox(std::string_view question);
// Waits at most `seconds` (plain clock difference) for one key, as readKey gives it; "" at the
// time-out.
std::string waitForKey(float seconds);
// Shows a menu on row 25 and waits at most 20 s for one key, upper-cased; Enter or the time-out
// give "". Stores the answer in app.lastKey.
std::string menuPrompt(std::string_view text);
// Waits for Enter, dropping other keys; the screens that end the program use it. The end of a
// script run while it waits ends the run as a failure (exit status 1).
void waitForEnter();
// Shows a text on row 25 inside a box of a colour (banners and warnings).
void showRow25(std::string_view text, int colour);
// A notice on row 25 in a yellow box that stays after the key's command redraws the screen: it is
// held in app.heldNotice, and the key handler shows it again after the command's own redraws.
void showHeldNotice(std::string_view text);

// Texts of the status lines, so they can be checked without drawing.
std::string statusLineText();
std::string flagLineText();   // also forces transmitEnabled off without a TNC or with a receive-only feed
std::string toGoText(float seconds);  // a transmit timer on the top status line

void drawStatusLine();  // row 23, then the flag line, then the status box
void drawFlagLine();    // row 24 and its box
void drawTopStatus();   // row 1; every housekeeping pass
// Row 1, columns 18-50 (between the cursor read-out and the counter box): why the TNC port (else the second port) is down,
// in plain words, in a colour-12 box; blanked once the ports work again. Called by drawTopStatus
// and by errorTrap for a port fault (code 57).
void drawPortNotice();
void measureChannelLoad();  // every 15 s from the housekeeping pass
void showResumed();     // after a cancelled quit
void showViewBanner();  // the VIEW mode banner on row 25
