// Form-driven creation: class names to class numbers, the control each item
// class makes through the factory, and every laid-out item making its
// control with its skin.

#include "editor/controls/UIFormUtils.h"

#include "editor/controls/UIFormManager.h"
#include "editor/controls/XEStaticText.h"
#include "gui/HfcBmp.h"
#include "tests/editor/controls/EditorControlFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Feeds item records to UI_FORM_Utils, first made up by hand with this helper and finally taken
// from the real layout table, and checks the class number, control or text info that comes back.
// Controls are made through Make(), which hands them to the fixture to own. The last test starts
// the form manager itself, because this fixture is not the one that does so.
UI_FORMINFO Item(const char* className, int paramId, int w, const char* caption = "", const char* resource = "") {
  return {className, caption, resource, 1027, paramId, 20, 28, w, 13, 0, nullptr};
}

TEST(UIFormUtilsTest, ClassNamesMapExactly) {
  struct SCase {
    const char* name;
    int number;
  };
  const SCase kCases[] = {
      {"text", 0},        {"checkbox", 11},   {"popupmenu", 13}, {"keytrk", 19},      {"velozone", 20},
      {"bmp", 21},        {"sndselLL", 24},   {"audriffsel", 28}, {"paramselAMS", 36}, {"progselectL", 38},
      {"Text", -1},       {"slider", -1},     {"", -1},
  };
  // The match is exact: "Text" with a capital, an unknown name and an empty one all give -1.
  for (const SCase& c : kCases) EXPECT_EQ(UI_FORM_Utils::GetItemClassInt(Item(c.name, -1, 40)), c.number) << c.name;
}

TEST(UIFormUtilsTest, ControlClassesAreThoseAboveTen) {
  // Text has class number 0 and so does not count as a control class, yet CreateControl() still
  // makes a label for it, as a test below shows.
  EXPECT_FALSE(UI_FORM_Utils::IsControlClass(0));
  EXPECT_FALSE(UI_FORM_Utils::IsControlClass(10));
  EXPECT_TRUE(UI_FORM_Utils::IsControlClass(11));
  EXPECT_TRUE(UI_FORM_Utils::IsControlClass(38));
}

class UIFormUtilsCreateTest : public edtest::CEditorWindowTest {
protected:
  CHfcControl* Make(const UI_FORMINFO& item) {
    CHfcControl* control = UI_FORM_Utils::CreateControl(&factory, item, nullptr);
    // The fixture keeps the control, so callers use the returned pointer without deleting it. A
    // null result is not stored.
    if (control) owned.emplace_back(control);
    return control;
  }
};

TEST_F(UIFormUtilsCreateTest, EachCaseMakesWhatItsClassAndWidthCallFor) {
  struct SCase {
    UI_FORMINFO item;
    bool made;
    // Stays 0 in the rows that make nothing, where it is not read.
    int width = 0;  // when made: the drawn width
  };
  // The popup rows test both ends of a width band: 31 and 39 are drawn 31 wide, 40 and 64 are
  // drawn 40 wide, and 30 is too narrow for any control.
  const SCase kCases[] = {
      {Item("Text", 5, 70), false},
      {Item("slider", 5, 96), false},
      {Item("drmsndsel", 5, 96), false},
      {Item("paramselNL", 5, 96), false},
      {Item("popupmenu", 5, 30), false},
      {Item("popupmenu", 5, 31), true, 31},  // style 9
      {Item("popupmenu", 5, 39), true, 31},
      {Item("popupmenu", 5, 40), true, 40},  // style 7
      {Item("popupmenu", 5, 64), true, 40},
      {Item("popupmenu", 5, 65), true, 65},  // style 6
      {Item("popupmenu", 5, 96), true, 96},  // style 4
      {Item("popupmenu", 5, 154), true, 154},  // style 0
      {Item("paramsel", 5, 40), true, 96},     // selectors take their skin's width
      {Item("checkbox", 5, 40), true, 13},
      {Item("valuebar", 5, 96), true, 96},
      {Item("valuebar2", 5, 96), true, 96},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(std::string(c.item.className) + " " + std::to_string(c.item.w));
    CHfcControl* control = Make(c.item);
    EXPECT_EQ(control != nullptr, c.made);
    // Null is the expected result for some rows, so the loop goes on to the next case.
    if (!control) continue;
    EXPECT_EQ(control->mId, 5);
    EXPECT_EQ(control->GetWidth(), c.width);
  }
}

