#pragma once
// The sound browser hosted as the main window opens it, over the real
// remote-instrument object and the simulated instrument, with stored sounds
// whose names and category bytes the tests set.

#include <gtest/gtest.h>

#include "editor/browsers/BigBlueBrowserLayer.h"
#include "editor/controls/PVQCtrlList.h"
#include "editor/controls/PVQCtrlScrollBar.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "tests/support/BrowserPageHost.h"
#include "tests/synth/RemoteSynthFixture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace browsertest {

using Trace = std::vector<std::string>;
using Lines = std::vector<std::string>;

inline constexpr uint32_t kProgramCategoryByte = 650;
inline constexpr uint32_t kCombiCategoryByte = 652;

class SoundBrowserTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.ServicesStarted());
    ASSERT_TRUE(Synth().Connect(false, false));
    for (int bank = 0; bank < 4; ++bank) {
      for (int p = 0; p < 128; ++p) {
        uint8_t* record = Synth().GetProgramFromStorage(static_cast<Z52407::eBankID>(bank), p)->bytes;
        Name(record, "P" + std::to_string(bank) + "-" + std::to_string(p));
        record[kProgramCategoryByte] = 0;
      }
    }
    for (int bank = 0; bank < 3; ++bank) {
      for (int p = 0; p < 128; ++p) {
        uint8_t* record = Combi(bank, p);
        Name(record, "C" + std::to_string(bank) + "-" + std::to_string(p));
        record[kCombiCategoryByte] = 0;
      }
    }
  }
  void TearDown() override { host.Close(); }

  CTestRemoteSynth& Synth() { return *f.synth; }
  static void Name(uint8_t* record, const std::string& name) {
    std::memset(record, ' ', 24);
    std::memcpy(record, name.data(), std::min<size_t>(name.size(), 24));
  }
  uint8_t* Program(int bank, int p) {
    return Synth().GetProgramFromStorage(static_cast<Z52407::eBankID>(bank), p)->bytes;
  }
  uint8_t* Combi(int bank, int p) {
    using namespace Z52407::layout;
    return Synth().Image().At(kCombiBankOffset + (static_cast<uint32_t>(bank) * kCombisPerBank + static_cast<uint32_t>(p)) * kCombiSize);
  }

  // Opened and ticked once, as the main window would have shown it.
  BigBlueBrowserLayer* Open() {
    auto* page = new BigBlueBrowserLayer(f.synth.get(), &host.data, "");
    if (!host.OpenSoundBrowser(page)) return nullptr;
    host.Tick();
    return page;
  }
  BigBlueBrowserLayer* Page() const { return dynamic_cast<BigBlueBrowserLayer*>(host.Page()); }
  BlueBrowserBase* Base() const { return dynamic_cast<BlueBrowserBase*>(host.Page()); }
  CPVQCtrlList* List() const { return Base()->GetList(); }

  Lines Captions() const {
    Lines out;
    for (int i = 0; i < List()->GetNumItems(); ++i) out.emplace_back(List()->GetItem(i)->Caption());
    return out;
  }
  // The captions up to the first space: bank and number.
  Lines Numbers() const {
    Lines out;
    for (const std::string& caption : Captions()) out.push_back(caption.substr(0, caption.find(' ')));
    return out;
  }
  // A click on a shown item of the list.
  void ClickItem(int index, int clickCount = 1) {
    const int view = List()->IndexToViewIndex(index);
    ASSERT_GE(view, 0) << "item " << index << " is not shown";
    tagHfcPoint point{};
    List()->ViewIndexToPoint(view, &point);
    const int x = Base()->GetRect().left + point.x + 6;
    const int y = Base()->GetRect().top + point.y + 5;
    if (clickCount == 2) {
      host.DoubleClick(x, y);
    } else {
      host.Click(x, y);
    }
  }
  // The item of that caption's bank and number; -1 when not listed.
  int IndexOf(const std::string& number) const {
    const Lines numbers = Numbers();
    const auto at = std::find(numbers.begin(), numbers.end(), number);
    return at == numbers.end() ? -1 : static_cast<int>(at - numbers.begin());
  }
  void Tick(int times = 1) {
    for (int i = 0; i < times; ++i) host.Tick();
  }
  // What the instrument received from `first` on.
  Trace Since(size_t first) {
    f.FlushShortMessages();
    return f.TraceSince(first);
  }
  std::string CurrentProgramName() {
    return std::string(reinterpret_cast<const char*>(Synth().Image().At(Z52407::layout::kCurrentProgramOffset)), 24);
  }
  int AuditionNotices(int64_t on) {
    int n = 0;
    for (const auto& notice : f.recorder.Of("audition")) n += notice.a == on;
    return n;
  }

  RemoteSynthFixture f;
  testsupport::CBrowserPageHost host{f.synth.get(), PV_BUNDLE_DIR};
};

}  // namespace browsertest
