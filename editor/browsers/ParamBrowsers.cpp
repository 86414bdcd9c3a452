/*
 * Fills the list with a parameter's values as display text, leaving the mode to the constructors;
 * only the modulation-source picker walks the descriptor's range itself, to mark each value valid
 * or not.
 */
#include "editor/browsers/ParamBrowsers.h"

#include "sections/ProgEditPcmTable.h"

#include <cstdint>

ParamBrowser::ParamBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId,
                           const std::string& caption)
    : ParamBrowserBase(synth, targetMode, parameterId, caption, false) {}

void ParamBrowser::InitListControl() {
  FillList(ValueText, nullptr);
}

GlobalParamBrowser::GlobalParamBrowser(Z52407::IRemoteSynth* synth, int parameterId, const std::string& caption)
    : ParamBrowser(synth, eModeGlobal, parameterId, caption) {}

ExtCtrlParamBrowser::ExtCtrlParamBrowser(Z52407::IRemoteSynth* synth, int parameterId, const std::string& caption)
    : ParamBrowser(synth, eModeExtControl, parameterId, caption) {}

GlobalArpParamBrowser::GlobalArpParamBrowser(Z52407::IRemoteSynth* synth, int parameterId,
                                             const std::string& caption)
    : ParamBrowser(synth, eModeGlobal, parameterId, caption) {}

void ParamBrowserForAMSSource::InitListControl() {
  ClearList();
  SParamDesc desc{};
  if (ReadDesc(&desc)) {
    const Z52407::SAMSSrcValidList* row = Z52407::GetAMSSRCList(eModeProgEdit, mParameterId);
    // The 64-bit counter can step past the largest int and end the loop.
    for (int64_t v = desc.min; v <= desc.max; ++v) {
      // With a row, a value outside 0 to AMS_SOURCE_COUNT - 1 is listed disabled and never used as
      // an index.
      const bool valid = !row || (v >= 0 && v < AMS_SOURCE_COUNT && row->valid[v] == 1);
      AddListItem(ValueText(desc, static_cast<int>(v)), static_cast<int>(v), valid);
    }
  }
  ResetScroll();
}
