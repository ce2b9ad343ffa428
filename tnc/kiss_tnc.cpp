// The KISS TNC: the command interpreter with a KISS link behind it. Packets the interpreter puts
// on the air are encoded as UI frames and written to the link, or held while it is down; frames
// from the link are decoded into monitor lines. The channel table calls it through installKissTnc.
#include "tnc/kiss_tnc.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/serial.h"
#include "tnc/ax25_frame.h"
#include "tnc/kiss_notices.h"

namespace {

constexpr int kAwayColour = 12;
constexpr int kBackColour = 10;

// Seconds from a clock value to now, across midnight.
float secondsSince(float then) {
  float d = clockSeconds() - then;
  if (d < 0) d += 86400;
  return d;
}

void giveUp(KissTnc& kiss, const KissHeldFrame& frame, const char* why) {
  ++kiss.unsent;
  std::fprintf(stderr, "vexa: %s: packet not sent (%s): %s\n", portLabel(kiss.channel).c_str(), why,
               frame.monitor.c_str());
}

// Old frames are given up; the rest go out, oldest first, while the link takes them.
void sendHeld(KissTnc& kiss) {
  while (!kiss.held.empty() && secondsSince(kiss.held.front().queuedAt) > kKissHeldSeconds) {
    giveUp(kiss, kiss.held.front(), "the TNC was away too long");
    kiss.held.pop_front();
  }
  while (!kiss.held.empty() && writeLinkBytes(kiss.channel, kiss.held.front().bytes)) {
    kiss.held.pop_front();
    ++kiss.framesSent;
  }
}

// The packets the interpreter put on the air since the last look, encoded and queued.
void queueTransmitted(KissTnc& kiss) {
  for (const TncFrame& frame : kiss.tnc.transmitted) {
    KissHeldFrame held;
    held.monitor = monitorText(frame, 0);
    held.queuedAt = clockSeconds();
    std::string ax25, error;
    if (!encodeUiFrame(frame, ax25, error)) {
      std::fprintf(stderr, "vexa: %s: packet not sent (%s): %s\n", portLabel(kiss.channel).c_str(),
                   error.c_str(), held.monitor.c_str());
      showKissNotice(kKissBadCallNotice, kAwayColour);
      continue;
    }
    held.bytes = kissDataFrame(ax25);
    kiss.held.push_back(std::move(held));
    if (kiss.held.size() > kKissHeldFrames) {
      giveUp(kiss, kiss.held.front(), "too many waiting for the TNC");
      kiss.held.pop_front();
    }
  }
  kiss.tnc.transmitted.clear();
}

// The row-1 notices: away while the link stays down (put back after the top status line covers
// it), back once when it returns.
void showLinkState(KissTnc& kiss) {
  const bool up = portConnected(kiss.channel);
  if (up) {
    if (!kiss.linkUp && kiss.shownAway) showKissNotice(kissBackNotice(kiss.unsent), kBackColour);
    kiss.linkUp = true;
    kiss.shownAway = false;
    kiss.unsent = 0;
    kiss.downSince = clockSeconds();
    return;
  }
  if (kiss.linkUp) kiss.downSince = clockSeconds();
  kiss.linkUp = false;
  if (secondsSince(kiss.downSince) < kKissAwayGraceSeconds) return;
  const std::string notice = kissAwayNotice(kiss.unsent);
  if (!kissNoticeShown(notice)) showKissNotice(notice, kAwayColour);
  kiss.shownAway = true;
}

}  // namespace

void kissStart(KissTnc& kiss, int channel) {
  kiss = KissTnc{};
  kiss.channel = channel;
  kiss.downSince = clockSeconds();
  tncReset(kiss.tnc, kKissSignOn);
}

void kissWrite(KissTnc& kiss, std::string_view bytes) {
  tncInput(kiss.tnc, bytes);
  if (kiss.tnc.transmitted.empty()) return;
  queueTransmitted(kiss);
  sendHeld(kiss);
}

void kissReceived(KissTnc& kiss, std::string_view bytes) {
  for (const KissFrame& frame : kissDecode(kiss.decoder, bytes)) {
    if (frame.command != kKissDataCommand) continue;  // the TNC's own replies, not packets
    std::string line;
    if (decodeUiFrame(frame.data, line)) {
      ++kiss.framesHeard;
      tncHeard(kiss.tnc, line);
    } else {
      ++kiss.framesRefused;
    }
  }
}

std::string kissTake(KissTnc& kiss) {
  sendHeld(kiss);
  showLinkState(kiss);
  std::string out;
  out.swap(kiss.tnc.output);
  return out;
}

void kissStop(KissTnc& kiss) {
  for (const KissHeldFrame& frame : kiss.held) giveUp(kiss, frame, "the port was closed");
  kiss.held.clear();
}

KissTnc* kissTncOn(int channel) {
  const PortKind kind = portKind(channel);
  if (kind != PortKind::KissDevice && kind != PortKind::KissTcp) return nullptr;
  return static_cast<KissTnc*>(portPeerOn(channel));
}

void installKissTnc() {
  PortPeer peer{};
  peer.open = [](int channel, std::string_view, std::string&) -> void* {
    KissTnc* kiss = new KissTnc();
    kissStart(*kiss, channel);
    return kiss;
  };
  peer.write = [](void* kiss, std::string_view bytes) { kissWrite(*static_cast<KissTnc*>(kiss), bytes); };
  peer.received = [](void* kiss, std::string_view bytes) { kissReceived(*static_cast<KissTnc*>(kiss), bytes); };
  peer.take = [](void* kiss) { return kissTake(*static_cast<KissTnc*>(kiss)); };
  peer.close = [](void* kiss) {
    kissStop(*static_cast<KissTnc*>(kiss));
    delete static_cast<KissTnc*>(kiss);
  };
  installPortPeer(PeerKind::Kiss, peer);
}
