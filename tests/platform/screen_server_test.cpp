// The screen server in the test's own process, over real loopback sockets, served by the platform's
// one poll: the viewers' first frames and later changes, keys from the one viewer that holds them,
// taking the keys, refused frames; and its options: the address and the token file.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/console_state.h"
#include "platform/screen_frames.h"
#include "platform/screen_server.h"
#include "platform/web_protocol.h"
#include "support/test_support.h"

namespace {

// Serves for a moment: a few turns of the one poll, as the program's waits take them.
void serve(double seconds = 0.02) {
  std::vector<pollfd> none;
  for (int i = 0; i < 4; ++i) pollWithServer(none, seconds / 4);
}

// A browser's side of one connection.
struct Client {
  int fd = -1;
  std::string in;

  explicit Client(int port) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;  // each small frame goes at once, as a browser's do
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  ~Client() { close(); }
  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }

  void send(const std::string& bytes) { ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), (ssize_t)bytes.size()); }
  // Takes what has come, serving meanwhile; false when the server closed the connection.
  bool receive(double seconds = 0.02) {
    serve(seconds);
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) {
        in.append(buffer, static_cast<size_t>(n));
        continue;
      }
      return n < 0;  // 0: closed
    }
  }
  // A masked frame, as browsers send them.
  void sendFrame(WsOpcode opcode, const std::string& payload, bool masked = true) {
    std::string frame(1, static_cast<char>(0x80 | static_cast<int>(opcode)));
    frame += static_cast<char>((masked ? 0x80 : 0) | payload.size());
    const char mask[4] = {0x11, 0x22, 0x33, 0x44};
    if (masked) frame.append(mask, 4);
    for (size_t i = 0; i < payload.size(); ++i) frame += masked ? payload[i] ^ mask[i % 4] : payload[i];
    send(frame);
  }
  // Takes one whole server frame off `in`; false when it has not all come yet.
  bool takeFrame(WsOpcode& opcode, std::string& payload) {
    if (in.size() < 2) return false;
    uint64_t length = in[1] & 0x7F;
    size_t at = 2;
    if (length >= 126) {
      const size_t extra = length == 126 ? 2 : 8;
      if (in.size() < at + extra) return false;
      length = 0;
      for (size_t i = 0; i < extra; ++i) length = (length << 8) | static_cast<unsigned char>(in[at + i]);
      at += extra;
    }
    if (in.size() < at + length) return false;
    opcode = static_cast<WsOpcode>(in[0] & 0x0F);
    payload = in.substr(at, length);
    in.erase(0, at + length);
    return true;
  }
  // The next whole server frame, waiting a little for it; false when none came.
  bool nextFrame(WsOpcode& opcode, std::string& payload, double wait = 0.5) {
    for (double waited = 0; waited <= wait; waited += 0.02) {
      if (takeFrame(opcode, payload)) return true;
      receive();
    }
    return takeFrame(opcode, payload);
  }
  std::string nextText() {
    WsOpcode opcode;
    std::string payload;
    while (nextFrame(opcode, payload))
      if (opcode == WsOpcode::Text) return payload;
    return "";
  }
};

std::string upgradeRequest(const std::string& token, const std::string& origin = "") {
  return "GET /ws?token=" + token + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(screenServerPort()) +
         "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n" +
         (origin.empty() ? "" : "Origin: " + origin + "\r\n") + "\r\n";
}

class ScreenServerTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(startScreenServer("127.0.0.1:0", ""));
    ASSERT_GT(screenServerPort(), 0);
  }
  void TearDown() override {
    stopScreenServer();
    HeadlessTest::TearDown();
  }
  // A viewer past its handshake and first frame and news.
  void join(Client& c, std::string* news = nullptr) {
    c.send(upgradeRequest(screenServerToken()));
    for (int i = 0; i < 25 && c.in.find("\r\n\r\n") == std::string::npos; ++i) c.receive();
    ASSERT_EQ(c.in.rfind("HTTP/1.1 101 Switching Protocols\r\n", 0), 0u) << c.in;
    EXPECT_NE(c.in.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"), std::string::npos);
    c.in.erase(0, c.in.find("\r\n\r\n") + 4);
    WsOpcode opcode;
    std::string payload;
    ASSERT_TRUE(c.nextFrame(opcode, payload));
    ASSERT_EQ(opcode, WsOpcode::Binary);
    viewer = ScreenPicture{};
    applyTo(viewer, payload);
    const std::string text = c.nextText();
    if (news) *news = text;
  }
  // Draws a frame's rectangles onto a picture (runs of (length - 1) << 4 | index).
  static void applyTo(ScreenPicture& p, const std::string& f) {
    auto get16 = [&](size_t at) { return static_cast<unsigned char>(f[at]) | (static_cast<unsigned char>(f[at + 1]) << 8); };
    p.height = get16(4);
    size_t at = 6;
    if (f[1] & 1) {
      std::memcpy(p.palette, f.data() + at, 48);
      at += 48;
    }
    const int count = get16(at);
    at += 2;
    for (int n = 0; n < count; ++n) {
      const int x = get16(at), y = get16(at + 2), w = get16(at + 4);
      const size_t length = get16(at + 8) | (get16(at + 10) << 16);
      at += 12;
      int col = 0, row = y;
      for (size_t i = 0; i < length; ++i) {
        const unsigned char run = static_cast<unsigned char>(f[at + i]);
        for (int k = (run >> 4) + 1; k > 0; --k) {
          p.pixels[row * 640 + x + col] = run & 15;
          if (++col == w) col = 0, ++row;
        }
      }
      at += length;
    }
  }
  static bool showsTheScreen(const ScreenPicture& p) {
    return p.height == screenHeight() && std::memcmp(p.pixels, framebuffer(), 640 * 350) == 0;
  }
  ScreenPicture viewer;
};

TEST_F(ScreenServerTest, AViewerGetsTheScreenThenOnlyItsChanges) {
  moveTextCursor(5, 5);
  printText("before the viewer came");
  Client c(screenServerPort());
  std::string news;
  join(c, &news);
  EXPECT_TRUE(showsTheScreen(viewer));
  EXPECT_EQ(news, "{\"you\":1,\"holder\":1,\"holderAddress\":\"127.0.0.1\",\"viewers\":1}");
  EXPECT_EQ(screenViewerCount(), 1);

  // Nothing changes: nothing is sent.
  WsOpcode opcode;
  std::string frame;
  EXPECT_FALSE(c.nextFrame(opcode, frame, 0.15));

  // A change comes as one frame of the cells it touched.
  moveTextCursor(12, 30);
  printText("after");
  ASSERT_TRUE(c.nextFrame(opcode, frame));
  EXPECT_EQ(opcode, WsOpcode::Binary);
  EXPECT_LT(frame.size(), 200u);
  applyTo(viewer, frame);
  EXPECT_TRUE(showsTheScreen(viewer));
}

TEST_F(ScreenServerTest, ChangesComeAtMostTwentyFramesASecondAndWakeTheWaitForTheirFrame) {
  Client c(screenServerPort());
  join(c);
  using Clock = std::chrono::steady_clock;
  WsOpcode opcode;
  std::string frame;
  std::vector<pollfd> none;
  const auto start = Clock::now();  // frame A goes after this, and frame B 50 ms after frame A
  setPoint(1, 1, 14);
  pollWithServer(none, 0);  // sends frame A
  // A change right behind a frame waits for the frame interval; a long wait is cut short for it,
  // rather than sleeping its whole length with the viewers behind. (A machine too slow to make the
  // change within the interval sends it at once, and the long wait would be right.)
  setPoint(2, 200, 12);
  const bool withinInterval = Clock::now() - start < std::chrono::milliseconds(40);
  const auto before = Clock::now();
  pollWithServer(none, withinInterval ? 5.0 : 0.0);
  if (withinInterval) {
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(2));
  }
  for (int received = 0; received < 2; ++received) {
    ASSERT_TRUE(c.nextFrame(opcode, frame));
    EXPECT_EQ(opcode, WsOpcode::Binary);
    applyTo(viewer, frame);
  }
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_TRUE(showsTheScreen(viewer));
}

