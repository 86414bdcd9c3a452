/*
 * Checks the texts of the exception family and that message and status survive a throw caught by
 * base reference. The text from what() and the message from getErrorMessage are separate: without
 * a message the latter is empty.
 */
#include "foundation/TQBException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string MessageOf(const TQBException& e) {
  // Starts non-empty so that a call that leaves the string untouched is noticed.
  std::string out = "stale";
  EXPECT_EQ(&e.getErrorMessage(out), &out);
  return out;
}

TEST(TQBException, TextsOfTheFamily) {
  struct Case {
    // Held by value as the base type, so what() must work from base data alone.
    TQBException e;
    const char* text;
  };
  const Case cases[] = {
      {TQBException(), "TQBException"},
      {TQBException("plain", nullptr), "plain"},
      {TQBException(nullptr, nullptr), ""},
      {TQBNullException("port", nullptr), "port is NULL"},
      {TQBIfNotException("x > 0", nullptr), "(x > 0) is not"},
      {TQBMacOSException(-50, nullptr), "system error -50"},
      {TQBMacOSException(0, nullptr), "system error 0"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.e.what(), c.text);
    EXPECT_EQ(MessageOf(c.e), "");
  }
}

TEST(TQBException, CarriesMessageAndStatus) {
  try {
    throw TQBMacOSException(-10830, "sending failed");
  } catch (const TQBException& e) {
    EXPECT_EQ(MessageOf(e), "sending failed");
    EXPECT_EQ(dynamic_cast<const TQBMacOSException&>(e).id, -10830);
  }
}

}  // namespace
