#pragma once
// Converters over lists that no format text can hold: the ROM samples, the
// drum kits and arpeggio patterns (whose user names live in the memory image
// and are read at every call, so a rename shows at once) and the MIDI channels
// with the global channel marked. Sections install them in place of the pooled
// converters. Every entry's long text is its numbering prefix and its name.

#include <atomic>
#include <cstdint>
#include <string>

#include "foundation/mathutl.h"
#include "model/RomSamples.h"
#include "model/StringConverter.h"

// Format, Parse and Range over a list source T that provides count(),
// getat(i) (the two-part text of entry i) and getprefix(i).
template <class T>
class CStringConverterEnumImplBaseT : public IStringConverter {
 public:
  std::string Format(int32_t value) const override {
    if (value < 0 || static_cast<uint32_t>(value) >= source().count())
      return mathutl::makemultisz("", nullptr);
    return source().getat(static_cast<uint32_t>(value));
  }
  // The first entry whose long text matches best (equal, equal ignoring case,
  // prefix, prefix ignoring case), so a typed number selects by its prefix.
  int32_t Parse(const char* text) const override {
    int32_t best = 0;
    int bestScore = 0;
    for (uint32_t i = 0; i < source().count(); ++i) {
      const int score = mathutl::strcmprank(source().getat(i).c_str(), text ? text : "");
      if (score > bestScore) {
        bestScore = score;
        best = static_cast<int32_t>(i);
      }
    }
    return best;
  }
  std::pair<int32_t, int32_t> Range() const override {
    return {0, static_cast<int32_t>(source().count()) - 1};
  }

 private:
  const T& source() const { return static_cast<const T&>(*this); }
};

// The stereo drum samples ("0000:" and the 24-character name), or a single
// blank entry where an oscillator offers no stereo samples.
class CStringConverterEnumMSDSROMStereo
    : public CStringConverterEnumImplBaseT<CStringConverterEnumMSDSROMStereo> {
 public:
  void Init(bool stereoSamples);
  uint32_t count() const { return mCount; }
  std::string getat(uint32_t i) const;
  std::string getprefix(uint32_t i) const;
  // Alternative start offsets of a sample; 0 beyond the list.
  int32_t Use2ndStart(uint32_t i) const;
  // True beyond the list.
  bool IsCompressSample(uint32_t i) const;

 private:
  const SRomSample* mSamples = nullptr;
  uint32_t mCount = 0;
};

// The multisamples (360) or the drum samples (484).
class CStringConverterEnumMSDSROMMono
    : public CStringConverterEnumImplBaseT<CStringConverterEnumMSDSROMMono> {
 public:
  void Init(bool drums);
  uint32_t count() const { return mCount; }
  std::string getat(uint32_t i) const;
  std::string getprefix(uint32_t i) const;
  // Alternative start offsets of a sample; 0 beyond the list.
  int32_t Use2ndStart(uint32_t i) const;
  // False beyond the list.
  bool IsCompressSample(uint32_t i) const;

 private:
  const SRomSample* mSamples = nullptr;
  uint32_t mCount = 0;
};

// The user drum kits of the memory image ("000:(INT)" for the first 32, then
// "032:(USER)"), followed by the nine GM kits ("048:(GM)STANDARD" ...).
class CStringConverterEnumDKit : public CStringConverterEnumImplBaseT<CStringConverterEnumDKit> {
 public:
  static constexpr uint32_t kRecordBytes = 8728;  // one drum kit record, name first
  static constexpr uint32_t kGMKits = 9;

  // kits: count records of kRecordBytes each, owned by the memory image.
  void Init(const void* kits, uint32_t count);
  uint32_t count() const { return mUserCount + kGMKits; }
  std::string getat(uint32_t i) const;
  std::string getprefix(uint32_t i) const;

 private:
  const uint8_t* mUserKits = nullptr;
  uint32_t mUserCount = 0;
};

// The five preset arpeggio patterns ("P0:" ...), then the user patterns of the
// memory image ("U000(INT):" for the first 512, then "U512(USER):").
class CStringConverterEnumArppat : public CStringConverterEnumImplBaseT<CStringConverterEnumArppat> {
 public:
  static constexpr uint32_t kRecordBytes = 424;  // one pattern record, name first
  static constexpr uint32_t kPresets = 5;

  // patterns: count records of kRecordBytes each, owned by the memory image.
  void Init(const void* patterns, uint32_t count);
  uint32_t count() const { return kPresets + mUserCount; }
  std::string getat(uint32_t i) const;
  std::string getprefix(uint32_t i) const;

 private:
  const uint8_t* mUserPatterns = nullptr;
  uint32_t mUserCount = 0;
};

// MIDI channels 1 to 16, the global channel marked "G", then "Global Channel".
class CStringConverterEnumCombiMIDICh
    : public CStringConverterEnumImplBaseT<CStringConverterEnumCombiMIDICh> {
 public:
  // The short text of the "Global Channel" entry (empty: the long text).
  void Init(const char* text);
  // The global channel (0-15) that every channel list marks; any thread.
  static void SetGlobalChannel(int32_t channel);
  uint32_t count() const { return 17; }
  std::string getat(uint32_t i) const;
  std::string getprefix(uint32_t i) const;

 private:
  std::string mGlobalShort;
  static std::atomic<int32_t> m_gch;
};
