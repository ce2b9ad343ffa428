// KISS framing: escaping, frames split across reads at every byte (escapes included), and the
// decoder's refusals: bytes before the first FEND, empty frames, broken escapes, over-long frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tnc/kiss_framing.h"

namespace {

const std::string kFend = "\xC0";

TEST(KissFramingTest, EscapesFendAndFescOnly) {
  const struct {
    std::string data;
    std::string escaped;
  } cases[] = {
      {"plain", "plain"},
      {"\xC0", "\xDB\xDC"},
      {"\xDB", "\xDB\xDD"},
      {"a\xC0\xDB\xDC\xDD" "b", "a\xDB\xDC\xDB\xDD\xDC\xDD" "b"},
      {std::string("\0\xC0\0", 3), std::string("\0\xDB\xDC\0", 4)},
  };
  for (const auto& c : cases) EXPECT_EQ(kissEscape(c.data), c.escaped);
  EXPECT_EQ(kissDataFrame("a\xC0" "b"), std::string("\xC0\x00" "a\xDB\xDC" "b\xC0", 7));
  EXPECT_EQ(kissDataFrame("x", 2), "\xC0\x20x\xC0");
}

TEST(KissFramingTest, AFrameArrivesWholeHoweverItIsSplit) {
  const std::string data = "ab\xC0\xDB" "cd";
  const std::string wire = "noise" + kissDataFrame(data) + kissDataFrame("second", 1);
  for (size_t cut = 0; cut <= wire.size(); ++cut) {
    for (size_t cut2 = cut; cut2 <= wire.size(); cut2 += 3) {
      KissDecoder decoder;
      std::vector<KissFrame> frames = kissDecode(decoder, wire.substr(0, cut));
      for (const KissFrame& f : kissDecode(decoder, wire.substr(cut, cut2 - cut))) frames.push_back(f);
      for (const KissFrame& f : kissDecode(decoder, wire.substr(cut2))) frames.push_back(f);
      ASSERT_EQ(frames.size(), 2u) << "cut at " << cut << " and " << cut2;
      EXPECT_EQ(frames[0].data, data);
      EXPECT_EQ(frames[0].command, 0);
      EXPECT_EQ(frames[0].tncPort, 0);
      EXPECT_EQ(frames[1].data, "second");
      EXPECT_EQ(frames[1].tncPort, 1);
    }
  }
}

TEST(KissFramingTest, BadFramesAreDroppedAndTheNextOneIsTaken) {
  KissDecoder decoder;
  // Bytes before any FEND and empty frames give nothing.
  EXPECT_TRUE(kissDecode(decoder, std::string("\x00stray", 6)).empty());
  EXPECT_TRUE(kissDecode(decoder, kFend + kFend + kFend).empty());
  // An FESC followed by anything but TFEND or TFESC breaks its frame.
  auto frames = kissDecode(decoder, std::string("\x00" "ab\xDB" "x", 5) + kFend + kissDataFrame("ok"));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].data, "ok");
  EXPECT_EQ(decoder.dropped, 1);

  // A frame longer than the limit is dropped whole, however long it goes on; memory stays bounded.
  kissDecode(decoder, kFend + std::string(1, '\0'));
  for (int i = 0; i < 100; ++i) kissDecode(decoder, std::string(1000, 'x'));
  EXPECT_LE(decoder.frame.size(), kKissFrameLimit);
  frames = kissDecode(decoder, kFend + kissDataFrame("after"));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].data, "after");
  EXPECT_EQ(decoder.dropped, 2);

  // The longest frame taken: the command byte and kKissFrameLimit - 1 bytes of data.
  const std::string longest(kKissFrameLimit - 1, 'y');
  frames = kissDecode(decoder, kissDataFrame(longest) + kissDataFrame(longest + "z"));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].data, longest);
}

}  // namespace
