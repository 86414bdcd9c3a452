/*
 * Presents one effect block through the parameter table of its current type, and keeps the values
 * and properties that depend on other parameters up to date. Edits arrive in OnParamChanged, which
 * either announces changed properties or, for the types in kTempoDelays, has updatetimeoverhelper
 * measure the taps again and write their indicators back as parameters. PrepareParamDesc works out
 * labels, ranges and flags when a row is asked for, so they follow the stored data. Both paths
 * read that data through RawValue.
 */
#include "sections/FXSectionImpl.h"

#include <algorithm>
#include <iterator>

#include "catalogue/FxCatalogue.h"
#include "model/IHostProxy.h"

namespace {

constexpr uint32_t kGraphicEq = 8;
constexpr uint32_t kAutoReverse = 97;

// Band labels of the graphic equaliser, by its band layout (its parameter 0).
const char* const SGEQ7LABELS[12][7] = {
    {"80Hz", "220Hz", "500Hz", "1kHz", "2.5kHz", "6.3kHz", "16kHz"},
    {"120Hz", "320Hz", "630Hz", "1.2kHz", "3.2kHz", "8kHz", "18kHz"},
    {"63Hz", "180Hz", "550Hz", "1.2kHz", "3.2kHz", "7.5kHz", "18kHz"},
    {"80Hz", "120Hz", "420Hz", "1.5kHz", "3kHz", "6.5kHz", "10kHz"},
    {"160Hz", "320Hz", "750Hz", "1.5kHz", "3kHz", "6kHz", "12kHz"},
    {"120Hz", "250Hz", "500Hz", "1kHz", "2kHz", "4kHz", "8kHz"},
    {"80Hz", "120Hz", "160Hz", "250Hz", "320Hz", "500Hz", "630Hz"},
    {"63Hz", "120Hz", "250Hz", "500Hz", "1kHz", "2kHz", "4kHz"},
    {"800Hz", "1kHz", "1.2kHz", "1.6kHz", "2.5kHz", "3.2kHz", "4kHz"},
    {"320Hz", "500Hz", "800Hz", "1.2kHz", "2kHz", "3.2kHz", "5kHz"},
    {"5kHz", "6.3kHz", "8kHz", "10kHz", "12.5kHz", "16kHz", "18kHz"},
    {"1kHz", "2kHz", "4kHz", "6.3kHz", "8kHz", "12.5kHz", "16kHz"},
};

// Length of each base note value in 1/32 ... 1/1 note.
constexpr int64_t kNoteLengths[] = {32, 24, 16, 12, 8, 6, 4, 3, 2, 1};

// The taps of a tempo-synchronised delay: their note, times and adjust
// parameters (-1 without adjust) and the indicator each one sets.
struct STap {
  int32_t note, times, adjust, indicator;
};
struct STempoDelay {
  uint32_t type;
  int32_t tempo;  // the tempo parameter
  int64_t limit;  // in samples
  STap taps[3];
  uint32_t tapCount;
};

// Taps that share an indicator must stand next to each other, because updatetimeoverhelper writes
// the result where the indicator changes. No indicator may double as the tempo or a tap parameter
// of its type, or writing it would count as moving the taps.
constexpr STempoDelay kTempoDelays[] = {
    {99, 0, 262143, {{2, 3, -1, 11}, {5, 6, -1, 11}, {8, 9, -1, 11}}, 3},
    {100, 0, 131071, {{2, 3, 4, 5}, {6, 7, 8, 9}}, 2},
    {101, 17, 131071, {{18, 20, -1, 0}, {19, 21, -1, 1}}, 2},
    {102, 26, 122431, {{27, 29, -1, 12}, {28, 30, -1, 13}}, 2},
    {103, 23, 131071, {{24, 26, -1, 0}, {25, 27, -1, 1}}, 2},
    {104, 1, 261663, {{2, 3, -1, 30}}, 1},
};

// Null means the type has no tap limits; callers use that as the test for a tempo delay.
const STempoDelay* TempoDelay(uint32_t type) {
  for (const STempoDelay& d : kTempoDelays) {
    if (d.type == type) return &d;
  }
  return nullptr;
}

bool IsIndicator(const STempoDelay& d, int32_t lowByte) {
  return std::any_of(d.taps, d.taps + d.tapCount, [&](const STap& t) { return t.indicator == lowByte; });
}

// A change of the tempo or of a tap's parameters moves the taps.
bool MovesTaps(const STempoDelay& d, int32_t lowByte) {
  return lowByte == d.tempo ||
         std::any_of(d.taps, d.taps + d.tapCount, [&](const STap& t) {
           return lowByte == t.note || lowByte == t.times || (t.adjust >= 0 && lowByte == t.adjust);
         });
}

uint32_t ClampedType(uint32_t type) { return std::min<uint32_t>(type, FX_TYPE_COUNT - 1); }

}  // namespace

void CFXSectionImpl::Init(IHostProxy* host, uint32_t type, eMode mode, int32_t idBase, void* set) {
  mType = ClampedType(type);
  BindSection(host, Z52407::TABLEARRAY_FX[mType], mode, idBase, set, FX_BLOCK_SIZE,
              VINITCHUNK_FX[mType]);
}

// Without a host the table is left as it is, and only the type and the initial image change.
void CFXSectionImpl::InitFXType(uint32_t type) {
  mType = ClampedType(type);
  if (mHost) mTable = CParamTable::GetInstance(Z52407::TABLEARRAY_FX[mType], mHost->GetPMID());
  mInitImage = VINITCHUNK_FX[mType];
}

