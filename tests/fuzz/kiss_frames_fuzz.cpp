// Bytes from a KISS TNC: the KISS decoder in pieces of any size, the AX.25 UI frame decoder, the
// KISS TNC's interpreter that turns heard frames into monitor lines, and those lines through the
// dispatcher. Every heard frame gives one line that reads back as the same frame.
//
// Input: one option byte (the size of the pieces the bytes arrive in, 0 = all at once), then the
// bytes of the link.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/app_state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "tnc/ax25_frame.h"
#include "tnc/kiss_framing.h"
#include "tnc/kiss_tnc.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "fuzz: kiss_frames: %s\n", why.c_str());
  std::abort();
}

// "FROM>TO,DIGI1*,DIGI2:info" as the frame it came from (the repeated marks left off).
TncFrame frameOfLine(const std::string& line) {
  TncFrame frame;
  const size_t colon = line.find(':');
  const size_t arrow = line.find('>');
  frame.source = line.substr(0, arrow);
  std::string rest = line.substr(arrow + 1, colon - arrow - 1);
  frame.info = line.substr(colon + 1);
  size_t start = 0;
  for (bool first = true;; first = false) {
    const size_t comma = rest.find(',', start);
    std::string call = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!call.empty() && call.back() == '*') call.pop_back();
    if (first) frame.destination = call;
    else frame.digipeaters.push_back(call);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return frame;
}

std::string withoutRepeatedMarks(const std::string& line) {
  const size_t colon = line.find(':');
  std::string header = line.substr(0, colon);
  std::erase(header, '*');
  return header + line.substr(colon);
}

}  // namespace

FUZZ_TARGET(kiss_frames) {
  const size_t piece = takeOptionByte(data);
  freshStation();

  // The decoder and the UI frame decoder on their own: one line per frame, no line end inside.
  KissDecoder decoder;
  std::string_view rest = data;
  while (!rest.empty()) {
    const size_t n = piece == 0 ? rest.size() : std::min(piece, rest.size());
    for (const KissFrame& frame : kissDecode(decoder, rest.substr(0, n))) {
      if (frame.data.size() + 1 > kKissFrameLimit) fail("a frame past the limit was kept");
      std::string line;
      if (frame.command != kKissDataCommand || !decodeUiFrame(frame.data, line)) continue;
      if (line.find_first_of("\r\n") != std::string::npos) fail("a line end inside " + line);
      const size_t arrow = line.find('>'), colon = line.find(':');
      if (arrow == std::string::npos || colon == std::string::npos || arrow > colon)
        fail("no monitor line: " + line);
      std::string bytes, error, again;
      if (!encodeUiFrame(frameOfLine(line), bytes, error)) fail("cannot send again " + line + ": " + error);
      if (!decodeUiFrame(bytes, again) || again != withoutRepeatedMarks(line))
        fail("read back as " + again + " instead of " + line);
    }
    rest.remove_prefix(n);
  }

  // The KISS TNC in front of the program, then the program's reading of what it printed.
  KissTnc kiss;
  kissStart(kiss, kTncChannel);
  kissWrite(kiss, "CONV\r");  // as the TNC's set-up leaves it: monitoring in converse mode
  rest = data;
  std::string printed = kissTake(kiss);
  while (!rest.empty()) {
    const size_t n = piece == 0 ? rest.size() : std::min(piece, rest.size());
    kissReceived(kiss, rest.substr(0, n));
    printed += kissTake(kiss);
    rest.remove_prefix(n);
  }
  scriptInput(kTncChannel) = printed;
  runStep("the heard frames", receiveMonitorLines);
}
