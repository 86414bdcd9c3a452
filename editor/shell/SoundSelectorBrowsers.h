#pragma once
// Which browser a sound selector opens, by the selector's kind.

#include "editor/shell/XECommand.h"

// The browser kind for selector kinds 0-10; -1 for any other.
int SoundSelectorBrowserKind(unsigned selectorKind);
// The request a press on a selector of that kind makes for a parameter of a
// page in that mode: the red browsers (kinds below 8) are type 1, the
// parameter browsers type 3. False for a selector kind without a browser.
bool SoundSelectorCommand(unsigned selectorKind, int32_t mode, int32_t paramId, XECommand& command);
