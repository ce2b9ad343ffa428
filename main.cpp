// The vexa program: reads the options, starts the platform (window or headless script run) and
// runs the station until it ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/demo.h"
#include "app/dispatch_bench.h"
#include "app/startup.h"
#include "base/app_state.h"
#include "platform/console.h"
#include "platform/serial.h"

// Turns the command line into one run of the station, or of the dispatcher benchmark, and returns
// the process exit code. One pass over the arguments fills PlatformOptions and a few locals, while
// port and device choices go straight to their setters. Combinations are checked only after that
// pass, so they do not depend on the order of the options. A station run then settles its
// directory, starts the platform and the optional screen server, and hands control to startUp
// until the station ends. Wrong usage gives 2, a failed start 1.
static const char kUsage[] =
    "usage: vexa [options] [/XXX]\n"
    "  /XXX            use the configuration file CFIG62.XXX (default CFIG62.VEX)\n"
    "  --dir DIR       station directory (default $VEXA_HOME, else the current directory)\n"
    "  --tnc PORT      TNC port instead of the configured one: a device (/dev/ttyUSB0),\n"
    "                  COM1: or COM2:, tcp:HOST:PORT, kiss:DEVICE[:BAUD] or kisstcp:HOST[:PORT]\n"
    "                  (a KISS TNC), feed:HOST[:PORT] (the internet feed), sim (the\n"
    "                  simulated TNC) or NONE\n"
    "  --aux PORT      second port (GPS, weather station, DF unit) instead of the configured\n"
    "                  one: a device, COM1: or COM2:, tcp:HOST:PORT or NONE\n"
    "  --feed PORT     internet feed beside the TNC instead of the configured one:\n"
    "                  feed:HOST[:PORT] (port 14580 by default) or NONE\n"
    "  --com1 DEV      device behind COM1: (default $VEXA_COM1, else /dev/ttyS0)\n"
    "  --com2 DEV      device behind COM2: (default $VEXA_COM2, else /dev/ttyS1)\n"
    "  --scale N       window scale factor (default, and at most: the largest that fits)\n"
    "  --fullscreen    fill the screen\n"
    "  --cga           a display without the 640x350 mode (640x200, 16 colours)\n"
    "  --mono          a display with neither 16-colour mode (640x200, 2 colours)\n"
    "  --headless      no window: run a script in virtual time (needs --script, or --serve)\n"
    "  --script FILE   the script of a headless run (- = standard input)\n"
    "  --realtime      a script run on the real clock (to drive real devices)\n"
    "  --service       no window and no script: the station runs on the real clock until\n"
    "                  it is stopped (SIGTERM); needs a station directory with a configuration\n"
    "  --serve [ADDR:]PORT  serve the screen and keys to browsers on ADDR (default 127.0.0.1);\n"
    "                  with --headless no script is needed: the station runs on the real clock\n"
    "                  until it is stopped\n"
    "  --serve-token FILE  the token the browsers need, from FILE, which only its owner may\n"
    "                  read (default: a new one at each start)\n"
    "  --demo          the demo station: its own directory and the simulated TNC\n"
    "  --bench-dispatch FILE\n"
    "                  time the dispatcher on the monitor lines of FILE (headless, in a scratch\n"
    "                  station directory) and print lines per second and the peak memory\n"
    "  --screen MAP|OTHER\n"
    "                  the screen the benchmark runs on (default MAP)\n"
    "  --all-destinations\n"
    "                  the benchmark accepts packets to every destination (beacons not shown)\n"
    "  --help          this text\n";

