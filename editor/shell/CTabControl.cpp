/*
 * Draws a strip of tabs and shows the page layer that belongs to the active one, just below the
 * strip. A page is either handed over ready or left as a maker, which runs when the page is first
 * asked for; the two lists are indexed alike and change together. Choosing a tab records just the
 * new index and the one still on show, and the next idle call hides the old page and shows the
 * new. With paging on, the tabs come in groups of fixed size, and the group on show decides how
 * drawing and clicks turn positions into page indices.
 */
#include "editor/shell/CTabControl.h"

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/shell/CTabPageLayer.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/HfcWindow.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kHitRowHeight = 32;
constexpr int kSwitchSize = 24;
// The room left of the tabs for the previous-group switch: 24 wide with 4 clear on either side.
// The first group has no such switch and starts at the left edge.
constexpr int kPagingShift = 32;
constexpr uint32_t kCaptionColour = 0xffe5e5e5;

// Right and bottom edges lie outside, so the all-zero rectangle of an absent switch holds no
// point.
bool Inside(const tagHfcRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

// Returns false, before the base control is created, when the stride, the group size or a needed
// bitmap is missing.
bool CTabControl::Create(const stTabControlCreateParam& p, int id, int subId) {
  mId = id;
  mSubId = subId;
  mTabWidth = p.tabWidth;
  mTabHeight = p.tabHeight;
  mTabSpacing = p.tabSpacing;
  mFirstTabOffset = p.firstTabOffset;
  mLastTabExtra = p.lastTabExtra;
  // The hit test divides by the stride and the groups by their size.
  if (Stride() < 1) return false;
  if (p.paging) {
    if (p.tabsPerGroup < 1) return false;
    mPaging = true;
    mTabsPerGroup = p.tabsPerGroup;
    mSwitchBmp = ResourceManager::GetInstance() ? ResourceManager::GetInstance()->LoadImage("Switch_TabSw") : nullptr;
    if (!mSwitchBmp) return false;
  }
  if (!p.tabBmp) return false;
  mTabBmp = p.tabBmp;
  int width = p.width;
  // The paged width leaves 64 beside the tabs for the two switches: five tabs at a stride of 80
  // give 464.
  if (width == 0) width = mPaging ? Stride() * mTabsPerGroup + 64 : mTabBmp->GetWidth();
  if (p.maxWidth > 0 && p.maxWidth < width) width = p.maxWidth;
  // The tab bitmap holds two rows, active tabs above and the others below, so a tab is half its
  // height.
  const int height = p.height != 0 ? p.height : mTabBmp->GetHeight() / 2;
  mBackBmp = p.backBmp;
  mBackX = p.backX;
  mBackY = p.backY;
  CHfcControl::Create(p.x, p.y, width, height, id);
  // Set again because the base's Create is given the id alone.
  mSubId = subId;
  mNeedsRedraw = false;
  return true;
}

// ---- pages

void CTabControl::AddTabPageLayer(CHfcWindow* window, CTabPageLayer* page) {
  if (!page) return;
  // Set before the page is joined, so that Join takes the first page for the active one. It also
  // recovers from the -1 that an emptied strip leaves.
  if (mPages.empty()) mActiveIndex = 0;
  mPages.push_back(page);
  // An empty maker keeps the two lists in step: one index must name the same tab in both.
  mMakers.emplace_back();
  Join(window, page, GetNumberOfPages() - 1);
}

void CTabControl::AddTabPageMaker(CHfcWindow* window, TabPageMaker make) {
  if (!make) return;
  if (mPages.empty()) mActiveIndex = 0;
  mPages.push_back(nullptr);
  mMakers.push_back({window, std::move(make)});
  // A page that would be on show at once is made at once.
  if (mVisible && mActiveIndex == GetNumberOfPages() - 1 && mPrevIndex == -1) MakePage(mActiveIndex);
}

void CTabControl::Join(CHfcWindow* window, CTabPageLayer* page, int index) {
  // The page on show now; one whose switch is pending is shown by the idle call.
  if (index == mActiveIndex && mPrevIndex == -1) {
    // In a hidden strip even the active page stays hidden; Show brings it up later.
    if (mVisible) {
      page->Show(false);
    } else {
      page->Hide(false);
    }
    page->mNeedRefresh = true;
  } else {
    page->Hide(false);
  }
  if (window) window->AddLayer(page, false);
  page->mHostTabControl = this;
  Place(page);
}

CTabPageLayer* CTabControl::MakePage(int index) {
  // Taken out of the list before it runs, so a maker runs at most once. One that returns null
  // leaves its tab without a page from then on.
  const SPageMaker maker = std::exchange(mMakers[static_cast<size_t>(index)], SPageMaker{});
  if (!maker.make) return nullptr;
  CHfcWindow* window = maker.window;
  // Counted before the maker runs, since it may add layers of its own: with 5 before and 8 after,
  // layers 5 to 7 are the new ones.
  const int before = window ? window->GetLayerCount() : 0;
  CTabPageLayer* page = maker.make();
  if (!page) return nullptr;
  mPages[static_cast<size_t>(index)] = page;
  Join(window, page, index);
  if (!window) return page;
  // The page and the lower pages it made came onto the top of the stack: they
  // go down to where pages made with the window lie, in their order.
  std::vector<CHfcWindowLayer*> made;
  for (int i = before; i < window->GetLayerCount(); ++i) made.push_back(window->GetLayerByIndex(i));
  // Just above the strip's own layer: with that at 2, three new layers go to 3, 4 and 5. Without a
  // parent layer they stay on top.
  int at = GetParent() ? window->GetLayerIndex(GetParent()) + 1 : 0;
  if (at <= 0) return page;
  // Walks the collected pointers, not the window's indices, which shift with each move.
  for (CHfcWindowLayer* layer : made) window->MoveLayer(layer, at++, false);
  return page;
}

// The strip's position is relative to its layer, the page's is not: a layer at (10, 20), a strip
// at (130, 76) and tabs 24 high put the page at (140, 120).
void CTabControl::Place(CTabPageLayer* page) {
  int left = 0;
  int top = 0;
  if (const CHfcWindowLayer* layer = GetParent()) {
    left = layer->GetRect().left;
    top = layer->GetRect().top;
  }
  // Queued, not composed now: a page just added has drawn nothing yet, and
  // its first refresh has the window show it.
  page->Move(mRect.left + left, mRect.top + top + mTabHeight, false);
}

void CTabControl::RepositionTabPageLayer() {
  for (CTabPageLayer* page : mPages) {
    if (page) Place(page);
  }
}

// Runs after the entry is erased, so the count is already the new one. Indices above the removed
// one drop by one: with page 2 active, removing page 1 makes it 1.
void CTabControl::ForgetIndex(int index) {
  const int count = GetNumberOfPages();
  if (mPrevIndex == index) {
    mPrevIndex = -1;
  } else if (mPrevIndex > index) {
    --mPrevIndex;
  }
  if (mActiveIndex > index) {
    --mActiveIndex;
  } else if (mActiveIndex == index) {
    // The next page moves into the freed index, or the last one steps in; with no pages left this
    // gives -1.
    mActiveIndex = std::min(index, count - 1);
    // The page taking the active place must be the one shown.
    if (mActiveIndex >= 0 && mPrevIndex == -1 && mVisible) {
      if (CTabPageLayer* page = GetTabPageLayer(mActiveIndex)) page->Show(false);
    }
  }
  // The removal can bring the choice back to the page still on show, which leaves nothing to
  // switch: with 0 shown and 1 pending of two pages, removing 1 makes 0 active again.
  if (mPrevIndex == mActiveIndex) mPrevIndex = -1;
  mGroupIndex = mPaging && mActiveIndex > 0 ? mActiveIndex / mTabsPerGroup : 0;
}

// Detaches the page from the strip and its window without deleting it; DeleteTabPageLayers does
// that itself after this call.
void CTabControl::RemoveTabPageLayer(int index) {
  if (index < 0 || index >= GetNumberOfPages()) return;
  if (CTabPageLayer* page = mPages[static_cast<size_t>(index)]) {
    page->mHostTabControl = nullptr;
    if (CHfcWindow* window = page->GetWindow()) window->RemoveLayer(page, false);
  }
  mPages.erase(mPages.begin() + index);
  mMakers.erase(mMakers.begin() + index);
  ForgetIndex(index);
}

void CTabControl::RemoveTabPageLayer(CTabPageLayer* page) {
  if (!page) return;
  const int index = GetTabPageIndex(page);
  if (index >= 0) {
    RemoveTabPageLayer(index);
    return;
  }
  // A page that is not among the tabs is still taken out of its window.
  if (CHfcWindow* window = page->GetWindow()) window->RemoveLayer(page, false);
  page->mHostTabControl = nullptr;
}

void CTabControl::DeleteTabPageLayers() {
  // No page is active any more: one on its way out would otherwise be shown,
  // and brought up to the model, in the place of each one removed before it.
  mActiveIndex = -1;
  mPrevIndex = -1;
  while (!mPages.empty()) {
    CTabPageLayer* page = mPages.front();
    RemoveTabPageLayer(0);
    // A tab whose page was never made has nothing to destroy.
    if (!page) continue;
    page->Destroy();
    delete page;
  }
}

// Makes the page if it is still a maker, so merely asking can add layers to the window. Use
// GetMadeTabPageLayer where that must not happen.
CTabPageLayer* CTabControl::GetTabPageLayer(int index) {
  if (index < 0 || index >= GetNumberOfPages()) return nullptr;
  if (CTabPageLayer* page = mPages[static_cast<size_t>(index)]) return page;
  return MakePage(index);
}

CTabPageLayer* CTabControl::GetMadeTabPageLayer(int index) const {
  if (index < 0 || index >= GetNumberOfPages()) return nullptr;
  return mPages[static_cast<size_t>(index)];
}

int CTabControl::GetTabPageIndex(const CTabPageLayer* page) const {
  const auto it = std::find(mPages.begin(), mPages.end(), page);
  return it == mPages.end() ? -1 : static_cast<int>(it - mPages.begin());
}

CTabPageLayer* CTabControl::GetActivePage() { return GetTabPageLayer(mActiveIndex); }

void CTabControl::SetActivePageByIndex(int index, bool) {
  // Asking for the active tab again does nothing, so its page is not deactivated and reactivated.
  if (index == mActiveIndex || index < 0 || index >= GetNumberOfPages()) return;
  // The pending index names the page shown now: a second request before the
  // idle call leaves it in place, so that the page that was shown is the one
  // deactivated, and the page only requested in between is never touched.
  if (mPrevIndex == -1) mPrevIndex = mActiveIndex;
  mActiveIndex = index;
  if (mPrevIndex == mActiveIndex) mPrevIndex = -1;  // back to the page shown: nothing to switch
  if (mPaging) mGroupIndex = index / mTabsPerGroup;
  mNeedsRedraw = true;
}

void CTabControl::SetActivePage(CTabPageLayer* page, bool) {
  const int index = GetTabPageIndex(page);
  if (index >= 0) SetActivePageByIndex(index, false);
}

void CTabControl::ShowTabPageLayer() {
  if (CTabPageLayer* page = GetActivePage()) page->Show(false);
}

void CTabControl::HideTabPageLayer() {
  for (CTabPageLayer* page : mPages) {
    if (page) page->Hide(false);
  }
}

// ---- groups

int CTabControl::GetNumberPfPage() const {
  if (!mPaging) return 1;
  // Rounds up, so a part-filled group counts: 7 tabs in groups of 5 make 2.
  return (GetNumberOfPages() + mTabsPerGroup - 1) / mTabsPerGroup;
}

bool CTabControl::ExistPreviousPage() const { return mPaging && mGroupIndex > 0; }

bool CTabControl::ExistNextPage() const { return mPaging && mGroupIndex + 1 < GetNumberPfPage(); }

// FirstShown and EndShown bound the group's pages, the end excluded: group 1 of 7 tabs by fives
// runs from 5 to 7.
int CTabControl::FirstShown() const { return mPaging ? mGroupIndex * mTabsPerGroup : 0; }

int CTabControl::EndShown() const {
  return mPaging ? std::min((mGroupIndex + 1) * mTabsPerGroup, GetNumberOfPages()) : GetNumberOfPages();
}

tagHfcRect CTabControl::GetDecPageSwitchRect() const {
  if (!ExistPreviousPage()) return {0, 0, 0, 0};
  return {mRect.left + 4, mRect.top + 4, mRect.left + 28, mRect.top + 28};
}

tagHfcRect CTabControl::GetIncPageSwitchRect() const {
  if (!ExistNextPage()) return {0, 0, 0, 0};
  const int shown = EndShown() - FirstShown();
  // Follows the last tab shown by 4, plus the 32 by which later groups are shifted: five tabs at a
  // stride of 80 put it at 404 in the first group and 436 in the next.
  const int x = mRect.left + Stride() * shown + (mGroupIndex > 0 ? 36 : 4);
  return {x, mRect.top + 4, x + kSwitchSize, mRect.top + 28};
}

// Gives 1 and the page index on a tab, -1 beside the tabs and 0 below their row. At a stride of 80
// in group 1 of fives, x = 200 is 168 past the shift, slot 2, page 7.
int CTabControl::HitTest(int x, int y, int& index) const {
  index = -1;
  if (y > kHitRowHeight) return 0;
  const int local = mPaging && mGroupIndex > 0 ? x - kPagingShift : x;
  // Tested before dividing: integer division rounds towards zero, so a point just left of the tabs
  // would otherwise count as slot 0.
  if (local < 0) return -1;
  const int slot = local / Stride();
  const int limit = mPaging ? EndShown() - FirstShown() : GetNumberOfPages();
  if (slot >= limit) return -1;
  index = slot + (mPaging ? FirstShown() : 0);
  return 1;
}

bool CTabControl::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) {
  int index = -1;
  // The click is relative to the strip while the switch rectangles include its corner, hence the
  // corner added here.
  if (mPaging && ExistPreviousPage() && Inside(GetDecPageSwitchRect(), mRect.left + x, mRect.top + y)) {
    --mGroupIndex;
    // Changing group also selects that group's first tab, so the active tab stays among those
    // drawn.
    index = mGroupIndex * mTabsPerGroup;
  } else if (mPaging && ExistNextPage() && Inside(GetIncPageSwitchRect(), mRect.left + x, mRect.top + y)) {
    ++mGroupIndex;
    index = mGroupIndex * mTabsPerGroup;
  } else if (HitTest(x, y, index) != 1) {
    return true;
  }
  SetActivePageByIndex(index, false);
  // The listener hears of a click on the tab already active too, and hears before the idle call
  // has switched the pages.
  if (mListener) mListener->OnHfcCtrlIntValueChanged(this, index);
  return true;
}

