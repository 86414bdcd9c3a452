#include "gui/HfcClipboard.h"

#include "platform/Clipboard.h"
#include "platform/HostEvent.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Without a display the clipboard is the application's own.
class ClipboardTest : public ::testing::Test {
protected:
  void SetUp() override { env.Unset("DISPLAY"); }
  void TearDown() override { platform::ClearClipboard(); }
  testsupport::CScopedEnvironment env;
};

TEST_F(ClipboardTest, TheClipboardHoldsTheLastDataSet) {
  CHfcClipboard clipboard;
  const uint32_t text = platform::FourCC("TEXT");
  const uint32_t pict = platform::FourCC("PICT");
  EXPECT_TRUE(clipboard.Open(nullptr));
  EXPECT_TRUE(clipboard.SetData(text, "hello", 5));
  EXPECT_TRUE(clipboard.SetData(pict, "\x01\x02\x03", 3));
  EXPECT_FALSE(clipboard.IsFormatAvailable(text)) << "each SetData leaves one flavour";
  EXPECT_TRUE(clipboard.IsFormatAvailable(pict));
  EXPECT_EQ(platform::ClipboardFlavors(), std::vector<uint32_t>{pict});
  EXPECT_EQ(clipboard.GetSize(pict), 3);
  EXPECT_EQ(clipboard.GetSize(text), 0);

  char buffer[8] = {};
  EXPECT_TRUE(clipboard.GetData(pict, buffer, 2));
  EXPECT_EQ(std::string(buffer), "\x01\x02") << "at most size bytes";
  EXPECT_FALSE(clipboard.GetData(text, buffer, 8));
  EXPECT_FALSE(clipboard.GetData(pict, buffer, -1));
  EXPECT_FALSE(clipboard.SetData(text, "x", -1));
  EXPECT_TRUE(clipboard.SetData(text, nullptr, 0));
  EXPECT_EQ(clipboard.GetSize(text), 0);
  EXPECT_TRUE(clipboard.IsFormatAvailable(text));

  EXPECT_TRUE(clipboard.Empty());
  EXPECT_FALSE(clipboard.IsFormatAvailable(text));
  EXPECT_TRUE(clipboard.Close());
}

TEST_F(ClipboardTest, CustomClipboardFormatsAreFourCharacterTypes) {
  CHfcClipboard clipboard;
  EXPECT_EQ(clipboard.RegisterType("pvEditorSound"), platform::FourCC("pvEd"));
  EXPECT_EQ(clipboard.RegisterType("ab"), platform::FourCC("ab  "));
  EXPECT_EQ(clipboard.RegisterType(""), 0u);
  EXPECT_EQ(clipboard.RegisterType(nullptr), 0u);
  const uint32_t sound = clipboard.RegisterType("pvEditorSound");
  EXPECT_TRUE(clipboard.SetData(sound, "snd", 3));
  EXPECT_TRUE(clipboard.IsFormatAvailable(clipboard.RegisterType("pvEditorSound")));
  clipboard.Empty();
}

}  // namespace
