/*
 * Supplies the red skin and undoes on Cancel; the audition ends before Undo runs, and its result
 * decides whether Undo runs at all.
 */
#include "editor/browsers/RedBrowserBase.h"

namespace {

const ValuePickerFrame::SSkin kRedSkin = {1, "Switch_Red_OK", "Switch_Red_Cancel"};

}  // namespace

RedBrowserBase::RedBrowserBase(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId,
                               const std::string& caption, bool topArea, bool extraRow)
    : ValuePickerFrame(synth, targetMode, parameterId, caption, topArea, extraRow, kRedSkin) {}

void RedBrowserBase::DoCancel() {
  if (EndRunningAudition()) Undo();
  EndModal();
}
