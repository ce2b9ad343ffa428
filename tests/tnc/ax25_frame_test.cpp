// AX.25 addresses and UI frames: the seven-byte address with its SSID, command/repeated bit and
// last-address bit; frames heard by a soundcard TNC (captured from its KISS port) decoded into
// monitor lines; broken frames refused; the converse-mode packets encoded byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tnc/ax25_frame.h"
#include "tnc/kiss_framing.h"

namespace {

// Checks the AX.25 code in both directions against bytes written as hex. Tables pair calls or
// captured frames with the expected text, and fromHex and toHex convert between hex and raw
// strings so that a failure prints readably. Addresses are tested first, then whole UI frames
// decoded to monitor lines, one frame taken through the KISS decoder, and frames encoded from
// their parts. Refused input is checked as well, including what the output strings hold
// afterwards.
std::string fromHex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

std::string toHex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (const char ch : bytes) {
    // Without the unsigned cast a byte from 0x80 up could be a negative char and index before the
    // digits.
    hex += digits[static_cast<unsigned char>(ch) >> 4];
    hex += digits[static_cast<unsigned char>(ch) & 15];
  }
  return hex;
}

// The call's characters are shifted left by one bit and padded with blanks to six, so 'V' (0x56)
// becomes ac and a blank 40. The seventh byte is 0x60 plus twice the SSID, plus 0x80 for flag and
// 1 for last: WIDE1-1 with both set gives 60 + 02 + 80 + 01 = e3.
struct AddressCase {
  const char* text;
  bool flag;
  bool last;
  const char* hex;
};

// From captured frames: destinations with the command bit, sources, digipeaters repeated or not.
const AddressCase kAddresses[] = {
    {"VEXA", true, false, "ac8ab0824040e0"},
    {"K0ROAM-9", false, false, "9660a49e829a72"},
    {"KA0WXS-15", true, false, "968260aeb0a6fe"},
    {"KB0ABC-7", true, false, "968460828486ee"},
    {"WIDE1-1", true, true, "ae92888a6240e3"},
    {"WIDE3-3", false, true, "ae92888a664067"},
    {"A", false, true, "82404040404061"},
};

TEST(Ax25AddressTest, EncodesAndDecodesCallSsidAndBits) {
  for (const AddressCase& c : kAddresses) {
    Ax25Address address;
    ASSERT_TRUE(parseAx25Call(c.text, address)) << c.text;
    // The text form carries neither bit, so both are set after parsing.
    address.flag = c.flag;
    address.last = c.last;
    EXPECT_EQ(toHex(encodeAx25Address(address)), c.hex) << c.text;

    Ax25Address decoded;
    ASSERT_TRUE(decodeAx25Address(fromHex(c.hex), decoded)) << c.text;
    EXPECT_EQ(ax25CallText(decoded), c.text);
    EXPECT_EQ(decoded.flag, c.flag) << c.text;
    EXPECT_EQ(decoded.last, c.last) << c.text;
  }
}

TEST(Ax25AddressTest, RefusesWhatNoAddressCanHold) {
  Ax25Address address;
  // A call has one to six capitals or digits, and an SSID, if there is a dash, ends at 15. The
  // star of a repeated digipeater belongs to monitor text and is refused here.
  for (const char* text : {"", "N0VEXAX", "W1AW-16", "W1AW-", "W1AW-1-2", "w1aw", "W1A*", "-3", "W1AW-123"})
    EXPECT_FALSE(parseAx25Call(text, address)) << text;
  // Blanks may pad the end of a call, as in the "A" case above, but not stand before another
  // character. The lowest bit marks the last address and may be set in the seventh byte alone.
  for (const char* hex : {"ac8ab08240",        // too short
                          "ac8a40824040e0",    // a space inside the call
                          "c28ab0824040e0",    // 'a' is no call character
                          "ad8ab0824040e0",    // the last-address bit in a call byte
                          "40404040404060"})   // no call at all
    EXPECT_FALSE(decodeAx25Address(fromHex(hex), address)) << hex;
}

struct HeardCase {
  const char* name;
  const char* hex;  // the AX.25 frame as the TNC's KISS port gave it
  const char* line;
};

// Each digipeater with its repeated bit set gets its own star, and an SSID of 0 is not shown. One
// line end at the close of the information vanishes, while a CR inside it becomes a blank, so a
// frame stays one line. 13 is the UI control byte 03 with the poll bit 10 added.
const HeardCase kHeard[] = {
    {"OneDigipeaterRepeated",
     "ac8ab0824040e09660a49e829af2a48a9882b240e0ae92888a40406103f0403135313230302f333835372e34304e2f3039"
     "3531332e3530573e6d6f76696e670a",
     "K0ROAM-9>VEXA,RELAY*,WIDE:@151200/3857.40N/09513.50W>moving"},
    {"NoDigipeaters", "ac8ab0824040e0ae6082848640e103f03e68656c6c6f207374617475730a",
     "W0ABC>VEXA:>hello status"},
    {"TwoRepeatedOneNot",
     "a6a086984040e09c609092968ae0968460828486eeae92888a6440e0ae92888a66406703f021333835352e32304e2f30"
     "393532312e3930575b747261696c0a",
     "N0HIKE>SPCL,KB0ABC-7*,WIDE2*,WIDE3-3:!3855.20N/09521.90W[trail"},
    {"LineEndsInsideTheInformationBecomeSpaces",
     "ac8ab0824040e0ae6082848640e103f0783e0d4e3046414b453e564558413a210d0a",
     "W0ABC>VEXA:x> N0FAKE>VEXA:!"},
    {"EmptyInformation", "ac8ab0824040e0ae6082848640e103f0", "W0ABC>VEXA:"},
    {"PollBitSet", "ac8ab0824040e0ae6082848640e113f0696e", "W0ABC>VEXA:in"},
};

