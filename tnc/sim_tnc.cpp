// The simulated TNC: the interpreter of tnc_interpreter.cpp behind a make-believe radio. It keeps
// its own time from the program's clock, logs what the program sends, echoes packets back through
// the digipeater, acknowledges messages and plays the traffic file. The channel table calls it.
#include "tnc/sim_tnc.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/app_state.h"
#include "base/message_form.h"
#include "base/text.h"
#include "platform/console.h"
#include "platform/serial.h"

namespace {

constexpr double kCatchUpLimit = 120;  // behind by more than this, the traffic skips ahead
constexpr double kDefaultGap = 5;

// The remainder keeps a four-digit year to its last two digits, so 2031 gives "31".
std::string twoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

// Adds the clock's movement since the last look to sim.now, which keeps growing when the clock
// restarts at midnight: from 86399 to 1 the step is -86398 + 86400 = 2 seconds. A negative
// lastClock means no look yet, and the first call then adds nothing.
void advanceTime(SimTnc& sim) {
  const float clock = clockSeconds();
  if (sim.lastClock < 0) sim.lastClock = clock;
  double step = clock - sim.lastClock;
  if (step < 0) step += 86400;  // midnight
  sim.now += step;
  sim.lastClock = clock;
}

// The traffic line with the tokens filled from the program's clock.
std::string expandNow(const SimTnc& sim, const std::string& text) {
  const std::string date = dateText();  // MM-DD-YYYY
  const int month = std::atoi(date.substr(0, 2).c_str());
  const int day = std::atoi(date.substr(3, 2).c_str());
  const int year = std::atoi(date.substr(6).c_str());
  // A clock already on UTC needs no shift, so the local and UTC tokens then agree.
  const double offset = app.clockIsUtc ? 0.0 : app.timeZoneHours;
  return expandTrafficTokens(text, tncSetting(sim.tnc, "MYCALL"), year, month, day, clockSeconds(), offset);
}

void appendLog(const std::string& text) {
  appendTextFile(kSimLogFile, {timeText() + " " + text});
}

// A message from the program to another station (ADDRESSEE:text{N, or :ADDRESSEE:text{N in
// today's form) gets its "ack" back, in the form the message came in.
void scheduleAcknowledgement(SimTnc& sim, const TncFrame& frame) {
  // Both forms are read through the older layout, where the text starts at offset 10; a field
  // shorter than 11 has no text.
  const std::string_view field = olderLayout(frame.info, true);
  if (field.size() < 11 || !isOlderMessage(field)) return;
  const std::string addressee = trimBoth(field.substr(0, kAddresseeWidth));
  const std::string myCall = tncSetting(sim.tnc, "MYCALL");
  // Bulletins, which have no single addressee, and messages to the own call get no answer.
  if (addressee.empty() || addressee.rfind("BLN", 0) == 0 || addressee == myCall) return;
  const std::string_view text = field.substr(10);
  // An acknowledgement or rejection must not be acknowledged itself. A text that merely starts
  // with those letters, without a number acknowledgedNumber accepts, goes on as an ordinary
  // message.
  const std::string word = upperCase(text.substr(0, 3));
  std::string acked;
  if ((word == "ACK" || word == "REJ") && acknowledgedNumber(text.substr(3), acked)) return;
  const MessageNumber number = messageNumber(text);
  if (!number.present()) return;
  TncFrame answer;
  // The addressee becomes the sender, while destination and path are taken over from the program's
  // packet.
  answer.source = addressee;
  answer.destination = frame.destination;
  answer.digipeaters = frame.digipeaters;
  answer.info = messageOnAir(fitted(myCall, kAddresseeWidth) + ":ack" + number.number,
                             isTodaysMessage(frame.info));
  // With a path, the answer is marked as repeated by the first digipeater, like an echo. Sent at
  // sim.now 100, it falls due at 104.
  sim.scheduled.push_back({sim.now + kSimAckSeconds, monitorText(answer, answer.digipeaters.empty() ? 0 : 1)});
}

// "SENDER#N" of a message (either form) in an information field; "" for other packets.
std::string messageKey(const std::string& sender, const std::string& info) {
  const std::string_view field = olderLayout(info, true);
  if (field.size() < 11 || !isOlderMessage(field)) return "";
  const MessageNumber number = messageNumber(field.substr(10));
  return number.present() ? sender + "#" + number.number : "";
}

// Whether a traffic line is a message to the own call that the program has acknowledged already.
bool alreadyAcknowledged(const SimTnc& sim, const std::string& line) {
  // Expects the line with its tokens already expanded, since the addressee may have been written
  // as {MYCALL9}. The sender stands before ">" and the information field after the first ":"; a
  // line not in that order is simply played.
  const size_t gt = line.find('>');
  const size_t colon = line.find(':');
  if (gt == std::string::npos || colon == std::string::npos || colon < gt) return false;
  const std::string info = line.substr(colon + 1);
  const std::string_view field = olderLayout(info, true);
  if (field.size() < 11 || trimBoth(field.substr(0, kAddresseeWidth)) != tncSetting(sim.tnc, "MYCALL"))
    return false;
  // A message without a number gives an empty key. That matches no entry, because each stored one
  // contains "#", so such a message is played on every round.
  const std::string key = messageKey(line.substr(0, gt), info);
  for (const std::string& a : sim.acknowledged) {
    if (a == key) return true;
  }
  return false;
}

// The program's acknowledgement (ADDRESSEE:ackN, either form) of a message it received.
void noteAcknowledgement(SimTnc& sim, const std::string& info) {
  const std::string_view field = olderLayout(info, true);
  // 14 is the text offset 10, the three letters of "ack" and at least one character of the number.
  if (field.size() < 14 || !isOlderMessage(field) || upperCase(field.substr(10, 3)) != "ACK") return;
  std::string number;
  if (!acknowledgedNumber(field.substr(13), number) || number.empty()) return;
  // The addressee of the acknowledgement is the sender of the original message, so the key equals
  // the one messageKey builds from the traffic line: "SENDER   :ack12" is kept as "SENDER#12".
  sim.acknowledged.push_back(trimBoth(field.substr(0, kAddresseeWidth)) + "#" + number);
  // Only the latest 100 are remembered; a message whose entry has dropped out is played again.
  if (sim.acknowledged.size() > 100) sim.acknowledged.erase(sim.acknowledged.begin());
}

// Drains the interpreter's queue of packets. The final clear matters: a frame left there would be
// logged, echoed and answered again at the next write.
void handleTransmitted(SimTnc& sim) {
  for (const TncFrame& frame : sim.tnc.transmitted) {
    noteAcknowledgement(sim, frame.info);
    const std::string text = monitorText(frame, 0);
    sim.sent.push_back(text);
    appendLog(text);
    // Without a digipeater in the path nobody repeats the packet, so it is not heard back.
    if (sim.echo && !frame.digipeaters.empty())
      sim.scheduled.push_back({sim.now + kSimEchoSeconds, monitorText(frame, 1)});
    if (sim.replies) scheduleAcknowledgement(sim, frame);
  }
  sim.tnc.transmitted.clear();
}

void playDue(SimTnc& sim) {
  // Echoes and acknowledgements, oldest first.
  for (;;) {
    // Finds the earliest line that is due. The strict comparison leaves lines with equal times in
    // the order they were scheduled.
    auto next = sim.scheduled.end();
    for (auto it = sim.scheduled.begin(); it != sim.scheduled.end(); ++it) {
      if (it->at <= sim.now && (next == sim.scheduled.end() || it->at < next->at)) next = it;
    }
    if (next == sim.scheduled.end()) break;
    // The text is copied first because erase invalidates the iterator.
    const std::string line = next->line;
    sim.scheduled.erase(next);
    tncHeard(sim.tnc, line);
  }
  if (sim.traffic.empty()) return;
  // A program that did not look for a long time finds the radio went on without it.
  if (sim.now - sim.trafficDue > kCatchUpLimit) sim.trafficDue = sim.now;
  // The count allows one pass through the file per call, which ends the loop even when all gaps
  // are 0. With gaps of 5, a due time of 10 and now at 21, the lines for 10, 15 and 20 are played
  // and the next is due at 25.
  for (size_t played = 0; played < sim.traffic.size() && sim.trafficDue <= sim.now; ++played) {
    const std::string line = expandNow(sim, sim.traffic[sim.nextTraffic].text);
    // A skipped message still uses up its turn, so the pace of the other lines does not change.
    if (!alreadyAcknowledged(sim, line)) tncHeard(sim.tnc, line);
    sim.nextTraffic = (sim.nextTraffic + 1) % sim.traffic.size();
    // The gap belongs to the line about to come, hence the index moves first; after the last line
    // the first one's gap applies again.
    sim.trafficDue += sim.traffic[sim.nextTraffic].gap;
  }
}

}  // namespace

