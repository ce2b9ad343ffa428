// The platform layer: screen and text grid, keyboard, tones, clock, waiting, files and the shell.
// Everything above it is deterministic given what it hands up. Two backends sit behind it (an SDL
// window and a headless one driven by a script); only files in core/console/ touch SDL, the clock or
// the file system.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// ---- backend choice and lifetime ----

struct PlatformOptions {
  bool headless = false;      // no window; virtual clock driven by the script
  std::string scriptPath;     // headless script ("-" = standard input); empty = no script
  bool realtime = false;      // headless script run on the real clock
  bool cga = false;           // the display refuses the 640 x 350 mode
  bool mono = false;          // the display refuses both 16-colour modes (640 x 200, 2 colours)
  int scale = 0;              // window scale factor; 0 = largest whole factor that fits
  bool fullscreen = false;    // window fills the screen
  std::string stationDir;     // station directory (the program's DOS drive and directory)
  std::string startClock;     // "YYYY-MM-DD HH:MM:SS" virtual start time (headless)
};

// Called once by main before anything else; returns false with a message on standard error on failure.
bool startPlatform(const PlatformOptions& options);
// Called once by main on the way out: closes the window and the audio device.
void stopPlatform();
bool platformIsHeadless();
// The most memory the process has held in RAM so far (its peak resident set), in kilobytes.
long peakMemoryKilobytes();

// Ends the program through the one exit path: unwinds to main, which leaves the terminal and
// the TNC sane. Never returns.
struct ProgramEnd {
  int exitCode;
};
[[noreturn]] void endProgram(int exitCode);

// ---- stopping ----

// SIGTERM, SIGINT and SIGHUP ask the program to stop. The signal handler only notes it and wakes
// the wait; the program's stop handler (set by start-up) then ends the run cleanly, without
// questions, from the next waitFor or serveStopRequest, once. Without a handler the run ends with
// exit status 0. The window's close button is not a stop request (the quit question stands).
using StopHandler = void (*)();
// Called once by main after startPlatform: from then on these signals are stop requests (tests
// that drive the platform directly keep the default actions).
void catchStopSignals();
void setStopHandler(StopHandler handler);
// Runs the stop handler when a stop was asked for and it is not running yet; otherwise returns at
// once. Called by waitFor and by every main-loop pass (a busy loop may not wait for a while).
void serveStopRequest();
bool stopRequested();  // a stop signal has come (also while the handler runs)

// ---- the screen served to browsers ----

// Serves the live screen and keys to browsers at "[ADDR:]PORT" (ADDR 127.0.0.1 when left out; port
// 0 takes any free one), behind a token: the first line of tokenFile, which its owner alone may
// read, or a new random one when tokenFile is "". Called by main after startPlatform; prints
// "serving http://ADDR:PORT/?token=TOKEN" on standard error, and a warning when ADDR is not a
// loopback address. Returns false after a message on standard error. The server runs inside the
// platform's waits; stopPlatform stops it.
bool startScreenServer(const std::string& where, const std::string& tokenFile);
void stopScreenServer();

// ---- errors ----

// The central handler (errorTrap) is installed by start-up; platform operations report their faults
// through raiseError, which returns when the handler lets the program go on.
using ErrorHandler = void (*)(int code);
void setErrorHandler(ErrorHandler handler);
void raiseError(int code);

// ---- screen ----

enum class ScreenMode { Ega16, Cga16, Cga2, Text };
constexpr int kScreenWidth = 640;
constexpr int kTextRows = 25;
constexpr int kTextColumns = 80;

// Switches the display mode and clears the screen; returns 0, or 5 when the display lacks the mode.
int setScreenMode(ScreenMode mode);
ScreenMode screenMode();
int screenHeight();  // 350 or 200 pixel rows
int cellHeight();    // 14 or 8 pixel rows per text row

// Text over the graphics: rows 1..25, columns 1..80. printText draws each character into its cell
// (foreground on background colour) and advances the cursor, wrapping at column 80.
void moveTextCursor(int row, int column);
int textCursorRow();
int textCursorColumn();
void printText(std::string_view text);
void printLine(std::string_view text);  // text, then the cursor to column 1 of the next row
void setTextColours(int foreground, int background);
void clearScreen();
// Moves text rows firstRow+1..lastRow (cells and pixels) up one row and blanks lastRow in the
// current colours: the terminals scroll their text area with it.
void scrollTextRows(int firstRow, int lastRow);

// The box around one whole text row (pixels 0..639 across, the row's own pixel rows): the same
// pixels as drawLine of that box, but a box already shown there is not drawn again.
void boxTextRow(int row, int colour);
// A whole row (the text cut or padded with blanks to 80 columns, in the current colours) and the
// box around it: the same as printing it from column 1 and then boxTextRow, except that cells
// already showing their character inside that box are left as they are.
void printBoxedRow(int row, std::string_view text, int colour);

