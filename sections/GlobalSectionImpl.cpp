/*
 * Presents the global record as parameters and passes the settings that concern the host on to it.
 * Init binds the record and fills the category names; OnReinitialized then pushes the channel,
 * clock source and bank map, and OnParamChanged pushes the clock source or bank map again after an
 * edit. PrepareParamDesc redirects rows that have no place in the record: category names and the
 * category page go to members here, and arpeggiator rows borrow the descriptor of another section,
 * picked by the host's virtual mode.
 */
#include "sections/GlobalSectionImpl.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/RemoteSynthLayout.h"
#include "model/XEUtils.h"
#include "sections/ArpPatSectionImpl.h"
#include "sections/GlobalTables.h"
#include "sections/RTCSectionImpl.h"

namespace {

namespace layout = Z52407::layout;

constexpr uint32_t kIdCategoryPage = 0x88000000;
constexpr uint32_t kIdProgramCategory = 0x90000000;
constexpr uint32_t kIdCombiCategory = 0x90000100;
constexpr uint32_t kIdClockSource = 0x80000403;
constexpr uint32_t kIdBankMap = 0x80000200;
constexpr uint32_t kIdStandaloneSwitch = 0x80000402;
constexpr uint32_t kFirstHiddenScaleNote = 0x81000180;
constexpr uint32_t kLastHiddenScaleNote = 0x81000183;
constexpr int32_t kArpPage = 0x5400;
constexpr int32_t kArpPattern = 0x5400;
constexpr int32_t kArpAB = 0x16;  // of the arpeggio-pattern section

// Settings the editor shows but never changes.
constexpr uint32_t kAlwaysDisabled[] = {
    0x80000104, 0x80000106, 0x80000107, 0x80000108, 0x80000109, 0x80000204, 0x80000400,
    0x80000405, 0x80000406, 0x8000040B, 0x8000040D, 0x8000040E, 0x8000040F, 0x80000410,
    0x80000411, 0x80000412,
};

// The arpeggiator ids and the id each reaches: program play, program edit,
// combination A and B (combination play), A and B (combination edit), multi A
// and B.
struct SArpRedirect {
  int32_t id;
  int32_t target[8];
};
constexpr SArpRedirect kArpRedirects[] = {
    {0x5400, {0x300, 0x300, 0x300, 0x400, 0x300, 0x400, 0x200, 0x300}},
    {0x5401, {0x301, 0x301, 0x301, 0x401, 0x301, 0x401, 0x201, 0x301}},
    {0x5402, {0x302, 0x302, 0x302, 0x402, 0x302, 0x402, 0x202, 0x302}},
    {0x5406, {0x306, 0x306, 0x306, 0x406, 0x306, 0x406, 0x206, 0x306}},
    {0x5407, {0x307, 0x307, 0x307, 0x407, 0x307, 0x407, 0x207, 0x307}},
    {0x5408, {0x308, 0x308, 0x308, 0x408, 0x308, 0x408, 0x208, 0x308}},
    {0x5409, {0x309, 0x309, 0x309, 0x409, 0x309, 0x409, 0x209, 0x309}},
    {0x5413, {0x203, 0x203, 0x203, 0x203, 0x203, 0x203, 0x103, 0x103}},
    {0x5414, {0x204, 0x204, 0x204, 0x204, 0x204, 0x204, 0x104, 0x104}},
    {0x5415, {0x205, 0x205, 0x205, 0x205, 0x205, 0x205, 0x105, 0x105}},
    {0x5410, {0x200, 0x200, 0x200, 0x200, 0x200, 0x200, 0x100, 0x100}},
    {0x5411, {0x201, 0x201, 0x201, 0x201, 0x201, 0x201, 0x101, 0x101}},
};

// Compared as unsigned because ids from 0x80000000 up are negative as int32_t.
bool IsHiddenScaleNote(int32_t id) {
  const uint32_t u = static_cast<uint32_t>(id);
  return u >= kFirstHiddenScaleNote && u <= kLastHiddenScaleNote;
}

}  // namespace

