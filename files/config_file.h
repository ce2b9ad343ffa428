// The configuration file \CFIG62.<ext> and the first-run questionnaire that stands in for it. This
// module owns the file's line layout (one setting per line, read and written in the same order) and
// the questions asked when the file is missing. Start-up calls the reader and the questionnaire,
// SETUP S calls the writer, and the GPS menu and the questionnaire ask the second-port periods.
#pragma once

#include <string>

// Sets app.configFileName to "\CFIG62." + the 3 characters after the first "/" (else "VEX").
void chooseConfigFileName(const std::string& commandLine);

// Loads the settings from app.configFileName; a missing (53) or short (62) file leaves the rest.
// The feed's passcode comes from its own file beside it, \FEEDPASS.<ext>, when there is one.
void readConfig();

// Asks the extension, writes every setting to app.configFileName, sets savedView, redraws row 23.
// The feed's passcode goes to \FEEDPASS.<ext> (mode 0600), never into the configuration.
void writeConfig();

// Asks a 3-character extension ("" = VEX, a leading "/" dropped) and sets app.configFileName.
void askConfigExtension();

// Asks call sign, TNC, clock, time zone and second device; builds the own records. Memory only.
void firstRunQuestions(const std::string& version);

// Asks the second-port refresh and transmit periods (each kept at its minimum) in the prompt box.
void enterAuxPeriods();
