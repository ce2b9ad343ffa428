// The TNC-2-style command interpreter: command table with abbreviations, the settings it remembers,
// the replies of command mode ("NAME was OLD", "NAME VALUE", "?EH"), converse-mode packets and the
// monitor output. Driven by the simulated TNC and the KISS TNC through tnc_interpreter.h.
#include "tnc/tnc_interpreter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "base/text.h"

namespace {

// Only Setting entries have a stored value; runCommand handles the other kinds each in its own
// way.
enum class Action { Setting, Converse, Display, Disconnect, Connect };

// A typed word matches when it is a prefix of the name and has at least minLength letters: with a
// minimum of 2, "MY" and "MYCA" both mean MYCALL, but "M" does not.
struct Command {
  const char* name;   // full name, upper case
  size_t minLength;   // shortest accepted abbreviation
  Action action;
  const char* initial;  // power-on value of a setting
};

// Order matters where abbreviations overlap: the first entry that matches wins.
const Command kCommands[] = {
    {"MYCALL", 2, Action::Setting, "NOCALL"},
    {"MYALIAS", 3, Action::Setting, ""},
    {"UNPROTO", 2, Action::Setting, "CQ"},
    {"MONITOR", 3, Action::Setting, "ON"},
    {"MCOM", 4, Action::Setting, "OFF"},
    {"MCON", 4, Action::Setting, "OFF"},
    {"MRPT", 2, Action::Setting, "ON"},
    {"MSTAMP", 2, Action::Setting, "OFF"},
    {"MAXFRAME", 3, Action::Setting, "4"},
    {"ECHO", 1, Action::Setting, "ON"},
    {"EXPERT", 3, Action::Setting, "OFF"},
    {"FLOW", 2, Action::Setting, "ON"},
    {"PACLEN", 4, Action::Setting, "128"},
    {"NEWMODE", 2, Action::Setting, "OFF"},
    {"HEADERLN", 2, Action::Setting, "OFF"},
    {"DIGIPEAT", 3, Action::Setting, "ON"},
    {"DISPLAY", 4, Action::Display, ""},
    {"DISCONNE", 1, Action::Disconnect, ""},
    {"BEACON", 1, Action::Setting, "EVERY 0"},
    {"BKONDEL", 2, Action::Setting, "ON"},
    {"BTEXT", 2, Action::Setting, ""},
    {"AUTOLF", 2, Action::Setting, "ON"},
    {"AX25L2V2", 2, Action::Setting, "ON"},
    {"ALFDISP", 4, Action::Setting, "ON"},
    {"ALFPACK", 4, Action::Setting, "OFF"},
    {"ACRDISP", 4, Action::Setting, "0"},
    {"LFADD", 2, Action::Setting, "OFF"},
    {"SCREENLN", 3, Action::Setting, "80"},
    {"TXDELAY", 2, Action::Setting, "30"},
    {"CONVERSE", 4, Action::Converse, ""},
    {"K", 1, Action::Converse, ""},
    {"CONNECT", 1, Action::Connect, ""},
};

// Monitor lines kept while in command mode; beyond this the oldest is dropped.
constexpr size_t kHeldLines = 50;
constexpr size_t kTypedLimit = 256;

// Removes spaces only, at both ends; a text of nothing but spaces becomes empty.
std::string trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return std::string(s.substr(a, b - a));
}

// Expects the word in upper case and returns null when nothing matches. "DIS" passes over DISPLAY,
// which needs four letters, and finds DISCONNE; "CON" likewise passes over CONVERSE and finds
// CONNECT. A word longer than the name, such as "MYCALLS", does not match.
const Command* findCommand(const std::string& word) {
  for (const Command& c : kCommands) {
    const std::string_view name = c.name;
    if (word.size() >= c.minLength && word.size() <= name.size() && name.substr(0, word.size()) == word)
      return &c;
  }
  return nullptr;
}

// The prompt has no line end, so whatever the TNC sends next follows directly after the colon.
void prompt(TncInterpreter& tnc) { tnc.output += "cmd:"; }

void reply(TncInterpreter& tnc, const std::string& text) { tnc.output += text + "\r\n"; }

// Releases the lines heard during command mode in the order they came, then forgets them so that
// they appear once.
void enterConverse(TncInterpreter& tnc) {
  tnc.commandMode = false;
  for (const std::string& line : tnc.held) tnc.output += line + "\r\n";
  tnc.held.clear();
}

