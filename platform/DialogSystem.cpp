/*
 * Keeps dialog definitions in a process-wide map and runs the dialogs made from them by pulling
 * events from the installed user. GetNewDialog copies a definition into a heap object that the
 * caller releases with DisposeDialog. ModalDialog then loops: it takes an event, offers it to the
 * filter, and turns what the filter declines into an item number. The installed user is a borrowed
 * pointer, so it must stay alive until SetDialogUser replaces it.
 */
#include "platform/DialogSystem.h"

#include "platform/RunLoop.h"

#include <cstdio>
#include <map>

namespace platform {

namespace {

constexpr int32_t kTitleBarHeight = 22;

std::map<int16_t, SDialogDefinition> gDialogs;
IDialogUser* gUser = nullptr;

// Without a display: Return, announced on standard error.
class CHeadlessDialogUser : public IDialogUser {
public:
  SDialogEvent NextEvent(const CHostDialog& dialog) override {
    std::fprintf(stderr, "dialog \"%s\": no display, answering item %d\n", dialog.title.c_str(),
                 dialog.defaultItem > 0 ? dialog.defaultItem : 1);
    return {SDialogEvent::kKeyReturn};
  }
};

IDialogUser& User() {
  static CHeadlessDialogUser headless;
  return gUser ? *gUser : headless;
}

}  // namespace

void RegisterDialogResource(int16_t id, SDialogDefinition definition) { gDialogs[id] = std::move(definition); }

void ClearDialogDefinitions() { gDialogs.clear(); }

// One counter more than there are items, so item numbers index it directly: three items give slots
// 0 to 3.
CHostDialog::CHostDialog(const SDialogDefinition& d)
    : title(d.title), items(d.items), left(d.left), top(d.top), width(d.width), height(d.height),
      drawCount(d.items.size() + 1, 0) {}

SDialogItem* CHostDialog::Item(int32_t number) {
  return number >= 1 && number <= static_cast<int32_t>(items.size()) ? &items[static_cast<size_t>(number - 1)]
                                                                     : nullptr;
}

bool CHostDialog::IsControl(int32_t number) {
  SDialogItem* item = Item(number);
  return item && item->kind != EDialogItemKind::kStaticText && item->kind != EDialogItemKind::kEditText;
}

// Edges are half-open. With top 100 and height 200, y 78 to 99 is the title bar, 100 to 299 the
// content, and 300 is desk again.
int32_t CHostDialog::PartAt(int32_t x, int32_t y) const {
  if (x < left || x >= left + width) return kInDesk;
  if (y >= top - kTitleBarHeight && y < top) return kInDrag;
  if (y >= top && y < top + height) return kInContent;
  return kInDesk;
}

void CHostDialog::Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  left += toX - fromX;
  top += toY - fromY;
}

CHostDialog* GetNewDialog(int16_t id) {
  auto found = gDialogs.find(id);
  return found == gDialogs.end() ? nullptr : new CHostDialog(found->second);
}

void DisposeDialog(CHostDialog* dialog) { delete dialog; }

void SetDialogUser(IDialogUser* user) { gUser = user; }

SDialogEvent CScriptedDialogUser::NextEvent(const CHostDialog&) {
  ++mCount;
  if (mEvents.empty()) return {SDialogEvent::kKeyReturn};
  SDialogEvent event = mEvents.front();
  mEvents.pop_front();
  return event;
}

void ModalDialog(CHostDialog* dialog, const ModalFilter& filter, int16_t* itemHit) {
  if (!dialog || !itemHit) return;
  // A dialog without items could never be answered.
  if (dialog->items.empty()) {
    *itemHit = 0;
    return;
  }
  for (;;) {
    // Looked up on each pass, so a user installed by the filter supplies the next event.
    SDialogEvent event = User().NextEvent(*dialog);
    int16_t hit = 0;
    if (filter && filter(*dialog, event, &hit)) {
      *itemHit = hit;
      return;
    }
    switch (event.kind) {
      case SDialogEvent::kItemHit: hit = dialog->Item(event.item) ? event.item : 0; break;
      // A default item number that names no item becomes 0, which does not end the loop. Escape
      // works alike, so with cancelItem 0 it is ignored.
      case SDialogEvent::kKeyReturn: hit = dialog->Item(dialog->defaultItem) ? dialog->defaultItem : 0; break;
      case SDialogEvent::kKeyEscape: hit = dialog->Item(dialog->cancelItem) ? dialog->cancelItem : 0; break;
      default: break;
    }
    if (hit > 0) {
      *itemHit = hit;
      return;
    }
  }
}

void RunAppModalLoopForWindow(CHostDialog* dialog) {
  // The dialog's address is the key that ties this run to its EndModal, so both calls need the
  // same pointer.
  if (dialog) RunModal(reinterpret_cast<uintptr_t>(dialog));
}

void QuitAppModalLoopForWindow(CHostDialog* dialog) {
  if (dialog) EndModal(reinterpret_cast<uintptr_t>(dialog));
}

}  // namespace platform
