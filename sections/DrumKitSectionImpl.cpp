/*
 * Edits the user drum kits in place in the image. An id carries its key in the upper bits, so one
 * table covers a whole kit and selecting a kit only moves the data pointer. PrepareParamDesc fits
 * a layer's limits to the sample kind and number stored beside it, and OnParamChanged resets or
 * announces the entries that depend on a changed one. Edits leave through SendMIDIParam, while
 * incoming changes enter through OnRcvMIDIGlobalArrayParam, which may switch the kit first.
 */
#include "sections/DrumKitSectionImpl.h"

#include <algorithm>

#include "model/RemoteSynthLayout.h"
#include "sections/DrumKitTable.h"
#include "sections/IRemoteSynth.h"

namespace {

// Carried by the kit and key selector rows, whose values live in mSelectors and not in the kit's
// bytes.
constexpr uint32_t kSelectorFlag = 0x20;
constexpr int32_t kLayerSubs = 15;
constexpr int32_t kFirstLayerSub = 13;

// Id 0x0310 splits into key 3 and sub 16, which is layer 0, place 3: the start offset.
int32_t Sub(int32_t id) { return id & 0xFF; }
int32_t Key(int32_t id) { return id >> 8; }

// Sub of a layer's entry: its layer 0-3 and its place 0-14 in the layer;
// -1 for the key's own entries (subs 1-12).
int32_t LayerOf(int32_t sub) { return sub < kFirstLayerSub ? -1 : (sub - kFirstLayerSub) / kLayerSubs; }
// Valid from sub 13 on, so callers rule out a negative LayerOf first. Sub 43 gives 30, hence layer
// 2, place 0.
int32_t PlaceInLayer(int32_t sub) { return (sub - kFirstLayerSub) % kLayerSubs; }

enum : int32_t {
  kLayerSwitch = 0,
  kSampleKind = 1,
  kSampleNumber = 2,
  kStartOffset = 3,
  kCompressedSwitch = 4,
};

}  // namespace

void CDrumKitSectionImpl::Init(IHostProxy* host, void* kits, Z52407::ISection* global) {
  mKits = static_cast<uint8_t*>(kits);
  mKit = 0;
  mKey = 0;
  mSelectors[0] = mSelectors[1] = 0;
  // 255 is outside both ranges, so the first Select after this differs from the last pair and is
  // announced.
  mAnnouncedKit = mAnnouncedKey = 255;
  mGlobal = global;
  auto* synth = dynamic_cast<Z52407::IRemoteSynth*>(host);
  mKitNames = synth ? synth->GetDrumKitName() : nullptr;
  // The kit table has 8,833 rows and only the editor and the instrument's kit
  // changes reach it: it is made and completed when first asked for.
  BindSectionOnFirstUse(host, &Z52407::TABLEDESC_DRUMKIT, eModeGlobal, 0, mKits, DRUMKIT_SIZE,
                        Z52407::INITCHUNK_DRUMKIT());
  mNames.clear();
  mNames.Init("Drumkits", kUserKits, mKits, kUserKits * DRUMKIT_SIZE);
  mMono.Init(true);
  mStereo.Init(true);
}

// The kit number is not checked here; callers keep it below kUserKits.
uint8_t* CDrumKitSectionImpl::KitData(uint32_t kit) const {
  return mKits ? mKits + kit * DRUMKIT_SIZE : nullptr;
}

CDrumKitSectionImpl::Selection CDrumKitSectionImpl::Select(uint32_t kit, uint32_t key) {
  kit = std::min(kit, kUserKits - 1);
  key = std::min(key, kLastKey);
  if (kit != mAnnouncedKit || key != mAnnouncedKey) {
    Z52407::IRemoteMIDI* link = mHost ? mHost->GetRemoteMidi() : nullptr;
    if (link) link->SendDrumkitParamChange(kit, key, DRUMKIT_SUB_KEY, static_cast<int32_t>(key));
    mAnnouncedKit = kit;
    mAnnouncedKey = key;
  }
  mKit = kit;
  mKey = key;
  mSelectors[0] = static_cast<uint8_t>(kit);
  mSelectors[1] = static_cast<uint8_t>(key);
  mData = KitData(kit);
  // Sent even when the pair is unchanged, unlike the announcement to the instrument.
  PostEvent(kSectionEventReinitialized, 0);
  return GetSelection();
}

