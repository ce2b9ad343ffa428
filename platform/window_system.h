// The window system's side of the window backend (window_system.cpp): private to the platform.
#pragma once

struct SDL_Window;

// The descriptor that becomes readable when the window system has an event for the window (the
// X server connection); -1 when the video driver offers none.
int windowEventDescriptor(SDL_Window* window);
