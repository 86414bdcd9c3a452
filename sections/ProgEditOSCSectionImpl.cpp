/*
 * Keeps the oscillator part of the current program and works out how its parameters may be shown
 * and edited. Init binds the section to bytes inside the program image; afterwards
 * PrepareParamDesc takes lists and ranges from PrepareConverters and locks from EnableFlags, both
 * of which read other parameters of the same record. OnParamChanged is the counterpart: it
 * announces the entries whose description depends on the changed one, so a dependency added on one
 * side needs its match on the other. Values leave through SendMIDIParam and arrive through
 * OnRcvMIDIParam, which convert drum-kit codes in opposite directions.
 */
#include "sections/ProgEditOSCSectionImpl.h"

#include <initializer_list>
#include <tuple>

#include "model/Accessors.h"
#include "model/RemoteSynthLayout.h"
#include "sections/IRemoteSynth.h"
#include "sections/ParamRows.h"
#include "sections/ProgEditPcmTable.h"
#include "sections/ProgPlaySectionImpl.h"
#include "sections/ProgramTables.h"

using namespace Z52407;

namespace {

constexpr int32_t kOsc2 = PROGEDITPCM_OSC2_ID_DISTANCE;  // 0x1000
constexpr int32_t kFirstGMKit = 48;
constexpr int32_t kGMKitCodeShift = 96;  // GM kits 48-56 travel as 144-152

bool In(int32_t id, int32_t first, int32_t last) { return id >= first && id <= last; }

// Oscillator 2's ids (0x1300 and up) as oscillator 1's; other ids as they are.
int32_t Osc1Id(int32_t id) { return id >= 0x1300 && id < 0x2000 ? id - kOsc2 : id; }

// Id ranges whose properties follow an oscillator mode the instrument reports.
constexpr std::pair<int32_t, int32_t> kModeFollowers[] = {
    {0x300, 0x324},   {0x1300, 0x1324}, {0x1600, 0x1618}, {0x1700, 0x1704}, {0x1800, 0x181A},
    {0x1900, 0x191A}, {0x1A00, 0x1A21}, {0x1B00, 0x1B06}, {0x1400, 0x1413}, {0x1500, 0x1513},
    {0x1C00, 0x1C09}, {0x1D00, 0x1D20}, {0x1E00, 0x1E06}, {0x1F00, 0x1F05}, {0x2000, 0x2014},
    {0x2100, 0x2114}, {0x2200, 0x2206},
};

}  // namespace

void CProgEditOSCSectionImpl::Init(IHostProxy* host, eMode mode, Z52407CProgPlaySectionImpl* play,
                                   CHUNK_REMOTESYNTH* image) {
  mMono.Init(false);
  mStereo.Init(false);
  auto* synth = dynamic_cast<IRemoteSynth*>(host);
  // Stays null when the host has no remote-instrument face; PrepareConverters then leaves the kit
  // number's descriptor without a list.
  mKits = synth ? synth->GetDrumKitName() : nullptr;
  mPlay = play;
  uint8_t* program = reinterpret_cast<uint8_t*>(image) + layout::kCurrentProgramOffset;
  // Seeded from the record so that the first mode change has a previous mode to compare with; the
  // mode is the low three bits.
  mTableMode = mOscType = program[PROG_OSC_PART] & 7;
  // The whole oscillator part in every mode: both oscillators' rows reach its
  // last byte, so raw copies take all of it.
  BindSection(host, TABLEDESC_PROGEDITPCM, mode, 0, program + PROG_OSC_PART, PROGEDITPCM_SIZE,
              INITCHUNK_PROG().bytes + PROG_OSC_PART);
}

// Fetches the table again only when the mode differs from the one it was fetched for.
// OnParamChanged updates mOscType alone, so the two members can differ until the next call here.
void CProgEditOSCSectionImpl::UpdateOSCType(int32_t mode) {
  if (mode != mTableMode) {
    mTableMode = mode;
    if (mHost) mTable = CParamTable::GetInstance(TABLEDESC_PROGEDITPCM, mHost->GetPMID());
  }
  mOscType = mode;
}

