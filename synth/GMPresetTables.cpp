// The factory GM records of the preset image: the 128 GM programs, their
// variations, the nine drum programs and the nine GM drum kits, each built on
// the initial program (or kit) record with its own name.

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sections/DrumKitTable.h"
#include "sections/ProgramTables.h"
#include "synth/PresetImage.h"
#include "synth/RemoteSynthImage.h"

namespace Z52407 {

using namespace layout;

namespace {

// The index is the program number, counted from 0, and variations look up their capital name here
// as well. Every slot must be filled: a missing initializer would leave a null pointer, from which
// a std::string must not be built.
const char* const GM_PROGRAM_NAMES[kGMCapitalCount] = {
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
    "Electric Piano 1",     "Electric Piano 2",      "Harpsichord",          "Clavi",
    "Celesta",              "Glockenspiel",          "Music Box",            "Vibraphone",
    "Marimba",              "Xylophone",             "Tubular Bells",        "Dulcimer",
    "Drawbar Organ",        "Percussive Organ",      "Rock Organ",           "Church Organ",
    "Reed Organ",           "Accordion",             "Harmonica",            "Tango Accordion",
    "Nylon Guitar",         "Steel Guitar",          "Jazz Guitar",          "Clean Guitar",
    "Muted Guitar",         "Overdriven Guitar",     "Distortion Guitar",    "Guitar Harmonics",
    "Acoustic Bass",        "Finger Bass",           "Pick Bass",            "Fretless Bass",
    "Slap Bass 1",          "Slap Bass 2",           "Synth Bass 1",         "Synth Bass 2",
    "Violin",               "Viola",                 "Cello",                "Contrabass",
    "Tremolo Strings",      "Pizzicato Strings",     "Orchestral Harp",      "Timpani",
    "String Ensemble 1",    "String Ensemble 2",     "Synth Strings 1",      "Synth Strings 2",
    "Choir Aahs",           "Voice Oohs",            "Synth Voice",          "Orchestra Hit",
    "Trumpet",              "Trombone",              "Tuba",                 "Muted Trumpet",
    "French Horn",          "Brass Section",         "Synth Brass 1",        "Synth Brass 2",
    "Soprano Sax",          "Alto Sax",              "Tenor Sax",            "Baritone Sax",
    "Oboe",                 "English Horn",          "Bassoon",              "Clarinet",
    "Piccolo",              "Flute",                 "Recorder",             "Pan Flute",
    "Blown Bottle",         "Shakuhachi",            "Whistle",              "Ocarina",
    "Square Lead",          "Saw Lead",              "Calliope Lead",        "Chiff Lead",
    "Charang Lead",         "Voice Lead",            "Fifths Lead",          "Bass + Lead",
    "New Age Pad",          "Warm Pad",              "Polysynth Pad",        "Choir Pad",
    "Bowed Pad",            "Metallic Pad",          "Halo Pad",             "Sweep Pad",
    "Rain",                 "Soundtrack",            "Crystal",              "Atmosphere",
    "Brightness",           "Goblins",               "Echoes",               "Sci-fi",
    "Sitar",                "Banjo",                 "Shamisen",             "Koto",
    "Kalimba",              "Bag Pipe",              "Fiddle",               "Shanai",
    "Tinkle Bell",          "Agogo",                 "Steel Drums",          "Woodblock",
    "Taiko Drum",           "Melodic Tom",           "Synth Drum",           "Reverse Cymbal",
    "Guitar Fret Noise",    "Breath Noise",          "Seashore",             "Bird Tweet",
    "Telephone Ring",       "Helicopter",            "Applause",             "Gunshot",
};

// Kept in the same order as the first-program list below, because one index selects the kit name,
// the drum program and the drum kit.
const char* const GM_KIT_NAMES[kGMDrumProgramCount] = {
    "STANDARD", "ROOM", "POWER", "ELECTRONIC", "ANALOG", "JAZZ", "BRUSH", "ORCHESTRA", "SFX"};
// The first GM drum program of each kit.
constexpr uint8_t GM_KIT_FIRST_PROGRAM[kGMDrumProgramCount] = {0, 8, 16, 24, 25, 32, 40, 48, 56};

// How many programs of its own each variation bank g(1)-g(9) has; they stand
// evenly spread over the bank.
constexpr uint8_t GM_VARIATIONS_PER_BANK[kGMVariationBanks] = {64, 31, 18, 7, 4, 1, 1, 1, 1};

// Says where one variation record belongs; its index in GM_VARIATIONS is also its index among the
// built records.
struct SVariation {
  uint8_t bank;     // 1-9
  uint8_t program;  // its capital program
};

// Lists the variations bank by bank. The per-bank counts must add up to kGMVariationCount, as 64 +
// 31 + 18 + 7 + 4 + 1 + 1 + 1 + 1 = 128 does; a larger sum would write past the array and stop the
// build.
constexpr std::array<SVariation, kGMVariationCount> Variations() {
  std::array<SVariation, kGMVariationCount> out{};
  uint32_t n = 0;
  for (uint32_t b = 0; b < kGMVariationBanks; ++b) {
    // The division rounds down, which keeps the last program below 128. Bank 2 has 31 variations,
    // so the step is 4 and they stand at 0, 4, up to 120; a bank with one variation has it at
    // program 0.
    const uint32_t step = 128 / GM_VARIATIONS_PER_BANK[b];
    for (uint32_t k = 0; k < GM_VARIATIONS_PER_BANK[b]; ++k) {
      out[n++] = {static_cast<uint8_t>(b + 1), static_cast<uint8_t>(k * step)};
    }
  }
  return out;
}
constexpr std::array<SVariation, kGMVariationCount> GM_VARIATIONS = Variations();

constexpr std::array<int8_t, kGMVariationBanks * 128> VariationIndices() {
  std::array<int8_t, kGMVariationBanks * 128> out{};
  // Marks every slot as having no variation first, since 0 is a valid record index.
  for (auto& v : out) v = -1;
  for (uint32_t i = 0; i < kGMVariationCount; ++i) {
    // Inverts the list: record 96 is bank 3, program 7, so slot 2 * 128 + 7 = 263 receives 96. The
    // highest index, 127, is also the largest value an int8_t can hold, so there is no room for
    // more records.
    out[(GM_VARIATIONS[i].bank - 1) * 128 + GM_VARIATIONS[i].program] = static_cast<int8_t>(i);
  }
  return out;
}

constexpr std::array<int8_t, 128> DrumIndices() {
  std::array<int8_t, 128> out{};
  for (uint32_t p = 0; p < 128; ++p) {
    for (uint32_t k = 0; k < kGMDrumProgramCount; ++k) {
      // Later matches overwrite earlier ones, so the last kit starting at or below p wins. Program
      // 30 passes kits 0 to 4 and ends at 4, ANALOG. This needs the first programs in ascending
      // order, beginning with 0.
      if (p >= GM_KIT_FIRST_PROGRAM[k]) out[p] = static_cast<int8_t>(k);
    }
  }
  return out;
}


// Records of the initial program, each with its own name.
std::vector<uint8_t> Programs(uint32_t count, const std::function<std::string(uint32_t)>& name,
                              uint8_t oscMode) {
  std::vector<uint8_t> out(count * kProgramSize);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* record = out.data() + i * kProgramSize;
    // The copy has to come first, because it covers the whole record and would wipe out the name
    // and the mode.
    std::memcpy(record, INITCHUNK_PROG().bytes, kProgramSize);
    PutName(record, name(i).c_str());
    // Replaces the low three bits and keeps the other five: 0x4D with mode 2 becomes 0x4A. The
    // mode must fit in three bits, or it would spill into the bits kept.
    record[kProgramOscModeByte] = static_cast<uint8_t>((record[kProgramOscModeByte] & ~7) | oscMode);
  }
  return out;
}

}  // namespace

