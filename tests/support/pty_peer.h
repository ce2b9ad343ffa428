// The far end of a pseudo-terminal for the serial tests: the test plays the TNC on the master side
// while the program opens the slave side (through a symlink, so a "replugged" device can come back
// under the same name).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <string>

struct PtyPeer {
  int master = -1;
  int slave = -1;  // kept open by the test to see when bytes reached the slave side
  std::string slavePath;

  bool open() {
    char name[256];
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return false;
    slavePath = name;
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return true;
  }
  // Points a symlink at this terminal (replacing what it pointed at).
  void linkAs(const std::string& link) const {
    const std::string tmp = link + ".new";
    ::unlink(tmp.c_str());
    if (::symlink(slavePath.c_str(), tmp.c_str()) == 0) ::rename(tmp.c_str(), link.c_str());
  }
  void write(const std::string& bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += static_cast<size_t>(n);
      else if (n < 0) {
        pollfd p{master, POLLOUT, 0};
        ::poll(&p, 1, 100);
      }
    }
    // Wait (at most a second) until the bytes can be read on the slave side.
    pollfd p{slave, POLLIN, 0};
    ::poll(&p, 1, 1000);
  }
  // Everything the program wrote, collected until nothing more comes for `quietMs`.
  std::string readAll(int quietMs = 150) const {
    std::string out;
    char buffer[4096];
    for (;;) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, quietMs) <= 0) break;
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<size_t>(n));
    }
    return out;
  }
  // Pulls the device: the program's side hangs up.
  void closeMaster() {
    if (slave >= 0) ::close(slave);
    slave = -1;
    if (master >= 0) ::close(master);
    master = -1;
  }
  ~PtyPeer() { closeMaster(); }
};

// Bytes shown readably in assertion messages (control characters as ^X, CR as "\r").
inline std::string visible(const std::string& bytes) {
  std::string out;
  for (const char ch : bytes) {
    const unsigned char u = static_cast<unsigned char>(ch);
    if (ch == '\r') out += "\\r";
    else if (ch == '\n') out += "\\n";
    else if (u < 32) {
      out += '^';
      out += static_cast<char>(u + 64);
    } else {
      out += ch;
    }
  }
  return out;
}
