#pragma once
// The base of the edit pages of the mode tabs: a page whose target mode is
// fixed at construction, which draws its control containers, resynchronises
// its controls at once when the instrument's bank list changes, and makes
// its lower tab strip in one of two fixed styles.

#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/MenuItemInfo.h"

#include <cstdint>
#include <list>
#include <string>

class XEControlCreater;
class XEStaticText;

class EditTabPageLayerBase : public CTabPageLayer {
public:
  struct SLabelInfo {
    int x;
    int y;
    int width;
    const char* text;
    uint8_t labelKind;
  };

  static constexpr const char* kMainTabBackground = "Background_MainTab_Large";

  EditTabPageLayerBase(Z52407::IRemoteSynth* synth, eMode mode);

  using CTabPageLayer::Create;
  // A mode tab's page over the whole of the mode tabs' large background;
  // false when the picture or the layer cannot be made.
  bool Create(CHfcWindow* window);

  // The utility-menu entries the page offers, appended in menu order; the
  // base offers none.
  virtual void GetMenuItemInfoList(std::list<MenuItemInfo>& items);
  // Nothing while hidden; else background, containers, the post-background
  // hook, every control, to the window.
  void OnRefresh() override;
  // In the notifier's call rather than queued, shown or not: the names the
  // page's controls show may have changed.
  void OnRemoteSynthBankListChanged(Z52407::IRemoteSynth* synth, eMode mode,
                                    const Z52407::SSoundIndex& sound) override;
  // A strip at (7, y) with 34-pixel tabs 5 apart, erased from the page's
  // background, as a disabled, shown control of the page that the page
  // listens to. The caller adds the sub-pages. False, leaving no strip, when
  // the strip's picture is missing.
  virtual bool CreateSublevelTab(const std::string& tabImage, int y, int tabWidth);
  // The same at (5, y) with 32-pixel tabs 3 apart, paged by tabsPerGroup and
  // at most 800 pixels wide.
  virtual bool CreateSublevelTabWithPageSelect(const std::string& tabImage, int y, int tabWidth, int tabsPerGroup);
  // The index clamped to 0 ... page count; false without a lower strip.
  bool SetActiveSublevelTabIndex(int index, bool redraw);
  // A label of the record's kind, left and top aligned, not indexed; the
  // caller adds it to the page.
  static XEStaticText* CreateLabel(XEControlCreater* creater, const SLabelInfo& info, int unused);

private:
  bool CreateLowerTabStrip(const std::string& tabImage, int x, int y, int tabWidth, int tabHeight, int spacing,
                           bool paging, int tabsPerGroup);
};
