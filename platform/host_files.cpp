// Files named by host paths rather than by program names: a text file given on the command line
// read a block of lines at a time, and scratch directories that stand in for a station directory
// for a run that must leave nothing behind. Used by the dispatcher benchmark.
#include "platform/console_state.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

bool readHostLines(const std::string& path, size_t blockLines,
                   const std::function<void(const std::vector<std::string>&)>& each) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<std::string> block;
  block.reserve(blockLines);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    block.push_back(line);
    if (block.size() >= blockLines) {
      each(block);
      block.clear();
    }
  }
  if (!block.empty()) each(block);
  return !in.bad();
}

std::string makeScratchDirectory() {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "vexa-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) return "";
  return pattern;
}

void removeScratchDirectory(const std::string& dir) {
  if (dir.empty()) return;
  std::error_code ec;
  fs::remove_all(dir, ec);
}
