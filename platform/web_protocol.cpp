// HTTP request heads, responses and WebSocket frames for the screen server. Nothing here touches a
// socket: the server hands bytes in and writes what comes out.
#include "platform/web_protocol.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Both the parsed header names and the names asked for pass through here, so the two sides compare
// with a plain ==. The cast keeps bytes over 127 from reaching tolower as negative values, which
// it does not accept.
std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// Strips only spaces and tabs, and returns a view into the caller's bytes, so the result lives no
// longer than they do.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool isTokenChar(char ch) {
  const unsigned char u = static_cast<unsigned char>(ch);
  // The range test has to come first: strchr also matches the terminating NUL, so a zero byte
  // would otherwise count as one of the listed separators by accident rather than by rule.
  return u > 32 && u < 127 && !std::strchr("()<>@,;:\\\"/[]?={}", ch);
}

int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// Never fails: a '%' without two hex digits after it is kept as it stands, so "5%" stays "5%" and
// "%zz" stays "%zz", while "%41+b" gives "A b".
std::string percentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      // Skips the two digits just used; the loop's own ++i steps over the '%'. The decoded byte is
      // not looked at again, so "%2541" gives "%41" and not "A".
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

const char* reasonPhrase(int status) {
  switch (status) {
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

// n must be 1 to 31, as shifting a 32-bit value by 32 is undefined; sha1 passes 1, 5 and 30.
uint32_t rotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

}  // namespace

// Only Complete leaves a usable request. Malformed can come after `used` and part of `request` are
// already set, while Incomplete and TooLong leave both untouched.
HeadStatus parseRequestHead(std::string_view bytes, HttpRequest& request, size_t& used) {
  const size_t end = bytes.find("\r\n\r\n");
  if (end == std::string_view::npos) {
    // Without a blank line, a full buffer can't become an acceptable head any more, so the caller
    // is told to stop reading instead of collecting bytes without end.
    return bytes.size() >= kMaxRequestHead ? HeadStatus::TooLong : HeadStatus::Incomplete;
  }
  // The limit includes the blank line and also holds when the head arrives in one piece: a blank
  // line starting at byte 8188 makes 8192 and passes, one at 8189 is refused.
  if (end + 4 > kMaxRequestHead) return HeadStatus::TooLong;
  used = end + 4;
  // Clears what an earlier call left, since the headers below are appended.
  request = HttpRequest{};
  std::string_view head = bytes.substr(0, end);

  // The request line: METHOD SP TARGET SP HTTP/1.x
  const size_t lineEnd = head.find("\r\n");
  const std::string_view line = head.substr(0, lineEnd);
  const size_t sp1 = line.find(' ');
  // With no first space sp2 becomes npos as well, so the one test on sp2 below covers both missing
  // spaces.
  const size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
  // Exactly two spaces are allowed and the method can't be empty. "GET  / HTTP/1.1" fails because
  // its doubled space makes a third one.
  if (sp1 == 0 || sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos)
    return HeadStatus::Malformed;
  const std::string_view method = line.substr(0, sp1);
  const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string_view version = line.substr(sp2 + 1);
  if (!std::all_of(method.begin(), method.end(), isTokenChar)) return HeadStatus::Malformed;
  if (target.empty() || target[0] != '/') return HeadStatus::Malformed;
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return HeadStatus::Malformed;
  for (char ch : target)
    if (static_cast<unsigned char>(ch) <= 32 || static_cast<unsigned char>(ch) >= 127) return HeadStatus::Malformed;
  request.method = method;
  const size_t question = target.find('?');
  // With no '?' the count is npos and the whole target is the path. "/a?b=1" splits into "/a" and
  // "b=1"; neither part is percent-decoded here.
  request.path = target.substr(0, question);
  if (question != std::string_view::npos) request.query = target.substr(question + 1);

  // Header lines: name ":" value.
  size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
  while (pos < head.size()) {
    size_t next = head.find("\r\n", pos);
    if (next == std::string_view::npos) next = head.size();
    const std::string_view field = head.substr(pos, next - pos);
    // After the last header this lands two past the end of head, which ends the loop; head was cut
    // before the blank line, so its last line has no CR LF.
    pos = next + 2;
    const size_t colon = field.find(':');
    if (colon == 0 || colon == std::string_view::npos) return HeadStatus::Malformed;
    const std::string_view name = field.substr(0, colon);
    // A blank is no token character, so this also refuses "Host : x" and a continuation line that
    // starts with a space before its name.
    if (!std::all_of(name.begin(), name.end(), isTokenChar)) return HeadStatus::Malformed;
    // Repeated headers are all kept in the order they came; headerValue returns the first.
    request.headers.emplace_back(lowerCase(name), std::string(trimmed(field.substr(colon + 1))));
  }
  return HeadStatus::Complete;
}

std::optional<std::string> headerValue(const HttpRequest& request, std::string_view name) {
  const std::string wanted = lowerCase(name);
  for (const auto& [key, value] : request.headers)
    if (key == wanted) return value;
  return std::nullopt;
}

// Compares whole list elements, not substrings: "keep-alive, Upgrade" holds "upgrade" but not
// "alive".
bool headerHasToken(std::string_view value, std::string_view token) {
  const std::string wanted = lowerCase(token);
  while (!value.empty()) {
    const size_t comma = value.find(',');
    if (lowerCase(trimmed(value.substr(0, comma))) == wanted) return true;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return false;
}

// The name is decoded before it is compared, and the pair is split at '&' and '=' before decoding,
// so an escaped "%26" or "%3D" stays part of a value. A name without '=' counts as present: in
// "a=1&b", b gives an empty string, not nullopt.
std::optional<std::string> queryValue(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const size_t eq = pair.find('=');
    if (percentDecoded(pair.substr(0, eq)) == name)
      return eq == std::string_view::npos ? std::string() : percentDecoded(pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

std::optional<std::string> cookieValue(std::string_view cookies, std::string_view name) {
  while (!cookies.empty()) {
    const size_t semi = cookies.find(';');
    const std::string_view pair = trimmed(cookies.substr(0, semi));
    const size_t eq = pair.find('=');
    // Cookie names are compared with case, unlike header names, and a piece without '=' is passed
    // over.
    if (eq != std::string_view::npos && pair.substr(0, eq) == name) {
      std::string_view value = pair.substr(eq + 1);
      // The size test keeps a lone quote from being taken for both the opening and the closing
      // one.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      return std::string(value);
    }
    if (semi == std::string_view::npos) break;
    cookies.remove_prefix(semi + 1);
  }
  return std::nullopt;
}

bool secretsEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  // Gathers the differing bits of every byte instead of leaving at the first mismatch, so the
  // running time doesn't tell how many leading bytes matched.
  for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

std::string httpResponse(int status, std::string_view contentType, std::string_view body,
                         std::string_view extraHeaders) {
  char line[128];
  std::snprintf(line, sizeof line, "HTTP/1.1 %d %s\r\n", status, reasonPhrase(status));
  std::string out = line;
  // Goes in unchanged between the status line and Content-Type, so a last line without its CR LF
  // would run into the next header.
  out += extraHeaders;
  out += "Content-Type: ";
  out += contentType;
  out += "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  out += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer\r\n";
  out += "Connection: close\r\n\r\n";
  out += body;
  return out;
}

// ---- WebSocket ----

std::string sha1(std::string_view bytes) {
  uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::string message(bytes);
  // Taken before the padding is added: the trailer must give the length of the original message.
  const uint64_t bitLength = static_cast<uint64_t>(bytes.size()) * 8;
  // Pads to 56 bytes past a multiple of 64, leaving room for the 8-byte length. Three bytes take
  // 0x80 and 52 zeros and fill one block; 56 bytes no longer leave room and grow to two blocks.
  message += '\x80';
  while (message.size() % 64 != 56) message += '\0';
  for (int i = 7; i >= 0; --i) message += static_cast<char>((bitLength >> (i * 8)) & 0xFF);
  for (size_t block = 0; block < message.size(); block += 64) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
      const auto* p = reinterpret_cast<const unsigned char*>(message.data() + block + i * 4);
      // Words are put together byte by byte, high byte first, so the result doesn't depend on the
      // machine's byte order.
      w[i] = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    }
    for (int i = 16; i < 80; ++i) w[i] = rotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
      uint32_t f, k;
      if (i < 20) f = (b & c) | (~b & d), k = 0x5A827999;
      else if (i < 40) f = b ^ c ^ d, k = 0x6ED9EBA1;
      else if (i < 60) f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
      else f = b ^ c ^ d, k = 0xCA62C1D6;
      const uint32_t t = rotateLeft(a, 5) + f + e + k + w[i];
      e = d;
      d = c;
      c = rotateLeft(b, 30);
      b = a;
      a = t;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
  }
  std::string digest;
  for (uint32_t word : h)
    for (int i = 3; i >= 0; --i) digest += static_cast<char>((word >> (i * 8)) & 0xFF);
  return digest;
}

std::string base64(std::string_view bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = 0;
    // Missing bytes count as zero, and n bytes yield n + 1 digits before the '=' signs: "M" makes
    // the group 0x4D0000, digits 19 and 16, so "TQ==".
    for (size_t j = 0; j < 3; ++j)
      group = (group << 8) | (j < n ? static_cast<unsigned char>(bytes[i + j]) : 0);
    for (size_t j = 0; j < 4; ++j) out += j <= n ? kDigits[(group >> (18 - 6 * j)) & 63] : '=';
  }
  return out;
}

std::string webSocketAccept(std::string_view clientKey) {
  return base64(sha1(std::string(clientKey) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"));
}

// `frame` and `used` are written only on Complete, so after Incomplete the caller can call again
// with the same bytes and more behind them.
FrameStatus parseClientFrame(std::string_view bytes, size_t maxPayload, WsFrame& frame, size_t& used) {
  if (bytes.size() < 2) return FrameStatus::Incomplete;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const bool masked = byte(1) & 0x80;
  uint64_t length = byte(1) & 0x7F;
  size_t pos = 2;
  // 126 and 127 are no lengths but say that 2 or 8 length bytes follow, high byte first.
  if (length == 126 || length == 127) {
    const size_t extra = length == 126 ? 2 : 8;
    if (bytes.size() < pos + extra) return FrameStatus::Incomplete;
    length = 0;
    for (size_t i = 0; i < extra; ++i) length = (length << 8) | byte(pos + i);
    pos += extra;
  }
  if (!masked) return FrameStatus::Unmasked;
  // Tested before waiting for the payload, so an oversized frame is refused from its header alone,
  // and the sum below works with a length already held to maxPayload.
  if (length > maxPayload) return FrameStatus::TooLong;
  if (bytes.size() < pos + 4 + length) return FrameStatus::Incomplete;
  const size_t maskAt = pos;
  pos += 4;
  frame.final = byte(0) & 0x80;
  frame.opcode = static_cast<WsOpcode>(byte(0) & 0x0F);
  frame.payload.assign(bytes.substr(pos, static_cast<size_t>(length)));
  // The four mask bytes repeat over the payload, counted from its first byte. A masked two-byte
  // text takes 2 + 4 + 2 = 8 bytes in all.
  for (size_t i = 0; i < frame.payload.size(); ++i) frame.payload[i] ^= bytes[maskAt + i % 4];
  used = pos + static_cast<size_t>(length);
  return FrameStatus::Complete;
}

std::string serverFrame(WsOpcode opcode, std::string_view payload) {
  std::string out;
  out += static_cast<char>(0x80 | static_cast<uint8_t>(opcode));
  const uint64_t length = payload.size();
  // The shortest length form is chosen: 125 fits the second byte itself, 300 becomes 126, 1, 44,
  // and 65536 needs 127 with eight bytes. The mask bit stays clear.
  if (length < 126) {
    out += static_cast<char>(length);
  } else if (length <= 0xFFFF) {
    out += static_cast<char>(126);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(length & 0xFF);
  } else {
    out += static_cast<char>(127);
    for (int i = 7; i >= 0; --i) out += static_cast<char>((length >> (i * 8)) & 0xFF);
  }
  out += payload;
  return out;
}

std::string closeFrame(uint16_t code) {
  // The code goes high byte first: 1000 is 0x03E8, sent as 0x03, 0xE8. The view below is given its
  // size because either byte may be zero.
  const char payload[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  return serverFrame(WsOpcode::Close, std::string_view(payload, 2));
}