// Graphics primitives, clipped at the screen edge. The style mask repeats every 16 pixels along a line.
enum class LineShape { Line, Box, FilledBox };
void drawLine(int x1, int y1, int x2, int y2, int colour, LineShape shape = LineShape::Line,
              uint16_t style = 0xFFFF);
void setPoint(int x, int y, int colour);
int getPoint(int x, int y);  // -1 outside the screen
// A circle or arc: radius in x pixels, angles in radians (0 = east, counter-clockwise; a negative
// angle also draws the radius to that end), aspect = y radius / x radius (< 0: the screen's own).
void drawCircle(int x, int y, int radius, int colour, double startAngle = 0, double endAngle = 0,
                double aspect = -1);
void floodFill(int x, int y, int fillColour, int borderColour);
double defaultAspect();  // the aspect that makes circles round on this screen mode

// A drawing (a run of the graphics calls above) recorded once and replayed where the same calls
// come again moved by (dx, dy) (the same calls: each coordinate moved by the same amount): what
// the calls write is copied, and so is what a flood fill filled where the pixels it meets let it
// spread the same; otherwise the fill is made again. recordDrawing makes the calls on a scratch
// screen of its own, leaving the real one as it is; false when it cannot keep them (they reach
// past the screen's left or right edge, or write too much). Calls reaching past the top or bottom
// edge are kept as cut there (`cut`): moved across the screen they cut the same, so such a
// drawing is replayed only moved across (dy 0), and only where no line of it is cut halfway
// between two pixels. replayDrawing leaves the screen exactly as the moved calls would; where
// the moved drawing reaches past the edge (or a cut one is moved up or down) it draws nothing and
// returns false, and the caller makes the calls.
struct RecordedDrawing {
  // What the calls write into one 8-pixel span of a pixel row: byte i of each word is pixel i.
  struct Span {
    int16_t y = 0, x = 0;  // the span's first pixel (x a multiple of 8 where recorded)
    uint8_t written = 0;   // bit i: pixel i is written
    uint8_t varies = 0;    // bit i: a later write to pixel i differs from the first
    uint64_t first = 0;    // the first value written to each pixel
    uint64_t last = 0;     // the value left in each pixel (0 where nothing is written)
    int32_t index = 0;     // y * kScreenWidth + x
  };
  // Pixels a flood fill spreads over while they still hold what was there before the drawing:
  // while none of them is of its border or fill colour it spreads as it did when recorded.
  struct FillCondition {
    int16_t y = 0, x = 0;
    uint8_t pixels = 0;  // bit i: pixel i
    uint8_t border = 0, fill = 0;
  };
  // The writes up to a flood fill (or to the end), then the fill: the spans of what it filled
  // when recorded, and the conditions for filling the same.
  struct Step {
    uint32_t spansEnd = 0;  // spans[previous step's fill spans' end .. spansEnd)
    bool fills = false;     // a floodFill(x, y, fillColour, borderColour) follows
    int x = 0, y = 0, fillColour = 0, borderColour = 0;
    uint32_t fillSpansEnd = 0;   // spans[spansEnd .. fillSpansEnd)
    uint32_t conditionsEnd = 0;  // conditions[previous step's end .. conditionsEnd)
  };
  std::vector<Span> spans;
  std::vector<FillCondition> conditions;
  std::vector<Step> steps;
  ScreenMode mode = ScreenMode::Ega16;           // the mode it was recorded in
  int left = 0, top = 0, right = 0, bottom = 0;  // every pixel the calls reach
  bool cut = false;                              // they reach past the top or bottom edge
};
bool recordDrawing(RecordedDrawing& out, void (*draw)(const void* context), const void* context);
bool replayDrawing(const RecordedDrawing& drawing, int dx, int dy);

// What is on screen, for the script runner, screenshots and tests.
const uint8_t* framebuffer();                  // screenHeight() rows of 640 palette indexes
std::string textRowText(int row);              // the 80 cells of a row
std::string_view textRowView(int row);         // the same without a copy, until the row next changes
int savePng(const std::string& path);         // 0, or 64/76 when it cannot be written
extern const uint8_t kPalette[16][3];           // the standard 16-colour palette, RGB
// The colour a palette index is shown in can change (the map's Tint shows index 0 light blue-grey);
// resetPalette gives the standard colours back. Screenshots and the window follow it.
void setPaletteColour(int index, uint8_t r, uint8_t g, uint8_t b);
void resetPalette();
const uint8_t* shownPaletteColour(int index);  // r, g, b

