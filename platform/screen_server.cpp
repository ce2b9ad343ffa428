// The screen server: serves the live screen to browsers (`--serve`). One listening socket and its
// connections, all non-blocking, served from the platform's one poll (pollWithServer) on the
// program's own thread: the page, /screen.png, and a WebSocket per viewer that carries screen
// frames out and key presses in. Keys go into the console's key queue, as the window's do. Keeps its
// state in this file (gServer); main starts it, stopPlatform stops it.
#include "platform/screen_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/console_state.h"
#include "platform/screen_frames.h"
#include "platform/web_protocol.h"

extern const char kScreenPage[];  // screen_page.cpp

namespace {

constexpr int kMaxConnections = 32;           // more are closed at once
constexpr double kRequestSeconds = 10;        // a request head not complete by then ends its connection
constexpr double kClosingSeconds = 2;         // a closing connection's last bytes are awaited this long
constexpr double kFrameSeconds = 0.05;        // at most 20 frames a second
constexpr size_t kMaxQueuedBytes = 1 << 20;   // a viewer this far behind skips frames
constexpr size_t kMaxMessage = 1024;          // bytes of one message from a browser
constexpr double kNever = std::numeric_limits<double>::infinity();

enum class Phase {
  Request,    // reading the request head
  Response,   // sending a response, then closing
  WebSocket,  // a viewer
  Closing,    // our side is shut; reading what the browser still sends until it closes
};

struct Connection {
  int fd = -1;
  Phase phase = Phase::Request;
  std::string in;           // bytes received and not yet handled
  std::string out;          // bytes waiting to be sent
  double deadline = kNever; // monotonic s when a Request or Closing connection is given up
  int viewer = 0;           // the viewer's number (WebSocket), from 1
  std::string peer;         // the browser's address
  bool behind = false;      // frames were skipped (queue full): a whole frame follows when it drains
  bool closeWhenSent = false;
  bool broken = false;      // a send failed: nothing more goes out, and the connection ends
};

struct ScreenServer {
  int listenFd = -1;
  int port = 0;
  std::string token;
  std::string cookieName;  // vexa_token_PORT: stations on one machine keep apart
  std::vector<std::unique_ptr<Connection>> connections;
  int nextViewer = 1;
  int holder = 0;                // the viewer whose keys reach the program; 0 = none
  // The pictures are made when the server starts: a station that serves nobody keeps no copies.
  std::unique_ptr<ScreenPicture> shown;  // the screen as the viewers have it
  std::unique_ptr<ScreenPicture> now;    // scratch: the screen at this moment
  double lastFrame = -kNever;    // monotonic s of the last frame sent to the viewers
  double frameDue = kNever;      // a change waits for the frame interval to pass
};

ScreenServer gServer;

double monotonicNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

bool isLoopback(const sockaddr* address) {
  if (address->sa_family == AF_INET)
    return (ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr) >> 24) == 127;
  if (address->sa_family == AF_INET6) {
    const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    if (IN6_IS_ADDR_LOOPBACK(&a)) return true;
    return IN6_IS_ADDR_V4MAPPED(&a) && a.s6_addr[12] == 127;
  }
  return false;
}

std::string addressText(const sockaddr_storage& address) {
  char host[INET6_ADDRSTRLEN] = "?";
  if (address.ss_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&address)->sin_addr, host, sizeof host);
  else if (address.ss_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&address)->sin6_addr, host, sizeof host);
  return host;
}

std::string newToken() {
  unsigned char bytes[16];
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return "";
    got += static_cast<size_t>(n);
  }
  std::string hex;
  char two[3];
  for (unsigned char b : bytes) {
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  return hex;
}

int viewerCount() {
  return static_cast<int>(std::count_if(gServer.connections.begin(), gServer.connections.end(),
                                        [](const auto& c) { return c->phase == Phase::WebSocket; }));
}

// ---- sending ----

// Sends what the socket takes now; the rest waits for POLLOUT.
void flush(Connection& c) {
  if (c.broken) c.out.clear();
  while (!c.out.empty()) {
    const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      c.out.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    c.out.clear();
    c.broken = true;
    c.deadline = 0;  // closed at the end of this poll
    return;
  }
  if (c.behind && c.phase == Phase::WebSocket) {
    c.behind = false;
    c.out = serverFrame(WsOpcode::Binary, fullFrame(*gServer.shown));
    flush(c);
    return;
  }
  if (c.closeWhenSent) {
    c.closeWhenSent = false;
    ::shutdown(c.fd, SHUT_WR);
    c.phase = Phase::Closing;
    c.deadline = monotonicNow() + kClosingSeconds;
  }
}

