#pragma once
// The section over the current combination: the shared sound record with its
// sixteen timbres, whose MIDI channels are shown through a list that marks
// the global channel. Its parameter changes leave on mode byte 0.

#include "model/SectionListImplBaseT.h"
#include "sections/SoundSectionImpl.h"
#include "sections/TimbreSections.h"

class Z52407CCombiPlaySectionImpl : public CSoundSectionImpl {
public:
  Z52407CCombiPlaySectionImpl() : mTimbres(16) {}

  // progPlay is not kept; progEdit is handed to the timbres; global answers
  // the global ids.
  void Init(IHostProxy* host, Z52407CRTCSectionImpl* rtc, Z52407::CHUNK_REMOTESYNTH* image,
            Z52407::ISection* progPlay, Z52407::ISection* progEdit, Z52407::ISection* global);

  Z52407::ISectionList* GetTrack() override { return &mTimbres; }

protected:
  CTimbreStdSectionImpl* Timbre(int32_t t) override { return &mTimbres[static_cast<size_t>(t)]; }

private:
  CStringConverterEnumCombiMIDICh mChannels;
  CSectionListImplBaseT<CCombiTimbreSectionImpl> mTimbres;
};
