#pragma once
// The editor's naming, numbering and reading of the instrument's sounds,
// categories, banks, tempo, knob assignments, array entries and MIDI ports.
// User-interface thread; no state is kept between calls. Failures show only
// in the results: "-" (bank name), "-----" (sub-category name), "---"
// (program number), 24 "-" (program name), the empty text, -1 or 255.
//
// Program bank ids: 0-3 banks A-D, 6 GM, 7-15 g(1)-g(9), 16 g(d); in the
// program bank list an id above 5 sits at position id - 2.

#include "model/SectionTypes.h"
#include "model/SoundIndex.h"

#include <cstdint>
#include <string>

namespace Z52407 {
class IRemoteSynth;
class ISection;
}  // namespace Z52407

namespace XEUtils {

inline constexpr int32_t kRiffCount = 384;
// "000: Off" ... "383: Kit-Trance/Garag", in riff-number order.
extern const char* const RIFFNAMES[kRiffCount];

// Category (parameter 256) and sub-category (257) of the current sound of mode
// 0 or 2. Get: 0 without an instrument, -1 in other modes. Set: false without
// an instrument, true (writing nothing) in other modes.
int32_t GetCurSoundCategory(Z52407::IRemoteSynth* synth, int32_t mode);
bool SetCurSoundCategory(Z52407::IRemoteSynth* synth, int32_t mode, int32_t category);
int32_t GetCurSoundSubCategory(Z52407::IRemoteSynth* synth, int32_t mode);
bool SetCurSoundSubCategory(Z52407::IRemoteSynth* synth, int32_t mode, int32_t subCategory);

// The category byte of a stored sound (bits 0-4 category, 5-7 sub-category;
// 31 and 7 when it cannot be read); -1 for no instrument, bank or program
// 255, a bank id above 16 or a mode without banks (subCategory untouched then).
// Bank ids above 5 are shifted to their list position in every mode.
int32_t GetCategory(Z52407::IRemoteSynth* synth, int32_t mode, Z52407::eBankID bank, int32_t program,
                    int32_t* subCategory);
// The sub-category alone, the bank taken as the list position; 255 in modes
// other than 0 and 2.
int32_t GetSubCategory(Z52407::IRemoteSynth* synth, int32_t mode, int32_t bank, int32_t program);
// The Global section's name of the sub-category; "-----" and false for modes
// other than 0 and 2; "-----" and true for a category outside 0-7 or a
// negative sub-category.
bool GetSubCategoryName(std::string& name, Z52407::IRemoteSynth* synth, int32_t mode, int32_t category,
                        int32_t subCategory, bool trim);

int32_t GetBankCount(Z52407::IRemoteSynth* synth, eMode mode);
// "-" for a bank the mode's list does not hold.
std::string GetBankName(Z52407::IRemoteSynth* synth, eMode mode, Z52407::eBankID bank);
// Mode 2 and a bank named "GM", "g(1)" ... "g(9)" or "g(d)".
bool IsGMBank(Z52407::IRemoteSynth* synth, eMode mode, Z52407::eBankID bank);
// Three digits at least, counted from 1 in a GM bank; "---" for 255.
std::string GetProgNumberAsString(Z52407::IRemoteSynth* synth, eMode mode, Z52407::eBankID bank,
                                  int32_t program);
// The decimal number the text begins with (0 without one, saturated at the
// int range), less 1 in a GM bank.
int32_t GetProgramNumberByString(Z52407::IRemoteSynth* synth, eMode mode, Z52407::eBankID bank,
                                 const std::string& text);
std::string GetBankProgNumberAsString(Z52407::IRemoteSynth* synth, eMode mode, Z52407::eBankID bank,
                                      int32_t program);
std::string GetProgramName(Z52407::IRemoteSynth* synth, eMode mode, Z52407::eBankID bank, int32_t program,
                           bool withNumber, bool stripStar);

// The tempo parameter of the current sound mode (512 in modes 0-3, 7937 in 4,
// -1 above) and, when asked, the section that holds it.
int32_t GetTempoParamId(Z52407::IRemoteSynth* synth, Z52407::ISection** section);
// Hundredths of a BPM; -1 when there is no tempo. The second argument is not used.
int32_t GetTempo(Z52407::IRemoteSynth* synth, int32_t& unused);
// Clamped to 4000-30000 first.
void SetTempo(Z52407::IRemoteSynth* synth, int32_t tempo);
inline constexpr int32_t kMinTempo = 4000;
inline constexpr int32_t kMaxTempo = 30000;
// The clock source (third byte of the external-control state) is 1 or 2.
bool IsClockExternal(Z52407::IRemoteSynth* synth);

// The realtime knob's assignment byte as stored in a sound (bank = list
// position), and as the edit buffer holds it now; -1 when there is none.
int32_t GetKnobAssign(Z52407::IRemoteSynth* synth, int32_t mode, uint8_t bank, uint8_t program, int32_t knob);
int32_t GetCurKnobAssign(Z52407::IRemoteSynth* synth, int32_t mode, int32_t knob);

// Names of array entries; the empty text outside the array.
std::string GetDrumKitName(Z52407::IRemoteSynth* synth, int32_t kit);
std::string GetArpeggioPatternName(Z52407::IRemoteSynth* synth, int32_t pattern);
// "005:" and the set's name; the name part is empty outside 0-127.
std::string GetExternalControlName(Z52407::IRemoteSynth* synth, int32_t set);
// RIFFNAMES with the riff clamped to 0-383.
std::string GetAuditionRiffName(Z52407::IRemoteSynth* synth, int32_t riff);

int32_t GetMIDIInEntrySize(Z52407::IRemoteSynth* synth);
int32_t GetMIDIOutEntrySize(Z52407::IRemoteSynth* synth);
// The port's name, the empty text outside the list.
std::string GetMIDIInName(Z52407::IRemoteSynth* synth, int32_t index);
std::string GetMIDIOutName(Z52407::IRemoteSynth* synth, int32_t index);

// What the user is told when an instrument command named by `text` fails
// with the status it reported: "<text> Error", with the reason on a second
// line where the status has one (time-out, write protection, preset data,
// the wrong mode).
std::string CommandErrorText(const std::string& text, uint32_t status);
// The reason a command refused for a preset arpeggio pattern gives: "Preset
// data.", then what the user can do about it.
std::string PresetPatternReason();

}  // namespace XEUtils
