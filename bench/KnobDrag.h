#pragma once
// A user's drag of the front panel's first realtime knob (CUTOFF on page A)
// through the X server (XTest), timed from each move of the pointer to the
// knob's changed pixels on the server. The pointer presses on the knob's
// centre and then goes round it, back and forth over part of its sweep, a
// few degrees a step (the knob's drag follows the pointer's angle).

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "tests/plugin/HostDisplay.h"

namespace benchsupport {

// The knob's place on the panel and its size.
constexpr int kKnobX = 111, kKnobY = 23, kKnobSide = 26;

class CKnobDrag {
public:
  // panel: the window the panel fills from its top left.
  CKnobDrag(testsupport::CHostDisplay& display, uint64_t panel) : mDisplay(display), mPanel(panel) {
    mDisplay.ScreenOrigin(mPanel, &mOriginX, &mOriginY);
  }

  // The press on the knob takes the pointer; the drag goes on around it.
  void Press() {
    mDisplay.MovePointer(mOriginX + static_cast<int>(kCentreX), mOriginY + static_cast<int>(kCentreY));
    mDisplay.Button(true);
    PointAt(mDegrees);
  }
  void Release() { mDisplay.Button(false); }

  // One step; the time until the knob's pixels changed, in ms, or a negative
  // number when they did not within 2 s.
  double Step() {
    if (mBefore.empty()) mBefore = KnobPixels();
    if (mDegrees + mStep > kHigh || mDegrees + mStep < kLow) mStep = -mStep;
    mDegrees += mStep;
    const auto start = std::chrono::steady_clock::now();
    PointAt(mDegrees);
    std::vector<uint32_t> now = KnobPixels();
    while (now == mBefore && std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) now = KnobPixels();
    const double ms = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e3;
    if (now == mBefore) return -1.0;
    mBefore = std::move(now);
    return ms;
  }

private:
  static constexpr double kCentreX = kKnobX + kKnobSide / 2.0, kCentreY = kKnobY + kKnobSide / 2.0;
  static constexpr double kRadius = 40.0;
  // The lower left of the sweep, from 7 to 9 o'clock.
  static constexpr double kLow = -150.0, kHigh = -90.0;

  // The knob's corner of the panel, as the server shows it.
  std::vector<uint32_t> KnobPixels() { return mDisplay.Shown(mPanel, kKnobX + kKnobSide, kKnobY + kKnobSide).pixels; }
  // Degrees clockwise from straight up.
  void PointAt(double degrees) {
    const double a = degrees * M_PI / 180.0;
    mDisplay.MovePointer(mOriginX + static_cast<int>(std::lround(kCentreX + kRadius * std::sin(a))),
                         mOriginY + static_cast<int>(std::lround(kCentreY - kRadius * std::cos(a))));
  }

  testsupport::CHostDisplay& mDisplay;
  uint64_t mPanel;
  int mOriginX = 0, mOriginY = 0;
  double mDegrees = kLow, mStep = 6.0;
  std::vector<uint32_t> mBefore;
};

}  // namespace benchsupport