// The section pointers and the image are kept, not copied, so they must stay valid while this
// section is in use.
void CGlobalSectionImpl::Init(IHostProxy* host, Z52407CRTCSectionImpl* rtc,
                              CArpPatSectionImpl* arpPattern, Z52407::ISection* progPlay,
                              Z52407::ISection* progEdit, Z52407::ISection* combination,
                              Z52407::ISection* multi, Z52407::CHUNK_REMOTESYNTH* image) {
  mRtc = rtc;
  mArpPattern = arpPattern;
  mProgPlay = progPlay;
  mProgEdit = progEdit;
  mCombination = combination;
  mMulti = multi;
  mImage = image;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(image);
  mPatterns.Init(bytes + layout::kArpPatternOffset, layout::kUserArpPatternCount);
  BindSection(host, Z52407::TABLEDESC_GLOBAL, eModeGlobal, 0, bytes + layout::kGlobalOffset,
              GLOBAL_RECORD_SIZE, Z52407::INITCHUNK_GLOBAL());
  mExtControl.Init(host, bytes + EXTCONTROL_SETS_OFFSET, this);
  // Names are fixed-width fields: blanks first, so that a shorter name ends up padded and not
  // zero-terminated.
  std::memset(mCategoryNames, ' ', sizeof(mCategoryNames));
  for (uint32_t k = 0; k < kCategoryNames; ++k) {
    std::string name;
    // Entries from 8 up are combination categories: k = 10 asks for combination category 2, which
    // PrepareParamDesc finds again at 8 + 2 for id 0x90000102.
    XEUtils::GetCategoryName(name, nullptr, k < 8 ? eModeProgPlay : eModeCombiPlay,
                             static_cast<int32_t>(k % 8), true);
    std::memcpy(mCategoryNames[k], name.data(), std::min<size_t>(name.size(), kNameLength));
  }
  mCategoryPage = 0;
}

// Needs a host and a bound record, which OnReinitialized checks first. One byte holds both
// settings: bits 1-3 the clock source, bit 4 the bank map. A byte of 0x14 gives clock source 2 and
// bank map 1.
void CGlobalSectionImpl::SendClockAndBankMap() {
  const uint8_t bits = Record()[layout::kClockBankMapOffset];
  mHost->SetExtCtlState((bits >> 1) & 7);
  mHost->SetBankMap(static_cast<BankMap>((bits >> 4) & 1));
}

void CGlobalSectionImpl::OnReinitialized(Z52407::SModeChangeInfo* info) {
  PostEvent(kSectionEventReinitialized, 0);
  // The event above goes out regardless; everything from here on reads the record or calls the
  // host.
  if (!mHost || !mData) return;
  if (mRtc) mRtc->OnReinitialized(info);
  mExtControl.OnReinitialized(nullptr);
  // The stored byte may exceed the last set; Select clamps it, so 200 selects set 127.
  mExtControl.PutCurSel(Record()[EXTCONTROL_SELECTION_OFFSET]);
  SendClockAndBankMap();
  // A corrupt record must not name a channel the MIDI messages cannot carry.
  const int32_t channel = std::min<int32_t>(Record()[layout::kGlobalChannelOffset], 15);
  // The MIDI link may be absent; the host is told the channel either way.
  if (Z52407::IRemoteMIDI* link = mHost->GetRemoteMidi()) link->SetGlobalChannel(channel);
  mHost->SetGlobalChannel(channel);
}

void CGlobalSectionImpl::OnParamChanged(int32_t id, eChgSource) {
  PostEvent(kSectionEventParamValue, id);
  // The pattern number has changed, so the arpeggio-pattern section has to update its selection
  // too.
  if (id == kArpPattern && mArpPattern) mArpPattern->APATUpdateSel();
  if (mHost && mData &&
      (static_cast<uint32_t>(id) == kIdClockSource || static_cast<uint32_t>(id) == kIdBankMap)) {
    const uint8_t bits = Record()[layout::kClockBankMapOffset];
    // The two settings share a byte, but only the edited one is sent.
    if (static_cast<uint32_t>(id) == kIdClockSource) mHost->SetExtCtlState((bits >> 1) & 7);
    else mHost->SetBankMap(static_cast<BankMap>((bits >> 4) & 1));
  }
}

