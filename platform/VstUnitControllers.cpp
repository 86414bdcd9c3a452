/*
 * Links attached hardware controllers to a plug-in in both directions: knob turns become parameter
 * changes, and the plug-in's program, name and levels go out to displays and lights. Idle drives
 * the outward path: it asks for the channel, takes a snapshot with Current and has Show send the
 * differences from the previous snapshot. Turn is the inward path; it sends nothing to the lights
 * itself, so they follow at the next Idle. The two share the atomic step sizes.
 */
#include "platform/VstUnitControllers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform {

namespace vstcontrollers {

// Without a step of its own a knob moves a parameter by one of 128 steps.
constexpr float kDefaultStep = 1.0f / 127.0f;
constexpr int32_t kNameLcds = 3;
constexpr int32_t kNumberLcd = 4;
constexpr int32_t kLcdBytes = 8;
constexpr int32_t kFirstKind = 0;
constexpr int32_t kSecondKind = 2;

void PutLcd(IVELMORHOST_velmorvstinterface1& host, MidiRef source, int32_t lcd, const std::string& text) {
  unsigned char bytes[kLcdBytes];
  for (int32_t i = 0; i < kLcdBytes; ++i) {
    const size_t at = static_cast<size_t>(i);
    // Shorter text is padded with blanks and longer text cut, so old characters never remain. The
    // unsigned value matters below: bytes from 0x80 up fail the upper bound and become blanks.
    const unsigned char c = at < text.size() ? static_cast<unsigned char>(text[at]) : ' ';
    // The display shows plain characters only.
    bytes[i] = c >= 0x20 && c < 0x7F ? c : ' ';
  }
  host.SetLcd_velmorvstinterface1(static_cast<int32_t>(source), static_cast<CONSTANT_velmorvstinterface1::LCD_ID>(lcd),
                                  static_cast<CONSTANT_velmorvstinterface1::LCD_COLOR>(0), bytes);
}

}  // namespace vstcontrollers

CVstUnitControllers::CVstUnitControllers(vst2::AEffect* effect) : mEffect(effect) {
  // A knob turned before the first Idle pass already has a usable step.
  for (std::atomic<float>& step : mSteps) step.store(vstcontrollers::kDefaultStep);
}

intptr_t CVstUnitControllers::Send(int32_t opcode, int32_t index, intptr_t value, void* ptr) {
  return mEffect->dispatcher(mEffect, opcode, index, value, ptr, 0.0f);
}

int32_t CVstUnitControllers::Channel() {
  const intptr_t answer = Send(vst2::kEffVendorSpecific, kUnitAskGlobalChannel, kUnitAskGlobalChannelValue);
  // Answers 1 to 16 become channels 0 to 15, so 10 gives 9; anything else falls back to 0.
  return answer >= 1 && answer <= 16 ? static_cast<int32_t>(answer - 1) : 0;
}

void CVstUnitControllers::Attach(int32_t kind, MidiRef source) {
  // Keeps one entry per source; attaching it again starts with shown false, so Idle sends it
  // everything.
  Detach(source);
  mControllers.push_back({source, kind, false});
  if (mChannel < 0) mChannel = Channel();
}

void CVstUnitControllers::Detach(MidiRef source) {
  mControllers.erase(std::remove_if(mControllers.begin(), mControllers.end(),
                                    [&](const SController& c) { return c.source == source; }),
                     mControllers.end());
}

void CVstUnitControllers::Turn(int32_t id, int32_t delta) {
  const int32_t index = id - 1;
  if (index < 0 || index >= kUnitKnobCount || index >= mEffect->numParams || delta == 0) return;
  const float step = mSteps[static_cast<size_t>(index)].load();
  const float value = mEffect->getParameter(mEffect, index) + static_cast<float>(delta) * step;
  // With the default step, -64 detents from 0.5 give about -0.004, which is held at 0.
  mEffect->setParameter(mEffect, index, std::clamp(value, 0.0f, 1.0f));
}

