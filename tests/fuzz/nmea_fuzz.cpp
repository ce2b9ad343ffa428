// NMEA and ARNAV data: the own receiver on the second port (bursts of sentences, fixes set aside
// for their VTG, the clock set from the GPS, the street-map file), the same receiver on the TNC
// port in single-port mode, other stations' trackers sending raw NMEA in packets, and ARNAV
// packets; then a housekeeping pass, which stores a fix still set aside.
//
// Input: one option byte, then the bytes. Low two bits: the road (0 the second port, 1 the TNC port
// in single-port mode, 2 each line a tracker's packet "TRK1>GPS:" + line, 3 the first line an
// ARNAV packet and its other records on the TNC lines after it); the clock set from the GPS (4),
// the street-map file (8), DGPS (16), the clock on UTC (32).
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "base/app_state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "nav/gps_input.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "platform/serial.h"

FUZZ_TARGET(nmea) {
  const unsigned options = takeOptionByte(data);
  freshStation();
  app.gpsTimeSync = options & 4;
  app.streetsOutput = options & 8;
  app.dgpsMode = options & 16;
  app.clockIsUtc = options & 32;
  switch (options & 3) {
    case 0:
      app.gpsOnAux = true;
      portOpen(kAuxChannel, "script", "4800");
      scriptInput(kAuxChannel).assign(data);
      runStep("second-port bursts", [] {
        for (int burst = 0; burst < 64 && !scriptInput(kAuxChannel).empty(); ++burst) {
          const size_t before = scriptInput(kAuxChannel).size();
          readGps();
          if (app.pendingIndex >= 0) storePendingFix();
          if (scriptInput(kAuxChannel).size() == before) break;  // fewer bytes than a burst needs
        }
      });
      break;
    case 1:
      app.spmMode = true;
      scriptInput(kTncChannel).assign(data);
      runStep("single-port lines", receiveMonitorLines);
      break;
    case 2:
      runStep("tracker packets", [&] {
        for (const std::string& line : inputLines(data)) processMonitorLine("TRK1>GPS:" + line);
      });
      break;
    default: {
      // The first record comes in the packet, the others on the lines the TNC prints after it.
      app.arnavMode = true;
      const size_t end = data.find('\n');
      const std::vector<std::string> firstLine = inputLines(data.substr(0, end));
      const std::string first = firstLine.empty() ? "" : firstLine[0];
      scriptInput(kTncChannel).assign(end == std::string_view::npos ? "" : data.substr(end + 1));
      runStep("an ARNAV packet", [&] {
        processMonitorLine("TRK1>GPS:\x02" + first);
        receiveMonitorLines();
      });
    }
  }
  if (app.streetsOutput) runStep("the street-map file", writeStreetsFile);
  advanceVirtualClock(6);
  runStep("housekeeping", housekeepingPass);
}
