// The plug-in effect in process: host recognition and what it decides (the
// program changes ignored after a chunk, the RTAS record with its handle, the
// product string), and display updates that never reach the host under the
// run loop's lock.
#include "core/Z524X7Vst.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/RunLoop.h"
#include "tests/support/TempConfigFolder.h"

namespace {

using namespace platform::vst2;

// Open fills in the product and version that Host reports to the effect, and Host counts the
// display updates that come back. The counters are atomic because an update can arrive on another
// thread while the test polls them.
struct SHost {
  std::string product;
  int32_t version = 0;
  std::atomic<int> updates{0};
  std::atomic<int> updatesUnderLock{0};
};
// Host takes no context from its arguments, so it finds its record here. It reads the pointer
// unchecked, and TearDown clears it, so a test has to close its effect before it ends.
SHost* gHost = nullptr;

// Tries the lock from a fresh thread, since a try on the calling thread would prove nothing if
// that thread held the lock itself. The thread that takes the lock also gives it back, and the
// join makes its result readable here.
bool LoopLockFree() {
  bool free = false;
  std::thread other([&] {
    free = platform::TryLockLoop();
    if (free) platform::UnlockLoop();
  });
  other.join();
  return free;
}

intptr_t Host(AEffect*, int32_t opcode, int32_t, intptr_t, void* ptr, float) {
  switch (opcode) {
    case kHostVersion: return kVstVersion;
    case kHostGetProductString:
      std::snprintf(static_cast<char*>(ptr), kVendorStringBytes, "%s", gHost->product.c_str());
      return 1;
    case kHostGetVendorVersion: return gHost->version;
    case kHostUpdateDisplay:
      // Counted ahead of the update itself, so a test that has seen updates rise also sees whether
      // that call came under the lock.
      if (!LoopLockFree()) ++gHost->updatesUnderLock;
      ++gHost->updates;
      return 1;
    default: return 0;
  }
}

class EffectTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/pv-effect-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mRuntime = pattern;
    setenv("XDG_RUNTIME_DIR", mRuntime.c_str(), 1);
    gHost = &host;
  }
  void TearDown() override {
    gHost = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(mRuntime, ignored);
  }
  // An effect for a host of this product and version; closed by the test.
  AEffect* Open(const std::string& product, int32_t version) {
    // Set before the effect is created, because creation may already ask the host for them.
    host.product = product;
    host.version = version;
    return QF8EditorCreateEffectInstance(Host);
  }
  // Valid only for a real effect that is still open. The record Open returns to an RTAS host must
  // first be resolved through its handle.
  static Z524X7Vst* Of(AEffect* e) { return static_cast<Z524X7Vst*>(e->object); }
  static intptr_t Send(AEffect* e, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                       void* ptr = nullptr) {
    return e->dispatcher(e, opcode, index, value, ptr, 0.0f);
  }

  testsupport::CTempConfigFolder config;
  std::string mRuntime;
  SHost host;
};

TEST(EffectHostTable, HostsThatSendAProgramChangeAfterAChunk) {
  // How many host program changes are ignored after setChunk and getChunk.
  struct Case {
    const char* product;
    int32_t version;
    int32_t afterSet;
    int32_t afterGet;
  };
  // Cubase changes at version 8200: 8199 gives 1 and 8200 gives 2. Names must match in case and in
  // full, so "cubase vst" gives 0 even at 9000, and "Live" gives 0 where "Ableton Live" gives 2.
  const Case cases[] = {
      {"Cubase VST 5.1", 8199, 1, 0}, {"Cubase VST 5.1", 8200, 2, 0}, {"Cubase VST 5.1", 8201, 2, 0},
      {"Ableton Live", 0, 2, 0},      {"Live", -1, 0, 0},             {"Ardour", 900, 0, 0},
      {"", 0, 0, 0},                  {"cubase vst", 9000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.product) + " " + std::to_string(c.version));
    EXPECT_EQ(Z524X7Vst::CheckHostSetChunkBaseCount(c.product, c.version), c.afterSet);
    EXPECT_EQ(Z524X7Vst::CheckHostGetChunkBaseCount(c.product, c.version), c.afterGet);
  }
}

