// TNC initialisation and the UNPROTO path: the command lists of the three TNC families, reading the
// path back from the TNC, the U key's path change and the command mode entered before a beacon.
// Writes app.tncAlias, app.unprotoPath and the own P-list record's "WIDE" fields.
#include "tnc/tnc_control.h"

#include <cctype>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "platform/console.h"
#include "tnc/tnc_line.h"
#include "tnc/transmission_notice.h"

namespace {

const char kCtrlC[] = "\x03";

std::string trimmedCall() { return trimRight(app.myCall); }

// "WIDE" in any letter case at columns from..from+3 of the own record becomes "....".
void blankWide(int from) {
  if (upperCase(std::string(col(app.plist[0], from, from + 3))) == "WIDE") setCol(app.plist[0], from, "....");
}

}  // namespace

void initTnc() {
  printAt(1, 60, " * Initializing TNC *");
  boxRows(1, 1, 404, 639, 14);
  const std::string prefix = app.specialMode ? "UN SPCL VIA " : "UN VEXA VIA ";

  sendToTnc(kCtrlC);
  tncDelay(0.04f);
  if (app.tncIsAea) {
    sendToTnc(kCtrlC);
    sendToTnc(kCtrlC);
    waitSeconds(1.2f);
    for (const char* c : {"EXP on", "ALFP off", "ACRD 0", "ALFD off", "MON 2"})
      sendTncCommand(c);
  } else {
    for (const char* c : {"EXP on", "SCR 0", "LFadd off", "AUTOLF off", "MCOM off", "MON ON"})
      sendTncCommand(c);
  }
  for (const char* c : {"Echo off", "FLow off", "PACLen 128", "MSTamp off", "NEWmode off", "MRPT ON",
                        "HEA off", "DIGi on", "B E 0"})
    sendTncCommand(c);
  sendTncCommand(prefix + app.unprotoPath);
  sendTncCommand("MYCALL " + trimmedCall());
  if (app.hfMode) {
    if (app.tncIsKam) sendTncCommand("~a");
    for (const char* c : {"MAX 1", "AX25 off", "TXD 50", "MYA echo"}) sendTncCommand(c);
    app.tncAlias = "ECHO";
  } else {
    if (app.tncIsKam) sendTncCommand("|a");
    sendTncCommand("MYA RELAY");
    app.tncAlias = "RELAY";
  }
  sendTncCommand("conv");

  blankAt(1, 60, 21);
  boxRows(1, 1, 404, 639, 14);
  blankWide(45);
  blankWide(53);
}

void readUnprotoPath() {
  flushTncInput();
  sendToTnc("UN ");
  const std::string reply = readTncReply(1);
  if (reply.empty()) return;  // no answer: the path stays what it was
  const size_t word = upperCase(reply).find("VEXA", 3);
  const size_t from = word == std::string::npos ? 8 : word + 9;
  app.unprotoPath = from < reply.size() ? reply.substr(from) : "";
}

void changeUnprotoPath() {
  sendToTnc(kCtrlC);
  drawStatusLine();
  readUnprotoPath();
  const std::string answer = askInPromptBox("Currently via " + app.unprotoPath + ".  Enter new path, or NONE? ");
  if (!answer.empty()) {
    sendToTnc(upperCase(answer) == "NONE" ? std::string("UNPROTO VEXA") : "UNPROTO VEXA VIA " + answer);
    tncDelay(0.2f);
    tncDelay(static_cast<float>(answer.size()) * 0.003f);
    readUnprotoPath();
  }
  tncDelay(0.02f);
  sendToTnc("conv");
  drawStatusLine();
}

void enterCommandMode() {
  sendToTnc(kCtrlC);
  tncDelay(0.02f);
  announceTransmission();
  std::string reply = readTncReply(1);
  if (reply.empty()) {
    sendToTnc("");
    tncDelay(0.02f);
    reply = readTncReply(1);
  }
  if (reply.size() < 4 || reply.compare(reply.size() - 4, 4, "cmd:") != 0) printAt(1, 60, " *TNC not respondng*");
  sendToTnc("MYCALL " + trimmedCall());
  readTncReply(1);
}
