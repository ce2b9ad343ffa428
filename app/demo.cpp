// Preparing the demo station directory: the shipped files are copied into a per-user directory the
// first time, missing files are added later, and the traffic file (which the program never writes)
// is kept current. main calls it for --demo before the platform starts.
#include "app/demo.h"

#include <cstdio>
#include <cstdlib>

#include "platform/console.h"

int prepareDemoDirectory(const std::string& source, const std::string& target) {
  // The traffic file is only read by the program: it follows the shipped copy.
  const CopyResult copy = copyShippedTree(source, target, {"TRAFFIC.SIM"});
  if (copy.error) {
    std::fprintf(stderr, "vexa: cannot copy the demo station from %s to %s: %s: %s\n",
                 source.c_str(), target.c_str(), copy.failedOn.c_str(), copy.reason.c_str());
    return copy.failedOn == source ? 76 : 52;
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
  const std::string source = shippedDataDirectory("demo", "CFIG62.VEX");
  if (source.empty()) {
    std::fprintf(stderr, "vexa: the demo station's files are not installed\n");
    return 76;
  }
  dir = base + "/vexa-demo";
  return prepareDemoDirectory(source, dir);
}
