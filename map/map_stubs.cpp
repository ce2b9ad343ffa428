// Call sites of the map subsystem that do nothing yet (none left for the cursor and tracking code,
// which lives in map/tracking.cpp).
