// The serial ports: the TNC port (channel 1, 2048-byte receive buffer) and the second port
// (channel 2, 1024 bytes), and the primitive operations every subsystem uses on them. The only code
// that touches termios and sockets sits behind this header.
#pragma once

#include <string>
#include <string_view>

constexpr int kTncChannel = 1;
constexpr int kAuxChannel = 2;
constexpr int kTncBufferSize = 2048;
constexpr int kAuxBufferSize = 1024;
constexpr float kReopenSeconds = 3;  // a failed device is tried again at most this often

enum class PortKind { None, Script, Device, Tcp, Sim };

// Opens a channel on a port text: "COM1:"/"COM2:" (mapped to devices), a device path, "tcp:HOST:PORT",
// "sim" (the simulated TNC, options "sim:noecho", "sim:noreply", "sim:traffic=FILE"), "script" (the
// script's loopback port) or "NONE"; in a script run the TNC channel is the script's port unless
// the --tnc option named another. A device that cannot be opened reports 57 and is retried every
// kReopenSeconds. Start-up (openPorts) calls it once per channel. Returns 0 or an error code.
int portOpen(int channel, const std::string& portText, const std::string& baud);
void portClose(int channel);
PortKind portKind(int channel);
// Whether the channel's device is open now (false while a failed device waits to be reopened).
bool portConnected(int channel);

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

// Port texts given on the command line: --tnc replaces the configured TNC port text; --com1/--com2
// name the devices behind "COM1:" and "COM2:" (else $VEXA_COM1/$VEXA_COM2, else /dev/ttyS0, S1).
void setTncPortOverride(const std::string& portText);
// The TNC port text in use: the --tnc text when one was given, else the configured one.
std::string tncPortText(const std::string& configured);
void setComDevice(int number, const std::string& device);
// The device a port text stands for: "/dev/ttyS0" for "COM1:", the path itself for a path.
std::string comDevicePath(const std::string& portText);

// ---- the TNC line reader and helpers ----

// Writes the text and one carriage return to the TNC port; a lone Ctrl-C goes without one.
void sendToTnc(std::string_view text);
// One line from the TNC, or at the time-out whatever was collected; leading control characters go.
// Lines held during a command exchange come first.
std::string readTncLine(float timeout);
// The TNC's reply to a command: as readTncLine, but monitor lines that arrive first are held for
// the dispatcher (a "cmd:" prompt with a monitor line behind it gives "cmd:").
std::string readTncReply(float timeout);
// Waits a time scaled for slow TNC links (below 0.1 s: x2 at 4800, x4 at 2400, x8 at 1200 and below).
void tncDelay(float seconds);
// Throws away whatever the TNC sent (after tncDelay 0.01).
void flushTncInput();
// Whether tncLineBuffer holds a whole line already.
bool tncLineBuffered();
// One line from the second port up to its carriage return (which is taken but not returned); the
// line feed of the previous line end stays at its front. Waits for the carriage return at most
// 2 s and then returns what came. Used by the GPS, weather and DF readers.
std::string readAuxLine();
// One step of the hardware single-port switch (DTR low = GPS, high = TNC); main loop, hspMode.
void hspSwitchStep();
