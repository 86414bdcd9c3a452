#include "editor/main/Z52407BackgroundLayer.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEUtils.h"
#include "editor/main/IGUIMidiIn.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/CTabPageLayer.h"
#include "gui/HfcBmp.h"
#include "gui/HfcPopupMenu.h"
#include "gui/controls/HfcCtrlKeyboard.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "gui/controls/HfcCtrlWheel.h"
#include "gui/controls/HfcKeyboardLayout.h"
#include "model/ISoundSection.h"
#include "platform/AudioEffectX.h"
#include "sections/IRemoteSynth.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The keys the on-screen keyboard has.
constexpr int kLowestKey = CHfcKeyboardLayout::kFirstNote;
constexpr int kHighestKey = CHfcKeyboardLayout::kFirstNote + CHfcKeyboardLayout::kKeys - 1;
constexpr uint8_t kKeyVelocity = 64;
constexpr uint8_t kModulationCC = 1;
constexpr uint8_t kJoystickDownCC = 2;
constexpr uint8_t kAllSoundOffCC = 120;
constexpr uint8_t kAllNotesOffCC = 123;
constexpr int kPitchBendMax = 16383;
constexpr int kMenuAllSoundOff = 100;
constexpr int kMenuAbout = 101;
// The current track of the multi, and a track's MIDI channel (track t at + 0x100 t).
constexpr int32_t kCurrentTrackParamId = 0x1F00;
constexpr int32_t kTrackChannelParamId = 0x404;

struct SWheelPlace {
  int x, y, start;
};
constexpr SWheelPlace kWheels[2] = {{77, 529, 640}, {101, 529, 0}};  // pitch bend, joystick
constexpr int kWheelFrames = 128;
constexpr int kWheelMax = 1270;
constexpr int kWheelUnitsPerPixel = 10;

// The layout of the keyboard's strip, made once for the process: the
// keyboard control reads its tables for as long as it lives.
CHfcKeyboardLayout* PanelKeyboardLayout(CHfcBmp* strip) {
  static CHfcKeyboardLayout layout;
  static const bool built =
      layout.Build(CHfcKeyboardLayout::GeometryForStrip(strip->GetWidth(), strip->GetHeight()));
  return built ? &layout : nullptr;
}

bool IsKey(int note) { return kLowestKey <= note && note <= kHighestKey; }

}  // namespace

bool Z52407BackgroundLayer::CreateKeyboardControl() {
  ResourceManager* resources = ResourceManager::GetInstance();
  CHfcBmp* strip = resources ? resources->LoadImage("ControllerKeyboard") : nullptr;
  CHfcKeyboardLayout* layout = strip ? PanelKeyboardLayout(strip) : nullptr;
  if (!layout) return false;
  tagHfcCtrlKeyboardParam param = layout->Param(131, 528, strip);
  auto keyboard = std::make_unique<CHfcCtrlKeyboard>();
  if (!keyboard->Create(&param, kKeyboardId, 0)) return false;
  keyboard->mListener = this;
  mKeyboard = keyboard.release();
  AddControl(mKeyboard, false);
  mKeyboard->Show(false);
  return true;
}

bool Z52407BackgroundLayer::CreateWheelControls() {
  ResourceManager* resources = ResourceManager::GetInstance();
  CHfcBmp* strip = resources ? resources->LoadImage("ControllerWheel") : nullptr;
  if (!strip) return false;
  for (int i = 0; i < 2; ++i) {
    const SWheelPlace& wheelPlace = kWheels[i];
    tagHfcCtrlWheelParam param{wheelPlace.x, wheelPlace.y, 0, 0, strip, GetBaseImage(), wheelPlace.x, wheelPlace.y, kWheelFrames,
                               0, kWheelMax, kWheelUnitsPerPixel, wheelPlace.start, 0};
    auto wheel = std::make_unique<CHfcCtrlWheel>();
    if (!wheel->Create(&param, kWheelId, i)) return false;
    wheel->mListener = this;
    mWheels[i] = wheel.release();
    AddControl(mWheels[i], false);
    mWheels[i]->Show(false);
    mWheels[i]->SetIntValue(wheelPlace.start, false);
  }
  // The joystick rests in the middle.
  mWheels[1]->SetIntValue(mWheels[1]->GetMaxIntValue() / 2, true);
  return true;
}