CDrumKitSectionImpl::Selection CDrumKitSectionImpl::GetSelection() const {
  return Selection{mKit, mKey};
}

bool CDrumKitSectionImpl::GetParamDesc(int32_t id, SParamDesc* desc) const {
  // Id 0x8000 would be key 128 and is refused; negative ids carry no key and go straight to the
  // base class.
  if (id >= 0 && static_cast<uint32_t>(Key(id)) > kLastKey) return false;
  return CSectionImplBaseT::GetParamDesc(id, desc);
}

const IStringConverter* CDrumKitSectionImpl::SampleList(int32_t kind) const {
  if (kind == 0) return &mMono;
  if (kind == 1) return &mStereo;
  return nullptr;
}

int32_t CDrumKitSectionImpl::Use2ndStart(int32_t kind, int32_t sample) const {
  // A negative sample number would turn into a huge index, so it counts as sample 0.
  const uint32_t i = static_cast<uint32_t>(std::max(sample, 0));
  return kind == 1 ? mStereo.Use2ndStart(i) : mMono.Use2ndStart(i);
}

bool CDrumKitSectionImpl::IsCompressSample(int32_t kind, int32_t sample) const {
  const uint32_t i = static_cast<uint32_t>(std::max(sample, 0));
  return kind == 1 ? mStereo.IsCompressSample(i) : mMono.IsCompressSample(i);
}

bool CDrumKitSectionImpl::PrepareParamDesc(uint32_t index, SParamDesc* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  if (desc->flags & kSelectorFlag) {
    const bool kitSelector = Sub(desc->id) == DRUMKIT_SUB_KIT;
    // The selectors' bytes are outside the kit, so the pointer is moved to them and the offset
    // cleared.
    desc->data = const_cast<uint8_t*>(&mSelectors[kitSelector ? 0 : 1]);
    desc->offset = 0;
    if (kitSelector && mKitNames) {
      desc->ptype = 6;
      desc->converter = const_cast<IStringConverter*>(mKitNames);
    }
    return true;
  }
  if (desc->id < 0) return true;
  const int32_t sub = Sub(desc->id);
  const int32_t layer = LayerOf(sub);
  if (layer < 0) return true;
  const int32_t first = desc->id - PlaceInLayer(sub);  // the layer switch
  switch (PlaceInLayer(sub)) {
    // The list follows the layer's sample kind, and the limits are read only after the converter
    // is chosen. An empty list gives a maximum below the minimum; it is reduced to one value and
    // flagged.
    case kSampleNumber: {
      desc->ptype = 6;
      const IStringConverter* list = SampleList(RawOf(first + kSampleKind));
      if (list) desc->converter = const_cast<IStringConverter*>(list);
      const auto range = desc->converter->Range();
      desc->min = range.first;
      desc->max = range.second;
      if (desc->max < desc->min) {
        desc->max = desc->min;
        desc->flags |= 3;
      }
      break;
    }
    case kStartOffset: {
      const int32_t kind = RawOf(first + kSampleKind);
      if (kind > 1) {
        desc->max = 1;
        break;
      }
      desc->max = Use2ndStart(kind, RawOf(first + kSampleNumber));
      if (desc->max == 0) {
        // Asking for this descriptor can change the kit: when the sample allows only offset 0, a
        // stored offset is set back to 0 here.
        static_cast<const IAccessorI*>(desc->accessor)->PutRaw(desc->data, desc->offset, 0);
        desc->flags |= 3;
      }
      break;
    }
    case kCompressedSwitch: {
      const int32_t kind = RawOf(first + kSampleKind);
      if (kind <= 1 && IsCompressSample(kind, RawOf(first + kSampleNumber))) desc->flags |= 3;
      break;
    }
    default:
      break;
  }
  // With the layer switched off, its other entries get the same flags as those without a choice.
  if (PlaceInLayer(sub) != kLayerSwitch && RawOf(first) == 0) desc->flags |= 3;
  return true;
}

