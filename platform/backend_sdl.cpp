// The window backend: shows the in-memory screen in an SDL window, turns window keys into PC
// keys, plays tones through an SDL audio queue, reads the wall clock and idles in poll() between
// main-loop passes. startPlatform installs it unless the run is headless; it writes
// consoleState().keys, closeRequested and dirty.
#include "platform/console_state.h"
#include "platform/serial.h"
#include "platform/window_system.h"
#include "platform/screen_server.h"

#include <SDL.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kMaxPollSeconds = 0.05;  // longest sleep without an event descriptor, or just after an event
constexpr double kAwakeAfterEvent = 2;    // s of short sleeps after an event (input methods answer late)
constexpr double kFrameSeconds = 0.1;     // while the screen keeps changing, a frame at most this often
constexpr double kPortBatchSeconds = 0.05;  // a port that wakes the wait may send on this long first
constexpr int kToneRate = 22050;          // samples per second asked of the audio device
constexpr int16_t kToneVolume = 2500;     // square-wave amplitude, of 32767
constexpr double kAudioIdleClose = 2;     // s of empty queue before the device is closed

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureHeight = 0;  // pixel rows of the texture (the mode's height)
  int scale = 1;          // window pixels per screen pixel across
  bool autoScale = true;  // the scale follows the desktop (options.scale 0)
  bool fullscreen = false;
  uint32_t colours[16]{};  // the palette in the texture's pixel format

  bool audioBroken = false;     // the sound system could not start: tones are silent
  SDL_AudioDeviceID audio = 0;  // the open device; 0 = none open now
  int audioRate = kToneRate;    // the device's samples per second
  double tonePhase = 0;         // position in the square wave's period, 0..1, carried across tones
  double audioEmptySince = -1;  // monotonic s when the queue was first seen empty; -1 = not empty

  double lastFrame = -1e9;       // monotonic s of the last frame presented
  bool bandFrames = false;       // frames may show only the rows that changed (see presentIfDirty)

  int eventFd = -1;             // readable when the window system has an event; -1 none
  double lastEvent = -1e9;      // monotonic s of the last event handled
  bool firstFrameReported = false;  // VEXA_REPORT_FIRST_FRAME: the first frame of a wait was named
};

Window gWindow;

// The 640 x 200 modes show each row twice so the picture keeps the 4:3 shape of the 350-row one.
int logicalHeight(int rows) { return rows == 200 ? 400 : rows; }

// ---- the picture ----

// Whether a frame may show only the rows that changed: the software renderer keeps the rest of
// the window from the last frame, and a whole scale factor puts every row on whole pixels.
bool bandsPossible() {
  const Window& w = gWindow;
  SDL_RendererInfo info{};
  if (!w.renderer || SDL_GetRendererInfo(w.renderer, &info) != 0 || !info.name ||
      std::string(info.name) != "software")
    return false;
  float sx = 0, sy = 0;
  SDL_RenderGetScale(w.renderer, &sx, &sy);
  return sx >= 1 && sy >= 1 && sx == std::floor(sx) && sy == std::floor(sy);
}

bool makeTexture() {
  Window& w = gWindow;
  if (w.texture) SDL_DestroyTexture(w.texture);
  w.textureHeight = screenHeight();
  w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                kScreenWidth, w.textureHeight);
  if (!w.texture) return false;
  SDL_RenderSetLogicalSize(w.renderer, kScreenWidth, logicalHeight(w.textureHeight));
  w.bandFrames = bandsPossible();
  screenChanged(consoleState());
  return true;
}

// Seconds until a frame that is due may be presented (0 now; large while none is due).
double frameDelay(double now) {
  if (!consoleState().dirty) return 1e9;
  return std::max(0.0, gWindow.lastFrame + kFrameSeconds - now);
}

