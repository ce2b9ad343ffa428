// The far end of a TCP connection for the serial tests: a loopback server that the program's
// "tcp:" and "kisstcp:" ports connect to. It can stop listening and listen again on the same port
// (a TNC that goes away and comes back).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

class TcpServer {
 public:
  // Listens on the given port of the loopback address, or on a free one.
  explicit TcpServer(int port = 0) { listen(port); }
  ~TcpServer() {
    closeClient();
    stopListening();
  }
  int port() const { return port_; }
  bool listening() const { return listener_ >= 0; }
  // Listens on the port (0: a free one).
  void listen(int port) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 4) != 0) {
      stopListening();
      return;
    }
    socklen_t length = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
  }
  void stopListening() {
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
  }
  // Takes the next connection, waiting at most `ms`.
  bool accept(int ms = 2000) {
    pollfd p{listener_, POLLIN, 0};
    if (listener_ < 0 || poll(&p, 1, ms) <= 0) return false;
    closeClient();
    client_ = ::accept(listener_, nullptr, nullptr);
    return client_ >= 0;
  }
  void send(const std::string& bytes) const { ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  // What the program sent, collected until nothing more comes for `quietMs`.
  std::string receive(int quietMs = 150) const {
    std::string out;
    char buffer[1024];
    for (;;) {
      pollfd p{client_, POLLIN, 0};
      if (poll(&p, 1, quietMs) <= 0) break;
      const ssize_t n = recv(client_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      out.append(buffer, static_cast<size_t>(n));
    }
    return out;
  }
  // Ends the connection as a server does: what was sent is delivered first (the far end reads it
  // up to the end), what the far end sends meanwhile is read and dropped, for at most `ms`.
  void finishClient(int ms = 5000) {
    if (client_ < 0) return;
    shutdown(client_, SHUT_WR);
    char buffer[1024];
    for (pollfd p{client_, POLLIN, 0}; poll(&p, 1, ms) > 0 && recv(client_, buffer, sizeof buffer, 0) > 0;) {
    }
    closeClient();
  }
  void closeClient() {
    if (client_ >= 0) close(client_);
    client_ = -1;
  }

 private:
  int listener_ = -1;
  int client_ = -1;
  int port_ = 0;
};
