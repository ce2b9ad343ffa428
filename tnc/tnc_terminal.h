// The terminals: the operator talks to the TNC (or the GPS behind the shared port) directly, the
// connect notice of another station opens that terminal by itself (connected mode), and a simpler
// terminal talks to the device on the second port. Called by the dispatcher and the COMM menu; the
// main loop is suspended while a terminal runs.
#pragma once

#include <string_view>

// The TNC terminal. kind "T" (the TNC) or "G" (the GPS on the shared port: DTR low while it runs);
// banner is the text that opened it ("Entering CMD: mode...", "Entering HSP: mode..." or the TNC's
// "*** CONN..." notice, which also sends "K" so that typed text goes to the other station). Keys
// go to the TNC as typed; Esc (or no key and no byte for 120 + 120 x hfFactor s) leaves and returns
// the TNC to monitoring ("D" and "CONV"), Alt-X leaves it as it is. Sets app.terminalActive while
// it runs; with no TNC it sets only that.
void tncTerminal(std::string_view kind, std::string_view banner);

// The second-port terminal: typed lines go to the GPS, weather station or DF unit (Enter adds a
// line feed), what it sends is shown; Esc leaves. Refused when no second-port device is configured.
void auxTerminal();
