// The texts of the key window on the map (rows 1-3), scrolled by the cursor code.
#include "map/tracking.h"

#include <string>
#include <vector>

#include "base/app_state.h"

const std::vector<std::string>& helpWindowLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> v = {
        "VEXA KEYS",        "Enter hook stn",   "Ins move hooked",  "D delete hooked",
        "+/- next station", "G go to tracked",  "PgUp/Dn zoom",     "^PgUp/Dn zoom x8",
        "Home re-centre",   "End saved view",   "1-9 stored views", "Spc fresh map",
        "F9 all stations",  "A ALL list",       "L LATEST list",    "P POSITS list",
        "H HEARD log",      "V VIEW packets",   "B bulletins",      "R read mail",
        "S send message",   "X transmit now",   "U UNPROTO path",   "F FILE menu",
        "I INPUTS menu",    "M MAP menu",       "O OPERATIONS",     "W WX menu",
        "C CONTROLS",       "Alt-S SETUP",      "Alt-B beacon txt", "Q quit",
        "?/F1 help pages",  "Up/Dn scroll",
    };
    v.resize(kHelpWindowLines);  // 34..39 stay blank: the window never reaches them
    return v;
  }();
  return lines;
}