void CDrumKitSectionImpl::OnParamChanged(int32_t id, eChgSource source) {
  PostEvent(kSectionEventParamValue, id);
  const int32_t sub = Sub(id);
  if (id < 0) return;
  if (sub == DRUMKIT_SUB_KIT || sub == DRUMKIT_SUB_KEY) {
    Select(mSelectors[0], mSelectors[1]);
    return;
  }
  const int32_t layer = LayerOf(sub);
  if (layer < 0) return;
  switch (PlaceInLayer(sub)) {
    case kLayerSwitch: {
      // The fourth layer has 12 entries instead of 15: from its switch at sub 58 the last is 69,
      // while layer 1 runs from 13 to 27.
      const int32_t last = layer == 3 ? id + 11 : id + 14;
      for (int32_t other = id + 1; other <= last; ++other) PostEvent(kSectionEventParamProps, other);
      break;
    }
    case kSampleKind:
      for (int32_t other = id + 1; other <= id + 3; ++other) PostEvent(kSectionEventParamProps, other);
      // Id + 2 is the start offset and id + 1 the sample number, both tied to the old kind. A
      // change received from the instrument leaves the sample number alone.
      PutParamIEx(id + 2, 0, kPutNotify, source);
      if (source != eChgSourceRemoteParam) PutParamIEx(id + 1, 0, kPutDefault, source);
      break;
    case kSampleNumber:
      PostEvent(kSectionEventParamProps, id + 1);
      // The start offset returns to 0 because its limit depends on the sample just chosen.
      PutParamIEx(id + 1, 0, kPutNotify, source);
      PostEvent(kSectionEventParamProps, id + 2);
      break;
    default:
      break;
  }
}

void CDrumKitSectionImpl::SendMIDIParam(const SParamDesc& desc) {
  Z52407::IRemoteMIDI* link = mHost ? mHost->GetRemoteMidi() : nullptr;
  if (!link || desc.id < 0 || (desc.flags & kSelectorFlag) || !desc.accessor || desc.ptype == 4) {
    return;
  }
  const int32_t raw = static_cast<const IAccessorI*>(desc.accessor)->GetRaw(desc.data, desc.offset);
  // Key and parameter travel separately: id 0x240F goes out as key 36, parameter 15. Seven bits
  // are enough, as the subs end at 69.
  link->SendDrumkitParamChange(mKit, static_cast<uint32_t>(Key(desc.id)), desc.id & 0x7F,
                               desc.flags == kFxBusClass2 ? FxBusSendCode(desc.flags, raw) : raw);
}

void CDrumKitSectionImpl::OnRcvMIDIGlobalArrayParam(int32_t id, uint32_t kit, int32_t value,
                                                   eChgSource source) {
  if (kit >= kUserKits) return;
  const bool selected = kit == mKit;
  // The data pointer must move before the descriptor is fetched, or the value would land in the
  // kit selected before.
  if (!selected) {
    mKit = kit;
    mKey = 0;
    mSelectors[0] = static_cast<uint8_t>(kit);
    mSelectors[1] = 0;
    mData = KitData(kit);
  }
  SParamDesc desc{};
  if (GetParamDesc(id, &desc) && !(desc.flags & (kParamDisabled | kParamReadOnly)) &&
      desc.ptype != 0 && desc.ptype != 4 && desc.accessor) {
    static_cast<const IAccessorI*>(desc.accessor)
        ->PutRaw(desc.data, desc.offset, FxBusReceivedValue(desc.flags, value));
    // Only a change to the kit already selected runs the follow-up steps for dependent entries;
    // after a kit switch a single reinitialized event covers everything.
    if (selected) {
      OnParamChanged(id, source);
      return;
    }
  }
  if (!selected) PostEvent(kSectionEventReinitialized, 0);
}