TEST_F(ScreenServerTest, KeysComeFromTheViewerThatHoldsThem) {
  Client first(screenServerPort()), second(screenServerPort());
  join(first);
  std::string news;
  join(second, &news);
  EXPECT_EQ(news, "{\"you\":2,\"holder\":1,\"holderAddress\":\"127.0.0.1\",\"viewers\":2}");
  EXPECT_EQ(first.nextText(), "{\"you\":1,\"holder\":1,\"holderAddress\":\"127.0.0.1\",\"viewers\":2}");

  // The holder's keys, by the names the page sends; a name the program has no key for is dropped.
  for (const char* name : {"key l", "key ?", "key Enter", "key Alt-S", "key Ctrl-C", "key F10",
                           "key Ctrl-PgUp", "key Shift-Tab", "key \xC2\xB0", "key Nonsense", "key \x01"})
    first.sendFrame(WsOpcode::Text, name);
  first.receive();
  const std::vector<std::string> expected = {"l", "?", "\r", extendedKey(scan::kAlt['S' - 'A']), "\x03",
                                             extendedKey(scan::kF10), extendedKey(scan::kCtrlPgUp),
                                             extendedKey(15), "\xF8"};
  std::vector<std::string> got;
  while (keyWaiting()) got.push_back(readKey());
  EXPECT_EQ(got, expected);

  // The watcher's keys do nothing until it takes the keys.
  second.sendFrame(WsOpcode::Text, "key x");
  second.receive();
  EXPECT_FALSE(keyWaiting());
  second.sendFrame(WsOpcode::Text, "take");
  EXPECT_EQ(second.nextText(), "{\"you\":2,\"holder\":2,\"holderAddress\":\"127.0.0.1\",\"viewers\":2}");
  EXPECT_EQ(first.nextText(), "{\"you\":1,\"holder\":2,\"holderAddress\":\"127.0.0.1\",\"viewers\":2}");
  second.sendFrame(WsOpcode::Text, "key x");
  first.sendFrame(WsOpcode::Text, "key y");
  second.receive();
  ASSERT_TRUE(keyWaiting());
  EXPECT_EQ(readKey(), "x");
  EXPECT_FALSE(keyWaiting());

  // The holder goes: the keys pass to the viewer that is left.
  second.close();
  EXPECT_EQ(first.nextText(), "{\"you\":1,\"holder\":1,\"holderAddress\":\"127.0.0.1\",\"viewers\":1}");
  EXPECT_EQ(screenViewerCount(), 1);
}

TEST_F(ScreenServerTest, FramesBreakingTheRulesCloseTheViewer) {
  struct Case {
    const char* what;
    bool masked;
    WsOpcode opcode;
    std::string payload;
    std::string closeCode;
  };
  const Case kCases[] = {
      {"unmasked", false, WsOpcode::Text, "key a", "\x03\xea"},               // 1002
      {"too long", true, WsOpcode::Text, std::string(2000, 'k'), "\x03\xf1"},  // 1009
      {"a close", true, WsOpcode::Close, "", "\x03\xe8"},                      // 1000
  };
  for (const Case& k : kCases) {
    Client c(screenServerPort());
    join(c);
    if (k.payload.size() > 125) {
      // A 16-bit length, masked.
      std::string frame("\x81\xfe", 2);
      frame += static_cast<char>(k.payload.size() >> 8);
      frame += static_cast<char>(k.payload.size() & 0xFF);
      frame += std::string(4, '\0');
      c.send(frame + k.payload);
    } else {
      c.sendFrame(k.opcode, k.payload, k.masked);
    }
    WsOpcode opcode = WsOpcode::Text;
    std::string payload;
    while (c.nextFrame(opcode, payload) && opcode != WsOpcode::Close) {
    }
    EXPECT_EQ(opcode, WsOpcode::Close) << k.what;
    EXPECT_EQ(payload, k.closeCode) << k.what;
    bool open = true;
    for (int i = 0; i < 25 && open; ++i) open = c.receive();
    EXPECT_FALSE(open) << k.what << ": the server closes its end";
    EXPECT_FALSE(keyWaiting()) << k.what;
  }
  serve();
  EXPECT_EQ(screenViewerCount(), 0);
}

