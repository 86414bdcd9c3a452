#pragma once
// The page of one effect slot of the current sound. It has no layout of its
// own: whenever the slot's effect type may have changed it throws its
// controls away and lays out new ones from the parameter table of the type
// the slot holds now, on its next idle tick while shown. A slot that the
// double-size effect before it occupies stays empty.
//
// Owners (the insert- and master-effect pages of every mode) make one page
// per slot, Create it, add it to their lower tab strip and call
// OnEffectTypeChanged then and whenever the type of this slot or of the
// slot before it changes.

#include "editor/shell/EditTabPageLayerBase.h"
#include "foundation/HfcCriticalSection.h"

#include <cstdint>

class CHfcWindow;

class EffectEditLayer : public EditTabPageLayerBase {
public:
  static constexpr const char* kBackgroundName = "Background_SubTab";
  static constexpr int kSlotCount = 8;  // IFX1-IFX5, MFX1, MFX2, TFX

  // The page's mode: 2 on the Program pages, 0 on the Combination pages, 4
  // on the Multi pages.
  EffectEditLayer(Z52407::IRemoteSynth* synth, eMode mode, int slot);

  using CTabPageLayer::Create;
  // Over "Background_SubTab", with no controls until the first rebuild;
  // false when the picture or the layer cannot be made.
  bool Create(CHfcWindow* window);

  // The owner's part: the page of the slot made, created on the owner's
  // window, added to the owner's lower tab strip and asked for its first
  // layout. Null, adding nothing, when the owner has no strip or the page
  // cannot be made.
  static EffectEditLayer* AddToSublevelTab(CTabPageLayer* owner, eMode mode, int slot);

  // Asks for a rebuild at the next refresh; the type is read from the
  // model then, so any number of calls before it make one rebuild.
  void OnEffectTypeChanged(int type);

  // The slot's effect section in the page's mode; null without an edit
  // buffer or for a slot outside 0-7.
  Z52407::ISection* GetFXSection(int slot) const;
  Z52407::ISection* GetFXSection() const { return GetFXSection(mFXSlot); }
  // The id of the slot's type parameter in the page's mode; 0 for a mode
  // without effects.
  int GetFXTypeParamId(int slot) const;
  int GetFXSlot() const { return mFXSlot; }
  bool IsRebuildRequested();

  bool OnDestroy() override;
  // The rebuild when one is asked for, then the page drawn whole.
  void OnRefresh() override;
  void OnIdleSectionReinitialized(Z52407::ISection* section) override;
  // The end of an audition rebuilds the page; its start changes nothing.
  void OnRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth* synth, bool on) override;
  // A value a control reports after the slot's effect changed under it (its
  // menu was open while the instrument changed the type, even when the type
  // came back) is dropped: its parameter means something else now, or
  // belongs to a table laid out anew, and the rebuild replaces it.
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) override;
  // The slot's section tells of its reinitialisations as they happen.
  void OnSectionReinitialized(Z52407::ISection* section) override;

private:
  void RequestRebuild();
  void Rebuild();
  // Whether the slot shows its table: not while the slot before it holds a
  // double-size effect.
  bool ShowsTable() const;
  // Whether the controls were laid out for the effect the slot holds now.
  bool LaidOutForCurrentEffect() const;
  void LayOut(Z52407::ISection* section);
  // The page stays advised on the slot's section without any control.
  void StayAdvisedOn(Z52407::ISection* section);

  const int mFXSlot;
  CHfcCriticalSection mRebuildLock;
  bool mRebuildRequested = false;
  Z52407::ISection* mAdvisedSection = nullptr;
  // The slot's type, whether it showed its table and how often the slot's
  // section had been reinitialised, at the last layout.
  int mLaidOutType = -1;
  bool mLaidOutTable = false;
  uint32_t mLaidOutReinits = 0;
  uint32_t mReinits = 0;
};
