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

constexpr ModePageFactory kCombiPages[] = {
    Make<Z52407CombiPlayLayer>,       // play
    Make<CombiCommonLayer>,           // common
    Make<CombiTimbreParamLayer>,      // timbre parameters
    Make<CombiKeyVelZoneLayer>,       // key and velocity zones
    Make<CombiInsertFXLayer>,         // insert effects
    Make<CombiMasterFXLayer>,         // master effects
};

constexpr ModePageFactory kSeqPages[] = {
    Make<MultiPlayLayer>,             // play
    Make<MultiCommonLayer>,           // common
    Make<MultiTimbreParamLayer>,      // track parameters
    Make<MultiKeyVelZoneLayer>,       // key and velocity zones
    Make<MultiInsertFXLayer>,         // insert effects
    Make<MultiMasterFXLayer>,         // master effects
};

constexpr ModePageFactory kProgPages[] = {
    Make<Z52407ProgPlayLayer>,        // play
    Make<ProgBasicLayer>,             // basic
    Make<ProgPitchLayer>,             // pitch
    Make<ProgFilterLayer>,            // filter
    Make<ProgAmpLayer>,               // amp
    Make<ProgLFOsLayer>,              // LFOs
    Make<ProgAMSMixKTrkLayer>,        // AMS mixer and key track
    Make<ProgInsertFXLayer>,          // insert effects
    Make<ProgMasterFXLayer>,          // master effects
};

constexpr ModePageFactory kGlobalPages[] = {
    Make<GlobalSoftwareSetupLayer>,   // software setup
    Make<Z52407GlobalSystemLayer>,    // system
    Make<GlobalMIDILayer>,            // MIDI
    Make<GlobalUserScaleLayer>,       // user scales
    Make<GlobalCategoryNameLayer>,    // category names
    Make<GlobalDrumKitLayer>,         // drum kits
    Make<GlobalArpeggioPatternLayer>, // arpeggio patterns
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
