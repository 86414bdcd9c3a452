/*
 * Checks a set of flags, some single and some held per bank in vectors: what a fresh set contains,
 * that isDirty notices each flag alone, and that a copy or an assignment takes over exactly the
 * marked ones. The tests write the public flags directly, then ask isDirty or compare the members.
 */
#include "persist/CDirtyFlagSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

TEST(CDirtyFlagSet, FreshSetIsCleanAndSized) {
  const CDirtyFlagSet set;
  EXPECT_FALSE(set.isDirty());
  // Comparing whole vectors pins their lengths too. The loops in the next test index up to these
  // sizes.
  EXPECT_EQ(set.mProgBanks, std::vector<bool>(15, false));
  EXPECT_EQ(set.mCombiBanks, std::vector<bool>(3, false));
  EXPECT_EQ(set.mSongBanks, std::vector<bool>(1, false));
}

// Every single flag on its own makes the set dirty, the last vector element
// of each vector included.
TEST(CDirtyFlagSet, AnySingleFlagMakesItDirty) {
  struct Case {
    std::string name;
    std::function<void(CDirtyFlagSet&)> mark;
  };
  std::vector<Case> cases = {
      {"song bank", [](CDirtyFlagSet& s) { s.mSongBanks[0] = true; }},
      {"current", [](CDirtyFlagSet& s) { s.mCurrent = true; }},
      {"drum kits", [](CDirtyFlagSet& s) { s.mDrumKits = true; }},
      {"global", [](CDirtyFlagSet& s) { s.mGlobal = true; }},
      {"arpeggio", [](CDirtyFlagSet& s) { s.mArpPatterns = true; }},
  };
  // b is captured by value, since the lambdas run after this loop has ended.
  for (int b = 0; b < 15; ++b)
    cases.push_back({"program bank " + std::to_string(b), [b](CDirtyFlagSet& s) { s.mProgBanks[b] = true; }});
  for (int b = 0; b < 3; ++b)
    cases.push_back({"combination bank " + std::to_string(b), [b](CDirtyFlagSet& s) { s.mCombiBanks[b] = true; }});
  for (const Case& c : cases) {
    // A new set for each case, so no earlier flag can make it dirty.
    CDirtyFlagSet set;
    c.mark(set);
    EXPECT_TRUE(set.isDirty()) << c.name;
  }
}

TEST(CDirtyFlagSet, CopyAndAssignTakeExactlyTheMarkedFlags) {
  CDirtyFlagSet marked;
  marked.mCombiBanks[1] = true;
  marked.mSongBanks[0] = true;

  const CDirtyFlagSet copy(marked);
  CDirtyFlagSet assigned;
  assigned.mGlobal = true;  // replaced, not merged
  EXPECT_EQ(&assigned.assign(marked), &assigned);

  // The cast gives both pointers the same type; otherwise the type of the list could not be
  // deduced.
  for (const CDirtyFlagSet* s : {&copy, static_cast<const CDirtyFlagSet*>(&assigned)}) {
    EXPECT_EQ(s->mCombiBanks, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(s->mSongBanks, std::vector<bool>{true});
    EXPECT_EQ(s->mProgBanks, std::vector<bool>(15, false));
    EXPECT_FALSE(s->mDrumKits || s->mGlobal || s->mArpPatterns || s->mCurrent);
  }
  // The copy owns its vectors.
  marked.mCombiBanks[1] = false;
  EXPECT_TRUE(copy.mCombiBanks[1]);
}

}  // namespace