bool Z52407BackgroundLayer::CreateLogoSwitches() {
  XEControlCreater factory;
  factory.mBackBmp = GetBaseImage();
  CHfcCtrlSwitch* logo = factory.CreateSwitch(10, 550, "Image_Logo_TAVO", 2, kLogoId, 0);
  if (!logo) return false;
  logo->mListener = this;
  AddControl(logo, false);
  logo->Show(false);
  return true;
}

// The logo lights while the instrument is connected.
void Z52407BackgroundLayer::UpdateLogoSwitches() {
  CHfcControl* logo = GetControlById(kLogoId, 0);
  if (!logo || !mSynth) return;
  bool connected = false;
  const bool known = mSynth->GetMIDIConnectionState(nullptr, nullptr, nullptr, nullptr, &connected);
  logo->SetIntValue(known && connected ? 1 : 0, true);
}

int Z52407BackgroundLayer::GetPlayChannel() {
  if (!mSynth) return 0;
  switch (mSynth->GetSoundMode()) {
    case eModeCombiPlay:
    case eModeProgPlay:
      return mSynth->GetGlobalChannel() & 0x0F;
    case eModeMulti: {
      Z52407::ISoundSection* multi = mSynth->GetEditBuffer(eModeMulti);
      if (!multi) return 0;
      const int32_t id = kTrackChannelParamId + 0x100 * multi->GetParamI(kCurrentTrackParamId);
      Z52407::ISection* track = nullptr;
      if (!multi->FindSectionByPID(id, &track) || !track) return 0;
      return track->GetParamI(id) & 0x0F;
    }
    default:
      return 0;
  }
}

// The keyboard reports the note, with the top bit while the key goes down.
void Z52407BackgroundLayer::OnKeyboardNote(int value) {
  auto* path = dynamic_cast<IGUIMidiIn*>(mEffect);
  const int note = value & 0x7F;
  if (!path || !IsKey(note)) return;
  const bool down = (static_cast<uint32_t>(value) & 0x80000000u) != 0;
  const auto status = static_cast<uint8_t>((down ? 0x90 : 0x80) | GetPlayChannel());
  path->MidiInFromGUI(status, static_cast<uint8_t>(note), kKeyVelocity);
}

// The joystick's upper half is modulation, its lower half the second
// controller, both rising from 0 in the middle; the wheel is pitch bend.
void Z52407BackgroundLayer::OnWheelMoved(CHfcControl* wheel, int value) {
  if (!wheel || !mSynth) return;
  const int channel = GetPlayChannel();
  wheel->SetIntValue(value, true);
  const int max = wheel->GetMaxIntValue();
  if (max <= 0) return;
  value = std::clamp(value, 0, max);
  uint8_t message[3];
  if (wheel->mSubId == 1) {
    message[0] = static_cast<uint8_t>(0xB0 | channel);
    if (value > max / 2) {
      message[1] = kModulationCC;
      message[2] = static_cast<uint8_t>((2 * value - max) * 127 / max);
    } else {
      message[1] = kJoystickDownCC;
      message[2] = static_cast<uint8_t>(127 - value * 254 / max);
    }
  } else if (wheel->mSubId == 0) {
    const int bend = value * kPitchBendMax / max;
    message[0] = static_cast<uint8_t>(0xE0 | channel);
    message[1] = static_cast<uint8_t>(bend & 0x7F);
    message[2] = static_cast<uint8_t>((bend >> 7) & 0x7F);
  } else {
    return;
  }
  mSynth->MIDIOut(message, 3);
  for (IMIDIReceiver* receiver : mMIDIReceivers) receiver->OnMidiIn(message[0], message[1], message[2]);
}

