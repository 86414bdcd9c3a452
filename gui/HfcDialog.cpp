/*
 * Wraps one host dialog in an object and guards each operation on it by the mDialog pointer.
 * Create obtains the host dialog and Destroy gives it back, so the title, item and modal calls do
 * their work only between the two. DoModal hands the host a filter that routes events through the
 * virtual MacModalFilterProc, which a derived class can replace. OnMacEvent is a second route,
 * reached through MacEventHandler, and ends a modal loop by command instead of by item number.
 */
#include "gui/HfcDialog.h"

#include "foundation/HfcMacCompat.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Command codes are four characters long, so the two trailing blanks are part of the code.
constexpr uint32_t kCommandOk = platform::FourCC("ok  ");
constexpr uint32_t kCommandCancel = platform::FourCC("not!");

// Accepts null, so SetItemText can pass on the result of a failed lookup untested.
bool IsTextItem(const platform::SDialogItem* item) {
  return item && (item->kind == platform::EDialogItemKind::kStaticText ||
                  item->kind == platform::EDialogItemKind::kEditText);
}

}  // namespace

CHfcDialog::~CHfcDialog() { Destroy(); }

// The members are filled in only once the host dialog exists, so after a failure the object still
// counts as having none and Create can be tried again.
bool CHfcDialog::Create(int resourceId, CHfcWindow* parent) {
  if (mDialog) return false;
  mClosingItem = 2;
  platform::CHostDialog* dialog = platform::GetNewDialog(static_cast<int16_t>(resourceId));
  if (!dialog) return false;
  dialog->refCon = this;
  mResourceId = resourceId;
  mParent = parent;
  mDialog = dialog;
  return true;
}

// The parent is only forgotten, not deleted. A second call returns false and changes nothing,
// which lets the destructor call this unconditionally.
bool CHfcDialog::Destroy() {
  if (!mDialog) return false;
  platform::DisposeDialog(mDialog);
  mDialog = nullptr;
  mParent = nullptr;
  mResourceId = 0;
  return true;
}

int CHfcDialog::DoModal() {
  if (!mDialog) return 0;
  mFilterActive = true;
  mDialog->defaultItem = 1;
  mDialog->cancelItem = 2;
  auto filter = [this](platform::CHostDialog&, platform::SDialogEvent& event, int16_t* hit) {
    return MacModalFilterProc(&event, hit);
  };
  // Starts at the largest int16_t so that the loop is entered. A hit on item 5 then runs
  // ModalDialog again, while 2, 1 or anything lower ends it.
  int16_t hit = 0x7FFF;
  while (hit > mClosingItem) platform::ModalDialog(mDialog, filter, &hit);
  mFilterActive = false;
  return hit;
}

bool CHfcDialog::SetTitle(const char* text) {
  if (!mDialog) return false;
  HfcPString counted;
  // The counted form has its length in byte 0 and the characters from byte 1, so a title holds at
  // most 255 bytes.
  HfcMacC2PStringCopy(counted, text ? text : "");
  mDialog->title.assign(reinterpret_cast<const char*>(counted + 1), counted[0]);
  return true;
}

bool CHfcDialog::GetItemText(int item, char* buffer, int size) {
  if (!mDialog) return false;
  if (!buffer || size <= 0) return true;
  const platform::SDialogItem* entry = mDialog->Item(item);
  const std::string text = entry ? entry->text : std::string();
  // One byte is kept for the terminator: with size 4, "Hello" is stored as "Hel" and a null. An
  // unknown item gives an empty string, still with true.
  const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return true;
}

int CHfcDialog::SetItemText(int item, const char* text) {
  platform::SDialogItem* entry = mDialog ? mDialog->Item(item) : nullptr;
  if (IsTextItem(entry)) entry->text = text ? text : "";
  return 0;
}

// IsControl is tested before Item is dereferenced; the other value getters and setters rely on the
// same order.
int CHfcDialog::GetItemValue(int item) { return mDialog && mDialog->IsControl(item) ? mDialog->Item(item)->value : 0; }

int CHfcDialog::GetItemValueMin(int item) {
  return mDialog && mDialog->IsControl(item) ? mDialog->Item(item)->minimum : 0;
}

int CHfcDialog::GetItemValueMax(int item) {
  return mDialog && mDialog->IsControl(item) ? mDialog->Item(item)->maximum : 0;
}

bool CHfcDialog::SetItemValue(int item, int value) {
  if (!mDialog || !mDialog->IsControl(item)) return false;
  mDialog->Item(item)->value = value;
  // Drawn after the store, so that the control shows the new value.
  mDialog->DrawControl(item);
  return true;
}

bool CHfcDialog::SetItemValueMin(int item, int value) {
  if (!mDialog || !mDialog->IsControl(item)) return false;
  mDialog->Item(item)->minimum = value;
  return true;
}

bool CHfcDialog::SetItemValueMax(int item, int value) {
  if (!mDialog || !mDialog->IsControl(item)) return false;
  mDialog->Item(item)->maximum = value;
  return true;
}

bool CHfcDialog::MacModalFilterProc(platform::SDialogEvent* event, int16_t*) {
  if (!event || !mDialog) return false;
  if (event->kind == platform::SDialogEvent::kMouseDown && mDialog->PartAt(event->x, event->y) == platform::kInDrag) {
    mDialog->Drag(event->x, event->y, event->toX, event->toY);
    // The drag is already done, so the event is blanked to keep the modal loop from acting on the
    // same press again.
    event->kind = platform::SDialogEvent::kNull;
  }
  return false;
}

int32_t CHfcDialog::OnMacEvent(platform::SHostEvent& event) {
  if (!mDialog) return platform::kEventNotHandledErr;
  if (event.eventClass == platform::kEventClassCommand && event.kind == 1 &&
      (event.commandId == kCommandOk || event.commandId == kCommandCancel)) {
    platform::QuitAppModalLoopForWindow(mDialog);
    return platform::kEventNoErr;
  }
  return platform::kEventNotHandledErr;
}

int32_t CHfcDialog::MacEventHandler(platform::SHostEvent& event, void* dialog) {
  // The user data must have been registered as a CHfcDialog pointer, because a cast from void*
  // cannot adjust the address of another base class.
  return dialog ? static_cast<CHfcDialog*>(dialog)->OnMacEvent(event) : platform::kEventNotHandledErr;
}
