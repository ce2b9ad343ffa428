// The Morse code table (the ITU letters, digits and signs) and the sender, which queues the tones
// a little ahead of the speaker and holds the main thread until the text has played.
#include "base/morse.h"

#include <algorithm>
#include <cctype>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "platform/console.h"

namespace {

struct MorseEntry {
  char key;
  std::string_view pattern;
};

// Searched in this order; the first entry whose key matches wins.
constexpr MorseEntry kCodeTable[] = {
    {' ', "        "},
    {'A', "- ---"},
    {'B', "--- - - -"},
    {'C', "--- - --- -"},
    {'D', "--- - -"},
    {'E', "-"},
    {'F', "- - --- -"},
    {'G', "--- --- -"},
    {'H', "- - - -"},
    {'I', "- -"},
    {'J', "- --- --- ---"},
    {'K', "--- - ---"},
    {'L', "- --- - -"},
    {'M', "--- ---"},
    {'N', "--- -"},
    {'O', "--- --- ---"},
    {'P', "- --- --- -"},
    {'Q', "--- --- - ---"},
    {'R', "- --- -"},
    {'S', "- - -"},
    {'T', "---"},
    {'U', "- - ---"},
    {'V', "- - - ---"},
    {'W', "- --- ---"},
    {'X', "--- - - ---"},
    {'Y', "--- - --- ---"},
    {'Z', "--- --- - -"},
    {'.', "- --- - --- - ---"},
    {',', "--- --- - - --- ---"},
    {'=', "--- - - - ---"},
    {'/', "--- - - --- -"},
    {'1', "- --- --- --- ---"},
    {'2', "- - --- --- ---"},
    {'3', "- - - --- ---"},
    {'4', "- - - - ---"},
    {'5', "- - - - -"},
    {'6', "--- - - - -"},
    {'7', "--- --- - - -"},
    {'8', "--- --- --- - -"},
    {'9', "--- --- --- --- -"},
    {'0', "--- --- --- --- ---"},
    {'?', "- - --- --- - -"},
};
static_assert(std::size(kCodeTable) == 42);

constexpr int kToneHertz = 800;
constexpr double kLeadSeconds = 1.0;   // sound kept queued ahead of the speaker
constexpr double kClockSlack = 1e-3;   // below the clock's rounding: the time has come

}  // namespace

std::optional<std::string_view> morsePattern(char ch) {
  const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (const MorseEntry& entry : kCodeTable)
    if (entry.key == key) return entry.pattern;
  return std::nullopt;
}

double morseUnitTicks() {
  if (app.cwSpeed < 5) app.cwSpeed = 5;
  return 15.0 / app.cwSpeed;
}

void sendMorse(std::string_view text) {
  printAt(1, 60, " Paused - Sending CW");
  boxRows(1, 1, 404, 639, 14);
  const double unit = morseUnitTicks();

  // Seconds since the start of the text by the program clock (which returns to 0 at midnight),
  // and a wait until that reaches a time.
  const float start = clockSeconds();
  auto elapsed = [start] {
    const float now = clockSeconds();
    return static_cast<double>(now >= start ? now - start : now + 86400 - start);
  };
  auto waitUntil = [&elapsed](double until) {
    for (double left = until - elapsed(); left > kClockSlack; left = until - elapsed())
      waitFor(std::clamp(left, 0.01, 0.05), [] { return false; });
  };
  double queued = 0;  // seconds of sound queued by this call
  for (const char ch : text) {
    const auto pattern = morsePattern(ch);
    if (!pattern) continue;
    // The queue paces the sender: about a second of sound stays ahead, never the whole text.
    waitUntil(queued - kLeadSeconds);
    for (const char element : *pattern) playTone(element == '-' ? kToneHertz : kSilentHertz, unit);
    playTone(kSilentHertz, 3 * unit);
    queued += static_cast<double>(pattern->size() + 3) * unit / kTicksPerSecond;
  }
  waitUntil(queued);
}
