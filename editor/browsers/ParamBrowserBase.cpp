/*
 * Supplies the parameter skin and a Cancel that ends the audition and closes the page, ignoring
 * whether one ran because nothing is undone here.
 */
#include "editor/browsers/ParamBrowserBase.h"

namespace {

const ValuePickerFrame::SSkin kParamSkin = {2, "Switch_Param_OK", "Switch_Param_Cancel"};

}  // namespace

ParamBrowserBase::ParamBrowserBase(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId,
                                   const std::string& caption, bool topArea)
    : ValuePickerFrame(synth, targetMode, parameterId, caption, topArea, false, kParamSkin) {}

void ParamBrowserBase::DoCancel() {
  EndRunningAudition();
  EndModal();
}
