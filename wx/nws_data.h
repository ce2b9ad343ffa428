// National Weather Service sites and observations: the sites of a positions file that lie around
// the map cursor become weather stations on the P-list and LATEST, and a data file of observations
// fills in their weather. Called by the WX menu (GetNWSsites, LoadWXfile), which plots the stations
// again afterwards.
#pragma once

#include <string>
#include <string_view>

constexpr std::string_view kNwsSitesFile = "NWSposns.dat";
constexpr std::string_view kNwsDataFile = "NWSDATA.TXT";
constexpr std::string_view kNwsGarbled = "NWS Wx garbled...";

// GetNWSsites: every site of NWSposns.dat strictly inside the bounds around the cursor (the map
// range held to 32..256 miles) is put on the P-list and LATEST (a site already there is written
// again in its place). A station directory without the file gets the shipped one first. A missing
// file loads nothing.
void loadNwsSites();
// Whether a sites line (latitude DDMM in columns 8-11, longitude DDDMM in 13-17) lies strictly
// inside the bounds around the cursor, compared as texts of the same width.
bool nwsSiteInRange(std::string_view line, float range);

// LoadWXfile: asks for the file name (empty: NWSDATA.TXT) and parses it (parseNwsData).
void loadNwsData();
// Each observation line goes to the first weather entry of the P-list (from the first "_" entry
// on) whose key begins with the line's first four characters: its time in columns 21-24 and its
// weather text from column 45, or "NWS Wx garbled..."; LATEST entries of the site get the text.
void parseNwsData(std::string_view fileName);
// The weather text of one observation (direction/speed/Ttemperature/Ddew point/Bpressure/NWS data),
// or kNwsGarbled for a dew point or temperature above 130 or a direction above 360.
std::string nwsObservationText(std::string_view line);
