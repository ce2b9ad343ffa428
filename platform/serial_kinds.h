// Private to the serial layer: the descriptor-level operations of the port kinds (termios devices
// and TCP sockets). The channel table in serial_port.cpp calls them; nothing else does.
#pragma once

#include <string>
#include <string_view>

// Result of draining a descriptor.
enum class DrainResult { Data, Nothing, Lost };

// Why a port could not be opened or was lost.
struct PortError {
  std::string detail;  // for standard error: the port, the system's words and what to do
  std::string plain;   // for the screen: a few plain words ("user not in group dialout")
};

// Opens a serial device raw at the speed (N,8,1, no handshake, DTR and RTS raised). Returns the
// descriptor (non-blocking) or -1 with the reason in `error`; an unknown speed opens at 9600 and
// leaves a note in error.detail.
int deviceOpen(const std::string& path, const std::string& baud, PortError& error);
// Closes a device, giving it back its settings from before the open.
void deviceClose(int fd);
// DTR (bit 0) and RTS (bit 1) of a device; false when the descriptor has no modem lines.
bool deviceModemControl(int fd, int& bits);
bool deviceSetModemControl(int fd, int bits);

constexpr int kLookingUp = -2;
// Starts a connection to "HOST:PORT" without waiting; the descriptor is usable for writing only
// once tcpConnected says so. Returns -1 with a reason when the address is bad or refused at once,
// kLookingUp while the host's name is being looked up (call again; a name server silent for 20 s
// fails it).
int tcpStart(const std::string& hostPort, PortError& error);  // error.detail: "HOST:PORT: why"
// 1 connected, 0 still connecting, -1 failed (reason in `error`). Never waits.
int tcpConnected(int fd, const std::string& hostPort, PortError& error);
// The plain words for a socket error (ECONNREFUSED: "connection refused").
std::string plainSocketError(int error);

// Moves what the descriptor has (at most `limit` bytes) onto `into`; never waits.
DrainResult drainDescriptor(int fd, std::string& into, size_t limit);
// Writes all bytes, waiting at most about a second at a time while the device is busy; false when
// the device is gone. Sockets are written without SIGPIPE.
bool writeDescriptor(int fd, std::string_view bytes, bool socket);
