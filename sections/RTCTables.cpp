/*
 * Holds the fixed data behind the RTC section: its parameter rows, the controller for each knob
 * assign, and the ids of a sound's knobs. SoundKindOfMode turns a mode number into a sound kind,
 * SoundKnobIds picks that kind's id set, and EffectSwitchId finds one effect switch within the
 * set.
 */
#include "sections/ParamRows.h"
#include "sections/RTCSectionImpl.h"
#include "sections/SectionFormats.h"

#include <array>
#include <iterator>

namespace Z52407 {

namespace {

const SParamDesc kRtcRows[] = {
    //            name        id       P  A  byte bits  def min  max flags format
    NamedParamRow("PAGE",     0x8000u, 6, 2, 0,   0, 7,   1, 0,   0, 0, "0\tA\n1\tB\n2\tC"),
    NamedParamRow(kBlankName, 0x8001u, 5, 2, 1,   0, 6,   0, 0, 127, 0, FMT_UNSIGNED03),
    NamedParamRow(kBlankName, 0x8002u, 5, 2, 2,   0, 6,   0, 0, 127, 0, FMT_UNSIGNED03),
    NamedParamRow(kBlankName, 0x8003u, 5, 2, 3,   0, 6,   0, 0, 127, 0, FMT_UNSIGNED03),
    NamedParamRow(kBlankName, 0x8004u, 5, 2, 4,   0, 6,   0, 0, 127, 0, FMT_UNSIGNED03),
    NamedParamRow(kBlankName, 0x8005u, 5, 2, 5,   0, 6,   0, 0, 127, 0, FMT_UNSIGNED03),
    NamedParamRow(kBlankName, 0x8006u, 5, 2, 6,   0, 6,   0, 0, 127, 0, FMT_UNSIGNED03),
    NamedParamRow(kBlankName, 0x8007u, 5, 2, 7,   0, 6,   0, 0, 127, 0, FMT_UNSIGNED03),
    NamedParamRow(kBlankName, 0x8008u, 5, 2, 8,   0, 6,   0, 0, 127, 0, FMT_UNSIGNED03),
};

}  // namespace

// The knob values live in the section's 17-byte record.
const TABLEDESC TABLEDESC_RTCTL{kRtcRows, std::size(kRtcRows), 17};

namespace rtc {

// By the knob-assign list: Off, Knob Mod.1-4, Master Volume, then the
// controllers named in the list, MIDI CC#00-95 and MIDI CC#102-119.
constexpr int8_t kNamedControllers[] = {-1, 17, 19, 20, 21, -2, 5,  7,  8,  10, 11, 12, 13, 74, 71,
                                        79, 73, 75, 70, 72, 76, 77, 78, 80, 81, 82, 83, 93, 91};

// Fills the list by position: the 29 named entries, then CC 0-95 at 29 to 124, then CC 102-119 at
// 125 to 142. Assign 31 therefore gives CC 2. Writing past kAssignCount would fail the build, as
// the list is computed at compile time.
constexpr std::array<int8_t, kAssignCount> BuildAssignControllers() {
  std::array<int8_t, kAssignCount> cc{};
  int32_t a = 0;
  for (int8_t named : kNamedControllers) cc[a++] = named;
  for (int32_t c = 0; c <= 95; ++c) cc[a++] = static_cast<int8_t>(c);
  for (int32_t c = 102; c <= 119; ++c) cc[a++] = static_cast<int8_t>(c);
  return cc;
}

constexpr std::array<int8_t, kAssignCount> kAssignControllers = BuildAssignControllers();
static_assert(kAssignControllers[142] == 119 && kAssignControllers[29] == 0);

// The entries -1 (Off) and -2 (Master Volume) are not controller numbers, so a reader must sort
// them out first.
const int8_t* const RTCKNOBTABLE_PAGEB_CC = kAssignControllers.data();

}  // namespace rtc

}  // namespace Z52407

namespace Z52407::rtc {

namespace {

// Values go to fields by position: reordering SSoundKnobIds would silently mix up the ids.
constexpr SSoundKnobIds kProgramIds{0x111, 0x10A, 0x106, 0x405, 0xA02, 0xD01, 0x200, 0x203, 0x201};
constexpr SSoundKnobIds kCombiIds{0x10B, 0x10A, 0x106, 0x1505, 0x1B02, 0x1E01, 0x200, 0x203, 0x201};
constexpr SSoundKnobIds kMultiIds{8, 7, 3, 0x1405, 0x1A02, 0x1D01, 0x1F01, 0x103, 0x101};

}  // namespace

// Null for kinds without a set; test before passing the result to EffectSwitchId, which takes a
// reference.
const SSoundKnobIds* SoundKnobIds(eSoundKind kind) {
  switch (kind) {
    case kSoundProgram: return &kProgramIds;
    case kSoundCombi: return &kCombiIds;
    case kSoundMulti: return &kMultiIds;
    default: return nullptr;
  }
}

// Slots 0-4 count up from ifxSwitch, 5 and 6 from mfxSwitch; slot 6 is mfxSwitch + 1. s must not
// be negative.
int32_t EffectSwitchId(const SSoundKnobIds& ids, int32_t s) {
  if (s < 5) return ids.ifxSwitch + s;
  if (s < 7) return ids.mfxSwitch + (s - 5);
  return ids.tfxSwitch;
}

eSoundKind SoundKindOfMode(int32_t mode) {
  switch (mode) {
    case 0: case 1: return kSoundCombi;
    case 2: case 3: return kSoundProgram;
    case 4: return kSoundMulti;
    default: return kSoundNone;
  }
}

}  // namespace Z52407::rtc
