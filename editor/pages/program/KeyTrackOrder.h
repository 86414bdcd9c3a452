#pragma once
// The order of the program's keyboard tracks' three break keys (low <=
// center <= high), kept while an editor window is open whoever changes a key:
// the user on a page or its graph, or the instrument, also while the page
// that shows the track is hidden or not made yet. Only the key that moved is
// pulled back to the neighbour it crossed, and only when it crossed one, so
// the corrected write (notify and send) raises a notice that finds the order
// intact. The rule runs on parameter-change notices alone: keys loaded out of
// order (a dump, a loaded sound) stay as loaded until one of them changes.
//
// The window makes one as it opens, beside its pages, which are made when
// first shown; it listens to the Program edit sections that hold the keys
// and leaves exactly those again.

#include "model/ISectionSink.h"

#include <cstdint>
#include <vector>

namespace Z52407 {
class IRemoteSynth;
class ISection;
}  // namespace Z52407

class KeyTrackOrder : public Z52407::ISectionSink {
public:
  // Each track by its low key's id (center and high follow): the filter's
  // and the amp's of OSC1 and OSC2, then the two common keyboard tracks.
  static constexpr int kLowKeyIds[6] = {0xB00, 0x1B00, 0xE00, 0x1E00, 0x1200, 0x2200};

  explicit KeyTrackOrder(Z52407::IRemoteSynth* synth);
  ~KeyTrackOrder() override;
  KeyTrackOrder(const KeyTrackOrder&) = delete;
  KeyTrackOrder& operator=(const KeyTrackOrder&) = delete;

  void OnSectionReinitialized(Z52407::ISection*) override {}
  void OnSectionParamPropsChanged(Z52407::ISection*, int32_t) override {}
  void OnSectionParamChanged(Z52407::ISection* section, int32_t id) override;

private:
  // The Program edit section that holds the id now; null when none does.
  Z52407::ISection* Owner(int id) const;

  Z52407::IRemoteSynth* mSynth;
  std::vector<Z52407::ISection*> mAdvised;
};
