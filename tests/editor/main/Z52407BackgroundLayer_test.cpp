// The concrete main window: built in its window, idled, taken down.

#include "tests/editor/main/PanelFixture.h"

namespace paneltest {
namespace {

TEST_F(PanelTest, TheWindowIsBuiltIdledAndTakenDown) {
  EXPECT_EQ(BackgroundLayer::GetBaseImage()->GetWidth(), main.GetWidth());
  Tick();
  Tick();
}

}  // namespace
}  // namespace paneltest
