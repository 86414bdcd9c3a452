#pragma once
// The main window over a connected simulated instrument, for the panel's
// LCD, keyboard, wheels and logo: what a control shows, what reached the
// instrument, and a wait that ticks the editor until the panel shows what
// is wanted.

#include "tests/editor/main/PanelFixture.h"

#include "gui/HfcControl.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace paneltest {

class FrontPanelTest : public PanelTest {
protected:
  void SetUp() override {
    PanelTest::SetUp();
    ASSERT_TRUE(f.synth->Connect(false, false));
    Tick();
  }

  CHfcControl* Control(int id, int subId = 0) { return main.GetControlById(id, subId); }
  // The text a control shows; empty without one.
  std::string Text(int id) {
    CHfcControl* control = Control(id);
    const char* text = control ? static_cast<const char*>(control->GetPtrValue()) : nullptr;
    return text ? text : "";
  }
  // Ticks the editor until the condition holds (10 s at most).
  bool TickUntil(const std::function<bool()>& done) {
    return RemoteSynthFixture::Pump([&] {
      Tick();
      return done();
    });
  }
  // The channel messages the instrument received from `first` on, once
  // everything sent before has arrived.
  std::vector<std::vector<uint8_t>> ReceivedSince(size_t first) {
    f.FlushShortMessages();
    const auto all = f.instrument->Received();
    std::vector<std::vector<uint8_t>> out;
    for (auto m = all.begin() + static_cast<long>(first); m != all.end(); ++m) {
      if (!m->empty() && (*m)[0] >= 0x80 && (*m)[0] < 0xF0) out.push_back(*m);
    }
    return out;
  }
  // A stored program's name, padded as the instrument keeps it.
  void NameProgram(int bank, int program, const std::string& name) {
    uint8_t* record = f.synth->GetProgramFromStorage(static_cast<Z52407::eBankID>(bank), program)->bytes;
    std::memset(record, ' ', 24);
    std::memcpy(record, name.data(), std::min<size_t>(name.size(), 24));
  }
};

}  // namespace paneltest
