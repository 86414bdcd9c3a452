// The naming functions over the instrument, on the real remote-instrument
// object (with its preset image).

#include "editor/shell/XEUtilsSynth.h"
#include "model/IGlobalArraySection.h"
#include "model/ISound.h"
#include "model/ISoundSection.h"
#include "tests/support/SectionOwner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using Z52407::eBankID;

// Feeds the XEUtils lookups known data and compares what they return. The helpers either plant raw
// bytes in the sounds stored in synth, or wrap one XEUtils call so that its result comes back as a
// single value to compare. The first test plants all its data up front and then walks one table of
// cases. The other two change what the lookups depend on, the sound mode and the list of MIDI
// inputs, and check that the answers follow. Data has to be planted before the call that reads it,
// since both sides share the one synth.
class XEUtilsSynthTest : public ::testing::Test {
protected:
  // Takes a position in the bank list, not a bank id. The two differ because ids 4 and 5 name no
  // bank: from GM on, the position is the id minus two, so id 6 sits at 4 and id 16 at 14. The
  // pointer leads to the stored sound itself, so what is written through it shows up in later
  // lookups.
  Z52407::ISound* Program(int listIndex, int program) {
    // Nothing is checked along this chain, so the position and the program must both exist.
    return synth.GetAllSounds(eModeProgPlay)->GetAt(listIndex)->GetAt(program);
  }
  // Overwrites the whole 24-byte name at the start of the sound's data. The name may have at most
  // 24 characters, as it is copied by its own length into a buffer of that size.
  void Rename(Z52407::ISound* sound, const char* name) {
    char field[24];
    // Zeroes the rest of the field, so that a short name such as "*GM Star" is not followed by the
    // tail of the preset name it replaces.
    std::memset(field, 0, sizeof field);
    // Copies no terminator; the zeroes set above end any name shorter than the field.
    std::memcpy(field, name, std::strlen(name));
    sound->RawPut(field, 0, sizeof field);
  }
  // Writes the one byte that packs both values: the low five bits hold the category and the top
  // three the sub-category. Here too listIndex is a list position.
  void SetCategoryByte(int mode, int listIndex, int program, uint8_t byte) {
    Z52407::ISound* sound = synth.GetAllSounds(mode)->GetAt(listIndex)->GetAt(program);
    // The byte lies at offset 652 in a combi and at 650 in a program, so the mode must match the
    // list the sound came from.
    sound->RawPut(&byte, mode == eModeCombiPlay ? 652 : 650, 1);
  }
  // Returns the name and, if asked, the success flag. The two are separate: the mode 4 case
  // expects false with "-----", while category 8 in program mode expects true with the same
  // dashes.
  std::string SubName(int mode, int category, int sub, bool trim, bool* result = nullptr) {
    // A start value that no case expects, so a call that leaves the string alone shows up as a
    // mismatch.
    std::string name = "unchanged";
    const bool ok = XEUtils::GetSubCategoryName(name, &synth, mode, category, sub, trim);
    if (result) *result = ok;
    return name;
  }
  // The category and sub-category of a stored sound as "c/s".
  std::string Category(int mode, int bank, int program) {
    // The start value -9 shows whether the out-parameter was written. Bank 255 must give "-1/-9",
    // so a failed lookup leaves it alone, while mode 4 must give "0/0", so there it is set.
    int32_t sub = -9;
    const int32_t category = XEUtils::GetCategory(&synth, mode, static_cast<eBankID>(bank), program, &sub);
    return std::to_string(category) + "/" + std::to_string(sub);
  }
  // Reads the tempo back through XEUtils and drops the second output, which these tests do not
  // look at.
  int32_t Tempo() {
    int32_t unused = 0;
    return XEUtils::GetTempo(&synth, unused);
  }

  // The test framework builds a new fixture for each test, so renamed sounds, a changed mode or
  // added ports do not carry over from one test to the next.
  CSectionOwner synth;
};

