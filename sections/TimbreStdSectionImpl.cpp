/*
 * Handles one timbre or track: its parameters, the program it plays and the controllers it lets
 * through. The record gives the values, the owner finds parameters that live elsewhere, and the
 * host supplies the program and drum kit records that decide how the bus select and the kit buses
 * behave. Reinitialising, or changing a filter switch, rebuilds the controller filter, which
 * IsEnableControlChange then reads with a single atomic load. Init must come first, as it sets the
 * record, owner and timbre number the rest relies on.
 */
#include "sections/TimbreStdSectionImpl.h"

#include "model/Accessors.h"
#include "model/RemoteSynthLayout.h"
#include "model/XEUtils.h"
#include "sections/RTCSectionImpl.h"

namespace {

namespace layout = Z52407::layout;

constexpr int32_t kSubDelay = 0x0F;
constexpr int32_t kSubNote = 0x10;
constexpr int32_t kSubSync = 0x11;
constexpr int32_t kSubTimes = 0x12;
constexpr int32_t kSubFxControlBus = 0x35;
constexpr int32_t kSubSend1 = 0x36;
constexpr int32_t kSubSend2 = 0x37;
constexpr int32_t kSubFirstKnobSwitch = 0x1C;
constexpr int32_t kSubPedalSwitch = 0x26;
constexpr int32_t kSubAllOthers = 0x28;
constexpr int32_t kIdFootSwitchAssign = static_cast<int32_t>(0x8000010C);
constexpr int32_t kIdFootPedalAssign = static_cast<int32_t>(0x8000010D);
constexpr uint32_t kOscModeByte = 640;
constexpr uint32_t kFirstSampleByte = 640 + 98;
constexpr int32_t kLastFilteredController = 95;

// The controller each foot-switch and foot-pedal function sends (-1: none),
// by its position in the global section's lists.
constexpr int8_t kFootSwitchControllers[] = {
    -1, 82, 65, 66, 67, 64, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 16,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
constexpr int8_t kFootPedalControllers[] = {
    -1, -1, 4, 5, 7, 8, 10, 11, 12, 13, 93, 91, 1, 2, 16, 18,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// A position outside the list, including the -1 that GetGlobalParameter gives on failure, means no
// controller.
int32_t ControllerOf(const int8_t* list, size_t count, int32_t position) {
  return position >= 0 && static_cast<size_t>(position) < count ? list[position] : -1;
}

// A drum program's kit: the first multisample field of oscillator 1 read
// with the drum-kit mapping. The accessor is this function's own, so no
// other reader can switch its mapping.
int32_t KitOfProgram(const Z52407::CHUNK_PROG* program) {
  // The lambda runs once, on the first call, so the mapping is set before a field is read and is
  // not touched again.
  static const auto* field = [] {
    static CAcccessorU16SampleNumWithDKIT accessor(0, 0, 13);
    accessor.SetDKITSelectMode(true);
    return &accessor;
  }();
  return field->GetRaw(program->bytes, kFirstSampleByte);
}

}  // namespace

void CTimbreStdSectionImpl::Init(IHostProxy* host, const TABLEDESC& table, eMode code,
                                 int32_t idBase, void* record, uint32_t size,
                                 const void* initImage, Z52407::ISection*,
                                 Z52407CRTCSectionImpl* rtc, Z52407::ISoundSection* owner,
                                 int32_t timbre) {
  BindSection(host, table, code, idBase, record, size, initImage);
  mRtc = rtc;
  mOwner = owner;
  mTimbre = timbre;
  // The solo switch lives in this object, not in the record, so binding a record does not set it.
  mSolo = 0;
}

int32_t CTimbreStdSectionImpl::GetGlobalParameter(int32_t id) const {
  Z52407::ISection* section = nullptr;
  if (!mOwner || !mOwner->FindSectionByPID(id, &section) || !section) return -1;
  return section->GetParamI(id);
}

void CTimbreStdSectionImpl::PutParamPropsChangedForTimbreParam(int32_t id) {
  Z52407::ISection* section = nullptr;
  if (!mOwner || !mOwner->FindSectionByPID(id, &section)) return;
  if (auto* timbre = dynamic_cast<CTimbreStdSectionImpl*>(section)) timbre->PostPropsChanged(id);
}

void CTimbreStdSectionImpl::OnParamChangedForTimbreProgNum(int32_t id, int32_t, int32_t,
                                                           eChgSource source) {
  OnParamChanged(id, source);
}

int32_t CTimbreStdSectionImpl::GetParamI(int32_t id) const {
  const int32_t value = CSectionImplBaseT::GetParamI(id);
  // A bus select of 0 counts only for a drum program. With other programs a stored 0 reads as 1,
  // so the tests in PrepareParamDesc that compare the bus with 0 hold for drums alone.
  if ((id & 0xFF) == kSubBus && value == 0 && GetCurTimbreProgOscMode(id) != kOscModeDrums) return 1;
  return value;
}

int32_t CTimbreStdSectionImpl::PutParamIEx(int32_t id, int32_t value, uint32_t flags,
                                           eChgSource source) {
  if ((id & 0x7F) != kSubProgram) return CSectionImplBaseT::PutParamIEx(id, value, flags, source);
  const int32_t old = GetParamI_AvoidToCallISectionsPrepareParamDesc(id);
  // The base call is kept from notifying because the next line reports the program change itself,
  // with the old and new numbers; leaving the flag in would risk a second notice.
  const int32_t result = CSectionImplBaseT::PutParamIEx(id, value, flags & ~kPutNotify, source);
  if (flags & kPutNotify) OnParamChangedForTimbreProgNum(id, value, old, source);
  return result;
}

void CTimbreStdSectionImpl::OnRcvMIDIParam(int32_t id, int32_t value, eChgSource source) {
  if ((id & 0x7F) != kSubProgram) {
    CSectionImplBaseT::OnRcvMIDIParam(id, value, source);
    return;
  }
  const int32_t old = GetParamI_AvoidToCallISectionsPrepareParamDesc(id);
  SParamDesc desc{};
  if (!GetParamDesc(id, &desc) || (desc.flags & (kParamDisabled | kParamReadOnly)) ||
      desc.ptype == 0 || desc.ptype == 4 || !desc.accessor) {
    return;
  }
  // Numbers from 768 up are stored 128 lower: 768 becomes 640, while 767 stays as it is.
  const int32_t stored = static_cast<const IAccessorI*>(desc.accessor)
                             ->PutRaw(desc.data, desc.offset, value > 767 ? value - 128 : value);
  OnParamChangedForTimbreProgNum(id, stored, old, source);
}

void CTimbreStdSectionImpl::OnReinitialized(Z52407::SModeChangeInfo*) {
  PostEvent(kSectionEventReinitialized, 0);
  // The filter is derived from switches in the record, so new contents need a new filter.
  // SetupControlChangeFilter uses just the page of the id; timbre 3 with a base of 0x500 passes
  // 0x800.
  SetupControlChangeFilter(GetTimbre0ParamIdBase() + 0x100 * mTimbre);
}

void CTimbreStdSectionImpl::OnParamChanged(int32_t id, eChgSource) {
  PostEvent(kSectionEventParamValue, id);
  const int32_t page = Page(id);
  const int32_t sub = id & 0xFF;
  if (sub == kSubChannel && mRtc) {
    mRtc->ResetStat(1);
  } else if (sub == kSubSync) {
    // Sync decides whether delay or note and times are usable, so the three descriptors are
    // announced anew.
    for (int32_t s : {kSubDelay, kSubNote, kSubTimes}) PostEvent(kSectionEventParamProps, page + s);
  } else if (sub >= kSubFirstFilter && sub <= kSubLastFilter) {
    SetupControlChangeFilter(id);
  } else if (sub == kSubBus) {
    // The run from 0x35 to the last kit bus takes in both sends; PrepareParamDesc derives their
    // disabled state from the bus select.
    for (int32_t s = kSubFxControlBus; s <= kSubLastKitBus; ++s) {
      PostEvent(kSectionEventParamProps, page + s);
    }
  } else if (sub == kSubStatus) {
    PostEvent(kSectionEventParamProps, page + 0x05);
    PostEvent(kSectionEventParamProps, page + 0x06);
  }
}

bool CTimbreStdSectionImpl::PrepareParamDesc(uint32_t index, SParamDesc* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  // Parameters with this flag are read and written in mSolo rather than in the record, and they
  // skip the rules below.
  if (desc->flags & 0x10) {
    desc->data = const_cast<uint8_t*>(&mSolo);
    desc->offset = 0;
    return true;
  }
  const int32_t page = Page(desc->id);
  const int32_t sub = desc->id & 0xFF;
  bool disabled = false;
  if (sub == kSubDelay) {
    disabled = GetParamI(page + kSubSync) == 1;
  } else if (sub == kSubNote || sub == kSubTimes) {
    disabled = GetParamI(page + kSubSync) == 0;
  } else if (sub == 0x05 || sub == 0x06) {
    disabled = GetParamI(page + kSubStatus) != ExternalStatus();
  } else if (sub == kSubFxControlBus) {
    disabled = GetParamI(page + kSubBus) == 0;
  } else if (sub == kSubSend1 || sub == kSubSend2) {
    const int32_t bus = GetParamI(page + kSubBus);
    // A bus of 2-6 shuts off the sends; 0, 1 and values from 7 up leave them usable.
    disabled = bus >= 2 && bus <= 6;
  } else if (sub >= kSubFirstKitBus && sub <= kSubLastKitBus) {
    // A kit bus is usable while the bus select is 0 and at least one key of the kit goes to that
    // bus. The first kit bus parameter asks for bus 1.
    disabled = GetParamI(page + kSubBus) != 0 ||
               (GetCurTimbreProgOscMode(desc->id) == kOscModeDrums &&
                !KitUsesBus(desc->id, sub - kSubFirstKitBus + 1));
  }
  if (disabled) desc->flags |= kParamDisabled | kParamReadOnly;
  return true;
}

void CTimbreStdSectionImpl::SetupControlChangeFilter(int32_t id) {
  const int32_t page = Page(id);
  // covered marks the controllers that have a switch of their own, enabled those whose switch is
  // on. Where several switches share a controller, one that is on is enough.
  std::array<uint32_t, 4> covered{}, enabled{};
  const auto mark = [&](int32_t controller, bool on) {
    if (controller < 0 || controller > 127) return;
    covered[controller / 32] |= 1u << (controller % 32);
    if (on) enabled[controller / 32] |= 1u << (controller % 32);
  };
  const auto on = [&](int32_t sub) { return GetParamI(page + sub) == 1; };
  for (int32_t knob = 0; knob < 8; ++knob) {
    mark(GetKnobControlChange(knob), on(kSubFirstKnobSwitch + knob));
  }
  mark(ControllerOf(kFootPedalControllers, std::size(kFootPedalControllers),
                    GetGlobalParameter(kIdFootPedalAssign)),
       on(kSubPedalSwitch));
  mark(ControllerOf(kFootSwitchControllers, std::size(kFootSwitchControllers),
                    GetGlobalParameter(kIdFootSwitchAssign)),
       on(kSubPedalSwitch));
  mark(64, on(0x16));
  mark(65, on(0x17));
  mark(1, on(0x19));
  mark(2, on(0x1A));
  mark(16, on(0x1B));
  const bool others = on(kSubAllOthers);
  for (size_t w = 0; w < mFilter.size(); ++w) {
    // Say controllers 1 and 2 are covered and just 1 is on: with others on, the first word passes
    // everything but 2; with others off, the switch of 1 alone lets 1 through.
    mFilter[w].store(others ? (~covered[w] | enabled[w]) : enabled[w], std::memory_order_relaxed);
  }
}

bool CTimbreStdSectionImpl::IsEnableControlChange(int32_t controller) const {
  // Controllers 96-127 are refused here, even when the filter was built with others on.
  if (controller < 0 || controller > kLastFilteredController) return false;
  return (mFilter[controller / 32].load(std::memory_order_relaxed) >> (controller % 32)) & 1;
}

const Z52407::CHUNK_PROG* CTimbreStdSectionImpl::ProgramAt(Z52407::eBankID bank,
                                                           int32_t program) const {
  if (!mHost || !mHost->GetRawChunk()) return nullptr;
  const uint8_t* image = reinterpret_cast<const uint8_t*>(mHost->GetRawChunk());
  // When the image has this very program selected, its current program is used in place of the
  // stored one, so the answer follows what the image holds now.
  if (image[layout::kProgramSelectionOffset] == bank &&
      image[layout::kProgramSelectionOffset + 1] == program) {
    return reinterpret_cast<const Z52407::CHUNK_PROG*>(image + layout::kCurrentProgramOffset);
  }
  return mHost->GetProgramFromStorage(bank, program);
}

int32_t CTimbreStdSectionImpl::GetProgOscMode(Z52407::eBankID bank, int32_t program) const {
  const Z52407::CHUNK_PROG* record = ProgramAt(bank, program);
  return record ? record->bytes[kOscModeByte] & 7 : 0;
}

const Z52407::CHUNK_PROG* CTimbreStdSectionImpl::GetChunkProg(int32_t programValue) const {
  Z52407::eBankID bank{};
  int32_t program = 0;
  if (!XEUtils::Int2BankProg(programValue, &bank, &program, eModeProgPlay)) return nullptr;
  return ProgramAt(bank, program);
}

int32_t CTimbreStdSectionImpl::GetCurTimbreProgOscMode(int32_t id) const {
  const Z52407::CHUNK_PROG* record =
      GetChunkProg(GetParamI_AvoidToCallISectionsPrepareParamDesc(Page(id) + kSubProgram));
  return record ? record->bytes[kOscModeByte] & 7 : 0;
}

bool CTimbreStdSectionImpl::KitUsesBus(int32_t id, int32_t bus) const {
  const Z52407::CHUNK_PROG* program =
      GetChunkProg(GetParamI_AvoidToCallISectionsPrepareParamDesc(Page(id) + kSubProgram));
  if (!program || !mHost) return false;
  const int32_t kit = KitOfProgram(program);
  const Z52407::CHUNK_DRUMKIT* record = nullptr;
  // User kits come from the image, and the GM kits numbered after them from the ROM chunk. A
  // negative number fails both tests, as the unsigned cast makes it huge.
  if (kit >= 0 && static_cast<uint32_t>(kit) < layout::kUserDrumKitCount) {
    // ProgramAt returns null without a raw chunk, so a program found above means that the image is
    // there.
    const uint8_t* image = reinterpret_cast<const uint8_t*>(mHost->GetRawChunk());
    record = reinterpret_cast<const Z52407::CHUNK_DRUMKIT*>(image + layout::kDrumKitOffset +
                                                           kit * layout::kDrumKitSize);
  } else if (static_cast<uint32_t>(kit) < layout::kUserDrumKitCount + layout::kGMDrumKitCount &&
             mHost->GetRawChunkROM() && mHost->GetRawChunkROM()->gmDrumKits) {
    record = reinterpret_cast<const Z52407::CHUNK_DRUMKIT*>(
        mHost->GetRawChunkROM()->gmDrumKits +
        (kit - layout::kUserDrumKitCount) * layout::kDrumKitSize);
  }
  if (!record) return false;
  for (int32_t key = 0; key < 128; ++key) {
    if (record->GetBusSelect(key) == bus) return true;
  }
  return false;
}
