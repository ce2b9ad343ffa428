// GPS and navigation receiver input: the set-aside fix, second-port reads, the street-map file and
// applying a new reading to the own station. Called by the main loop.
#pragma once

void processPendingGpsFix();  // a fix read through the TNC port and set aside
void readGpsAux();            // one GPS read on the second port
void writeStreetsFile();      // the position file for the street-map program
void applyOwnReading();       // a new second-port reading moves the own station
