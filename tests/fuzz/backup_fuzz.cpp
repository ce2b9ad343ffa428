// A backup file (BAKS\BACKUP.BK) as a disk or an editor may leave it: loaded (or appended to the
// stations already heard) through FILE Load, then shown on every list screen, in the message
// window and on the map. What is written back reads back the same: a backup of the loaded lists,
// loaded into a fresh station and written again, gives the same lines.
//
// Input: one option byte (Append instead of Load: 1; a few stations heard first: 2), then the
// bytes of the file.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "files/backup_file.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "map/map_view.h"
#include "packets/list_screens.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console_state.h"
#include "xmit/messages.h"

namespace {

const char* const kHeard[] = {
    "W0DEMO>VEXA,RELAY*:!3858.30N/09514.12W-PHG5130/Lawrence ARC demo station",
    "K0ROAM-9>VEXA,RELAY*,WIDE:@151158/3857.40N/09513.50W>090/045/Eastbound on K-10",
    "K0ROAM-9>VEXA,RELAY*:ACCIDENT *151158/3857.00N/09509.60W!Crash on K-10, lane blocked",
    "W0DEMO>VEXA,RELAY*:N0CALL   :Welcome to the VEXA demo!{1",
    "KA0WXST>VEXA,RELAY*:@151858z3855.80N/09521.00W_220/008/T076/R00/P02/U-II(auto)",
};

}  // namespace

FUZZ_TARGET(backup) {
  const unsigned options = takeOptionByte(data);
  freshStation();
  if (options & 2)
    for (const char* line : kHeard) processMonitorLine(line);
  writeStationFile("BAKS\\BACKUP.BK", data);
  consoleState().keys = {"B", "\r"};
  bool loaded = false;
  runStep("loading", [&] { loaded = loadBackup((options & 1) ? BackupMode::Append : BackupMode::Load); });
  runStep("LATEST", [] { showLatestScreen(true); });
  runStep("POSITIONS", showPositScreen);
  runStep("ALL", showAllScreen);
  runStep("HEARD", showHeardScreen);
  runStep("the message window", drawMessageWindow);
  runStep("the map", showMapScreen);
  if (!loaded) return;

  const std::vector<std::string> written = backupLines();
  freshStation();
  runStep("loading what was written", [&] { readBackup(written, BackupMode::Load); });
  const std::vector<std::string> again = backupLines();
  if (written != again) {
    std::fprintf(stderr, "fuzz: backup: written again differently:\n");
    for (size_t i = 0; i < std::max(written.size(), again.size()); ++i)
      std::fprintf(stderr, "%s\n  %s\n", i < written.size() ? written[i].c_str() : "-",
                   i < again.size() ? again[i].c_str() : "-");
    std::abort();
  }
}
