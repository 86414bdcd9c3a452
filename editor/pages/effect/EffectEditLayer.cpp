#include "editor/pages/effect/EffectEditLayer.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/CTabControl.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "gui/HfcBmp.h"
#include "gui/HfcControl.h"
#include "model/ISoundSection.h"
#include "platform/RunLoop.h"
#include "sections/SoundRecords.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

// The type parameters of IFX1, MFX1 and TFX in each mode's sound section.
constexpr int kProgFXTypeIdBase[3] = {0x400, 0xA00, 0xD00};
constexpr int kCombiFXTypeIdBase[3] = {0x1500, 0x1B00, 0x1E00};
constexpr int kSeqFXTypeIdBase[3] = {0x1400, 0x1A00, 0x1D00};

// Value kinds of the table entries as the page lays them out.
enum : PTYPE {
  kLabel = 0,
  kSubHeading = 1,
  kTitle = 2,
  kFrame = 3,
  kNumber = 5,
  kList = 6,
  kLongList = 7,
  kSwitch = 8,
  kNarrowNumber = 9,
  kTypedNumber = 10,
};

constexpr int kFirstColumnX = 15;
constexpr int kColumnStride = 196;
constexpr int kRowHeight = 20;
constexpr int kLabelHeight = 13;
constexpr int kParamLabelWidth = 83;
// A parameter's own control starts a space past its label's plate: the
// longest names ("Modulation Mode") fill the plate to its last columns.
constexpr int kParamControlLeft = kParamLabelWidth + 2;
constexpr int kSwitchLabelWidth = 120;
constexpr int kSwitchLabelIndent = 18;
constexpr int kHeadingWidth = 188;
constexpr int kTitleWidth = 376;
// Columns a text keeps clear of its frame's right edge.
constexpr int kFrameInset = 2;
constexpr uint32_t kColouredLabelFlag = 0x80;

// A frame's picture and its place relative to the column's left edge x and
// the row's top y, for c columns and r rows: left x - 5, top y + top (+ d
// where the frame's top moves with its row), width 196c + width, height
// 20r + height (- d likewise).
struct SFrameStyle {
  const char* image;
  int top;
  bool movesWithRow;
  int width;
  int height;
};
constexpr SFrameStyle kFrameStyles[] = {
    {"Container_Horizontal_Sub1", 4, false, -3, -1},  // 0
    {"Container_Horizontal_Sub1", 4, false, -1, -1},  // 1
    {"Container_SubTab_Base", 5, true, -3, -1},       // 2
    {"Container_SubTab_Base", 5, true, -1, -1},       // 3
    {"Container_SubTab_Base", 5, false, -3, -1},      // 4
    {"Container_SubTab_Base", 5, false, -1, -1},     // 5
    {"Container_SubTab_Base", 5, false, 0, -1},       // 6
    {"Container_SubTab_Base", 5, false, -3, -3},      // 7
    {"Container_SubTab_Base", 5, false, 0, -3},       // 8
};

// A picture is drawn at most at its own size, and the one-column header is
// one column wide: a header frame over more columns takes the header picture
// of two columns, or of four where three or four are asked.
const char* FrameImage(const SFrameStyle& style, int columns) {
  if (style.image != kFrameStyles[0].image || columns <= 1) return style.image;
  return columns == 2 ? "Container_Horizontal_Sub2" : "Container_Horizontal_Sub4";
}

// A frame over columns of its column at x onwards, of which the table fills
// `filled`: a header over more (some tables give their title bar a column
// they leave empty) ends with the last, rather than stand out over the
// ground beyond the table.
CHfcControl* Frame(XEControlCreater& factory, const SParamDesc& entry, int x, int n, int filled) {
  if (entry.flags >= std::size(kFrameStyles)) return nullptr;
  const SFrameStyle& style = kFrameStyles[entry.flags];
  const int columns = style.image == kFrameStyles[0].image ? std::max(1, std::min(entry.min, filled)) : entry.min;
  const int d = style.movesWithRow && n != 1 ? 2 : 0;
  const int y = kRowHeight * n;
  return factory.CreateStaticBmp(x - 5, y + style.top + d, kColumnStride * columns + style.width,
                                 kRowHeight * entry.max + style.height - d, FrameImage(style, columns), -1);
}

