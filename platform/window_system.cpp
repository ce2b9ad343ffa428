// What the window system under SDL offers beyond SDL itself: the descriptor of its connection, on
// which the window backend's wait sleeps until an event arrives. Kept apart so that the window
// system's headers (and their macros) stay out of the rest of the platform.
#include "platform/window_system.h"

#include <SDL_syswm.h>

int windowEventDescriptor(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
      info.info.x11.display)
    return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}
