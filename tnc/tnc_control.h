// TNC set-up and control: opening the ports, initialising the TNC, the UNPROTO path, command mode
// before a beacon, and the quit sequence. Called by start-up, the key handler, the transmit
// scheduler and the quit command. The TNC is left in converse mode after every exchange.
#pragma once

// Opens the TNC port (and initialises the TNC) and the second port, sets the first transmit times
// and draws the status lines. Once, by start-up.
void openPorts();
// SETUP T: asks for the TNC port ("TNC port (COM1:), new port or Enter? "); any port text opens
// the TNC port on it (NONE: no TNC), Enter keeps it; then the TNC is initialised again. Writes
// app.tncPort, app.tncPresent (and app.transmitEnabled for NONE).
void setupTnc();
// The full command list of the TNC's family (TAPR-style, AEA, KAM), paced by tncDelay; sets
// app.tncAlias and blanks "WIDE" in columns 45-48 and 53-56 of the own P-list record. Start-up,
// SETUP T, Alt-I and the CONTROLS H/V items.
void initTnc();
// Asks the TNC for its UNPROTO path ("UN ") and stores the text after "VEXA VIA " in
// app.unprotoPath; a TNC that does not answer leaves the path as it was.
void readUnprotoPath();
// The U key and OPERATIONS U: shows the TNC's path, asks for a new one ("NONE" for none, empty
// to keep it), sets it in the TNC, reads it back and returns the TNC to converse mode.
void changeUnprotoPath();
// Command mode before a beacon (transmit scheduler): Ctrl-C, the transmission announcement, the
// "cmd:" check (" *TNC not respondng*" on row 1 when it is missing) and "MYCALL". Leaves the TNC in
// command mode for the caller's beacon commands.
void enterCommandMode();
// The quit sequence after Q was confirmed: the beacon question, "B E n", the notice of the changed
// parameters, the lines of RESTORE.TNC after its title, and "AUTOLF ON" ("ALFD ON" for an AEA).
// Without askBeacon (a stop signal) the question is not asked and takes its empty answer (120).
void restoreTncOnQuit(bool askBeacon = true);
// SETUP F, the internet feed. Server: asks for the feed beside the radio ("feed:HOST[:PORT]" or
// NONE) and opens it. Passcode: asks for the passcode of the own call (typed as stars, never
// shown); one that is not the call's is refused and the one before kept; NONE clears it. Filter:
// asks for the server's filter (DEFAULT: a range around the own position). Each change logs the
// feed in again. Write app.feedPort, app.feedPasscode and app.feedFilter.
void setupFeedServer();
void setupFeedPasscode();
void setupFeedFilter();