constinit const std::array<int8_t, kGMVariationBanks * 128> VINITINDICES_PROG_GM_VARIATION =
    VariationIndices();
constinit const std::array<int8_t, 128> VINITINDICES_PROG_GMD = DrumIndices();

const uint8_t* VINITCHUNK_PROG_GM_CAPITAL() {
  // Built on the first call and kept until the program ends, so the returned pointer stays valid
  // and the repeated calls made while filling the image cost no rebuild.
  static const std::vector<uint8_t> records =
      Programs(kGMCapitalCount, [](uint32_t i) { return std::string(GM_PROGRAM_NAMES[i]); }, 0);
  return records.data();
}

const uint8_t* VINITCHUNK_PROG_GM_VARIATION() {
  static const std::vector<uint8_t> records = Programs(
      kGMVariationCount,
      [](uint32_t i) {
        std::string name(GM_PROGRAM_NAMES[GM_VARIATIONS[i].program]);
        // Leaves three characters for the suffix, a space, a V and the single digit of banks 1-9.
        // The min matters because resize would otherwise lengthen a short name with zero
        // characters, and the suffix would land behind them.
        name.resize(std::min<size_t>(name.size(), kNameLength - 3));
        return name + " V" + std::to_string(GM_VARIATIONS[i].bank);
      },
      0);
  return records.data();
}

const uint8_t* VINITCHUNK_PROG_GMD() {
  // Mode 2 marks the records as drum programs. There is one record per kit, in kit order, which is
  // what the values in VINITINDICES_PROG_GMD index.
  static const std::vector<uint8_t> records = Programs(
      kGMDrumProgramCount, [](uint32_t i) { return std::string("GM ") + GM_KIT_NAMES[i]; }, 2);
  return records.data();
}

const uint8_t* VINITCHUNK_DRUMKIT() {
  // The preset image keeps this pointer instead of copying the kits, so the storage has to outlive
  // it; being static, it does.
  static const std::vector<uint8_t> records = [] {
    std::vector<uint8_t> out(kGMDrumProgramCount * kDrumKitSize);
    for (uint32_t i = 0; i < kGMDrumProgramCount; ++i) {
      std::memcpy(out.data() + i * kDrumKitSize, INITCHUNK_DRUMKIT(), kDrumKitSize);
      PutName(out.data() + i * kDrumKitSize, GM_KIT_NAMES[i]);
    }
    return out;
  }();
  return records.data();
}

}  // namespace Z52407
