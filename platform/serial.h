// The serial ports: the TNC port (channel 1, 2048-byte receive buffer), the second port
// (channel 2, 1024 bytes) and the internet feed beside the radio (channel 3, 2048 bytes), and the
// primitive operations every subsystem uses on them. The only code
// that touches termios and sockets sits behind this header; the TNC line reader built on them is
// in tnc/tnc_line.h.
#pragma once

#include <string>
#include <string_view>

constexpr int kTncChannel = 1;
constexpr int kAuxChannel = 2;
constexpr int kFeedChannel = 3;
constexpr int kTncBufferSize = 2048;
constexpr int kAuxBufferSize = 1024;
constexpr float kReopenSeconds = 3;  // a failed device is tried again at most this often

// A KISS link that went away is tried again after a pause that starts here and doubles up to the
// longest; a working link sets it back.
constexpr float kKissFirstRetrySeconds = 1;
constexpr float kKissLongestRetrySeconds = 5;
constexpr int kKissDefaultTcpPort = 8001;

// The internet feed's link: retried after 2 s, then after pauses doubling up to 2 minutes; the
// pause starts again at 2 s only after a link that stayed up a minute (a server that takes the
// connection and drops it at once is not asked again every 2 s). Read only as fast as the program
// takes the lines: the rest waits in the socket, so a busy feed never overflows the buffer.
constexpr float kFeedFirstRetrySeconds = 2;
constexpr float kFeedLongestRetrySeconds = 120;
constexpr float kFeedSteadySeconds = 60;
constexpr int kFeedDefaultPort = 14580;

// Device, Tcp: the TNC's text on a serial device or a TCP connection. KissDevice, KissTcp: a KISS
// TNC there, with the KISS TNC of the TNC layer (a peer, below) between it and the program. Feed:
// the network's internet servers over TCP, with the feed of the TNC layer as the peer.
enum class PortKind { None, Script, Device, Tcp, Sim, KissDevice, KissTcp, Feed };

// Opens a channel on a port text: "COM1:"/"COM2:" (mapped to devices), a device path, "tcp:HOST:PORT",
// "kiss:DEVICE[:BAUD]" (a KISS TNC on a serial device, DEVICE as above, BAUD else the given speed),
// "kisstcp:HOST[:PORT]" (a KISS TNC over TCP, port kKissDefaultTcpPort when none is given),
// "feed:HOST[:PORT]" (the internet feed, port kFeedDefaultPort when none is given), "sim" (the
// simulated TNC, options "sim:noecho", "sim:noreply", "sim:traffic=FILE"), "script" (the script's
// loopback port) or "NONE"; in a script run the TNC port and the second port are the script's
// port unless the --tnc (--aux) option named another, and the feed channel stays closed unless
// --feed named one. A device that cannot be opened reports 57 and is retried every kReopenSeconds
// (a KISS or feed link after its growing pause). Start-up (openPorts) calls it once per channel.
// Returns 0 or an error code.
int portOpen(int channel, const std::string& portText, const std::string& baud);
void portClose(int channel);
PortKind portKind(int channel);
// Whether the channel's device is open now (false while a failed device waits to be reopened or a
// TCP connection is being made). For the KISS kinds and the feed: whether the link is up.
bool portConnected(int channel);
// The pause before the next attempt of a KISS or feed link that is down, in seconds; 0 while it works.
float portRetryPause(int channel);
// Whether the channel is a device or network port that is not open now (it failed and waits to
// be reopened, or its connection is still being made).
bool portDown(int channel);
// Why a down port is down, for the screen: the port as written ("/dev/ttyUSB0", "tcp:host:8001")
// and a few plain words ("user not in group dialout", "connection refused"); both empty while the
// port works. The full reason goes to standard error once per change.
struct PortFault {
  std::string port;
  std::string reason;
};
PortFault portFault(int channel);
// The port text of the channel's device as messages name it ("kisstcp:127.0.0.1:8001").
std::string portLabel(int channel);