bool parseTrafficLine(std::string_view line, TrafficLine& parsed) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  size_t start = 0;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  line.remove_prefix(start);
  if (line.empty() || line[0] == '#') return false;
  parsed.gap = kDefaultGap;
  const size_t space = line.find(' ');
  if (space != std::string_view::npos) {
    const std::string word(line.substr(0, space));
    char* end = nullptr;
    const double gap = std::strtod(word.c_str(), &end);
    // The whole first word must be a finite number of 0 or more. "12 A>B:hi" gives a gap of 12 and
    // the text "A>B:hi"; with "12x" in front, the line stays whole and keeps the default gap.
    if (end && *end == '\0' && gap >= 0 && std::isfinite(gap)) {
      parsed.gap = gap;
      line.remove_prefix(space + 1);
    }
  }
  parsed.text = std::string(line);
  return !parsed.text.empty();
}

std::string expandTrafficTokens(std::string_view text, const std::string& myCall, int year, int month,
                                int day, double localSeconds, double utcOffsetHours) {
  using namespace std::chrono;
  const int localMinutes = static_cast<int>(localSeconds) / 60;
  const std::string localStamp = twoDigits(day) + twoDigits(localMinutes / 60) + twoDigits(localMinutes % 60);
  // UTC: the local time less the offset, with the date moved across midnight when needed.
  double utc = localSeconds - utcOffsetHours * 3600;
  // floor, unlike a cast, also rounds negative values down. 20:00 at offset -5 is 90000 s: shift
  // 1, leaving 3600 (01:00 the next day). 01:00 at offset +2 is -3600 s: shift -1, leaving 82800
  // (23:00 the day before).
  const int dayShift = static_cast<int>(std::floor(utc / 86400));
  utc -= dayShift * 86400.0;
  // Counting in sys_days carries the shift over month and year ends, such as 31 December to 1
  // January.
  const year_month_day utcDate{sys_days{std::chrono::year{year} / month / day} + days{dayShift}};
  const int utcDay = static_cast<int>(static_cast<unsigned>(utcDate.day()));
  const int utcMonth = static_cast<int>(static_cast<unsigned>(utcDate.month()));
  const int utcYear = static_cast<int>(utcDate.year());
  const int utcSeconds = static_cast<int>(utc);
  const std::string hms = twoDigits(utcSeconds / 3600) + twoDigits(utcSeconds / 60 % 60) + twoDigits(utcSeconds % 60);

  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '{') {
      out += text[i++];
      continue;
    }
    const size_t close = text.find('}', i);
    // An opening brace that is never closed, as in a message number "{12" at the end of a line, is
    // copied with all that follows.
    if (close == std::string_view::npos) {
      out += text.substr(i);
      break;
    }
    const std::string_view token = text.substr(i + 1, close - i - 1);
    if (token == "DHM") out += localStamp;
    else if (token == "DHMZ") out += twoDigits(utcDay) + hms.substr(0, 4);
    else if (token == "HMS") out += hms;
    else if (token == "DMY") out += twoDigits(utcDay) + twoDigits(utcMonth) + twoDigits(utcYear);
    else if (token == "MYCALL") out += myCall;
    else if (token == "MYCALL9") out += fitted(myCall, 9);
    else if (token == "CS") {
      // Works on the output so far, so tokens earlier in the sentence count with their expanded
      // text. The "$" and "*" themselves are left out: "$AB*{CS}" gives 41 xor 42 (hex), which is
      // "03". Without both marks the result is "00".
      const size_t dollar = out.find('$');
      const size_t star = out.rfind('*');
      unsigned sum = 0;
      if (dollar != std::string::npos && star != std::string::npos && star > dollar) {
        for (size_t k = dollar + 1; k < star; ++k) sum ^= static_cast<unsigned char>(out[k]);
      }
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
      out += hex;
    } else {
      out += text.substr(i, close - i + 1);  // not a token: kept as written
    }
    i = close + 1;
  }
  return out;
}

