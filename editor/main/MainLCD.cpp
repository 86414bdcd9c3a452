#include "editor/main/Z52407BackgroundLayer.h"

#include "editor/browsers/BlueBrowserData.h"
#include "editor/controls/FontManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEUtils.h"
#include "editor/shell/TypedNumber.h"
#include "editor/shell/XEUtilsSynth.h"
#include "foundation/HfcSystem.h"
#include "foundation/XEvent.h"
#include "gui/HfcBmp.h"
#include "gui/HfcPopupMenu.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/ISoundSection.h"
#include "model/XEUtils.h"
#include "sections/IRemoteSynth.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr uint32_t kLCDTextColour = 0xff0400fd;
constexpr uint32_t kFocusFrameColour = 0xff0000ff;
constexpr int kProgramsPerBank = 128;
constexpr int kCategoryCount = 8;
// The name parameter of every sound table.
constexpr int32_t kSoundNameParamId = static_cast<int32_t>(0xFFFF0000u);
// A pressed category or bank switch springs back after this long.
constexpr uint32_t kSwitchHoldMs = 100;
// Each program step waits so that a held arrow does not outrun the
// instrument; a typed program waits longer.
constexpr uint32_t kStepPauseMs = 50;
constexpr uint32_t kTypedProgramPauseMs = 100;
// The tempo field's theme cursor while the mouse is down.
constexpr int kTempoCursor = 10;

struct SEditTextField {
  int x, y, w, h;  // h 0: the font's line
  const char* font;
  int characters;
  int id;
  const char* filter;
  int min, max;
};

// A text field of the LCD: a proportional bitmap font over the panel's
// picture, one line, dragged and typed like the instrument's own fields.
CHfcCtrlCharEditText* CreateEditText(const SEditTextField& def) {
  tagHfcBmpFontInfo* font = FontManager::mInstance ? FontManager::mInstance->GetBmpFontInfo(def.font) : nullptr;
  if (!font || !font->bmp) return nullptr;
  tagHfcCtrlCharEditTextParamEx2 r{};
  r.x = def.x, r.y = def.y, r.w = def.w, r.h = def.h ? def.h : font->cellHeight;
  r.font = font->bmp, r.background = BackgroundLayer::GetBaseImage(), r.bgX = def.x, r.bgY = def.y;
  r.lines = 1, r.characters = def.characters;
  r.selectionColor = 0xff6178c2, r.cursorColor = 0xffffffff;
  r.dragFactor = 1.0, r.fineDragFactor = 0.10000000149011612, r.reserved3 = 1;
  r.proportional = true, r.fontInfo = font, r.textColor = kLCDTextColour;
  auto field = std::make_unique<CHfcCtrlCharEditText>();
  if (!field->CreateEx2(&r, def.id, 0)) return nullptr;
  field->mFocusColor = kFocusFrameColour;
  field->SetFocusMergin(1);
  field->GetEngine()->SetInputFilter(def.filter);
  field->SetMinIntValue(def.min, false);
  field->SetMaxIntValue(def.max, false);
  return field.release();
}

void SetText(CHfcControl* control, const std::string& text) {
  if (control) control->SetPtrValue(const_cast<char*>(text.c_str()), true);
}

// A caption of the display whole in the face that holds it within the
// caption's room short of the box's frame, or shortened with a sign: the
// display cuts it unseen.
void SetCaptionFitted(CHfcControl* control, const std::string& text) {
  FontManager* fonts = FontManager::mInstance;
  tagHfcBmpFontInfo* font = fonts ? fonts->GetBmpFontInfo(FontManager::FontName_Geneva9) : nullptr;
  auto* caption = dynamic_cast<CHfcCtrlTextSwitch*>(control);
  if (!font || !caption) {
    SetText(control, text);
    return;
  }
  constexpr int kFrame = 2;
  const FontManager::SFittedText fitted = fonts->FitText(font, text, caption->TextRoom() - kFrame);
  caption->SetFont(fitted.font);
  SetText(caption, fitted.text);
}

