#pragma once
// The layer that ties its controls to the instrument's parameters: a control,
// bound by its (id, sub-id) key to one parameter of one section, carries the
// user's edits into the section; the section's notices come back through the
// layer's queue and set the stored, clamped value (with its range, enabled
// and visible state) into every control bound to it on the next idle tick of
// the shown layer. The layer is advised on a section once, however many of
// its controls are bound there, and leaves it with the last of them.

#include "editor/shell/XELayerBase.h"
#include "editor/shell/XERemoteSynthEventHandler.h"
#include "model/SParamDesc.h"
#include "model/SectionTypes.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class XEControlContainer;
class XEDropdownList;
class EnvelopeGraphManager;
class KeyTrkGraphManager;
class VeloZoneGraphManager;
class FxRoutingGraphManager;

namespace Z52407 {
class IRemoteSynth;
class ISection;
}  // namespace Z52407

// What a control is bound to; {null, -1} when unbound.
struct SParamIdInfo {
  Z52407::ISection* section = nullptr;
  int paramId = -1;
  bool operator==(const SParamIdInfo&) const = default;
};

struct ControlId {
  int id;
  int subId;
  bool operator==(const ControlId&) const = default;
};

// The id of a parameter's caption label: the parameter id plus this, sub-id 0.
inline constexpr int kParamLabelIdOffset = 68352;

class XESynthLayer : public XELayerBase, public XERemoteSynthEventHandler {
public:
  explicit XESynthLayer(Z52407::IRemoteSynth* synth);
  // A layer deleted without Destroy still leaves the instrument and every
  // section it was advised on.
  ~XESynthLayer() override;

  // Every bound control is synchronised first (with a refresh when a section
  // was reinitialised while hidden).
  bool Show(bool redraw) override;
  // Advised on the instrument.
  bool OnCreate() override;
  // Unadvised, unbound; the groups are deleted.
  bool OnDestroy() override;
  // The queued notices.
  void OnIdle(unsigned long ms) override;
  // A notice, on whatever thread it came, wakes the window's idle ticks.
  void OnEventPosted() override;
  void OnRefresh() override;

