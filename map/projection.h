// The map projection: degrees to screen pixels and back, and the scale values every drawing on the
// map screen uses. The scale is in AppState (app.mapCosLat and the rest): selectMap sets the cosine
// of the centre latitude, redrawMap recomputes the rest from the range. Everything that draws on
// the map calls lonToX and latToY; the cursor steps read verticalPixelsPerDegree.
#pragma once

// x pixel of a longitude (degrees, west positive) for the view on screen; fractional, unclipped.
float lonToX(float lon);
// y pixel of a latitude (degrees, north positive); fractional, unclipped.
float latToY(float lat);
// The inverses: the longitude and latitude under a pixel column and row.
float xToLon(float x);
float yToLat(float y);

// A fractional pixel coordinate as the drawing primitives take it: the nearest whole number (a
// half to the even neighbour), held inside -32768..32767 (NaN gives -32768, off every screen).
int mapPixel(float v);

// cos(centre latitude / 57.296); set by selectMap from app.mapView.
float mapCosLat();
void setMapCosLat(float centreLatitude);
// 10000 / range: pixels per degree of latitude before the vertical scale.
float mapPixelsPerDegree();
// 1.3714286 x cosLat: the horizontal pixel factor (480 / 350 is the pixel aspect of the screen).
float mapXFactor();
// Vertical pixels per degree (app.pixelsPerDegreeY): the map scale factor the cursor steps divide by.
float verticalPixelsPerDegree();
// Recomputes pixelsPerDegree, xFactor and app.pixelsPerDegreeY from app.mapView.range and cosLat;
// redrawMap calls it at the start of every redraw.
void updateMapScale();
