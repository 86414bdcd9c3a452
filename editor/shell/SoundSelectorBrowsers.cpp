/*
 * Turns a selector's kind into a browser kind by table lookup and wraps the result in a command
 * for the main window.
 */
#include "editor/shell/SoundSelectorBrowsers.h"

#include <iterator>

namespace {

// Indexed by selector kind.
constexpr int kBrowserBySelectorKind[] = {4, 3, 1, 2, 0, 0, 5, 6, 7, 8, 9};
constexpr int kFirstParameterBrowser = 8;

}  // namespace

int SoundSelectorBrowserKind(unsigned selectorKind) {
  return selectorKind < std::size(kBrowserBySelectorKind) ? kBrowserBySelectorKind[selectorKind] : -1;
}

bool SoundSelectorCommand(unsigned selectorKind, int32_t mode, int32_t paramId, XECommand& command) {
  const int browser = SoundSelectorBrowserKind(selectorKind);
  if (browser < 0) return false;
  // Selector kind 8 gives browser 7 and type 1; kind 9 gives browser 8 and type 3.
  command = {browser < kFirstParameterBrowser ? 1 : 3, browser, mode, paramId};
  return true;
}
