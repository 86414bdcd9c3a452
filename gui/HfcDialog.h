#pragma once
// A dialog made from a dialog resource of the application, run modally: item
// 1 answers Return, item 2 Escape, and the loop ends at the first item hit not
// above the closing item (2). Every operation tests whether a dialog exists.

#include "platform/DialogSystem.h"
#include "platform/HostEvent.h"

#include <cstdint>

class CHfcWindow;

class CHfcDialog {
public:
  CHfcDialog() = default;
  CHfcDialog(const CHfcDialog&) = delete;
  CHfcDialog& operator=(const CHfcDialog&) = delete;
  virtual ~CHfcDialog();

  // False when a dialog exists or the resource cannot be made into one.
  bool Create(int resourceId, CHfcWindow* parent);
  bool Destroy();
  // The item that ended the loop; 0 without a dialog.
  int DoModal();
  // Not supported: 0.
  int DoModeless() { return 0; }

  bool SetTitle(const char* text);
  // Copies at most size bytes, always terminated.
  bool GetItemText(int item, char* buffer, int size);
  // Sets the text of a text item; always 0.
  int SetItemText(int item, const char* text);
  // Of the item's control; 0 when the item is no control.
  int GetItemValue(int item);
  int GetItemValueMin(int item);
  int GetItemValueMax(int item);
  // False when the item is no control; only the value is drawn again.
  bool SetItemValue(int item, int value);
  bool SetItemValueMin(int item, int value);
  bool SetItemValueMax(int item, int value);

  // Sees every event of the modal loop first: a press in the title bar drags
  // the window and becomes a null event. Always false (not handled).
  virtual bool MacModalFilterProc(platform::SDialogEvent* event, int16_t* itemHit);
  // For applications that let the dialog handle its own events: the OK and
  // cancel commands end the dialog window's modal loop.
  virtual int32_t OnMacEvent(platform::SHostEvent& event);
  // Forwards an event to OnMacEvent of the dialog given as user data.
  static int32_t MacEventHandler(platform::SHostEvent& event, void* dialog);

  int GetResourceId() const { return mResourceId; }
  CHfcWindow* GetParent() const { return mParent; }
  platform::CHostDialog* GetDialogRef() const { return mDialog; }
  bool IsModalRunning() const { return mFilterActive; }

private:
  int mResourceId = 0;
  CHfcWindow* mParent = nullptr;
  // The dialog and its window; null when no dialog exists.
  platform::CHostDialog* mDialog = nullptr;
  int mClosingItem = 0;
  bool mFilterActive = false;
};