// Shows the screen when it changed, at most every kFrameSeconds (true when it did): the text rows whose pixels
// changed since the last frame are converted to colours and copied into the window (the whole
// picture after an expose, another palette, or on renderers that keep nothing between frames).
bool presentIfDirty() {
  Window& w = gWindow;
  ConsoleState& c = consoleState();
  if (!c.dirty || !w.texture) return false;
  const double now = monotonicSeconds();
  if (now - w.lastFrame < kFrameSeconds) return false;  // the wait comes back for it (frameDelay)
  const uint8_t* source = framebuffer();  // draws the text not drawn yet, so first
  uint32_t rows = c.changedRows;
  c.dirty = false;
  c.changedRows = 0;
  w.lastFrame = now;
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i) {
    const uint8_t* rgb = shownPaletteColour(i);
    colours[i] = 0xFF000000u | (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
  }
  if (std::memcmp(colours, w.colours, sizeof colours) != 0) rows = ~0u;
  std::memcpy(w.colours, colours, sizeof colours);
  const int h = cellHeight();
  const int bandRows = w.textureHeight / h;
  const bool whole = rows == ~0u || !w.bandFrames;
  if (whole) rows = (1u << bandRows) - 1;
  const int stretch = logicalHeight(w.textureHeight) / w.textureHeight;  // 2 for the 200-row modes
  if (whole) {
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);  // the letterbox bars in full screen
  }
  // Each run of changed text rows as one band of the picture.
  for (int first = 0; first < bandRows;) {
    if (!((rows >> first) & 1)) {
      ++first;
      continue;
    }
    int last = first;
    while (last + 1 < bandRows && ((rows >> (last + 1)) & 1)) ++last;
    const SDL_Rect band{0, first * h, kScreenWidth, (last - first + 1) * h};
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(w.texture, &band, &target, &pitch) != 0) return false;
    for (int y = 0; y < band.h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + y * pitch);
      const uint8_t* from = source + (band.y + y) * kScreenWidth;
      for (int x = 0; x < kScreenWidth; ++x) row[x] = colours[from[x] & 15];
    }
    SDL_UnlockTexture(w.texture);
    if (!whole) {
      const SDL_Rect shown{0, band.y * stretch, kScreenWidth, band.h * stretch};
      SDL_RenderCopy(w.renderer, w.texture, &band, &shown);
    }
    first = last + 1;
  }
  if (whole) SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr);
  SDL_RenderPresent(w.renderer);
  return true;
}

// The largest whole factor at which the window fits the desktop's usable area, at least 1; 0 when
// the desktop does not say how large it is. The area is taken a title bar shorter, as the window
// manager adds one above the window.
int fittingScale(int height) {
  constexpr int kTitleBar = 40;
  SDL_Rect bounds{};
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return 0;
  const int across = bounds.w / kScreenWidth;
  const int down = (bounds.h - kTitleBar) / logicalHeight(height);
  return std::max(1, std::min(across, down));
}

// The scale of the window: the fitting one, or the one asked for cut to what fits (and said so).
int windowScale(int asked, int height) {
  const int fits = fittingScale(height);
  if (asked <= 0) return std::max(fits, 1);
  if (fits > 0 && asked > fits) {
    std::fprintf(stderr, "vexa: --scale %d does not fit the screen; using %d\n", asked, fits);
    return fits;
  }
  return asked;
}

// ---- keys ----

void pushKey(std::string key) { consoleState().keys.push_back(std::move(key)); }

