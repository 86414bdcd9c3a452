#pragma once
// The base of the Program edit pages: a page of the program edit buffer that
// re-evaluates which of its controls apply to the oscillator mode whenever it
// is shown or the model changes. The parameters of oscillator 2 have the ids
// of oscillator 1 plus kOSC2Offset.

#include "editor/shell/EditTabPageLayerBase.h"

#include <list>

class CHfcWindow;

class ProgEditLayer : public EditTabPageLayerBase {
public:
  static constexpr int kOSCModeId = 0x0;
  static constexpr int kOSC2Offset = 0x1000;
  enum EOSCMode { kSingle = 0, kDouble = 1, kDrums = 2 };

  static constexpr const char* kBackgroundName = "Background_MainTab_Large";

  explicit ProgEditLayer(Z52407::IRemoteSynth* synth);

  using CTabPageLayer::Create;
  // Over the mode tabs' large page background; false when the picture or the
  // layer cannot be made.
  bool Create(CHfcWindow* window);

  // A page builds its controls in its OnCreate and calls the base's last,
  // which advises the page on the instrument.
  bool Show(bool redraw) override;

  void OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) override;
  void OnIdleSectionReinitialized(Z52407::ISection* section) override;
  void OnIdleRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth* synth, bool audition) override;
  void OnIdleRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth, const Z52407::SSoundIndex& sound) override;

  // Enables, disables or retargets the page's controls for the oscillator
  // mode; nothing in the base.
  virtual void UpdateControlStatus() {}
  // 0 Single, 1 Double, 2 Drums; -1 when no section owns the mode.
  int GetOSCMode() const;

protected:
  // Builds the sub-page from the layout form in the mode and adds it as the
  // lower strip's next tab. Takes the page; false, the page deleted, when
  // there is no strip, no such form or the page cannot be built.
  bool AddFormSubPage(CTabPageLayer* subPage, int formId, eMode mode);
  // The items every Program edit page ends its utility menu with, after its
  // own.
  static void AppendMenuTail(std::list<MenuItemInfo>& items);
};
