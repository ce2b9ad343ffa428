// The drawing-string pen and its interpreter. The pen (point, colour, rotation) is app.pen: the
// platform draws lines and points but has no pen of its own. drawSymbol and the glyph
// table run their strings through drawString; nothing here allocates.
#include "map/draw_string.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/app_state.h"
#include "base/text.h"
#include "platform/console.h"

namespace {


int toPixel(double v) { return static_cast<int>(std::lround(std::clamp(v, -32768.0, 32767.0))); }

// The least distance from a half pixel of the points lines were drawn between, since
// watchPenRounding.
double leastMargin = 0.5;
void noteRounding(double v) { leastMargin = std::min(leastMargin, std::abs(v - std::floor(v) - 0.5)); }

struct Reader {
  std::string_view text;
  size_t pos = 0;

  void skipBlanks() {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == ';' || text[pos] == '\t')) ++pos;
  }
  bool atEnd() {
    skipBlanks();
    return pos >= text.size();
  }
  char peek() {
    skipBlanks();
    return pos < text.size() ? upperChar(text[pos]) : 0;
  }
  // A whole number with an optional sign; `fallback` when no digits follow. `signed_` tells
  // whether a sign was written.
  int number(int fallback, bool* signed_ = nullptr) {
    skipBlanks();
    int sign = 1;
    bool hadSign = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      hadSign = true;
      if (text[pos] == '-') sign = -1;
      ++pos;
      skipBlanks();
    }
    if (signed_) *signed_ = hadSign;
    if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos])))
      return hadSign ? 0 : fallback;
    long value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      if (value < 100000) value = value * 10 + (text[pos] - '0');
      ++pos;
    }
    return static_cast<int>(sign * value);
  }
};

// Turns a pixel step by the pen's angle. The screen's pixels are taller than wide, so the step is
// turned in true proportions and brought back to pixels.
void rotate(double& dx, double& dy) {
  if (app.pen.angle == 0) return;
  // The cosine and sine of the turn, worked out again only when it changes (a figure turned to
  // a course makes all its moves at one turn).
  static double turnedBy = 0, cosine = 1, sine = 0;
  if (app.pen.angle != turnedBy) {
    turnedBy = app.pen.angle;
    const double a = turnedBy / 57.29577951308232;
    cosine = std::cos(a);
    sine = std::sin(a);
  }
  const double tall = 1.0 / defaultAspect();  // pixel height in pixel widths
  const double px = dx, py = dy * tall;
  dx = px * cosine + py * sine;
  dy = (-px * sine + py * cosine) / tall;
}

void moveTo(double x, double y, bool blank, bool back) {
  if (!blank) {
    for (double v : {app.pen.x, app.pen.y, x, y}) noteRounding(v);
    drawLine(toPixel(app.pen.x), toPixel(app.pen.y), toPixel(x), toPixel(y), app.pen.colour);
  }
  if (back) return;
  app.pen.x = x;
  app.pen.y = y;
}

}  // namespace

void penPlot(int x, int y, int colour) {
  setPoint(x, y, colour);
  penMoveTo(x, y, colour);
}

void penMoveTo(int x, int y, int colour) {
  app.pen.x = x;
  app.pen.y = y;
  app.pen.colour = colour;
}

PenState penState() { return app.pen; }

void watchPenRounding() { leastMargin = 0.5; }
double penRoundingMargin() { return leastMargin; }

void drawString(std::string_view commands) {
  Reader r{commands};
  bool blank = false, back = false;
  while (!r.atEnd()) {
    const char c = r.peek();
    ++r.pos;
    double dx = 0, dy = 0;
    bool move = true;
    switch (c) {
      case 'U': dy = -r.number(1); break;
      case 'D': dy = r.number(1); break;
      case 'L': dx = -r.number(1); break;
      case 'R': dx = r.number(1); break;
      case 'E': { const int n = r.number(1); dx = n; dy = -n; break; }
      case 'F': { const int n = r.number(1); dx = n; dy = n; break; }
      case 'G': { const int n = r.number(1); dx = -n; dy = n; break; }
      case 'H': { const int n = r.number(1); dx = -n; dy = -n; break; }
      case 'M': {
        bool relative = false;
        const int mx = r.number(0, &relative);
        int my = 0;
        if (r.peek() == ',') {
          ++r.pos;
          my = r.number(0);
        }
        if (relative) {
          dx = mx;
          dy = my;
        } else {
          moveTo(mx, my, blank, back);
          blank = back = false;
          continue;
        }
        break;
      }
      case 'B': blank = true; move = false; break;
      case 'N': back = true; move = false; break;
      case 'C': app.pen.colour = r.number(app.pen.colour); move = false; break;
      case 'T':
        if (r.peek() == 'A') {
          ++r.pos;
          const int n = r.number(0);
          if (n >= -360 && n <= 360) app.pen.angle = n;
        }
        move = false;
        break;
      default:
        // Commands the program's strings never use (and stray characters) are passed over.
        move = false;
        break;
    }
    if (!move) continue;
    rotate(dx, dy);
    moveTo(app.pen.x + dx, app.pen.y + dy, blank, back);
    blank = back = false;
  }
}
