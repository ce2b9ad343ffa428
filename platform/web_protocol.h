// The bits of HTTP/1.1 and WebSocket the screen server speaks: reading one GET request, writing
// a response head, the WebSocket handshake key and frames. Pure functions over bytes; the screen
// server (screen_server.cpp) calls them, and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A request head as read off the connection.
struct HttpRequest {
  std::string method;  // "GET", ...
  std::string path;    // the target before any '?'
  std::string query;   // after the '?', undecoded
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case, values trimmed
};

constexpr size_t kMaxRequestHead = 8192;  // bytes; a longer head is refused

enum class HeadStatus { Incomplete, Complete, Malformed, TooLong };
// Looks for a whole request head (up to the blank line) at the start of `bytes`. On Complete, fills
// `request` and sets `used` to the bytes the head took.
HeadStatus parseRequestHead(std::string_view bytes, HttpRequest& request, size_t& used);

// The value of a header (the first of that name), or nullopt.
std::optional<std::string> headerValue(const HttpRequest& request, std::string_view name);
// Whether a comma-separated header value (Connection: keep-alive, Upgrade) holds `token`, case ignored.
bool headerHasToken(std::string_view value, std::string_view token);
// The value of `name=` in a query string (percent escapes and '+' decoded), or nullopt.
std::optional<std::string> queryValue(std::string_view query, std::string_view name);
// The value of a cookie in a Cookie header, or nullopt.
std::optional<std::string> cookieValue(std::string_view cookies, std::string_view name);
// Compares two secrets in time that depends only on their lengths.
bool secretsEqual(std::string_view a, std::string_view b);

// A whole response: status line, the given extra header lines (each ending CR LF), the body's
// length and type, "Connection: close", then the body.
std::string httpResponse(int status, std::string_view contentType, std::string_view body,
                         std::string_view extraHeaders = "");

// ---- WebSocket ----

std::string sha1(std::string_view bytes);  // the 20-byte digest
std::string base64(std::string_view bytes);
// The Sec-WebSocket-Accept value for a client's Sec-WebSocket-Key.
std::string webSocketAccept(std::string_view clientKey);

enum class WsOpcode : uint8_t { Continuation = 0, Text = 1, Binary = 2, Close = 8, Ping = 9, Pong = 10 };

// One frame from a client (always masked), unmasked.
struct WsFrame {
  bool final = true;
  WsOpcode opcode = WsOpcode::Text;
  std::string payload;
};
enum class FrameStatus { Incomplete, Complete, Unmasked, TooLong };
// Reads one client frame from the start of `bytes`; a payload over maxPayload is refused.
FrameStatus parseClientFrame(std::string_view bytes, size_t maxPayload, WsFrame& frame, size_t& used);
// A server frame (unmasked, final) carrying payload.
std::string serverFrame(WsOpcode opcode, std::string_view payload);
// A close frame with a status code.
std::string closeFrame(uint16_t code);