// Everything is reset before the options are read, as they change the defaults. `error` is written
// only on a problem and a later one replaces an earlier one; the simulation is set up in either
// case.
void simStart(SimTnc& sim, std::string_view options, std::string& error) {
  sim = SimTnc{};
  tncReset(sim.tnc);
  advanceTime(sim);
  std::string trafficName = "TRAFFIC.SIM";
  bool named = false;
  std::string rest(options);
  while (!rest.empty()) {
    // The colon separates options, so a traffic file name cannot contain one.
    const size_t colon = rest.find(':');
    const std::string option = rest.substr(0, colon);
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    const std::string word = upperCase(option);
    if (word == "NOECHO") sim.echo = false;
    else if (word == "NOREPLY") sim.replies = false;
    else if (word.rfind("TRAFFIC=", 0) == 0) {
      // Taken from the option as typed, not from its upper-case copy, to keep the case of the file
      // name.
      trafficName = option.substr(8);
      named = true;
    } else if (!word.empty()) {
      error = "sim: unknown option '" + option + "'";
    }
  }
  if (!trafficName.empty() && fileExists(trafficName)) {
    std::vector<std::string> lines;
    if (readTextFile(trafficName, lines) == 0) {
      for (const std::string& line : lines) {
        TrafficLine parsed;
        if (parseTrafficLine(line, parsed)) sim.traffic.push_back(parsed);
      }
    }
  } else if (named) {
    // Only a file asked for by name is reported when missing; without TRAFFIC.SIM the radio is
    // just quiet.
    error = "sim: traffic file " + trafficName + " not found";
  }
  // The first line also waits for its own gap, counted from the start.
  if (!sim.traffic.empty()) sim.trafficDue = sim.now + sim.traffic[0].gap;
}

