// The weather station on the second port. Called by the main loop.
#pragma once

void readWeatherStation();  // one weather line from the second port
