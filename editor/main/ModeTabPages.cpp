#include "editor/main/ModeTabPages.h"

#include "editor/main/Z52407BackgroundLayer.h"
#include "editor/pages/global/GlobalArpeggioPatternLayer.h"
#include "editor/pages/global/GlobalCategoryNameLayer.h"
#include "editor/pages/global/GlobalDrumKitLayer.h"
#include "editor/pages/global/GlobalMIDILayer.h"
#include "editor/pages/global/GlobalSoftwareSetupLayer.h"
#include "editor/pages/global/GlobalUserScaleLayer.h"
#include "editor/pages/global/Z52407GlobalSystemLayer.h"
#include "editor/pages/modes/CombiMultiCommonLayer.h"
#include "editor/pages/modes/CombiMultiInsertFXLayer.h"
#include "editor/pages/modes/CombiMultiKeyVelZoneLayer.h"
#include "editor/pages/modes/CombiMultiMasterFXLayer.h"
#include "editor/pages/modes/CombiMultiTrackParamLayer.h"
#include "editor/pages/modes/MultiPlayLayer.h"
#include "editor/pages/modes/Z52407CombiPlayLayer.h"
#include "editor/pages/program/ProgAMSMixKTrkLayer.h"
#include "editor/pages/program/ProgAmpLayer.h"
#include "editor/pages/program/ProgBasicLayer.h"
#include "editor/pages/program/ProgFilterLayer.h"
#include "editor/pages/program/ProgInsertFXLayer.h"
#include "editor/pages/program/ProgLFOsLayer.h"
#include "editor/pages/program/ProgMasterFXLayer.h"
#include "editor/pages/program/ProgPitchLayer.h"
#include "editor/pages/program/Z52407ProgPlayLayer.h"

#include <iterator>

namespace {

// A page made with the instrument alone, created on the window; null (and
// the page deleted) when it cannot be made.
template <class TPage>
CTabPageLayer* Make(Z52407::IRemoteSynth* synth, CHfcWindow* window) {
  auto* page = new TPage(synth);
  if (!page->Create(window)) {
    delete page;
    return nullptr;
  }
  return page;
}

constexpr SModePage kCombiPages[] = {
    {Make<Z52407CombiPlayLayer>, false},        // play
    {Make<CombiCommonLayer>, false},            // common
    {Make<CombiTimbreParamLayer>, false},       // timbre parameters
    {Make<CombiKeyVelZoneLayer>, false},        // key and velocity zones
    {Make<CombiInsertFXLayer>, false},          // insert effects
    {Make<CombiMasterFXLayer>, false},          // master effects
};

constexpr SModePage kSeqPages[] = {
    {Make<MultiPlayLayer>, false},              // play
    {Make<MultiCommonLayer>, false},            // common
    {Make<MultiTimbreParamLayer>, false},       // track parameters
    {Make<MultiKeyVelZoneLayer>, false},        // key and velocity zones
    {Make<MultiInsertFXLayer>, false},          // insert effects
    {Make<MultiMasterFXLayer>, false},          // master effects
};

// The Filter, Amp and AMS mixer pages keep each key track's break keys in
// order as the instrument's changes arrive: they are made with the window.
constexpr SModePage kProgPages[] = {
    {Make<Z52407ProgPlayLayer>, false},         // play
    {Make<ProgBasicLayer>, false},              // basic
    {Make<ProgPitchLayer>, false},              // pitch
    {Make<ProgFilterLayer>, true},              // filter
    {Make<ProgAmpLayer>, true},                 // amp
    {Make<ProgLFOsLayer>, false},               // LFOs
    {Make<ProgAMSMixKTrkLayer>, true},          // AMS mixer and key track
    {Make<ProgInsertFXLayer>, false},           // insert effects
    {Make<ProgMasterFXLayer>, false},           // master effects
};

constexpr SModePage kGlobalPages[] = {
    {Make<GlobalSoftwareSetupLayer>, false},    // software setup
    {Make<Z52407GlobalSystemLayer>, false},     // system
    {Make<GlobalMIDILayer>, false},             // MIDI
    {Make<GlobalUserScaleLayer>, false},        // user scales
    {Make<GlobalCategoryNameLayer>, false},     // category names
    {Make<GlobalDrumKitLayer>, false},          // drum kits
    {Make<GlobalArpeggioPatternLayer>, false},  // arpeggio patterns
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
