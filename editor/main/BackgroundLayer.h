#pragma once
// The base of the editor's main window: the bottom layer of the editor
// window, as large as the "Background_Base" picture. It keeps what does not
// depend on the panel's layout: the queue through which pages and menus ask
// for the About box or a modal browser (worked off one command per idle
// tick, so a browser opens after the mouse handler that asked for it has
// returned), the window's idle step, the product name and version, and the
// About box. The concrete main window supplies the panel, the browser
// openers, the display updates and the mode handling.

#include "editor/main/CParamListener.h"
#include "editor/main/FiletypeInfo.h"
#include "editor/shell/XECommand.h"
#include "editor/shell/IMIDIReceiver.h"
#include "editor/shell/XESynthLayer.h"
#include "foundation/HfcCriticalSection.h"
#include "gui/HfcFileDialog.h"
#include "model/SectionTypes.h"

#include <list>
#include <string>
#include <vector>

class AboutLayer;
class AudioEffect;
class BlueBrowserData;
class CHfcBmp;
class CHfcWindow;
class CTabControl;
class ModalLayer;
class ProgressLayer;

class BackgroundLayer : public XESynthLayer,
                        public IMIDIReceiver,
                        public CParamListener,
                        public CHfcFileDialogListener,
                        public IXECommandSink {
public:
  // The mouse's y from which the window's lower part (keyboard and wheels)
  // begins: clicks there never end an audition.
  static constexpr int kLowerPartTop = 528;

  BackgroundLayer(AudioEffect* effect, Z52407::IRemoteSynth* synth);
  // An About box or file dialog still open goes with the window; commands
  // still queued are dropped.
  ~BackgroundLayer() override;

  // The picture that gives the layer, and the editor window, its size.
  static CHfcBmp* GetBaseImage();
  // Its size, read from the picture's file without decoding it: a host asks
  // for the editor's size long before it opens the editor, if ever.
  static bool GetBaseImageSize(int* w, int* h);
  // The layer over the whole picture at (0, 0) of the window.
  using XESynthLayer::Create;
  bool Create(CHfcWindow* window);
  // The About box is closed before the layer leaves the window.
  bool Destroy() override;

  // The plug-in's product string; empty when the effect has none.
  std::string GetProductName() const;
  // The bundle's version cut before its third dot; empty when missing.
  std::string GetVersionString() const;

  // Any thread may post; the idle step takes the oldest.
  void PostCommand(const XECommand& command) override;
  // False, the record untouched, when the queue is empty.
  bool PeekCommand(XECommand& command);
  // Ends a running sound-browser audition, the earlier sound coming back.
  void CancelBrowserAudition();
  // Whether the panel shows the exchanges with the instrument (on by
  // default). An instance that stands back for another runs none: what the
  // program's progress window shows then is the other's, and over the notice
  // that says why this one does nothing it would only mislead.
  void ShowExchanges(bool shown) { mShowsExchanges = shown; }

  // While a sound is auditioned, a click on the upper part outside the
  // panel's own browser pages ends the audition.
  bool PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  // Commands, a pending mode change, the start or end of a connection on the
  // LCD, the sound browsers' upkeep, closing a finished About box or modal
  // browser, then every control's idle.
  void OnIdle(unsigned long ms) override;

  bool OnCreate() override = 0;
  bool OnDestroy() override = 0;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override = 0;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) override = 0;

  void OnIdleRemoteSynthModeChanged(Z52407::IRemoteSynth*, int32_t mode) override;
  void OnIdleRemoteSynthCurSoundChanged(Z52407::IRemoteSynth*, const Z52407::SSoundIndex&) override;
  void OnIdleRemoteSynthBankListChanged(Z52407::IRemoteSynth*, eMode, const Z52407::SSoundIndex&) override;
  void OnIdleRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth* synth, bool on) override;
  void OnIdleSectionReinitialized(Z52407::ISection* section) override;
  void OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) override;
  void OnIdleRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth*, bool connected, bool flag) override;
  void OnIdleRemoteSynthSeqStateChanged(Z52407::IRemoteSynth*, bool running) override;

  // Host-automation values are not shown.
  void OnSetParameter(long, float) override {}

  // The file dialogs' listener. A confirmed choice is saved, loaded or
  // recorded as the file loaded at start, and every failure after the
  // user's confirmation is reported; the proposed name of a save dialog
  // follows its file type; an open dialog lists folders and the files of
  // the selected type whose content this editor reads.
  void OnHfcFileDialogAction(CHfcFileDialog* dialog, int action, void* user) override;
  void OnHfcFileDialogFileTypeChanged(CHfcFileDialog* dialog, int index, void* user) override;
  // Destroys and deletes the dialog, which is then no longer the open one.
  void OnHfcFileDialogTerminate(CHfcFileDialog* dialog, void* user) override;
  bool OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialog* dialog, tagHfcFileRef* item, bool isFolder,
                                        void* user) override;
  bool OnHfcFileDialogBrowseFilter_Common(CHfcFileDialog* dialog, const char* path, bool isFolder);

  // The modal browsers and utility dialogs.
  virtual void OpenRedBrowser(int kind, eMode mode, int paramId) = 0;
  virtual void OpenParamBrowser(int kind, eMode mode, int paramId) = 0;
  virtual void OpenWriteBrowser() = 0;
  virtual void OpenRenameBrowser(int kind) = 0;
  virtual void OpenCopyOSCBrowser() = 0;
  virtual void OpenCopyLFOBrowser() = 0;
  virtual void OpenCopyEGBrowser() = 0;
  virtual void OpenCopyIFXBrowser() = 0;
  virtual void OpenSwapIFXBrowser() = 0;
  virtual void OpenCopyMFXBrowser() = 0;
  virtual void OpenCopyARPBrowser() = 0;
  virtual void OpenCopyArpPatternBrowser() = 0;
  virtual void OpenCopyDKITBrowser() = 0;
  virtual void OpenCopyScaleBrowser() = 0;
  virtual void OpenResetCCAsgnBrowser() = 0;
  virtual void OpenCopyFromSongBrowser() = 0;
  virtual void OpenCopyFromCombiBrowser() = 0;
  virtual void OpenCopyFromProgramBrowser() = 0;
  virtual void OpenInitializeStepsBrowser() = 0;
  virtual void OpenCopyStepBrowser() = 0;
  virtual void OpenRotateStepBrowser() = 0;
  virtual void OpenDKitCopyKeySetupBrowser() = 0;
  virtual void OpenDKitSwapKeySetupBrowser() = 0;
  virtual void CloseModalBrowser() = 0;
  // Opens the About box over the whole window; nothing while one is open.
  virtual void OpenAbout();

  // The panel's control notices.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl*, int x, int y, int flags) override = 0;
  bool OnHfcCtrlMouseLButtonUp(CHfcControl*, int x, int y, int flags) override = 0;
  bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int x, int y, int flags) override = 0;
  bool OnHfcCtrlMouseLButtonLongDown(CHfcControl*, int x, int y, int flags) override = 0;
  bool OnHfcCtrlKeyDown(CHfcControl*, int, int, int) override = 0;
  void OnHfcCtrlBeginEdit(CHfcControl*) override = 0;
  void OnHfcCtrlEndEdit(CHfcControl*) override = 0;

  // Mode, displays and panel.
  virtual int GetGUIMode() = 0;
  virtual void OnGUIModeChanged(int guiMode) = 0;
  virtual void OnUtilitySwitch() = 0;
  virtual void UpdateMainLCD() = 0;
  virtual void UpdateSoundDisplay() = 0;
  virtual void UpdateTempoEdit() = 0;
  virtual void UpdateSoundDisplaySeqRunning() = 0;
  virtual void UpdateRealtimeControllers() = 0;
  virtual void UpdateTrackShiftSwitch() = 0;
  virtual void UpdateLogoSwitches() = 0;
  virtual void OnModeChanged() = 0;
  virtual void TrackShift(int half) = 0;
  virtual void SetAutomation(int index) = 0;

  virtual bool CreateMainPanel() = 0;
  virtual bool CreateMainLCD() = 0;
  virtual bool CreateModeSelectSwitches() = 0;
  virtual bool CreateRTKnobSelectSwitches() = 0;
  virtual bool CreateRealTimeKnobs() = 0;
  virtual bool CreatePanelSwitches() = 0;
  virtual bool CreateKeyboardControl() = 0;
  virtual bool CreateWheelControls() = 0;
  virtual bool CreateLogoSwitches() = 0;
  virtual bool CreateBlueBrowsers() = 0;
  virtual bool OpenBlueBrowser(int kind) = 0;
  virtual bool CreateUtilitySwitch() = 0;
  virtual bool CreateMainEditTabs() = 0;
  virtual bool CreateProgMainTab() = 0;
  virtual bool CreatePerfMainTab() = 0;
  virtual bool CreateMultiMainTab() = 0;
  virtual bool CreateGlobalMainTab() = 0;

  AudioEffect* GetEffect() const { return mEffect; }
  AboutLayer* GetAboutLayer() const { return mAboutLayer; }

