// Fade points: where the signal of a hunted transmitter fades, marked at the map cursor as own
// objects named "(" + three letters of the call + ")" + pass letter + point digit. Called by the
// F5 key; writes app.fadePass, app.fadePointNumber and the P-list. The map draws their geometry
// (PLOTS FadeDF).
#pragma once

#include <string>
#include <string_view>

// F5: asks whether a new pass begins, then adds the next fade point at the cursor (symbol "o",
// comment "Fade point", report type "+": sent as an object) and shows it.
void recordFadePoint();

// The 10-character name of a fade point: "(" + the last three characters of the call before its
// SSID (or its end) + ")" + "A" + pass + the point digit + three spaces.
std::string fadePointName(std::string_view call, int pass, int point);

// Whether a P-list key is a fade point's ("(" in column 1, ")" in column 5).
bool isFadePointKey(std::string_view key);