// "120", "120.5" (120.50) and "120.05" in hundredths of a BPM: the whole
// number and at most two digits of its decimal fraction; 0 for what cannot
// be read.
int32_t TypedTempo(const char* text) {
  const int64_t whole = TypedNumberOrZero(text);
  int64_t hundredths = 0;
  if (const char* point = std::strchr(text, '.')) {
    int scale = 10;
    for (const char* c = point + 1; scale > 0 && std::isdigit(static_cast<unsigned char>(*c)); ++c, scale /= 10) {
      hundredths += (*c - '0') * scale;
    }
  }
  // Whatever is far outside the tempo range is clamped later; this keeps the
  // arithmetic in range.
  const int64_t tempo = whole * 100 + (whole < 0 ? -hundredths : hundredths);
  return static_cast<int32_t>(std::clamp<int64_t>(tempo, INT32_MIN / 2, INT32_MAX / 2));
}

}  // namespace

bool Z52407BackgroundLayer::CreateMainLCD() {
  auto place = [this](CHfcControl* control) {
    if (!control) return;
    control->mListener = this;
    AddControl(control, false);
    control->Show(false);
  };
  const SEditTextField number{475, 29, 21, 12, FontManager::FontName_ArialB12, 3, kProgramNumberId, "0123456789",
                             0, 127};
  const SEditTextField name{500, 29, 180, 12, FontManager::FontName_ArialB12, 24, kProgramNameId, "0123456789",
                           0, 127};
  place(CreateEditText(number));
  place(CreateEditText(name));

  XEControlCreater factory;
  factory.mBackBmp = GetBaseImage();
  if (CHfcCtrlSwitch* up = factory.CreateSwitch(681, 24, "Switch_Arrow_Up", 1, kProgramUpId, 0)) {
    up->SetIntValue(0, false);
    place(up);
  }
  if (CHfcCtrlSwitch* down = factory.CreateSwitch(681, 37, "Switch_Arrow_Down", 1, kProgramDownId, 0)) {
    down->SetIntValue(0, false);
    place(down);
  }
  constexpr int kLeft = 0;
  place(factory.CreateTextSwitch(498, 55, "DropdownList_Cat_137X13", 1, FontManager::FontName_Geneva9,
                                 kLCDTextColour, kCategorySwitchId, 13, 0, kLeft));
  place(factory.CreateTextSwitch(465, 55, "DropdownList_Bank_25X13", 1, FontManager::FontName_Geneva9,
                                 kLCDTextColour, kBankSwitchId, 10, 0, kLeft));

  const SEditTextField tempo{661, 57, 32, 0, FontManager::FontName_Geneva9, 6, kTempoId, "0123456789.",
                            XEUtils::kMinTempo, XEUtils::kMaxTempo};
  if (CHfcCtrlCharEditText* field = CreateEditText(tempo)) {
    field->mPressCursor = kTempoCursor;
    place(field);
  }
  return true;
}

void Z52407BackgroundLayer::UpdateMainLCD() {
  if (mSynth && mSynth->GetConnecting()) {
    UpdateSoundDisplayNotConnected(mSynth->GetSearching() ? kSearchingText : kConnectingText);
    return;
  }
  if (mSynth && !mSynth->GetConnected()) {
    UpdateSoundDisplayNotConnected(kNotConnectedText);
    return;
  }
  if (IsSongLocked()) {
    UpdateSoundDisplaySeqRunning();
    return;
  }
  UpdateSoundDisplay();
  UpdateTempoEdit();
}

void Z52407BackgroundLayer::UpdateSoundDisplay() {
  if (!mSynth) return;
  const eMode mode = mSynth->GetSoundMode();
  const Z52407::SSoundIndex sound = mSynth->GetCurSound(false);
  const auto bank = static_cast<Z52407::eBankID>(sound.bank);
  if (CHfcControl* number = GetControlById(kProgramNumberId, 0)) {
    number->SetIntValue(sound.program, true);
    SetText(number, XEUtils::GetProgNumberAsString(mSynth, mode, bank, sound.program));
  }
  if (CHfcControl* name = GetControlById(kProgramNameId, 0)) {
    name->SetIntValue(sound.program, true);
    Z52407::ISoundSection* buffer = mSynth->GetEditBuffer(mode);
    SetText(name, buffer ? std::string(buffer->GetParamS(kSoundNameParamId).c_str()) : std::string());
  }
  // Multi mode has no category nor bank to show.
  if (CHfcControl* category = GetControlById(kCategorySwitchId, 0)) {
    const int32_t c = XEUtils::GetCurSoundCategory(mSynth, mode);
    if (c == -1 || mode == eModeMulti) {
      category->Disable(true);
      SetText(category, "");
    } else {
      std::string text;
      XEUtils::GetCategoryName(text, mSynth, mode, c, true);
      category->Enable(true);
      SetCaptionFitted(category, "Category: " + text);
    }
  }
  if (CHfcControl* bankSwitch = GetControlById(kBankSwitchId, 0)) {
    if (sound.bank == Z52407::kSoundIndexNone || mode == eModeMulti) {
      SetText(bankSwitch, "");
      bankSwitch->Disable(true);
    } else {
      SetText(bankSwitch, XEUtils::GetBankName(mSynth, mode, bank).substr(0, 4));
      bankSwitch->Enable(true);
    }
  }
}

