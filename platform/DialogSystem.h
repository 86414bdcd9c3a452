#pragma once
// Dialogs made from the application's dialog definitions (which stand for its
// dialog resources), their items, and the modal dialog loop: each pass takes
// one event from the dialog's user and answers when the user hits an item.
// Without a display the default user presses Return, which hits the default
// item, and says so on standard error; tests install a scripted user.
// Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class EDialogItemKind : int32_t { kButton, kCheckBox, kRadioButton, kControl, kStaticText, kEditText };

struct SDialogItem {
  EDialogItemKind kind = EDialogItemKind::kButton;
  std::string text;
  int32_t value = 0;
  int32_t minimum = 0;
  int32_t maximum = 0;
};

struct SDialogDefinition {
  std::string title;
  std::vector<SDialogItem> items;
  // The content area on the screen; a 22-pixel title bar lies above it.
  int32_t left = 100, top = 100, width = 300, height = 200;
};

void RegisterDialogResource(int16_t id, SDialogDefinition definition);
void ClearDialogDefinitions();

// Window parts under a point.
enum : int32_t { kInDesk = 0, kInContent = 3, kInDrag = 4 };

class CHostDialog {
public:
  explicit CHostDialog(const SDialogDefinition& definition);

  std::string title;
  std::vector<SDialogItem> items;
  void* refCon = nullptr;
  int16_t defaultItem = 1;  // hit by Return
  int16_t cancelItem = 0;   // hit by Escape; 0 when none
  int32_t left, top, width, height;

  // Items are numbered from 1; null for a number without an item.
  SDialogItem* Item(int32_t number);
  // Whether the item is a control (has a value, minimum and maximum).
  bool IsControl(int32_t number);
  // Draws the item's control again; counted for the tests.
  void DrawControl(int32_t number) { ++drawCount[number]; }
  std::vector<int32_t> drawCount;  // by item number, index 0 unused
  int32_t PartAt(int32_t x, int32_t y) const;
  // The user drags the window by its title bar from one point to another.
  void Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
};

// A dialog made from its definition, in front of all windows; null when there
// is no definition of that id. Dispose it with DisposeDialog.
CHostDialog* GetNewDialog(int16_t id);
void DisposeDialog(CHostDialog* dialog);

// One event of the user of a modal dialog, as the classic event record has it.
struct SDialogEvent {
  enum EKind : int32_t { kNull, kItemHit, kKeyReturn, kKeyEscape, kMouseDown } kind = kNull;
  int16_t item = 0;      // kItemHit: the item clicked
  int32_t x = 0, y = 0;  // kMouseDown: the global point pressed
  int32_t toX = 0, toY = 0;  // kMouseDown: where the button comes up
};

class IDialogUser {
public:
  virtual ~IDialogUser() = default;
  virtual SDialogEvent NextEvent(const CHostDialog& dialog) = 0;
};

// Installs the user for the whole process; null restores the default.
void SetDialogUser(IDialogUser* user);

// A user for tests: makes the queued events in turn, then presses Return.
class CScriptedDialogUser : public IDialogUser {
public:
  void Queue(const SDialogEvent& event) { mEvents.push_back(event); }
  void QueueItemHit(int16_t item) { mEvents.push_back({SDialogEvent::kItemHit, item}); }
  SDialogEvent NextEvent(const CHostDialog& dialog) override;
  int32_t EventCount() const { return mCount; }

private:
  std::deque<SDialogEvent> mEvents;
  int32_t mCount = 0;
};

// The filter sees each event first; answering true ends the pass with its
// *itemHit. Otherwise the dialog handles the event: an item hit or the Return
// and Escape keys hit an item, everything else is ignored.
using ModalFilter = std::function<bool(CHostDialog& dialog, SDialogEvent& event, int16_t* itemHit)>;
// Takes events until one hits an item, and answers that item (0 at once for
// a dialog without items).
void ModalDialog(CHostDialog* dialog, const ModalFilter& filter, int16_t* itemHit);

// The modal loop of a dialog window that handles its own events: runs the
// run loop until QuitAppModalLoopForWindow for the same dialog.
void RunAppModalLoopForWindow(CHostDialog* dialog);
void QuitAppModalLoopForWindow(CHostDialog* dialog);

}  // namespace platform
