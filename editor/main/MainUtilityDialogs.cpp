/*
 * Opens the dialogs behind the utility menu's copy, swap, step, key-setup and controller-reset
 * items. RunUtilityItem picks an opener by menu id; the opener builds the dialog around the shared
 * mSynth and hands the new object straight to OpenModalBrowser, keeping no pointer to it. The
 * openers don't test mSynth themselves: the menu path has already returned when there is no
 * instrument, so another caller has to make that check first.
 */
#include "editor/main/Z52407BackgroundLayer.h"

#include "editor/dialogs/ArpPatternDialogs.h"
#include "editor/dialogs/CopyFromSoundDialogs.h"
#include "editor/dialogs/DrumKitDialogs.h"
#include "editor/dialogs/EffectCopyDialogs.h"
#include "editor/dialogs/GlobalSettingDialogs.h"
#include "editor/dialogs/ProgramPartCopyDialogs.h"

// Every utility dialog opens the same way, over the whole window; only its
// class, title and the integer some of them take differ. The titles are the
// dialogs' headings as the user knows them. While a browser is open an
// opener makes nothing.

void Z52407BackgroundLayer::OpenCopyOSCBrowser() { if (!IsModalBrowserOpen()) OpenModalBrowser(new CopyOSCBrowser(mSynth, "Copy Oscillator"), EModalStyle::kDialog); }
// The two LFO swaps have no dialog: their ids fall to the default case of RunUtilityItem and run
// as instrument commands after a plain question.
void Z52407BackgroundLayer::OpenCopyLFOBrowser() { if (!IsModalBrowserOpen()) OpenModalBrowser(new CopyLFOBrowser(mSynth, "Copy LFO"), EModalStyle::kDialog); }
void Z52407BackgroundLayer::OpenCopyEGBrowser() { if (!IsModalBrowserOpen()) OpenModalBrowser(new CopyEGBrowser(mSynth, "Copy EG"), EModalStyle::kDialog); }
// The modal test has to come before the new: once the dialog is constructed, it is
// OpenModalBrowser that takes it, so refusing later would leave an object with no holder.
void Z52407BackgroundLayer::OpenCopyIFXBrowser() {
  if (!IsModalBrowserOpen()) OpenModalBrowser(new CopyIFXBrowserLayer(mSynth, 1, "Copy Insert Effect"), EModalStyle::kDialog);
}
void Z52407BackgroundLayer::OpenSwapIFXBrowser() {
  if (!IsModalBrowserOpen()) OpenModalBrowser(new SwapIFXBrowserLayer(mSynth, 1, "Swap Insert Effect"), EModalStyle::kDialog);
}
void Z52407BackgroundLayer::OpenCopyMFXBrowser() {
  if (!IsModalBrowserOpen()) OpenModalBrowser(new CopyMFXBrowserLayer(mSynth, 1, "Copy Master/Total Effect"), EModalStyle::kDialog);
}
void Z52407BackgroundLayer::OpenCopyARPBrowser() {
  if (!IsModalBrowserOpen()) OpenModalBrowser(new CopyARPBrowserLayer(mSynth, 1, "Copy Arpreggiator"), EModalStyle::kDialog);
}
// Unlike renaming a pattern, which RunUtilityItem refuses for a selection below 5, this opens
// whatever pattern is selected.
void Z52407BackgroundLayer::OpenCopyArpPatternBrowser() {
  if (!IsModalBrowserOpen()) OpenModalBrowser(new CopyArpPatternBrowserLayer(mSynth, 1, "Copy Arpeggio Pattern"), EModalStyle::kDialog);
}
void Z52407BackgroundLayer::OpenCopyDKITBrowser() {
  if (!IsModalBrowserOpen()) OpenModalBrowser(new CopyDKITBrowserLayer(mSynth, 1, "Copy Drum Kit"), EModalStyle::kDialog);
}
void Z52407BackgroundLayer::OpenCopyScaleBrowser() { if (!IsModalBrowserOpen()) OpenModalBrowser(new CopyScaleBrowser(mSynth, "Copy Scale"), EModalStyle::kDialog); }
void Z52407BackgroundLayer::OpenResetCCAsgnBrowser() {
  if (!IsModalBrowserOpen()) OpenModalBrowser(new ResetCCAsgnBrowser(mSynth, "Reset Controller MIDI Assign"), EModalStyle::kDialog);
}
void Z52407BackgroundLayer::OpenCopyFromSongBrowser() {
  if (!IsModalBrowserOpen()) OpenModalBrowser(new CopyFromSongBrowser(mSynth, "Copy From Song"), EModalStyle::kDialog);
}
void Z52407BackgroundLayer::OpenCopyFromCombiBrowser() {
  if (!IsModalBrowserOpen()) OpenModalBrowser(new CopyFromCombiBrowser(mSynth, "Copy From Commbi"), EModalStyle::kDialog);
}
void Z52407BackgroundLayer::OpenCopyFromProgramBrowser() {
  if (!IsModalBrowserOpen()) OpenModalBrowser(new CopyFromProgramBrowser(mSynth, "Copy From Program"), EModalStyle::kDialog);
}
// The three step dialogs open without the protect test and question of OnRemoteSynthCommand;
// deleting and inserting a step have no dialog and go through both.
void Z52407BackgroundLayer::OpenInitializeStepsBrowser() {
  if (!IsModalBrowserOpen()) OpenModalBrowser(new InitializeStepsBrowser(mSynth, 0, "Initialize Steps"), EModalStyle::kDialog);
}
void Z52407BackgroundLayer::OpenCopyStepBrowser() {
  if (!IsModalBrowserOpen()) OpenModalBrowser(new ARPCopyStepsBrowser(mSynth, 0, "Copy Step"), EModalStyle::kDialog);
}
void Z52407BackgroundLayer::OpenRotateStepBrowser() {
  if (!IsModalBrowserOpen()) OpenModalBrowser(new ARPRotateStepsBrowser(mSynth, 0, "Rotate Steps"), EModalStyle::kDialog);
}
// The key-setup rows of the command table, codes 33 and 34, are passed over on the menu path,
// because RunUtilityItem catches both ids before its default case.
void Z52407BackgroundLayer::OpenDKitCopyKeySetupBrowser() {
  if (!IsModalBrowserOpen()) OpenModalBrowser(new CopyKeySetupBrowser(mSynth, 0, "Copy Key Setup"), EModalStyle::kDialog);
}
void Z52407BackgroundLayer::OpenDKitSwapKeySetupBrowser() {
  if (!IsModalBrowserOpen()) OpenModalBrowser(new SwapKeySetupBrowser(mSynth, 0, "Swap Key Setup"), EModalStyle::kDialog);
}
