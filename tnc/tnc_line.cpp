// The TNC line reader and its helpers: lines out with a carriage return, lines in with a time-out,
// the speed-scaled delay and the input flush. Used by TNC set-up, the dispatcher and the scheduler.
#include <cmath>

#include "core/app_state.h"
#include "core/console/console.h"
#include "tnc/serial.h"

void sendToTnc(std::string_view text) {
  std::string bytes(text);
  if (!(text.size() == 1 && text[0] == 3)) bytes += '\r';
  writeBytes(kTncChannel, bytes);
}

bool tncLineBuffered() { return app.tncLineBuffer.find('\r') != std::string::npos; }

std::string readTncLine(float timeout) {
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
      app.tncLineBuffer += readBytes(kTncChannel, waiting);
    } else {
      waitFor(0.05, [] { return bytesWaiting(kTncChannel) > 0; });
    }
  }
  size_t lead = 0;
  while (lead < line.size() && static_cast<unsigned char>(line[lead]) < 32) ++lead;
  return line.substr(lead);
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
  app.tncLineBuffer.clear();
  const long waiting = bytesWaiting(kTncChannel);
  if (waiting > 0) readBytes(kTncChannel, waiting);
}
