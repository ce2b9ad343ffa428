// The configuration file as the operator (or a half-written disk) may leave it: read, then used as
// start-up and the first minutes use it (the view chosen and drawn, the status lines, the
// housekeeping pass with its transmit schedule), then written back. What the writer writes reads
// back to the same settings: writing them a second time gives the same file (the load time
// stamped into line 1 aside).
//
// Input: the bytes of CFIG62.VEX. The ports it names are not opened.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/main_loop.h"
#include "base/app_state.h"
#include "files/config_file.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "map/map_view.h"
#include "platform/console.h"
#include "platform/console_state.h"

namespace {

// The file as written, but for the load time the reader stamps into line 1 (columns 11-16), which
// follows the clock settings in force when it is read.
std::string configBytes() {
  std::vector<std::string> lines;
  readTextFile(app.configFileName, lines);
  if (!lines.empty() && lines[0].size() >= 16) lines[0].replace(10, 6, "------");
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

void writeBack() {
  consoleState().keys.push_back("\r");  // the extension question: the same file
  writeConfig();
}

}  // namespace

FUZZ_TARGET(config) {
  freshStation();
  writeStationFile(app.configFileName, data);
  runStep("reading", readConfig);
  runStep("the view", selectMap);
  advanceVirtualClock(6);
  runStep("housekeeping", housekeepingPass);
  runStep("writing", writeBack);
  const std::string written = configBytes();
  runStep("reading what was written", readConfig);
  runStep("writing again", writeBack);
  const std::string again = configBytes();
  if (written != again) {
    std::fprintf(stderr, "fuzz: config: written again differently:\n%s\n----\n%s\n", written.c_str(),
                 again.c_str());
    std::abort();
  }
}
