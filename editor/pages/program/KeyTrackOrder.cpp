/*
 * Listens to the Program edit sections that hold the break keys and answers a key's change by
 * writing back a corrected value if it passed a neighbour. The constructor subscribes, the
 * destructor unsubscribes, and both work on the same list of sections. The synth must outlive the
 * object, as each notice looks up sections through it.
 */
#include "editor/pages/program/KeyTrackOrder.h"

#include "model/ISection.h"
#include "model/ISoundSection.h"
#include "model/SectionTypes.h"
#include "sections/IRemoteSynth.h"

#include <algorithm>

namespace {

// The value the key may keep: 0 the low key, 1 the center, 2 the high key.
int OrderedKey(int which, int value, int low, int center, int high) {
  switch (which) {
    case 0:
      return std::min(value, center);
    case 1:
      // The high key is applied last and wins if the outer keys are themselves crossed: low 80,
      // high 50 and center 60 give 50.
      return std::min(std::max(value, low), high);
    case 2:
      return std::max(value, center);
    default:
      return value;
  }
}

}  // namespace

KeyTrackOrder::KeyTrackOrder(Z52407::IRemoteSynth* synth) : mSynth(synth) {
  for (const int low : kLowKeyIds) {
    for (int key = low; key <= low + 2; ++key) {
      Z52407::ISection* section = Owner(key);
      // Keys can share a section; it is advised once, so one change does not arrive several times
      // and one UnadviseSink is enough.
      if (!section || std::find(mAdvised.begin(), mAdvised.end(), section) != mAdvised.end()) continue;
      if (section->AdviseSink(this)) mAdvised.push_back(section);
    }
  }
}

KeyTrackOrder::~KeyTrackOrder() {
  for (Z52407::ISection* section : mAdvised) section->UnadviseSink(this);
}

Z52407::ISection* KeyTrackOrder::Owner(int id) const {
  Z52407::ISoundSection* sound = mSynth ? mSynth->GetEditBuffer(eModeProgEdit) : nullptr;
  Z52407::ISection* found = nullptr;
  return sound && sound->FindSectionByPID(id, &found) ? found : nullptr;
}

void KeyTrackOrder::OnSectionParamChanged(Z52407::ISection* section, int32_t id) {
  for (const int low : kLowKeyIds) {
    if (id < low || id > low + 2) continue;
    // Only the section that holds the key now speaks for it.
    if (!section || section != Owner(id)) return;
    const auto value = [this](int key) {
      Z52407::ISection* owner = Owner(key);
      return owner ? owner->GetParamI(key) : -1;
    };
    const int current = section->GetParamI(id);
    // With keys 20, 60, 100, a low key moved to 70 comes back as 60; the other two are not
    // written.
    const int ordered = OrderedKey(id - low, current, value(low), value(low + 1), value(low + 2));
    if (ordered != current) section->PutParamI(id, ordered);
    return;
  }
}
