#pragma once
// The section over the arpeggio patterns: the five presets (read-only) and
// the 640 user patterns, one at a time. Its changes leave as arpeggio-pattern
// parameter changes; the pattern it shows is the pattern of the current
// sound's arpeggiator (the global section's id 0x5400).

#include <atomic>
#include <cstdint>

#include "model/IGlobalArraySection.h"
#include "model/SectionImplBaseT.h"
#include "model/SoundViews.h"
#include "sections/ArpPatternTable.h"

class CGlobalSectionImpl;

class CArpPatSectionImpl
    : public CSectionImplBaseT<CArpPatSectionImpl, Z52407::IGlobalArraySection> {
public:
  static constexpr uint32_t kLastPattern = Z52407::ARPPATTERN_PRESETS + 640 - 1;

  // patterns: the first user pattern of the image.
  void Init(IHostProxy* host, void* patterns, CGlobalSectionImpl* global);

  // --- Z52407::IGlobalArraySection ---
  // The pattern (0-644) also becomes the current sound's pattern: it is put
  // into the global section's 0x5400 and sent there.
  Selection Select(uint32_t pattern, uint32_t sub) override;
  Selection GetSelection() const override { return Selection{mPattern, 0}; }
  uint32_t GetCurSel() const override { return mPattern; }
  uint32_t PutCurSel(uint32_t pattern) override { return Select(pattern, 0).index; }
  Z52407::IBank* GetNames() override { return &mNames; }
  uint32_t GetCurrentDataSize() override { return 0; }
  const void* GetCurrentData() override { return nullptr; }
  int32_t GetCurStep() override { return mStep; }
  // The step the instrument plays, kept to 0-47; shown only.
  virtual void SetCurrentArpStep(int32_t step);

  // The selection follows the current sound's pattern.
  void APATUpdateSel();
  // The id of a parameter as an arpeggio-pattern parameter change names it:
  // the tone (5) and the step parameters (6-21) lie on their step's page.
  static int32_t ReceivedParamId(int32_t parameter, uint32_t step) {
    const int32_t page = static_cast<int32_t>(step) * 256;
    return parameter == 5 || (parameter >= 6 && parameter <= 21) ? parameter + page : parameter;
  }
  // A parameter change of pattern 0-644 from the instrument; another pattern
  // becomes the selection without being sent.
  void OnRcvMIDIGlobalArrayParam(int32_t id, uint32_t pattern, int32_t value, eChgSource source);

  // Hooks of the section template.
  bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const;
  void OnParamChanged(int32_t id, eChgSource source);
  void SendMIDIParam(const SParamDesc& desc);

private:
  void SetSelection(uint32_t pattern);
  uint32_t PatternOfSound() const;
  uint8_t* PatternData(uint32_t pattern);

  uint8_t* mPatterns = nullptr;
  std::atomic<uint32_t> mPattern{0};
  std::atomic<int32_t> mStep{0};
  CGlobalSectionImpl* mGlobal = nullptr;
  CBankImpl mNames;
  // The presets, copied so that nothing can write the constant records.
  uint8_t mPresets[Z52407::ARPPATTERN_PRESETS * ARPPATTERN_SIZE] = {};
  // Arpeggiator A (0) or B (1), whose pattern the global section shows.
  uint8_t mAB = 0;
};
