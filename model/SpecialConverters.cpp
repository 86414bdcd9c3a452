/*
 * Builds the list texts for ROM samples, drum kits, arpeggio patterns and MIDI channels. The
 * shared template checks a value against count() before it calls getat, and its Parse ranks typed
 * text against what getat returns for each entry, so prefixes and padding decide what matches.
 * Init must run first, because it sets the tables or record blocks that getat reads. Init for kits
 * and patterns keeps only a pointer, so those records must outlive the converter.
 */
#include "model/SpecialConverters.h"

namespace {

constexpr size_t kNameLength = 24;

// The names of the instrument's fixed kits and patterns, as their records hold them.
const char* const DRUMKITNAMES_GM[CStringConverterEnumDKit::kGMKits] = {
    "STANDARD", "ROOM", "POWER", "ELECTRONIC", "ANALOG", "JAZZ", "BRUSH", "ORCHESTRA", "SFX"};
const char* const ARPPATTERNNAMES_PRESET[CStringConverterEnumArppat::kPresets] = {
    "UP", "DOWN", "ALT1", "ALT2", "RANDOM"};

// A fixed name as its 24-character field reads.
std::string Padded(const char* name) {
  std::string text(name);
  // Also cuts a longer name, so every fixed name is exactly 24 characters wide.
  text.resize(kNameLength, ' ');
  return text;
}

std::string Entry(const std::string& prefix, const std::string& name) {
  return mathutl::makemultisz((prefix + name).c_str(), nullptr);
}

}  // namespace

// ---- ROM samples ----

void CStringConverterEnumMSDSROMStereo::Init(bool stereoSamples) {
  // The blank entry sits directly behind the stereo samples in the same table, so the one-entry
  // list starts at that position.
  mSamples = stereoSamples ? SAMPLENAMES_DS_Z52407_STEREO
                           : SAMPLENAMES_DS_Z52407_STEREO + kRomStereoSampleCount;
  mCount = stereoSamples ? kRomStereoSampleCount : 1;
}

std::string CStringConverterEnumMSDSROMStereo::getprefix(uint32_t i) const {
  return mathutl::formatstring("%04u:", i);
}

std::string CStringConverterEnumMSDSROMStereo::getat(uint32_t i) const {
  return Entry(getprefix(i), Padded(mSamples[i].name));
}

int32_t CStringConverterEnumMSDSROMStereo::Use2ndStart(uint32_t i) const {
  return i < mCount ? mSamples[i].startOffsets : 0;
}

bool CStringConverterEnumMSDSROMStereo::IsCompressSample(uint32_t i) const {
  return i < mCount ? mSamples[i].compressed : true;
}

void CStringConverterEnumMSDSROMMono::Init(bool drums) {
  mSamples = drums ? SAMPLENAMES_DS_Z52407 : SAMPLENAMES_MS_Z52407;
  mCount = drums ? kRomDrumSampleCount : kRomMultiSampleCount;
}

std::string CStringConverterEnumMSDSROMMono::getprefix(uint32_t i) const {
  return mathutl::formatstring("%04u:", i);
}

std::string CStringConverterEnumMSDSROMMono::getat(uint32_t i) const {
  return Entry(getprefix(i), Padded(mSamples[i].name));
}

int32_t CStringConverterEnumMSDSROMMono::Use2ndStart(uint32_t i) const {
  return i < mCount ? mSamples[i].startOffsets : 0;
}

bool CStringConverterEnumMSDSROMMono::IsCompressSample(uint32_t i) const {
  return i < mCount && mSamples[i].compressed;
}

// ---- drum kits ----

void CStringConverterEnumDKit::Init(const void* kits, uint32_t count) {
  mUserKits = static_cast<const uint8_t*>(kits);
  // Without records the user range is empty, and index 0 is already the first GM kit.
  mUserCount = kits ? count : 0;
}

std::string CStringConverterEnumDKit::getprefix(uint32_t i) const {
  // Tested before the split at 32, so GM kits keep their label however few user kits there are:
  // with 10 of them, index 10 reads "010:(GM)".
  if (i >= mUserCount) return mathutl::formatstring("%03u:(GM)", i);
  return mathutl::formatstring(i < 32 ? "%03u:(INT)" : "%03u:(USER)", i);
}

std::string CStringConverterEnumDKit::getat(uint32_t i) const {
  // User kits come first and shift the GM names. With 48 user kits, index 50 takes GM name 2,
  // "POWER".
  const std::string name = i < mUserCount
                               ? mathutl::extractchunkname(mUserKits + size_t{i} * kRecordBytes)
                               : Padded(DRUMKITNAMES_GM[i - mUserCount]);
  return Entry(getprefix(i), name);
}

// ---- arpeggio patterns ----

void CStringConverterEnumArppat::Init(const void* patterns, uint32_t count) {
  mUserPatterns = static_cast<const uint8_t*>(patterns);
  mUserCount = patterns ? count : 0;
}

std::string CStringConverterEnumArppat::getprefix(uint32_t i) const {
  if (i < kPresets) return mathutl::formatstring("P%u:", i);
  // The split is tested on the list index, which runs 5 ahead of the pattern number: index 516 is
  // pattern 511, and 517 reads "U512(USER):".
  return mathutl::formatstring(i <= 516 ? "U%03u(INT):" : "U%03u(USER):", i - kPresets);
}

std::string CStringConverterEnumArppat::getat(uint32_t i) const {
  // Here the presets come first, so index 7 reads user record 2, which starts 848 bytes into the
  // block.
  const std::string name =
      i < kPresets ? Padded(ARPPATTERNNAMES_PRESET[i])
                   : mathutl::extractchunkname(mUserPatterns + size_t{i - kPresets} * kRecordBytes);
  return Entry(getprefix(i), name);
}

// ---- MIDI channels ----

std::atomic<int32_t> CStringConverterEnumCombiMIDICh::m_gch{0};

void CStringConverterEnumCombiMIDICh::Init(const char* text) { mGlobalShort = text ? text : ""; }

void CStringConverterEnumCombiMIDICh::SetGlobalChannel(int32_t channel) {
  // The mask wraps any number into 0 to 15, so exactly one channel entry carries the mark. Relaxed
  // order is enough because no other data is published with this value.
  m_gch.store(channel & 15, std::memory_order_relaxed);
}

std::string CStringConverterEnumCombiMIDICh::getprefix(uint32_t) const { return std::string(); }

std::string CStringConverterEnumCombiMIDICh::getat(uint32_t i) const {
  if (i >= 16) return mathutl::makemultisz("Global Channel", mGlobalShort.c_str());
  // Read at every call, so a changed global channel shows in the next text. With 4 stored, entry 4
  // reads "5G".
  const bool global = static_cast<int32_t>(i) == m_gch.load(std::memory_order_relaxed);
  return Entry(getprefix(i), mathutl::formatstring(global ? "%uG" : "%u", i + 1));
}