void Z52407BackgroundLayer::UpdateSoundDisplaySeqRunning() {
  SetText(GetControlById(kProgramNumberId, 0), "");
  SetText(GetControlById(kProgramNameId, 0), "SEQ Running....");
  SetText(GetControlById(kCategorySwitchId, 0), "");
  SetText(GetControlById(kBankSwitchId, 0), "");
  if (CHfcControl* tempo = GetControlById(kTempoId, 0)) tempo->Disable(true);
}

void Z52407BackgroundLayer::UpdateSoundDisplayNotConnected(const char* why) {
  SetText(GetControlById(kProgramNumberId, 0), "---");
  SetText(GetControlById(kProgramNameId, 0), why);
  for (const int id : {kCategorySwitchId, kBankSwitchId}) {
    if (CHfcControl* control = GetControlById(id, 0)) {
      SetText(control, "");
      control->Disable(true);
    }
  }
  // Blank rather than a placeholder: a disabled field is drawn too faint to
  // read, and the name field already says why nothing is shown.
  if (CHfcControl* tempo = GetControlById(kTempoId, 0)) {
    SetText(tempo, "");
    tempo->Disable(true);
  }
}

void Z52407BackgroundLayer::UpdateTempoEdit() {
  CHfcControl* field = GetControlById(kTempoId, 0);
  if (!field || !mSynth) return;
  if (mSynth->GetMode() != eModeGlobal) field->Enable(true);
  int32_t unused = 0;
  const int32_t tempo = XEUtils::GetTempo(mSynth, unused);
  if (XEUtils::IsClockExternal(mSynth)) {
    SetText(field, "EXT");
    return;
  }
  field->SetIntValue(tempo, true);
  SetText(field, TempoText(tempo));
}

std::string Z52407BackgroundLayer::TempoText(int32_t tempo) {
  if (tempo < XEUtils::kMinTempo) return "---.--";
  char text[16];
  std::snprintf(text, sizeof text, "%03d.%02d", tempo / 100, tempo % 100);
  return text;
}

int Z52407BackgroundLayer::ChangeCurrentSound(Z52407::SSoundIndex& index) {
  if (!mSynth || IsSongLocked()) return 0;
  return mSynth->PutCurSound(index).program;
}

// The steps go through the sounds of the sound mode's bank list in order,
// wrapping from the last bank to the first, and stop at the next sound whose
// bank and number the instrument takes a program change for. One round at
// most: when no other sound qualifies, nothing changes and the current number
// comes back.
int Z52407BackgroundLayer::StepProgram(int direction) {
  if (!mSynth) return 0;
  const eMode mode = mSynth->GetSoundMode();
  const Z52407::SSoundIndex current = mSynth->GetCurSound(true);
  const int banks = XEUtils::GetBankCount(mSynth, mode);
  if (banks <= 0 || current.bank >= banks) return current.program;
  const int total = banks * kProgramsPerBank;
  // No sound selected: the steps begin before the first or after the last program of its bank.
  const int start = current.bank * kProgramsPerBank +
                    (current.program < kProgramsPerBank ? current.program : (direction > 0 ? -1 : kProgramsPerBank));
  for (int step = 1; step < total + (current.program < kProgramsPerBank ? 0 : 1); ++step) {
    const int position = ((start + direction * step) % total + total) % total;
    Z52407::SSoundIndex next{static_cast<uint8_t>(position / kProgramsPerBank),
                             static_cast<uint8_t>(position % kProgramsPerBank)};
    // The list position of a bank is not its id in the program modes.
    Z52407::eBankID bankId = Z52407::eBankNone;
    int32_t program = 0;
    XEUtils::SoundIndex2BankProg(next, &bankId, &program, mode);
    if (!mSynth->IsEnableProgramChangeBank(mode, bankId) || !mSynth->IsEnableProgramChangeProgram(mode, program)) {
      continue;
    }
    ChangeCurrentSound(next);
    SleepCurrentThread(kStepPauseMs);
    return next.program;
  }
  return current.program;
}

