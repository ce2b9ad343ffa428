// Call sites of the TNC terminal that do nothing yet.
#include "tnc/tnc_terminal.h"

void tncTerminal(std::string_view, std::string_view) {}
