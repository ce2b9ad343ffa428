// Real serial devices through termios: raw mode at the configured speed, N,8,1, no handshake (the
// CTS, DSR and CD lines ignored), and DTR/RTS through the modem-control ioctls. Also the plain
// descriptor reads and writes shared with the TCP kind. Called by the channel table only.
#include "platform/serial_kinds.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>

namespace {

// Settings of each open device from before the open, given back on close.
std::map<int, termios> gSaved;

bool speedFor(const std::string& baud, speed_t& speed) {
  static const struct {
    const char* text;
    speed_t speed;
  } kSpeeds[] = {{"110", B110},     {"150", B150},     {"300", B300},       {"600", B600},
                 {"1200", B1200},   {"2400", B2400},   {"4800", B4800},     {"9600", B9600},
                 {"19200", B19200}, {"38400", B38400}, {"57600", B57600},   {"115200", B115200}};
  for (const auto& s : kSpeeds) {
    if (baud == s.text) {
      speed = s.speed;
      return true;
    }
  }
  return false;
}

// The plain words for a device that cannot be opened. A device the operator may not open is
// usually one of the group that owns the serial devices (dialout on Debian).
PortError deviceError(const std::string& path, int error) {
  PortError e{path + ": " + std::strerror(error), ""};
  switch (error) {
    case ENOENT: e.plain = "not found (unplugged?)"; break;
    case EBUSY: e.plain = "in use by another program"; break;
    case ENXIO:
    case ENODEV: e.plain = "no device behind it"; break;
    case EACCES:
    case EPERM: {
      struct stat st {};
      const group* g = ::stat(path.c_str(), &st) == 0 ? ::getgrgid(st.st_gid) : nullptr;
      if (g && st.st_gid != 0 && (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP)) {
        e.plain = std::string("join group ") + g->gr_name;
        e.detail += std::string(": the user must be in the device's group ") + g->gr_name +
                    " (sudo adduser $USER " + g->gr_name + ", then log in again)";
      } else {
        e.plain = "no permission";
      }
      break;
    }
    default:
      e.plain = std::strerror(error);
      if (!e.plain.empty())
        e.plain[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(e.plain[0])));
  }
  return e;
}

}  // namespace

int deviceOpen(const std::string& path, const std::string& baud, PortError& error) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = deviceError(path, errno);
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    ::close(fd);
    error = {path + ": not a serial device", "not a serial device"};
    return -1;
  }
  termios t{};
  if (tcgetattr(fd, &t) != 0) return fd;  // not a terminal (a FIFO, say): bytes only
  gSaved[fd] = t;
  cfmakeraw(&t);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // VMIN 1 with O_NONBLOCK: no data reads as EAGAIN, and 0 only means a hung-up device.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  speed_t speed = B9600;
  if (!speedFor(baud, speed)) error.detail = path + ": speed '" + baud + "' unknown, using 9600";
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  tcsetattr(fd, TCSANOW, &t);
  tcflush(fd, TCIOFLUSH);
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd, TIOCMBIS, &lines);  // refused by pseudo-terminals, which have no modem lines
  return fd;
}

void deviceClose(int fd) {
  if (fd < 0) return;
  auto saved = gSaved.find(fd);
  if (saved != gSaved.end()) {
    tcsetattr(fd, TCSANOW, &saved->second);
    gSaved.erase(saved);
  }
  ::close(fd);
}

bool deviceModemControl(int fd, int& bits) {
  int lines = 0;
  if (fd < 0 || ioctl(fd, TIOCMGET, &lines) != 0) return false;
  bits = ((lines & TIOCM_DTR) ? 1 : 0) | ((lines & TIOCM_RTS) ? 2 : 0);
  return true;
}

bool deviceSetModemControl(int fd, int bits) {
  int lines = 0;
  if (fd < 0 || ioctl(fd, TIOCMGET, &lines) != 0) return false;
  lines &= ~(TIOCM_DTR | TIOCM_RTS);
  if (bits & 1) lines |= TIOCM_DTR;
  if (bits & 2) lines |= TIOCM_RTS;
  return ioctl(fd, TIOCMSET, &lines) == 0;
}

DrainResult drainDescriptor(int fd, std::string& into, size_t limit) {
  bool got = false;
  char chunk[4096];
  while (limit > 0) {
    const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, limit));
    if (n > 0) {
      into.append(chunk, static_cast<size_t>(n));
      limit -= static_cast<size_t>(n);
      got = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // End of file (a hung-up terminal, a closed socket) or an error such as EIO (device gone).
    return got ? DrainResult::Data : DrainResult::Lost;
  }
  return got ? DrainResult::Data : DrainResult::Nothing;
}

bool writeDescriptor(int fd, std::string_view bytes, bool socket) {
  while (!bytes.empty()) {
    const ssize_t n = socket ? ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                             : ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A slow link drains its output; a device that stays full for a second loses the rest.
      pollfd p{fd, POLLOUT, 0};
      const int ready = ::poll(&p, 1, 1000);
      if (ready == 0) return true;
      if (ready < 0 && errno != EINTR) return false;
      if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
      continue;
    }
    return false;
  }
  return true;
}
