// The channel table: one record per port (kind, descriptor, the peer of the simulated and KISS
// kinds, receive buffer, modem-control register), the port-text rules, the receive buffers with
// their overflow rule, the fault rule (report 57, close, reopen at most every kReopenSeconds, a KISS
// or feed link after a growing pause) and the second-port line reader.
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
  bool lookingUp = false;         // the host's name is being looked up (no descriptor yet)
  bool connecting = false;        // a TCP connection is being made
  float connectStart = 0;
  std::string pendingOut;         // bytes written while looking up or connecting
  bool lost = false;              // the device failed and waits to be reopened (or reconnected)
  float lastAttempt = 0;          // clock of the last open attempt
  std::string lastReason;         // the fault last reported on standard error
  std::string fault;              // that fault in plain words for the screen; "" while open
  float retryPause = 0;           // s before the next attempt of a KISS or feed link; 0 while it works
  bool linkUp = false;            // a KISS or feed link has been up since its last failure
  float linkUpAt = 0;             // clock of the feed link's last connection
  const PortPeer* peerOps = nullptr;  // the simulated or KISS TNC in front of the program
  void* peer = nullptr;
  std::string buffer;             // received bytes not yet taken
  size_t capacity = kTncBufferSize;
  int modemControl = 3;           // DTR and RTS as last set (the register of ports without lines)
};

SerialPort gPorts[4];
PortPeer gPeers[3];             // the simulated and the KISS TNC and the feed, installed by the TNC layer
std::string gTncOverride;
std::string gAuxOverride;
std::string gFeedOverride;
std::string gComDevices[10];

SerialPort& port(int channel) {
  return gPorts[channel == kAuxChannel || channel == kFeedChannel ? channel : kTncChannel];
}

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

bool isKiss(const SerialPort& p) { return p.kind == PortKind::KissDevice || p.kind == PortKind::KissTcp; }
// A link of the peers that is retried after a growing pause.
bool isLink(const SerialPort& p) { return isKiss(p) || p.kind == PortKind::Feed; }
bool usesSocket(const SerialPort& p) {
  return p.kind == PortKind::Tcp || p.kind == PortKind::KissTcp || p.kind == PortKind::Feed;
}
bool usesDescriptor(const SerialPort& p) {
  return usesSocket(p) || p.kind == PortKind::Device || p.kind == PortKind::KissDevice;
}

// The port text's kind as the operator wrote it ("tcp:", "kisstcp:", "kiss:"; "" for a device).
std::string kindPrefix(const SerialPort& p) {
  switch (p.kind) {
    case PortKind::Tcp: return "tcp:";
    case PortKind::KissTcp: return "kisstcp:";
    case PortKind::KissDevice: return "kiss:";
    case PortKind::Feed: return "feed:";
    default: return "";
  }
}

// The port as the operator wrote it, for messages.
std::string label(const SerialPort& p) { return kindPrefix(p) + p.target; }

PortError lostError(const SerialPort& p) {
  if (usesSocket(p)) return {label(p) + ": connection lost", "connection lost"};
  return {label(p) + ": device lost", "device lost (unplugged?)"};
}

// A fault goes to standard error once; the same fault again (every retry) is not repeated.
void note(SerialPort& p, const std::string& reason) {
  if (reason == p.lastReason) return;
  p.lastReason = reason;
  std::fprintf(stderr, "vexa: %s\n", reason.c_str());
}

void closeDescriptor(SerialPort& p) {
  p.lookingUp = false;
  p.pendingOut.clear();
  if (p.fd < 0) return;
  watchDescriptor(p.fd, false);
  deviceClose(p.fd);
  p.fd = -1;
  p.connecting = false;
}

// Seconds from a clock value to now, across midnight.
float secondsSince(float then) {
  const float d = clockSeconds() - then;
  return d < 0 ? d + 86400 : d;
}

