// One received monitor line split into its parts: the record the dispatcher fills for every line
// and hands to the decoders and handlers of every subsystem.
#pragma once

#include <string>

// One received line split into its parts; one instance is reused for every line. Positions are
// 1-based character positions in `line`.
struct MonitorLine {
  std::string line;         // the text as read (carriage return and leading control bytes gone)
  int lineLength = 0;       // length of line
  int sourceLength = 0;     // characters before the ">" that ends the source field (3..9)
  std::string sourceKey;    // source callsign without a trailing "*", padded to 10
  std::string destPrefix;   // first two characters of the destination
  int colonPos = 0;         // first ":" at or after column 7; the information field follows it
  std::string pathText;     // between ">" and ":" (destination and digipeaters)
  std::string infoText;     // the information field
  char typeChar = ' ';      // information character 1
  char tenthChar = ' ';     // information character 10
  int headerEnd = 0;        // the report decoders' end of header (colonPos, or before an embedded "!")
  // Today's position form of the line rewritten in the older form, kept for the line it was made
  // from (the dispatcher asks twice: once for information character 10, once to decode it).
  bool olderMade = false;   // olderText and olderName hold a form made from olderFrom
  int olderFields = 0;      // colonPos * 256 + sourceLength as they stood then
  std::string olderFrom;    // the line as it stood then
  std::string olderText;    // the older form, empty when the line is none of today's positions
  std::string olderName;    // an object's or item's name in it, else empty
  // Working texts of the decoders, kept here for their buffers only.
  std::string commentText;  // the comment of the report being stored
  std::string scratch;      // a text being rebuilt from the line (a new line, a laid-out record)
};

// Makes the line empty for the next one, every field as a fresh MonitorLine has it (a field added
// above is reset here too); the texts keep their buffers, so a line needs no new memory once they
// have grown.
inline void resetMonitorLine(MonitorLine& m) {
  m.line.clear();
  m.sourceKey.clear();
  m.destPrefix.clear();
  m.pathText.clear();
  m.infoText.clear();
  m.olderFrom.clear();
  m.olderText.clear();
  m.olderName.clear();
  m.commentText.clear();
  m.scratch.clear();
  m.lineLength = 0;
  m.sourceLength = 0;
  m.colonPos = 0;
  m.typeChar = ' ';
  m.tenthChar = ' ';
  m.headerEnd = 0;
  m.olderMade = false;
  m.olderFields = 0;
}
