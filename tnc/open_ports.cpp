// Opening the ports at start-up: the TNC port with its initialisation, the internet feed beside the
// radio when one is configured, the second port when a device is configured, the first transmit
// times and the status lines. Called once by start-up; SETUP T opens the TNC port again on a new
// port text.
#include "tnc/tnc_control.h"

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "tnc/internet_feed.h"
#include "tnc/kiss_tnc.h"
#include "tnc/line_sources.h"
#include "tnc/sim_tnc.h"

namespace {

// Opens the TNC port on its port text and learns what the text says about the TNC.
void openTncPort() {
  app.tncReceiveOnly = false;  // a feed without a passcode says otherwise as it opens
  portOpen(kTncChannel, app.tncPort, app.tncBaud);
  // The modem control register of the UART: known for COM1: and COM2: only.
  const std::string port = tncPortText(app.tncPort);
  const char n = port.size() >= 4 ? port[3] : ' ';
  app.tncModemControlAddress = n == '1' ? 1020 : (n == '2' ? 764 : 0);
  // Behind a KISS port is the program's own KISS TNC, which speaks as a TAPR-style one; so is the
  // command interpreter of a feed.
  const PortKind kind = portKind(kTncChannel);
  if (kind == PortKind::KissDevice || kind == PortKind::KissTcp || kind == PortKind::Feed)
    app.tncIsAea = app.tncIsKam = false;
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

}  // namespace

void openPorts() {
  installSimTnc();
  installKissTnc();
  installFeed();
  app.savedView = app.mapView;
  // A TNC port named on the command line means a TNC is there (or, for NONE, that none is).
  const std::string port = tncPortText(app.tncPort);
  if (port != app.tncPort) {
    app.tncPresent = port != "NONE" && port != "none";
    if (!app.tncPresent) app.transmitEnabled = false;
  }
  // The feed beside the radio opens first, so it takes the TNC's set-up commands too.
  if (app.tncPresent) openTncPort();
  openFeedBesideRadio();
  if (app.tncPresent) initTnc();
  if (app.auxReceiver600) app.auxBaud = "600";
  if (app.gpsOnAux || app.wxOnAux || app.dfOnAux != 0 || app.auxReceiver600)
    portOpen(kAuxChannel, app.auxPort, app.auxBaud);
  app.beaconDue = clockSeconds() + 2;
  app.positDue = clockSeconds() + 2;
  if (app.displayAdapter == "EGA") setTextColours(15, 0);
  // A new user also gets the status lines, so the answers just given show at once; the note
  // about the default map stands just above them.
  drawStatusLine();
  if (app.newUser) {
    printAt(21, 1, "** MAP is defaulted to Lat/Long/Rng given on 1st 3 lines of MAPLIST.vex file **");
    printAt(22, 1, "** Non-US stations should use text editor to center this map on your country **");
    boxRows(21, 22, 0, 639, 14);
  }
}

void setupTnc() {
  const std::string current = tncPortText(app.tncPort);
  const std::string answer = trimmed(askInPromptBox("TNC port (" + current + "), new port or Enter? "));
  if (!answer.empty() && answer != current) {
    setTncPortOverride("");  // the operator's choice from now on, also over a --tnc port
    app.tncPort = answer;
    app.tncPresent = upperCase(answer) != "NONE";
    if (!app.tncPresent) {
      portClose(kTncChannel);
      app.tncReceiveOnly = false;
      app.tncPort = "NONE";
      app.transmitEnabled = false;
      openFeedBesideRadio();
      drawStatusLine();
      return;
    }
    openTncPort();
    openFeedBesideRadio();  // closed when the TNC port is now the feed itself
  }
  initTnc();
  drawStatusLine();
}