// Reads the stored byte directly, without a descriptor, and gives -1 while no record is bound. A
// byte of 0x0A gives mode 2.
int32_t CProgEditOSCSectionImpl::GetOSCMode() const {
  return mData ? (static_cast<const uint8_t*>(mData)[0] & 7) : -1;
}

// The mode as stored: the mode's own descriptor asks for it while it is prepared.
int32_t CProgEditOSCSectionImpl::Mode() const {
  return GetParamI_AvoidToCallISectionsPrepareParamDesc(0);
}

bool CProgEditOSCSectionImpl::Drums() const { return Mode() == kOscModeDrums; }

void CProgEditOSCSectionImpl::OnReinitialized(SModeChangeInfo*) {
  // The mode is refreshed before the event is posted, so a sink that answers by reading the
  // section meets the new record's mode.
  UpdateOSCType(GetOSCMode());
  PostEvent(kSectionEventReinitialized, 0);
}

void CProgEditOSCSectionImpl::OnParamChanged(int32_t id, eChgSource source) {
  PostEvent(kSectionEventParamValue, id);
  auto props = [this](int32_t first, int32_t last) {
    for (int32_t other = first; other <= last; ++other) PostEvent(kSectionEventParamProps, other);
  };
  auto each = [this](std::initializer_list<int32_t> ids) {
    for (int32_t other : ids) PostEvent(kSectionEventParamProps, other);
  };
  const bool fromInstrument = source == eChgSourceRemoteParam;
  if (id == 0) {
    if (mPlay) mPlay->NotifyParamPropsChanged(0x105);
    PostEvent(kSectionEventParamProps, 0xF05);
    // mOscType still holds the previous mode here. Only a step into or out of Drums counts: Single
    // to Double keeps the multisample number, Double to Drums restarts it because 0x302 then means
    // a kit.
    const int32_t mode = R(0);
    const bool drumsChange = (mode == kOscModeDrums) != (mOscType == kOscModeDrums);
    if (!fromInstrument && drumsChange) {
      // Oscillator 1's multisample or kit number restarts at 0.
      PutParamIEx(0x302, 0, kPutDefault, source);
    }
    // Must follow the comparison above, which would otherwise find no difference.
    mOscType = mode;
    if (fromInstrument) {
      for (const auto& [first, last] : kModeFollowers) props(first, last);
    }
    return;
  }
  // Folding lets one test serve both oscillators: 0x130C becomes 0x30C. Ids from 0x1000 to 0x12FF
  // and from 0x2000 up are not folded, so the tests for those list each id in full.
  const int32_t own = Osc1Id(id);
  if (id == 2) {
    each({6, 7, 5, 9, 8, 10, 0xB, 4, 3});
  } else if (id == 6) {
    each({7});
  } else if (id == 0x200) {
    each({0x203, 0x204});
  } else if (IsOneOf(own, {0x300, 0x306, 0x30C, 0x312})) {
    // A zone's switch governs the five entries after it: 0x306 refreshes 0x307 to 0x30B.
    props(id + 1, id + 5);
  } else if (IsOneOf(own, {0x301, 0x307, 0x30D, 0x313})) {
    // The mono or stereo choice decides which list the number indexes. For 0x301 the start point
    // 0x304 returns to 0 in either case, while the number 0x302 restarts only on a local edit; a
    // reported change leaves it alone.
    each({id + 1, id + 4, id + 3});
    PutParamIEx(id + 3, 0, kPutNotify, source);
    if (!fromInstrument) PutParamIEx(id + 1, 0, kPutDefault, source);
  } else if (IsOneOf(own, {0x302, 0x308, 0x30E, 0x314})) {
    // Another multisample may offer fewer start points, so the start point returns to 0, whatever
    // the source of the change.
    each({id + 3, id + 2});
    PutParamIEx(id + 2, 0, kPutNotify, source);
  } else if (own == 0x323) {
    // This entry and the next limit each other, so a change of one alters the other's range.
    each({id + 1});
  } else if (own == 0x324) {
    each({id - 1});
  } else if (IsOneOf(own, {0x400, 0x500})) {
    each({id + 4, id + 5});
  } else if (own == 0x700) {
    // The routing at 0x700 governs 0x901 to 0x91A; for oscillator 2 the same offsets lead from
    // 0x1700 to 0x1901 to 0x191A.
    props(id + 0x201, id + 0x21A);
  } else if (IsOneOf(id, {0xB04, 0xE04, 0x1204, 0x1B04, 0x1E04, 0x2204})) {
    each({id - 1});
  } else if (IsOneOf(id, {0xB05, 0xE05, 0x1205, 0x1B05, 0x1E05, 0x2205})) {
    each({id + 1});
  } else if (id == 0xF05) {
    each({0xF00});
  } else if (IsOneOf(id, {0x1000, 0x1100, 0x2000, 0x2100})) {
    props(id + 1, id + 0x14);
  } else if (IsOneOf(id, {0x100F, 0x110F, 0x200F, 0x210F})) {
    // Entry 15 of a mixer locks entries 16 and 19 in opposite cases, and entry 17 does the same
    // for 18 and 20; see AmsMixerFlags.
    each({id + 1, id + 4});
  } else if (IsOneOf(id, {0x1011, 0x1111, 0x2011, 0x2111})) {
    each({id + 1, id + 3});
  }
}

