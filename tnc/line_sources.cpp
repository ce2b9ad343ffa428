// The line sources of the dispatcher and the memory of packets heard lately. The feed's lines are
// whole lines (the feed hands over nothing else), read from the feed channel into
// app.feedLineBuffer. The memory is a table of 4-way sets keyed by a hash of the packet's source
// call and information field; a full set gives up its oldest entry, so under a very busy feed a
// copy may now and then be counted twice, never a new packet dropped.
#include "tnc/line_sources.h"

#include <cstdio>

#include "base/text.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "tnc/tnc_line.h"

namespace {

constexpr size_t kWays = 4;

float secondsSince(float then) {
  float d = clockSeconds() - then;
  if (d < 0) d += 86400;
  return d;
}

// Moves what the feed channel has into the feed's line buffer.
void pullFeedBytes() {
  if (portKind(kFeedChannel) != PortKind::Feed) return;
  const long waiting = bytesWaiting(kFeedChannel);
  if (waiting > 0) app.feedLineBuffer += readBytes(kFeedChannel, waiting);
}

bool feedLineBuffered() { return app.feedLineBuffer.find('\r') != std::string::npos; }

bool feedLineWaiting() {
  if (!feedLineBuffered()) pullFeedBytes();
  return feedLineBuffered();
}

// One whole feed line, its leading control characters (the line feed of the line end) removed.
std::string takeFeedLine() {
  const size_t cr = app.feedLineBuffer.find('\r');
  std::string line = app.feedLineBuffer.substr(0, cr);
  app.feedLineBuffer.erase(0, cr == std::string::npos ? cr : cr + 1);
  size_t lead = 0;
  while (lead < line.size() && static_cast<unsigned char>(line[lead]) < 32) ++lead;
  return line.substr(lead);
}

// FNV-1a over the source call and the information field (trailing blanks left out); never 0.
uint64_t packetKey(std::string_view line) {
  const size_t gt = line.find('>');
  if (gt == std::string_view::npos || gt == 0) return 0;
  const size_t colon = line.find(':', gt);
  if (colon == std::string_view::npos) return 0;
  std::string_view info = line.substr(colon + 1);
  while (!info.empty() && (info.back() == ' ' || info.back() == '\r' || info.back() == '\n'))
    info.remove_suffix(1);
  uint64_t hash = 14695981039346656037ull;
  const auto mix = [&](std::string_view text) {
    for (const char ch : text) {
      hash ^= static_cast<unsigned char>(ch);
      hash *= 1099511628211ull;
    }
  };
  mix(line.substr(0, gt));
  mix(std::string_view("\x1f", 1));
  mix(info);
  return hash | 1;
}

}  // namespace

bool monitorLinesWaiting() {
  const bool radio = app.tncPresent && app.portOneDevice == "TNC" &&
                     (bytesWaiting(kTncChannel) > 9 || tncLineBuffered());
  return radio || feedLineWaiting();
}

// A line already read counts first: the port is looked at again only when none is left.
bool anyMonitorLineWaiting() {
  return tncLineBuffered() || bytesWaiting(kTncChannel) > 0 || feedLineWaiting();
}

std::string readMonitorLine() {
  app.lineHeardBefore = false;
  std::string line;
  if (tncLineBuffered() || bytesWaiting(kTncChannel) > 0) {
    app.lineSource = portKind(kTncChannel) == PortKind::Feed ? LineSource::Feed : LineSource::Radio;
    line = readTncLine(1);
  } else {
    app.lineSource = LineSource::Feed;
    line = takeFeedLine();
  }
  if (twoLineSources()) app.lineHeardBefore = heardBefore(line, app.lineSource);
  return line;
}

bool twoLineSources() {
  return app.tncPresent && portKind(kFeedChannel) == PortKind::Feed && portKind(kTncChannel) != PortKind::Feed;
}

bool heardBefore(std::string_view line, LineSource source) {
  const uint64_t key = packetKey(line);
  if (key == 0) return false;
  const size_t sets = app.heardCopies.size() / kWays;
  HeardCopy* set = &app.heardCopies[(key % sets) * kWays];
  HeardCopy* slot = nullptr;
  for (size_t way = 0; way < kWays; ++way) {
    if (set[way].key == key) {
      slot = &set[way];
      break;
    }
  }
  if (slot && secondsSince(slot->time) <= kHeardCopySeconds && slot->source != source) return true;
  for (size_t way = 0; way < kWays && !slot; ++way) {  // a free way
    if (set[way].key == 0) slot = &set[way];
  }
  for (size_t way = 0; way < kWays && !slot; ++way) {  // else the one counted longest ago
    HeardCopy* oldest = &set[0];
    for (size_t other = 1; other < kWays; ++other)
      if (secondsSince(set[other].time) > secondsSince(oldest->time)) oldest = &set[other];
    slot = oldest;
  }
  *slot = {key, clockSeconds(), source};
  return false;
}

void forgetHeardCopies() {
  for (HeardCopy& copy : app.heardCopies) copy = HeardCopy{};
}

bool isFeedPortText(std::string_view text) { return upperCase(trimBoth(text).substr(0, 5)) == "FEED:"; }

void openFeedBesideRadio() {
  const std::string text = trimBoth(feedPortText(app.feedPort));
  portClose(kFeedChannel);
  app.feedLineBuffer.clear();
  forgetHeardCopies();
  if (text.empty() || upperCase(text) == "NONE" || portKind(kTncChannel) == PortKind::Feed) return;
  if (!isFeedPortText(text)) {
    std::fprintf(stderr, "vexa: the feed beside the radio must be feed:HOST[:PORT], not %s\n", text.c_str());
    return;
  }
  portOpen(kFeedChannel, text, "");
}
