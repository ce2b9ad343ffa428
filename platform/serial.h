// The serial ports: the TNC port (channel 1, 2048-byte receive buffer) and the second port
// (channel 2, 1024 bytes), and the primitive operations every subsystem uses on them. The only code
// that touches termios and sockets sits behind this header; the TNC line reader built on them is
// in tnc/tnc_line.h.
#pragma once

#include <string>
#include <string_view>

constexpr int kTncChannel = 1;
constexpr int kAuxChannel = 2;
constexpr int kTncBufferSize = 2048;
constexpr int kAuxBufferSize = 1024;
constexpr float kReopenSeconds = 3;  // a failed device is tried again at most this often

// A KISS link that went away is tried again after a pause that starts here and doubles up to the
// longest; a working link sets it back.
constexpr float kKissFirstRetrySeconds = 1;
constexpr float kKissLongestRetrySeconds = 5;
constexpr int kKissDefaultTcpPort = 8001;

// Device, Tcp: the TNC's text on a serial device or a TCP connection. KissDevice, KissTcp: a KISS
// TNC there, with the KISS TNC of the TNC layer (a peer, below) between it and the program.
enum class PortKind { None, Script, Device, Tcp, Sim, KissDevice, KissTcp };

// Opens a channel on a port text: "COM1:"/"COM2:" (mapped to devices), a device path, "tcp:HOST:PORT",
// "kiss:DEVICE[:BAUD]" (a KISS TNC on a serial device, DEVICE as above, BAUD else the given speed),
// "kisstcp:HOST[:PORT]" (a KISS TNC over TCP, port kKissDefaultTcpPort when none is given), "sim"
// (the simulated TNC, options "sim:noecho", "sim:noreply", "sim:traffic=FILE"), "script" (the
// script's loopback port) or "NONE"; in a script run each channel is the script's port unless
// the --tnc (--aux) option named another. A device that cannot be opened reports 57 and is retried
// every kReopenSeconds (a KISS link after its growing pause). Start-up (openPorts) calls it once
// per channel. Returns 0 or an error code.
int portOpen(int channel, const std::string& portText, const std::string& baud);
void portClose(int channel);
PortKind portKind(int channel);
// Whether the channel's device is open now (false while a failed device waits to be reopened or a
// TCP connection is being made). For the KISS kinds: whether the link to the KISS TNC is up.
bool portConnected(int channel);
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
// and the KISS TNC in front of the link of the KISS kinds. The table moves the link's bytes to the
// peer (received) and the peer's bytes to the program (take) on every fill; the peer writes to
// its link with writeLinkBytes.
struct PortPeer {
  // Opens the peer of a channel; `portText` as the operator wrote it. A problem goes in `error`.
  void* (*open)(int channel, std::string_view portText, std::string& error) = nullptr;
  void (*write)(void* peer, std::string_view bytes) = nullptr;     // bytes from the program
  void (*received)(void* peer, std::string_view bytes) = nullptr;  // bytes from the link (KISS kinds)
  std::string (*take)(void* peer) = nullptr;  // bytes the peer has for the program (never waits)
  void (*close)(void* peer) = nullptr;
  // Seconds until the peer will have bytes of its own accord (a simulated radio's next line);
  // null for a peer that only answers its link and the program.
  double (*secondsToBytes)(void* peer) = nullptr;
};
enum class PeerKind { Simulated, Kiss };
void installPortPeer(PeerKind kind, const PortPeer& operations);
// The peer open on a channel (the simulated or the KISS TNC), or null.
void* portPeerOn(int channel);
// Writes bytes to the link of a KISS kind channel; false (nothing written) while the link is down
// or a connection is being made, and when the link fails during the write. Called by the peer.
bool writeLinkBytes(int channel, std::string_view bytes);

// Port texts given on the command line: --tnc and --aux replace the configured TNC and second
// port texts; --com1/--com2 name the devices behind "COM1:" and "COM2:" (else $VEXA_COM1/$VEXA_COM2,
// else /dev/ttyS0, S1).
void setTncPortOverride(const std::string& portText);
void setAuxPortOverride(const std::string& portText);
// The TNC port text in use: the --tnc text when one was given, else the configured one.
std::string tncPortText(const std::string& configured);
void setComDevice(int number, const std::string& device);
// The device a port text stands for: "/dev/ttyS0" for "COM1:", the path itself for a path.
std::string comDevicePath(const std::string& portText);

// One line from the second port up to its carriage return (which is taken but not returned); the
// line feed of the previous line end stays at its front. Waits for the carriage return at most
// 2 s and then returns what came. Used by the GPS, weather and DF readers.
std::string readAuxLine();
