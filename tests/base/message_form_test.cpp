// The two forms of a message's information field: the addressee rule, message numbers with the
// reply-ack form, what makes a message an acknowledgement, and the change between the forms.
#include <gtest/gtest.h>

#include <string>

#include "base/message_form.h"

namespace {

TEST(MessageFormTest, AddresseesNumbersAndAcknowledgements) {
  const struct {
    const char* field;
    const char* addressee;
  } addressees[] = {
      {"N0CALL   :hello", "N0CALL"},
      {"n0call   :lower case", "N0CALL"},
      {"N0CALL-10:nine characters", "N0CALL-10"},  // no space: all 9 characters
      {"A BC     :a space at 2 does not count", "A BC"},
      {"AB CD    :a space at 3 does", "AB"},
      {"BLN3     :bulletin", "BLN3"},
  };
  // The addressee comes back in capitals and without its padding, so "n0call   " and "N0CALL   "
  // compare equal.
  for (const auto& c : addressees) EXPECT_EQ(messageAddressee(c.field), c.addressee) << c.field;

  // A number is the one to five characters after the last "{", up to the end of the text or a "}".
  // What follows the "}" is the reply-ack: "{MM}AA" gives MM and AA, while "{MM}" leaves the
  // reply-ack empty.
  const struct {
    const char* text;
    bool present;
    const char* number;
    const char* replyAck;
  } numbers[] = {
      {":hello{7", true, "7", ""},
      {":hello{12345", true, "12345", ""},
      {":hello{123456", false, "", ""},  // too long to be a number
      {":re: lunch?{MM}AA", true, "MM", "AA"},
      {":reply-ack capable{MM}", true, "MM", ""},
      {":a{b{3", true, "3", ""},         // the last "{" counts
      {":hello{7  ", true, "7", ""},     // trailing blanks
      {":see {x y} here", false, "", ""},
      {":no number", false, "", ""},
      {":empty{", false, "", ""},
  };
  for (const auto& c : numbers) {
    const MessageNumber n = messageNumber(c.text);
    EXPECT_EQ(n.present(), c.present) << c.text;
    EXPECT_EQ(n.number, c.number) << c.text;
    EXPECT_EQ(n.replyAck, c.replyAck) << c.text;
  }

  // These texts are what follows the word "ack". Nothing after it is still an acknowledgement,
  // with an empty number; "NOWLEDGED" continues an ordinary word and six characters are too long
  // for a number, so both are refused.
  const struct {
    const char* afterWord;
    bool isAck;
    const char* number;
  } acks[] = {
      {"7", true, "7"}, {"12", true, "12"}, {"MM}AA", true, "MM"}, {"MM}", true, "MM"},
      {"", true, ""},   {"3  ", true, "3"},   {"NOWLEDGED, thanks{5", false, ""},
      {"123456", false, ""},
  };
  for (const auto& c : acks) {
    std::string number;
    EXPECT_EQ(acknowledgedNumber(c.afterWord, number), c.isAck) << c.afterWord;
    // The number is checked only for an acknowledgement; for other texts the return value alone
    // counts.
    if (c.isAck) {
      EXPECT_EQ(number, c.number) << c.afterWord;
    }
  }

  // The leading colon tells the forms apart. With true, olderLayout takes it off and messageOnAir
  // puts it back; with false both return the text as it was.
  EXPECT_TRUE(isTodaysMessage(":N0CALL   :hi"));
  EXPECT_FALSE(isTodaysMessage("N0CALL   :hi"));
  EXPECT_EQ(olderLayout(":N0CALL   :hi{1", true), "N0CALL   :hi{1");
  EXPECT_EQ(olderLayout(":N0CALL   :hi{1", false), ":N0CALL   :hi{1");
  EXPECT_EQ(messageOnAir("N0CALL   :hi{1", true), ":N0CALL   :hi{1");
  EXPECT_EQ(messageOnAir("N0CALL   :hi{1", false), "N0CALL   :hi{1");
}

}  // namespace
