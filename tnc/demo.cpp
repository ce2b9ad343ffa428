// Preparing the demo station directory: the shipped files are copied into a per-user directory the
// first time, missing files are added later, and the traffic file (which the program never writes)
// is kept current. main calls it for --demo before the platform starts.
#include "tnc/demo.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

#ifndef VEXA_DATA_DIR
#define VEXA_DATA_DIR "data"
#endif

// Files the program only reads: refreshed whenever the shipped copy differs.
const char* const kReadOnlyFiles[] = {"TRAFFIC.SIM"};

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool isReadOnly(const fs::path& name) {
  for (const char* r : kReadOnlyFiles) {
    if (name == r) return true;
  }
  return false;
}

}  // namespace

int prepareDemoDirectory(const std::string& source, const std::string& target) {
  std::error_code ec;
  if (!fs::is_directory(source, ec)) {
    std::fprintf(stderr, "vexa: the demo files are missing (%s)\n", source.c_str());
    return 76;
  }
  fs::create_directories(target, ec);
  if (!fs::is_directory(target, ec)) {
    std::fprintf(stderr, "vexa: cannot make the demo directory %s\n", target.c_str());
    return 76;
  }
  for (const auto& entry : fs::recursive_directory_iterator(source, ec)) {
    const fs::path relative = fs::relative(entry.path(), source, ec);
    const fs::path to = fs::path(target) / relative;
    if (entry.is_directory()) {
      fs::create_directories(to, ec);
      continue;
    }
    const bool present = fs::exists(to, ec);
    if (present && !(isReadOnly(relative) && contents(entry.path()) != contents(to))) continue;
    fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::fprintf(stderr, "vexa: cannot copy %s to %s: %s\n", entry.path().c_str(), to.c_str(),
                   ec.message().c_str());
      return 52;
    }
  }
  return 0;
}

int prepareDemoDirectory(std::string& dir) {
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && xdg[0] == '/') base = xdg;
  else if (home && *home) base = std::string(home) + "/.local/share";
  if (base.empty()) {
    std::fprintf(stderr, "vexa: neither XDG_DATA_HOME nor HOME is set; no place for the demo\n");
    return 76;
  }
  dir = base + "/vexa-demo";
  return prepareDemoDirectory(std::string(VEXA_DATA_DIR) + "/demo", dir);
}
