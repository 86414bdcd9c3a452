#pragma once
// The section over the global record: system settings, user scales, category
// names, and the arpeggiator of the current sound under global ids (0x54xx),
// which it redirects to the program, combination or multi section of the mode
// the editor shows. It holds the external-control section.

#include <cstdint>

#include "model/ISection.h"
#include "model/SectionImplBaseT.h"
#include "model/SpecialConverters.h"
#include "sections/ExtControlSectionImpl.h"

class CArpPatSectionImpl;
class Z52407CRTCSectionImpl;

class CGlobalSectionImpl : public CSectionImplBaseT<CGlobalSectionImpl, Z52407::ISection> {
public:
  // The sections may be null while they do not exist.
  void Init(IHostProxy* host, Z52407CRTCSectionImpl* rtc, CArpPatSectionImpl* arpPattern,
            Z52407::ISection* progPlay, Z52407::ISection* progEdit, Z52407::ISection* combination,
            Z52407::ISection* multi, Z52407::CHUNK_REMOTESYNTH* image);

  virtual CExternalControlSectionImpl* GetExtControls() { return &mExtControl; }

  // The notes above note 127 of the all-notes scale would write into the
  // first sub-category name: they are never written, override or not.
  int32_t PutParamIEx(int32_t id, int32_t value, uint32_t flags, eChgSource source) override;
  std::string PutParamSEx(int32_t id, const char* text, uint32_t flags,
                          eChgSource source) override;

  // Hooks of the section template.
  void OnReinitialized(Z52407::SModeChangeInfo* info);
  void OnParamChanged(int32_t id, eChgSource source);
  bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const;

private:
  static constexpr uint32_t kCategoryNames = 16;
  static constexpr uint32_t kNameLength = 24;

  const uint8_t* Record() const { return static_cast<const uint8_t*>(mData); }
  bool PrepareArpeggiator(SParamDesc* desc) const;
  void SendClockAndBankMap();

  Z52407CRTCSectionImpl* mRtc = nullptr;
  CExternalControlSectionImpl mExtControl;
  CArpPatSectionImpl* mArpPattern = nullptr;
  Z52407::ISection* mProgPlay = nullptr;
  Z52407::ISection* mProgEdit = nullptr;
  Z52407::ISection* mCombination = nullptr;
  Z52407::ISection* mMulti = nullptr;
  Z52407::CHUNK_REMOTESYNTH* mImage = nullptr;
  CStringConverterEnumArppat mPatterns;
  // Eight program category names, then eight combination category names.
  char mCategoryNames[kCategoryNames][kNameLength];
  uint8_t mCategoryPage = 0;
};