CVstUnitControllers::SShown CVstUnitControllers::Current() {
  SShown now;
  now.program = static_cast<int32_t>(Send(vst2::kEffGetProgram));
  char name[vst2::kProgramNameBytes + 1] = {};
  Send(vst2::kEffGetProgramName, 0, 0, name);
  // Ends the text inside the buffer even if the plug-in filled every byte.
  name[vst2::kProgramNameBytes] = 0;
  now.name = name;
  for (int32_t i = 0; i < kUnitKnobCount && i < mEffect->numParams; ++i) {
    const float level = std::clamp(mEffect->getParameter(mEffect, i), 0.0f, 1.0f);
    // Rounds to the nearest of the levels 0 to 31: 0.5 gives 15.5, hence 16.
    now.levels[static_cast<size_t>(i)] = static_cast<int32_t>(std::lround(level * (kUnitLightLevels - 1)));
  }
  return now;
}

void CVstUnitControllers::Show(SController& controller, const SShown& now, bool everything) {
  IVELMORHOST_velmorvstinterface1& host = *mHost;
  if (everything || now.program != mShown.program || now.name != mShown.name) {
    for (int32_t lcd = 0; lcd < vstcontrollers::kNameLcds; ++lcd) {
      const size_t from = static_cast<size_t>(lcd * vstcontrollers::kLcdBytes);
      // The check keeps substr from throwing when the name ends before this part; a 12-character
      // name fills LCD 1, half of LCD 2 and blanks LCD 3.
      vstcontrollers::PutLcd(host, controller.source, lcd + 1,
                             from < now.name.size() ? now.name.substr(from, vstcontrollers::kLcdBytes) : "");
    }
    char number[16];
    // Clamping to 999 keeps the text at exactly the eight characters one LCD holds.
    std::snprintf(number, sizeof number, "Prog %03d", std::clamp(now.program, 0, 999));
    vstcontrollers::PutLcd(host, controller.source, vstcontrollers::kNumberLcd, number);
    for (int32_t lcd = vstcontrollers::kNumberLcd + 1; lcd <= CONSTANT_velmorvstinterface1::kLcdIdLast; ++lcd) {
      vstcontrollers::PutLcd(host, controller.source, lcd, "");
    }
  }
  for (int32_t i = 0; i < kUnitKnobCount && i < mEffect->numParams; ++i) {
    const size_t at = static_cast<size_t>(i);
    // A new program resends every light, even those whose level stayed the same.
    if (!everything && now.levels[at] == mShown.levels[at] && now.program == mShown.program) continue;
    host.SetLed_velmorvstinterface1(static_cast<int32_t>(controller.source),
                                    static_cast<CONSTANT_velmorvstinterface1::LED_ID>(i),
                                    CONSTANT_velmorvstinterface1::kLedStateFirst, now.levels[at]);
  }
}

bool CVstUnitControllers::Idle() {
  if (mHost == nullptr || mControllers.empty()) return false;
  const int32_t channel = Channel();
  if (channel != mChannel) {
    // Stored before the call, so a refused channel is not tried again at every step.
    mChannel = channel;
    try {
      mHost->SetCombiMIDIChannel_velmorvstinterface1(channel);
    } catch (...) {
      // A controller that does not take the channel keeps its own; the host
      // let go of it in the attempt.
    }
  }
  const SShown now = Current();
  // The program starts at -1 in mShown, so the first pass with a program from 0 up reads the steps
  // too.
  if (now.program != mShown.program) {
    // The steps may differ from one sound to the next.
    for (int32_t i = 0; i < kUnitKnobCount && i < mEffect->numParams; ++i) {
      vst2::VstParameterProperties properties;
      const bool stepped = Send(vst2::kEffGetParameterProperties, i, 0, &properties) != 0 &&
                           (properties.flags & vst2::kParameterUsesFloatStep) != 0 && properties.stepFloat > 0.0f;
      mSteps[static_cast<size_t>(i)].store(stepped ? properties.stepFloat : vstcontrollers::kDefaultStep);
    }
  }
  for (SController& controller : mControllers) {
    if (controller.kind != vstcontrollers::kFirstKind && controller.kind != vstcontrollers::kSecondKind) continue;
    Show(controller, now, !controller.shown);
    controller.shown = true;
  }
  // Replaced only after the loop, so every controller is compared with the same earlier snapshot.
  mShown = now;
  return true;
}

}  // namespace platform
