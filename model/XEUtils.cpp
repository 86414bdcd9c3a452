/*
 * Translates between bank ids, gapless list positions and flat sound numbers, and looks up display
 * names and scale tables. Program bank ids skip 4 and 5 while list positions do not, so the
 * conversions add or subtract 2 from the GM banks on, and only in the program modes. Combi and
 * multi numbers use the bank as it stands.
 */
#include "model/XEUtils.h"

#include "model/XEUtilsTables.h"

namespace XEUtils {

using namespace tables;
using Z52407::eBankID;

std::string mProductName;

namespace {

constexpr int32_t kSoundsPerBank = 128;
constexpr int32_t kFirstGMBank = Z52407::eBankGM;
// Ids 4 and 5 are no banks, so GM banks sit two places below their id in the
// program bank list.
constexpr int32_t kGMListShift = 2;

bool IsProgramMode(eMode mode) { return mode == eModeProgPlay || mode == eModeProgEdit; }

}  // namespace

eBankID Index2eBankID(int32_t index) {
  if (index < 0 || index >= kProgramBankCount) {
    return Z52407::eBankNone;
  }
  return static_cast<eBankID>(kProgramBankIDs[index]);
}

// With compress, bank 6 is stored as 4 and bank 16 as 14. SoundIndex2BankProg expands in the
// program modes without knowing the flag, so only compressed indexes bring GM banks back to the
// same id there.
Z52407::SSoundIndex BankProg2SoundIndex(eBankID bank, int32_t program, eMode mode,
                                        bool compress) {
  Z52407::SSoundIndex index{static_cast<uint8_t>(bank), static_cast<uint8_t>(program)};
  if (IsProgramMode(mode) && compress && index.bank >= kFirstGMBank) {
    index.bank = static_cast<uint8_t>(index.bank - kGMListShift);
  }
  return index;
}

bool SoundIndex2BankProg(const Z52407::SSoundIndex& index, eBankID* bank, int32_t* program,
                         eMode mode) {
  // Tested before the shift, so the marker 255 is passed on unchanged rather than as 257.
  if (index.bank == Z52407::kSoundIndexNone || index.program == Z52407::kSoundIndexNone) {
    *bank = static_cast<eBankID>(index.bank);
    *program = index.program;
    return false;
  }
  int32_t b = index.bank;
  if (IsProgramMode(mode) && b > Z52407::eBankD) {
    b += kGMListShift;
  }
  *bank = static_cast<eBankID>(b);
  *program = index.program;
  return true;
}

// In a program mode, 517 is position 4, program 5, and position 4 becomes bank id 6. Modes outside
// the switch have no upper limit and no shift.
bool Int2BankProg(int32_t number, eBankID* bank, int32_t* program, eMode mode) {
  // Needed before the division, which truncates toward zero: -1 / 128 would give bank 0.
  if (number < 0) {
    return false;
  }
  int32_t b = number / kSoundsPerBank;
  switch (mode) {
    case eModeProgPlay:
    case eModeProgEdit:
      if (number >= kProgramBankCount * kSoundsPerBank) {
        return false;
      }
      if (b > Z52407::eBankD) {
        b += kGMListShift;
      }
      break;
    case eModeCombiPlay:
    case eModeCombiEdit:
      if (number >= kCombiBankCount * kSoundsPerBank) {
        return false;
      }
      break;
    case eModeMulti:
      if (number >= kSoundsPerBank) {
        return false;
      }
      break;
    default:
      break;
  }
  *bank = static_cast<eBankID>(b);
  *program = number % kSoundsPerBank;
  return true;
}

bool GetCategoryName(std::string& name, Z52407::IRemoteSynth*, int32_t, int32_t category,
                     bool useDefault) {
  if (useDefault && category >= 0 && category < kCategoryCount) {
    name = kCategoryNames[category];
  } else {
    name = "-----";
  }
  return true;
}

const char* const* GetKeyNoteString() { return kStrNote; }

const char* GetKeyNoteString(int32_t note) {
  return note >= 0 && note < kNoteCount ? kStrNote[note] : "";
}

int32_t GetKeyNoteCount() { return kNoteCount; }

// Ids 4 and 5 fall between the two ranges and get the empty text. Id 6 reads entry 4, "GM".
const char* GetProgramBankString(eBankID bank) {
  if (bank >= Z52407::eBankA && bank <= Z52407::eBankD) {
    return kProgramBankString[bank];
  }
  if (bank >= Z52407::eBankGM && bank <= Z52407::eBankGd) {
    return kProgramBankString[bank - kGMListShift];
  }
  return "";
}

const char* GetCombiBankString(eBankID bank) {
  return bank >= 0 && bank < kCombiBankCount ? kCombiBankString[bank] : "";
}

// Numbers a port by its place among ports of the same type, counting from 1: the second of three
// instrument ports is "USB-MIDI #2", and a lone one has no number.
std::string GetMIDIPortName(const std::vector<MIDIDevKey>& ports, const MIDIDevKey& port) {
  int32_t sameType = 0;
  int32_t before = 0;
  bool found = false;
  for (const MIDIDevKey& key : ports) {
    if (key.type != port.type) {
      continue;
    }
    // Only the first match sets the position, but counting goes on because the total decides
    // whether a number is shown.
    if (!found && key == port) {
      found = true;
      before = sameType;
    }
    ++sameType;
  }
  if (!found) {
    return std::string();
  }
  if (port.type != kDevTypeInstrument) {
    return "Unknown";
  }
  std::string name = "USB-MIDI";
  if (sameType >= 2) {
    name += " #" + std::to_string(before + 1);
  }
  return name;
}

// These four index 12-entry tables directly, so a full note number must first be reduced to its
// pitch class, such as 61 % 12 = 1.
int32_t CopyScale_GetMajor(int32_t note) { return major_tbl[note]; }
int32_t CopyScale_GetMajorOffset(int32_t key) { return major_off_tbl[key]; }
int32_t CopyScale_GetMinor(int32_t note) { return minor_tbl[note]; }
int32_t CopyScale_GetMinorOffset(int32_t key) { return minor_off_tbl[key]; }

// Rows start at scale type 3, so type 3 reads row 0 and type 8 row 5. Callers must be ready for
// null.
const int8_t* CopyScale_GetRomScaleTable(int32_t scaleType) {
  const int32_t row = scaleType - kFirstRomScaleType;
  return row >= 0 && row < kRomScaleRows ? s_akcRomScale[row] : nullptr;
}

const int8_t* CopyScale_GetStretchTable() { return s_akcStretch; }

}  // namespace XEUtils
