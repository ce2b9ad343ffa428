// The folders and line form of the data files, and the writer of the log files.
#include "files/data_files.h"

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "platform/console.h"

void makeDataFolders() {
  for (std::string_view folder : {kBackupFolder, kTrackFolder, kBeaconLogFolder}) {
    // A name inside the folder resolves with code 76 (path not found) while the folder is missing.
    int code = 0;
    resolveFileName(std::string(folder) + "\\x", &code);
    if (code == 76) makeDirectory(folder);
  }
}

std::string inFolder(std::string_view folder, std::string_view name) {
  const bool asWritten = charAt(name, 2) == ':' || startsWith(name, "\\") || startsWith(name, ".");
  if (asWritten) return std::string(name);
  return std::string(folder) + "\\" + std::string(name);
}

std::string lineBytes(std::string_view text) {
  std::string line(text);
  for (char& ch : line)
    if (ch == '\r' || ch == '\n' || ch == '\x1a') ch = ' ';
  return line;
}

// Trimmed after the replacement, so a record that ends in such a byte is written as it reads back
// (and a file written from what it read is the same file).
std::string fileLine(std::string_view record) { return trimRight(lineBytes(record)); }

int writeLogFile(std::string_view fileName, const std::vector<std::string>& lines) {
  app.currentFileName = std::string(fileName);
  std::vector<std::string> all;
  if (fileExists(fileName)) {
    if (const int code = readTextFile(fileName, all); code != 0) return code;
  }
  all.insert(all.end(), lines.begin(), lines.end());
  return writeTextFile(fileName, all);
}

void appendToRow25(std::string_view note) {
  const std::string shown = trimRight(textRowText(25));
  if (shown.size() >= static_cast<size_t>(kTextColumns)) return;
  printAt(25, static_cast<int>(shown.size()) + 1,
          note.substr(0, static_cast<size_t>(kTextColumns) - shown.size()));
}
