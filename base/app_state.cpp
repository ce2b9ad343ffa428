// The one AppState of the process.
#include "base/app_state.h"

AppState app;

void resetAppState() { app = AppState{}; }