// ---- keyboard ----

// A key is "", one character, or two characters: a null byte and the scan code (cursor, function,
// Alt and some Ctrl keys). Never waits.
std::string readKey();
bool keyWaiting();
// Set when the operator closes the window; the key handler asks the quit question. Cleared on read.
bool takeCloseRequest();
bool closeRequestPending();  // the same, without clearing it
std::string extendedKey(int scanCode);  // "\0" + scan code

namespace scan {
constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
              kF9 = 67, kF10 = 68;
constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
              kPgDn = 81, kIns = 82, kDel = 83, kCtrlPgUp = 132, kCtrlPgDn = 118;
// Alt + letter, indexed by letter - 'A'.
constexpr int kAlt[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
}  // namespace scan

// Line input at the text cursor: printable keys are echoed (as "*" when hidden, for a secret),
// Backspace edits, Enter ends. Blocks (through waitFor) until Enter; returns the text without the Enter.
std::string readLine(std::string_view prompt, int maxLength = 78, bool hidden = false);

// ---- sound ----

constexpr double kTicksPerSecond = 18.2;  // the PC timer: clock resolution and the unit of tones

// A tone of hertz for ticks of 1/18.2 s (fractions of a tick too), queued behind earlier tones;
// never blocks. A tone more than a minute of queued sound away is dropped. Frequencies of 0 and
// from kSilentHertz up are silences: they take their time in the queue but are not heard.
constexpr int kSilentHertz = 20000;
void playTone(int hertz, double ticks);
void beep();
struct ToneRecord {
  int hertz;
  double ticks;  // as the program asked for it
  double start;  // s since start-up when it began (behind the sound queued before it)
};
// Headless: the tones heard since the last call, oldest first. The record keeps the newest
// kToneRecordLimit, so a long run that never asks stays within its memory.
constexpr size_t kToneRecordLimit = 10000;
std::vector<ToneRecord> takeRecordedTones();

// ---- clock and numbers ----

float clockSeconds();      // seconds since local midnight, 1/18 s resolution; 0 again after midnight
std::string dateText();    // MM-DD-YYYY
std::string timeText();    // HH:MM:SS
// Sets the time of day (the GPS time sync); the date stays.
void setClockTime(int hours, int minutes, int seconds);
// Seconds on a clock that only moves forward (not the time of day): for measuring how long work
// takes. It is the real clock in every run, also a headless one.
double monotonicSeconds();
// Waits until the clock passes start + seconds; a clock found below start (midnight) moves start.
void waitSeconds(float seconds);
// The one way to wait: returns when ready() holds (true) or after at most `seconds` (false). The
// window backend sleeps until a port byte, a window event, a key or a timer; the headless one
// takes script steps and advances the virtual clock.
bool waitFor(double seconds, const std::function<bool()>& ready);
// The main loop's wait between passes: waitFor, except that a port whose bytes wake it may send
// on for a few hundredths of a second first, so a busy channel is handled a batch of lines per
// pass (the waits of command exchanges keep answering at once).
bool waitForWork(double seconds, const std::function<bool()>& ready);
// Descriptors the window backend's waitFor polls for input (the serial ports register theirs).
void watchDescriptor(int fd, bool watch);

float randomNumber();            // 0 <= r < 1
void reseedRandom(float seed);   // the housekeeping pass reseeds from the clock

// The number form of screens and files: a leading space unless negative, at most 7 significant
// digits, no trailing zeros, no point for whole numbers, no zero before the point (" .5").
// formatNumber adds the one space that follows a printed number; numberText leaves it off.
std::string formatNumber(double x);
std::string numberText(double x);
// The number at the start of a text as the program's lenient reader takes it: spaces are skipped,
// reading stops at the first character that cannot continue a number; no number gives 0.
double leadingNumber(std::string_view text);

// ---- files ----

// The station directory stands for the DOS drive and directory. Program file names ("\CFIG62.VEX",
// "MAPS\X.MAP") resolve inside it, each component matched without regard to letter case.
void setStationDirectory(const std::string& dir);
const std::string& stationDirectory();
// Full path of a program file name; components not found keep the letter case written.
// Returns "" (and *code = 64) for a name that cannot be a file name, 76 when a directory is missing.
std::string resolveFileName(std::string_view dosName, int* code = nullptr);
bool fileExists(std::string_view dosName);
// Whole-file reads and writes. They return 0 or the error code, after reporting it to the handler:
// 53 not found, 76 path not found, 64 bad name, 52 cannot be read or written.
int readTextFile(std::string_view dosName, std::vector<std::string>& lines);  // CR LF or LF
int writeTextFile(std::string_view dosName, const std::vector<std::string>& lines);  // CR LF, atomic
// The same for a file only its owner may read and write (mode 0600 from the first byte on).
int writePrivateTextFile(std::string_view dosName, const std::vector<std::string>& lines);
// Appends lines through the same writer (the old text and the new lines written whole, renamed over).
int appendTextFile(std::string_view dosName, const std::vector<std::string>& lines);
int makeDirectory(std::string_view dosName);
// Names matching a pattern such as "BAKS\*.*" (wildcards in the last component), sorted. The
// writer's temporary files that a crash during a save leaves behind are never listed.
std::vector<std::string> listFiles(std::string_view pattern);

// The program's shipped data (the default maps, the demo station): ../share/vexa/sub beside the
// executable (an installed program), else VEXA_DATA_DIR/sub (the checkout of a build tree); the
// first that holds `mustHold` (any file when empty). "" when none does.
std::string shippedDataDirectory(std::string_view sub, std::string_view mustHold = "");
// What a copy of shipped data did.
struct CopyResult {
  int copied = 0;             // files put in place
  int error = 0;              // 0, or the errno value that stopped the copy
  bool diskFull = false;      // it stopped because the disk (or the operator's quota) is full
  std::string failedOn;       // the file or folder it stopped on
  std::string reason;         // the error in words
  long long bytesNeeded = 0;  // bytes of the files that were to be copied
  long long bytesFree = -1;   // bytes free where they were to go; -1 unknown
};
// Copies every file below sourceDir into targetDir (made when missing), sub-directories kept and
// names matched without regard to case. A file already there stays, unless its name is one of
// `refresh` and the shipped copy differs. The files are written into a temporary folder inside
// targetDir and checked before they are moved into place, the names of `last` after all others,
// so a failed copy (a full disk) leaves nothing half-copied. Never waits for the operator.
CopyResult copyShippedTree(const std::string& sourceDir, const std::string& targetDir,
                           const std::vector<std::string>& refresh = {},
                           const std::vector<std::string>& last = {});
// Copies the file `name` of a shipped directory into the station directory when the station has no
// file of that name (case ignored), through a temporary name. Returns 1 when copied, 0 when one
// was there, -1 when the shipped file is missing or cannot be copied.
int copyShippedFile(const std::string& sourceDir, std::string_view name);

// Files named by host paths rather than program names (a file given on the command line).
// readHostLines hands the lines of a text file (CR LF or LF) to `each`, up to blockLines at a
// time, so a large file never sits in memory whole; false when it cannot be read.
bool readHostLines(const std::string& path, size_t blockLines,
                   const std::function<void(const std::vector<std::string>&)>& each);
// A new empty directory under the system's temporary directory ("" when none can be made), and
// its removal with everything in it.
std::string makeScratchDirectory();
void removeScratchDirectory(const std::string& dir);

// An input file read the way the program's reader reads: whole lines, comma fields, numbers.
// Reading past the end reports code 62 and yields "" or 0.
struct InputFile {
  std::vector<std::string> lines;
  size_t line = 0;  // next line
  size_t pos = 0;   // position in that line for field reads
  bool open = false;
};
int openInputFile(InputFile& file, std::string_view dosName);  // 0 or the error code
std::string readWholeLine(InputFile& file);                     // the rest of the current line
std::string readField(InputFile& file);   // up to a comma or the line end, leading spaces skipped
float readNumber(InputFile& file);        // up to a space, comma or line end; always finite
void skipRestOfLine(InputFile& file);     // the next read starts on the next line

// Runs the operator's shell until EXIT, in the terminal the program was started from (or a terminal
// window when there is none). Returns the shell's exit status.
int runShell();

// ---- the script's ports (headless) ----

// In a script run the TNC port is the script's port: bytes the script gives wait here for the serial
// layer (channel 1 the TNC port, 2 the second port), and bytes the program sends are kept for `sent`
// and `auxsent`.
std::string& scriptInput(int channel);
std::string& scriptOutput(int channel);
// Adds bytes the program sent to the channel's record; the record keeps the newest
// kScriptOutputLimit bytes, so a long run without `sent` stays within its memory.
constexpr size_t kScriptOutputLimit = 1 << 20;
void recordScriptOutput(int channel, std::string_view bytes);
// The TNC port's modem-control lines as the program last set them (bit 0 DTR, bit 1 RTS), for `modem`.
void recordScriptModemLines(int bits);
bool scriptRunActive();  // a headless script is driving the program
// Tests without a script set and move the virtual clock directly ("YYYY-MM-DD HH:MM:SS").
bool setVirtualClock(const std::string& when);
void advanceVirtualClock(double seconds);
// Called by main after the program ended before its script did: the remaining output commands
// still print (the last screen, the bytes sent); input commands are ignored.
void finishScript();
