// The DX calls list on the map (Alt-A in DX cluster mode): every prefix of the DX prefix table
// printed where its position falls on the map on display. Called by the key handler.
#pragma once

// Shows the map when another screen is up, then prints each table prefix whose position lies in
// the map area (x 8..615, y from the first text row to 349 scaled pixels) at the text row and
// column of that point, cut so that it ends by column 77. Entries without a position are left out.
void showPrefixMap();
