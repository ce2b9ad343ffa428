// A line that changes nothing needs no new memory: once the dispatcher has seen a line, the same
// line again (a beacon repeated, its digipeated copy, a packet for no list) is handled with the
// buffers it already has, on the map screen and off it. This program's operator new counts the
// allocations it is asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace {
long gAllocations = 0;
}  // namespace

void* operator new(size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using LineMemoryTest = StationListTest;

TEST_F(LineMemoryTest, ALineThatChangesNothingNeedsNoNewMemory) {
  const char* const lines[] = {
      "K5ABC-9>BEACON,RELAY*:Monitoring 146.52 in the evenings",       // a beacon again
      "K5ABC-9>BEACON,WIDE2*,RELAY:Monitoring 146.52 in the evenings", // its digipeated copy
      "W5XYZ>ID:W5XYZ/R RELAY/D W5XYZ-1/B",                            // an ID line
      "N5QRS>VEXA:something not for the lists",                        // a packet to no one here
      "K5DEF>XYZ:dropped at the header",
      "short",                                                          // too short for a tag
  };
  for (const char* screen : {"OTHR", "MAP"}) {
    clearScreen();
    app.currentScreen = screen;
    drawStatusLine();
    for (const char* line : lines) {
      // The first times fill the lists, the line's buffers and row 25; then nothing changes.
      for (int i = 0; i < 3; ++i) processMonitorLine(line);
      gAllocations = 0;
      processMonitorLine(line);
      EXPECT_EQ(gAllocations, 0) << screen << ": " << line;
    }
  }
}

}  // namespace