const IStringConverter* CProgEditOSCSectionImpl::SampleList(int32_t monoStereo) const {
  if (monoStereo == 0) return &mMono;
  if (monoStereo == 1) return &mStereo;
  return nullptr;
}

// Treats every choice but 0 as stereo, so callers must first rule out values of 2 and above.
// Compressed has the same precondition.
int32_t CProgEditOSCSectionImpl::StartPoints(int32_t monoStereo, int32_t sample) const {
  const uint32_t i = static_cast<uint32_t>(sample);
  return monoStereo == 0 ? mMono.Use2ndStart(i) : mStereo.Use2ndStart(i);
}

bool CProgEditOSCSectionImpl::Compressed(int32_t monoStereo, int32_t sample) const {
  const uint32_t i = static_cast<uint32_t>(sample);
  return monoStereo == 0 ? mMono.IsCompressSample(i) : mStereo.IsCompressSample(i);
}

void CProgEditOSCSectionImpl::PrepareConverters(int32_t id, SParamDesc* desc) const {
  const bool drums = Drums();
  // Turns a numeric entry into a list choice and takes the range from the list; without a list the
  // table's own description stands.
  auto useList = [desc](const IStringConverter* list) {
    if (!list) return;
    desc->ptype = 6;
    desc->converter = const_cast<IStringConverter*>(list);
    std::tie(desc->min, desc->max) = list->Range();
  };
  const int32_t own = Osc1Id(id);
  if (id == 0x302) {
    // The accessor keeps its own kit setting, so it is set at each preparation, before the value
    // is read with this descriptor.
    if (auto* accessor = dynamic_cast<CAcccessorU16SampleNumWithDKIT*>(desc->accessor)) {
      accessor->SetDKITSelectMode(drums);
    }
    useList(drums ? static_cast<const IStringConverter*>(mKits) : SampleList(R(0x301)));
  } else if (IsOneOf(id, {0x308, 0x30E, 0x314, 0x1302, 0x1308, 0x130E, 0x1314})) {
    if (!drums) useList(SampleList(R(id - 1)));
  } else if (IsOneOf(own, {0x304, 0x30A, 0x310, 0x316}) && !drums) {
    // Steps back within the same zone: 0x1310 reads its choice at 0x130D and its number at 0x130E.
    const int32_t monoStereo = R(id - 3), sample = R(id - 2);
    if (monoStereo >= 2) {
      desc->max = 1;
    } else {
      const int32_t points = StartPoints(monoStereo, sample);
      desc->max = points;
      if (points == 0) {
        // With no other start point to choose, the stored value is forced to 0 as well. Preparing
        // a descriptor can therefore write to the record, although this method is const.
        if (desc->accessor && desc->data) {
          static_cast<const IAccessorI*>(desc->accessor)->PutRaw(desc->data, desc->offset, 0);
        }
        desc->flags |= kParamDisabledLocked;
      }
    }
  } else if (IsOneOf(own, {0x305, 0x30B, 0x311, 0x317}) && !drums) {
    const int32_t monoStereo = R(id - 4), sample = R(id - 3);
    if (monoStereo <= 1 && Compressed(monoStereo, sample)) desc->flags |= kParamDisabledLocked;
  }
}