// Seconds until something happens on the ports that no descriptor announces: a simulated TNC's
// next line, a failed device's next attempt, a TCP connection being made. The window's wait sleeps
// no longer than this; a large value when nothing is due.
double secondsToNextPortEvent();

// Bytes waiting in the channel's receive buffer. Every call first moves what the device has into
// the buffer (an overflow reports 69 and keeps the newest bytes) and retries a failed device when its
// time has come; never waits. Called by the main loop every pass and by the readers.
long bytesWaiting(int channel);
// Takes n waiting bytes (fewer when fewer wait).
std::string readBytes(int channel, long n);
// Writes bytes to the channel (in a script run also kept for the script's `sent` and `auxsent`).
// May wait briefly while a slow device drains its output.
void writeBytes(int channel, std::string_view bytes);
// Modem control register of a channel: bit 0 DTR, bit 1 RTS. On a real serial device these are the
// device's lines; on other ports a register kept in memory. The TNC port's lines as last set are
// kept for the script's `modem`.
int readModemControl(int channel);
void writeModemControl(int channel, int bits);

// A TNC that is program code above this layer installs its operations here once (start-up,
// tests), and the channel table drives it like a device: the simulated TNC for "sim" port texts,
// the KISS TNC in front of the link of the KISS kinds, and the feed in front of its server. The
// table moves the link's bytes to the peer (received) and the peer's bytes to the program (take)
// on every fill; the peer writes to its link with writeLinkBytes.
struct PortPeer {
  // Opens the peer of a channel; `portText` as the operator wrote it. A problem goes in `error`.
  void* (*open)(int channel, std::string_view portText, std::string& error) = nullptr;
  void (*write)(void* peer, std::string_view bytes) = nullptr;     // bytes from the program
  void (*received)(void* peer, std::string_view bytes) = nullptr;  // bytes from the link (KISS kinds)
  std::string (*take)(void* peer) = nullptr;  // bytes the peer has for the program (never waits)
  void (*close)(void* peer) = nullptr;
  void (*linked)(void* peer) = nullptr;  // the link came up (each connection); may be left empty
  // Seconds until the peer will have bytes of its own accord (a simulated radio's next line);
  // null for a peer that only answers its link and the program.
  double (*secondsToBytes)(void* peer) = nullptr;
};
enum class PeerKind { Simulated, Kiss, Feed };
void installPortPeer(PeerKind kind, const PortPeer& operations);
// The peer open on a channel (the simulated or the KISS TNC, the feed), or null.
void* portPeerOn(int channel);
// Closes the link of a KISS kind or feed channel that its peer finds dead (a server silent for
// minutes), with the reason in plain words; it is tried again after its growing pause. Called by
// the peer.
void dropLink(int channel, const std::string& why);
// Writes bytes to the link of a KISS kind or feed channel; false (nothing written) while the link
// is down or a connection is being made, and when the link fails during the write. Called by the peer.
bool writeLinkBytes(int channel, std::string_view bytes);

// Port texts given on the command line: --tnc and --aux replace the configured TNC and second
// port texts, --com1/--com2 name the devices behind "COM1:" and "COM2:" (else $VEXA_COM1/$VEXA_COM2,
// else /dev/ttyS0, S1).
// --feed replaces the configured feed beside the radio.
void setTncPortOverride(const std::string& portText);
void setAuxPortOverride(const std::string& portText);
void setFeedPortOverride(const std::string& portText);
// The TNC port text in use: the --tnc text when one was given, else the configured one.
std::string tncPortText(const std::string& configured);
// The same for the feed beside the radio.
std::string feedPortText(const std::string& configured);
void setComDevice(int number, const std::string& device);
// The device a port text stands for: "/dev/ttyS0" for "COM1:", the path itself for a path.
std::string comDevicePath(const std::string& portText);

// One line from the second port up to its carriage return (which is taken but not returned); the
// line feed of the previous line end stays at its front. Waits for the carriage return at most
// 2 s and then returns what came. Used by the GPS, weather and DF readers.
std::string readAuxLine();
