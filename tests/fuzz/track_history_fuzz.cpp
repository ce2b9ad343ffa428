// A track-history file (HSTS\TK*.HST) chosen for FILE Replay: read, and replayed record by record
// on the map, every station or only the one whose callsign is typed (the map following it), with
// the replay's keys pressed on the way.
//
// Input: one option byte (follow the callsign of the first record: 1; the replay keys Fast, a
// zoom out, Calls and Grid pressed on the first records: 2), then the bytes of the file.
#include <algorithm>
#include <string>
#include <string_view>

#include "base/app_state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "map/track_replay.h"
#include "platform/console.h"
#include "platform/console_state.h"

FUZZ_TARGET(track_history) {
  const unsigned options = takeOptionByte(data);
  freshStation();
  writeStationFile("HSTS\\TK151200.HST", data.substr(0, 16384));
  auto& keys = consoleState().keys;
  const auto type = [&](std::string_view text) {
    for (char ch : text) keys.emplace_back(1, ch);
    keys.emplace_back("\r");
  };
  type("TK151200");  // the file
  type((options & 1) ? data.substr(0, std::min<size_t>(9, data.find_first_of(" \r\n"))) : "");
  if (options & 2)
    for (const std::string& key : {std::string("F"), extendedKey(scan::kPgUp), std::string("C"), std::string("G")})
      keys.push_back(key);
  runStep("the replay", [] { replayFromFile(); });
}