int Z52407BackgroundLayer::ProgramNumberInc() { return StepProgram(+1); }
int Z52407BackgroundLayer::ProgramNumberDec() { return StepProgram(-1); }

void Z52407BackgroundLayer::OnProgramNumberChanged(int value) {
  if (!mSynth) return;
  Z52407::SSoundIndex index{mSynth->GetCurSound(true).bank, static_cast<uint8_t>(value)};
  ChangeCurrentSound(index);
}

void Z52407BackgroundLayer::OnProgramNumberTyped(const char* text) {
  if (!mSynth || !text) return;
  // The number is read as it is shown: from the sound mode's bank by its id,
  // counted from 1 in the GM banks.
  const eMode mode = mSynth->GetSoundMode();
  const auto shownBank = static_cast<Z52407::eBankID>(mSynth->GetCurSound(false).bank);
  const int32_t number = std::clamp(XEUtils::GetProgramNumberByString(mSynth, mode, shownBank, text), 0, 127);
  Z52407::SSoundIndex index{mSynth->GetCurSound(true).bank, static_cast<uint8_t>(number)};
  ChangeCurrentSound(index);
  SleepCurrentThread(kTypedProgramPauseMs);
}

void Z52407BackgroundLayer::OnTempoTyped(const char* text) {
  if (mSynth && text) XEUtils::SetTempo(mSynth, TypedTempo(text));
}

void Z52407BackgroundLayer::OnCategorySwitchPressed(CHfcControl* control) {
  if (!mSynth || mCategorySwitchTime != kSwitchReleased || mSynth->GetMode() == eModeGlobal) return;
  control->SetIntValue(1, true);
  mCategorySwitchTime = HfcGetSystemTimeMs();
  if (mBlueBrowserData) mBlueBrowserData->mCategory = XEUtils::GetCurSoundCategory(mSynth, mSynth->GetSoundMode());
  OnCategorySwitch(control);
}

void Z52407BackgroundLayer::OnCategorySwitch(CHfcControl* control) {
  if (!mSynth || !control) return;
  const eMode mode = mSynth->GetSoundMode();
  if (mode == eModeMulti) return;
  CHfcPopupMenu menu;
  if (!menu.Create(0, true)) return;
  for (int i = 0; i < kCategoryCount; ++i) {
    std::string name;
    XEUtils::GetCategoryName(name, mSynth, mode, i, true);
    menu.InsertItem(i, i + 1, name.c_str(), 0);
  }
  const int32_t current = XEUtils::GetCurSoundCategory(mSynth, mode);
  if (current >= 0 && current < kCategoryCount) menu.CheckItem(current, true);
  const int chosen = XEUtils::TrackPopupMenu(&menu, GetRect().left + control->mRect.left,
                                             GetRect().top + control->mRect.bottom, GetWindow());
  if (chosen >= 1 && chosen <= kCategoryCount) OpenBlueBrowser(chosen - 1);
  menu.Destroy();
}

void Z52407BackgroundLayer::OnBankSwitchPressed(CHfcControl* control) {
  if (!mSynth || mBankSwitchTime != kSwitchReleased) return;
  control->SetIntValue(1, true);
  mBankSwitchTime = HfcGetSystemTimeMs();
  // The browser's bank filter is a position in the bank list.
  if (mBlueBrowserData) mBlueBrowserData->mBank = mSynth->GetCurSound(true).bank;
}

// The system's millisecond count wraps: the switches compare the time
// passed since the press, never the press time plus the hold.
void Z52407BackgroundLayer::IdleLCDSwitches() {
  const uint32_t now = HfcGetSystemTimeMs();
  const std::pair<uint32_t*, int> switches[] = {{&mCategorySwitchTime, kCategorySwitchId},
                                                 {&mBankSwitchTime, kBankSwitchId}};
  for (auto [time, id] : switches) {
    if (*time == kSwitchReleased || now - *time <= kSwitchHoldMs) continue;
    if (CHfcControl* control = GetControlById(id, 0)) control->SetIntValue(0, true);
    *time = kSwitchReleased;
    mBlueBrowsersDirty = true;
  }
}