// Cursor-pad and function keys by SDL scan code; below, the keypad's keys as they act with Num
// Lock off.
int extendedScanCode(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_F1: return scan::kF1;
    case SDL_SCANCODE_F2: return scan::kF2;
    case SDL_SCANCODE_F3: return scan::kF3;
    case SDL_SCANCODE_F4: return scan::kF4;
    case SDL_SCANCODE_F5: return scan::kF5;
    case SDL_SCANCODE_F6: return scan::kF6;
    case SDL_SCANCODE_F7: return scan::kF7;
    case SDL_SCANCODE_F8: return scan::kF8;
    case SDL_SCANCODE_F9: return scan::kF9;
    case SDL_SCANCODE_F10: return scan::kF10;
    case SDL_SCANCODE_HOME: return scan::kHome;
    case SDL_SCANCODE_UP: return scan::kUp;
    case SDL_SCANCODE_PAGEUP: return scan::kPgUp;
    case SDL_SCANCODE_LEFT: return scan::kLeft;
    case SDL_SCANCODE_RIGHT: return scan::kRight;
    case SDL_SCANCODE_END: return scan::kEnd;
    case SDL_SCANCODE_DOWN: return scan::kDown;
    case SDL_SCANCODE_PAGEDOWN: return scan::kPgDn;
    case SDL_SCANCODE_INSERT: return scan::kIns;
    case SDL_SCANCODE_DELETE: return scan::kDel;
    default: return 0;
  }
}

int keypadScanCode(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_KP_7: return scan::kHome;
    case SDL_SCANCODE_KP_8: return scan::kUp;
    case SDL_SCANCODE_KP_9: return scan::kPgUp;
    case SDL_SCANCODE_KP_4: return scan::kLeft;
    case SDL_SCANCODE_KP_6: return scan::kRight;
    case SDL_SCANCODE_KP_1: return scan::kEnd;
    case SDL_SCANCODE_KP_2: return scan::kDown;
    case SDL_SCANCODE_KP_3: return scan::kPgDn;
    case SDL_SCANCODE_KP_0: return scan::kIns;
    case SDL_SCANCODE_KP_PERIOD: return scan::kDel;
    default: return 0;
  }
}

// A key press that is not plain text. Returns true when the press has been delivered as a PC key,
// or has none (Ctrl or Alt with a digit): then the text the window system may send for the same
// press must not be delivered too.
bool keyDown(const SDL_Keysym& key) {
  const SDL_Keymod mod = static_cast<SDL_Keymod>(key.mod);
  const bool ctrl = (mod & KMOD_CTRL) && !(mod & KMOD_MODE);  // KMOD_MODE: AltGr
  const bool alt = (mod & KMOD_ALT) && !(mod & KMOD_MODE);
  const SDL_Keycode sym = key.sym;

  int code = extendedScanCode(key.scancode);
  if (!code && !(mod & KMOD_NUM)) code = keypadScanCode(key.scancode);
  if (code) {
    if (ctrl && code == scan::kPgUp) code = scan::kCtrlPgUp;
    if (ctrl && code == scan::kPgDn) code = scan::kCtrlPgDn;
    pushKey(extendedKey(code));
    return true;
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: pushKey("\r"); return true;
    case SDLK_ESCAPE: pushKey("\x1b"); return true;
    case SDLK_BACKSPACE: pushKey("\b"); return true;
    case SDLK_TAB: pushKey((mod & KMOD_SHIFT) ? extendedKey(15) : std::string("\t")); return true;
    default: break;
  }
  if (sym >= SDLK_a && sym <= SDLK_z) {
    const int letter = sym - SDLK_a;
    if (alt && !ctrl) {
      pushKey(extendedKey(scan::kAlt[letter]));
    } else if (ctrl && !alt) {
      pushKey(std::string(1, static_cast<char>(letter + 1)));
    }
  }
  return ctrl || alt;  // otherwise a plain press: its text event carries the character
}

// Typed text: the printable ASCII characters and the degree sign (PC code 248), one key each.
void textInput(const char* utf8) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
    if (*p >= 32 && *p <= 126) {
      pushKey(std::string(1, static_cast<char>(*p)));
      ++p;
    } else if (p[0] == 0xC2 && p[1] == 0xB0) {  // U+00B0
      pushKey("\xF8");
      p += 2;
    } else {
      ++p;  // other characters have no key of their own here
    }
  }
}

