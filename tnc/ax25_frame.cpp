// AX.25 addresses and UI frames: encoding the packets of the KISS TNC's converse mode and decoding
// what it hears into monitor lines. Nothing here trusts the bytes of a received frame.
#include "tnc/ax25_frame.h"

#include <vector>

namespace {

constexpr size_t kAddressBytes = 7;
constexpr size_t kCallBytes = 6;
// Encoding sets both bits; decoding ignores them, so a received address with either one clear
// still passes.
constexpr unsigned char kReservedBits = 0x60;

// Lower case fails here, so callers must upper-case a call before parsing it.
bool isCallCharacter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'); }

}  // namespace

// The result is written only after every check has passed, so a false return leaves address as it
// was. flag and last are never touched; the caller sets them.
bool parseAx25Call(std::string_view text, Ax25Address& address) {
  const size_t dash = text.find('-');
  // Without a dash, find returns npos and substr takes the whole text.
  const std::string_view call = text.substr(0, dash);
  if (call.empty() || call.size() > kCallBytes) return false;
  for (const char ch : call) {
    if (!isCallCharacter(ch)) return false;
  }
  int ssid = 0;
  if (dash != std::string_view::npos) {
    const std::string_view digits = text.substr(dash + 1);
    // The two-digit limit keeps the sum below 100: "WIDE2-" and "WIDE2-001" fail, "WIDE2-01" gives
    // 1.
    if (digits.empty() || digits.size() > 2) return false;
    for (const char ch : digits) {
      if (ch < '0' || ch > '9') return false;
      ssid = ssid * 10 + (ch - '0');
    }
    // The SSID field has four bits; encodeAx25Address would mask 16 down to 0.
    if (ssid > 15) return false;
  }
  address.call = std::string(call);
  address.ssid = ssid;
  return true;
}

std::string ax25CallText(const Ax25Address& address) {
  return address.ssid == 0 ? address.call : address.call + "-" + std::to_string(address.ssid);
}

std::string encodeAx25Address(const Ax25Address& address) {
  std::string bytes;
  for (size_t i = 0; i < kCallBytes; ++i) {
    const char ch = i < address.call.size() ? address.call[i] : ' ';
    // 'A' (0x41) becomes 0x82. The shift leaves bit 0 clear, which tells a decoder that the
    // address field goes on.
    bytes += static_cast<char>(static_cast<unsigned char>(ch) << 1);
  }
  // SSID 7 gives 0x60 | 0x0E = 0x6E; as the last address it becomes 0x6F, with the flag also set
  // 0xEF.
  unsigned char ssid = kReservedBits | static_cast<unsigned char>((address.ssid & 0x0F) << 1);
  if (address.flag) ssid |= 0x80;
  if (address.last) ssid |= 0x01;
  bytes += static_cast<char>(ssid);
  return bytes;
}

bool decodeAx25Address(std::string_view seven, Ax25Address& address) {
  if (seven.size() != kAddressBytes) return false;
  std::string call;
  bool padding = false;
  for (size_t i = 0; i < kCallBytes; ++i) {
    const unsigned char b = static_cast<unsigned char>(seven[i]);
    if (b & 0x01) return false;  // the address field ends only in an SSID byte
    const char ch = static_cast<char>(b >> 1);
    if (ch == ' ') {
      padding = true;
      continue;
    }
    if (padding || !isCallCharacter(ch)) return false;  // spaces pad the end only
    call += ch;
  }
  // Six padding spaces get through the loop, so an empty call is caught here.
  if (call.empty()) return false;
  const unsigned char ssid = static_cast<unsigned char>(seven[kCallBytes]);
  address.call = call;
  address.ssid = (ssid >> 1) & 0x0F;
  address.flag = (ssid & 0x80) != 0;
  address.last = (ssid & 0x01) != 0;
  return true;
}

bool encodeUiFrame(const TncFrame& frame, std::string& bytes, std::string& error) {
  bytes.clear();
  if (frame.digipeaters.size() > static_cast<size_t>(kAx25MaxDigipeaters)) {
    error = "more than " + std::to_string(kAx25MaxDigipeaters) + " digipeaters";
    return false;
  }
  // Destination, source, digipeaters: each must be a call sign the address field can hold.
  struct Entry {
    const std::string* text;
    bool flag;
  };
  // Wire order, destination first. The entries point at the frame's own strings, which outlive
  // this vector.
  std::vector<Entry> entries = {{&frame.destination, true}, {&frame.source, false}};
  for (const std::string& digi : frame.digipeaters) entries.push_back({&digi, false});
  for (size_t i = 0; i < entries.size(); ++i) {
    Ax25Address address;
    if (!parseAx25Call(*entries[i].text, address)) {
      error = "'" + *entries[i].text + "' is no AX.25 call sign";
      // Earlier addresses may already be appended; clearing them keeps a failed call from leaving
      // half a frame.
      bytes.clear();
      return false;
    }
    address.flag = entries[i].flag;
    // With no digipeaters the source, entry 1 of 2, carries the mark.
    address.last = i + 1 == entries.size();
    bytes += encodeAx25Address(address);
  }
  bytes += static_cast<char>(kAx25UiControl);
  bytes += static_cast<char>(kAx25NoLayer3);
  bytes += frame.info;
  return true;
}

bool decodeUiFrame(std::string_view bytes, std::string& monitorLine) {
  // The address field: destination, source and up to eight digipeaters, the last one marked.
  std::vector<Ax25Address> addresses;
  size_t at = 0;
  for (;;) {
    // Ten addresses without a last mark end the loop here, before an eleventh is read.
    if (addresses.size() == 2 + static_cast<size_t>(kAx25MaxDigipeaters)) return false;
    if (bytes.size() < at + kAddressBytes) return false;
    Ax25Address address;
    if (!decodeAx25Address(bytes.substr(at, kAddressBytes), address)) return false;
    at += kAddressBytes;
    addresses.push_back(address);
    if (address.last) break;
  }
  // A destination marked last would leave addresses[1] missing below. Control and PID must be
  // present, but the information may be empty.
  if (addresses.size() < 2 || bytes.size() < at + 2) return false;
  const unsigned char control = static_cast<unsigned char>(bytes[at]);
  const unsigned char pid = static_cast<unsigned char>(bytes[at + 1]);
  // The poll/final bit is masked out, so 0x13 passes as 0x03.
  if ((control & ~0x10) != kAx25UiControl || pid != kAx25NoLayer3) return false;
  std::string_view info = bytes.substr(at + 2);

  // The monitor line puts the source first, the reverse of the wire order.
  std::string line = ax25CallText(addresses[1]) + ">" + ax25CallText(addresses[0]);
  for (size_t i = 2; i < addresses.size(); ++i) {
    line += "," + ax25CallText(addresses[i]);
    if (addresses[i].flag) line += "*";
  }
  line += ":";
  while (!info.empty() && (info.back() == '\r' || info.back() == '\n')) info.remove_suffix(1);
  // Each remaining CR or LF becomes its own space, so "A\r\nB\r" ends as "A", two spaces, "B".
  for (const char ch : info) line += (ch == '\r' || ch == '\n') ? ' ' : ch;
  monitorLine = std::move(line);
  return true;
}
