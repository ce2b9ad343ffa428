// The TNC line reader and its helpers: lines out with a carriage return, lines in with a time-out,
// the speed-scaled delay and the input flush. Used by TNC set-up, the dispatcher and the scheduler.
// Monitor lines the TNC prints while the program waits for a command reply are held in
// app.heldTncLines and handed to the dispatcher first, so no packet is lost to a beacon exchange.
#include "tnc/tnc_line.h"

#include <cmath>

#include "base/app_state.h"
#include "platform/console.h"
#include "tnc/kiss_notices.h"

namespace {

// Monitor lines held during a command exchange: as many as the receive buffer holds, or for the
// feed on the TNC port (lines arriving as fast as the program takes them) four times as many, which
// covers a full receive buffer and a full line buffer ahead of the reply.
size_t heldLinesLimit() {
  return portKind(kTncChannel) == PortKind::Feed ? 4 * kTncBufferSize : kTncBufferSize;
}

// A monitor line held for the dispatcher; the oldest give way when too many pile up.
void holdLine(std::string_view line) {
  app.heldTncLines.append(line);
  app.heldTncLines += '\r';
  const size_t limit = heldLinesLimit();
  if (app.heldTncLines.size() > limit)
    app.heldTncLines.erase(0, app.heldTncLines.find('\r', app.heldTncLines.size() - limit) + 1);
}

}  // namespace

void sendToTnc(std::string_view text) {
  std::string bytes(text);
  if (!(text.size() == 1 && text[0] == 3)) bytes += '\r';
  writeBytes(kTncChannel, bytes);
  // The feed beside the radio follows the same commands, and so sends the same own packets.
  if (portKind(kFeedChannel) == PortKind::Feed) writeBytes(kFeedChannel, bytes);
}

void sendTncCommand(std::string_view text) {
  sendToTnc(text);
  tncDelay(0.02f);
}

bool tncLineBuffered() {
  return !app.heldTncLines.empty() || app.tncLineBuffer.find('\r') != std::string::npos;
}

// One line from the port (or the partial line at the time-out), leading control bytes removed.
static std::string readPortLine(float timeout) {
  const float start = clockSeconds();
  std::string line;
  for (;;) {
    if (std::fabs(clockSeconds() - start) >= timeout) {
      line = app.tncLineBuffer;
      app.tncLineBuffer.clear();
      break;
    }
    const auto cr = app.tncLineBuffer.find('\r');
    if (cr != std::string::npos) {
      line = app.tncLineBuffer.substr(0, cr);
      app.tncLineBuffer.erase(0, cr + 1);
      break;
    }
    const long waiting = bytesWaiting(kTncChannel);
    if (waiting > 0) {
      const std::string bytes = readBytes(kTncChannel, waiting);
      watchForKissFraming(bytes);
      app.tncLineBuffer += bytes;
    } else {
      waitFor(0.05, [] { return bytesWaiting(kTncChannel) > 0; });
    }
  }
  size_t lead = 0;
  while (lead < line.size() && static_cast<unsigned char>(line[lead]) < 32) ++lead;
  return line.substr(lead);
}

std::string readTncLine(float timeout) {
  if (!app.heldTncLines.empty()) {
    const auto cr = app.heldTncLines.find('\r');
    std::string line = app.heldTncLines.substr(0, cr);
    app.heldTncLines.erase(0, cr == std::string::npos ? cr : cr + 1);
    return line;
  }
  return readPortLine(timeout);
}

bool isMonitorLine(std::string_view line) {
  const auto gt = line.find('>');
  if (gt < 3 || gt > 10) return false;  // also when there is no ">"
  return line.substr(0, gt).find(':') == std::string_view::npos &&
         line.find(':', gt) != std::string_view::npos;
}

std::string readTncReply(float timeout) {
  const float start = clockSeconds();
  for (;;) {
    const float left = timeout - std::fabs(clockSeconds() - start);
    std::string line = readPortLine(std::max(left, 0.0f));
    const bool prompt = line.rfind("cmd:", 0) == 0;
    const std::string_view body = std::string_view(line).substr(prompt ? 4 : 0);
    if (!isMonitorLine(body)) return line;
    holdLine(body);
    if (prompt) return "cmd:";
    if (left <= 0) return "";
  }
}

void tncDelay(float seconds) {
  if (seconds < 0.1f) {
    if (app.tncBaud == "4800") seconds *= 2;
    else if (app.tncBaud == "2400") seconds *= 4;
    else if (app.tncBaud <= "1200") seconds *= 8;
  }
  waitSeconds(seconds);
}

void flushTncInput() {
  if (!app.tncPresent) return;
  tncDelay(0.01f);
  std::string bytes;
  bytes.swap(app.tncLineBuffer);
  const long waiting = bytesWaiting(kTncChannel);
  if (waiting > 0) bytes += readBytes(kTncChannel, waiting);
  if (portKind(kTncChannel) != PortKind::Feed) return;
  // The feed's lines are other stations' packets, not a TNC's chatter: they stay for the dispatcher.
  for (size_t from = 0, cr; (cr = bytes.find('\r', from)) != std::string::npos; from = cr + 1) {
    std::string_view line = std::string_view(bytes).substr(from, cr - from);
    while (!line.empty() && static_cast<unsigned char>(line.front()) < 32) line.remove_prefix(1);
    if (line.substr(0, 4) == "cmd:") line.remove_prefix(4);
    if (isMonitorLine(line)) holdLine(line);
  }
}
