// AX.25 unconnected (UI) frames as a KISS TNC carries them: the seven-byte address form of a call
// sign with its SSID, the has-been-repeated bits of the digipeaters and the last-address bit, and
// the conversion between a frame's bytes and the TNC's monitor line. Pure functions; the KISS TNC
// (kiss_tnc.cpp) and the tests call them.
#pragma once

#include <string>
#include <string_view>

#include "tnc/tnc_interpreter.h"

constexpr int kAx25MaxDigipeaters = 8;
constexpr unsigned char kAx25UiControl = 0x03;  // UI frame, poll/final bit clear
constexpr unsigned char kAx25NoLayer3 = 0xF0;   // PID of plain text

// One address of the address field.
struct Ax25Address {
  std::string call;      // 1 to 6 letters and digits, upper case
  int ssid = 0;          // 0..15
  bool flag = false;     // bit 7: command bit (destination, source) or has-been-repeated (digipeater)
  bool last = false;     // bit 0: the last address of the field
};

// "WIDE2-1" into call and SSID; false for a text that is no AX.25 address.
bool parseAx25Call(std::string_view text, Ax25Address& address);
// "WIDE2-1" (the SSID only when it is not 0).
std::string ax25CallText(const Ax25Address& address);
// The seven bytes of an address: the call shifted left one bit and padded with spaces, then the
// SSID byte (flag bit, the two reserved bits set, SSID, last-address bit).
std::string encodeAx25Address(const Ax25Address& address);
// The address in seven bytes; false when they are no valid address.
bool decodeAx25Address(std::string_view seven, Ax25Address& address);

// A packet as the TNC sends it in converse mode: destination (command bit set), source, the
// digipeaters not yet repeated, control 0x03, PID 0xF0, the information field. False, with the
// reason in `error`, when a call sign cannot be put in an address.
bool encodeUiFrame(const TncFrame& frame, std::string& bytes, std::string& error);
// A received frame as the TNC's monitor line "FROM>TO,DIGI1*,DIGI2:information" (an "*" after each
// digipeater that has repeated it; no line end). Line ends inside the information field become
// spaces and trailing ones go, so one frame is always one line. False for frames that are not UI
// frames of plain text, or whose address field is broken.
bool decodeUiFrame(std::string_view bytes, std::string& monitorLine);
