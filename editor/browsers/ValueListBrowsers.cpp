/*
 * Each picker here supplies little more than the captions of its list: FillList walks the
 * parameter's range and calls the lambda once for each value it lists. The null filter lets the
 * whole range through.
 */
#include "editor/browsers/ValueListBrowsers.h"

#include "editor/shell/XEUtilsSynth.h"

DrumKitBrowser::DrumKitBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId,
                               const std::string& caption)
    : RedBrowserBase(synth, targetMode, parameterId, caption, false, false) {}

void DrumKitBrowser::InitListControl() {
  // The value's text loses its first colon, so "A:Room" is listed as "A  Room".
  FillList([](const SParamDesc& desc, int v) { return ColonToBlanks(ValueText(desc, v)); }, nullptr);
}

ExtCtrlBrowser::ExtCtrlBrowser(Z52407::IRemoteSynth* synth, eMode, int parameterId, const std::string& caption)
    : RedBrowserBase(synth, eModeExtControl, parameterId, caption, false, false) {}

void ExtCtrlBrowser::InitListControl() {
  FillList([this](const SParamDesc&, int v) { return XEUtils::GetExternalControlName(mSynth, v); }, nullptr);
}

ArpeggioPatternBrowser::ArpeggioPatternBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId,
                                               const std::string& caption)
    : RedBrowserBase(synth, targetMode, parameterId, caption, false, false) {}

void ArpeggioPatternBrowser::InitListControl() {
  FillList([](const SParamDesc& desc, int v) { return ColonToBlanks(ValueText(desc, v)); }, nullptr);
}

// The riff is read during construction, before a pick can write to the parameter, so mSavedValue
// holds the state from before browsing.
AuditionRiffBrowser::AuditionRiffBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId,
                                         const std::string& caption)
    : RedBrowserBase(synth, targetMode, parameterId, caption, false, false),
      mSavedValue(GetParamValue(targetMode, parameterId)) {}

void AuditionRiffBrowser::InitListControl() {
  FillList([this](const SParamDesc&, int v) { return XEUtils::GetAuditionRiffName(mSynth, v); }, nullptr);
}

// Writes to the same mode and parameter that mSavedValue was read from, without checking whether a
// pick changed it.
void AuditionRiffBrowser::Undo() { PutParamValue(GetTargetMode(), mParameterId, mSavedValue); }
