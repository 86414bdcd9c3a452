/*
 * Moves the software setup between its record and the user's preferences, and decides which
 * entries can be edited at the moment. Init binds the record and has to come before loading or
 * saving. Loading and saving walk the table through the base class's descriptors, while edits pass
 * through PutParamSEx and OnParamChanged, which tells the listeners. Texts too long for their
 * field sit in mLongTexts, which loading, saving, reading and editing share.
 */
#include "sections/SetupSectionImpl.h"

#include <cstring>
#include <vector>

#include "foundation/HfcPreferences.h"
#include "foundation/mathutl.h"
#include "sections/IPlugInHost.h"
#include "sections/IRemoteSynth.h"

using namespace Z52407::setup;

namespace {

// Longest text a preference may hold for a text entry (a file path).
constexpr int32_t kLongestStoredText = 4096;

// The field size of a text entry that the preferences keep; 0 for others.
uint32_t TextFieldSize(const SParamDesc& desc) {
  // The sizes must agree with the byte offsets in the setup table: the path runs from 18 to 273,
  // the port names from 274 and 306 for 32 bytes each. A result of 0 also serves callers as the
  // test for "not a stored text".
  if (desc.ptype != 4) return 0;
  return desc.atype == 32 ? 32u : desc.atype == 33 ? 256u : 0u;
}

bool IsNumber(const SParamDesc& desc) { return desc.ptype >= 5 && desc.ptype <= 10; }

// The casts here and in TextOf are unchecked: call them only with a non-null accessor, after
// IsNumber or TextFieldSize has confirmed the kind of entry.
const IAccessorI* IntOf(const SParamDesc& desc) {
  return static_cast<const IAccessorI*>(desc.accessor);
}
const IAccessorS* TextOf(const SParamDesc& desc) {
  return static_cast<const IAccessorS*>(desc.accessor);
}

// The long part of a text accessor's answer (plain or two-part).
std::string LongPart(const std::string& text) { return std::string(text.c_str()); }

// A text made up only of the given characters becomes empty.
std::string WithoutTrailing(std::string text, const std::string& characters) {
  const size_t end = text.find_last_not_of(characters);
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// Both ends count. The ids are negative as int32_t, but as all of them have the top bit set they
// still compare in table order.
bool InRange(int32_t id, int32_t first, int32_t last) { return id >= first && id <= last; }

}  // namespace

// Held texts belong to the record bound before, so they are dropped. plugIn is kept as a plain
// pointer and used by PrepareParamDesc, so it must outlive that use.
void CSetupSectionImpl::Init(IHostProxy* host, Z52407::CHUNK_SETUP* setup, IPlugInHost* plugIn) {
  mPlugIn = plugIn;
  mLongTexts.clear();
  BindSection(host, Z52407::TABLEDESC_SETUP, eModeNoSend, 0, setup->bytes,
              Z52407::CHUNK_SETUP::kSize, Z52407::INITCHUNK_SETUP().bytes);
}

// Writes straight through the accessors, so OnParamChanged does not run for the loaded entries;
// listeners get one event at the end instead. On failure the record is left as it was.
bool CSetupSectionImpl::PersistLoad() {
  CHfcPreferences prefs;
  if (!Table() || !prefs.Open(kPreferencesDomain)) return false;
  const uint8_t* factory = Z52407::INITCHUNK_SETUP().bytes;
  for (uint32_t i = 0; i < GetParamCount(); ++i) {
    SParamDesc desc{};
    // The base version is enough: the flags added by this class depend on other switches, which
    // may not be loaded yet.
    if (!CSectionImplBaseT::PrepareParamDesc(i, &desc) || !desc.accessor) continue;
    uint8_t* record = static_cast<uint8_t*>(desc.data);
    if (const uint32_t size = TextFieldSize(desc)) {
      const std::string fallback = LongPart(TextOf(desc)->Get(factory, desc.offset));
      std::vector<char> text(kLongestStoredText + 1);
      prefs.ReadString(desc.name, text.data(), static_cast<int32_t>(text.size()), fallback.c_str());
      // An empty text is stored as the factory field (blanks), not kept from before.
      std::memcpy(record + desc.offset, factory + desc.offset, size);
      TextOf(desc)->Put(record, desc.offset, text.data());
      KeepWholeText(desc, text.data());
    } else if (IsNumber(desc)) {
      const int32_t fallback = IntOf(desc)->GetRaw(factory, desc.offset);
      IntOf(desc)->PutRaw(record, desc.offset, prefs.ReadInteger(desc.name, fallback));
    }
  }
  PostEvent(kSectionEventReinitialized, 0);
  return true;
}

// Disabled entries are stored too, so their values are still there once the switch above them
// allows them again.
bool CSetupSectionImpl::PersistSave() {
  CHfcPreferences prefs;
  if (!Table() || !prefs.Open(kPreferencesDomain)) return false;
  for (uint32_t i = 0; i < GetParamCount(); ++i) {
    SParamDesc desc{};
    if (CSectionImplBaseT::PrepareParamDesc(i, &desc)) PersistSave_sub(&prefs, desc);
  }
  return prefs.Synchronize();
}

bool CSetupSectionImpl::PersistSave(int32_t id) {
  CHfcPreferences prefs;
  const int32_t index = IndexOf(id);
  SParamDesc desc{};
  // The index is tested first, because a negative one would turn into a huge unsigned number in
  // the cast.
  if (index < 0 || !prefs.Open(kPreferencesDomain) ||
      !CSectionImplBaseT::PrepareParamDesc(static_cast<uint32_t>(index), &desc)) {
    return false;
  }
  PersistSave_sub(&prefs, desc);
  return prefs.Synchronize();
}

void CSetupSectionImpl::PersistSave_sub(CHfcPreferences* prefs, const SParamDesc& desc) const {
  if (!desc.accessor) return;
  // The length 2 given with the blank and zero keeps the zero in the set; built from the bare
  // literal, the string would end before it.
  if (const uint32_t size = TextFieldSize(desc)) {
    // Port names may end in zeros as well as blanks; neither is stored.
    const std::string text = WithoutTrailing(WholeText(desc), size == 32 ? std::string(" \0", 2) : " ");
    prefs->WriteString(desc.name, text.c_str());
  } else if (IsNumber(desc)) {
    prefs->WriteInteger(desc.name, IntOf(desc)->GetRaw(desc.data, desc.offset));
  }
}

// Bank bits follow their own switches even when the kind's main switch is off; then only the count
// is 0. With program banks A and C on, programBanks is 0x05, or 0x85 with kAllSw on as well.
int32_t CSetupSectionImpl::BuildFilter(Z52407::FXBFILTERINFO* filter) const {
  const bool all = On(kAllSw);
  const uint8_t allBit = all ? 0x80 : 0;
  uint8_t programBanks = allBit;
  for (int32_t bank = 0; bank < 4; ++bank) {
    if (On(kProgASw + bank * kBankStep)) programBanks |= static_cast<uint8_t>(1u << bank);
  }
  uint8_t combiBanks = allBit;
  for (int32_t bank = 0; bank < 3; ++bank) {
    if (On(kCombiASw + bank * kBankStep)) combiBanks |= static_cast<uint8_t>(1u << bank);
  }
  filter->combiBanks = combiBanks;
  filter->combiAll = allBit;
  // Here 0x80 is the count 128, not the "all" flag of the line above.
  filter->combisPerBank = (all || On(kCombiSw)) ? 0x80 : 0;
  filter->reserved = 0xFF;
  filter->songs = (all || On(kMultiSw)) ? 0x80 : 0;
  filter->programBanks = programBanks;
  filter->programAll = allBit;
  filter->programsPerBank = (all || On(kProgSw)) ? 0x80 : 0;
  filter->drumKits = (all || On(kDrumkitSw)) ? 0x30 : 0;
  filter->arpPatterns = (all || On(kArpPatSw)) ? 0xFF : 0;
  filter->zero[0] = filter->zero[1] = 0;
  return 1;
}

std::string CSetupSectionImpl::GetParamS(int32_t id) const {
  SParamDesc desc{};
  if (!GetParamDesc(id, &desc) || !desc.accessor || !TextFieldSize(desc)) {
    return CSectionImplBaseT::GetParamS(id);
  }
  const std::string text = WholeText(desc);
  // A port name is answered plain, the file path in two parts that both carry the whole text.
  return desc.atype == 32 ? text : mathutl::makemultisz(text.c_str(), text.c_str());
}

std::string CSetupSectionImpl::PutParamSEx(int32_t id, const char* text, uint32_t flags,
                                           eChgSource source) {
  SParamDesc desc{};
  // A put on a disabled or read-only entry without kPutOverride goes to the base class alone, so
  // no text is held for it.
  const bool wholeText = GetParamDesc(id, &desc) && desc.accessor && TextFieldSize(desc) &&
                         !((desc.flags & (kParamDisabled | kParamReadOnly)) &&
                           !(flags & kPutOverride));
  if (!wholeText) return CSectionImplBaseT::PutParamSEx(id, text, flags, source);
  // Held before the put, so that sinks told of the change read the whole text.
  KeepWholeText(desc, text ? text : "");
  CSectionImplBaseT::PutParamSEx(id, text, flags, source);
  // Read back through GetParamS, so the caller gets the whole text and not just what fitted the
  // field.
  return GetParamS(id);
}

std::string CSetupSectionImpl::WholeText(const SParamDesc& desc) const {
  const std::string field = LongPart(TextOf(desc)->Get(desc.data, desc.offset));
  const auto held = mLongTexts.find(desc.id);
  if (held == mLongTexts.end()) return field;
  // The field must still hold what storing the held text would have left in it.
  const uint32_t size = TextFieldSize(desc);
  std::vector<uint8_t> stored(size, 0);
  std::memcpy(stored.data(), static_cast<const uint8_t*>(desc.data) + desc.offset, size);
  // Starts as a copy of the field, so bytes that Put leaves alone compare equal. For a held
  // 40-character port name, the field matches while it has the part that fits; once something else
  // has been written to the record the two differ, and the field wins.
  std::vector<uint8_t> expected = stored;
  TextOf(desc)->Put(expected.data(), 0, held->second.c_str());
  return expected == stored ? held->second : field;
}

void CSetupSectionImpl::KeepWholeText(const SParamDesc& desc, const std::string& text) {
  // A 32-character port name just fits and is not held; one of 33 is. Shorter texts remove
  // whatever was held before.
  if (text.size() > TextFieldSize(desc)) {
    mLongTexts[desc.id] = text;
  } else {
    mLongTexts.erase(desc.id);
  }
}

// Reads past the descriptor hook, because PrepareParamDesc itself calls this.
bool CSetupSectionImpl::On(int32_t id) const {
  return GetParamI_AvoidToCallISectionsPrepareParamDesc(id) != 0;
}

// Works out the flags afresh on each call from the current switches; the values themselves stay
// untouched. Three bank steps reach from bank A to bank D, for example 0x80008300 to 0x80008600.
bool CSetupSectionImpl::PrepareParamDesc(uint32_t index, SParamDesc* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  const int32_t id = desc->id;
  bool disabled = false;
  if (id == kProgSw || id == kCombiSw || id == kMultiSw || id == kDrumkitSw || id == kArpPatSw ||
      id == kAutoLoadData) {
    disabled = On(kAllSw);
  } else if (InRange(id, kProgASw, kProgASw + 3 * kBankStep) || id == kProgNum) {
    disabled = On(kAllSw) || !On(kProgSw);
  } else if (InRange(id, kCombiASw, kCombiASw + 3 * kBankStep) || id == kCombiNum) {
    disabled = On(kAllSw) || !On(kCombiSw);
  } else if (id == kMultiNum) {
    disabled = On(kAllSw) || !On(kMultiSw);
  } else if (id == kDrumkitNum) {
    disabled = On(kAllSw) || !On(kDrumkitSw);
  } else if (id == kArpPatNum) {
    disabled = On(kAllSw) || !On(kArpPatSw);
  } else if (id == kPlugInMIDIOut) {
    disabled = mPlugIn && (mPlugIn->IsHostStandalone() || mPlugIn->IsHostAUWrapper() ||
                           mPlugIn->IsHostRTASWrapper());
  }
  if (disabled) desc->flags |= kParamDisabled | kParamReadOnly;
  return true;
}

void CSetupSectionImpl::OnParamChanged(int32_t id, eChgSource) {
  // A main switch alters the flags of other entries, so a single value event would leave those
  // displayed as before. The list also includes entries that no rule in PrepareParamDesc reads,
  // such as the port names.
  const bool changesWhatOthersAllow =
      id == kAllSw || id == kProgSw || InRange(id, kProgASw, kProgASw + 3 * kBankStep) ||
      InRange(id, kCombiSw, kCombiASw + 3 * kBankStep) || id == kMultiSw || id == kDrumkitSw ||
      id == kArpPatSw || id == kAutoLoadData || id == kAutoLoadFileName || id == kMIDIInName ||
      id == kMIDIOutName;
  if (changesWhatOthersAllow) {
    PostEvent(kSectionEventReinitialized, 0);
    return;
  }
  if (id == kPlugInMIDIOut || id == kPrgChgToGUI) {
    // Null when the host is not a remote synth; then only the value event below goes out.
    if (auto* synth = dynamic_cast<Z52407::IRemoteSynth*>(mHost)) {
      const bool on = GetParamI(id) != 0;
      if (id == kPlugInMIDIOut) {
        synth->SetMIDIOUTtoDAW(on);
      } else {
        synth->SetPrgChgToGUI(on);
      }
    }
  }
  PostEvent(kSectionEventParamValue, id);
}