// The device failed: closed now, tried again later, reported to the error handler as 57. A KISS
// or feed link reports only the first failure of a run and waits longer after each failed
// attempt; the pause starts again after a link that worked (a feed link: that stayed up a while).
void lose(SerialPort& p, const PortError& error) {
  closeDescriptor(p);
  p.lost = true;
  p.lastAttempt = clockSeconds();
  p.fault = error.plain;
  note(p, error.detail);
  if (isLink(p)) {
    const bool feed = p.kind == PortKind::Feed;
    if (p.linkUp && (!feed || secondsSince(p.linkUpAt) >= kFeedSteadySeconds)) p.retryPause = 0;
    p.linkUp = false;
    const bool first = p.retryPause == 0;
    const float firstPause = feed ? kFeedFirstRetrySeconds : kKissFirstRetrySeconds;
    const float longest = feed ? kFeedLongestRetrySeconds : kKissLongestRetrySeconds;
    p.retryPause = first ? firstPause : std::min(2 * p.retryPause, longest);
    if (!first) return;
  }
  raiseError(57);
}

// The port works (a device opened, a connection made); after a fault that is said once.
void opened(SerialPort& p) {
  if (p.lost) std::fprintf(stderr, "vexa: %s open again\n", label(p).c_str());
  p.lost = false;
  p.lastReason.clear();
  p.fault.clear();
}

