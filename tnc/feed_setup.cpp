// SETUP F: the feed's server, passcode and filter, and logging the feed in again after a change
// (the feed on the TNC port is opened and initialised again; the one beside the radio reopened).
#include "tnc/tnc_control.h"

#include <string>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "platform/serial.h"
#include "tnc/internet_feed.h"
#include "tnc/line_sources.h"

namespace {

bool feedOnTncPort() { return portKind(kTncChannel) == PortKind::Feed; }

// The feed logs in again with the new settings.
void logInAgain() {
  if (feedOnTncPort()) {
    portOpen(kTncChannel, app.tncPort, app.tncBaud);
    initTnc();
  } else {
    openFeedBesideRadio();
  }
  drawStatusLine();
}

std::string callShown() { return trimBoth(app.myCall); }

}  // namespace

void setupFeedServer() {
  if (feedOnTncPort()) {
    showHeldNotice(" The TNC port is the feed (" + portLabel(kTncChannel) + "): SETUP T changes it");
    return;
  }
  const std::string current = feedPortText(app.feedPort);
  const std::string answer =
      trimBoth(askInPromptBox("Internet feed (" + current + "), feed:HOST[:PORT], NONE or Enter? "));
  if (answer.empty()) return;
  if (upperCase(answer) != "NONE" && !isFeedPortText(answer)) {
    showHeldNotice(" Not a feed: feed:HOST or feed:HOST:PORT (port 14580 when none is given)");
    return;
  }
  setFeedPortOverride("");  // the operator's choice from now on, also over a --feed port
  app.feedPort = upperCase(answer) == "NONE" ? "NONE" : answer;
  openFeedBesideRadio();
}

void setupFeedPasscode() {
  const std::string call = callShown();
  const bool valid = feedPasscodeValid(call, app.feedPasscode);
  const std::string state = valid ? "set" : (trimBoth(app.feedPasscode).empty() ? "none" : "not this call's");
  const std::string answer =
      trimBoth(askSecretInPromptBox("Feed passcode of " + call + " (" + state + "), new one, NONE or Enter? "));
  if (answer.empty()) return;
  if (upperCase(answer) == "NONE") {
    app.feedPasscode.clear();
    showHeldNotice(" No passcode: the feed only receives (SETUP S saves it)");
  } else if (!feedPasscodeValid(call, answer)) {
    showHeldNotice(" That is not the passcode of " + call + ": the one before is kept");
    return;
  } else {
    const bool wasReceiveOnly = app.tncReceiveOnly;
    app.feedPasscode = answer;
    showHeldNotice(" Passcode accepted: own packets go to the feed (SETUP S saves it)");
    logInAgain();
    if (wasReceiveOnly && !app.tncReceiveOnly) app.transmitEnabled = true;  // it was held off for it
    return;
  }
  logInAgain();
}

void setupFeedFilter() {
  const std::string current = trimBoth(app.feedFilter).empty() ? feedDefaultFilterText() + " around you"
                                                               : trimBoth(app.feedFilter);
  const std::string answer =
      trimBoth(askInPromptBox("Feed filter (" + current + "), new filter, DEFAULT or Enter? "));
  if (answer.empty()) return;
  app.feedFilter = upperCase(answer) == "DEFAULT" ? "" : answer;
  logInAgain();
}
