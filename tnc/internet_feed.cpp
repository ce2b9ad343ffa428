// The internet feed: the login, the server's lines split into packet lines and comments, the own
// packets in the feed's form, and the row-1 notices. The link itself (the socket, reconnecting
// after a growing pause, reading only as fast as the program takes the lines) is the channel
// table's; the table calls this module through installFeed.
#include "tnc/internet_feed.h"

#include <cmath>
#include <cstdio>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "tnc/kiss_notices.h"

namespace {

constexpr int kAwayColour = 12;
constexpr int kBackColour = 10;
constexpr int kReceiveOnlyColour = 13;
constexpr float kAwayGraceSeconds = 1;  // a link not up for this long is shown as away
constexpr int kBannerColumn = 18;       // the banner stands where the port notices do
constexpr int kBannerWidth = 33;
constexpr int kBannerColour = 10;
constexpr const char* kReceiveOnlyNotice = " Feed: receive only";
constexpr const char* kNotVerifiedNotice = " Feed: not verified";

// The channel table reads a quarter of its buffer at a time while the buffer is at most a quarter
// full; a line held back until its end must fit in what is left.
static_assert(kFeedLineLimit <= kTncBufferSize / 4);

std::string (*gDefaultFilter)() = nullptr;

// The call of the login: the own call, upper case.
std::string loginCall() { return upperCase(trimBoth(app.myCall)); }

// Server text on the screen: printable characters only.
std::string printable(std::string_view text) {
  std::string out;
  for (const char ch : text) out += (ch >= 32 && ch < 127) ? ch : '?';
  return out;
}

void showBanner(std::string_view banner) {
  printAt(1, kBannerColumn - 1, " " + fitted(printable(banner), kBannerWidth));
  const int x1 = (kBannerColumn - 2) * 8 + 3, x2 = (kBannerColumn - 1 + kBannerWidth) * 8 + 2;
  drawLine(x1, 0, x2, rowBottom(1), kBannerColour, LineShape::Box);
}

// Why the feed only receives, for standard error ("" when it may send).
std::string receiveOnlyReason() {
  const std::string passcode = trimBoth(app.feedPasscode);
  if (feedPasscodeValid(loginCall(), passcode)) return "";
  if (passcode.empty() || passcode == "-1") return "no passcode for " + loginCall();
  return "the passcode is not the one of " + loginCall();
}

// The receive-only reason goes to standard error once each time it changes.
void noteReceiveOnly(InternetFeed& feed, const std::string& reason) {
  if (reason == feed.lastNote) return;
  feed.lastNote = reason;
  if (reason.empty()) return;
  std::fprintf(stderr, "vexa: %s: receive only: %s (SETUP F, Passcode sets it)\n",
               portLabel(feed.channel).c_str(), reason.c_str());
}

// The interpreter's replies reach the program only where the feed stands in for a TNC.
void passReplies(InternetFeed& feed) {
  if (!feed.besideRadio) feed.output += feed.tnc.output;
  feed.tnc.output.clear();
}

// The packets the interpreter put "on the air": own packets to the server while it may send.
void sendTransmitted(InternetFeed& feed) {
  for (const TncFrame& frame : feed.tnc.transmitted) {
    const bool own = !frame.info.empty() && upperCase(frame.source) == feed.loginCall;
    const bool allowed = own && feed.passcodeValid && !feed.serverRefused;
    if (allowed && writeLinkBytes(feed.channel, feedPacketText(frame) + "\r\n")) ++feed.packetsSent;
    else ++feed.packetsRefused;
  }
  feed.tnc.transmitted.clear();
}

// The lines a connection carried go to standard error when it ends.
void connectionEnded(InternetFeed& feed) {
  std::fprintf(stderr, "vexa: %s: %ld packet lines received before the link went down\n",
               portLabel(feed.channel).c_str(), feed.linesHeard - feed.linesAtLogin);
}

void showLinkState(InternetFeed& feed) {
  const float now = clockSeconds();
  const auto since = [now](float then) { return now >= then ? now - then : now + 86400 - then; };
  if (portConnected(feed.channel) && since(feed.heardAt) > kFeedSilentSeconds)
    dropLink(feed.channel, "no data for " + std::to_string(static_cast<int>(kFeedSilentSeconds)) + " s");
  const bool up = portConnected(feed.channel);
  if (up) {
    if (!feed.linkUp && feed.shownAway)
      showKissNotice(feed.passcodeValid ? " Feed back" : " Feed back,rcv only", kBackColour);
    feed.linkUp = true;
    feed.shownAway = false;
    feed.downSince = now;
    return;
  }
  if (feed.linkUp) {
    feed.downSince = now;
    connectionEnded(feed);
  }
  feed.linkUp = false;
  if (since(feed.downSince) < kAwayGraceSeconds) return;
  const float pause = portRetryPause(feed.channel);
  const std::string notice =
      pause > 0 ? " Feed away,retry " + std::to_string(static_cast<int>(std::ceil(pause))) + "s" : " Feed away";
  if (!kissNoticeShown(notice)) showKissNotice(notice, kAwayColour);
  feed.shownAway = true;
}

// One whole line from the server.
void serverLine(InternetFeed& feed, std::string_view line) {
  if (line.empty()) return;
  if (line[0] != '#') {
    feed.output.append(line);
    feed.output += "\r\n";
    ++feed.linesHeard;
    return;
  }
  ++feed.commentsDropped;
  const std::string text = trimBoth(line.substr(1));
  if (!feed.bannerShown) {
    feed.bannerShown = true;
    showBanner(text);
    std::fprintf(stderr, "vexa: %s: %s\n", portLabel(feed.channel).c_str(), printable(text).c_str());
  }
  if (startsWith(text, "logresp ")) {
    std::fprintf(stderr, "vexa: %s: %s\n", portLabel(feed.channel).c_str(), printable(text).c_str());
    // "logresp CALL unverified, server NAME": the server will not take our packets.
    if (feed.passcodeValid && text.find(" unverified") != std::string::npos) {
      feed.serverRefused = true;
      showKissNotice(kNotVerifiedNotice, kReceiveOnlyColour);
    }
  }
}

}  // namespace

