// The first-run questionnaire, run by start-up when the configuration file is missing or short, and
// the second-port period questions it shares with the GPS menu. Both fill app from the operator's
// answers in the prompt box; nothing is written to disk (SETUP S saves).
#include "files/config_file.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "nav/time_stamp.h"
#include "platform/console.h"

namespace {

constexpr int kRefreshInputColumn = 68;
constexpr int kTransmitInputColumn = 65;

bool beginsWith(const std::string& text, char letter) { return !text.empty() && text[0] == letter; }

// A question in the prompt box whose answer is typed at a fixed column of row 23.
std::string askAtColumn(const std::string& question, int column) {
  openPromptBox();
  printText(question);
  moveTextCursor(23, column);
  app.lastInput = readLine("");
  return app.lastInput;
}

// Whether a port text names a TNC over the network (no speed to set) or a KISS TNC (driven as a
// TAPR-style TNC by the program's own KISS TNC).
bool isNetworkPort(const std::string& upper) {
  return upper.rfind("TCP:", 0) == 0 || upper.rfind("KISSTCP:", 0) == 0;
}
bool isKissPort(const std::string& upper) { return upper.rfind("KISS", 0) == 0; }

// TNC port, speed, band and model. Besides 1, 2 and N the port question takes any port text as
// typed: a device path, "tcp:HOST:PORT", "kiss:DEVICE[:BAUD]" or "kisstcp:HOST[:PORT]".
void askTnc() {
  std::string answer = askInPromptBox("COM(1), COM(2), or (N)one for TNC (1)");
  while (!answer.empty() && answer.back() == ' ') answer.pop_back();
  while (!answer.empty() && answer.front() == ' ') answer.erase(0, 1);
  const std::string port = upperCase(answer);
  if (port == "N" || port == "NONE") {
    app.tncPresent = false;
    app.tncPort = "NONE";
    app.transmitEnabled = false;
    return;
  }
  app.tncPresent = true;
  if (port == "2") app.tncPort = "COM2:";
  else if (port.size() > 1) app.tncPort = answer;
  if (!isNetworkPort(port)) {
    const std::string baud = askInPromptBox("TNC baud rate (9600)");
    if (!baud.empty()) app.tncBaud = baud;
  }
  if (beginsWith(upperCase(askInPromptBox("Band HF or VHF (VHF)")), 'H')) {
    app.hfMode = true;
    app.unprotoPath = "NONE";
  }
  if (isKissPort(port)) return;
  const std::string model = upperCase(askInPromptBox("Type of TNC (AEA, KAM or TAPR)"));
  if (beginsWith(model, 'A')) app.tncIsAea = true;
  if (beginsWith(model, 'K')) app.tncIsKam = true;
}

// PC clock on UTC or local time, and the time zone (kept when out of range).
void askClock() {
  app.timeZoneHours = -5;
  app.clockIsUtc = false;
  if (upperCase(askInPromptBox("PC clock in (Z)ulu or (L)ocal? (L)")) == "Z") app.clockIsUtc = true;
  const float zone = leadingNumber(askInPromptBox("Enter Time Zone (-5 if EST, -8 if PST etc)"));
  if (zone > -12 && zone < 12) app.timeZoneHours = zone;
}

// The device on the second port: a weather station, a DF unit or a GPS/LORAN receiver.
void askSecondDevice() {
  const std::string port =
      upperCase(askInPromptBox("COM(1), COM(2), or (N)one connected to GPS/LORAN/WX/DF (N)"));
  if (port != "1" && port != "2") {
    app.auxPort = "NONE";
    return;
  }
  app.auxPort = port == "1" ? "COM1:" : "COM2:";
  if (app.auxPort == app.tncPort) {
    openPromptBox();
    printText("*** COMM PORT CONFLICT.  GPS/LORAN/WX/DF IGNORED!");
    return;
  }
  const std::string device = upperCase(
      askInPromptBox("(W)eather station, (D)opplerDF or (G)PS/LORAN connected to " + app.auxPort));
  if (device == "W") {
    app.wxOnAux = true;
    app.auxBaud = "2400";
    app.auxRefreshPeriod = 20;
    const std::string units = askInPromptBox("RainGuage in 100ths, 10ths or none (100,10, or 0)");
    app.rainGaugeUnits = units == "100" ? 100 : units == "10" ? 10 : 0;
  } else if (device == "D") {
    app.dfOnAux = -1;
    app.auxBaud = "2400";
    app.auxRefreshPeriod = 10;
    if (upperCase(askInPromptBox("(D)oppler Systems or QZ9QZ design")) == "D") {
      app.auxBaud = "300";
      app.dfOnAux = 99;
    }
  } else {
    app.gpsOnAux = true;
    app.auxTransmitPeriod = 300;
    const std::string baud = askInPromptBox(" NMEA-0183 baudrate (4800)");
    app.auxBaud = baud.empty() ? "4800" : baud;
  }
  enterAuxPeriods();
}

}  // namespace

void firstRunQuestions(const std::string& version) {
  blankAt(1, 60, 21);
  drawLine(0, 0, 638, rowBottom(21), 14, LineShape::Box);

  std::string call = askInPromptBox("Enter your  CALLSIGN or USERID ?  ");
  if (call.size() < 3) call = "NOCALL";
  call = upperCase(call);
  call.resize(9, ' ');
  app.myCall = call;

  app.tncBaud = "9600";
  app.portOneDevice = "TNC";
  app.tncPort = "COM1:";
  app.auxPort = "COM2:";
  app.unprotoPath = "RELAY";
  askTnc();
  askClock();
  askSecondDevice();

  app.currentScreen = "MAP";
  app.cursorReadoutPending = true;  // the main loop redraws the cursor read-out

  // Own records, stamped now (the clock answers above decide the stamp's form).
  buildTimeStamp();
  const std::string stamps = app.myCall + " " + app.receiveStamp + app.ownTimeStamp;
  app.plist[0].assign(stamps + "0000.00N/00000.00W/NewUser");
  app.latestList[0].assign(stamps + "VEXA " + version + " on line.");

  app.mapView = MapView{0, 0, 8192};
  app.newUser = true;
  moveTextCursor(25, 1);
}

void enterAuxPeriods() {
  if (!(app.spmMode && !app.hspMode)) {
    const std::string refresh =
        askAtColumn("Enter desired GPS/LORAN/WX/DF screen refresh period in secs (" +
                        numberText(app.auxRefreshPeriod) + ") ",
                    kRefreshInputColumn);
    if (!refresh.empty()) app.auxRefreshPeriod = leadingNumber(refresh);
  }
  // Each device needs a least time between reads.
  if (app.dfOnAux != 0 && app.auxRefreshPeriod < 1) app.auxRefreshPeriod = 1;
  if (app.wxOnAux && app.auxRefreshPeriod < 5) app.auxRefreshPeriod = 5;
  if ((app.gpsOnAux || app.streetsOutput) && app.auxRefreshPeriod < 5) app.auxRefreshPeriod = 5;

  const std::string transmit =
      askAtColumn("Enter transmit period for your GPS/WX/DF packet in secs (" +
                      numberText(app.auxTransmitPeriod) + ") ",
                  kTransmitInputColumn);
  if (!transmit.empty()) {
    app.auxTransmitPeriod = leadingNumber(transmit);
    app.positDue = clockSeconds();
    app.positPeriod = std::floor(app.auxTransmitPeriod / 2);
  }
  if (app.auxTransmitPeriod < 10) app.auxTransmitPeriod = 10;
  closePromptBox();
}