int32_t CGlobalSectionImpl::PutParamIEx(int32_t id, int32_t value, uint32_t flags,
                                        eChgSource source) {
  // Refuses writes to the four hidden scale notes before they reach the record; PutParamSEx does
  // the same for text.
  if (IsHiddenScaleNote(id)) return 0;
  return CSectionImplBaseT::PutParamIEx(id, value, flags, source);
}

std::string CGlobalSectionImpl::PutParamSEx(int32_t id, const char* text, uint32_t flags,
                                            eChgSource source) {
  if (IsHiddenScaleNote(id)) return mathutl::makemultisz("", "");
  return CSectionImplBaseT::PutParamSEx(id, text, flags, source);
}

// Fills desc from the section that really holds the value, then gives it back the id that was
// asked for. Returns false, making the row unavailable, without a matching row, a host, a handled
// mode or a target section. In multi mode with arpeggiator B, id 0x5400 uses column 7 and so reads
// the multi's 0x300.
bool CGlobalSectionImpl::PrepareArpeggiator(SParamDesc* desc) const {
  const int32_t id = desc->id;
  const SArpRedirect* row = nullptr;
  for (const SArpRedirect& r : kArpRedirects)
    if (r.id == id) row = &r;
  if (!row || !mHost) return false;
  // A or B matters only for combinations and multis; the program modes have one column each.
  const bool arpB = mArpPattern && mArpPattern->GetParamI(kArpAB) != 0;
  Z52407::ISection* target = nullptr;
  int32_t column = -1;
  switch (mHost->GetRemoteVirtualMode()) {
    case eModeCombiPlay: target = mCombination; column = arpB ? 3 : 2; break;
    case eModeCombiEdit: target = mCombination; column = arpB ? 5 : 4; break;
    case eModeProgPlay: target = mProgPlay; column = 0; break;
    case eModeProgEdit: target = mProgPlay; column = 1; break;
    case eModeMulti: target = mMulti; column = arpB ? 7 : 6; break;
    default: return false;
  }
  if (!target || !target->GetParamDesc(row->target[column], desc)) return false;
  // GetParamDesc has put the target's id here; callers must keep seeing the arpeggiator id.
  desc->id = id;
  if (id == kArpPattern) {
    // The pattern row swaps the target's text conversion and range for those of mPatterns, which
    // Init set up over the user patterns in the image.
    desc->ptype = 6;
    desc->converter = const_cast<CStringConverterEnumArppat*>(&mPatterns);
    const auto range = mPatterns.Range();
    desc->min = range.first;
    desc->max = range.second;
  }
  return true;
}

bool CGlobalSectionImpl::PrepareParamDesc(uint32_t index, SParamDesc* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  const uint32_t id = static_cast<uint32_t>(desc->id);
  if (id >= kIdProgramCategory && id < kIdProgramCategory + 8) {
    // The names lie outside the record, so data points straight at the field and the table's
    // offset is cleared. The cast is needed because this method is const while desc->data is
    // writable.
    desc->data = const_cast<char*>(mCategoryNames[id - kIdProgramCategory]);
    desc->offset = 0;
  } else if (id >= kIdCombiCategory && id < kIdCombiCategory + 8) {
    desc->data = const_cast<char*>(mCategoryNames[8 + id - kIdCombiCategory]);
    desc->offset = 0;
  } else if (id == kIdCategoryPage) {
    desc->data = const_cast<uint8_t*>(&mCategoryPage);
    desc->offset = 0;
  } else if ((desc->id & ~0xFF) == kArpPage) {
    // Returns directly, so a failed redirect makes the whole call fail, and the flag rules below
    // apply only to the other rows.
    return PrepareArpeggiator(desc);
  }
  if (std::find(std::begin(kAlwaysDisabled), std::end(kAlwaysDisabled), id) !=
      std::end(kAlwaysDisabled)) {
    desc->flags |= kParamDisabled;
  }
  // This switch is disabled only while the host reports stand-alone operation, unlike the fixed
  // list above.
  if (id == kIdStandaloneSwitch && mHost && mHost->GetStandAlone()) desc->flags |= kParamDisabled;
  if (IsHiddenScaleNote(desc->id)) desc->flags |= kParamHidden;
  return true;
}