// Finds the mixer the id lies in and its entry number k from 1 to 20: 0x1113 is entry 19 of the
// mixer at 0x1100. Types 0 and 1 show entries 2 to 4, types 2, 3 and 4 a pair each, type 5 entry
// 11, and type 6 entries 12 to 20. Entry 1 is hidden only for type 6.
uint32_t CProgEditOSCSectionImpl::AmsMixerFlags(int32_t id) const {
  for (int32_t m : {0x1000, 0x1100, 0x2000, 0x2100}) {
    const int32_t k = id - m;
    if (k < 1 || k > 20) continue;
    const int32_t type = R(m);
    auto hiddenUnless = [type](int32_t wanted) { return type == wanted ? 0u : kParamHidden; };
    if (k == 1) return type == 6 ? kParamHidden : 0u;
    if (k <= 4) return type > 1 ? kParamHidden : 0u;
    if (k <= 6) return hiddenUnless(2);
    if (k <= 8) return hiddenUnless(3);
    if (k <= 10) return hiddenUnless(4);
    if (k == 11) return hiddenUnless(5);
    if (k <= 15 || k == 17) return hiddenUnless(6);
    if (k == 16) return (R(m + 15) == 1 ? kParamDisabledLocked : 0u) | hiddenUnless(6);
    if (k == 18) return (R(m + 17) == 1 ? kParamDisabledLocked : 0u) | hiddenUnless(6);
    if (type != 6) return kParamHidden;
    // The reverse of entries 16 and 18: these lock when the switch is 0, those when it is 1.
    return R(m + (k == 19 ? 15 : 17)) == 0 ? kParamDisabledLocked : 0u;
  }
  return 0;
}

// The first matching test decides, and ids that match none fall through to the mixer rules, which
// give 0 for ids outside a mixer.
uint32_t CProgEditOSCSectionImpl::EnableFlags(int32_t id) const {
  const bool drums = Drums();
  auto when = [](bool condition) { return condition ? kParamDisabledLocked : 0u; };
  const int32_t own = Osc1Id(id);
  if (IsOneOf(id, {3, 4})) return when(R(2) == 1);
  if (IsOneOf(id, {5, 6, 8, 9, 10, 11})) return when(R(2) == 0);
  if (id == 7) return when(R(2) == 0 || R(6) == 0);
  if (IsOneOf(id, {0x203, 0x404, 0x504, 0x1404, 0x1504})) {
    return when(R(id == 0x203 ? 0x200 : id - 4) >= 12);
  }
  if (IsOneOf(id, {0x204, 0x405, 0x505, 0x1405, 0x1505})) {
    const int32_t wave = R(id == 0x204 ? 0x200 : id - 5);
    return when(wave == 2 || wave == 14);
  }
  if (IsOneOf(id, {0x300, 0x306, 0x30C, 0x312}) || In(id, 0x318, 0x320)) return when(drums);
  if (IsOneOf(own, {0x301, 0x307, 0x30D, 0x313})) {
    return drums ? kParamHidden : when(R(id - 1) == 0);
  }
  // Not hidden in Drums, unlike the other numbers, because it then carries the kit.
  if (id == 0x302) return when(R(0x300) == 0);
  if (In(id, 0x303, 0x305)) return when(drums || R(0x300) == 0);
  if (IsOneOf(id, {0x308, 0x30E, 0x314, 0x1302, 0x1308, 0x130E, 0x1314})) {
    return drums ? kParamHidden : when(R(id - 2) == 0);
  }
  for (int32_t group : {0x306, 0x30C, 0x312}) {
    if (In(id, group + 3, group + 5)) return when(drums || R(group) == 0);
  }
  for (int32_t group : {0x1300, 0x1306, 0x130C, 0x1312}) {
    // Needs no Drums test: PrepareParamDesc locks this whole id range outside Double mode.
    if (In(id, group + 3, group + 5)) return when(R(group) == 0);
  }
  if (In(own, 0x901, 0x91A)) {
    const int32_t routing = R(id >= kOsc2 ? 0x1700 : 0x700);
    return when(routing == 0 || routing == 3);
  }
  if (IsOneOf(id, {0xB03, 0xE03, 0x1203, 0x1B03, 0x1E03, 0x2203})) {
    // The entry below a key point is usable only while that point lies within -99 to 99; 0xB03
    // looks at 0xB04.
    return when(!In(R(id + 1), -99, 99));
  }
  if (IsOneOf(id, {0xB06, 0xE06, 0x1206, 0x1B06, 0x1E06, 0x2206})) {
    return when(!In(R(id - 1), -99, 99));
  }
  if (IsOneOf(id, {0xF03, 0xF04, 0x1F03, 0x1F04})) {
    // Without a play section both values count as 0, which leaves these entries enabled.
    const int32_t bus = mPlay ? mPlay->GetParamI(0x103) : 0;
    const int32_t kitSetting = mPlay ? mPlay->GetParamI(0x105) : 0;
    return when(!(bus == 0 || bus == 6) || (drums && kitSetting != 0));
  }
  if (id == 0xF00) return when(drums && R(0xF05) != 0);
  if (id == 0xF05) return when(!drums);
  return AmsMixerFlags(id);
}

