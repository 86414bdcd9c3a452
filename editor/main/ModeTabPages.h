#pragma once
// The pages of the four mode tabs, in tab order: the file commands choose
// their file types by a page's index, so the order is fixed. Each row makes
// one page with the instrument, created over the mode tabs' large page
// background on the editor window, or null when it cannot be made.

#include "model/SectionTypes.h"

#include <cstddef>

class CHfcWindow;
class CTabPageLayer;
namespace Z52407 {
class IRemoteSynth;
}

using ModePageFactory = CTabPageLayer* (*)(Z52407::IRemoteSynth* synth, CHfcWindow* window);

struct SModeTabPages {
  const ModePageFactory* pages;
  size_t count;
};

// By GUI index: Combination, SEQ, Program, Global.
SModeTabPages ModeTabPages(int guiIndex);
