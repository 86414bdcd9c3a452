#include "sections/EffectRouting.h"

#include <algorithm>
#include <initializer_list>

#include "model/SectionTypes.h"
#include "sections/SoundRecords.h"

namespace {

constexpr uint32_t kHiddenLocked = kParamReadOnly | kParamHidden;              // 6
constexpr uint32_t kAllOff = kParamDisabled | kParamReadOnly | kParamHidden;   // 7

// IFX rows as offsets from IFX1's type.
constexpr int32_t kOnOff = 0x05;
constexpr int32_t kPan = 0x0A;
constexpr int32_t kBus = 0x0F;
constexpr int32_t kSend1 = 0x14;
constexpr int32_t kSend2 = 0x19;
constexpr int32_t kControlBus = 0x1E;
constexpr int32_t kOutput = 0x23;
constexpr int32_t kChain = 0x28;
constexpr int32_t kChainTarget = 0x2C;
constexpr int32_t kChannel = 0x2F;

bool IsIn(int32_t id, std::initializer_list<int32_t> ids) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Pan, bus select and the two sends of IFX slot i.
bool IsOutput(int32_t rel, int32_t i) { return IsIn(rel, {kPan + i, kBus + i, kSend1 + i, kSend2 + i}); }

}  // namespace

int32_t EffectSlotOfTypeId(const SEffectRoutingIds& ids, int32_t id) {
  if (id >= ids.ifxType && id < ids.ifxType + 5) return id - ids.ifxType;
  if (id == ids.mfxType) return 5;
  if (id == ids.mfxType + 1) return 6;
  if (id == ids.tfxType) return 7;
  return -1;
}

void PrepareEffectRoutingDesc(const SEffectRoutingIds& ids, int32_t id, const RawRead& raw,
                              SParamDesc* desc) {
  const int32_t b = ids.ifxType;
  const auto isDouble = [&](int32_t typeId) { return Z52407::GetFXSize(raw(typeId)) == 2; };
  // Disables an output of a slot chained to target 2-5 unless the slot in
  // front of the target is double-size; other targets reach no slot.
  const auto chainedTo = [&](int32_t target) {
    if (target >= 2 && target <= 5 && Z52407::GetFXSize(raw(b + target - 2)) == 1) {
      desc->flags |= kParamDisabledLocked;
    }
  };
  const int32_t rel = id - b;
  const bool channel = ids.channels;
  uint32_t flags = 0;
  if (rel == 0) {
    if (isDouble(b + 1)) desc->max = Z52407::kLastSingleSizeFxType;
  } else if (rel >= 1 && rel <= 3) {
    if (isDouble(id - 1)) flags = kHiddenLocked;
    else if (isDouble(id + 1)) desc->max = Z52407::kLastSingleSizeFxType;
  } else if (rel == 4) {
    if (isDouble(b + 3)) flags = kHiddenLocked;
    desc->max = Z52407::kLastSingleSizeFxType;
  } else if (rel >= kOnOff + 1 && rel <= kOnOff + 4) {
    if (isDouble(id - kOnOff - 1)) flags = kHiddenLocked;  // the slot in front
  } else if (IsOutput(rel, 0)) {
    if (raw(b + kChain) == 1) chainedTo(raw(b + kChainTarget));
  } else if (IsOutput(rel, 1)) {
    if (isDouble(b)) flags = kAllOff;
    else if (raw(b + kChain + 1) == 1) chainedTo(raw(b + kChainTarget + 1));
  } else if (IsOutput(rel, 2)) {
    if (isDouble(b + 1)) flags = kAllOff;
    else if (raw(b + kChain + 2) == 1) chainedTo(raw(b + kChainTarget + 2));
  } else if (IsOutput(rel, 3)) {
    if (isDouble(b + 2)) flags = kAllOff;
    else if (raw(b + kChain + 3) == 1 && !isDouble(b + 3)) flags = kParamDisabledLocked;
  } else if (IsOutput(rel, 4) || rel == kControlBus + 4 || (channel && rel == kChannel + 4)) {
    if (isDouble(b + 3)) flags = kAllOff;
  } else if (rel >= kOutput + 1 && rel <= kOutput + 4) {
    // A slot's individual output goes with the slot, as its bus select does.
    if (isDouble(b + rel - kOutput - 1)) flags = kAllOff;
  } else if (IsIn(rel, {kControlBus + 1, kChain + 1, kChainTarget + 1}) || (channel && rel == kChannel + 1)) {
    if (isDouble(b)) flags = kAllOff;
  } else if (IsIn(rel, {kControlBus + 2, kChain + 2, kChainTarget + 2}) || (channel && rel == kChannel + 2)) {
    if (isDouble(b + 1)) flags = kAllOff;
  } else if (IsIn(rel, {kControlBus + 3, kChain + 3}) || (channel && rel == kChannel + 3)) {
    if (isDouble(b + 2)) flags = kAllOff;
  } else if (id == ids.mfxType + 1) {
    if (isDouble(ids.mfxType)) flags = kHiddenLocked;
    desc->max = Z52407::kLastSingleSizeFxType;
  } else if (id == ids.mfxType + 3) {
    if (isDouble(ids.mfxType)) flags = kHiddenLocked;
  } else if (id == ids.mfxType + 5) {
    if (isDouble(ids.mfxType)) flags = kAllOff;
  } else if (IsIn(id - ids.mfxType, {6, 8}) || (channel && id == ids.mfxType + 0x0A)) {
    if (isDouble(ids.mfxType)) flags = kParamDisabledLocked;
  } else if (id == ids.tfxType) {
    desc->max = Z52407::kLastSingleSizeFxType;
  }
  desc->flags |= flags;
}

std::vector<int32_t> EffectRoutingFollowUps(const SEffectRoutingIds& ids, int32_t id) {
  const int32_t b = ids.ifxType;
  const int32_t rel = id - b;
  for (int32_t i = 0; i < 4; ++i) {
    if (rel == kChain + i || (i < 3 && rel == kChainTarget + i)) {
      return {b + kPan + i, b + kBus + i, b + kSend1 + i, b + kSend2 + i};
    }
  }
  if (rel >= 0 && rel <= 4) {
    std::vector<int32_t> out;
    if (rel < 4) {
      // The next slot hides behind a double-size type, with its routing.
      const int32_t next = b + rel + 1;
      out.insert(out.end(), {next, next + kOnOff});
      if (rel + 1 <= 2) out.push_back(next + kChainTarget);
      if (rel + 1 <= 3) out.push_back(next + kChain);
      for (int32_t row : {kPan, kBus, kSend1, kSend2, kControlBus, kOutput}) out.push_back(next + row);
      if (ids.channels) out.push_back(next + kChannel);
    }
    // The slot in front may take a double-size type only while this one is
    // single-size.
    if (rel >= 1) out.push_back(id - 1);
    // A chained slot's outputs follow the type in front of its target, and
    // each slot up to this one may chain to the slot behind it (none is
    // behind IFX5).
    for (int32_t slot = 0; slot <= rel && rel < 4; ++slot) {
      for (int32_t row : {kPan, kBus, kSend1, kSend2}) out.push_back(b + slot + row);
    }
    return out;
  }
  if (id == ids.mfxType) {
    const int32_t m = ids.mfxType;
    if (ids.channels) return {m + 1, m + 3, m + 5, m + 0x0A, m + 6, m + 8};
    return {m + 1, m + 3, m + 5, m + 6, m + 8};
  }
  return {};
}
