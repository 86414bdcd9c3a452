/*
 * Checks the pixel surface and the key focus of COffscreenWindowHost. The first test writes
 * through Surface(), reads back with Snapshot() and resizes; the second moves the focus about and
 * compares the calls that CTarget logged.
 */
#include "platform/OffscreenWindowHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::COffscreenWindowHost;
using platform::EHostKeyEvent;

struct CTarget : platform::IHostKeyTarget {
  bool OnHostKey(EHostKeyEvent, uint8_t ch, int32_t, uint32_t) override {
    log.push_back(std::string("key ") + static_cast<char>(ch));
    return true;
  }
  void OnHostKeyFocus(bool gained) override { log.push_back(gained ? "gained" : "lost"); }
  std::vector<std::string> log;
};

TEST(OffscreenWindowHost, SurfaceAndSnapshot) {
  COffscreenWindowHost host(3, 2, 10, 20);
  EXPECT_EQ(host.ClientLeft(), 10);
  EXPECT_EQ(host.ClientTop(), 20);
  platform::SPixelBuffer s = host.Surface();
  ASSERT_NE(s.pixels, nullptr);
  EXPECT_TRUE(s.premultiplied);
  EXPECT_EQ(s.rowBytes, 12);
  s.pixels[0] = 0x80404040;
  s.pixels[5] = 0xFF123456;
  const std::vector<uint32_t> shot = host.Snapshot();
  // Snapshot divides the alpha out: 0x40 * 255 / 0x80 is 127.5, rounded up to 0x80.
  EXPECT_EQ(shot[0], 0x80808080u) << "straight alpha";
  EXPECT_EQ(shot[5], 0xFF123456u);
  EXPECT_EQ(shot[1], 0u);
  EXPECT_FALSE(host.Resize(-1, 2));
  EXPECT_TRUE(host.Resize(4, 4));
  // Resizing discards the old pixels and starts from clear ones.
  EXPECT_EQ(host.Snapshot(), std::vector<uint32_t>(16, 0u));
  EXPECT_TRUE(host.Resize(0, 4));
  EXPECT_EQ(host.Surface().pixels, nullptr);
}

TEST(OffscreenWindowHost, KeyFocus) {
  COffscreenWindowHost host(1, 1);
  CTarget target;
  EXPECT_FALSE(host.TakeKeyFocus()) << "no target";
  host.SetKeyTarget(&target);
  EXPECT_FALSE(host.Key(EHostKeyEvent::kDown, 'a', 0, 0)) << "not focused yet";
  EXPECT_TRUE(host.TakeKeyFocus());
  EXPECT_TRUE(host.TakeKeyFocus());
  EXPECT_TRUE(host.Key(EHostKeyEvent::kDown, 'b', 0, 0));
  host.SystemFocus(false);
  EXPECT_FALSE(host.HasKeyFocus());
  EXPECT_FALSE(host.TakeKeyFocus()) << "the system focus is elsewhere";
  host.SystemFocus(true);
  EXPECT_TRUE(host.TakeKeyFocus());
  host.SetKeyTarget(nullptr);
  // The refused 'a' and the repeated TakeKeyFocus leave no entry; taking the target away while it
  // has the focus logs the final "lost".
  EXPECT_EQ(target.log, (std::vector<std::string>{"gained", "key b", "lost", "gained", "lost"}));
}

}  // namespace