bool CProgEditOSCSectionImpl::PrepareParamDesc(uint32_t index, SParamDesc* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  MarkUnknownProgramValue(mHost, desc);
  const int32_t id = desc->id;
  if (id == -1) return true;
  PrepareConverters(id, desc);
  // These two read each other, so an ordinary read would prepare the descriptors in an endless
  // circle. With 20 at 0x323 and 100 at 0x324, the first gets maximum 100 and the second minimum
  // 20.
  if (id == 0x323 || id == 0x1323) {
    desc->max = GetParamI_AvoidToCallISectionsPrepareParamDesc(id + 1);
  } else if (id == 0x324 || id == 0x1324) {
    desc->min = GetParamI_AvoidToCallISectionsPrepareParamDesc(id - 1);
  }
  // Added to the flags, not assigned, so locks set by PrepareConverters survive.
  desc->flags |= EnableFlags(id);
  // Oscillator 2 takes part only in Double mode.
  if (In(id, 0x1300, 0x21FF) && Mode() != kOscModeDouble) desc->flags |= kParamDisabledLocked;
  return true;
}

void CProgEditOSCSectionImpl::SendMIDIParam(const SParamDesc& desc) {
  if (mMode == eModeNoSend || !mHost || desc.id < 0 || desc.ptype < 5 || desc.ptype > 10 ||
      !desc.accessor) {
    return;
  }
  IRemoteMIDI* link = mHost->GetRemoteMidi();
  if (!link) return;
  // Sends the raw stored form, the same form OnRcvMIDIParam writes back. Kit 50 leaves as 146.
  int32_t value = static_cast<const IAccessorI*>(desc.accessor)->GetRaw(desc.data, desc.offset);
  if (desc.id == 0x302 && Drums() && value >= kFirstGMKit) value += kGMKitCodeShift;
  link->SendParamChange(mMode, desc.id, value);
}

void CProgEditOSCSectionImpl::OnRcvMIDIParam(int32_t id, int32_t value, eChgSource source) {
  SParamDesc desc{};
  if (!GetParamDesc(id, &desc) || (desc.flags & (kParamDisabled | kParamReadOnly)) ||
      desc.ptype < 5 || desc.ptype > 10 || !desc.accessor) {
    return;
  }
  if (id == 0x302 && Drums()) {
    // GM kits arrive as 144-152; codes between the user and GM kits fold
    // into the upper user kits.
    if (value >= 144) {
      // 150 becomes kit 54.
      value -= kGMKitCodeShift;
    } else if (value >= kFirstGMKit) {
      // Keeps the low four bits and adds 32, so the result lies in 32 to 47: code 100 gives 36.
      value = (value & 0x0F) | 0x20;
    }
  }
  // Written straight through the accessor, so the dependent notices must be raised by the call
  // that follows.
  static_cast<const IAccessorI*>(desc.accessor)->PutRaw(desc.data, desc.offset, value);
  OnParamChanged(id, source);
}
