#pragma once
// The MIDI page's external-control tab: the set selector, and the MIDI
// channel and controller number of the selected set's four knobs. The
// section's selection follows the global set number; a new number is
// selected on the page's next idle tick, out of the notice that brought it.

#include "editor/shell/CTabPageLayer.h"

#include <string>

class GlobalPageLayerBase;

class GlobalExternalControlTabPageLayer : public CTabPageLayer {
public:
  // The set number: the selector's control id and the section's parameter.
  static constexpr int kSetId = 0;
  static constexpr int kSetCount = 128;

  GlobalExternalControlTabPageLayer(Z52407::IRemoteSynth* synth, GlobalPageLayerBase* owner,
                                    const std::string& backName);

  bool OnCreate() override;
  void OnIdle(unsigned long ms) override;
  void OnIdleSectionReinitialized(Z52407::ISection* section) override;
  void OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) override;

  GlobalPageLayerBase* Owner() const { return mOwnerPage; }

private:
  void CreateControls();
  // The selector shows the section's selection, the knobs its set.
  void OnChangeExtControlSet();
  void SelectSet(int set);

  GlobalPageLayerBase* mOwnerPage;
  bool mSelectPending = false;
  int mPendingSet = 0;
  bool mCreated = false;
};
