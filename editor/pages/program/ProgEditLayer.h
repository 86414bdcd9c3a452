#pragma once
// The base of the Program edit pages: a page of the program edit buffer that
// re-evaluates which of its controls apply to the oscillator mode whenever it
// is shown or the model changes. The parameters of oscillator 2 have the ids
// of oscillator 1 plus kOSC2Offset.
//
// It also holds what every such page builds the same way: groups of
// controls under a titled header strip, controls added and bound to the
// program edit buffer, envelope graphs tied to their parameters, a lower tab
// strip whose sub-pages come from layout forms, and the file and transfer
// commands that end each page's utility menu.

#include "editor/shell/EditTabPageLayerBase.h"

#include <list>
#include <span>

class CHfcControl;
class CHfcWindow;
class CXBCtrlEnvelopeGraph;
class XEControlContainer;
class XEControlCreater;

class ProgEditLayer : public EditTabPageLayerBase {
public:
  static constexpr int kOSCModeId = 0x0;
  static constexpr int kOSC2Offset = 0x1000;
  enum EOSCMode { kSingle = 0, kDouble = 1, kDrums = 2 };

  static constexpr const char* kBackgroundName = "Background_MainTab_Large";
  // The pictures of a group's header strip and of its body.
  static constexpr const char* kHeaderImage = "Container_Horizontal_1";
  static constexpr const char* kBodyImage = "Container_Base";
  // The left offset and the width reduction of each oscillator's half of a
  // page split in two.
  static constexpr int kHalfPreX[2] = {0, 1};
  static constexpr int kHalfPostX[2] = {2, 1};

  // A sub-page of the lower tab strip: the layout form it is built from, the
  // mode its controls are bound in, and what makes it when it is more than a
  // plain page of the form (null: a plain page).
  struct SFormPage {
    int formId;
    eMode mode;
    CTabPageLayer* (*make)(Z52407::IRemoteSynth* synth) = nullptr;
  };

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

  // The items that end the utility menu of every Program edit page: a
  // separator, the file commands, the transfers of programs.
  static void AppendMenuTail(std::list<MenuItemInfo>& items);
  // The size of a named picture (0 without it).
  static int ImageWidth(const char* image);
  static int ImageHeight(const char* image);
  // The height of the header strip's picture (0 without it).
  static int HeaderHeight();

protected:
  // A group of the page at page coordinates over the named picture; the
  // page owns it. Without the picture the group is still made and draws
  // nothing. The factory makes controls at the group's corner.
  XEControlContainer* AddGroup(int x, int y, int w, int h, const char* image, XEControlCreater* creater);
  // A header strip (HeaderHeight() high) with its bold title at (5, 5),
  // labelWidth wide, left-aligned, vertically as given (0 top, 1 centred).
  void AddHeader(int x, int y, int w, const char* caption, int labelWidth, int vAlign = 1);
  // A control the factory made: added to the page and the group, listened
  // to and shown (unless hidden); bound in the page's mode and synchronised
  // with its properties when paramId is not -1. Null passes through.
  CHfcControl* AddPageControl(CHfcControl* control, XEControlContainer* group, int paramId, bool hidden = false);
  // A control that only shows what the page sets in it: added to the page
  // and the group and shown, but not listened to, so a click leaves it as it
  // is. Null passes through.
  CHfcControl* AddShownControl(CHfcControl* control, XEControlContainer* group);
  // An envelope graph added as a page control, its six points tied to the
  // level and time parameters (-1: none) moved by the shift, by a manager
  // the page owns. Nothing for a null graph.
  void AddEnvelopeGraph(CXBCtrlEnvelopeGraph* graph, XEControlContainer* group, const int (&levels)[6],
                        const int (&times)[6], int shift = 0);
  // Enables or disables (with redraw) the page's control of that id, sub-id
  // 0; nothing when the page has none.
  void EnableIfPresent(int id, bool enable);
  // The lower strip at y 130 with tabs 76 wide, then one sub-page per form
  // in order. False, with no strip and no sub-page, when the strip's picture
  // is missing; a form that is not compiled in, or a page that cannot be
  // built from it, is left out.
  bool CreateFormSublevelTab(const char* strip, std::span<const SFormPage> pages);
};
