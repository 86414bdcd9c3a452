/*
 * Checks that an endpoint list keeps the order and the duplicates it was given, and that a bad
 * index or an unknown ref throws an exception whose text names the failed condition.
 */
#include "host/MidiEndpointList.h"

#include "foundation/TQBException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// An empty result means nothing was thrown, so a missing check shows up as a text mismatch.
// Exceptions of other types pass through to the test framework.
std::string Failure(const std::function<void()>& call) {
  try {
    call();
  } catch (const TQBIfNotException& e) {
    return e.what();
  }
  return "";
}

TEST(MidiEndpointListTest, IndicesAreCheckedAtBothEnds) {
  const MIDIEndpointList list({11, 12, 11}, {21});
  EXPECT_EQ(list.GetSourceCount(), 3);
  EXPECT_EQ(list.GetDestCount(), 1);
  EXPECT_EQ(list.GetSource(0), 11u);
  EXPECT_EQ(list.GetSource(2), 11u);
  EXPECT_EQ(list.GetDest(0), 21u);
  EXPECT_EQ(Failure([&] { list.GetSource(-1); }), "(0 <= inIndex && inIndex < mSourceCount) is not");
  EXPECT_EQ(Failure([&] { list.GetSource(3); }), "(0 <= inIndex && inIndex < mSourceCount) is not");
  EXPECT_EQ(Failure([&] { list.GetDest(1); }), "(0 <= inIndex && inIndex < mDestCount) is not");
}

TEST(MidiEndpointListTest, LookupsFindTheFirstPositionOrThrow) {
  const MIDIEndpointList list({11, 12, 11}, {21, 22});
  EXPECT_EQ(list.GetIndexOfSource(11), 0);
  EXPECT_EQ(list.GetIndexOfSource(12), 1);
  EXPECT_EQ(list.GetIndexOfDest(22), 1);
  // 21 is a destination and 11 a source, so each lookup gets a ref that only the other side holds.
  EXPECT_EQ(Failure([&] { list.GetIndexOfSource(21); }), "(index >= 0) is not");
  EXPECT_EQ(Failure([&] { list.GetIndexOfDest(11); }), "(index >= 0) is not");
}

}  // namespace