TEST_F(ScreenServerTest, RequestsWithoutTheTokenOrFromAnotherSiteAreRefused) {
  const std::string token = screenServerToken();
  const std::string port = std::to_string(screenServerPort());
  const struct {
    std::string request;
    const char* status;
  } kCases[] = {
      {upgradeRequest("0"), "403"},
      {upgradeRequest(token, "http://evil.example"), "403"},
      {upgradeRequest(token, "http://127.0.0.1:" + port), "101"},
      {"GET /ws?token=" + token + " HTTP/1.1\r\nHost: x\r\n\r\n", "400"},  // not a WebSocket
      {"POST /?token=" + token + " HTTP/1.1\r\nHost: x\r\n\r\n", "405"},
      {"GET /MAPLIST.VEX?token=" + token + " HTTP/1.1\r\nHost: x\r\n\r\n", "404"},
      {"BLAH\r\n\r\n", "400"},
      {"GET / HTTP/1.1\r\nX: " + std::string(9000, 'a') + "\r\n\r\n", "431"},
  };
  for (const auto& k : kCases) {
    Client c(screenServerPort());
    c.send(k.request);
    for (int i = 0; i < 25 && c.in.find("\r\n") == std::string::npos; ++i) c.receive();
    EXPECT_EQ(c.in.substr(0, 12), std::string("HTTP/1.1 ") + k.status) << k.request.substr(0, 60);
  }
}

TEST(ServeOptionsTest, AddressesAndPorts) {
  const struct {
    const char* text;
    const char* host;  // nullptr: refused
    const char* port;
  } kCases[] = {
      {"8080", "127.0.0.1", "8080"},     {"0", "127.0.0.1", "0"},
      {"0.0.0.0:80", "0.0.0.0", "80"},   {"localhost:8080", "localhost", "8080"},
      {"[::1]:8080", "::1", "8080"},     {"[::]:1", "::", "1"},
      {"::1:8080", nullptr, ""},         {"[::1]8080", nullptr, ""},
      {"65536", nullptr, ""},            {"80a", nullptr, ""},
      {"", nullptr, ""},                 {"host:", nullptr, ""},
      {":8080", nullptr, ""},            {"123456", nullptr, ""},
  };
  for (const auto& k : kCases) {
    ServeAddress address;
    std::string error;
    const bool ok = parseServeAddress(k.text, address, error);
    EXPECT_EQ(ok, k.host != nullptr) << k.text << ": " << error;
    if (ok && k.host) {
      EXPECT_EQ(address.host, k.host) << k.text;
      EXPECT_EQ(address.port, k.port) << k.text;
    } else {
      EXPECT_FALSE(error.empty()) << k.text;
    }
  }
}

TEST(ServeOptionsTest, TheTokenFileIsItsOwnersAlone) {
  const std::string dir = makeTempDir();
  const std::string path = dir + "/token";
  const struct {
    const char* content;
    mode_t mode;
    const char* error;  // part of the message; nullptr: read
  } kCases[] = {
      {"0123456789abcdef0123456789abcdef\n", 0600, nullptr},
      {"0123456789abcdef0123456789abcdef\r\nmore\r\n", 0400, nullptr},
      {"0123456789abcdef0123456789abcdef\n", 0644, "chmod 600"},
      {"0123456789abcdef0123456789abcdef\n", 0620, "mode 0620"},
      {"0123456789abcdef0123456789abcdef\n", 0601, "open to others"},
      {"short\n", 0600, "holds no token"},
      {"has spaces in it, which a URL would mangle\n", 0600, "holds no token"},
      {"", 0600, "holds no token"},
  };
  for (const auto& k : kCases) {
    std::filesystem::remove(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(k.content, f);
    std::fclose(f);
    ::chmod(path.c_str(), k.mode);
    std::string token, error;
    const bool ok = readTokenFile(path, token, error);
    EXPECT_EQ(ok, k.error == nullptr) << k.content << " " << error;
    if (k.error) {
      EXPECT_NE(error.find(k.error), std::string::npos) << error;
    } else {
      EXPECT_EQ(token, "0123456789abcdef0123456789abcdef");
    }
  }
  std::string token, error;
  EXPECT_FALSE(readTokenFile(dir + "/missing", token, error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  EXPECT_FALSE(readTokenFile(dir, token, error));
  EXPECT_NE(error.find("not a plain file"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
