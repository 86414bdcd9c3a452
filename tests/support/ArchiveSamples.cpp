/*
 * Builds byte buffers that imitate program banks, prose and mixed content, using a seeded
 * generator for all choices. Each public function starts a generator of its own, so its result
 * depends on its arguments alone and not on earlier calls. Mixed cuts stretches out of what
 * ProgramBank and Text return, so a change to either of them changes its output too. The order of
 * the draws is part of the result: adding, dropping or moving one changes the bytes that follow.
 */
#include "tests/support/ArchiveSamples.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>

namespace ArchiveSamples {
namespace {

// std::mt19937 is specified exactly; the standard distributions are not.
class Rng {
public:
  explicit Rng(uint32_t seed) : mGen(seed) {}
  // Gives 0 to n - 1 and uses up one draw; n must not be 0.
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(mGen() % n); }

private:
  std::mt19937 mGen;
};

constexpr std::array<const char*, 16> kAdjectives = {
    "Warm", "Bright", "Dark", "Soft", "Hard", "Analog", "Digital", "Vintage",
    "Big", "Thin", "Fat", "Glassy", "Dirty", "Clean", "Wide", "Lush"};
constexpr std::array<const char*, 16> kNouns = {
    "Pad", "Piano", "Strings", "Brass", "Bass", "Lead", "Organ", "Bells",
    "Choir", "Guitar", "Sweep", "Pluck", "Keys", "Flute", "Drums", "Atmos"};
constexpr std::array<const char*, 40> kWords = {
    "the", "sound", "of", "a", "filter", "opens", "slowly", "while", "the", "envelope",
    "decays", "and", "each", "oscillator", "drifts", "in", "pitch", "to", "make", "it",
    "warm", "program", "bank", "combination", "with", "eight", "timbres", "split", "across",
    "keyboard", "velocity", "layer", "effect", "reverb", "delay", "chorus", "send", "level",
    "modulation", "is"};

// Leaves the first 16 bytes zero for the name, which ProgramBank fills in. Of the other bytes
// about four in ten are zero, four in ten a 7-bit value and two in ten a single set bit, like a
// switch.
std::vector<uint8_t> RecordTemplate(Rng& rng) {
  std::vector<uint8_t> record(kProgramSize);
  for (size_t i = 16; i < kProgramSize; ++i) {
    const uint32_t kind = rng.below(10);
    if (kind < 4) {
      record[i] = 0;
    } else if (kind < 8) {
      record[i] = static_cast<uint8_t>(rng.below(128));
    } else {
      record[i] = static_cast<uint8_t>(1u << rng.below(8));
    }
  }
  return record;
}

}  // namespace

std::vector<uint8_t> ProgramBank(size_t programs) {
  Rng rng(1496);
  std::array<std::vector<uint8_t>, 6> families;
  for (auto& family : families) family = RecordTemplate(rng);
  std::vector<uint8_t> bank;
  bank.reserve(programs * kProgramSize);
  for (size_t p = 0; p < programs; ++p) {
    // A copy, so the edits below do not reach later programs of the same family.
    std::vector<uint8_t> record = families[rng.below(families.size())];
    std::string name = kAdjectives[rng.below(kAdjectives.size())];
    name.append(" ").append(kNouns[rng.below(kNouns.size())]);
    if (rng.below(3) == 0) name.append(" ").append(1, static_cast<char>('0' + rng.below(10)));
    // Pads short names with spaces and cuts long ones: "Vintage Strings 4" has 17 characters and
    // loses its digit.
    name.resize(16, ' ');
    std::memcpy(record.data(), name.data(), 16);
    // Edits of a program: some parameters moved a little, a few set anew.
    const uint32_t edits = 40 + rng.below(120);
    for (uint32_t e = 0; e < edits; ++e) {
      uint8_t& v = record[16 + rng.below(kProgramSize - 16)];
      // One edit in four sets a new 7-bit value. The others move the old one by -3 to +3, because
      // adding 125 and masking with 0x7F subtracts 3: from 10 the results run from 7 to 13. Below
      // 0 and above 127 they wrap around.
      v = rng.below(4) == 0 ? static_cast<uint8_t>(rng.below(128))
                            : static_cast<uint8_t>((v + rng.below(7) + 125) & 0x7F);
    }
    bank.insert(bank.end(), record.begin(), record.end());
  }
  return bank;
}

std::vector<uint8_t> Text(size_t size) {
  Rng rng(7);
  std::string text;
  bool capital = true;
  while (text.size() < size) {
    std::string word = kWords[rng.below(kWords.size())];
    if (capital) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    text += word;
    capital = false;
    // Of twenty marks, one ends the sentence and the line, two end the sentence, two set a comma
    // and fifteen a plain space.
    const uint32_t mark = rng.below(20);
    if (mark == 0) {
      text += ".\n";
      capital = true;
    } else if (mark < 3) {
      text += ". ";
      capital = true;
    } else if (mark < 5) {
      text += ", ";
    } else {
      text += ' ';
    }
  }
  // The loop stops at or past size, so the cut may fall inside the last word.
  text.resize(size);
  return {text.begin(), text.end()};
}

std::vector<uint8_t> Mixed(size_t size) {
  Rng rng(42);
  const std::vector<uint8_t> bank = ProgramBank(8);
  const std::vector<uint8_t> text = Text(16384);
  std::vector<uint8_t> out;
  while (out.size() < size) {
    // At most 3063 bytes, less than the 11,968 of bank and the 16,384 of text, so the subtractions
    // below stay above zero.
    const size_t length = 64 + rng.below(3000);
    switch (rng.below(6)) {
      case 0: {
        const size_t from = rng.below(static_cast<uint32_t>(bank.size() - length));
        out.insert(out.end(), bank.begin() + from, bank.begin() + from + length);
        break;
      }
      case 1: {
        const size_t from = rng.below(static_cast<uint32_t>(text.size() - length));
        out.insert(out.end(), text.begin() + from, text.begin() + from + length);
        break;
      }
      case 2:
        out.insert(out.end(), length, 0);
        break;
      case 3:
        for (size_t i = 0; i < length; ++i) out.push_back(static_cast<uint8_t>(i));
        break;
      case 4:  // a big-endian table of slowly rising 16-bit values
        for (size_t i = 0; i < length / 2; ++i) {
          // Steps of 37 outweigh the noise of 0 to 3, so the values keep rising. The last index is
          // at most 1530, which gives 57,613 at most and still fits 16 bits.
          const uint32_t v = 1000 + 37 * static_cast<uint32_t>(i) + rng.below(4);
          out.push_back(static_cast<uint8_t>(v >> 8));
          out.push_back(static_cast<uint8_t>(v));
        }
        break;
      default:
        for (size_t i = 0; i < length / 4; ++i) out.push_back(static_cast<uint8_t>(rng.below(256)));
        break;
    }
  }
  out.resize(size);
  return out;
}

std::vector<uint8_t> Random(size_t size, uint32_t seed) {
  Rng rng(seed);
  std::vector<uint8_t> out(size);
  for (uint8_t& b : out) b = static_cast<uint8_t>(rng.below(256));
  return out;
}

}  // namespace ArchiveSamples