  // View to model.
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) override;
  void OnHfcCtrlKeyLostFocus(CHfcControl* control) override;

  // Model to view, from the queue.
  void OnIdleRemoteSynthBankListChanged(Z52407::IRemoteSynth*, eMode, const Z52407::SSoundIndex&) override;
  void OnIdleRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth*, bool) override;
  void OnIdleSectionReinitialized(Z52407::ISection* section) override;
  void OnIdleSectionParamPropsChanged(Z52407::ISection* section, int32_t id) override;
  void OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) override;
  void OnIdleEventQueueOverflow() override;

  virtual void SynchronizeControlWithParam(CHfcControl* control, Z52407::ISection* section, int paramId,
                                           bool updateProps);
  virtual void OnPostSynchronizeControlWithParam(CHfcControl*, Z52407::ISection*, int) {}
  // The parameter's value texts as items, and the range.
  virtual void InitDropdownList(XEDropdownList* list, SParamDesc* desc);
  virtual eMode GetTargetMode() const { return mTargetMode; }
  virtual void SetTargetMode(eMode mode) { mTargetMode = mode; }

  // The section that owns the id in the mode; null when none (5, 7 and modes
  // outside 0-11 own nothing).
  Z52407::ISection* GetParamSection(eMode mode, int paramId) const;
  bool GetParamDesc(SParamDesc* desc, eMode mode, int paramId) const;
  // -1 when no section owns the id.
  int GetParamValue(eMode mode, int paramId) const;
  std::string GetParamString(eMode mode, int paramId) const;
  void PutParamValue(eMode mode, int paramId, int value) const;
  void PutParamString(eMode mode, int paramId, const std::string& text) const;

  // Binds the control's key (replacing its earlier binding) and fills a
  // dropdown list; true when the binding holds. No synchronisation.
  bool LinkControlWithParam(CHfcControl* control, eMode mode, int paramId);
  bool LinkControlWithParam(CHfcControl* control, Z52407::ISection* section, int paramId);
  void UnlinkControlWithParam(CHfcControl* control);
  // Moves the binding to the section that owns the id now; nothing when none.
  void RelinkControlWithParam(CHfcControl* control, eMode mode, int paramId);
  void UnlinkAllControlsWithParam();
  // Advised without a control; each call is one use of the section.
  bool LinkWithParameter(eMode mode, int paramId);
  bool LinkWithParameter(Z52407::ISection* section, int paramId);
  bool UnlinkWithParameter(Z52407::ISection* section);
  SParamIdInfo GetParameterIdByControlId(int id, int subId) const;
  SParamIdInfo GetParameterIdByControl(const CHfcControl* control) const;
  // The controls bound to that parameter, in key order.
  void GetCtrlIdListByParamId(std::list<ControlId>& out, const SParamIdInfo& info) const;

  void SynchronizeControlWithParam(CHfcControl* control, bool updateProps);
  // Every bound control that is in the layer; the section is not used.
  void SynchronizeAllControlWithParam(Z52407::ISection* ignored, bool updateProps);

  // The layer owns the groups it is given.
  void AddContainer(XEControlContainer* container);
  XEControlContainer* GetContainerByIndex(int index) const;
  void SetActiveContainerIndex(int index);
  int GetActiveContainerIndex() const;

  // The managers of the page's graphs, which the pages append after making
  // each graph; the layer owns them. A synchronised control is offered to
  // them, and so is a graph's report.
  std::list<EnvelopeGraphManager*> mEnvelopeGraphManagers;
  std::list<KeyTrkGraphManager*> mKeyTrkGraphManagers;
  std::list<VeloZoneGraphManager*> mVeloZoneGraphManagers;
  std::list<FxRoutingGraphManager*> mFxRoutingGraphManagers;

  Z52407::IRemoteSynth* GetSynth() const { return mSynth; }
  // Whether the layer is advised on the section now.
  bool IsAdvisedOn(const Z52407::ISection* section) const { return mSectionUses.count(const_cast<Z52407::ISection*>(section)) != 0; }

protected:
  Z52407::IRemoteSynth* mSynth;
  eMode mTargetMode = static_cast<eMode>(255);
  // The control's own ids ride along: a negative sub-id fills the key's upper
  // half, so the key alone does not give the id back.
  struct SBinding {
    SParamIdInfo info;
    ControlId control;
  };
  std::map<int64_t, SBinding> mParamIdMap;
  std::list<Z52407::ISection*> mHiddenReinitSections;
  std::vector<XEControlContainer*> mContainers;

  // The display text of a value: the converter's long text, the number
  // without a converter.
  static std::string ValueText(const SParamDesc& desc, int value);

private:
  // One use of the section: the first advises the layer there.
  bool UseSection(Z52407::ISection* section);
  // The last use leaves it.
  void ReleaseSection(Z52407::ISection* section);
  void EraseBinding(int64_t key);
  void Bind(const CHfcControl* control, Z52407::ISection* section, int paramId);
  void LeaveEverything();
  std::string SelectorText(unsigned kind, const SParamDesc& desc, int value) const;
  void ApplyKnobDisplay(CHfcControl* knob, const SParamDesc& desc);
  static void ApplyValueBarDisplay(CHfcControl* bar, const SParamDesc& desc);
  void OfferToGraphManagers(CHfcControl* control, int paramId);
  // True when a manager took the graph's report.
  bool OfferGraphReport(CHfcControl* control, void* data);
  void DeleteGraphManagers();

  // The list a link has just filled, and from what: the forced update that
  // follows a link would fill it again with the same texts.
  struct SFilledList {
    const CHfcControl* list = nullptr;
    const IStringConverter* converter = nullptr;
    int32_t min = 0, max = 0;
  };
  SFilledList mJustFilled;

  std::map<Z52407::ISection*, int> mSectionUses;
  bool mAdvisedOnSynth = false;
};