// BEACON EVERY n / AFTER n, typed as "B E 0".
std::string beaconValue(const std::string& value) {
  // Spells out the abbreviated first word: "e 0" becomes "EVERY 0" and "a 10" becomes "AFTER 10".
  // Any other value is kept in upper case.
  const std::string u = upperCase(value);
  const size_t space = u.find(' ');
  const std::string word = u.substr(0, space);
  const std::string rest = space == std::string::npos ? "" : trim(u.substr(space + 1));
  if (!word.empty() && std::string_view("EVERY").substr(0, word.size()) == word) return "EVERY " + rest;
  if (!word.empty() && std::string_view("AFTER").substr(0, word.size()) == word) return "AFTER " + rest;
  return u;
}

// Runs one complete command line. Each way out ends with a prompt, except the change to converse
// mode, which has none.
void runCommand(TncInterpreter& tnc, const std::string& line) {
  const std::string text = trim(line);
  if (text.empty()) {
    tnc.output += "\r\n";
    prompt(tnc);
    return;
  }
  // A KAM's port selectors ("~a" HF, "|a" VHF) are taken without a reply.
  if (text[0] == '~' || text[0] == '|') {
    prompt(tnc);
    return;
  }
  const size_t space = text.find(' ');
  const std::string word = upperCase(text.substr(0, space));
  // Spaces inside the value are kept, which the text of BTEXT and the path of UNPROTO need.
  const std::string value = space == std::string::npos ? "" : trim(text.substr(space + 1));
  const Command* command = findCommand(word);
  if (!command) {
    reply(tnc, "?EH");
    prompt(tnc);
    return;
  }
  switch (command->action) {
    case Action::Converse:
      enterConverse(tnc);
      return;
    case Action::Display:
      for (const auto& [name, setting] : tnc.settings) reply(tnc, name + " " + setting);
      break;
    case Action::Disconnect:
      reply(tnc, "Link state is: DISCONNECTED");
      break;
    case Action::Connect:
      // Without a call the command asks for the link state; with one, the attempt is reported as
      // failed at once, because no connection is ever made here.
      if (value.empty()) {
        reply(tnc, "Link state is: DISCONNECTED");
      } else {
        reply(tnc, "*** retry count exceeded");
        reply(tnc, "*** DISCONNECTED");
      }
      break;
    case Action::Setting: {
      // Stored under the full name, so each abbreviation reaches the same value. This is a
      // reference into the settings: assigning to it changes them.
      std::string& setting = tnc.settings[command->name];
      // A name alone is a question, so a command cannot set a value to empty.
      if (value.empty()) {
        reply(tnc, std::string(command->name) + " " + setting);
        break;
      }
      // The old value must be copied before the assignment below overwrites it, as the reply
      // quotes it: "MY abc" answers "MYCALL was NOCALL" after a reset.
      const std::string old = setting;
      // Only the beacon text keeps its case. The rest is stored in upper case, which lets
      // settingOn compare without regard to how it was typed.
      if (std::string_view(command->name) == "BTEXT") setting = value;
      else if (std::string_view(command->name) == "BEACON") setting = beaconValue(value);
      else setting = upperCase(value);
      reply(tnc, std::string(command->name) + " was " + old);
      break;
    }
  }
  prompt(tnc);
}

// Call and path are read from the settings at this moment, so a later change does not touch
// packets already queued. The driver of the interpreter has to empty the queue.
void sendPacket(TncInterpreter& tnc, const std::string& info) {
  TncFrame frame;
  frame.source = tncSetting(tnc, "MYCALL");
  parseUnproto(tncSetting(tnc, "UNPROTO"), frame.destination, frame.digipeaters);
  frame.info = info;
  tnc.transmitted.push_back(std::move(frame));
}

size_t packetLength(const TncInterpreter& tnc) {
  // atoi gives 0 for text that is not a number, so that and a PACLEN of 0 both mean 256.
  const int n = std::atoi(tncSetting(tnc, "PACLEN").c_str());
  return n > 0 ? static_cast<size_t>(n) : 256;
}

bool settingOn(const TncInterpreter& tnc, std::string_view name) {
  const std::string v = tncSetting(tnc, name);
  // Anything but these three words counts as on, including a setting that does not exist.
  return !(v == "OFF" || v == "NO" || v == "0");
}

}  // namespace

// Drops settings, queues and any partly typed line, then leaves the sign-on text and a prompt as
// the first output.
void tncReset(TncInterpreter& tnc, std::string_view signOn) {
  tnc = TncInterpreter{};
  for (const Command& c : kCommands) {
    if (c.action == Action::Setting) tnc.settings[c.name] = c.initial;
  }
  tnc.output = "\r\n" + std::string(signOn) + "\r\n";
  prompt(tnc);
}