TEST(Ax25FrameTest, HeardFramesBecomeMonitorLines) {
  for (const HeardCase& c : kHeard) {
    std::string line;
    ASSERT_TRUE(decodeUiFrame(fromHex(c.hex), line)) << c.name;
    EXPECT_EQ(line, c.line) << c.name;
  }
}

TEST(Ax25FrameTest, AFrameWithEscapedBytesFromTheKissPortKeepsThem) {
  // Captured whole from the KISS port: FEND and FESC in the information field arrive escaped.
  KissDecoder decoder;
  // Between the c0 marks, the leading 00 is the KISS command and is not part of the data. The pair
  // db dc stands for c0 and db dd for db.
  const auto frames =
      kissDecode(decoder, fromHex("c000ac8ab0824040e0968260aeb0a6feae92888a6240e303f05fdbdc78dbdd790ac0"));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].command, 0);
  std::string line;
  ASSERT_TRUE(decodeUiFrame(frames[0].data, line));
  EXPECT_EQ(line, "KA0WXS-15>VEXA,WIDE1-1*:_\xC0x\xDBy");
}

TEST(Ax25FrameTest, BrokenOrForeignFramesAreRefused) {
  // Two addresses take bytes 0-13, control and PID 14-15. The cases below cut or replace at these
  // offsets, so the lengths of this frame matter to them.
  const std::string good = fromHex("ac8ab0824040e0ae6082848640e103f03e6869");
  std::string elevenAddresses;
  // Ten addresses without the last bit and one with it: destination, source and nine digipeaters,
  // one more than allowed.
  for (int i = 0; i < 10; ++i) elevenAddresses += fromHex("ae92888a404060");
  elevenAddresses += fromHex("ae92888a404061") + fromHex("03f0") + "x";
  const std::vector<std::pair<const char*, std::string>> broken = {
      {"empty", ""},
      {"cut in the addresses", good.substr(0, 10)},
      {"no control and PID", good.substr(0, 14)},
      {"one address only", fromHex("ac8ab0824040e103f0") + "x"},
      {"no last-address bit", good.substr(0, 13) + fromHex("e0")},
      {"more than eight digipeaters", elevenAddresses},
      {"an I frame", good.substr(0, 14) + fromHex("00f0") + "x"},
      {"not plain text", good.substr(0, 14) + fromHex("03cf") + "x"},
      {"a bad call character", fromHex("ac8ab08240c2e0") + good.substr(7)},
  };
  for (const auto& [name, bytes] : broken) {
    std::string line = "unchanged";
    // A refused frame must leave the caller's line as it was, which the preset text proves.
    EXPECT_FALSE(decodeUiFrame(bytes, line)) << name;
    EXPECT_EQ(line, "unchanged") << name;
  }
}

TEST(Ax25FrameTest, ConverseLinesBecomeUiFrames) {
  std::string bytes, error;
  // The source is given first but the destination goes out first. The destination's seventh byte
  // has 0x80 set (e0), the others do not; WIDE2-2 ends the list with 60 + 04 + 01 = 65.
  ASSERT_TRUE(encodeUiFrame({"N0VEXA", "VEXA", {"RELAY", "WIDE2-2"}, "?VEXA?"}, bytes, error));
  EXPECT_EQ(toHex(bytes), "ac8ab0824040e09c60ac8ab08260a48a9882b24060ae92888a64406503f03f564558413f");
  // Without digipeaters the source is the last address: SSID 9 gives 60 + 12 + 01 = 73.
  ASSERT_TRUE(encodeUiFrame({"K5XYZ-9", "SPCL", {}, ">hi"}, bytes, error));
  EXPECT_EQ(toHex(bytes), "a6a086984040e0966ab0b2b4407303f03e6869");

  // What is encoded decodes to the same packet in monitor form.
  const TncFrame frame{"W0ABC-12", "VEXA", {"RELAY", "WIDE", "WIDE3-3"}, "@151200/3858.00N/09515.00W-"};
  ASSERT_TRUE(encodeUiFrame(frame, bytes, error));
  std::string line;
  ASSERT_TRUE(decodeUiFrame(bytes, line));
  EXPECT_EQ(line, monitorText(frame, 0));
}

TEST(Ax25FrameTest, CallsThatNoAddressHoldsAreReported) {
  // Unlike the decoder, a failed encode empties its output, so "old" must not survive. The error
  // names the call that was refused.
  std::string bytes = "old", error;
  EXPECT_FALSE(encodeUiFrame({"N0VEXA-16", "VEXA", {}, "x"}, bytes, error));
  EXPECT_EQ(error, "'N0VEXA-16' is no AX.25 call sign");
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(encodeUiFrame({"N0VEXA", "VEXA", {"RELAY", "TOOLONGX"}, "x"}, bytes, error));
  EXPECT_EQ(error, "'TOOLONGX' is no AX.25 call sign");
  EXPECT_FALSE(encodeUiFrame({"N0VEXA", "VEXA", std::vector<std::string>(9, "WIDE"), "x"}, bytes, error));
  EXPECT_EQ(error, "more than 8 digipeaters");
}

}  // namespace
