#pragma once
// The strip of tabs above a stack of pages: one tab per page in tab order,
// the pages placed right under the tab row, the active page shown and the
// others hidden. A click only records the switch; the next idle call carries
// it out. The tab pictures come from a two-row strip (upper row active, lower
// row inactive); only a strip with a single tab gets its caption as text. An
// optional paging mode shows the tabs in groups with previous and next
// switches.

#include "gui/HfcControl.h"

#include <functional>
#include <vector>

class CHfcBmp;
struct tagHfcBmpFontInfo;
class CHfcWindow;
class CTabPageLayer;

// Callers zero the record and set what they need.
struct stTabControlCreateParam {
  int x, y;
  int width;   // 0: derived from the strip (or the groups when paging)
  int height;  // 0: half the strip's height
  int tabWidth, tabHeight, tabSpacing;  // the stride of the tabs is tabWidth + tabSpacing
  int firstTabOffset, lastTabExtra;
  CHfcBmp* tabBmp;   // required; not owned
  CHfcBmp* backBmp;  // erases the control; may be null; not owned
  int backX, backY;
  bool paging;
  int tabsPerGroup;  // at least 1 when paging
  int maxWidth;      // bound of a derived width; 0 or less: none
};

// Makes a page when it is first needed; null when it cannot be made.
using TabPageMaker = std::function<CTabPageLayer*()>;

class CTabControl : public CHfcControl {
public:
  CTabControl() = default;
  ~CTabControl() override = default;

  // False, leaving the control uncreated, without a strip, with a stride of
  // the tabs below 1, or when paging with fewer than one tab per group or
  // without the "Switch_TabSw" picture. Neither shows nor enables it.
  bool Create(const stTabControlCreateParam& param, int id, int subId);

  // The first page becomes active (shown when the control is); later ones
  // are hidden. The page joins the window and is placed under the tab row.
  void AddTabPageLayer(CHfcWindow* window, CTabPageLayer* page);
  // A page made only when it is first shown or asked for (GetTabPageLayer,
  // GetActivePage): until then its tab stands in the strip, and it holds no
  // layer, buffer or control. Once made it joins the window just above this
  // control's layer, beneath every layer that lies over the pages (the
  // dialogs, the About box), and stays as an added page does.
  void AddTabPageMaker(CHfcWindow* window, TabPageMaker make);
  // Out-of-range indexes and null are ignored. The page leaves its window and
  // the list but is not deleted; the active and pending indexes keep naming
  // the same pages (an active page removed gives way to the nearest one).
  void RemoveTabPageLayer(int index);
  void RemoveTabPageLayer(CTabPageLayer* page);
  // Removes every page, first to last, then destroys and deletes it: for the
  // owner that closes the pages together with the control. A page never made
  // is not made now.
  void DeleteTabPageLayers();
  // The page at the index, made now if it has not been; null out of range
  // or when it cannot be made.
  CTabPageLayer* GetTabPageLayer(int index);
  // The page at the index if it has been made, else null.
  CTabPageLayer* GetMadeTabPageLayer(int index) const;
  int GetTabPageIndex(const CTabPageLayer* page) const;
  CTabPageLayer* GetActivePage();
  int GetNumberOfPages() const { return static_cast<int>(mPages.size()); }
  int GetActiveIndex() const { return mActiveIndex; }
  int GetPendingIndex() const { return mPrevIndex; }
  int GetGroupIndex() const { return mGroupIndex; }

  // Records the switch; the pages change at the next idle call.
  void SetActivePageByIndex(int index, bool unused);
  void SetActivePage(CTabPageLayer* page, bool unused);

  // Groups of tabs (1 without paging).
  int GetNumberPfPage() const;
  bool ExistPreviousPage() const;
  bool ExistNextPage() const;
  // The switches in layer coordinates; empty when absent.
  tagHfcRect GetDecPageSwitchRect() const;
  tagHfcRect GetIncPageSwitchRect() const;
  // 1 with the tab index under the control-local point, 0 below the tab
  // row (32 pixels), -1 beside the tabs.
  int HitTest(int x, int y, int& index) const;

  void ShowTabPageLayer();
  void HideTabPageLayer();
  // Places every page under the tab row again.
  void RepositionTabPageLayer();

  // Consumes every press; the listener hears the tab's index, also that of
  // the tab already active.
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  // Removes every page still listed.
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  // The font of the one tab's caption (the page's title): the bold one, or
  // the narrower one where the bold would not fit the tab whole; null
  // without fonts.
  tagHfcBmpFontInfo* CaptionFont(const char* caption) const;
  int GetTabWidth() const { return mTabWidth; }
  // The redraw, then the pending switch.
  void OnIdle(int ms) override;
  void Show(bool redraw) override;
  void Hide(bool redraw) override;
  void OnShown() override { ShowTabPageLayer(); }
  void OnHidden() override { HideTabPageLayer(); }

private:
  int Stride() const { return mTabWidth + mTabSpacing; }
  int FirstShown() const;
  int EndShown() const;
  void Place(CTabPageLayer* page);
  // Shown when it is the page on show now, else hidden; on the window, under
  // this control.
  void Join(CHfcWindow* window, CTabPageLayer* page, int index);
  CTabPageLayer* MakePage(int index);
  // The indexes after the page at `index` left the list.
  void ForgetIndex(int index);

  struct SPageMaker {
    CHfcWindow* window = nullptr;
    TabPageMaker make;
  };

  std::vector<CTabPageLayer*> mPages;  // null where a page is still to be made
  std::vector<SPageMaker> mMakers;     // the same length; empty once made or for an added page
  int mActiveIndex = -1;
  int mPrevIndex = -1;
  int mTabWidth = 55, mTabHeight = 29, mTabSpacing = 3, mFirstTabOffset = 0, mLastTabExtra = 0;
  CHfcBmp* mTabBmp = nullptr;
  CHfcBmp* mBackBmp = nullptr;
  int mBackX = 0, mBackY = 0;
  bool mPaging = false;
  int mGroupIndex = 0;
  int mTabsPerGroup = 1;
  CHfcBmp* mSwitchBmp = nullptr;
};