void CTabControl::Destroy() {
  // The pages leave without another being shown in their place.
  mActiveIndex = -1;
  mPrevIndex = -1;
  while (!mPages.empty()) RemoveTabPageLayer(0);
  CHfcControl::Destroy();
}

void CTabControl::Show(bool redraw) {
  CHfcControl::Show(redraw);
  // May make the active page, if it is still a maker.
  ShowTabPageLayer();
}

void CTabControl::Hide(bool redraw) {
  CHfcControl::Hide(redraw);
  HideTabPageLayer();
}

// ---- idle and drawing

void CTabControl::OnIdle(int ms) {
  CHfcControl::OnIdle(ms);
  if (mPrevIndex == -1) return;
  // A page never made was never shown: it has nothing to leave.
  CTabPageLayer* leaving = GetMadeTabPageLayer(mPrevIndex);
  // Cleared before the coming page is fetched: if that makes the page, Join shows it only when no
  // switch is pending.
  mPrevIndex = -1;
  CTabPageLayer* coming = GetTabPageLayer(mActiveIndex);
  if (leaving) {
    leaving->Hide(false);
    leaving->OnDeactivate();
    leaving->mNeedRefresh = true;
  }
  if (coming) {
    coming->Show(false);
    coming->OnActivate();
    coming->mNeedRefresh = true;
  }
  // Leaves the coming page as the sole one shown, whatever was shown or hidden while the switch
  // was pending.
  for (CTabPageLayer* page : mPages) {
    if (!page) continue;
    if (page == coming) {
      page->Show(false);
    } else {
      page->Hide(false);
    }
  }
}

