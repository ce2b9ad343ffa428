// KISS framing on a byte stream: frames between FEND bytes, FEND and FESC inside a frame escaped,
// a command byte first (low four bits the command, high four the TNC port). Pure functions and a
// decoder that keeps its partial frame between reads; the KISS TNC and the tests use them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

constexpr unsigned char kKissFend = 0xC0;
constexpr unsigned char kKissFesc = 0xDB;
constexpr unsigned char kKissTfend = 0xDC;
constexpr unsigned char kKissTfesc = 0xDD;
constexpr unsigned char kKissDataCommand = 0x00;
// Longest frame taken from the TNC (command byte included); a longer one is dropped whole.
constexpr size_t kKissFrameLimit = 2048;

// FEND and FESC of the data escaped (FESC TFEND, FESC TFESC).
std::string kissEscape(std::string_view data);
// A data frame for a TNC port: FEND, command byte, the escaped frame, FEND.
std::string kissDataFrame(std::string_view frame, int tncPort = 0);

struct KissFrame {
  int command = 0;   // low four bits of the command byte (0 = data)
  int tncPort = 0;   // high four bits
  std::string data;  // unescaped
};

// The receiving side: bytes before the first FEND are ignored, a frame may arrive in any number of
// pieces (an escape split between them included), empty frames are skipped, and a frame that
// grows past kKissFrameLimit or holds a broken escape is dropped up to the next FEND.
struct KissDecoder {
  bool inFrame = false;    // a FEND has been seen: bytes belong to a frame
  bool escaped = false;    // the last byte was FESC
  bool discarding = false; // the frame being read is dropped
  std::string frame;       // the frame so far, unescaped, command byte first
  long dropped = 0;        // frames dropped so far (over-long or broken)
};

// Feeds received bytes; returns the frames they completed, oldest first.
std::vector<KissFrame> kissDecode(KissDecoder& decoder, std::string_view bytes);