// Whether the entry ends its column: the next entries start the next one.
bool EndsColumn(const SParamDesc& entry) {
  return entry.ptype == kLabel && entry.name && std::string(entry.name) == "\n";
}

std::string ParamLabelText(const SParamDesc& entry) {
  std::string text = entry.name ? entry.name : "";
  if (entry.unit && *entry.unit) text += std::string(" [") + entry.unit + "]";
  return text;
}

// Where the entry's own control starts in its column at x.
int EntryLeft(const SParamDesc& entry, int x) {
  switch (entry.ptype) {
    case kNumber:
    case kList:
    case kLongList:
    case kNarrowNumber:
    case kTypedNumber: return x + kParamControlLeft;
    default: return x;
  }
}

// The entry's own control at (x, y) of the factory's picture, but for a
// frame; null for kinds that have none. A heading or a title takes the room
// its frame leaves it where that is wider than its own.
CHfcControl* EntryControl(XEControlCreater& factory, const SParamDesc& entry, int id, int x, int y, int room) {
  const std::string name = entry.name ? entry.name : "";
  switch (entry.ptype) {
    case kLabel:
      if (name.empty() || name == "\n") return nullptr;
      return factory.CreateLabel(x, y, name, std::max(kHeadingWidth, room), kLabelHeight, 1, 0, 1, -1);
    case kSubHeading: return factory.CreateLabel(x, y, name, kHeadingWidth, kLabelHeight, 2, 0, 1, -1);
    case kTitle: return factory.CreateLabel(x, y, name, std::max(kTitleWidth, room), kLabelHeight, 1, 0, 1, -1);
    case kNumber:
      return factory.CreateHorizontalValueBar(x + kParamControlLeft, y, entry.min, entry.max, entry.def, id, false);
    case kList: return factory.CreateDropdownList(x + kParamControlLeft, y, 4, id);
    case kLongList: return factory.CreateSoundSelector(x + kParamControlLeft, y, 9, 13, id, 0);
    case kSwitch: return factory.CreateSwitch(x, y, id, 0);
    case kNarrowNumber:
      return factory.CreateHorizontalValueBar(x + kParamControlLeft, y, 88, entry.min, entry.max, entry.def, id,
                                              false);
    case kTypedNumber: return factory.CreateTextEdit(x + kParamControlLeft, y, 40, kLabelHeight, id, false);
    default: return nullptr;
  }
}

}  // namespace

EffectEditLayer::EffectEditLayer(Z52407::IRemoteSynth* synth, eMode mode, int slot)
    : EditTabPageLayerBase(synth, mode), mFXSlot(slot) {}

bool EffectEditLayer::Create(CHfcWindow* window) {
  ResourceManager* resources = ResourceManager::GetInstance();
  CHfcBmp* background = resources ? resources->LoadImage(kBackgroundName) : nullptr;
  if (!background) return false;
  {
    CHfcCriticalSectionLock hold(mRebuildLock);
    mRebuildRequested = false;
  }
  if (!CTabPageLayer::Create(CTabPageLayerCreateParam{background->GetWidth(), background->GetHeight(), background},
                             window)) {
    return false;
  }
  StayAdvisedOn(GetFXSection());
  return true;
}

EffectEditLayer* EffectEditLayer::AddToSublevelTab(CTabPageLayer* owner, eMode mode, int slot) {
  if (!owner || !owner->mSublevelTab) return nullptr;
  auto* page = new EffectEditLayer(owner->GetSynth(), mode, slot);
  if (!page->Create(owner->GetWindow())) {
    page->Destroy();
    delete page;
    return nullptr;
  }
  owner->mSublevelTab->AddTabPageLayer(owner->GetWindow(), page);
  page->OnEffectTypeChanged(-1);
  return page;
}

void EffectEditLayer::OnEffectTypeChanged(int) { RequestRebuild(); }

void EffectEditLayer::RequestRebuild() {
  CHfcCriticalSectionLock hold(mRebuildLock);
  mRebuildRequested = true;
  mNeedRefresh = true;
}

