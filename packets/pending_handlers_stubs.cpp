// No-op stand-ins for the handlers of subsystems not built yet; the dispatcher's call sites stay
// in place. Each owner deletes its functions from here when it builds the real one.
#include "packets/pending_handlers.h"

void handleNmeaSentence(std::string_view, int, std::string_view, std::string_view) {}
void handleVtg(std::string_view, int) {}
bool repairGgaPacket(MonitorLine&) { return false; }
void parseArnav(MonitorLine&, std::string&) {}
std::string decodeWxStationLine(std::string_view, float) { return "_"; }
int checkWeatherAlarm(std::string_view, int colour) { return colour; }
int wxStationShown() { return -1; }
void showWeather(int) {}
void receiveMessage(MonitorLine&) {}
void handleSpot(MonitorLine&, int) {}
void handleMailListing(std::string_view, int) {}
void handleTalk(MonitorLine&) {}
void handleUserLine(MonitorLine&, int) {}
void tncTerminal(std::string_view, std::string_view) {}
void sendMorse(std::string_view) {}
void writeTrackHistory() {}