int feedPasscodeOf(std::string_view call) {
  const std::string base = upperCase(call.substr(0, call.find('-')));
  int hash = 0x73e2;
  for (size_t i = 0; i < base.size(); i += 2) {
    hash ^= static_cast<unsigned char>(base[i]) << 8;
    if (i + 1 < base.size()) hash ^= static_cast<unsigned char>(base[i + 1]);
  }
  return hash & 0x7fff;
}

bool feedPasscodeValid(std::string_view call, std::string_view passcode) {
  const std::string code = trimBoth(passcode);
  const std::string base(call.substr(0, call.find('-')));
  if (code.empty() || code.size() > 5 || base.size() < 3) return false;
  if (code.find_first_not_of("0123456789") != std::string::npos) return false;
  return std::stoi(code) == feedPasscodeOf(base);
}

std::string feedLoginLine(std::string_view call, std::string_view passcode, std::string_view version,
                          std::string_view filter) {
  const std::string pass = feedPasscodeValid(call, passcode) ? trimBoth(passcode) : "-1";
  std::string line = "user " + std::string(call) + " pass " + pass + " vers vexa " + std::string(version);
  if (!filter.empty()) line += " filter " + std::string(filter);
  return line;
}

std::string feedPacketText(const TncFrame& frame) {
  return frame.source + ">" + frame.destination + ",TCPIP*:" + frame.info;
}

void setFeedDefaultFilter(std::string (*defaultFilter)()) { gDefaultFilter = defaultFilter; }

std::string feedDefaultFilterText() { return gDefaultFilter ? gDefaultFilter() : ""; }

std::string feedFilterText() {
  const std::string own = trimBoth(app.feedFilter);
  return own.empty() ? feedDefaultFilterText() : own;
}

