// The DX cluster mode. Called by the housekeeping pass.
#pragma once

#include <string_view>

#include "base/monitor_line.h"

void dxIdleStep();  // the idle step after 6 s without a TNC line

// ---- DX-cluster lines routed here by the dispatcher ----
constexpr int kSpotKind = 0, kAnnouncementKind = 1;
void handleSpot(MonitorLine& m, int kind);
void handleMailListing(std::string_view line, int headerLength);
void handleTalk(MonitorLine& m);
void handleUserLine(MonitorLine& m, int mode);
