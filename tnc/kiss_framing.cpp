// KISS framing: escaping on the way out, the frame decoder on the way in.
#include "tnc/kiss_framing.h"

// Both directions work a byte at a time. Sending wraps an escaped packet between FENDs; receiving
// runs a state machine whose whole state lives in the caller's KissDecoder, so the same one must
// be passed for each read of a stream.
std::string kissEscape(std::string_view data) {
  std::string out;
  out.reserve(data.size() + 8);
  for (const char ch : data) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b == kKissFend) {
      out += static_cast<char>(kKissFesc);
      out += static_cast<char>(kKissTfend);
    } else if (b == kKissFesc) {
      out += static_cast<char>(kKissFesc);
      out += static_cast<char>(kKissTfesc);
    } else {
      out += ch;
    }
  }
  return out;
}

std::string kissDataFrame(std::string_view frame, int tncPort) {
  std::string out(1, static_cast<char>(kKissFend));
  // The mask wraps the port into 0 to 15: port 2 gives 0x20, port 17 acts as port 1.
  out += static_cast<char>(((tncPort & 0x0F) << 4) | kKissDataCommand);
  out += kissEscape(frame);
  out += static_cast<char>(kKissFend);
  return out;
}

std::vector<KissFrame> kissDecode(KissDecoder& d, std::string_view bytes) {
  std::vector<KissFrame> frames;
  for (const char ch : bytes) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b == kKissFend) {
      // The end of one frame is the start of the next.
      if (d.inFrame && !d.discarding && !d.frame.empty()) {
        const unsigned char command = static_cast<unsigned char>(d.frame[0]);
        // Command byte 0x20 gives command 0, port 2; a frame of that byte alone yields empty data.
        frames.push_back({command & 0x0F, command >> 4, d.frame.substr(1)});
      }
      d.inFrame = true;
      d.escaped = false;
      d.discarding = false;
      d.frame.clear();
      continue;
    }
    if (!d.inFrame || d.discarding) continue;
    char byte = ch;
    if (d.escaped) {
      d.escaped = false;
      if (b == kKissTfend) byte = static_cast<char>(kKissFend);
      else if (b == kKissTfesc) byte = static_cast<char>(kKissFesc);
      else {
        // Discarding skips the rest of the frame, so it counts once in dropped.
        d.discarding = true;
        ++d.dropped;
        d.frame.clear();
        continue;
      }
    } else if (b == kKissFesc) {
      d.escaped = true;
      continue;
    }
    // Counts unescaped bytes: the 2048th still fits, the 2049th drops the frame.
    if (d.frame.size() >= kKissFrameLimit) {
      d.discarding = true;
      ++d.dropped;
      d.frame.clear();
      continue;
    }
    d.frame += byte;
  }
  return frames;
}
