#pragma once
// Numbering and naming of banks, sounds, categories, notes and MIDI ports, and
// the constant tables of the copy-scale command. Stateless apart from
// mProductName; safe on any thread.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/MIDIDevKey.h"
#include "model/SectionTypes.h"
#include "model/SoundIndex.h"

namespace Z52407 {
class IRemoteSynth;
}

namespace XEUtils {

// The product string shown in message captions; set by the editor when it starts.
extern std::string mProductName;

// Program bank list position (0-14) to bank id; -1 outside.
Z52407::eBankID Index2eBankID(int32_t index);
// Bank and program cut to a byte each; in the program modes with compress, the
// GM banks (6 and up) become list positions (bank - 2).
Z52407::SSoundIndex BankProg2SoundIndex(Z52407::eBankID bank, int32_t program, eMode mode,
                                        bool compress);
// The reverse; false (with 255 written in place of the missing part) when
// either byte is 255.
bool SoundIndex2BankProg(const Z52407::SSoundIndex& index, Z52407::eBankID* bank,
                         int32_t* program, eMode mode);
// Splits a flat sound number (list position * 128 + program) under the limit of
// the mode; false and nothing written beyond it or below 0.
bool Int2BankProg(int32_t number, Z52407::eBankID* bank, int32_t* program, eMode mode);

// The default name of category 0-7 when useDefault, else "-----"; always true.
// The instrument and the mode are not consulted.
bool GetCategoryName(std::string& name, Z52407::IRemoteSynth* synth, int32_t mode,
                     int32_t category, bool useDefault);

// The 128 note names, "C-1" to "G9".
const char* const* GetKeyNoteString();
// The name of note 0-127; empty text otherwise.
const char* GetKeyNoteString(int32_t note);
int32_t GetKeyNoteCount();

// "A" to "D" for 0-3, "GM" to "g(d)" for 6-16, else empty text.
const char* GetProgramBankString(Z52407::eBankID bank);
// "A" to "C" for 0-2, else empty text.
const char* GetCombiBankString(Z52407::eBankID bank);

// The name under which a port of the enumerated list is shown: "USB-MIDI" for
// the instrument's ports (with " #k" when there are several), "Unknown" for
// others, the empty text when the port is not in the list.
std::string GetMIDIPortName(const std::vector<MIDIDevKey>& ports, const MIDIDevKey& port);

// Copy-scale tables of pure major and minor; the argument is 0-11.
int32_t CopyScale_GetMajor(int32_t note);
int32_t CopyScale_GetMajorOffset(int32_t key);
int32_t CopyScale_GetMinor(int32_t note);
int32_t CopyScale_GetMinorOffset(int32_t key);
// The 12 entries for scale types 3-8; null for every other type.
const int8_t* CopyScale_GetRomScaleTable(int32_t scaleType);
// The 128 entries of the stretch tuning, one per note.
const int8_t* CopyScale_GetStretchTable();

}  // namespace XEUtils
