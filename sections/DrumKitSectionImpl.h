#pragma once
// The section over the 48 user drum kits: one kit and one key at a time.
// Its changes leave as drum-kit parameter changes of the selected kit; the
// instrument is told which kit and key the editor shows.

#include <atomic>
#include <cstdint>

#include "model/IGlobalArraySection.h"
#include "model/SectionImplBaseT.h"
#include "model/SoundViews.h"
#include "model/SpecialConverters.h"

class CDrumKitSectionImpl
    : public CSectionImplBaseT<CDrumKitSectionImpl, Z52407::IGlobalArraySection> {
public:
  static constexpr uint32_t kUserKits = 48;
  static constexpr uint32_t kLastKey = 127;

  // kits: the first user kit of the image; global: the global section.
  void Init(IHostProxy* host, void* kits, Z52407::ISection* global);

  // --- Z52407::IGlobalArraySection ---
  // The kit is kept to 0-47, the key to 0-127; a pair other than the last
  // one announced is announced to the instrument.
  Selection Select(uint32_t kit, uint32_t key) override;
  Selection GetSelection() const override;
  uint32_t GetCurSel() const override { return mKit; }
  uint32_t PutCurSel(uint32_t kit) override { return Select(kit, 0).index; }
  Z52407::IBank* GetNames() override { return &mNames; }
  uint32_t GetCurrentDataSize() override { return 0; }
  const void* GetCurrentData() override { return nullptr; }
  int32_t GetCurStep() override { return 0; }

  // Ids of keys above 127 are refused: no descriptor, no value, no put.
  bool GetParamDesc(int32_t id, SParamDesc* desc) const override;

  // The id of a key's parameter as a drum-kit parameter change names them.
  static int32_t ReceivedParamId(uint32_t key, int32_t parameter) {
    return parameter + static_cast<int32_t>(key) * 256;
  }
  // A drum-kit parameter change from the instrument for kit 0-47: another
  // kit becomes the selection (key 0) without being announced; the value is
  // stored raw.
  void OnRcvMIDIGlobalArrayParam(int32_t id, uint32_t kit, int32_t value, eChgSource source);

  // Hooks of the section template.
  bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const;
  void OnParamChanged(int32_t id, eChgSource source);
  void SendMIDIParam(const SParamDesc& desc);

private:
  uint8_t* KitData(uint32_t kit) const;
  // The converter of a layer's sample list by its sample kind (0 mono, 1
  // stereo); null for another kind.
  const IStringConverter* SampleList(int32_t kind) const;
  int32_t Use2ndStart(int32_t kind, int32_t sample) const;
  bool IsCompressSample(int32_t kind, int32_t sample) const;
  int32_t RawOf(int32_t id) const { return GetParamI_AvoidToCallISectionsPrepareParamDesc(id); }

  uint8_t* mKits = nullptr;
  std::atomic<uint32_t> mKit{0};
  std::atomic<uint32_t> mKey{0};
  uint32_t mAnnouncedKit = 255;
  uint32_t mAnnouncedKey = 255;
  Z52407::ISection* mGlobal = nullptr;
  CStringConverterEnumMSDSROMMono mMono;
  CStringConverterEnumMSDSROMStereo mStereo;
  const IStringConverter* mKitNames = nullptr;
  CBankImpl mNames;
  // The values of the kit and key selector entries.
  uint8_t mSelectors[2] = {0, 0};
};
