// The screen server inside the platform: the one poll every wait goes through, and the pieces of the
// server the tests reach. Both backends' waits call pollWithServer; main starts the server through
// startScreenServer (console.h).
#pragma once

#include <poll.h>

#include <string>
#include <vector>

// The platform's one poll: sleeps until one of `fds` has an event, a served browser needs
// something, or `seconds` pass (sooner when a screen frame falls due). The server's own sockets are
// polled and served here and never show in `fds`. Returns the number of `fds` with events (their
// revents set), 0 on time-out, -1 when a signal cut the sleep short.
int pollWithServer(std::vector<pollfd>& fds, double seconds);

// "[ADDR:]PORT": an IPv4 address or name, or an IPv6 address in brackets, then a port 0-65535 (0: any
// free port). false with a message in `error` when it is none of these.
struct ServeAddress {
  std::string host = "127.0.0.1";
  std::string port;
};
bool parseServeAddress(const std::string& text, ServeAddress& address, std::string& error);
// The token on the first line of a file that its owner alone may read: 16 to 256 letters, digits
// or - . _ ~. false with a message in `error` for any other file.
bool readTokenFile(const std::string& path, std::string& token, std::string& error);

// For the tests: the port the server listens on (0 when it is not running), its token, and the
// number of browsers that watch.
int screenServerPort();
const std::string& screenServerToken();
int screenViewerCount();