void respond(Connection& c, int status, std::string_view type, std::string_view body,
             std::string_view extraHeaders = "") {
  c.out = httpResponse(status, type, body, extraHeaders);
  c.phase = Phase::Response;
  c.closeWhenSent = true;
  c.deadline = monotonicNow() + 3 * kRequestSeconds;  // time enough for a picture on a slow link
  flush(c);
}

// The JSON line that tells each viewer who it is and who holds the keys.
void sendHolderNews() {
  std::string holderPeer;
  for (const auto& c : gServer.connections)
    if (c->phase == Phase::WebSocket && c->viewer == gServer.holder) holderPeer = c->peer;
  const int viewers = viewerCount();
  for (const auto& c : gServer.connections) {
    if (c->phase != Phase::WebSocket) continue;
    char news[256];
    std::snprintf(news, sizeof news, "{\"you\":%d,\"holder\":%d,\"holderAddress\":\"%s\",\"viewers\":%d}",
                  c->viewer, gServer.holder, holderPeer.c_str(), viewers);
    c->out += serverFrame(WsOpcode::Text, news);
    flush(*c);
  }
}

// Sends the viewers what changed on the screen, at most one frame per kFrameSeconds. A change that
// comes sooner is noted in frameDue, which shortens the poll.
void sendDueFrame(double when) {
  ScreenServer& s = gServer;
  s.frameDue = kNever;
  if (viewerCount() == 0) return;
  // Most waits find the screen as the viewers have it: compared in place, not copied.
  const ScreenPicture& shown = *s.shown;
  bool same = screenHeight() == shown.height &&
              std::memcmp(framebuffer(), shown.pixels, static_cast<size_t>(shown.height) * kScreenWidth) == 0;
  for (int i = 0; same && i < 16; ++i) same = std::memcmp(shownPaletteColour(i), shown.palette[i], 3) == 0;
  if (same) return;
  if (when - s.lastFrame < kFrameSeconds) {
    s.frameDue = s.lastFrame + kFrameSeconds;
    return;
  }
  takePicture(*s.now);
  const std::string message = serverFrame(WsOpcode::Binary, changeFrame(*s.shown, *s.now));
  *s.shown = *s.now;
  s.lastFrame = when;
  for (const auto& c : s.connections) {
    if (c->phase != Phase::WebSocket) continue;
    if (c->behind || c->out.size() > kMaxQueuedBytes) {
      c->behind = true;  // it gets the whole screen once its queue has drained
      continue;
    }
    c->out += message;
    flush(*c);
  }
}

// ---- a viewer ----

void becomeViewer(Connection& c, const HttpRequest& request) {
  const auto key = headerValue(request, "sec-websocket-key");
  c.out = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
          "Sec-WebSocket-Accept: " + webSocketAccept(key.value_or("")) + "\r\n\r\n";
  c.phase = Phase::WebSocket;
  c.deadline = kNever;
  c.viewer = gServer.nextViewer++;
  // The first viewer finds the screen as it is; a later one the screen as the others have it, which
  // the next frame brings up to date for all.
  if (viewerCount() == 1) takePicture(*gServer.shown);
  c.out += serverFrame(WsOpcode::Binary, fullFrame(*gServer.shown));
  if (gServer.holder == 0) gServer.holder = c.viewer;
  flush(c);
  sendHolderNews();
}

void viewerLeft(int viewer) {
  if (gServer.holder != viewer) {
    sendHolderNews();
    return;
  }
  // The keys pass to the viewer that has watched longest.
  gServer.holder = 0;
  for (const auto& c : gServer.connections) {
    if (c->phase == Phase::WebSocket && c->viewer != viewer) {
      gServer.holder = c->viewer;
      break;
    }
  }
  sendHolderNews();
}

// A key press from the page: one printable character, the degree sign, or a key name.
void viewerKey(const std::string& name) {
  std::optional<std::string> key;
  if (name == "\xC2\xB0") key = "\xF8";
  else if (name.size() == 1) {
    if (name[0] >= 32 && name[0] <= 126) key = name;
  } else {
    key = keyFromName(name);
  }
  if (key) consoleState().keys.push_back(*key);
}

