// The Morse sender, which sends nothing yet.
#include "base/morse.h"

void sendMorse(std::string_view) {}
