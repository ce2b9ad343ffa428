// The figures of plotted stations, kept as recorded drawings: every station's figure is drawn
// again and again (each changed position twice, first in the old position's colour, then in its
// own), and figures of one symbol and colour differ only in their place, so each is recorded once
// and replayed moved. plotStation calls it; the screen ends exactly as drawSymbol and drawLine
// would leave it.
#pragma once

// A station's figure: drawSymbol(code, courseOrY2, speedOrX2, x, y, colour) when `symbol`, then
// the white course line from (x, y) to (lineX, lineY) when `courseLine`.
struct StationFigure {
  bool symbol = false;
  char code = ' ';
  float courseOrY2 = 0, speedOrX2 = 0;
  int x = 0, y = 0, colour = 0;
  bool courseLine = false;
  int lineX = 0, lineY = 0;
};

void drawStationFigure(const StationFigure& figure);
