// A disabled control's text on the backgrounds the controls sit on: greyer
// and, where the text is light, dimmer than the live text, yet at 4.5:1 at
// least (the alpha fade it replaces left the dialogs' blue at 1.3:1).

#include "gui/controls/HfcStrip.h"
#include "tests/editor/controls/ReadableText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct STextOnBackground {
  const char* what;
  uint32_t text;
  uint32_t background;
};

constexpr uint32_t kBrowserPage = 0xff040506;  // the browsers' and dialogs' near-black
constexpr uint32_t kLightStrip = 0xffe4e4e4;   // the panel's light value strips

constexpr STextOnBackground kTextsOnBackgrounds[] = {
    {"list caption", 0xffffffff, kBrowserPage},
    {"blue dialog text", 0xff6178c2, kBrowserPage},
    {"red browser text", 0xffd06450, kBrowserPage},
    {"black value text", 0xff000000, kLightStrip},
};

TEST(DisabledText, ReadableAndSetApartOnItsBackground) {
  for (const STextOnBackground& c : kTextsOnBackgrounds) {
    SCOPED_TRACE(c.what);
    const uint32_t disabled = HfcDisabledTextColour(c.text);
    EXPECT_EQ(disabled >> 24, c.text >> 24) << "as opaque as the text";
    EXPECT_GE(texttest::Contrast(disabled, c.background), texttest::kLegible);
    // A mid-bright colour keeps about its brightness: its greyness sets it apart.
    EXPECT_LT(texttest::Contrast(disabled, c.background), texttest::Contrast(c.text, c.background) * 1.05)
        << "never more prominent than the live text";
    const auto spread = [](uint32_t colour) {
      const uint32_t r = colour >> 16 & 0xFF, g = colour >> 8 & 0xFF, b = colour & 0xFF;
      return std::max({r, g, b}) - std::min({r, g, b});
    };
    if (spread(c.text) > 0) {
      EXPECT_LT(spread(disabled) * 2, spread(c.text)) << "plainly greyer";
    }
  }
  EXPECT_LT(texttest::Luminance(HfcDisabledTextColour(0xffffffff)), texttest::Luminance(0xffffffff) * 0.6)
      << "white dims plainly";
}

}  // namespace