void CTabControl::Draw(CHfcDrawContext* ctx) {
  if (!ctx) return;
  const int width = GetWidth();
  const int height = GetHeight();
  // Also when hidden, so that a hidden strip is erased.
  if (mBackBmp) ctx->CopyBmp(mRect.left, mRect.top, width, height, mBackBmp, mBackX, mBackY);
  if (!mVisible) return;
  if (mPaging && mSwitchBmp) {
    const tagHfcRect previous = GetDecPageSwitchRect();
    const tagHfcRect next = GetIncPageSwitchRect();
    if (ExistPreviousPage()) ctx->CopyBmp(&previous, mSwitchBmp, 0, 0);
    if (ExistNextPage()) ctx->CopyBmp(&next, mSwitchBmp, kSwitchSize, 0);
  }
  const int count = GetNumberOfPages();
  const int first = FirstShown();
  const int end = EndShown();
  if (mTabBmp) {
    for (int d = first; d < end; ++d) {
      const int slot = d - first;
      // The first tab is wider by this offset instead of being moved by it; the tabs after it are
      // moved.
      const int offset = d > 0 ? mFirstTabOffset : 0;
      const int x = mRect.left - 1 + slot * Stride() + offset + (mPaging && mGroupIndex > 0 ? kPagingShift : 0);
      // Each tab has its own picture in the bitmap, found by page index, while its place on screen
      // goes by slot: page 7 in group 1 of fives is drawn in slot 2 from picture 7.
      const int sourceX = d * Stride() + offset;
      int w = mTabWidth + mTabSpacing;
      if (d == 0) {
        w = mTabWidth + mFirstTabOffset + (count == 1 ? mLastTabExtra : mTabSpacing);
      } else if (d == count - 1) {
        w = mTabWidth + mLastTabExtra;
      }
      const int sourceY = d == mActiveIndex ? 0 : mTabHeight;
      ctx->CopyBmp(x, mRect.top, w, mTabHeight, mTabBmp, sourceX, sourceY);
    }
  }
  // A caption is drawn only when the first tab stands alone; otherwise the tab pictures are all
  // there is.
  if (end != 1) return;
  // The caption belongs to the page, so drawing it can make the page.
  CTabPageLayer* only = GetTabPageLayer(0);
  if (!only) return;
  const char* caption = only->mCaption.c_str();
  tagHfcBmpFontInfo* font = CaptionFont(caption);
  if (!font) return;
  const int x = mRect.left + mFirstTabOffset + (mTabWidth - HfcGetBmpTextWidth(font, caption)) / 2;
  const int y = mRect.top + 3 + (mTabHeight - font->textHeight) / 2;
  ctx->DrawBmpTextProportional(x, y, caption, mTabWidth, font, kCaptionColour, false);
}

// Takes the bold font if the caption fits the tab, else the other one without measuring it, and
// falls back to bold when that one is missing.
tagHfcBmpFontInfo* CTabControl::CaptionFont(const char* caption) const {
  if (!FontManager::mInstance) return nullptr;
  tagHfcBmpFontInfo* bold = FontManager::mInstance->GetBmpFontInfo(FontManager::FontName_HelvB11_Shadow);
  if (bold && HfcGetBmpTextWidth(bold, caption) <= mTabWidth) return bold;
  tagHfcBmpFontInfo* narrow = FontManager::mInstance->GetBmpFontInfo(FontManager::FontName_Geneva10);
  return narrow ? narrow : bold;
}
