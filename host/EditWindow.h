#pragma once
// The edit window: the program's own top-level window (with its menus in a
// strip along the top) that shows the hosted unit's view. Main thread only.
//
// Closing the window ends the program with status 0 through the quit
// handler the shell installs; a chosen menu item goes to the command
// handler. While the window is locked, the window manager cannot move it:
// it is put back where it was placed.

#include "platform/MenuSystem.h"
#include "platform/MusicUnit.h"
#include "platform/X11TopLevelWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The edit window's title and how often the unit's view is idled: often
// while the unit asks for it (its hardware controllers follow the plug-in),
// else at a rest pace (the plug-in's editor draws by a timer of its own).
constexpr const char* kEditWindowTitle = "pocketVERSAL Editor";
constexpr uint64_t kEditViewIdleMicros = 40'000;
constexpr uint64_t kEditViewRestIdleMicros = 1'000'000;

// Makes the edit window, not yet shown, on the display of $DISPLAY (or the one
// named): the program's menus in its strip. A display that cannot be opened
// throws TQBNullException "editWindow".
void createEditWindow(std::vector<platform::SMenuDefinition> menus, const char* displayName = nullptr);
// The edit window, null before createEditWindow and after destroyEditWindow.
platform::CX11TopLevelWindow* getEditWindow();
// Closes the view and the window (exit, tests).
void destroyEditWindow();

// (Re)opens the unit's view in the window: the window takes the view's size,
// is centred on the screen, shown, and `editing` is set. Throws
// TQBNullException "editUnit" without a unit or window, "editComponent" when
// the unit has no view of its own, TQBMacOSException with the unit's status
// when it cannot give the view's size or open it.
void editSynth();
// Stores the unit; runs editSynth while editing. Null forgets the unit (its
// view closed): call it before the unit goes.
void setEditUnit(platform::IMusicUnit* unit);
// Stores the lock and runs editSynth.
void setEditWindowLock(bool locked);
bool isEditing();
bool isEditWindowLocked();

// The shell's handlers; without a quit handler closing the window exits the
// process with the status.
void SetEditWindowQuitHandler(std::function<void(int32_t status)> handler);
void SetEditWindowCommandHandler(std::function<void(uint32_t commandId)> handler);