// One open attempt of a port with a descriptor. Returns 0 or 57. A connection only being made is
// not open yet: ready() sees it through.
int attemptOpen(SerialPort& p) {
  PortError error;
  p.lastAttempt = clockSeconds();
  if (usesSocket(p)) {
    // A lookup in progress is asked again on each look; the connection's time starts after it.
    const int fd = tcpStart(p.target, error);
    p.lookingUp = fd == kLookingUp;
    if (p.lookingUp) return 0;
    p.fd = fd;
    if (p.fd < 0) error.detail = kindPrefix(p) + error.detail;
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
  if (!p.connecting) {
    opened(p);
    if (!error.detail.empty()) note(p, error.detail);  // opened, but at another speed
  }
  return 0;
}

bool retryDue(const SerialPort& p) {
  const float pause = isLink(p) ? p.retryPause : kReopenSeconds;
  return p.lost && std::fabs(clockSeconds() - p.lastAttempt) >= pause;
}

// A port with a descriptor usable for reading and writing now (reopened when its time has come).
bool ready(SerialPort& p) {
  if (p.lookingUp || (p.fd < 0 && retryDue(p))) attemptOpen(p);
  if (p.fd < 0) return false;
  if (!p.connecting) return true;
  PortError error;
  const int state = tcpConnected(p.fd, p.target, error);
  if (state < 0) {
    error.detail = kindPrefix(p) + error.detail;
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
  if (isLink(p)) {
    p.linkUp = true;
    p.linkUpAt = clockSeconds();
  }
  std::string queued;
  queued.swap(p.pendingOut);
  if (!queued.empty() && !writeDescriptor(p.fd, queued, true)) {
    lose(p, {label(p) + ": connection lost", "connection lost"});
    return false;
  }
  // The peer greets the far end of each new connection (the feed's login line).
  if (p.peer && p.peerOps->linked) p.peerOps->linked(p.peer);
  return p.fd >= 0;
}

// Moves what the source has into the receive buffer; keeps the newest bytes when it overflows.
void fill(int channel) {
  SerialPort& p = port(channel);
  if (p.kind == PortKind::None) return;
  std::string incoming;
  // In a script run the script's bytes for the channel join whatever else the port receives (the
  // script has no bytes of its own for the feed channel).
  if ((p.kind == PortKind::Script || scriptRunActive()) && channel != kFeedChannel)
    incoming.swap(scriptInput(channel));
  if (usesDescriptor(p)) {
    // A KISS link's bytes go to the KISS TNC, never to the program.
    std::string linkBytes;
    std::string& into = p.peer ? linkBytes : incoming;
    if (ready(p)) {
      if (isKiss(p)) p.linkUp = true;
      // The feed is read a quarter buffer at a time while the buffer is at most a quarter full;
      // the rest waits in the socket. What the feed makes of it (with the line it held back, and
      // a carriage return for a bare line feed) fits in the room left.
      const size_t quarter = p.capacity / 4;
      const size_t room = p.kind != PortKind::Feed ? kDrainLimit : p.buffer.size() <= quarter ? quarter : 0;
      if (room > 0 && drainDescriptor(p.fd, into, room) == DrainResult::Lost) lose(p, lostError(p));
    }
    if (p.peer && !linkBytes.empty()) p.peerOps->received(p.peer, linkBytes);
  }
  if (p.peer) incoming += p.peerOps->take(p.peer);
  if (incoming.empty()) return;
  p.buffer += incoming;
  if (p.buffer.size() > p.capacity) {
    p.buffer.erase(0, p.buffer.size() - p.capacity);
    raiseError(69);
  }
}

// "HOST:PORT" of a KISS TCP or feed port text, the default port when none is given: "host",
// "host:8001", "[::1]", "[::1]:8001", a bare IPv6 address.
std::string hostPortTarget(const std::string& text, int defaultPort) {
  const std::string t = trimmed(text);
  const std::string port = ":" + std::to_string(defaultPort);
  if (!t.empty() && t[0] == '[') return t.find("]:") != std::string::npos ? t : t + port;
  const size_t colon = t.find(':');
  if (colon == std::string::npos) return t + port;
  if (t.find(':', colon + 1) != std::string::npos) return "[" + t + "]" + port;  // IPv6
  return colon + 1 == t.size() ? t + port.substr(1) : t;
}

// At the program's end every device gets its settings from before the open back, and every peer
// is closed (a KISS TNC names the packets it could not send).
void closeAll() {
  for (SerialPort& p : gPorts) {
    closeDescriptor(p);
    if (p.peer) p.peerOps->close(p.peer);
    p.peer = nullptr;
  }
}

}  // namespace

std::string tncPortText(const std::string& configured) {
  return gTncOverride.empty() ? configured : gTncOverride;
}

std::string feedPortText(const std::string& configured) {
  return gFeedOverride.empty() ? configured : gFeedOverride;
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
  const std::string& override =
      channel == kAuxChannel ? gAuxOverride : (channel == kFeedChannel ? gFeedOverride : gTncOverride);
  const bool overridden = !override.empty();
  const std::string text = trimmed(overridden ? override : portText);
  if (scriptRunActive() && !overridden) {
    // The script has no feed of its own: a configured one stays closed in a script run.
    if (channel != kFeedChannel) p.kind = PortKind::Script;
    return 0;
  }
  const std::string u = upperText(text);
  if (u.empty() || u == "NONE") return 0;
  if (u == "SCRIPT") {
    p.kind = PortKind::Script;
    return 0;
  }
  const auto openPeer = [&](PeerKind kind) {
    p.peerOps = &gPeers[static_cast<int>(kind)];
    std::string error;
    p.peer = p.peerOps->open(channel, text, error);
    if (!error.empty()) note(p, error);
  };
  if (u.rfind("SIM", 0) == 0 && (u.size() == 3 || u[3] == ':') && gPeers[0].open) {
    p.kind = PortKind::Sim;
    openPeer(PeerKind::Simulated);
    return 0;
  }
  if (u.rfind("KISSTCP:", 0) == 0 && gPeers[1].open) {
    p.kind = PortKind::KissTcp;
    p.target = hostPortTarget(text.substr(8), kKissDefaultTcpPort);
    openPeer(PeerKind::Kiss);
    return attemptOpen(p);
  }
  if (u.rfind("FEED:", 0) == 0 && gPeers[2].open) {
    p.kind = PortKind::Feed;
    p.target = hostPortTarget(text.substr(5), kFeedDefaultPort);
    openPeer(PeerKind::Feed);
    return attemptOpen(p);
  }
  if (u.rfind("KISS:", 0) == 0 && gPeers[1].open) {
    p.kind = PortKind::KissDevice;
    std::string device = text.substr(5);
    const size_t colon = device.rfind(':');
    const std::string speed = colon == std::string::npos ? "x" : device.substr(colon + 1);
    if (speed.find_first_not_of("0123456789") == std::string::npos) {  // ":BAUD", or a bare ":"
      if (!speed.empty()) p.baud = speed;
      device.erase(colon);
    }
    p.target = comDevicePath(device);
    openPeer(PeerKind::Kiss);
    return attemptOpen(p);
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
  if (p.peer) p.peerOps->close(p.peer);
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
    case PortKind::Tcp:
    case PortKind::KissDevice:
    case PortKind::KissTcp:
    case PortKind::Feed: return p.fd >= 0 && !p.connecting;
    default: return true;
  }
}

float portRetryPause(int channel) {
  const SerialPort& p = port(channel);
  return isLink(p) && p.fd < 0 ? p.retryPause : 0;
}

double secondsToNextPortEvent() {
  constexpr double kNothingDue = 1e9;
  constexpr double kConnectLook = 0.05;  // a connection being made is looked at this often
  double next = kNothingDue;
  for (const int channel : {kTncChannel, kAuxChannel}) {
    const SerialPort& p = port(channel);
    if (p.kind == PortKind::None) continue;
    if (p.connecting || p.lookingUp) next = std::min(next, kConnectLook);
    if (p.fd < 0 && p.lost) {
      const float pause = isLink(p) ? p.retryPause : kReopenSeconds;
      next = std::min(next, std::max(0.0, static_cast<double>(pause - std::fabs(clockSeconds() - p.lastAttempt))));
    }
    if (p.peer && p.peerOps->secondsToBytes) next = std::min(next, p.peerOps->secondsToBytes(p.peer));
  }
  return next;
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
  if ((p.kind == PortKind::Script || scriptRunActive()) && channel != kFeedChannel)
    recordScriptOutput(channel, bytes);
  if (p.peer) {
    p.peerOps->write(p.peer, bytes);
    return;
  }
  if (usesDescriptor(p)) {
    if (p.lookingUp || (p.fd < 0 && retryDue(p))) attemptOpen(p);
    if (p.fd < 0 && !p.lookingUp) return;  // the device is away: what is sent now is lost
    if (p.connecting || p.lookingUp) {
      p.pendingOut.append(bytes);
      if (p.pendingOut.size() > kPendingLimit) p.pendingOut.erase(0, p.pendingOut.size() - kPendingLimit);
      return;
    }
    if (!writeDescriptor(p.fd, bytes, usesSocket(p))) lose(p, lostError(p));
  }
}

bool writeLinkBytes(int channel, std::string_view bytes) {
  SerialPort& p = port(channel);
  if (!isLink(p) || !ready(p)) return false;
  if (isKiss(p)) p.linkUp = true;
  if (writeDescriptor(p.fd, bytes, usesSocket(p))) return true;
  lose(p, {label(p) + ": link lost", "link lost"});
  return false;
}

void dropLink(int channel, const std::string& why) {
  SerialPort& p = port(channel);
  if (!isLink(p) || p.fd < 0) return;
  lose(p, {label(p) + ": " + why, why});
}

std::string portLabel(int channel) { return label(port(channel)); }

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
void setFeedPortOverride(const std::string& portText) { gFeedOverride = portText; }

void setComDevice(int number, const std::string& device) {
  if (number >= 0 && number < 10) gComDevices[number] = device;
}

void installPortPeer(PeerKind kind, const PortPeer& operations) {
  gPeers[static_cast<int>(kind)] = operations;
}

void* portPeerOn(int channel) { return port(channel).peer; }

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