void feedStart(InternetFeed& feed, int channel) {
  feed = InternetFeed{};
  feed.channel = channel;
  feed.besideRadio = channel == kFeedChannel;
  feed.downSince = clockSeconds();
  feed.loginCall = loginCall();
  feed.passcodeValid = feedPasscodeValid(feed.loginCall, app.feedPasscode);
  tncReset(feed.tnc, kFeedSignOn);
  if (feed.besideRadio) {
    // Until the program's next set-up commands reach it, the feed sends as the station does.
    tncInput(feed.tnc, "MYCALL " + feed.loginCall + "\rUNPROTO " + (app.specialMode ? "SPCL" : "VEXA") + "\rK\r");
  } else {
    // In place of a TNC: the flag line shows " xmt " while nothing may be sent.
    app.tncReceiveOnly = !feed.passcodeValid;
  }
  passReplies(feed);
  noteReceiveOnly(feed, receiveOnlyReason());
}

void feedWrite(InternetFeed& feed, std::string_view bytes) {
  tncInput(feed.tnc, bytes);
  passReplies(feed);
  if (!feed.tnc.transmitted.empty()) sendTransmitted(feed);
}

void feedLinked(InternetFeed& feed) {
  if (feed.linkUp) connectionEnded(feed);  // it went down and came back between two looks
  feed.partial.clear();
  feed.overlong = false;
  feed.bannerShown = false;
  feed.serverRefused = false;
  feed.linesAtLogin = feed.linesHeard;
  feed.heardAt = clockSeconds();
  feed.loginCall = loginCall();
  feed.passcodeValid = feedPasscodeValid(feed.loginCall, app.feedPasscode);
  if (!feed.besideRadio) app.tncReceiveOnly = !feed.passcodeValid;
  const std::string login =
      feedLoginLine(feed.loginCall, app.feedPasscode, app.programVersion, feedFilterText());
  writeLinkBytes(feed.channel, login + "\r\n");
  noteReceiveOnly(feed, receiveOnlyReason());
  if (!feed.passcodeValid) showKissNotice(kReceiveOnlyNotice, kReceiveOnlyColour);
}

void feedReceived(InternetFeed& feed, std::string_view bytes) {
  if (!bytes.empty()) feed.heardAt = clockSeconds();
  while (!bytes.empty()) {
    const size_t end = bytes.find_first_of("\r\n");
    const std::string_view piece = bytes.substr(0, end);
    if (!feed.overlong) {
      if (feed.partial.size() + piece.size() > kFeedLineLimit) {
        feed.overlong = true;
        feed.partial.clear();
      } else {
        feed.partial.append(piece);
      }
    }
    if (end == std::string_view::npos) return;
    if (!feed.overlong) serverLine(feed, feed.partial);
    feed.partial.clear();
    feed.overlong = false;
    bytes.remove_prefix(end + 1);
  }
}

std::string feedTake(InternetFeed& feed) {
  showLinkState(feed);
  passReplies(feed);
  std::string out;
  out.swap(feed.output);
  return out;
}

void feedStop(InternetFeed& feed) {
  std::fprintf(stderr, "vexa: %s: closed: %ld packet lines received, %ld own packets sent, %ld not sent\n",
               portLabel(feed.channel).c_str(), feed.linesHeard, feed.packetsSent, feed.packetsRefused);
  if (!feed.besideRadio) app.tncReceiveOnly = false;
}

InternetFeed* feedOn(int channel) {
  if (portKind(channel) != PortKind::Feed) return nullptr;
  return static_cast<InternetFeed*>(portPeerOn(channel));
}

void installFeed() {
  PortPeer peer{};
  peer.open = [](int channel, std::string_view, std::string&) -> void* {
    InternetFeed* feed = new InternetFeed();
    feedStart(*feed, channel);
    return feed;
  };
  peer.write = [](void* feed, std::string_view bytes) { feedWrite(*static_cast<InternetFeed*>(feed), bytes); };
  peer.received = [](void* feed, std::string_view bytes) {
    feedReceived(*static_cast<InternetFeed*>(feed), bytes);
  };
  peer.take = [](void* feed) { return feedTake(*static_cast<InternetFeed*>(feed)); };
  peer.close = [](void* feed) {
    feedStop(*static_cast<InternetFeed*>(feed));
    delete static_cast<InternetFeed*>(feed);
  };
  peer.linked = [](void* feed) { feedLinked(*static_cast<InternetFeed*>(feed)); };
  installPortPeer(PeerKind::Feed, peer);
}
