// The digipeater paths: the table of up to 13 stored UNPROTO paths and its menu, the advice page
// shown before the U key's path prompt, and turning the own TNC into a WIDE digipeater. Called by
// OPERATIONS D, the U key and SETUP W. Writes app.pathTable, app.unprotoPath, app.tncAlias and the
// note in the own P-list record.
#pragma once

#include <string_view>

// Entry i (1..13) of app.pathTable reads its key letter, ":" and the path; an empty entry holds
// only spaces. The key letters in table order:
constexpr std::string_view kPathKeyLetters = "NESW1234BDHOR";

// OPERATIONS D: the menu of stored paths. saVe stores app.unprotoPath under the key letter asked
// for; List shows the stored entries; any other letter sets the TNC's path to the first entry that
// begins with it (or says that none is saved under it). Redraws the flag line.
void pathTableMenu();

// The U key, before the path prompt: the page of advice on choosing a path (one for HF, one for
// VHF). currentScreen "VIA".
void showPathAdvice();

// SETUP W: explains the WIDE alias and, on Y, sets "MYA WIDE" in the TNC, app.tncAlias = "WIDE" and
// the own record's note from column 45 (its symbol shows green). A TNC initialisation undoes it.
void setWideAlias();