bool EffectEditLayer::IsRebuildRequested() {
  CHfcCriticalSectionLock hold(mRebuildLock);
  return mRebuildRequested;
}

Z52407::ISection* EffectEditLayer::GetFXSection(int slot) const {
  Z52407::ISoundSection* sound = mSynth ? mSynth->GetEditBuffer(GetTargetMode()) : nullptr;
  if (!sound) return nullptr;
  switch (slot) {
    case Z52407::eFX_IFX1: return sound->GetIFX1();
    case Z52407::eFX_IFX2: return sound->GetIFX2();
    case Z52407::eFX_IFX3: return sound->GetIFX3();
    case Z52407::eFX_IFX4: return sound->GetIFX4();
    case Z52407::eFX_IFX5: return sound->GetIFX5();
    case Z52407::eFX_MFX1: return sound->GetMFX1();
    case Z52407::eFX_MFX2: return sound->GetMFX2();
    case Z52407::eFX_TFX: return sound->GetTFX();
    default: return nullptr;
  }
}

int EffectEditLayer::GetFXTypeParamId(int slot) const {
  const int* base = nullptr;
  switch (GetTargetMode()) {
    case eModeProgPlay: base = kProgFXTypeIdBase; break;
    case eModeCombiPlay: base = kCombiFXTypeIdBase; break;
    case eModeMulti: base = kSeqFXTypeIdBase; break;
    default: return 0;
  }
  if (slot < Z52407::eFX_MFX1) return base[0] + slot;
  if (slot < Z52407::eFX_TFX) return base[1] + slot - Z52407::eFX_MFX1;
  return base[2];
}

bool EffectEditLayer::OnDestroy() {
  if (mAdvisedSection) UnlinkWithParameter(mAdvisedSection);
  mAdvisedSection = nullptr;
  return CTabPageLayer::OnDestroy();
}

void EffectEditLayer::OnIdleSectionReinitialized(Z52407::ISection* section) {
  if (section) RequestRebuild();
}

void EffectEditLayer::OnRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth* synth, bool on) {
  if (synth && !on) RequestRebuild();
}

void EffectEditLayer::OnRefresh() {
  CHfcCriticalSectionLock hold(mRebuildLock);
  if (mRebuildRequested) {
    // A hidden page keeps its request for when it is shown; so does a page
    // whose controls may be in a handler's call below (a menu or a pause
    // running nested), since the rebuild deletes them.
    if (!IsVisible() || platform::OtherHandlersRunning()) {
      mNeedRefresh = true;
      return;
    }
    Rebuild();
  }
  // Also after a rebuild that made nothing: the removed controls' pixels go.
  EditTabPageLayerBase::OnRefresh();
}

void EffectEditLayer::Rebuild() {
  UnlinkAllControlsWithParam();
  // Through each control's Destroy: a field being typed into drops its text
  // (its parameter may be another one now) and a dragged bar its capture.
  RemoveAllControls(true);
  Z52407::ISection* section = GetFXSection();
  mRebuildRequested = false;
  mLaidOutType = GetParamValue(GetTargetMode(), GetFXTypeParamId(mFXSlot));
  mLaidOutTable = section && ShowsTable();
  mLaidOutReinits = mReinits;
  if (!section) return;
  if (mLaidOutTable) LayOut(section);
  StayAdvisedOn(section);
}

bool EffectEditLayer::LaidOutForCurrentEffect() const {
  return GetFXSection() && mLaidOutType == GetParamValue(GetTargetMode(), GetFXTypeParamId(mFXSlot)) &&
         mLaidOutReinits == mReinits && mLaidOutTable == ShowsTable();
}

void EffectEditLayer::OnSectionReinitialized(Z52407::ISection* section) {
  if (section && section == mAdvisedSection) ++mReinits;
  EditTabPageLayerBase::OnSectionReinitialized(section);
}

void EffectEditLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (!LaidOutForCurrentEffect()) return RequestRebuild();
  EditTabPageLayerBase::OnHfcCtrlIntValueChanged(control, value);
}

void EffectEditLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) {
  if (!LaidOutForCurrentEffect()) return RequestRebuild();
  EditTabPageLayerBase::OnHfcCtrlPtrValueChanged(control, data);
}