TEST_F(UIFormUtilsCreateTest, TextItemsBecomeLabelsCarryingTheirParameter) {
  CHfcControl* bound = Make(Item("text", 72449, 100, "AMS A Source", "FontGeneva10"));
  ASSERT_NE(bound, nullptr);
  // The label keeps the offset id as it stands: 72449 is 0x10B00 + 4097, and the offset is not
  // taken off.
  EXPECT_EQ(bound->mId, 72449);
  ASSERT_NE(dynamic_cast<XEStaticText*>(bound), nullptr);
  CHfcControl* unbound = Make(Item("text", -1, 100, "Mode", "FontGeneva10"));
  ASSERT_NE(unbound, nullptr);
  EXPECT_EQ(unbound->mId, -1);
}

TEST_F(UIFormUtilsCreateTest, TextInfoTakesTheFontOrElseTheImage) {
  UI_DRAWTEXTINFO font = UI_FORM_Utils::CreateDrawTextInfo({"text", "Poly", "FontArialB12", 1025, -1, 211, 8, 120, 13, 0, nullptr});
  EXPECT_EQ(font.id, 1025);
  EXPECT_EQ(font.x, 211);
  EXPECT_EQ(font.y, 8);
  EXPECT_EQ(font.w, 120);
  EXPECT_EQ(font.text, "Poly");
  // A resource that names a font fills font and leaves bmp null; the image name below does the
  // reverse.
  EXPECT_NE(font.font, nullptr);
  EXPECT_EQ(font.bmp, nullptr);
  UI_DRAWTEXTINFO image =
      UI_FORM_Utils::CreateDrawTextInfo({"text", "", "Container_SubTab_Base", 1026, -1, 0, 0, 0, 0, 0, nullptr});
  EXPECT_EQ(image.font, nullptr);
  EXPECT_NE(image.bmp, nullptr);
}

// The background a form's page is given: the timbre and track parameter
// sub-pages lie below a lower tab strip placed higher up and take the taller
// one.
const char* PageBackgroundOf(int formId) {
  // The ranges end just before the routing pages 0x439 and 0x447, which take the ordinary
  // background.
  const bool timbreParams = (formId >= 0x434 && formId <= 0x438) || (formId >= 0x442 && formId <= 0x446);
  return timbreParams ? "Background_SubTab_Middle" : "Background_SubTab";
}

// Each control lands on the sub-page background that a form page is given,
// whole.
TEST_F(UIFormUtilsCreateTest, EveryLaidOutItemMakesItsControlOnThePage) {
  ASSERT_TRUE(UIFormManager::Initialize());
  const UIFormManager& forms = *UIFormManager::GetInstance();
  for (int f = 0; f < forms.GetLayerFormInfoCount(); ++f) {
    const UI_FORMINFO& form = *forms.GetLayerFormInfoByIndex(f);
    CHfcBmp* page = Image(PageBackgroundOf(form.id));
    ASSERT_NE(page, nullptr) << form.id;
    for (int i = 0; i < form.itemCount; ++i) {
      const UI_FORMINFO& item = form.items[i];
      SCOPED_TRACE(std::to_string(form.id) + " item " + std::to_string(i) + " " + item.className);
      // The controls pile up in the fixture over all the forms and are not released between pages.
      CHfcControl* control = Make(item);
      ASSERT_NE(control, nullptr);
      // Holds for unbound items too, whose control carries -1.
      EXPECT_EQ(control->mId, item.paramId);
      EXPECT_GE(control->mRect.left, 0);
      EXPECT_GE(control->mRect.top, 0);
      // The right and bottom edges may touch the page's border but not cross it.
      EXPECT_LE(control->mRect.right, page->GetWidth());
      EXPECT_LE(control->mRect.bottom, page->GetHeight());
    }
  }
  UIFormManager::Uninitialize();
}

}  // namespace