void handleEvents() {
  ConsoleState& c = consoleState();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    gWindow.lastEvent = monotonicSeconds();
    switch (event.type) {
      case SDL_QUIT: c.closeRequested = true; break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) c.closeRequested = true;
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) gWindow.bandFrames = bandsPossible();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED)
          screenChanged(c);
        break;
      case SDL_RENDER_TARGETS_RESET: screenChanged(c); break;
      case SDL_RENDER_DEVICE_RESET: makeTexture(); break;  // the old texture went with the device
      case SDL_KEYDOWN:
        // The window system queues a press's text right behind the press itself.
        if (keyDown(event.key.keysym)) {
          SDL_Event next;
          if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
              next.type == SDL_TEXTINPUT)
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        }
        break;
      case SDL_TEXTINPUT: textInput(event.text.text); break;
      default: break;
    }
  }
}

// ---- sound ----

// The sound libraries print their own complaints on standard error when a machine has no sound
// card; those would land in the operator's terminal, so standard error is quiet while they start.
template <typename F>
void withQuietStderr(F step) {
  std::fflush(stderr);
  const int savedError = dup(2);
  const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (savedError >= 0 && quiet >= 0) dup2(quiet, 2);
  if (quiet >= 0) close(quiet);
  step();
  if (savedError >= 0) {
    dup2(savedError, 2);
    close(savedError);
  }
}

// The sound system is started for the first tone and shut again once the queue has stayed empty
// a while: while it runs SDL keeps threads feeding silence and watching for sound cards, which an
// idle station need not pay for. A machine where it cannot start stays silent from then on.
bool openAudioDevice() {
  Window& w = gWindow;
  if (w.audio) return true;
  if (w.audioBroken) return false;
  SDL_AudioSpec want{};
  want.freq = kToneRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have{};
  withQuietStderr([&] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    w.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!w.audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  });
  if (!w.audio) {
    w.audioBroken = true;
    return false;
  }
  w.audioRate = have.freq;
  w.tonePhase = 0;
  w.audioEmptySince = -1;
  SDL_PauseAudioDevice(w.audio, 0);
  return true;
}

void closeAudio() {
  Window& w = gWindow;
  if (!w.audio) return;
  SDL_CloseAudioDevice(w.audio);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  w.audio = 0;
}

void closeIdleAudio() {
  Window& w = gWindow;
  if (!w.audio) return;
  if (SDL_GetQueuedAudioSize(w.audio) > 0) {
    w.audioEmptySince = -1;
    return;
  }
  const double now = monotonicSeconds();
  if (w.audioEmptySince < 0) {
    w.audioEmptySince = now;
  } else if (now - w.audioEmptySince >= kAudioIdleClose) {
    closeAudio();
  }
}