bool EffectEditLayer::ShowsTable() const {
  switch (mFXSlot) {
    case Z52407::eFX_IFX2:
    case Z52407::eFX_IFX3:
    case Z52407::eFX_IFX4:
    case Z52407::eFX_IFX5:
    case Z52407::eFX_MFX2:
      return Z52407::GetFXSize(GetParamValue(GetTargetMode(), GetFXTypeParamId(mFXSlot - 1))) < 2;
    default: return true;
  }
}

void EffectEditLayer::LayOut(Z52407::ISection* section) {
  XEControlCreater factory;
  const eMode mode = GetTargetMode();
  auto place = [this](CHfcControl* control) {
    if (!control) return;
    AddControl(control, false);
    control->Show(false);
  };
  // Each control erases itself from the part under it of the last frame
  // laid before it that holds its corner, of the page's background where no
  // frame does: the factory takes that picture, and its place as the origin
  // of the control's. The room a frame leaves a text inside its edge.
  std::vector<const XEStaticBmp*> frames;
  int room = 0;
  const auto onPictureAt = [&](int x, int y) {
    factory.mBackBmp = mBackBmp;
    factory.mOriginX = factory.mOriginY = room = 0;
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
      const tagHfcRect& r = (*it)->mRect;
      if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
      factory.mBackBmp = (*it)->GetBmp();
      factory.mOriginX = r.left, factory.mOriginY = r.top;
      room = r.right - kFrameInset - x;
      break;
    }
  };
  int x = kFirstColumnX;
  int n = 0;
  const uint32_t count = section->GetParamCount();
  // The columns the table fills; a title bar alone (No Effect's) keeps its
  // width, having no table to end with.
  int columns = 1;
  bool table = false;
  for (uint32_t i = 0; i < count; ++i) {
    SParamDesc entry{};
    if (!section->GetParamDescByIndex(i, &entry)) continue;
    if (EndsColumn(entry)) ++columns;
    table = table || (entry.ptype == kFrame && entry.flags < std::size(kFrameStyles) &&
                      kFrameStyles[entry.flags].image != kFrameStyles[0].image);
  }
  if (!table) columns = std::numeric_limits<int>::max();
  for (uint32_t i = 0; i < count; ++i) {
    SParamDesc entry{};
    if (!section->GetParamDescByIndex(i, &entry)) continue;
    const int y = kRowHeight * n + 8;
    if (entry.ptype == kFrame) {
      onPictureAt(-1, -1);
      const int filled = columns - (x - kFirstColumnX) / kColumnStride;
      auto* frame = dynamic_cast<XEStaticBmp*>(Frame(factory, entry, x, n, filled));
      place(frame);
      if (frame) frames.push_back(frame);
      continue;
    }
    // A heading, a title and a frame are their own words: a parameter label
    // under a wide title would show its start again, shortened.
    if (entry.ptype > kFrame) {
      const bool beside = entry.ptype == kSwitch;
      const int left = beside ? x + kSwitchLabelIndent : x;
      onPictureAt(left, y);
      place(factory.CreateLabel(left - factory.mOriginX, y - factory.mOriginY, ParamLabelText(entry),
                                beside ? kSwitchLabelWidth : kParamLabelWidth, kLabelHeight,
                                entry.flags & kColouredLabelFlag ? 7 : 0, 0, 1, -1));
    }
    const int id = section->GetParamIDByIndex(i);
    onPictureAt(EntryLeft(entry, x), y);
    CHfcControl* control =
        EntryControl(factory, entry, id, x - factory.mOriginX, y - factory.mOriginY, room);
    place(control);
    if (control && entry.ptype > kFrame) {
      control->mListener = this;
      LinkControlWithParam(control, mode, id);
      SynchronizeControlWithParam(control, true);
    }
    ++n;
    if (EndsColumn(entry)) {
      x += kColumnStride;
      n = 0;
    }
  }
}

void EffectEditLayer::StayAdvisedOn(Z52407::ISection* section) {
  if (section == mAdvisedSection) return;
  if (mAdvisedSection) UnlinkWithParameter(mAdvisedSection);
  mAdvisedSection = section && LinkWithParameter(section, -1) ? section : nullptr;
}
