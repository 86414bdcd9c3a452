/*
 * Answers questions about the instrument for the editor: names, numbers and categories of sounds,
 * tempo, knob assignments, MIDI ports and error texts. The functions keep no state and ask the
 * instrument object on each call. Stored sounds are reached from the mode's bank list through a
 * bank to a program, while current values come from the edit buffers. Most failures come back as
 * -1, an empty string or a dash placeholder, so callers can show the result without testing the
 * instrument first.
 */
#include "editor/shell/XEUtilsSynth.h"

#include "editor/shell/TypedNumber.h"
#include "model/IGlobalArraySection.h"
#include "model/ISound.h"
#include "model/ISoundSection.h"
#include "sections/IRemoteSynth.h"

#include <algorithm>
#include <cstdio>
#include <limits>

using Z52407::eBankID;
using Z52407::IRemoteSynth;
using Z52407::ISection;

namespace XEUtils {

namespace {

constexpr int32_t kCategoryParam = 256;
constexpr int32_t kSubCategoryParam = 257;
// These two are byte positions in a stored sound's raw data, while 256 and 257 above are parameter
// ids in the edit buffer.
constexpr uint32_t kCombiCategoryOffset = 652;
constexpr uint32_t kProgramCategoryOffset = 650;
// The bases of two blocks of name ids in the global section, one id for each pair of category and
// sub-category.
constexpr uint32_t kProgramSubCategoryNames = 0x90000020u;
constexpr uint32_t kCombiSubCategoryNames = 0x90000120u;
constexpr int32_t kCategoryNamesPerMode = 8;
constexpr uint8_t kNone = 255;
constexpr int32_t kLastBankId = 16;
constexpr int32_t kArpPatternCount = 645;
constexpr int32_t kExtControlSetCount = 128;
const char* const kGMBankNames[] = {"GM",   "g(1)", "g(2)", "g(3)", "g(4)", "g(5)",
                                    "g(6)", "g(7)", "g(8)", "g(9)", "g(d)"};
const std::string kNoProgramName(24, '-');

bool IsSoundMode(int32_t mode) { return mode == eModeCombiPlay || mode == eModeProgPlay; }

// The category byte of a stored sound of mode 0 or 2; 0xFF when it cannot be read.
uint8_t CategoryByte(Z52407::ISound* sound, int32_t mode) {
  uint8_t byte = 0xFF;
  sound->RawGet(&byte, mode == eModeCombiPlay ? kCombiCategoryOffset : kProgramCategoryOffset, 1);
  return byte;
}

Z52407::IBank* BankAt(IRemoteSynth* synth, int32_t mode, int64_t index) {
  Z52407::IBankList* list = synth ? synth->GetAllSounds(mode) : nullptr;
  // Checked while still 64 bits wide, because the cast below would turn a negative index into a
  // large valid-looking one.
  if (!list || index < 0 || index > std::numeric_limits<uint32_t>::max()) return nullptr;
  return list->GetAt(static_cast<uint32_t>(index));
}

// The list position of a program bank id in the modes that shift it.
int64_t ShiftedIndex(eBankID bank) { return bank > 5 ? int64_t{bank} - 2 : int64_t{bank}; }

// Program bank ids above 5 sit two places lower in the list: bank 6 is at position 4 and bank 16
// at 14. In other modes the id is the position.
int64_t ListIndex(eMode mode, eBankID bank) { return mode == eModeProgPlay ? ShiftedIndex(bank) : int64_t{bank}; }

Z52407::ISound* SoundAt(Z52407::IBank* bank, int32_t program) {
  // Negative numbers are stopped before the unsigned cast; the upper end is left to the bank.
  if (!bank || program < 0) return nullptr;
  return bank->GetAt(static_cast<uint32_t>(program));
}

std::string ThreeDigits(int64_t n) {
  char text[24];
  // Pads to at least three digits: 7 gives "007", and 1000 keeps its four.
  std::snprintf(text, sizeof text, "%03lld", static_cast<long long>(n));
  return text;
}

std::string NameOf(Z52407::IBank* names, int32_t index) {
  Z52407::ISound* entry = SoundAt(names, index);
  return entry ? entry->GetName() : std::string();
}

// Finds the section and parameter id of a knob. The play modes go to the matching edit mode's
// buffer, so knob 2 of a combi is id 264 there, while in multi mode it is id 5. The instrument
// must not be null, and in other modes the id is left unset.
ISection* KnobSection(IRemoteSynth* synth, int32_t mode, int32_t knob, int32_t* id) {
  switch (mode) {
    case eModeCombiPlay:
      *id = 262 + knob;
      return synth->GetEditBuffer(eModeCombiEdit);
    case eModeProgPlay:
      *id = 262 + knob;
      return synth->GetEditBuffer(eModeProgEdit);
    case eModeMulti:
      *id = 3 + knob;
      return synth->GetEditBuffer(eModeMulti);
    default:
      return nullptr;
  }
}

std::string PortName(const std::vector<MIDIDevKey>* ports, int32_t index) {
  if (!ports || index < 0 || static_cast<size_t>(index) >= ports->size()) return {};
  return (*ports)[static_cast<size_t>(index)].name;
}

int32_t CurSoundParam(IRemoteSynth* synth, int32_t mode, int32_t id) {
  if (!synth) return 0;
  // Outside the two play modes there is no current sound to ask, which gives -1, as does a missing
  // edit buffer.
  if (!IsSoundMode(mode)) return -1;
  Z52407::ISoundSection* section = synth->GetEditBuffer(mode);
  return section ? section->GetParamI(id) : -1;
}

bool SetCurSoundParam(IRemoteSynth* synth, int32_t mode, int32_t id, int32_t value) {
  if (!synth) return false;
  // The result tells whether there was an instrument, not whether a value was written: another
  // mode or a missing edit buffer also gives true.
  if (!IsSoundMode(mode)) return true;
  if (Z52407::ISoundSection* section = synth->GetEditBuffer(mode)) section->PutParamI(id, value);
  return true;
}

}  // namespace

int32_t GetCurSoundCategory(IRemoteSynth* synth, int32_t mode) { return CurSoundParam(synth, mode, kCategoryParam); }
bool SetCurSoundCategory(IRemoteSynth* synth, int32_t mode, int32_t category) {
  return SetCurSoundParam(synth, mode, kCategoryParam, category);
}
int32_t GetCurSoundSubCategory(IRemoteSynth* synth, int32_t mode) {
  return CurSoundParam(synth, mode, kSubCategoryParam);
}
bool SetCurSoundSubCategory(IRemoteSynth* synth, int32_t mode, int32_t subCategory) {
  return SetCurSoundParam(synth, mode, kSubCategoryParam, subCategory);
}

int32_t GetCategory(IRemoteSynth* synth, int32_t mode, eBankID bank, int32_t program, int32_t* subCategory) {
  if (!synth || bank == kNone || program == kNone || bank > kLastBankId || !synth->GetAllSounds(mode)) return -1;
  Z52407::ISound* sound = SoundAt(BankAt(synth, mode, ShiftedIndex(bank)), program);
  if (!sound) return -1;
  int32_t category = 0;
  int32_t sub = 0;
  if (IsSoundMode(mode)) {
    const uint8_t byte = CategoryByte(sound, mode);
    // One byte holds both numbers, the category in the low five bits and the sub-category in the
    // high three: 0x45 gives category 5 and sub-category 2. In other modes both stay 0, and on a
    // -1 return the caller's subCategory is not touched.
    category = byte & 0x1F;
    sub = byte >> 5;
  }
  if (subCategory) *subCategory = sub;
  return category;
}

int32_t GetSubCategory(IRemoteSynth* synth, int32_t mode, int32_t bank, int32_t program) {
  if (!synth || bank == kNone || program == kNone || !synth->GetAllSounds(mode)) return -1;
  if (!IsSoundMode(mode)) return kNone;
  // The bank number is used directly as the list position, without the shift that GetCategory
  // applies to ids above 5.
  Z52407::ISound* sound = SoundAt(BankAt(synth, mode, bank), program);
  if (!sound) return -1;
  return CategoryByte(sound, mode) >> 5;
}

bool GetSubCategoryName(std::string& name, IRemoteSynth* synth, int32_t mode, int32_t category,
                        int32_t subCategory, bool trim) {
  // The placeholder stays whenever no name can be read, and the result is still true; false means
  // just that the mode has no sub-categories.
  name = "-----";
  if (!IsSoundMode(mode)) return false;
  // Each mode names eight categories of eight sub-categories.
  if (subCategory < 0 || subCategory >= kCategoryNamesPerMode || category < 0 ||
      category >= kCategoryNamesPerMode) {
    return true;
  }
  ISection* global = synth ? synth->GetGlobal() : nullptr;
  if (!global) return true;
  const uint32_t base = mode == eModeProgPlay ? kProgramSubCategoryNames : kCombiSubCategoryNames;
  // Eight names follow one another for each category: program category 2 with sub-category 3 is
  // 0x90000020 + 19, which is 0x90000033.
  const uint32_t id = base + static_cast<uint32_t>(kCategoryNamesPerMode * category + subCategory);
  const std::string text = global->GetParamS(static_cast<int32_t>(id));
  name = text.substr(0, text.find('\0'));
  if (trim) {
    const size_t last = name.find_last_not_of(' ');
    // A name of blanks alone has no last character to keep and stays as it is.
    if (last != std::string::npos) name.erase(last + 1);
  }
  return true;
}

int32_t GetBankCount(IRemoteSynth* synth, eMode mode) {
  Z52407::IBankList* list = synth ? synth->GetAllSounds(mode) : nullptr;
  return list ? static_cast<int32_t>(list->GetCount()) : 0;
}

std::string GetBankName(IRemoteSynth* synth, eMode mode, eBankID bank) {
  // Ids 4 and 5 have no program bank behind them, and are refused here before the shift could take
  // them for the positions of banks 6 and 7.
  if (mode == eModeProgPlay && (bank < 0 || bank > kLastBankId || bank == 4 || bank == 5)) return "-";
  // The unsigned cast turns a negative bank into a large number, so one comparison covers both
  // ends.
  if (mode == eModeCombiPlay && static_cast<uint32_t>(bank) > 2) return "-";
  Z52407::IBank* found = BankAt(synth, mode, ListIndex(mode, bank));
  return found ? found->GetName() : "-";
}

bool IsGMBank(IRemoteSynth* synth, eMode mode, eBankID bank) {
  if (mode != eModeProgPlay) return false;
  const std::string name = GetBankName(synth, mode, bank);
  // A GM bank is known by its name alone, so a change to the bank names must be matched in the
  // table. The "-" of a missing bank matches nothing.
  return std::any_of(std::begin(kGMBankNames), std::end(kGMBankNames), [&](const char* gm) { return name == gm; });
}

std::string GetProgNumberAsString(IRemoteSynth* synth, eMode mode, eBankID bank, int32_t program) {
  if (program == kNone) return "---";
  // GM programs are counted from 1 on the display: program 0 shows as "001" there and as "000"
  // elsewhere. The sum is 64 bits wide so that the largest program number cannot overflow.
  return ThreeDigits(int64_t{program} + (IsGMBank(synth, mode, bank) ? 1 : 0));
}

int32_t GetProgramNumberByString(IRemoteSynth* synth, eMode mode, eBankID bank, const std::string& text) {
  const int64_t typed = TypedNumberOrZero(text.c_str());
  // The reverse of the display numbering: a typed 5 is program 4 in a GM bank and program 5 in any
  // other.
  const int64_t number = typed - (IsGMBank(synth, mode, bank) ? 1 : 0);
  // Taking 1 from the smallest int would leave the 32-bit range, so the result is held at that
  // limit.
  return static_cast<int32_t>(std::max<int64_t>(number, std::numeric_limits<int32_t>::min()));
}

std::string GetBankProgNumberAsString(IRemoteSynth* synth, eMode mode, eBankID bank, int32_t program) {
  // The parts are joined without a space: program 4 of bank g(1) reads "g(1)005".
  return GetBankName(synth, mode, bank) + ThreeDigits(int64_t{program} + (IsGMBank(synth, mode, bank) ? 1 : 0));
}

std::string GetProgramName(IRemoteSynth* synth, eMode mode, eBankID bank, int32_t program, bool withNumber,
                           bool stripStar) {
  Z52407::IBank* found = BankAt(synth, mode, ListIndex(mode, bank));
  if (!found) return kNoProgramName;
  Z52407::ISound* sound = SoundAt(found, program);
  std::string result = kNoProgramName;
  if (withNumber) {
    result = GetBankName(synth, mode, bank) + GetProgNumberAsString(synth, mode, bank, program) + ": ";
    // An empty place in an existing bank keeps its prefix with nothing after it. Without the
    // number the 24 dashes stand instead, as they do for a missing bank.
    if (sound) result += sound->GetName();
  } else if (sound) {
    result = sound->GetName();
  }
  const bool variationBank = bank >= Z52407::eBankG1 && bank <= Z52407::eBankG9;
  // Looks at the first character of the finished text. With the number in front that character
  // belongs to the bank name, so a star in the sound's name is removed just when the name stands
  // alone.
  if ((mode == eModeProgPlay || mode == eModeProgEdit) && stripStar && variationBank && !result.empty() &&
      result[0] == '*') {
    result.erase(0, 1);
  }
  return result;
}

int32_t GetTempoParamId(IRemoteSynth* synth, ISection** section) {
  if (!synth) return -1;
  const eMode mode = synth->GetSoundMode();
  // The modes up to eModeProgEdit share one tempo id, and multi mode has its own. The section is
  // handed out even when the id is -1, and is not touched without an instrument, so callers start
  // it at null and test both.
  const int32_t id = mode <= eModeProgEdit ? 512 : mode == eModeMulti ? 7937 : -1;
  if (section) *section = synth->GetFakeEditBuffer(mode);
  return id;
}

int32_t GetTempo(IRemoteSynth* synth, int32_t&) {
  ISection* section = nullptr;
  const int32_t id = GetTempoParamId(synth, &section);
  if (id == -1 || !section) return -1;
  return section->GetParamI(id);
}

void SetTempo(IRemoteSynth* synth, int32_t tempo) {
  ISection* section = nullptr;
  const int32_t id = GetTempoParamId(synth, &section);
  if (id == -1 || !section) return;
  // The tempo is brought into its limits before it is put, so a value beyond them sets the nearest
  // limit.
  section->PutParamI(id, std::clamp(tempo, kMinTempo, kMaxTempo));
}

bool IsClockExternal(IRemoteSynth* synth) {
  if (!synth) return false;
  const uint8_t source = synth->GetExtCtlState().clock;
  return source == 1 || source == 2;
}

int32_t GetKnobAssign(IRemoteSynth* synth, int32_t mode, uint8_t bank, uint8_t program, int32_t knob) {
  if (!synth || (mode != eModeCombiPlay && mode != eModeProgPlay && mode != eModeMulti)) return -1;
  if (bank == kNone || program == kNone || !synth->GetAllSounds(mode)) return -1;
  Z52407::ISound* sound = SoundAt(BankAt(synth, mode, bank), program);
  int32_t id = 0;
  ISection* section = KnobSection(synth, mode, knob, &id);
  SParamDesc desc{};
  // The edit buffer serves just to describe the knob's parameter; the offset in that description
  // then finds the assignment in the stored sound, whose edited copy may differ.
  if (!sound || !section || !section->GetParamDesc(id, &desc)) return -1;
  uint8_t byte = 0;
  // Anything but one byte read counts as a failure, so the initial 0 is not taken for an
  // assignment.
  if (sound->RawGet(&byte, desc.offset, 1) != 1) return -1;
  return byte;
}

int32_t GetCurKnobAssign(IRemoteSynth* synth, int32_t mode, int32_t knob) {
  if (!synth) return -1;
  int32_t id = 0;
  ISection* section = KnobSection(synth, mode, knob, &id);
  // Reads the edited sound, where GetKnobAssign reads the stored one.
  return section ? section->GetParamI(id) : -1;
}

std::string GetDrumKitName(IRemoteSynth* synth, int32_t kit) {
  Z52407::IGlobalArraySection* kits = synth ? synth->GetDrumKits() : nullptr;
  if (!kits || kit < 0 || static_cast<uint32_t>(kit) >= kits->GetParamCount()) return {};
  return NameOf(kits->GetNames(), kit);
}

std::string GetArpeggioPatternName(IRemoteSynth* synth, int32_t pattern) {
  Z52407::IGlobalArraySection* patterns = synth ? synth->GetArpPatterns() : nullptr;
  // The unsigned comparison refuses negative numbers too: -1 becomes 4294967295, far above the
  // last pattern.
  if (!patterns || static_cast<uint32_t>(pattern) >= static_cast<uint32_t>(kArpPatternCount)) return {};
  return NameOf(patterns->GetNames(), pattern);
}

std::string GetExternalControlName(IRemoteSynth* synth, int32_t set) {
  // The number comes first whatever follows: set 5 gives "005:" and its name, and a set outside
  // the range keeps just the number and colon.
  std::string text = ThreeDigits(set) + ":";
  Z52407::IGlobalArraySection* sets = synth ? synth->GetExtControls() : nullptr;
  if (sets && static_cast<uint32_t>(set) < static_cast<uint32_t>(kExtControlSetCount)) {
    text += NameOf(sets->GetNames(), set);
  }
  return text;
}

// Numbers outside the table take the nearest end, so -3 gives the first riff's name.
std::string GetAuditionRiffName(IRemoteSynth*, int32_t riff) { return RIFFNAMES[std::clamp(riff, 0, kRiffCount - 1)]; }

int32_t GetMIDIInEntrySize(IRemoteSynth* synth) {
  const auto* ports = synth ? synth->GetMIDIInKeyDevArray() : nullptr;
  return ports ? static_cast<int32_t>(ports->size()) : 0;
}

int32_t GetMIDIOutEntrySize(IRemoteSynth* synth) {
  const auto* ports = synth ? synth->GetMIDIOutKeyDevArray() : nullptr;
  return ports ? static_cast<int32_t>(ports->size()) : 0;
}

std::string GetMIDIInName(IRemoteSynth* synth, int32_t index) {
  // A missing instrument passes on a null list, which PortName answers with an empty string, as it
  // does an index outside the list.
  return PortName(synth ? synth->GetMIDIInKeyDevArray() : nullptr, index);
}

std::string GetMIDIOutName(IRemoteSynth* synth, int32_t index) {
  return PortName(synth ? synth->GetMIDIOutKeyDevArray() : nullptr, index);
}

std::string PresetPatternReason() {
  return "Preset data.\nThe five preset patterns (UP, DOWN, ALT1, ALT2 and RANDOM) are built in: they cannot be "
         "renamed, sent or received. Select a user pattern, U000 or later.";
}

std::string CommandErrorText(const std::string& text, uint32_t status) {
  // The instrument object's status codes that carry a reason of their own.
  constexpr uint32_t kTimeOut = 0x80000004u;
  constexpr uint32_t kWriteProtected = 0xC0000002u;
  constexpr uint32_t kWrongMode = 0xC0000004u;
  constexpr uint32_t kPresetData = 0xC0000041u;
  switch (status) {
    case kTimeOut: return text + " Error\nTimeOut";
    case kWriteProtected: return text + " Error\nWrite Protected.";
    // Uses the shared preset text, so this message and other uses of that text keep the same
    // wording.
    case kPresetData: return text + " Error\n" + PresetPatternReason();
    case kWrongMode: return text + " Error\nMode is Wrong";
    // A status without a reason of its own gives the first line alone: "Write" becomes "Write
    // Error".
    default: return text + " Error";
  }
}

}  // namespace XEUtils
