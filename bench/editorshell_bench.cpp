// The editor's idle tick on a busy page: 300 controls (knobs, text fields and
// check boxes) bound to 300 parameters of one section, 1,000 notices of
// changed values queued since the last tick (every parameter changed, many
// more than once), then the tick that handles them, redraws the changed
// controls and flushes a window of 1000 x 600 pixels. The counter
// fraction_of_tick compares the tick with the 1/60 s between two ticks.

#include "bench/EditorBenchWindow.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEKnob.h"
#include "editor/shell/XESynthLayer.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "gui/HfcWindow.h"
#include "tests/editor/shell/FakeSection.h"
#include "tests/gui/BmpFixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using editorbench::kHeight;
using editorbench::kWidth;
constexpr int kControls = 300;
constexpr int kNotices = 1000;

class CPage : public XESynthLayer {
public:
  CPage() : XESynthLayer(nullptr) {}
};

void BM_IdleTickOfABoundPageAfterNotices(benchmark::State& state) {
  editorbench::CWindow w;
  {
    CHfcWindow& window = w.window;
    auto background = guitest::Filled(kWidth, kHeight, 0xFF9AA4B4);
    XEControlCreater factory;
    factory.mBackBmp = background.get();
    shelltest::CFakeSection section;
    CPage page;
    page.Create(0, 0, kWidth, kHeight, &window);
    page.mBackBmp = background.get();
    for (int n = 0; n < kControls; ++n) {
      const int x = 10 + (n % 20) * 49;
      const int y = 10 + (n / 20) * 39;
      CHfcControl* control = nullptr;
      if (n % 6 < 3) {
        control = factory.CreateKnob(x, y, 0, 127, 0, false, 3, n, false);
      } else if (n % 6 < 5) {
        control = factory.CreateTextEdit(x, y, 40, 13, n, false);
      } else {
        control = factory.CreateCheckBox(x, y, n, 0);
      }
      section.Add(n, 0, n % 6 == 5 ? 1 : 127);
      control->mListener = &page;
      page.AddControl(control, false);
      page.LinkControlWithParam(control, &section, n);
      page.SynchronizeControlWithParam(control, true);
    }
    page.Show(false);
    page.mNeedRefresh = true;
    page.Idle(16);
    window.FlushUpdateRect();

    double seconds = 0;
    int round = 0;
    for (auto _ : state) {
      ++round;
      for (int k = 0; k < kNotices; ++k) section.Panel(k % kControls, (k + round) % 2 == 0 ? k % 128 : 127 - k % 128);
      const auto start = std::chrono::steady_clock::now();
      page.Idle(16);
      window.FlushUpdateRect();
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.SetIterationTime(elapsed);
      seconds += elapsed;
    }
    state.counters["fraction_of_tick"] = seconds / static_cast<double>(state.iterations()) * 60.0;
    page.RemoveAllControls(true);
    page.Destroy();
    window.OnDestroy();
  }
}
BENCHMARK(BM_IdleTickOfABoundPageAfterNotices)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
