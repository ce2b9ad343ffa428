// The KISS TNC (port texts "kiss:DEVICE[:BAUD]" and "kisstcp:HOST[:PORT]"): the TNC-2 command
// interpreter of tnc_interpreter.h in front of a KISS link, so the program drives a KISS TNC with the
// same commands and reads the same monitor lines as from a text-mode TNC. Converse-mode lines go
// out as UI frames in KISS data frames; heard UI frames come back as monitor lines. Frames written
// while the link is down wait (at most kKissHeldFrames, each at most kKissHeldSeconds) and go out
// when it is back; those given up are reported on standard error and on row 1, as is the link
// going away and coming back. The channel table of the serial layer drives it through the
// operations installKissTnc hands down; the link itself (device or socket, reconnecting) is the
// table's.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "tnc/kiss_framing.h"
#include "tnc/tnc_interpreter.h"

constexpr size_t kKissHeldFrames = 10;
constexpr float kKissHeldSeconds = 120;
constexpr float kKissAwayGraceSeconds = 1;  // a link not up for this long is shown as away
constexpr const char* kKissSignOn = "VEXA KISS TNC (TNC-2 commands)";

struct KissHeldFrame {
  std::string bytes;    // the KISS data frame
  std::string monitor;  // the packet in monitor form, for reports
  float queuedAt = 0;   // clockSeconds() when the program sent it
};

struct KissTnc {
  int channel = 0;
  TncInterpreter tnc;
  KissDecoder decoder;
  std::deque<KissHeldFrame> held;  // frames waiting for the link, oldest first
  long framesSent = 0;             // frames written to the link
  long framesHeard = 0;            // UI frames turned into monitor lines
  long framesRefused = 0;          // received frames that were no UI text frames or were broken
  int unsent = 0;                  // frames given up since the link was last up
  bool linkUp = false;             // the link was up at the last look
  bool shownAway = false;          // the away notice went up since the link was last up
  float downSince = 0;             // clockSeconds() when the link was last seen up, or opened
};

// Powers the KISS TNC of a channel up (the interpreter's defaults, the sign-on text).
void kissStart(KissTnc& kiss, int channel);
// Bytes from the program: commands and converse-mode lines; packets go to the link.
void kissWrite(KissTnc& kiss, std::string_view bytes);
// Bytes from the link: KISS frames, heard packets become monitor lines for the program.
void kissReceived(KissTnc& kiss, std::string_view bytes);
// Sends held frames when the link is up, gives up old ones, updates the row-1 notices and returns
// the bytes the TNC has for the program. Called on every fill of the channel; never waits.
std::string kissTake(KissTnc& kiss);
// The port closes (the program ends, SETUP T chose another): frames still held are reported as
// not sent.
void kissStop(KissTnc& kiss);
// The KISS TNC open on a channel, or null.
KissTnc* kissTncOn(int channel);
// Makes "kiss:" and "kisstcp:" port texts open a KISS TNC (start-up and tests, before the ports open).
void installKissTnc();
