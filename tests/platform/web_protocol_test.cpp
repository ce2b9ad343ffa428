// The screen server's protocol pieces: SHA-1 and base64 for the WebSocket handshake, request heads,
// queries and cookies, client and server frames, and the frames of screen changes.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/screen_frames.h"
#include "platform/web_protocol.h"
#include "support/test_support.h"

namespace {

// Bytes are read as unsigned char so that values from 0x80 up keep both digit indexes within 0 to
// 15. A signed char would give a negative index into kDigits.
std::string hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

TEST(WebProtocolTest, Sha1AndBase64MatchTheirPublishedVectors) {
  EXPECT_EQ(hex(sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(hex(sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // 56 bytes: the padding takes a second block.
  EXPECT_EQ(hex(sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  // 1000 bytes fill fifteen 64-byte blocks and leave 40 bytes, so this checks that the state
  // carries from block to block; the other inputs need at most two.
  EXPECT_EQ(hex(sha1(std::string(1000, 'a'))), "291e9a6c66994949b57ba5e650361e98fc36b1ba");
  // The lengths run from 0 to 6, so each remainder modulo 3 is met twice: one byte left over ends
  // in "==", two in "=", none in no padding.
  const char* const kBase64[][2] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                    {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                    {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, coded] : kBase64) EXPECT_EQ(base64(plain), coded) << plain;
  // The handshake's own example.
  EXPECT_EQ(webSocketAccept("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST(WebProtocolTest, RequestHeadsAreReadWholeOrRefused) {
  HttpRequest request;
  size_t used = 0;
  const std::string head =
      "GET /ws?token=ab%43d&x=1 HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nUpgrade:  websocket \r\n"
      "Connection: keep-alive, Upgrade\r\nCookie: a=1; vexa_token_8080=\"secret\"\r\n\r\n";
  // The bytes after the blank line are not part of the head, so `used` has to stop before "more".
  // The checks on `request` come before the later calls, which are handed the same object.
  ASSERT_EQ(parseRequestHead(head + "more", request, used), HeadStatus::Complete);
  EXPECT_EQ(used, head.size());
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, "/ws");
  // "%43" is the escape for 'C', so the value comes back decoded as "abCd".
  EXPECT_EQ(queryValue(request.query, "token"), "abCd");
  EXPECT_EQ(queryValue(request.query, "x"), "1");
  EXPECT_EQ(queryValue(request.query, "y"), std::nullopt);
  // Header names match in any letter case, and the spaces around the value in the head are
  // dropped.
  EXPECT_EQ(headerValue(request, "UPGRADE"), "websocket");
  // The value is a comma-separated list, "keep-alive, Upgrade", and one entry is enough to match,
  // again in any case.
  EXPECT_TRUE(headerHasToken(*headerValue(request, "connection"), "upgrade"));
  EXPECT_FALSE(headerHasToken(*headerValue(request, "connection"), "close"));
  EXPECT_EQ(cookieValue(*headerValue(request, "cookie"), "vexa_token_8080"), "secret");
  // A cookie name has to match whole: "vexa_token" is only the beginning of the one that was sent.
  EXPECT_EQ(cookieValue(*headerValue(request, "cookie"), "vexa_token"), std::nullopt);

  // The last header line has ended but the blank line that closes the head has not come, so more
  // bytes are awaited.
  EXPECT_EQ(parseRequestHead("GET / HTTP/1.1\r\nHost: x\r\n", request, used), HeadStatus::Incomplete);
  const char* const kMalformed[] = {
      "GET /\r\n\r\n",                        // no version
      "GET / HTTP/2.0\r\n\r\n",               // not HTTP/1
      "GET  / HTTP/1.1\r\n\r\n",              // two spaces
      "GET x HTTP/1.1\r\n\r\n",               // not a path
      "GET / HTTP/1.1\r\nNo colon here\r\n\r\n",
      "GET / HTTP/1.1\r\n: empty name\r\n\r\n",
      "G(T / HTTP/1.1\r\n\r\n",
  };
  for (const char* bad : kMalformed) EXPECT_EQ(parseRequestHead(bad, request, used), HeadStatus::Malformed) << bad;
  EXPECT_EQ(parseRequestHead("GET / HTTP/1.1\r\nX: " + std::string(kMaxRequestHead, 'a'), request, used),
            HeadStatus::TooLong);
  // The closing blank line does not help: a complete head over the limit gets the same answer as
  // an unfinished one.
  EXPECT_EQ(parseRequestHead("GET / HTTP/1.1\r\nX: " + std::string(kMaxRequestHead, 'a') + "\r\n\r\n",
                             request, used),
            HeadStatus::TooLong);
}

TEST(WebProtocolTest, SecretsCompareWhole) {
  EXPECT_TRUE(secretsEqual("0123abcd", "0123abcd"));
  // The pairs differ in the last character, in length with a shared beginning, and in one side
  // being empty, so neither a matching prefix nor an empty string counts as equal.
  EXPECT_FALSE(secretsEqual("0123abcd", "0123abce"));
  EXPECT_FALSE(secretsEqual("0123abcd", "0123abc"));
  EXPECT_FALSE(secretsEqual("", "x"));
}

TEST(WebProtocolTest, ClientFramesAreUnmaskedAndCheckedServerFramesCarryTheirLength) {
  // A masked "Hello", as the WebSocket standard shows it.
  const std::string hello("\x81\x85\x37\xfa\x21\x3d\x7f\x9f\x4d\x51\x58", 11);
  WsFrame frame;
  size_t used = 0;
  // 0x81 is a final text frame and 0x85 is the mask bit with length 5. The four mask bytes follow,
  // then the payload: 0x7f ^ 0x37 gives 0x48, 'H'. The extra 0x81 would start the next frame and
  // must not be counted in `used`.
  ASSERT_EQ(parseClientFrame(hello + "\x81", 100, frame, used), FrameStatus::Complete);
  EXPECT_EQ(used, hello.size());
  EXPECT_TRUE(frame.final);
  EXPECT_EQ(frame.opcode, WsOpcode::Text);
  EXPECT_EQ(frame.payload, "Hello");
  for (size_t cut = 0; cut < hello.size(); ++cut)
    EXPECT_EQ(parseClientFrame(hello.substr(0, cut), 100, frame, used), FrameStatus::Incomplete) << cut;
  EXPECT_EQ(parseClientFrame(std::string("\x81\x05Hello", 7), 100, frame, used), FrameStatus::Unmasked);
  EXPECT_EQ(parseClientFrame(hello, 4, frame, used), FrameStatus::TooLong);
  // A 64-bit length far past the limit is refused before any payload comes.
  EXPECT_EQ(parseClientFrame(std::string("\x82\xff\x7f\xff\xff\xff\xff\xff\xff\xff", 10), 1024, frame, used),
            FrameStatus::TooLong);

  EXPECT_EQ(serverFrame(WsOpcode::Text, "Hi"), std::string("\x81\x02Hi", 4));
  // 125 is the longest payload whose length fits in the second byte itself. From 126 that byte
  // becomes the marker 0x7e and a 16-bit length follows, high byte first.
  EXPECT_EQ(serverFrame(WsOpcode::Binary, std::string(125, 'x')).substr(0, 2), "\x82\x7d");
  EXPECT_EQ(serverFrame(WsOpcode::Binary, std::string(126, 'x')).substr(0, 4), std::string("\x82\x7e\x00\x7e", 4));
  // 70000 is 0x11170, too large for 16 bits, so the marker is 0x7f and eight length bytes follow.
  // The explicit size of 10 keeps the zero bytes in the expected string.
  EXPECT_EQ(serverFrame(WsOpcode::Binary, std::string(70000, 'x')).substr(0, 10),
            std::string("\x82\x7f\x00\x00\x00\x00\x00\x01\x11\x70", 10));
  // The payload is the status code, high byte first: 1001 is 0x03e9.
  EXPECT_EQ(closeFrame(1001), std::string("\x88\x02\x03\xe9", 4));
}

// ---- frames of screen changes ----

int get16(const std::string& b, size_t at) {
  // Low byte first, unlike the WebSocket lengths above. The casts keep a byte of 0x80 or more from
  // turning negative and spoiling the other half.
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

struct DecodedFrame {
  bool palette = false, whole = false;
  std::vector<std::array<int, 4>> rects;  // x, y, w, h
};

// Draws a frame onto a picture the way the page does; returns what the frame held.
DecodedFrame applyFrame(ScreenPicture& picture, const std::string& frame) {
  // The layout read here is a leading 1, a flags byte, width, height, the palette if flagged, a
  // rectangle count, then for each rectangle a 12-byte header and its runs. `at` tracks the read
  // position, and the picture keeps whatever the frame does not mention.
  DecodedFrame decoded;
  EXPECT_EQ(frame[0], 1);
  decoded.palette = frame[1] & 1;
  decoded.whole = frame[1] & 2;
  EXPECT_EQ(get16(frame, 2), 640);
  picture.height = get16(frame, 4);
  size_t at = 6;
  // The palette is present only when its flag is set, so the rectangle count sits at byte 6 or at
  // byte 54.
  if (decoded.palette) {
    std::memcpy(picture.palette, frame.data() + at, 48);
    at += 48;
  }
  const int count = get16(frame, at);
  at += 2;
  for (int n = 0; n < count; ++n) {
    const int x = get16(frame, at), y = get16(frame, at + 2), w = get16(frame, at + 4), h = get16(frame, at + 6);
    // Two 16-bit halves, low half first, because a busy full screen needs 224000 run bytes, more
    // than 16 bits can hold.
    const size_t length = get16(frame, at + 8) | (get16(frame, at + 10) << 16);
    at += 12;
    decoded.rects.push_back({x, y, w, h});
    int col = 0, row = y;
    for (size_t i = 0; i < length; ++i) {
      const unsigned char run = static_cast<unsigned char>(frame[at + i]);
      // The high four bits hold the run length less one and the low four the colour index: 0x39
      // paints 4 pixels of index 9. A run covers 1 to 16 pixels.
      for (int k = (run >> 4) + 1; k > 0; --k) {
        picture.pixels[row * 640 + x + col] = run & 15;
        // Columns wrap at the rectangle's width, not the screen's, so a run may continue on the
        // rectangle's next row.
        if (++col == w) col = 0, ++row;
      }
    }
    // The last pixel wraps `col` and moves `row` to y + h; runs even one pixel short would leave
    // it lower.
    EXPECT_EQ(row, y + h) << "the runs fill the rectangle exactly";
    at += length;
  }
  EXPECT_EQ(at, frame.size());
  return decoded;
}

bool samePicture(const ScreenPicture& a, const ScreenPicture& b) {
  // Only the rows within the height are compared, so pixels left below row 200 by a taller mode do
  // not matter.
  return a.height == b.height && std::memcmp(a.palette, b.palette, sizeof a.palette) == 0 &&
         std::memcmp(a.pixels, b.pixels, static_cast<size_t>(a.height) * 640) == 0;
}

using ScreenFramesTest = HeadlessTest;

TEST_F(ScreenFramesTest, ChangesComeAsTheCellsTheyTouchMergedIntoRectangles) {
  drawLine(0, 0, 639, 349, 9);
  moveTextCursor(10, 5);
  printText("VEXA");
  // Static because each picture holds at least 640 by 350 bytes, a lot for the stack.
  static ScreenPicture shown, now, viewer;
  takePicture(shown);
  // A whole frame draws the whole screen.
  EXPECT_TRUE(applyFrame(viewer, fullFrame(shown)).whole);
  EXPECT_TRUE(samePicture(viewer, shown));
  EXPECT_EQ(changeFrame(shown, shown), "");

  struct Case {
    const char* what;
    void (*draw)();
    std::vector<std::array<int, 4>> rects;
  };
  // Expected rectangles are whole 8 by 14 cells: pixel (100, 30) lies in column 12, row 2, counted
  // from 0, hence {96, 28, 8, 14}. Equal spans in successive rows merge, so the line from y 14 to
  // 55 gives one rectangle 42 high, while spans apart in one row stay separate.
  const Case kCases[] = {
      {"one pixel", [] { setPoint(100, 30, 14); }, {{96, 28, 8, 14}}},
      {"a word", [] { moveTextCursor(3, 11); printText("ABC"); }, {{80, 28, 24, 14}}},
      {"a column of cells", [] { drawLine(20, 14, 20, 55, 12); }, {{16, 14, 8, 42}}},
      {"two spans in one row", [] { setPoint(0, 340, 4); setPoint(639, 340, 4); },
       {{0, 336, 8, 14}, {632, 336, 8, 14}}},
      {"a box", [] { drawLine(80, 28, 159, 69, 2, LineShape::FilledBox); }, {{80, 28, 80, 42}}},
  };
  for (const Case& c : kCases) {
    c.draw();
    takePicture(now);
    const std::string frame = changeFrame(shown, now);
    // The viewer is never refreshed between cases, so it matches only if every change frame so far
    // was complete.
    const DecodedFrame decoded = applyFrame(viewer, frame);
    EXPECT_FALSE(decoded.palette) << c.what;
    EXPECT_EQ(decoded.rects, c.rects) << c.what;
    EXPECT_TRUE(samePicture(viewer, now)) << c.what;
    // Each case is measured against the screen the previous one left, so the order of the cases
    // matters.
    shown = now;
  }

  // A new colour for an index sends the palette alone; a new mode sends the whole screen.
  setPaletteColour(0, 90, 100, 120);
  takePicture(now);
  DecodedFrame decoded = applyFrame(viewer, changeFrame(shown, now));
  EXPECT_TRUE(decoded.palette);
  // Pixels hold colour indexes, so changing what an index looks like changes no pixel.
  EXPECT_TRUE(decoded.rects.empty());
  EXPECT_TRUE(samePicture(viewer, now));
  shown = now;
  resetPalette();
  setScreenMode(ScreenMode::Cga16);
  printText("CGA");
  takePicture(now);
  decoded = applyFrame(viewer, changeFrame(shown, now));
  EXPECT_TRUE(decoded.whole);
  EXPECT_EQ(viewer.height, 200);
  EXPECT_TRUE(samePicture(viewer, now));
}

TEST_F(ScreenFramesTest, BusyPicturesStillRoundTrip) {
  static ScreenPicture shown, now, viewer;
  takePicture(shown);
  // Change frames only make sense on top of a picture the viewer already has.
  applyFrame(viewer, fullFrame(shown));
  // Every pixel a different index from its neighbour: runs of one, the longest frame there is.
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) setPoint(x, y, (x * 7 + y * 3) % 16);
  takePicture(now);
  const std::string frame = changeFrame(shown, now);
  // Every cell has changed, so all the spans merge into a single rectangle.
  EXPECT_EQ(applyFrame(viewer, frame).rects, (std::vector<std::array<int, 4>>{{0, 0, 640, 350}}));
  EXPECT_TRUE(samePicture(viewer, now));
  // At worst each pixel costs one run byte. The rest is 20 bytes of headers, or 68 with a palette,
  // which fits in the 100 allowed.
  EXPECT_LE(frame.size(), 640u * 350 + 100);
}

}  // namespace