void viewerMessage(Connection& c, const std::string& text) {
  if (text.rfind("key ", 0) == 0) {
    if (c.viewer == gServer.holder) viewerKey(text.substr(4));
  } else if (text == "take") {
    gServer.holder = c.viewer;
    sendHolderNews();
  }
}

void endViewer(Connection& c, uint16_t code) {
  c.out += closeFrame(code);
  c.closeWhenSent = true;
  const int viewer = c.viewer;
  c.phase = Phase::Response;  // no more frames; closes once sent
  c.deadline = monotonicNow() + kRequestSeconds;
  viewerLeft(viewer);
  flush(c);
}

void readFrames(Connection& c) {
  while (c.phase == Phase::WebSocket) {
    WsFrame frame;
    size_t used = 0;
    const FrameStatus status = parseClientFrame(c.in, kMaxMessage, frame, used);
    if (status == FrameStatus::Incomplete) return;
    if (status != FrameStatus::Complete) {
      endViewer(c, status == FrameStatus::TooLong ? 1009 : 1002);
      return;
    }
    c.in.erase(0, used);
    if (!frame.final || frame.opcode == WsOpcode::Continuation) {
      endViewer(c, 1003);  // the page sends short messages whole
      return;
    }
    switch (frame.opcode) {
      case WsOpcode::Text: viewerMessage(c, frame.payload); break;
      case WsOpcode::Ping:
        c.out += serverFrame(WsOpcode::Pong, frame.payload);
        flush(c);
        break;
      case WsOpcode::Close: endViewer(c, 1000); return;
      default: break;  // pongs and binary messages mean nothing here
    }
  }
}

// ---- requests ----

bool hasToken(const HttpRequest& request) {
  if (auto q = queryValue(request.query, "token")) return secretsEqual(*q, gServer.token);
  if (auto cookies = headerValue(request, "cookie"))
    if (auto v = cookieValue(*cookies, gServer.cookieName)) return secretsEqual(*v, gServer.token);
  return false;
}

void handleRequest(Connection& c, const HttpRequest& request) {
  const std::string& path = request.path;
  if (path != "/" && path != "/screen.png" && path != "/ws") {
    respond(c, 404, "text/plain", "Not found: this station serves its screen only\n");
    return;
  }
  if (request.method != "GET") {
    respond(c, 405, "text/plain", "Only GET is served here\n", "Allow: GET\r\n");
    return;
  }
  if (!hasToken(request)) {
    respond(c, 403, "text/plain",
            "Forbidden: the station's screen needs its token (the address it printed at start-up)\n");
    return;
  }
  if (path == "/") {
    const std::string cookie = "Set-Cookie: " + gServer.cookieName + "=" + gServer.token +
                               "; Path=/; HttpOnly; SameSite=Strict\r\n";
    respond(c, 200, "text/html; charset=utf-8", kScreenPage, cookie);
  } else if (path == "/screen.png") {
    const std::string png = screenPng();
    if (png.empty()) respond(c, 503, "text/plain", "The screen could not be encoded\n");
    else respond(c, 200, "image/png", png);
  } else {
    const auto upgrade = headerValue(request, "upgrade");
    const auto connection = headerValue(request, "connection");
    if (!upgrade || !headerHasToken(*upgrade, "websocket") || !connection ||
        !headerHasToken(*connection, "upgrade") || !headerValue(request, "sec-websocket-key") ||
        headerValue(request, "sec-websocket-version").value_or("") != "13") {
      respond(c, 400, "text/plain", "Bad request: /ws takes a WebSocket (version 13)\n");
      return;
    }
    // A page of another site must not drive the station through a browser that holds the cookie.
    const auto origin = headerValue(request, "origin");
    const std::string host = headerValue(request, "host").value_or("");
    if (origin && *origin != "http://" + host && *origin != "https://" + host) {
      respond(c, 403, "text/plain", "Forbidden: the WebSocket is for the station's own page\n");
      return;
    }
    becomeViewer(c, request);
  }
}

void readRequest(Connection& c) {
  HttpRequest request;
  size_t used = 0;
  switch (parseRequestHead(c.in, request, used)) {
    case HeadStatus::Incomplete: return;
    case HeadStatus::TooLong:
      respond(c, 431, "text/plain", "The request head is too long\n");
      return;
    case HeadStatus::Malformed:
      respond(c, 400, "text/plain", "Bad request\n");
      return;
    case HeadStatus::Complete: break;
  }
  c.in.erase(0, used);
  handleRequest(c, request);
  if (c.phase == Phase::WebSocket) readFrames(c);  // bytes that came behind the handshake
}

