// Row-1 notices of the KISS link and the KISS warning of text-mode ports. Keeps the last byte seen
// on a text-mode port (a FEND at the end of one read, its command byte in the next) and the port
// text last warned about on standard error.
#include "tnc/kiss_notices.h"

#include <cstdio>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "tnc/kiss_framing.h"

namespace {

constexpr int kNoticeColumn = 60;
constexpr int kNoticeWidth = 21;
constexpr int kWarningColumn = 1;
constexpr int kWarningWidth = 51;  // up to the clock at column 52
constexpr int kWarningColour = 12;

char gLastTextByte = 0;
std::string gWarnedPort;

}  // namespace

std::string kissAwayNotice(int unsent) {
  if (unsent <= 0) return " KISS TNC away";
  return " TNC away," + std::to_string(std::min(unsent, 999)) + " unsent";
}

std::string kissBackNotice(int unsent) {
  if (unsent <= 0) return " KISS TNC back";
  return " TNC back," + std::to_string(std::min(unsent, 999)) + " unsent";
}

void showKissNotice(std::string_view text, int colour) {
  blankAt(1, kNoticeColumn, kNoticeWidth);
  printAt(1, kNoticeColumn, text.substr(0, kNoticeWidth));
  drawLine(404, 0, 639, rowBottom(1), colour, LineShape::Box);
}

bool kissNoticeShown(std::string_view text) {
  const std::string row = textRowText(1);
  return row.compare(kNoticeColumn - 1, text.size(), text) == 0;
}

std::string kissPortTextFor(std::string_view portText, std::string_view baud) {
  std::string text(portText);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (upperCase(text.substr(0, 4)) == "TCP:") return "kisstcp:" + text.substr(4);
  if (!text.empty() && text.back() == ':') text.pop_back();  // "COM1:"
  return "kiss:" + text + (baud.empty() ? "" : ":" + std::string(baud));
}

void watchForKissFraming(std::string_view bytes) {
  if (bytes.empty()) return;
  const PortKind kind = portKind(kTncChannel);
  if (kind != PortKind::Device && kind != PortKind::Tcp) return;
  // A FEND followed by the data command of the first TNC port: a NUL, which no text TNC sends.
  bool found = static_cast<unsigned char>(gLastTextByte) == kKissFend && bytes[0] == kKissDataCommand;
  for (size_t i = 0; i + 1 < bytes.size() && !found; ++i)
    found = static_cast<unsigned char>(bytes[i]) == kKissFend && bytes[i + 1] == kKissDataCommand;
  gLastTextByte = bytes.back();
  if (!found) return;

  const std::string port = portLabel(kTncChannel);
  const std::string use = kissPortTextFor(tncPortText(app.tncPort), app.tncBaud);
  const std::string warning = fitted("TNC speaks KISS? Use " + use, kWarningWidth);
  if (trimRight(textRowText(1).substr(kWarningColumn - 1, kWarningWidth)) != trimRight(warning)) {
    printAt(1, kWarningColumn, warning);
    drawLine(0, 0, 8 * kWarningWidth - 1, rowBottom(1), kWarningColour, LineShape::Box);
  }
  if (gWarnedPort != port) {
    gWarnedPort = port;
    std::fprintf(stderr, "vexa: %s receives KISS frames: the TNC seems to speak KISS; use the port text %s\n",
                 port.c_str(), use.c_str());
  }
}
