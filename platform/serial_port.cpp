// The channel table: one record per port (kind, descriptor or simulated TNC, receive buffer,
// modem-control register), the port-text rules, the receive buffers with their overflow rule, the
// fault rule (report 57, close, reopen at most every kReopenSeconds) and the second-port line reader.
// Private state of the serial layer; everything reaches it through serial.h.
#include "platform/serial.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/console.h"
#include "platform/serial_kinds.h"

namespace {

constexpr size_t kDrainLimit = 1 << 16;   // bytes taken from a descriptor per look
constexpr size_t kPendingLimit = 4096;     // bytes kept for a TCP connection being made
constexpr float kConnectSeconds = 10;      // a TCP connection not made by then has failed
constexpr float kAuxLineSeconds = 2;       // readAuxLine waits this long for a carriage return

struct SerialPort {
  PortKind kind = PortKind::None;
  std::string target;             // device path, or HOST:PORT
  std::string baud;
  int fd = -1;                    // open descriptor (Device, Tcp); -1 while closed
  bool connecting = false;        // a TCP connection is being made
  float connectStart = 0;
  std::string pendingOut;         // bytes written while connecting
  bool lost = false;              // the device failed and waits to be reopened (or reconnected)
  float lastAttempt = 0;          // clock of the last open attempt
  std::string lastReason;         // the fault last reported on standard error
  std::string fault;              // that fault in plain words for the screen; "" while open
  void* sim = nullptr;            // the simulated TNC (Sim), run through gSimulated
  std::string buffer;             // received bytes not yet taken
  size_t capacity = kTncBufferSize;
  int modemControl = 3;           // DTR and RTS as last set (the register of ports without lines)
};

SerialPort gPorts[3];
SimulatedPort gSimulated;       // the simulated TNC's operations, installed by the TNC layer
std::string gTncOverride;
std::string gAuxOverride;
std::string gComDevices[10];

SerialPort& port(int channel) { return gPorts[channel == kAuxChannel ? 2 : 1]; }

std::string trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

// Port texts are matched without regard to letter case ("com1:", "Sim").
std::string upperText(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// The port as the operator wrote it, for messages.
std::string label(const SerialPort& p) { return (p.kind == PortKind::Tcp ? "tcp:" : "") + p.target; }

PortError lostError(const SerialPort& p) {
  if (p.kind == PortKind::Tcp) return {label(p) + ": connection lost", "connection lost"};
  return {label(p) + ": device lost", "device lost (unplugged?)"};
}

// A fault goes to standard error once; the same fault again (every retry) is not repeated.
void note(SerialPort& p, const std::string& reason) {
  if (reason == p.lastReason) return;
  p.lastReason = reason;
  std::fprintf(stderr, "vexa: %s\n", reason.c_str());
}

void closeDescriptor(SerialPort& p) {
  if (p.fd < 0) return;
  watchDescriptor(p.fd, false);
  deviceClose(p.fd);
  p.fd = -1;
  p.connecting = false;
  p.pendingOut.clear();
}

// The device failed: closed now, tried again later, reported to the error handler as 57.
void lose(SerialPort& p, const PortError& error) {
  closeDescriptor(p);
  p.lost = true;
  p.lastAttempt = clockSeconds();
  p.fault = error.plain;
  note(p, error.detail);
  raiseError(57);
}

// The port works (a device opened, a connection made); after a fault that is said once.
void opened(SerialPort& p) {
  if (p.lost) std::fprintf(stderr, "vexa: %s open again\n", label(p).c_str());
  p.lost = false;
  p.lastReason.clear();
  p.fault.clear();
}

// One open attempt of a Device or Tcp port. Returns 0 or 57. A connection only being made is
// not open yet: ready() sees it through.
int attemptOpen(SerialPort& p) {
  PortError error;
  p.lastAttempt = clockSeconds();
  if (p.kind == PortKind::Tcp) {
    p.fd = tcpStart(p.target, error);
    p.connecting = p.fd >= 0;
    p.connectStart = clockSeconds();
  } else {
    p.fd = deviceOpen(p.target, p.baud, error);
  }
  if (p.fd < 0) {
    lose(p, error);
    return 57;
  }
  watchDescriptor(p.fd, true);
  if (p.kind == PortKind::Device) {
    opened(p);
    if (!error.detail.empty()) note(p, error.detail);  // opened, but at another speed
  }
  return 0;
}

bool retryDue(const SerialPort& p) {
  return p.lost && std::fabs(clockSeconds() - p.lastAttempt) >= kReopenSeconds;
}

// A Device or Tcp port usable for reading and writing now (reopened when its time has come).
bool ready(SerialPort& p) {
  if (p.fd < 0 && retryDue(p)) attemptOpen(p);
  if (p.fd < 0) return false;
  if (!p.connecting) return true;
  PortError error;
  const int state = tcpConnected(p.fd, p.target, error);
  if (state < 0) {
    lose(p, error);
    return false;
  }
  if (state == 0) {
    if (std::fabs(clockSeconds() - p.connectStart) > kConnectSeconds)
      lose(p, {label(p) + ": no answer", "no answer"});
    return false;
  }
  p.connecting = false;
  opened(p);
  std::string queued;
  queued.swap(p.pendingOut);
  if (!queued.empty() && !writeDescriptor(p.fd, queued, true)) {
    lose(p, {label(p) + ": connection lost", "connection lost"});
    return false;
  }
  return true;
}

// Moves what the source has into the receive buffer; keeps the newest bytes when it overflows.
void fill(int channel) {
  SerialPort& p = port(channel);
  if (p.kind == PortKind::None) return;
  std::string incoming;
  // In a script run the script's bytes for the channel join whatever else the port receives.
  if (p.kind == PortKind::Script || scriptRunActive()) incoming.swap(scriptInput(channel));
  if (p.kind == PortKind::Device || p.kind == PortKind::Tcp) {
    if (ready(p) && drainDescriptor(p.fd, incoming, kDrainLimit) == DrainResult::Lost)
      lose(p, lostError(p));
  } else if (p.kind == PortKind::Sim) {
    incoming += gSimulated.take(p.sim);
  }
  if (incoming.empty()) return;
  p.buffer += incoming;
  if (p.buffer.size() > p.capacity) {
    p.buffer.erase(0, p.buffer.size() - p.capacity);
    raiseError(69);
  }
}

// At the program's end every device gets its settings from before the open back.
void closeAll() {
  for (SerialPort& p : gPorts) closeDescriptor(p);
}

}  // namespace

std::string tncPortText(const std::string& configured) {
  return gTncOverride.empty() ? configured : gTncOverride;
}

std::string comDevicePath(const std::string& portText) {
  const std::string text = trimmed(portText);
  const std::string u = upperText(text);
  if (u.size() >= 4 && u.rfind("COM", 0) == 0 && std::isdigit(static_cast<unsigned char>(u[3])) &&
      (u.size() == 4 || (u.size() == 5 && u[4] == ':'))) {
    const int n = u[3] - '0';
    if (!gComDevices[n].empty()) return gComDevices[n];
    const std::string variable = "VEXA_COM" + std::to_string(n);
    const char* env = std::getenv(variable.c_str());
    if (env && *env) return env;
    return "/dev/ttyS" + std::to_string(n > 0 ? n - 1 : 0);
  }
  if (text.find('/') != std::string::npos) return text;
  return "/dev/" + text;
}

int portOpen(int channel, const std::string& portText, const std::string& baud) {
  static const bool closedAtExit = std::atexit(closeAll) == 0;
  (void)closedAtExit;
  portClose(channel);
  SerialPort& p = port(channel);
  // An opened port has DTR and RTS up.
  if (channel == kTncChannel) recordScriptModemLines(p.modemControl);
  p.capacity = channel == kAuxChannel ? kAuxBufferSize : kTncBufferSize;
  p.baud = trimmed(baud);
  const std::string& override = channel == kAuxChannel ? gAuxOverride : gTncOverride;
  const bool overridden = !override.empty();
  const std::string text = trimmed(overridden ? override : portText);
  if (scriptRunActive() && !overridden) {
    p.kind = PortKind::Script;
    return 0;
  }
  const std::string u = upperText(text);
  if (u.empty() || u == "NONE") return 0;
  if (u == "SCRIPT") {
    p.kind = PortKind::Script;
    return 0;
  }
  if (u.rfind("SIM", 0) == 0 && (u.size() == 3 || u[3] == ':') && gSimulated.open) {
    p.kind = PortKind::Sim;
    std::string error;
    p.sim = gSimulated.open(u.size() > 4 ? std::string_view(text).substr(4) : std::string_view(), error);
    if (!error.empty()) note(p, error);
    return 0;
  }
  if (u.rfind("TCP:", 0) == 0) {
    p.kind = PortKind::Tcp;
    p.target = text.substr(4);
  } else {
    p.kind = PortKind::Device;
    p.target = comDevicePath(text);
  }
  return attemptOpen(p);
}

void portClose(int channel) {
  SerialPort& p = port(channel);
  closeDescriptor(p);
  if (p.sim) gSimulated.close(p.sim);
  p = SerialPort{};
}

PortKind portKind(int channel) { return port(channel).kind; }

bool portDown(int channel) {
  const SerialPort& p = port(channel);
  return (p.kind == PortKind::Device || p.kind == PortKind::Tcp) && (p.fd < 0 || p.connecting);
}

PortFault portFault(int channel) {
  const SerialPort& p = port(channel);
  if (!portDown(channel) || p.fault.empty()) return {};
  return {label(p), p.fault};
}

bool portConnected(int channel) {
  const SerialPort& p = port(channel);
  switch (p.kind) {
    case PortKind::None: return false;
    case PortKind::Device:
    case PortKind::Tcp: return p.fd >= 0 && !p.connecting;
    default: return true;
  }
}

long bytesWaiting(int channel) {
  fill(channel);
  return static_cast<long>(port(channel).buffer.size());
}

std::string readBytes(int channel, long n) {
  fill(channel);
  SerialPort& p = port(channel);
  const size_t take = std::min<size_t>(static_cast<size_t>(std::max(n, 0L)), p.buffer.size());
  std::string bytes = p.buffer.substr(0, take);
  p.buffer.erase(0, take);
  return bytes;
}

void writeBytes(int channel, std::string_view bytes) {
  SerialPort& p = port(channel);
  if (p.kind == PortKind::None || bytes.empty()) return;
  if (p.kind == PortKind::Script || scriptRunActive()) recordScriptOutput(channel, bytes);
  if (p.kind == PortKind::Device || p.kind == PortKind::Tcp) {
    if (p.fd < 0 && retryDue(p)) attemptOpen(p);
    if (p.fd < 0) return;  // the device is away: what is sent now is lost
    if (p.connecting) {
      p.pendingOut.append(bytes);
      if (p.pendingOut.size() > kPendingLimit) p.pendingOut.erase(0, p.pendingOut.size() - kPendingLimit);
      return;
    }
    if (!writeDescriptor(p.fd, bytes, p.kind == PortKind::Tcp)) lose(p, lostError(p));
  } else if (p.kind == PortKind::Sim) {
    gSimulated.write(p.sim, bytes);
  }
}

int readModemControl(int channel) {
  SerialPort& p = port(channel);
  int bits = 0;
  if (p.kind == PortKind::Device && deviceModemControl(p.fd, bits)) p.modemControl = bits;
  return p.modemControl;
}

void writeModemControl(int channel, int bits) {
  SerialPort& p = port(channel);
  p.modemControl = bits & 3;
  if (channel == kTncChannel) recordScriptModemLines(p.modemControl);
  if (p.kind == PortKind::Device) deviceSetModemControl(p.fd, p.modemControl);
}

void setTncPortOverride(const std::string& portText) { gTncOverride = portText; }
void setAuxPortOverride(const std::string& portText) { gAuxOverride = portText; }

void setComDevice(int number, const std::string& device) {
  if (number >= 0 && number < 10) gComDevices[number] = device;
}

void installSimulatedPort(const SimulatedPort& operations) { gSimulated = operations; }

void* simulatedPortOn(int channel) { return port(channel).sim; }

std::string readAuxLine() {
  const float start = clockSeconds();
  SerialPort& p = port(kAuxChannel);
  for (;;) {
    fill(kAuxChannel);
    const size_t cr = p.buffer.find('\r');
    if (cr != std::string::npos) {
      std::string line = p.buffer.substr(0, cr);
      p.buffer.erase(0, cr + 1);
      return line;
    }
    if (std::fabs(clockSeconds() - start) >= kAuxLineSeconds || p.kind == PortKind::None) {
      std::string line;
      line.swap(p.buffer);
      return line;
    }
    const size_t had = p.buffer.size();
    waitFor(0.05, [&] { return bytesWaiting(kAuxChannel) > static_cast<long>(had); });
  }
}