// Each return after a successful startPlatform has stopPlatform before it, and a new early exit
// must do the same. Before that call a plain return is enough.
int main(int argc, char** argv) {
  PlatformOptions options;
  std::string commandLine;
  bool demo = false;
  bool service = false;  // headless on the real clock with no script: a station run by systemd
  std::string serveAt;    // --serve: where browsers reach the screen; "" = not served
  std::string tokenFile;  // --serve-token
  DispatchBenchOptions bench;
  // Set by --all-destinations as well as --screen, so the check after the loop catches either one
  // without a benchmark file.
  bool benchScreenGiven = false;
  // Takes i by reference and steps it onto the value, so the loop goes on after it. The value is
  // taken as it stands, even when it looks like an option: "--dir --demo" names a directory
  // "--demo". When no value follows, i has not moved, so the message still names the option.
  auto needValue = [&](int& i) -> const char* {
    if (i + 1 >= argc) {
      std::fprintf(stderr, "vexa: %s needs a value\n%s", argv[i], kUsage);
      std::exit(2);
    }
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--demo") {
      demo = true;
    } else if (arg == "--dir") {
      options.stationDir = needValue(i);
    } else if (arg == "--tnc") {
      setTncPortOverride(needValue(i));
    } else if (arg == "--aux") {
      setAuxPortOverride(needValue(i));
    } else if (arg == "--feed") {
      setFeedPortOverride(needValue(i));
    } else if (arg == "--com1") {
      setComDevice(1, needValue(i));
    } else if (arg == "--com2") {
      setComDevice(2, needValue(i));
    } else if (arg == "--scale") {
      options.scale = std::atoi(needValue(i));
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--cga") {
      options.cga = true;
    } else if (arg == "--mono") {
      options.cga = options.mono = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--script") {
      options.scriptPath = needValue(i);
    } else if (arg == "--realtime") {
      options.realtime = true;
    } else if (arg == "--serve") {
      serveAt = needValue(i);
    } else if (arg == "--serve-token") {
      tokenFile = needValue(i);
    } else if (arg == "--service") {
      service = options.headless = options.realtime = true;
    } else if (arg == "--bench-dispatch") {
      bench.file = needValue(i);
    } else if (arg == "--screen") {
      const std::string screen = needValue(i);
      if (screen != "MAP" && screen != "OTHER") {
        std::fprintf(stderr, "vexa: --screen takes MAP or OTHER\n");
        return 2;
      }
      bench.mapScreen = screen == "MAP";
      benchScreenGiven = true;
    } else if (arg == "--all-destinations") {
      bench.everyDestination = true;
      benchScreenGiven = true;
    } else if (!arg.empty() && arg[0] == '/') {
      // Arguments beginning with "/" are gathered in order, each with a space before it: "/VEX"
      // becomes " /VEX". A device path after --tnc or --com1 does not land here, because needValue
      // has already consumed it.
      commandLine += " " + arg;
    } else {
      std::fprintf(stderr, "vexa: unknown option %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  if (!tokenFile.empty() && serveAt.empty()) {
    std::fprintf(stderr, "vexa: --serve-token goes with --serve\n");
    return 2;
  }
  // A served headless station needs no script: it runs as a service does.
  if (options.headless && options.scriptPath.empty() && !serveAt.empty())
    service = options.realtime = true;
  // After the step above, headless without realtime is left only for a run with a script:
  // "--headless --serve 8080" has become a service, while "--headless --script F --serve 8080"
  // stops here unless --realtime is given.
  if (!serveAt.empty() && options.headless && !options.realtime) {
    std::fprintf(stderr, "vexa: --serve needs the real clock: a script run with it takes --realtime\n");
    return 2;
  }
  if (benchScreenGiven && bench.file.empty()) {
    std::fprintf(stderr, "vexa: --screen and --all-destinations belong to --bench-dispatch\n");
    return 2;
  }
  // Branches off before the script check and the directory choice, so neither applies. The
  // platform gets fresh options with only headless set; --dir, --scale or --script on the same
  // line do not reach it.
  if (!bench.file.empty()) {
    PlatformOptions headless;
    headless.headless = true;
    if (!startPlatform(headless)) return 1;
    const int status = runDispatchBench(bench);
    stopPlatform();
    return status;
  }
  if (options.headless && options.scriptPath.empty() && !service) {
    std::fprintf(stderr, "vexa: --headless needs --script FILE\n");
    return 2;
  }
  // The order of the && keeps a directory given with --dir from being passed to
  // prepareDemoDirectory.
  if (demo && options.stationDir.empty() && prepareDemoDirectory(options.stationDir) != 0) return 1;
  if (options.stationDir.empty()) {
    const char* home = std::getenv("VEXA_HOME");
    // An empty VEXA_HOME counts as unset and gives the current directory.
    options.stationDir = home && *home ? home : ".";
  }
  if (!startPlatform(options)) return 1;
  // A service cannot answer the first-run questions: it needs a station that has been set up.
  if (service && !configFilePresent(commandLine)) {
    std::fprintf(stderr,
                 "vexa: %s holds no configuration; set the station up once in its window "
                 "(vexa --dir %s) and save it with Alt-S, S\n",
                 options.stationDir.c_str(), options.stationDir.c_str());
    stopPlatform();
    return 1;
  }
  catchStopSignals();
  // Started ahead of startUp because that call runs the station to its end; the server would
  // otherwise come up only afterwards.
  if (!serveAt.empty() && !startScreenServer(serveAt, tokenFile)) {
    stopPlatform();
    return 1;
  }

  int exitCode = 0;
  try {
    // The station ends either by startUp returning, which leaves exit code 0, or by a ProgramEnd
    // thrown somewhere below it, which carries the code. Both ways meet after the try block, so
    // closing steps belong there.
    startUp(commandLine);
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  finishScript();
  stopPlatform();
  return exitCode;
}