// All cases share one synth and run in table order. Cases that change something, such as the tempo
// or the current category, set their own value before reading it. The tempo id case expects 512,
// which holds only while no case enters multi mode.
TEST_F(XEUtilsSynthTest, NamingEdgeCases) {
  // The same leading star goes into four banks, g(1), A, GM and g(d), so the cases can show that
  // only the g(1) name loses it when trimming is asked for.
  Rename(Program(5, 0), "*Star Piano");  // g(1) is bank id 7, list position 5
  Rename(Program(0, 0), "*Bank A Star");
  Rename(Program(4, 0), "*GM Star");
  Rename(Program(14, 0), "*Drum Star");
  // 0xA3 is 101 00011 in binary: the top three bits give 5 and the low five give 3, so the case
  // for bank A, program 3 expects "3/5".
  SetCategoryByte(eModeProgPlay, 0, 3, 0xA3);   // category 3, sub-category 5
  // Read in two ways below: GetCategory is given the bank id of GM, while GetSubCategory is given
  // position 4 for the same sound and must return 1.
  SetCategoryByte(eModeProgPlay, 4, 9, 0x27);   // GM (id 6, position 4): 7, 1
  // 0xE4 is 111 00100 in binary, which gives sub-category 7 and category 4. Being a combi, the
  // sound has its byte at the other offset.
  SetCategoryByte(eModeCombiPlay, 2, 1, 0xE4);  // 4, 7
  // Names are numbered by category times 8 plus sub-category, so category 2, sub-category 3 is
  // entry 19 and its id is 0x90000033. The trailing spaces matter: the untrimmed case expects
  // "Keys" padded to 24 characters, the trimmed one just "Keys".
  synth.GetGlobal()->PutParamS(static_cast<int32_t>(0x90000020u + 8 * 2 + 3), "Keys  ");
  // The combi names start 256 ids above the program names. Category 7, sub-category 7 is entry 63,
  // giving 0x9000015F; the program cases with category 8 or sub-category 8 already expect dashes.
  synth.GetGlobal()->PutParamS(static_cast<int32_t>(0x90000120u + 8 * 7 + 7), "Combo Sub");

  const eMode P = eModeProgPlay, C = eModeCombiPlay;
  const eBankID A = Z52407::eBankA, GM = Z52407::eBankGM, G1 = Z52407::eBankG1, Gd = Z52407::eBankGd;
  // Numbers and flags are turned into text as well, so that one table can hold every kind of
  // result; a true flag reads "1".
  const struct {
    const char* what;
    // Holds the call back until the loop below reaches it, which keeps each change to synth next
    // to its own check. The lambdas capture the test's locals by reference, so they must run
    // before the test body ends.
    std::function<std::string()> call;
    std::string expected;
  } cases[] = {
      // Program numbers: counted from 0, from 1 in the GM banks, "---" for none.
      {"number A 0", [&] { return XEUtils::GetProgNumberAsString(&synth, P, A, 0); }, "000"},
      {"number A 127", [&] { return XEUtils::GetProgNumberAsString(&synth, P, A, 127); }, "127"},
      {"number GM 0", [&] { return XEUtils::GetProgNumberAsString(&synth, P, GM, 0); }, "001"},
      {"number GM 127", [&] { return XEUtils::GetProgNumberAsString(&synth, P, GM, 127); }, "128"},
      {"number g(d) 9", [&] { return XEUtils::GetProgNumberAsString(&synth, P, Gd, 9); }, "010"},
      {"number A 255", [&] { return XEUtils::GetProgNumberAsString(&synth, P, A, 255); }, "---"},
      {"number GM 255", [&] { return XEUtils::GetProgNumberAsString(&synth, P, GM, 255); }, "---"},
      {"number GM 254", [&] { return XEUtils::GetProgNumberAsString(&synth, P, GM, 254); }, "255"},
      {"number GM edit mode", [&] { return XEUtils::GetProgNumberAsString(&synth, eModeProgEdit, GM, 0); }, "000"},
      {"bank+number GM 255", [&] { return XEUtils::GetBankProgNumberAsString(&synth, P, GM, 255); }, "GM256"},
      {"bank+number A 5", [&] { return XEUtils::GetBankProgNumberAsString(&synth, P, A, 5); }, "A005"},
      {"bank+number g(1) 0", [&] { return XEUtils::GetBankProgNumberAsString(&synth, P, G1, 0); }, "g(1)001"},
      // Typed numbers, back the same way; never overflowing.
      {"parse A 12", [&] { return std::to_string(XEUtils::GetProgramNumberByString(&synth, P, A, " 12x")); }, "12"},
      {"parse GM 12", [&] { return std::to_string(XEUtils::GetProgramNumberByString(&synth, P, GM, "12")); }, "11"},
      {"parse A abc", [&] { return std::to_string(XEUtils::GetProgramNumberByString(&synth, P, A, "abc")); }, "0"},
      {"parse GM abc", [&] { return std::to_string(XEUtils::GetProgramNumberByString(&synth, P, GM, "abc")); }, "-1"},
      {"parse A huge",
       [&] { return std::to_string(XEUtils::GetProgramNumberByString(&synth, P, A, "99999999999999999999")); },
       "2147483647"},
      {"parse GM very negative",
       [&] { return std::to_string(XEUtils::GetProgramNumberByString(&synth, P, GM, "-99999999999")); },
       "-2147483648"},
      // Bank names and the GM test.
      {"bank 4", [&] { return XEUtils::GetBankName(&synth, P, static_cast<eBankID>(4)); }, "-"},
      {"bank 5", [&] { return XEUtils::GetBankName(&synth, P, static_cast<eBankID>(5)); }, "-"},
      {"bank 17", [&] { return XEUtils::GetBankName(&synth, P, static_cast<eBankID>(17)); }, "-"},
      {"bank -1", [&] { return XEUtils::GetBankName(&synth, P, Z52407::eBankNone); }, "-"},
      {"bank 6", [&] { return XEUtils::GetBankName(&synth, P, GM); }, "GM"},
      {"bank 16", [&] { return XEUtils::GetBankName(&synth, P, Gd); }, "g(d)"},
      {"combi bank 2", [&] { return XEUtils::GetBankName(&synth, C, Z52407::eBankC); }, "C"},
      {"combi bank 3", [&] { return XEUtils::GetBankName(&synth, C, static_cast<eBankID>(3)); }, "-"},
      {"no instrument", [&] { return XEUtils::GetBankName(nullptr, P, A); }, "-"},
      {"GM in mode 2", [&] { return std::to_string(XEUtils::IsGMBank(&synth, P, GM)); }, "1"},
      {"GM in mode 3", [&] { return std::to_string(XEUtils::IsGMBank(&synth, eModeProgEdit, GM)); }, "0"},
      {"A is no GM", [&] { return std::to_string(XEUtils::IsGMBank(&synth, P, A)); }, "0"},
      {"bank count 2", [&] { return std::to_string(XEUtils::GetBankCount(&synth, P)); }, "15"},
      {"bank count 0", [&] { return std::to_string(XEUtils::GetBankCount(&synth, C)); }, "3"},
      // Program names: a star goes only in g(1)-g(9) without the number.
      {"star g(1)", [&] { return XEUtils::GetProgramName(&synth, P, G1, 0, false, true); }, "Star Piano"},
      {"star g(1) kept", [&] { return XEUtils::GetProgramName(&synth, P, G1, 0, false, false); }, "*Star Piano"},
      {"star g(1) number",
       [&] { return XEUtils::GetProgramName(&synth, P, G1, 0, true, true); }, "g(1)001: *Star Piano"},
      {"star GM", [&] { return XEUtils::GetProgramName(&synth, P, GM, 0, false, true); }, "*GM Star"},
      {"star g(d)", [&] { return XEUtils::GetProgramName(&synth, P, Gd, 0, false, true); }, "*Drum Star"},
      {"star A", [&] { return XEUtils::GetProgramName(&synth, P, A, 0, false, true); }, "*Bank A Star"},
      {"no sound", [&] { return XEUtils::GetProgramName(&synth, P, A, 128, false, false); }, std::string(24, '-')},
      {"no sound numbered", [&] { return XEUtils::GetProgramName(&synth, P, A, 128, true, false); }, "A128: "},
      {"no bank", [&] { return XEUtils::GetProgramName(&synth, P, static_cast<eBankID>(17), 0, true, false); },
       std::string(24, '-')},
      {"no instrument name", [&] { return XEUtils::GetProgramName(nullptr, P, A, 0, false, false); },
       std::string(24, '-')},
      // Categories of stored sounds and their names.
      {"category A 3", [&] { return Category(P, A, 3); }, "3/5"},
      {"category GM 9", [&] { return Category(P, GM, 9); }, "7/1"},
      {"category combi", [&] { return Category(C, Z52407::eBankC, 1); }, "4/7"},
      {"category bank 255", [&] { return Category(P, static_cast<eBankID>(255), 0); }, "-1/-9"},
      {"category bank 17", [&] { return std::to_string(XEUtils::GetCategory(&synth, P, static_cast<eBankID>(17), 0, nullptr)); }, "-1"},
      {"category program 255", [&] { return std::to_string(XEUtils::GetCategory(&synth, P, A, 255, nullptr)); }, "-1"},
      {"category mode 4", [&] { return Category(eModeMulti, A, 0); }, "0/0"},
      {"category mode 6", [&] { return std::to_string(XEUtils::GetCategory(&synth, eModeGlobal, A, 0, nullptr)); }, "-1"},
      {"sub-category, bank as position", [&] { return std::to_string(XEUtils::GetSubCategory(&synth, P, 4, 9)); }, "1"},
      {"sub-category mode 4", [&] { return std::to_string(XEUtils::GetSubCategory(&synth, eModeMulti, 0, 0)); }, "255"},
      {"sub-category bank 255", [&] { return std::to_string(XEUtils::GetSubCategory(&synth, P, 255, 0)); }, "-1"},
      {"sub name", [&] { return SubName(P, 2, 3, false); }, "Keys" + std::string(20, ' ')},
      {"sub name trimmed", [&] { return SubName(P, 2, 3, true); }, "Keys"},
      {"sub name combi", [&] { return SubName(C, 7, 7, true); }, "Combo Sub"},
      {"sub name mode 4", [&] { bool ok = true; std::string n = SubName(eModeMulti, 0, 0, true, &ok); return n + std::to_string(ok); }, "-----0"},
      {"sub name sub -1", [&] { bool ok = false; std::string n = SubName(P, 0, -1, true, &ok); return n + std::to_string(ok); }, "-----1"},
      {"sub name category 8", [&] { bool ok = false; std::string n = SubName(P, 8, 0, true, &ok); return n + std::to_string(ok); }, "-----1"},
      {"sub name category -1", [&] { bool ok = false; std::string n = SubName(C, -1, 7, true, &ok); return n + std::to_string(ok); }, "-----1"},
      {"sub name category 31", [&] { return SubName(P, 31, 7, false); }, "-----"},
      {"sub name sub 8", [&] { return SubName(P, 0, 8, false); }, "-----"},
      // Current sound's category.
      {"current category, no instrument", [&] { return std::to_string(XEUtils::GetCurSoundCategory(nullptr, P)); }, "0"},
      {"current category mode 4", [&] { return std::to_string(XEUtils::GetCurSoundCategory(&synth, eModeMulti)); }, "-1"},
      {"set category mode 4", [&] { return std::to_string(XEUtils::SetCurSoundCategory(&synth, eModeMulti, 3)); }, "1"},
      {"set category, no instrument", [&] { return std::to_string(XEUtils::SetCurSoundCategory(nullptr, P, 3)); }, "0"},
      {"set and get category",
       [&] { XEUtils::SetCurSoundCategory(&synth, P, 5); return std::to_string(XEUtils::GetCurSoundCategory(&synth, P)); }, "5"},
      {"set and get sub-category",
       [&] { XEUtils::SetCurSoundSubCategory(&synth, C, 6); return std::to_string(XEUtils::GetCurSoundSubCategory(&synth, C)); }, "6"},
      // Tempo: clamped to 4000-30000 before it is put.
      {"tempo id", [&] { return std::to_string(XEUtils::GetTempoParamId(&synth, nullptr)); }, "512"},
      {"tempo 3999", [&] { XEUtils::SetTempo(&synth, 3999); return std::to_string(Tempo()); }, "4000"},
      {"tempo 4000", [&] { XEUtils::SetTempo(&synth, 4000); return std::to_string(Tempo()); }, "4000"},
      {"tempo 4001", [&] { XEUtils::SetTempo(&synth, 4001); return std::to_string(Tempo()); }, "4001"},
      {"tempo 12000", [&] { XEUtils::SetTempo(&synth, 12000); return std::to_string(Tempo()); }, "12000"},
      {"tempo 29999", [&] { XEUtils::SetTempo(&synth, 29999); return std::to_string(Tempo()); }, "29999"},
      {"tempo 30000", [&] { XEUtils::SetTempo(&synth, 30000); return std::to_string(Tempo()); }, "30000"},
      {"tempo 30001", [&] { XEUtils::SetTempo(&synth, 30001); return std::to_string(Tempo()); }, "30000"},
      {"tempo int max", [&] { XEUtils::SetTempo(&synth, 0x7FFFFFFF); return std::to_string(Tempo()); }, "30000"},
      {"tempo int min", [&] { XEUtils::SetTempo(&synth, INT32_MIN); return std::to_string(Tempo()); }, "4000"},
      {"no tempo without instrument", [&] { int32_t u = 0; return std::to_string(XEUtils::GetTempo(nullptr, u)); }, "-1"},
      // Array entries.
      {"pattern -1", [&] { return XEUtils::GetArpeggioPatternName(&synth, -1); }, ""},
      {"pattern 645", [&] { return XEUtils::GetArpeggioPatternName(&synth, 645); }, ""},
      {"pattern 644 has a name", [&] { return std::to_string(!XEUtils::GetArpeggioPatternName(&synth, 644).empty()); }, "1"},
      {"ext set 128", [&] { return XEUtils::GetExternalControlName(&synth, 128); }, "128:"},
      {"ext set 200", [&] { return XEUtils::GetExternalControlName(&synth, 200); }, "200:"},
      {"ext set 5", [&] { return XEUtils::GetExternalControlName(&synth, 5).substr(0, 4); }, "005:"},
      {"ext set 5 named", [&] { return std::to_string(XEUtils::GetExternalControlName(&synth, 5).size() > 4); }, "1"},
      {"kit -1", [&] { return XEUtils::GetDrumKitName(&synth, -1); }, ""},
      {"riff -1", [&] { return XEUtils::GetAuditionRiffName(nullptr, -1); }, "000: Off"},
      {"riff 0", [&] { return XEUtils::GetAuditionRiffName(nullptr, 0); }, "000: Off"},
      {"riff 383", [&] { return XEUtils::GetAuditionRiffName(nullptr, 383); }, "383: Kit-Trance/Garag"},
      {"riff 384", [&] { return XEUtils::GetAuditionRiffName(nullptr, 384); }, "383: Kit-Trance/Garag"},
      {"riff 500", [&] { return XEUtils::GetAuditionRiffName(&synth, 500); }, "383: Kit-Trance/Garag"},
      // Ports found by the last search (none here).
      {"in port 0 of none", [&] { return XEUtils::GetMIDIInName(&synth, XEUtils::GetMIDIInEntrySize(&synth)); }, ""},
      {"out port -1", [&] { return XEUtils::GetMIDIOutName(&synth, -1); }, ""},
      {"clock", [&] { return std::to_string(XEUtils::IsClockExternal(nullptr)); }, "0"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all failing cases, each by
  // its label.
  for (const auto& c : cases) EXPECT_EQ(c.expected, c.call()) << c.what;
}

// In multi mode the tempo moves from parameter 512 to 7937 and lives in that mode's edit buffer.
// The limits of 4000 and 30000 must hold there too.
TEST_F(XEUtilsSynthTest, TheTempoOfAMultiIsItsOwnParameter) {
  synth.EnterMode(eModeMulti);
  // Stops the test here if the mode did not change, because everything below depends on it.
  ASSERT_EQ(eModeMulti, synth.GetSoundMode());
  // Starts as null so that the comparison below can tell whether the call filled it in. The output
  // is optional: the table above passes a null pointer instead.
  Z52407::ISection* section = nullptr;
  EXPECT_EQ(7937, XEUtils::GetTempoParamId(&synth, &section));
  // Compares addresses, so an equal copy of the buffer would not pass.
  EXPECT_EQ(synth.GetFakeEditBuffer(eModeMulti), section);
  XEUtils::SetTempo(&synth, 1);
  // Reads the parameter straight from the section, which shows that 1 was raised to 4000 before it
  // was stored and not merely when read back. The next check takes the normal way through
  // GetTempo.
  EXPECT_EQ(4000, section->GetParamI(7937));
  EXPECT_EQ(4000, Tempo());
  XEUtils::SetTempo(&synth, 99999);
  EXPECT_EQ(30000, Tempo());
}

// Adds a port to the list by hand, without a search, and checks that the count and the names come
// from that list as it stands.
TEST_F(XEUtilsSynthTest, PortNamesFollowTheSearchedLists) {
  std::vector<MIDIDevKey>* ins = synth.GetMIDIInKeyDevArray();
  ASSERT_NE(nullptr, ins);
  // Counts from whatever the list already holds instead of assuming it is empty. The old size is
  // also the index of the port added next: with no ports before, the new one is entry 0 and the
  // count becomes 1.
  const size_t before = ins->size();
  ins->emplace_back(kDevTypeOther, "Dev:Port 1", nullptr, 0);
  EXPECT_EQ(static_cast<int32_t>(before + 1), XEUtils::GetMIDIInEntrySize(&synth));
  // The name must come back whole, with the part before the colon.
  EXPECT_EQ("Dev:Port 1", XEUtils::GetMIDIInName(&synth, static_cast<int32_t>(before)));
  // One past the last entry must give an empty name rather than read beyond the list.
  EXPECT_EQ("", XEUtils::GetMIDIInName(&synth, static_cast<int32_t>(before + 1)));
}

}  // namespace