// Bytes are logged and passed on one at a time, each logged before the interpreter sees it. An
// entry therefore shows the mode in which the line was typed: "K" is logged as a command although
// it switches to converse mode.
void simWrite(SimTnc& sim, std::string_view bytes) {
  advanceTime(sim);
  for (const char ch : bytes) {
    if (ch == 3) {
      sim.log.push_back({clockSeconds(), sim.tnc.commandMode, "^C"});
      sim.typedLine.clear();
    } else if (ch == '\r') {
      sim.log.push_back({clockSeconds(), sim.tnc.commandMode, sim.typedLine});
      sim.typedLine.clear();
    } else if ((ch == '\b' || ch == 127) && !sim.typedLine.empty()) {
      sim.typedLine.pop_back();
    } else if (static_cast<unsigned char>(ch) >= 32) {
      sim.typedLine += ch;
    }
    tncInput(sim.tnc, std::string_view(&ch, 1));
  }
  // Packets are collected after all bytes are in, so those of one write share the same sim.now.
  handleTransmitted(sim);
}

// Time must advance before the due lines are played, and these before the output is taken. The
// swap leaves the output empty, so no byte is handed over twice.
std::string simTake(SimTnc& sim) {
  advanceTime(sim);
  playDue(sim);
  std::string out;
  out.swap(sim.tnc.output);
  return out;
}

double simSecondsToBytes(const SimTnc& sim) {
  if (!sim.tnc.output.empty()) return 0;
  // The simulated time stands where the last look at the clock left it.
  double since = sim.lastClock < 0 ? 0 : clockSeconds() - sim.lastClock;
  if (since < 0) since += 86400;  // midnight
  const double now = sim.now + since;
  // Stands for "nothing scheduled" when there are neither pending lines nor traffic.
  double due = 1e9;
  for (const auto& d : sim.scheduled) due = std::min(due, d.at);
  if (!sim.traffic.empty()) due = std::min(due, sim.trafficDue);
  // The clock moves in ticks of 1/18.2 s: the line is there at the first tick past its time.
  return std::max(0.0, due - now) + 1 / kTicksPerSecond;
}

// The cast relies on the peer of a Sim port being the object created by `open` in installSimTnc.
SimTnc* simTncOn(int channel) {
  return portKind(channel) == PortKind::Sim ? static_cast<SimTnc*>(portPeerOn(channel)) : nullptr;
}

void installSimTnc() {
  PortPeer peer{};
  peer.open = [](int, std::string_view portText, std::string& error) -> void* {
    // The channel's peer pointer owns this object until `close` deletes it. It is returned even
    // when simStart has filled in `error`.
    SimTnc* sim = new SimTnc();
    // The options follow "sim:".
    simStart(*sim, portText.size() > 4 ? portText.substr(4) : std::string_view(), error);
    return sim;
  };
  peer.write = [](void* sim, std::string_view bytes) { simWrite(*static_cast<SimTnc*>(sim), bytes); };
  peer.received = [](void*, std::string_view) {};  // no link behind the make-believe radio
  peer.take = [](void* sim) { return simTake(*static_cast<SimTnc*>(sim)); };
  peer.close = [](void* sim) { delete static_cast<SimTnc*>(sim); };
  peer.secondsToBytes = [](void* sim) { return simSecondsToBytes(*static_cast<SimTnc*>(sim)); };
  installPortPeer(PeerKind::Simulated, peer);
}
