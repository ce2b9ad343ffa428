// The 6-character grid locator of a position (field letters, square digits, subsquare letters in
// lower case). Used by the grid report (Alt-G) and the cursor's grid-square read-out.
#pragma once

#include <string>

// lat north positive, lon west positive, degrees.
std::string locatorOf(float lat, float lon);