// Reads what the socket has; false when the browser closed or the connection failed.
bool receive(Connection& c) {
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      // A closing connection and one whose response is under way only drain what comes.
      if (c.phase == Phase::Request || c.phase == Phase::WebSocket) c.in.append(buffer, static_cast<size_t>(n));
      if (c.in.size() > kMaxRequestHead + kMaxMessage + 16) break;  // more than any request needs
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    return false;  // 0: closed by the browser; < 0: failed
  }
  if (c.phase == Phase::Request) readRequest(c);
  else if (c.phase == Phase::WebSocket) readFrames(c);
  return true;
}

void closeConnection(Connection& c) {
  if (c.fd >= 0) ::close(c.fd);
  c.fd = -1;
  if (c.phase == Phase::WebSocket) {
    c.phase = Phase::Closing;
    viewerLeft(c.viewer);
  }
}

void acceptConnections() {
  for (;;) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int fd = ::accept4(gServer.listenFd, reinterpret_cast<sockaddr*>(&address), &length,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;  // EAGAIN, or a connection that failed before it was taken
    }
    if (static_cast<int>(gServer.connections.size()) >= kMaxConnections) {
      ::close(fd);
      continue;
    }
    const int on = 1;  // a frame or a response goes out whole at once, not behind the last one's ACK
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->peer = addressText(address);
    c->deadline = monotonicNow() + kRequestSeconds;
    gServer.connections.push_back(std::move(c));
  }
}

void dropClosedConnections() {
  std::erase_if(gServer.connections, [](const auto& c) { return c->fd < 0; });
}

// The earliest time the server must act without a byte coming: a frame, or a deadline.
double nextServerTime() {
  double next = gServer.frameDue;
  for (const auto& c : gServer.connections) next = std::min(next, c->deadline);
  return next;
}

}  // namespace

// ---- the one poll ----

int pollWithServer(std::vector<pollfd>& fds, double seconds) {
  ScreenServer& s = gServer;
  const size_t own = fds.size();
  const size_t served = s.connections.size();
  double nap = std::max(0.0, seconds);
  if (s.listenFd >= 0) {
    const double now = monotonicNow();
    sendDueFrame(now);
    nap = std::clamp(nextServerTime() - now, 0.0, nap);
    fds.push_back({s.listenFd, POLLIN, 0});
    for (const auto& c : s.connections)
      fds.push_back({c->fd, static_cast<short>(POLLIN | (c->out.empty() ? 0 : POLLOUT)), 0});
  }
  timespec timeout{static_cast<time_t>(nap), static_cast<long>((nap - std::floor(nap)) * 1e9)};
  const int woke = ::ppoll(fds.data(), fds.size(), &timeout, nullptr);
  int ownWoke = 0;
  for (size_t i = 0; woke > 0 && i < own; ++i)
    if (fds[i].revents) ++ownWoke;
  if (s.listenFd >= 0) {
    const double now = monotonicNow();
    for (size_t i = 0; woke > 0 && i < served; ++i) {
      Connection& c = *s.connections[i];
      const short events = fds[own + 1 + i].revents;
      if (!events || c.fd < 0) continue;
      if ((events & (POLLIN | POLLHUP | POLLERR)) && !receive(c)) {
        closeConnection(c);
        continue;
      }
      if (c.fd >= 0 && (events & POLLOUT)) flush(c);
    }
    for (const auto& c : s.connections)
      if (c->fd >= 0 && now >= c->deadline) closeConnection(*c);
    dropClosedConnections();
    if (woke > 0 && fds[own].revents) acceptConnections();
    fds.resize(own);
  }
  return woke < 0 ? -1 : ownWoke;
}

// ---- start and stop ----

bool parseServeAddress(const std::string& text, ServeAddress& address, std::string& error) {
  address = ServeAddress{};
  std::string port = text;
  if (!text.empty() && text[0] == '[') {
    const size_t close = text.find(']');
    if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') {
      error = "an IPv6 address is written [ADDRESS]:PORT";
      return false;
    }
    address.host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else if (const size_t colon = text.rfind(':'); colon != std::string::npos) {
    address.host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (address.host.find(':') != std::string::npos) {
      error = "an IPv6 address is written [ADDRESS]:PORT";
      return false;
    }
  }
  if (address.host.empty() || port.empty() || port.size() > 5 ||
      port.find_first_not_of("0123456789") != std::string::npos || std::stoi(port) > 65535) {
    error = "'" + text + "' is not [ADDRESS:]PORT (a port from 0 to 65535)";
    return false;
  }
  address.port = port;
  return true;
}

