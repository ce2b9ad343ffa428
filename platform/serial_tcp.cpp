// A TNC behind a network serial server: "tcp:HOST:PORT" is a TCP connection carrying the TNC's bytes
// both ways (and the KISS TCP and feed links). Connections are made without waiting, so a server
// that is down never stalls the program; a host name is looked up on a thread of its own, so a
// slow or absent name server does not either. Called by the channel table only.
#include "platform/serial_kinds.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

#include "platform/console.h"

std::string plainSocketError(int error) {
  switch (error) {
    case ECONNREFUSED: return "connection refused";
    case ETIMEDOUT: return "no answer";
    case EHOSTUNREACH: return "host unreachable";
    case ENETUNREACH: return "network unreachable";
    case ECONNRESET:
    case EPIPE: return "connection lost";
    default: {
      std::string words = std::strerror(error);
      if (!words.empty()) words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
      return words;
    }
  }
}

namespace {

constexpr double kLookupSeconds = 20;       // a name server that has not answered by then is given up
constexpr double kStaleLookupSeconds = 60;  // a lookup started longer ago is not used

// One name lookup running on its own thread; the thread keeps it alive until it ends, also when
// the port stopped waiting for it.
struct Lookup {
  std::atomic<bool> done{false};
  int rc = 0;
  addrinfo* found = nullptr;
  double started = 0;  // monotonic s
  ~Lookup() {
    if (found) freeaddrinfo(found);
  }
};
std::map<std::string, std::shared_ptr<Lookup>> gLookups;  // by "HOST PORT", while a port waits

addrinfo streamHints(int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = flags;
  return hints;
}

// The addresses of host and service: at once for a numeric address; otherwise false until the
// lookup thread has them. Once there, `rc` is getaddrinfo's code, with `found` owned by `holder`
// (or to be freed by the caller when holder is empty).
bool lookUp(const std::string& host, const std::string& service, int& rc, addrinfo*& found,
            std::shared_ptr<Lookup>& holder) {
  const addrinfo numeric = streamHints(AI_NUMERICHOST | AI_NUMERICSERV);
  rc = 0;
  if (getaddrinfo(host.c_str(), service.c_str(), &numeric, &found) == 0) return true;
  found = nullptr;
  const std::string key = host + " " + service;
  auto at = gLookups.find(key);
  // A lookup that a closed port left behind is not taken for a new one much later.
  if (at != gLookups.end() && monotonicSeconds() - at->second->started > kStaleLookupSeconds) {
    gLookups.erase(at);
    at = gLookups.end();
  }
  if (at == gLookups.end()) {
    auto lookup = std::make_shared<Lookup>();
    lookup->started = monotonicSeconds();
    std::thread([lookup, host, service] {
      const addrinfo hints = streamHints(0);
      addrinfo* result = nullptr;
      lookup->rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &result);
      lookup->found = result;
      lookup->done.store(true, std::memory_order_release);
    }).detach();
    at = gLookups.emplace(key, std::move(lookup)).first;
  }
  const std::shared_ptr<Lookup> lookup = at->second;
  if (!lookup->done.load(std::memory_order_acquire)) {
    if (monotonicSeconds() - lookup->started < kLookupSeconds) return false;
    gLookups.erase(at);
    rc = EAI_AGAIN;
    return true;
  }
  gLookups.erase(at);  // the next attempt looks the name up afresh
  holder = lookup;
  found = lookup->found;
  rc = lookup->rc;
  return true;
}

}  // namespace

int tcpStart(const std::string& hostPort, PortError& error) {
  const size_t colon = hostPort.rfind(':');
  if (colon == std::string::npos || colon + 1 >= hostPort.size()) {
    error = {hostPort + ": needs HOST:PORT", "needs HOST:PORT"};
    return -1;
  }
  std::string host = hostPort.substr(0, colon);
  const std::string service = hostPort.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host.empty()) host = "localhost";

  addrinfo* found = nullptr;
  std::shared_ptr<Lookup> holder;
  int rc = 0;
  if (!lookUp(host, service, rc, found, holder)) return kLookingUp;

  if (rc != 0) {
    error = rc == EAI_AGAIN ? PortError{hostPort + ": the name server does not answer", "name server not answering"}
                            : PortError{hostPort + ": " + gai_strerror(rc), "host not found"};
    return -1;
  }
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0 || errno == EINPROGRESS) break;
    error = {hostPort + ": " + std::strerror(errno), plainSocketError(errno)};
    ::close(fd);
    fd = -1;
  }
  if (!holder) freeaddrinfo(found);
  if (fd >= 0) {
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  return fd;
}

int tcpConnected(int fd, const std::string& hostPort, PortError& error) {
  pollfd p{fd, POLLOUT, 0};
  if (::poll(&p, 1, 0) <= 0) return 0;
  int soError = 0;
  socklen_t length = sizeof soError;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) != 0) soError = errno;
  if (soError != 0) {
    error = {hostPort + ": " + std::strerror(soError), plainSocketError(soError)};
    return -1;
  }
  return 1;
}
