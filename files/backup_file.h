// Backup files of the whole station database, and the quit command that saves BACKUP.BK.
#pragma once

#include <string>

// Saves the lists to a backup file of the BAKS directory.
void saveBackup(const std::string& name);
// The quit screen: Q restores the TNC, saves BACKUP.BK and ends the program (never returns then);
// any other key returns false.
bool quitWithBackup();
// A stop asked for from outside (SIGTERM, SIGINT, SIGHUP), at any prompt or wait: the quit
// sequence without its questions (the beacon answer is the empty one, 120) when the TNC port is
// open, BACKUP.BK, exit status 0. Start-up installs it as the platform's stop handler.
[[noreturn]] void stopWithBackup();