// MIDI from the instrument moves the keyboard, wheel and joystick; note-ons
// go on to the pages that want them. Data bytes carry 7 bits whatever the
// sender put in the top bit.
void Z52407BackgroundLayer::OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) {
  data1 &= 0x7F;
  data2 &= 0x7F;
  switch (status & 0xF0) {
    case 0x90:
      if (data2 > 0) {
        if (mKeyboard && IsKey(data1)) mKeyboard->SetIntValue(data1 | CHfcCtrlKeyboard::kKeyDown, true);
        for (IMIDIReceiver* receiver : mMIDIReceivers) receiver->OnMidiIn(status, data1, data2);
        break;
      }
      [[fallthrough]];
    case 0x80:
      if (mKeyboard && IsKey(data1)) mKeyboard->SetIntValue(data1, true);
      break;
    case 0xB0:
      if (CHfcCtrlWheel* joystick = mWheels[1]; joystick && (data1 == kModulationCC || data1 == kJoystickDownCC)) {
        const int half = joystick->GetMaxIntValue() / 2;
        const int offset = data1 == kModulationCC ? data2 * half / 127 : (-data2 * half) / 127;
        joystick->SetIntValue(half + offset, true);
      }
      break;
    case 0xE0:
      if (CHfcCtrlWheel* wheel = mWheels[0]) {
        wheel->SetIntValue((data1 | data2 << 7) * wheel->GetMaxIntValue() / kPitchBendMax, true);
      }
      break;
    default:
      break;
  }
}

// A page, and the pages of its lower tab control, each listed once.
void Z52407BackgroundLayer::RegistLayerAsMIDIReceiver(XESynthLayer* layer, bool) {
  if (!layer) return;
  auto add = [this](CHfcWindowLayer* candidate) {
    auto* receiver = dynamic_cast<IMIDIReceiver*>(candidate);
    if (receiver && std::find(mMIDIReceivers.begin(), mMIDIReceivers.end(), receiver) == mMIDIReceivers.end()) {
      mMIDIReceivers.push_back(receiver);
    }
  };
  add(layer);
  auto* page = dynamic_cast<CTabPageLayer*>(layer);
  if (!page || !page->mSublevelTab) return;
  for (int i = 0; i < page->mSublevelTab->GetNumberOfPages(); ++i) add(page->mSublevelTab->GetTabPageLayer(i));
}

void Z52407BackgroundLayer::OnLogoSwitch(CHfcControl* logo) {
  if (!logo) return;
  CHfcPopupMenu menu;
  if (!menu.Create(0, true)) return;
  menu.InsertItem(0, kMenuAllSoundOff, "All Sound Off", 0);
  menu.InsertItem(1, kMenuAbout, ("About " + GetProductName()).c_str(), 0);
  const int chosen =
      XEUtils::TrackPopupMenu(&menu, GetRect().left + logo->mRect.left, GetRect().top + logo->mRect.top, GetWindow());
  // The About box opens on the next tick, after this click has been handled.
  if (chosen != 0 && !mAboutLayer) {
    if (chosen == kMenuAbout) PostCommand({XECommand::kOpenAbout, 0, 0, 0});
    if (chosen == kMenuAllSoundOff) AllSoundOff();
  }
  menu.Destroy();
}

// Every channel of the instrument falls silent, and every note the panel's
// path may hold is released.
void Z52407BackgroundLayer::AllSoundOff() {
  if (mSynth) {
    for (uint8_t channel = 0; channel < 16; ++channel) {
      const uint8_t soundOff[3] = {static_cast<uint8_t>(0xB0 | channel), kAllSoundOffCC, 0};
      const uint8_t notesOff[3] = {static_cast<uint8_t>(0xB0 | channel), kAllNotesOffCC, 0};
      mSynth->MIDIOut(soundOff, 3);
      mSynth->MIDIOut(notesOff, 3);
    }
  }
  if (auto* path = dynamic_cast<IGUIMidiIn*>(mEffect)) {
    for (uint8_t note = 0; note < 128; ++note) path->MidiInFromGUI(0x80, note, 0);
  }
}
