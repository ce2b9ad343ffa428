// Backup files of the whole station database, and the quit command that saves BACKUP.BK.
#pragma once

#include <string>

// Saves the lists to a backup file of the BAKS directory.
void saveBackup(const std::string& name);
// The quit screen: Q restores the TNC, saves BACKUP.BK and ends the program (never returns then);
// any other key returns false.
bool quitWithBackup();