protected:
  std::list<XECommand> mCommands;  // oldest first
  CHfcCriticalSection mCommandLock;
  AudioEffect* mEffect;                          // not owned
  ModalLayer* mModalBrowser = nullptr;           // the open modal browser's veil
  AboutLayer* mAboutLayer = nullptr;             // the open About box
  ProgressLayer* mProgressLayer = nullptr;       // the progress shown; null while none runs
  bool mModeChangePending = false;
  bool mShownConnecting = false;                 // the LCD shows a connection being made
  bool mShownSearching = false;                  // of which the search for the instrument
  bool mProgressRuns = false;                    // a progress window is shown
  bool mShowsExchanges = true;                   // see ShowExchanges
  bool mBlueBrowsersDirty = false;
  BlueBrowserData* mBlueBrowserData = nullptr;   // made by the main window, owned here
  CTabControl* mPanelBrowserTabs = nullptr;      // sound-browser pages on the panel itself; none here
  std::vector<IMIDIReceiver*> mMIDIReceivers;    // not owned, no duplicates
  std::vector<FiletypeInfo> mFileTypes;          // the open file dialog's type menu, in order
  CHfcFileDialog* mFileDialog = nullptr;         // the file dialog shown, owned until it closes

private:
  // The selected entry of the open file dialog's type menu; null for none.
  const FiletypeInfo* SelectedFileType(CHfcFileDialog* dialog) const;
  // The bank, kit or pattern a file of that type holds; 0 for the others.
  uint32_t FileSelection(Z52407::FTYPE type);
  void ShowFileError(const char* message);
  void RunCommand(const XECommand& command);
  void CloseAboutBox();
  // Shows the progress of an exchange with the instrument while one runs,
  // and between exchanges what of the host's the instrument lacks; nothing
  // while the panel shows no exchanges.
  void UpdateProgress();
  void CloseProgress();
};
