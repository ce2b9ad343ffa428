// The TNC terminal: the operator talks to the TNC directly, and connected mode opened by the
// connect notice. Called by the dispatcher and the OPERATIONS menu.
#pragma once

#include <string_view>

// Connected mode: the TNC terminal opened by the connect notice ("*** CONN").
void tncTerminal(std::string_view kind, std::string_view banner);
