#include "editor/main/ModeTabPages.h"

#include "editor/main/PlaceholderEditPage.h"
#include "editor/main/Z52407BackgroundLayer.h"
#include "editor/pages/global/GlobalArpeggioPatternLayer.h"
#include "editor/pages/global/GlobalCategoryNameLayer.h"
#include "editor/pages/global/GlobalDrumKitLayer.h"
#include "editor/pages/global/GlobalMIDILayer.h"
#include "editor/pages/global/GlobalSoftwareSetupLayer.h"
#include "editor/pages/global/GlobalUserScaleLayer.h"
#include "editor/pages/global/Z52407GlobalSystemLayer.h"

#include <iterator>

namespace {

// The page created on the window, or null (and the page deleted) when it
// cannot be made.
template <class TPage>
CTabPageLayer* Created(TPage* page, CHfcWindow* window) {
  if (!page->Create(window)) {
    delete page;
    return nullptr;
  }
  return page;
}

// A page class that is made with the instrument alone.
template <class TPage>
CTabPageLayer* Make(Z52407::IRemoteSynth* synth, CHfcWindow* window) {
  return Created(new TPage(synth), window);
}

// A page not built yet keeps its place and its mode.
template <eMode kMode>
CTabPageLayer* Placeholder(Z52407::IRemoteSynth* synth, CHfcWindow* window) {
  return Created(new PlaceholderEditPage(synth, kMode), window);
}

constexpr ModePageFactory kCombiPages[] = {
    Placeholder<eModeCombiPlay>,  // play
    Placeholder<eModeCombiEdit>,  // common
    Placeholder<eModeCombiEdit>,  // timbre parameters
    Placeholder<eModeCombiEdit>,  // key and velocity zones
    Placeholder<eModeCombiEdit>,  // insert effects
    Placeholder<eModeCombiEdit>,  // master effects
};

constexpr ModePageFactory kSeqPages[] = {
    Placeholder<eModeMulti>,  // play
    Placeholder<eModeMulti>,  // common
    Placeholder<eModeMulti>,  // track parameters
    Placeholder<eModeMulti>,  // key and velocity zones
    Placeholder<eModeMulti>,  // insert effects
    Placeholder<eModeMulti>,  // master effects
};

constexpr ModePageFactory kProgPages[] = {
    Placeholder<eModeProgPlay>,  // play
    Placeholder<eModeProgEdit>,  // basic
    Placeholder<eModeProgEdit>,  // pitch
    Placeholder<eModeProgEdit>,  // filter
    Placeholder<eModeProgEdit>,  // amp
    Placeholder<eModeProgEdit>,  // LFOs
    Placeholder<eModeProgEdit>,  // AMS mixer and key track
    Placeholder<eModeProgEdit>,  // insert effects
    Placeholder<eModeProgEdit>,  // master effects
};

constexpr ModePageFactory kGlobalPages[] = {
    Make<GlobalSoftwareSetupLayer>,  // software setup
    Make<Z52407GlobalSystemLayer>,  // system
    Make<GlobalMIDILayer>,  // MIDI
    Make<GlobalUserScaleLayer>,  // user scales
    Make<GlobalCategoryNameLayer>,  // category names
    Make<GlobalDrumKitLayer>,  // drum kits
    Make<GlobalArpeggioPatternLayer>,  // arpeggio patterns
};

}  // namespace

SModeTabPages ModeTabPages(int guiIndex) {
  switch (guiIndex) {
    case Z52407BackgroundLayer::kGUICombi:
      return {kCombiPages, std::size(kCombiPages)};
    case Z52407BackgroundLayer::kGUISeq:
      return {kSeqPages, std::size(kSeqPages)};
    case Z52407BackgroundLayer::kGUIProg:
      return {kProgPages, std::size(kProgPages)};
    case Z52407BackgroundLayer::kGUIGlobal:
      return {kGlobalPages, std::size(kGlobalPages)};
    default:
      return {nullptr, 0};
  }
}
