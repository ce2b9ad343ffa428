// Bytes from an internet server on the feed: the server's lines split at CR or LF in pieces of
// any size, the comments ("#") dropped after the banner, the login answers ("# logresp CALL
// verified" / "unverified"), an over-long line dropped whole; each piece taken as the channel
// table takes it, and the packet lines the feed hands on read by the TNC line reader and the
// dispatcher (the feed in place of the TNC, logged in with or without the call's passcode).
//
// The feed's lines must be exactly the server's packet lines: every whole line of at most
// kFeedLineLimit bytes that is not empty and not a comment, in order, a new connection starting
// afresh; and what one read of a quarter buffer gives must fit in the room the channel table
// leaves for it.
//
// Input: two option bytes, then the server's bytes. First byte: the size of the pieces (low six
// bits, times 8; 0 = at most a quarter buffer, the largest the table reads), the call's passcode
// (64), two minutes of silence before each piece (128). Second byte: where the link drops and
// the feed logs in again, in 256ths of the bytes (0 = one connection).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/app_state.h"
#include "base/text.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "tnc/internet_feed.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "fuzz: internet_feed: %s\n", why.c_str());
  std::abort();
}

// What a connection's bytes should give: its whole packet lines, and how many comments.
struct Expected {
  std::vector<std::string> lines;
  long comments = 0;
};

void expectConnection(std::string_view bytes, Expected& expected) {
  for (;;) {
    const size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos) return;  // an unfinished line goes with its connection
    const std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.size() <= kFeedLineLimit) {
      if (line[0] == '#') ++expected.comments;
      else expected.lines.emplace_back(line);
    }
    bytes.remove_prefix(end + 1);
  }
}

// The feed's output as lines, each ended by CR LF.
void takeLines(const std::string& output, std::vector<std::string>& lines) {
  size_t start = 0;
  while (start < output.size()) {
    const size_t end = output.find("\r\n", start);
    if (end == std::string::npos) fail("output not ended by CR LF: " + output.substr(start));
    lines.push_back(output.substr(start, end - start));
    start = end + 2;
  }
}

}  // namespace

FUZZ_TARGET(internet_feed) {
  const unsigned options = takeOptionByte(data);
  const unsigned dropAt = takeOptionByte(data);
  freshStation();
  const size_t quarter = kTncBufferSize / 4;
  const size_t piece = (options & 63) ? (options & 63) * 8 : quarter;
  if (options & 64) app.feedPasscode = std::to_string(feedPasscodeOf(trimBoth(app.myCall)));

  InternetFeed feed;
  feedStart(feed, kTncChannel);
  feedLinked(feed);
  feedTake(feed);  // the sign-on of the feed's command interpreter

  const size_t split = dropAt == 0 ? data.size() : data.size() * dropAt / 256;
  Expected expected;
  expectConnection(data.substr(0, split), expected);
  expectConnection(data.substr(split), expected);

  std::vector<std::string> lines;
  std::string_view rest = data;
  size_t done = 0;
  while (!rest.empty()) {
    if (done == split) feedLinked(feed);
    // A piece never crosses the moment the link drops.
    const size_t upTo = done < split ? split - done : rest.size();
    const size_t n = std::min({piece, rest.size(), upTo});
    if (options & 128) advanceVirtualClock(kFeedSilentSeconds + 1);
    feedReceived(feed, rest.substr(0, n));
    const std::string output = feedTake(feed);
    if (output.size() > kTncBufferSize - quarter)
      fail(std::to_string(n) + " bytes read gave " + std::to_string(output.size()) + " for the program");
    takeLines(output, lines);
    scriptInput(kTncChannel) += output;
    runStep("the feed's lines", receiveMonitorLines);
    rest.remove_prefix(n);
    done += n;
  }
  if (lines != expected.lines)
    fail("the feed gave " + std::to_string(lines.size()) + " lines for the server's " +
         std::to_string(expected.lines.size()));
  if (feed.linesHeard != static_cast<long>(lines.size())) fail("linesHeard is not the lines given");
  if (feed.commentsDropped != expected.comments) fail("commentsDropped is not the comments sent");
  feedStop(feed);
}
