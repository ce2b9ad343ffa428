// The internet feed (port text "feed:HOST[:PORT]"): the network's internet servers as a line source.
// On each connection it logs in ("user CALL pass PASSCODE vers vexa VERSION filter FILTER"), hands
// the server's packet lines to the program as monitor lines, drops the server's comment lines
// ("#") after showing the first one of a connection (the banner) on row 1, and says on row 1 when
// the link is away (the channel table retries it after a growing pause) and back.
//
// It sits either on the TNC port in place of a radio TNC, with the TNC-2 command interpreter in
// front so the program drives it as it drives a TNC, or on the feed channel beside a radio TNC:
// there it is given the same commands and packets as the radio TNC (sendToTnc copies them) and
// only its heard lines reach the program. With the call's passcode the station's own packets go to
// the server as "CALL>DEST,TCPIP*:info"; without one the feed only receives. Nothing heard on the
// feed is ever sent anywhere. The channel table drives it through the operations installFeed
// hands down.
#pragma once

#include <string>
#include <string_view>

#include "tnc/tnc_interpreter.h"

constexpr const char* kFeedSignOn = "VEXA internet feed (TNC-2 commands)";
constexpr size_t kFeedLineLimit = 512;  // a longer server line is dropped whole
// The servers send a comment at least every 20 s: a link silent this long is dead (a router on
// the way restarted) and is given up and tried again.
constexpr float kFeedSilentSeconds = 120;

struct InternetFeed {
  int channel = 0;
  bool besideRadio = false;    // on the feed channel: the radio TNC answers the program, not this one
  TncInterpreter tnc;          // the commands and packets the program gives
  std::string partial;         // received bytes after the last line end
  bool overlong = false;       // the partial line passed kFeedLineLimit: dropped up to its end
  std::string output;          // bytes for the program: heard lines, and the interpreter's replies
  std::string loginCall;       // the call of the last login, upper case
  bool passcodeValid = false;  // the last login carried the call's passcode
  bool serverRefused = false;  // the server answered that login "unverified"
  bool bannerShown = false;    // the first comment line of this connection went to row 1
  long linesHeard = 0;         // packet lines handed to the program
  long linesAtLogin = 0;       // linesHeard at the last login
  long commentsDropped = 0;    // server comment lines
  long packetsSent = 0;        // own packets written to the server
  long packetsRefused = 0;     // packets not sent: receive only, the link down, or not own packets
  bool linkUp = false;         // the link was up at the last look
  bool shownAway = false;      // the away notice went up since the link was last up
  float downSince = 0;         // clockSeconds() when the link was last seen up, or opened
  float heardAt = 0;           // clockSeconds() of the server's last bytes, or of the login
  std::string lastNote;        // the receive-only reason last written to standard error
};

// The passcode of a call sign (the servers' well-known hash of the upper-case call without its
// SSID), and whether a passcode the operator entered is the one of the call. Used only to check
// what was entered.
int feedPasscodeOf(std::string_view call);
bool feedPasscodeValid(std::string_view call, std::string_view passcode);
// The login line, without its line end; an invalid passcode is sent as "-1" (receive only), an
// empty filter is left out.
std::string feedLoginLine(std::string_view call, std::string_view passcode, std::string_view version,
                          std::string_view filter);
// An own packet as the feed takes it: "SOURCE>DEST,TCPIP*:info".
std::string feedPacketText(const TncFrame& frame);

// The filter of the login: app.feedFilter, else the default the wiring hands down (a range around
// the own position, "r/LAT/LON/KM"), else none.
void setFeedDefaultFilter(std::string (*defaultFilter)());
std::string feedFilterText();
std::string feedDefaultFilterText();

// Starts the feed of a channel (the TNC port, or the feed channel beside the radio).
void feedStart(InternetFeed& feed, int channel);
// Bytes from the program: commands and converse-mode lines; own packets go to the server.
void feedWrite(InternetFeed& feed, std::string_view bytes);
// A new connection: the login line, and the receive-only notice when there is no valid passcode.
void feedLinked(InternetFeed& feed);
// Bytes from the server: packet lines for the program, comment lines shown or dropped.
void feedReceived(InternetFeed& feed, std::string_view bytes);
// Updates the row-1 notices, gives up a link silent for kFeedSilentSeconds and returns the bytes
// the feed has for the program; never waits.
std::string feedTake(InternetFeed& feed);
// The port closes: what the feed carried goes to standard error.
void feedStop(InternetFeed& feed);
// The feed open on a channel, or null.
InternetFeed* feedOn(int channel);
// Makes "feed:" port texts open a feed (start-up and tests, before the ports open).
void installFeed();
