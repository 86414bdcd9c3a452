#pragma once
// A section of a sound (program play and edit, combination, multi) that also
// gives its effect slots, oscillator part and timbres or tracks.

#include "model/ISection.h"

namespace Z52407 {

class ISectionList;

class ISoundSection : public ISection {
public:
  int32_t GetOSCMode() const override = 0;

  // Sets *found to the section that owns id (this one or a sub-section); null
  // and false when none does.
  virtual bool FindSectionByPID(int32_t id, ISection** found) = 0;
  // Effect slots; null from the program edit section.
  virtual ISection* GetIFX1() = 0;
  virtual ISection* GetIFX2() = 0;
  virtual ISection* GetIFX3() = 0;
  virtual ISection* GetIFX4() = 0;
  virtual ISection* GetIFX5() = 0;
  virtual ISection* GetMFX1() = 0;
  virtual ISection* GetMFX2() = 0;
  virtual ISection* GetTFX() = 0;
  // Null for sections without an oscillator part.
  virtual ISection* GetOSC() = 0;
  // The timbres or tracks; an empty list from program play, null from program edit.
  virtual ISectionList* GetTrack() = 0;
};

}  // namespace Z52407
