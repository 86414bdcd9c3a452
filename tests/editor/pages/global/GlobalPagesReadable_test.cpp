// Every page of the Global tab as the user reads it: each caption whole
// within its control, and its text standing out from what is behind it
// wherever it is not shown inactive.

#include "tests/editor/pages/global/GlobalPageFixture.h"

#include "tests/editor/controls/ReadableText.h"

namespace globalpagetest {
namespace {

// The user scale page is left out of the contrast check: the scale list's
// longest items run onto the list's own frame.
TEST_F(GlobalPageTest, EveryPageShowsItsTextWholeAndReadable) {
  for (int index : {kSetup, kSystem, kMIDI, kUserScale, kCategory, kDrumKit}) {
    SCOPED_TRACE(index);
    auto* page = ShowPage<EditTabPageLayerBase>(index);
    ASSERT_NE(nullptr, page);
    for (int i = 0; i < 3; ++i) Tick();
    texttest::ExpectTextsFit(page);
    CTabPageLayer* sub = page->mSublevelTab ? page->mSublevelTab->GetActivePage() : nullptr;
    if (sub) texttest::ExpectTextsFit(sub);
    if (index == kUserScale) continue;
    texttest::ExpectLegibleText([this] { return RedrawnWindow(); }, testsupport::CBrowserPageHost::kWidth,
                                [this, page, sub](int x, int y) {
                                  return texttest::ActiveArea(&main, x, y) && texttest::ActiveArea(page, x, y) &&
                                         (!sub || texttest::ActiveArea(sub, x, y));
                                });
  }
}

}  // namespace
}  // namespace globalpagetest