void windowTone(int hertz, double ticks) {
  Window& w = gWindow;
  if (ticks <= 0 || !openAudioDevice()) return;
  const double queued = SDL_GetQueuedAudioSize(w.audio) / (2.0 * w.audioRate);
  if (queued > kMaxQueuedToneSeconds) return;
  const size_t count = static_cast<size_t>(std::lround(ticks / kTicksPerSecond * w.audioRate));
  std::vector<int16_t> samples(count, 0);
  // Frequencies past half the sample rate cannot be played: they are silence too.
  if (!toneIsSilent(hertz) && hertz < w.audioRate / 2) {
    const double step = static_cast<double>(hertz) / w.audioRate;
    for (auto& sample : samples) {
      sample = w.tonePhase < 0.5 ? kToneVolume : static_cast<int16_t>(-kToneVolume);
      w.tonePhase += step;
      if (w.tonePhase >= 1) w.tonePhase -= 1;
    }
  }
  SDL_QueueAudio(w.audio, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
  w.audioEmptySince = -1;
}

// ---- the shell ----

// Runs argv and waits for it; -1 when it could not be started (a close-on-exec pipe tells the
// parent whether the exec happened). Interrupt and quit keys reach the child only, as in system().
// Everything the child needs is made before fork: other threads may hold the allocator's lock.
int runAndWait(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string dir = stationDirectory();
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  struct sigaction ignore{}, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    close(pipeFds[0]);
    // The shell starts in the station directory, the program's own drive and directory; failing
    // that, where the program was started.
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
    }
    execvp(argv[0], argv.data());
    const int error = errno;
    if (write(pipeFds[1], &error, sizeof error) < 0) {
    }
    _exit(127);
  }
  close(pipeFds[1]);
  int status = -1;
  if (pid > 0) {
    int error = 0;
    ssize_t got;
    do {
      got = read(pipeFds[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    int waitStatus = 0;
    while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    // Bytes on the pipe: the exec failed and the child's 127 is not the command's status.
    if (got <= 0)
      status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
  }
  close(pipeFds[0]);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return status;
}

int windowShell() {
  const char* env = std::getenv("SHELL");
  const std::string shell = (env && *env) ? env : "/bin/sh";
  int status;
  if (isatty(0)) {
    status = runAndWait({shell});
  } else {
    status = runAndWait({"x-terminal-emulator", "-e", shell});
    if (status < 0) status = runAndWait({"xterm", "-e", shell});
  }
  screenChanged(consoleState());  // the window may have been covered meanwhile
  return status;
}

// ---- the backend table ----

void windowStop() {
  Window& w = gWindow;
  closeAudio();
  if (w.texture) SDL_DestroyTexture(w.texture);
  if (w.renderer) SDL_DestroyRenderer(w.renderer);
  if (w.window) SDL_DestroyWindow(w.window);
  gWindow = Window{};
  SDL_Quit();
}

bool windowStart(const PlatformOptions& options) {
  Window& w = gWindow;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");       // nearest neighbour
  // A 640 x 350 picture that changes a few times a second needs no graphics card: the software
  // renderer straight into the window keeps the GL drivers (tens of megabytes, and their threads)
  // out of the process. SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment
  // still choose otherwise.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");    // a station runs for days unattended
  // SIGINT and SIGTERM stop the station without the quit question (installStopSignals); SDL
  // would turn them into a window close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "vexa: cannot open the window: %s\n", SDL_GetError());
    return false;
  }
  const int height = screenHeight();
  w.fullscreen = options.fullscreen;
  w.autoScale = options.scale <= 0;
  w.scale = windowScale(options.scale, height);
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (w.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w.window = SDL_CreateWindow("VEXA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kScreenWidth * w.scale, logicalHeight(height) * w.scale, flags);
  if (w.window) w.renderer = SDL_CreateRenderer(w.window, -1, 0);
  if (!w.window || !w.renderer || !makeTexture()) {
    std::fprintf(stderr, "vexa: cannot open the window: %s\n", SDL_GetError());
    windowStop();
    return false;
  }
  SDL_StartTextInput();
  w.eventFd = windowEventDescriptor(w.window);
  presentIfDirty();
  return true;
}

void windowModeChanged() {
  Window& w = gWindow;
  if (!w.renderer || screenHeight() == w.textureHeight) return;
  makeTexture();
  if (w.fullscreen) return;  // the letterbox adapts by itself
  if (w.autoScale) w.scale = windowScale(0, w.textureHeight);
  SDL_SetWindowSize(w.window, kScreenWidth * w.scale, logicalHeight(w.textureHeight) * w.scale);
}


// Seconds until the sound device wants looking at again: when the queued sound has played, and
// then when it has stood empty long enough to be closed. Large while no device is open.
double audioWakeDelay(double now) {
  const Window& w = gWindow;
  if (!w.audio) return 1e9;
  const Uint32 queued = SDL_GetQueuedAudioSize(w.audio);
  if (queued > 0) return queued / (2.0 * w.audioRate);
  if (w.audioEmptySince < 0) return 0;
  return std::max(0.0, w.audioEmptySince + kAudioIdleClose - now);
}

// With VEXA_REPORT_FIRST_FRAME set, the first frame presented from a wait (the screen the
// station starts on) is named on standard error with the monotonic clock, for the benchmarks.
void reportFirstFrame() {
  Window& w = gWindow;
  if (w.firstFrameReported) return;
  w.firstFrameReported = true;
  if (std::getenv("VEXA_REPORT_FIRST_FRAME"))
    std::fprintf(stderr, "vexa: first frame at %.6f s (monotonic clock)\n", monotonicSeconds());
}

// Sleeps in ppoll() on the watched descriptors, the window system's connection and the stop
// signals' wake descriptor until one has something, the deadline comes, or something falls due
// that no descriptor announces (a simulated TNC's next line, a device retry, the sound device, a
// frame held back). The window's events are looked at when its connection has something, after a
// frame (drawing may bring events in), and for a moment after each event; without a connection
// descriptor the wait looks every kMaxPollSeconds. A descriptor that woke the wait without making
// ready() true sits out the rest of this call (the caller is not reading it now, and polling it
// again would return at once), and while one does the wait looks again every kMaxPollSeconds.
bool windowWaitFor(double seconds, const std::function<bool()>& ready) {
  Window& w = gWindow;
  const double deadline = monotonicSeconds() + seconds;
  std::vector<pollfd> fds;
  for (int fd : consoleState().watched) fds.push_back({fd, POLLIN, 0});
  if (stopWakeDescriptor() >= 0) fds.push_back({stopWakeDescriptor(), POLLIN, 0});
  if (w.eventFd >= 0) fds.push_back({w.eventFd, POLLIN, 0});
  bool sittingOut = false;
  bool eventsCame = w.eventFd < 0;  // the connection was readable at the last look
  for (;;) {
    if (eventsCame || monotonicSeconds() - w.lastEvent < kAwakeAfterEvent) handleEvents();
    const bool presented = presentIfDirty();
    reportFirstFrame();
    closeIdleAudio();
    if (ready()) return true;
    if (stopPending()) return false;
    const double now = monotonicSeconds();
    double nap = deadline - now;
    if (nap <= 0) return false;
    // Events that came in while the frame was drawn are handled before any sleep.
    if (presented) {
      SDL_PumpEvents();
      if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        eventsCame = true;
        continue;
      }
    }
    if (w.eventFd < 0 || sittingOut || now - w.lastEvent < kAwakeAfterEvent)
      nap = std::min(nap, kMaxPollSeconds);
    // Port bytes already due were not what the caller waits for: they sit out like a descriptor.
    const double portEvent = secondsToNextPortEvent();
    nap = std::min({nap, audioWakeDelay(now), frameDelay(now), portEvent > 0 ? portEvent : kMaxPollSeconds});
    for (auto& p : fds) p.revents = 0;
    const int woke = pollWithServer(fds, nap);
    eventsCame = w.eventFd < 0;
    bool portWoke = false;
    if (woke > 0) {
      for (auto& p : fds) {
        if (!p.revents || p.fd == stopWakeDescriptor()) continue;
        if (p.fd == w.eventFd) {
          eventsCame = true;
        } else {
          p.fd = -1;  // ppoll skips negative descriptors
          sittingOut = portWoke = true;
        }
      }
    }
    // Between the main loop's passes a port rarely sends one line alone: what follows it is taken
    // in the same pass, so a busy channel costs a pass per batch, not per line. Events and a stop
    // still end the pause.
    if (portWoke && !eventsCame && consoleState().batchPorts) {
      std::vector<pollfd> quick;
      if (stopWakeDescriptor() >= 0) quick.push_back({stopWakeDescriptor(), POLLIN, 0});
      if (w.eventFd >= 0) quick.push_back({w.eventFd, POLLIN, 0});
      const double pause = std::min(kPortBatchSeconds, deadline - monotonicSeconds());
      if (pause > 0 && pollWithServer(quick, pause) > 0 && w.eventFd >= 0 && quick.back().revents)
        eventsCame = true;  // the window's connection is the last of them
    }
  }
}

}  // namespace

const Backend kWindowBackend = {windowStart, windowStop,  windowWaitFor,    wallClockNow,
                                windowTone,  windowShell, windowModeChanged};
