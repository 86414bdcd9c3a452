// The Global tab's category name page in an editor window that is a child
// of a host's window on a virtual X display of the test's own with a window
// manager running: one click into a sub-category's name shows the field's
// focus frame and takes the keys; the name typed is kept on Return; Esc
// keeps the old name.

#include "editor/pages/global/GlobalCategoryNameLayer.h"
#include "tests/editor/pages/global/GlobalPageFixture.h"

#include <string>

// Last: Xlib's macros follow it.
#include "tests/editor/FieldsOnX11.h"

namespace globalpagetest {
namespace {

// The names of the first main category's sub-categories.
constexpr int kFirstSubName = 0x90000020;

// The page shown, by a click on its tab, before the window goes on the display.
class CategoryPageTest : public GlobalPageTest {
protected:
  void SetUp() override {
    GlobalPageTest::SetUp();
    if (HasFatalFailure()) return;
    page = ShowPage<GlobalCategoryNameLayer>(kCategory);
    ASSERT_NE(nullptr, page);
  }
  // The stored name of 24 characters, without the blanks it is padded with.
  std::string Name(int id) {
    std::string name = f.synth->GetGlobal()->GetParamS(id).substr(0, 24);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
  }

  GlobalCategoryNameLayer* page = nullptr;
};

using GlobalCategoryNameOnX11 = fieldtest::CFieldsOnX11<CategoryPageTest>;

TEST_F(GlobalCategoryNameOnX11, OneClickTypingAndReturnRenameASubCategory) {
  CHfcCtrlCharEditText* field = page->SubCatEdit(2);
  ASSERT_NE(nullptr, field);
  ASSERT_TRUE(Within([&] { return ShownAt(field, 5, 5) != 0; })) << "the page is not shown";
  EXPECT_FALSE(Framed(field));
  Click(field, 10, field->GetHeight() / 2);
  ASSERT_TRUE(Within([&] { return field->IsEditing(); })) << "one click puts the keys into the field";
  EXPECT_TRUE(Within([&] { return Framed(field); })) << "with its focus frame";
  Type({XK_p, XK_a, XK_d, XK_s, XK_Return});
  EXPECT_FALSE(field->IsEditing());
  EXPECT_EQ("pads", Name(kFirstSubName + 2));
}

TEST_F(GlobalCategoryNameOnX11, EscKeepsTheOldName) {
  CHfcCtrlCharEditText* field = page->SubCatEdit(5);
  const std::string before = Name(kFirstSubName + 5);
  Click(field, 10, field->GetHeight() / 2);
  ASSERT_TRUE(Within([&] { return field->IsEditing(); }));
  Type({XK_x, XK_Escape});
  EXPECT_FALSE(field->IsEditing());
  EXPECT_EQ(before, Name(kFirstSubName + 5));
  EXPECT_TRUE(Within([&] { return !Framed(field); })) << "the frame went with the typing";
}


// A name typed, then a click on the next name: the typed one is kept, as
// Return would keep it, and the keys go to the next.
TEST_F(GlobalCategoryNameOnX11, AClickOnAnotherNameKeepsTheTypedOne) {
  CHfcCtrlCharEditText* field = page->SubCatEdit(3);
  CHfcCtrlCharEditText* next = page->SubCatEdit(4);
  Click(field, 10, field->GetHeight() / 2);
  ASSERT_TRUE(Within([&] { return field->IsEditing(); }));
  Type({XK_k, XK_e, XK_e, XK_p});
  Click(next, 10, next->GetHeight() / 2);
  ASSERT_TRUE(Within([&] { return next->IsEditing(); }));
  EXPECT_FALSE(field->IsEditing());
  EXPECT_EQ("keep", Name(kFirstSubName + 3));
  EXPECT_EQ(0, std::string(static_cast<const char*>(field->GetPtrValue())).rfind("keep", 0)) << "and shown";
}

}  // namespace
}  // namespace globalpagetest