bool readTokenFile(const std::string& path, std::string& token, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    error = "cannot read the token file " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  std::string text;
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    error = "the token file " + path + " is not a plain file";
    ok = false;
  } else if (ok && st.st_uid != ::geteuid()) {
    error = "the token file " + path + " belongs to another user";
    ok = false;
  } else if (ok && (st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    error = "the token file " + path + " is open to others (mode " + mode +
            "); make it its owner's alone: chmod 600 " + path;
    ok = false;
  }
  char buffer[512];
  ssize_t n = 0;
  while (ok && text.size() < 4096 && (n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read the token file " + path + ": " + std::strerror(errno);
      ok = false;
      break;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  if (!ok) return false;
  token = text.substr(0, text.find_first_of("\r\n"));
  const bool fits = token.size() >= 16 && token.size() <= 256 &&
                    token.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "abcdefghijklmnopqrstuvwxyz-._~") == std::string::npos;
  if (!fits) {
    error = "the token file " + path + " holds no token (its first line: 16 to 256 letters, digits or - . _ ~)";
    token.clear();
    return false;
  }
  return true;
}

bool startScreenServer(const std::string& where, const std::string& tokenFile) {
  ScreenServer& s = gServer;
  ServeAddress address;
  std::string error;
  if (!parseServeAddress(where, address, error)) {
    std::fprintf(stderr, "vexa: --serve: %s\n", error.c_str());
    return false;
  }
  std::string token;
  if (!tokenFile.empty() ? !readTokenFile(tokenFile, token, error) : (token = newToken()).empty()) {
    std::fprintf(stderr, "vexa: %s\n", tokenFile.empty() ? "no random numbers for a token" : error.c_str());
    return false;
  }

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  if (const int e = ::getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found); e != 0) {
    std::fprintf(stderr, "vexa: --serve: %s: %s\n", address.host.c_str(), gai_strerror(e));
    return false;
  }
  int fd = -1;
  int bindError = 0;
  bool loopback = true;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 16) != 0) {
      bindError = errno;
      ::close(fd);
      fd = -1;
      continue;
    }
    loopback = isLoopback(a->ai_addr);
  }
  ::freeaddrinfo(found);
  if (fd < 0) {
    std::fprintf(stderr, "vexa: --serve: cannot listen on %s port %s: %s\n", address.host.c_str(),
                 address.port.c_str(), std::strerror(bindError));
    return false;
  }
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  s.port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                             : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  s.listenFd = fd;
  if (!s.shown) s.shown = std::make_unique<ScreenPicture>();
  if (!s.now) s.now = std::make_unique<ScreenPicture>();
  s.token = token;
  s.cookieName = "vexa_token_" + std::to_string(s.port);
  const bool v6 = address.host.find(':') != std::string::npos;
  std::fprintf(stderr, "serving http://%s%s%s:%d/?token=%s\n", v6 ? "[" : "", address.host.c_str(),
               v6 ? "]" : "", s.port, s.token.c_str());
  if (!loopback)
    std::fprintf(stderr,
                 "vexa: warning: %s is reachable beyond this machine: the token is the only "
                 "protection, and it crosses the network unencrypted; an SSH tunnel to a loopback "
                 "address is safer (see the README)\n",
                 address.host.c_str());
  return true;
}

void stopScreenServer() {
  ScreenServer& s = gServer;
  for (const auto& c : s.connections) {
    if (c->phase == Phase::WebSocket) {
      c->out += closeFrame(1001);  // going away: the station stops
      flush(*c);
    }
    if (c->fd >= 0) ::close(c->fd);
  }
  if (s.listenFd >= 0) ::close(s.listenFd);
  gServer.connections.clear();
  gServer.listenFd = -1;
  gServer.port = 0;
  gServer.holder = 0;
  gServer.nextViewer = 1;
  gServer.lastFrame = -kNever;
  gServer.frameDue = kNever;
  if (gServer.shown) gServer.shown->height = 0;
  gServer.token.clear();
}

int screenServerPort() { return gServer.port; }
const std::string& screenServerToken() { return gServer.token; }
int screenViewerCount() { return viewerCount(); }