void tncInput(TncInterpreter& tnc, std::string_view bytes) {
  // Read once per call, so a change of ECHO applies from the next call. The simulated TNC passes
  // single bytes, which makes that the next byte.
  const bool echo = settingOn(tnc, "ECHO");
  for (const char ch : bytes) {
    // Acts in both modes and regardless of ECHO, so the host can always get back to a prompt.
    if (ch == 3) {  // Ctrl-C: command mode, a partly typed line is dropped
      tnc.typed.clear();
      tnc.commandMode = true;
      tnc.output += "\r\n";
      prompt(tnc);
      continue;
    }
    if (ch == '\r') {
      // Goes out before the command runs, so that the reply starts on a line of its own.
      if (echo) tnc.output += "\r\n";
      std::string line;
      line.swap(tnc.typed);
      // In command mode even an empty line is run and brings a new prompt; in converse mode it
      // sends nothing.
      if (tnc.commandMode) runCommand(tnc, line);
      else if (!line.empty()) sendPacket(tnc, line);
      continue;
    }
    // A host that ends its lines with CR LF thus gets one line, not two.
    if (ch == '\n') continue;
    if (ch == '\b' || ch == 127) {
      if (!tnc.typed.empty()) {
        tnc.typed.pop_back();
        // BKondel off: a deleted character is echoed as a backslash.
        if (echo) tnc.output += settingOn(tnc, "BKONDEL") ? "\b \b" : "\\";
      }
      continue;
    }
    // The cast keeps characters above 127 where char is signed; without it they would look
    // negative and be dropped.
    if (static_cast<unsigned char>(ch) < 32) continue;
    if (echo) tnc.output += ch;
    tnc.typed += ch;
    // A full packet goes out without waiting for a carriage return: with PACLEN 128, the 128th
    // character sends it. A carriage return right after finds an empty line and sends nothing
    // more.
    if (!tnc.commandMode && tnc.typed.size() >= packetLength(tnc)) {
      sendPacket(tnc, tnc.typed);
      tnc.typed.clear();
    } else if (tnc.typed.size() > kTypedLimit) {
      // Drops the oldest character, so the line being typed stays bounded and keeps its latest
      // part.
      tnc.typed.erase(0, 1);
    }
  }
}

// With MONITOR off the line is lost, not held. In command mode it waits for enterConverse, so that
// it cannot mix with command replies.
void tncHeard(TncInterpreter& tnc, std::string_view monitorLine) {
  if (!settingOn(tnc, "MONITOR")) return;
  if (tnc.commandMode) {
    tnc.held.emplace_back(monitorLine);
    if (tnc.held.size() > kHeldLines) tnc.held.erase(tnc.held.begin());
    return;
  }
  tnc.output += std::string(monitorLine) + "\r\n";
}

// Needs the full upper-case name; abbreviations are resolved only by findCommand. An unknown name
// gives an empty string.
std::string tncSetting(const TncInterpreter& tnc, std::string_view name) {
  const auto found = tnc.settings.find(std::string(name));
  return found == tnc.settings.end() ? "" : found->second;
}

// The first `repeated` digipeaters each get a "*": for the path A, B and 1 the result is
// "SRC>DST,A*,B:info", and with 0 none is marked.
std::string monitorText(const TncFrame& frame, int repeated) {
  std::string text = frame.source + ">" + frame.destination;
  for (size_t i = 0; i < frame.digipeaters.size(); ++i) {
    text += "," + frame.digipeaters[i];
    if (static_cast<int>(i) < repeated) text += "*";
  }
  return text + ":" + frame.info;
}

void parseUnproto(std::string_view value, std::string& destination, std::vector<std::string>& digis) {
  destination.clear();
  digis.clear();
  std::vector<std::string> words;
  std::string word;
  for (const char ch : value) {
    // Empty words are not stored, so several separators in a row, as in "A, B", count as one.
    if (ch == ' ' || ch == ',') {
      if (!word.empty()) words.push_back(upperCase(word));
      word.clear();
    } else {
      word += ch;
    }
  }
  if (!word.empty()) words.push_back(upperCase(word));
  // An empty value leaves both the destination and the path empty.
  if (words.empty()) return;
  destination = words[0];
  size_t i = 1;
  // The VIA is optional and recognised only right after the destination: "DEST VIA A,B" and "DEST
  // A B" give the same path.
  if (i < words.size() && (words[i] == "VIA" || words[i] == "V")) ++i;
  for (; i < words.size(); ++i) digis.push_back(words[i]);
}