// Works in whole milliseconds at 48 samples each. Note index 6 (a quarter, length 4) taken once at
// tempo 12000 gives 24000000 / (4 * 12000) = 500 ms, or 24000 samples; an adjust of 250 adds 600.
// Taken 8 times without adjust it gives 192000, which is over a limit of 131071.
bool CFXSectionImpl::timeoverhelper(int64_t limit, int32_t systemTempo, int32_t tempoParam,
                                    int32_t note, int32_t times, int32_t adjust) {
  const int64_t tempo = tempoParam >= 4000 ? tempoParam : systemTempo;
  // Must precede the division: note indexes the length list, and a tempo of 0 would divide by
  // zero.
  if (note < 0 || note >= static_cast<int32_t>(std::size(kNoteLengths)) || tempo <= 0) {
    return false;
  }
  // The 64-bit product matters, as times of 90 or more would overflow 32 bits. The division drops
  // fractions of a millisecond before the conversion to samples.
  const int64_t ms = int64_t{times} * 24000000 / (kNoteLengths[note] * tempo);
  const int64_t samples = ms * 48 + int64_t{adjust} * ms * 48 / 10000;
  return samples > limit;
}

void CFXSectionImpl::updatetimeoverhelper() {
  const STempoDelay* delay = TempoDelay(mType);
  if (!delay || !mHost) return;
  auto value = [&](int32_t lowByte) { return RawValue(lowByte); };
  const int32_t systemTempo = mHost->GetRemoteTempo();
  const int32_t tempo = value(delay->tempo);
  // Taps that share an indicator set it when any of them is over.
  int32_t indicator = -1;
  bool over = false;
  for (uint32_t i = 0; i < delay->tapCount; ++i) {
    const STap& tap = delay->taps[i];
    if (tap.indicator != indicator) {
      indicator = tap.indicator;
      over = false;
    }
    over = over || timeoverhelper(delay->limit, systemTempo, tempo, value(tap.note),
                                  value(tap.times), tap.adjust >= 0 ? value(tap.adjust) : 0);
    // Type 99 has three taps on indicator 11, so it is written once, after the third; type 100
    // writes 5 after its first tap and 9 after its second.
    const bool lastOfIndicator = i + 1 == delay->tapCount || delay->taps[i + 1].indicator != indicator;
    if (lastOfIndicator) {
      PutParamIEx(mIdBase + indicator, over ? 1 : 0, kPutOverride | kPutNotify, eChgSourceEditor);
    }
  }
}

// Raw codes: a base note is an index of the length list, and a band layout a
// row of the label table, even where the page's list offers fewer values.
int32_t CFXSectionImpl::RawValue(int32_t lowByte) const {
  SParamDesc desc{};
  const int32_t index = IndexOf(mIdBase + lowByte);
  // Calls the base version on purpose: only the location of the value is needed, not the labels,
  // ranges and flags this class adds.
  if (index < 0 || !CSectionImplBaseT::PrepareParamDesc(static_cast<uint32_t>(index), &desc) ||
      !desc.accessor || desc.ptype < 5) {
    return 0;
  }
  return IntAccessor(desc)->GetRaw(desc.data, desc.offset);
}

void CFXSectionImpl::OnReinitialized(Z52407::SModeChangeInfo*) {
  PostEvent(kSectionEventReinitialized, 0);
  if (mType == 99 || mType == 100) updatetimeoverhelper();
}

void CFXSectionImpl::OnParamChanged(int32_t id, eChgSource) {
  PostEvent(kSectionEventParamValue, id);
  // The low byte equals the table id only if mIdBase has a zero low byte, which RawValue's
  // addition also relies on.
  const int32_t lowByte = id & 0xFF;
  // A new band layout renames seven rows at once, so the whole section is announced as
  // reinitialised.
  if (mType == kGraphicEq && lowByte == 0) {
    OnReinitialized(nullptr);
  } else if (mType == kAutoReverse && lowByte == 0) {
    // Parameter 0 decides the maximum of parameter 8, so that row's properties have to be read
    // again.
    PostEvent(kSectionEventParamProps, mIdBase + 8);
  } else if (const STempoDelay* delay = TempoDelay(mType); delay && MovesTaps(*delay, lowByte)) {
    updatetimeoverhelper();
  }
}

bool CFXSectionImpl::PrepareParamDesc(uint32_t index, SParamDesc* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  // Leaves before the low byte is taken, since -1 would turn into 255 and be matched like a real
  // parameter.
  if (desc->id == -1) return true;
  // The effects of a program are its values like any other.
  if (mMode == eModeProgPlay) MarkUnknownProgramValue(mHost, desc);
  const int32_t lowByte = desc->id & 0xFF;
  if (mType == kGraphicEq && lowByte >= 2 && lowByte <= 8) {
    // Layout 3 with low byte 4 picks row 3, column 2: "420Hz". The clamp keeps a stored layout
    // above 11 from reading past the label table.
    desc->name = SGEQ7LABELS[std::clamp(RawValue(0), 0, 11)][std::clamp(lowByte - 2, 0, 6)];
  } else if (mType == kAutoReverse && lowByte == 8) {
    desc->max = RawValue(0) == 1 ? 114 : 139;
  } else if (const STempoDelay* delay = TempoDelay(mType); delay && IsIndicator(*delay, lowByte)) {
    // Indicators are results of updatetimeoverhelper, so they are shown but disabled for editing.
    desc->flags |= kParamDisabled;
  }
  return true;
}
