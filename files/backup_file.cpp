// The quit screen, the stop from outside, and the backup written on the way out.
#include "files/backup_file.h"

#include <cctype>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "tnc/tnc_control.h"

// Nothing is saved yet: the quit screen then says so instead of promising BACKUP.BK.
constexpr bool kBackupWritten = false;

void saveBackup(const std::string&) {}

bool quitWithBackup() {
  clearScreen();
  if (kBackupWritten) {
    printLine(" All current data will be saved in BACKUP.BK for re-Load using the FILE-LOAD");
    printLine(" command.  To also save a Track History and Beacon log, you must give a name");
    printLine(" other than BACKUP or do a FILE-SAVE before you Quit, so that unique BK, LOG");
    printLine(" and HST files are saved.  Filenames include the date/time as follows:");
    printLine("");
    printLine("       BKddhhmm.BK,      BLddhhmm.LOG     and     TKddhhmm.HST");
  } else {
    showNotYetBuilt("backups (quitting saves nothing)");
    app.heldNotice.clear();  // a resumed station does not repeat it
  }
  printAt(10, 1, " Hit RETURN to go back to program.  Hit Q to quit..");
  std::string key;
  while ((key = readKey()).empty()) {
    // Closing the window again while the question stands confirms it.
    if (takeCloseRequest()) {
      key = "Q";
      break;
    }
    waitFor(0.05, [] { return keyWaiting() || closeRequestPending(); });
  }
  if (key.size() != 1 || std::toupper(static_cast<unsigned char>(key[0])) != 'Q') return false;
  if (app.tncPresent) restoreTncOnQuit();
  saveBackup("BACKUP.BK");
  endProgram(0);
}

void stopWithBackup() {
  // Before the ports are open (the first-run questions) there is no TNC to give back.
  if (app.tncPresent && portKind(kTncChannel) != PortKind::None) restoreTncOnQuit(false);
  saveBackup("BACKUP.BK");
  endProgram(0);
}