TEST_F(EffectTest, TheRTASWrapperReceivesARecordThatNamesTheEffectByHandle) {
  AEffect* record = Open("pocketVERSAL Plug-In EditorRTAS", 1);
  ASSERT_NE(record, nullptr);
  // What comes back here is a record, not an effect to dispatch to, so its fields are copied out
  // by byte offset.
  const auto* bytes = reinterpret_cast<const uint8_t*>(record);
  uint32_t tag1, tag2, keyed, stamp;
  std::memcpy(&tag1, bytes + 8, 4);
  std::memcpy(&tag2, bytes + 12, 4);
  std::memcpy(&keyed, bytes + 16, 4);
  std::memcpy(&stamp, bytes + 24, 4);
  EXPECT_EQ(tag1, Z524X7Vst::kRTASTag1);
  EXPECT_EQ(tag2, Z524X7Vst::kRTASTag2);
  // The record holds the handle XORed with the stamp, and a second XOR restores it: handle 5 with
  // stamp 3 is stored as 6, and 6 ^ 3 is 5 again.
  AEffect* e = Z524X7Vst::EffectFromHandle(keyed ^ stamp);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->magic, kEffectMagic);
  EXPECT_TRUE(Of(e)->IsHostRTASWrapper());
  EXPECT_EQ(Of(e)->GetRTASInfo(), record);
  Send(e, kEffClose);
  // Closing must also forget the handle. The check uses the local copies, so it doesn't depend on
  // the record outliving the effect.
  EXPECT_EQ(Z524X7Vst::EffectFromHandle(keyed ^ stamp), nullptr);
}

TEST_F(EffectTest, TheProductStringNamesTheHostKind) {
  struct Case {
    const char* product;
    bool standalone;
    bool au;
    const char* ours;
  };
  // The ending after the common name decides the kind; the bare name and an empty one are neither
  // standalone nor AU. Only the standalone host gets the string without "Plug-In".
  const Case cases[] = {
      {"pocketVERSAL Plug-In EditorHost", true, false, "pocketVERSAL Editor"},
      {"pocketVERSAL Plug-In EditorAU", false, true, "pocketVERSAL Plug-In Editor"},
      {"pocketVERSAL Plug-In Editor", false, false, "pocketVERSAL Plug-In Editor"},
      {"", false, false, "pocketVERSAL Plug-In Editor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    AEffect* e = Open(c.product, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Of(e)->IsHostStandalone(), c.standalone);
    EXPECT_EQ(Of(e)->IsHostAUWrapper(), c.au);
    EXPECT_FALSE(Of(e)->IsHostRTASWrapper());
    EXPECT_EQ(Of(e)->GetRTASInfo(), nullptr);
    char text[kVendorStringBytes] = {};
    Send(e, kEffGetProductString, 0, 0, text);
    EXPECT_STREQ(text, c.ours);
    Send(e, kEffClose);
  }
}

TEST_F(EffectTest, DisplayUpdatesReachTheHostOutsideTheLoopLock) {
  AEffect* e = Open("Test Host", 1);
  ASSERT_NE(e, nullptr);
  // A program change makes the instrument's current sound change, which the
  // host hears of as a display update from the message thread.
  Send(e, kEffSetProgram, 0, 7);
  // The update comes asynchronously, so this polls for up to 1000 x 10 ms, about 10 s, and stops
  // at the first one.
  for (int i = 0; i < 1000 && host.updates == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Without at least one update, the zero expected below would hold trivially.
  EXPECT_GT(host.updates.load(), 0);
  EXPECT_EQ(host.updatesUnderLock.load(), 0);
  Send(e, kEffClose);
}

TEST_F(EffectTest, ParameterValuesMapToTheAutomationRange) {
  AEffect* e = Open("Test Host", 1);
  ASSERT_NE(e, nullptr);
  // The value reaches the model on the message thread; the display shows it.
  auto shows = [&](int wanted) {
    char text[kParamStringBytes] = {};
    for (int i = 0; i < 1000; ++i) {
      Send(e, kEffGetParamDisplay, 0, 0, text);
      if (std::atoi(text) == wanted) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  e->setParameter(e, 0, 1.0f);
  EXPECT_TRUE(shows(127));
  e->setParameter(e, 0, 0.0f);
  EXPECT_TRUE(shows(0));
  // 64/127 is about 0.504 and lands exactly on step 64 of 0 to 127, whereas 0.5 would fall between
  // two steps at 63.5.
  e->setParameter(e, 0, 64.0f / 127.0f);
  EXPECT_TRUE(shows(64));
  EXPECT_FLOAT_EQ(e->getParameter(e, 0), 64.0f / 127.0f);
  Send(e, kEffClose);
}

}  // namespace
