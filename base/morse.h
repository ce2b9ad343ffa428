// The Morse sender: texts announced in Morse on the speaker (new beacons, grid squares, DX spots).
// Called by the station lists, the locator decoder and the DX cluster.
#pragma once

#include <string_view>

// Sends a text in Morse at app.cwSpeed words per minute.
void sendMorse(std::string_view text);
