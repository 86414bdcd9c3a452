#pragma once
// The editor's main window: the front panel over "Background_Base" (mode
// switches, LCD, realtime knobs, arpeggiator switches, keyboard, wheels and
// logo), the four mode tabs below it, and the modal browsers over it. The
// instrument is the authority on the mode: the panel only asks for one and
// shows the tab of the mode the instrument reports.
//
// The class is one, its work spread by concern over several sources:
//   Z52407BackgroundLayer.cpp  creation, tear-down, idle, refresh, mode
//   MainModeTabs.cpp           the mode tabs, their pages, track shift
//   MainPanel.cpp              the panel's switches and the routing of every
//                              panel control's events
//   MainRealtime.cpp           realtime knobs, page and EXT CTRL switches, ARP
//   MainLCD.cpp                the LCD: sound, category, bank, tempo
//   MainKeyboard.cpp           keyboard, wheels, logo, MIDI to and from pages
//   MainBrowsers.cpp           the modal browsers and the sound browser
//   MainUtilityDialogs.cpp     the utility dialogs' openers

#include "editor/main/BackgroundLayer.h"
#include "foundation/HfcCriticalSection.h"
#include "model/SoundIndex.h"

#include <cstdint>
#include <vector>

class CHfcControl;
class CHfcCtrlKeyboard;
class CHfcCtrlKnob;
class CHfcCtrlSwitch;
class CHfcCtrlWheel;
class CombiMultiLayerBase;

class Z52407BackgroundLayer : public BackgroundLayer {
public:
  // The panel's controls.
  enum : int {
    kModeSelectSwitchId = 80128,  // sub-id = GUI index 0-3, ids 80128-80131
    kProgramNumberId = 80132,
    kProgramNameId = 80133,
    kProgramUpId = 80134,
    kProgramDownId = 80135,
    kCategorySwitchId = 80136,
    kBankSwitchId = 80137,
    kTempoId = 80145,
    kKnobLabelFirstId = 80146,  // 80146-80153
    kRTSelectSwitchId = 80155,  // 80155-80157, sub-id 0-2
    kExtCtrlSwitchId = 80158,
    kRealtimeKnobFirstId = 80159,  // 80159-80162 (the routing takes up to 80166)
    kArpLatchSwitchId = 80167,
    kArpSwitchId = 80168,
    kSoundBrowserTabId = 80169,
    kModalTabId = 80170,
    kModalParamTabId = 80171,
    kUtilitySwitchId = 80175,
    kSoundBrowserSwitchId = 80176,
    kCombiTabId = 80177,
    kSeqTabId = 80178,
    kProgTabId = 80179,
    kGlobalTabId = 80181,
    kTrackShiftSwitchId = 80182,
    kLogoId = 80183,
    kKeyboardId = 80185,
    kWheelId = 80186,  // sub-id 0 pitch-bend wheel, 1 joystick
  };
  // GUI indexes of the mode tabs and mode select switches.
  enum : int { kGUICombi = 0, kGUISeq = 1, kGUIProg = 2, kGUIGlobal = 3, kGUICount = 4 };

  Z52407BackgroundLayer(AudioEffect* effect, Z52407::IRemoteSynth* synth);
  ~Z52407BackgroundLayer() override;

  // --- creation, tear-down, idle, mode (Z52407BackgroundLayer.cpp) ---
  bool OnCreate() override;
  bool OnDestroy() override;
  void OnIdle(unsigned long ms) override;
  void OnRefresh() override;
  void OnIdleRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth*, bool connected, bool flag) override;
  void OnIdleRemoteSynthModeChanged(Z52407::IRemoteSynth*, int32_t mode) override;
  void OnIdleRemoteSynthCurSoundChanged(Z52407::IRemoteSynth*, const Z52407::SSoundIndex&) override;
  int GetGUIMode() override;
  void OnGUIModeChanged(int guiMode) override;
  void OnModeChanged() override;
  void SelectEditTabPage(int mode, int page, int subPage) override;

  // --- mode tabs (MainModeTabs.cpp) ---
  bool CreateMainEditTabs() override;
  bool CreateProgMainTab() override;
  bool CreatePerfMainTab() override;
  bool CreateMultiMainTab() override;
  bool CreateGlobalMainTab() override;
  void TrackShift(int half) override;
  void UpdateTrackShiftSwitch() override;
  CTabControl* GetModeTab(int guiIndex) const;

  // --- panel switches and event routing (MainPanel.cpp) ---
  bool CreateMainPanel() override;
  bool CreateModeSelectSwitches() override;
  bool CreatePanelSwitches() override;
  bool CreateUtilitySwitch() override;
  void OnUtilitySwitch() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) override;
  bool OnHfcCtrlMouseLButtonDown(CHfcControl*, int x, int y, int flags) override;
  bool OnHfcCtrlMouseLButtonUp(CHfcControl*, int x, int y, int flags) override;
  bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int x, int y, int flags) override;
  bool OnHfcCtrlMouseLButtonLongDown(CHfcControl*, int x, int y, int flags) override;
  bool OnHfcCtrlKeyDown(CHfcControl*, int key, int, int) override;
  void OnHfcCtrlBeginEdit(CHfcControl*) override;
  void OnHfcCtrlEndEdit(CHfcControl*) override;

  // --- realtime controllers (MainRealtime.cpp) ---
  bool CreateRTKnobSelectSwitches() override;
  bool CreateRealTimeKnobs() override;
  void UpdateRealtimeControllers() override;
  void SetAutomation(int id) override;

  // --- LCD (MainLCD.cpp) ---
  bool CreateMainLCD() override;
  void UpdateMainLCD() override;
  void UpdateSoundDisplay() override;
  void UpdateTempoEdit() override;
  void UpdateSoundDisplaySeqRunning() override;
  int ChangeCurrentSound(Z52407::SSoundIndex& index);
  int ProgramNumberInc();
  int ProgramNumberDec();
  void OnCategorySwitch(CHfcControl* control);
  void OnBankSwitch(CHfcControl*) {}

  // --- keyboard, wheels, logo, MIDI (MainKeyboard.cpp) ---
  bool CreateKeyboardControl() override;
  bool CreateWheelControls() override;
  bool CreateLogoSwitches() override;
  void UpdateLogoSwitches() override;
  void OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) override;
  void RegistLayerAsMIDIReceiver(XESynthLayer* layer, bool);
  void AllSoundOff();

  // --- modal browsers (MainBrowsers.cpp) ---
  bool CreateBlueBrowsers() override;
  bool OpenBlueBrowser(int category) override;
  void OpenRedBrowser(int kind, eMode mode, int paramId) override;
  void OpenParamBrowser(int kind, eMode mode, int paramId) override;
  void OpenWriteBrowser() override;
  void OpenRenameBrowser(int kind) override;
  void CloseModalBrowser() override;
  bool IsModalBrowserOpen() const { return mModalTabControl != nullptr; }

  // --- utility dialogs (MainUtilityDialogs.cpp) ---
  void OpenCopyOSCBrowser() override;
  void OpenCopyLFOBrowser() override;
  void OpenCopyEGBrowser() override;
  void OpenCopyIFXBrowser() override;
  void OpenSwapIFXBrowser() override;
  void OpenCopyMFXBrowser() override;
  void OpenCopyARPBrowser() override;
  void OpenCopyArpPatternBrowser() override;
  void OpenCopyDKITBrowser() override;
  void OpenCopyScaleBrowser() override;
  void OpenResetCCAsgnBrowser() override;
  void OpenCopyFromSongBrowser() override;
  void OpenCopyFromCombiBrowser() override;
  void OpenCopyFromProgramBrowser() override;
  void OpenInitializeStepsBrowser() override;
  void OpenCopyStepBrowser() override;
  void OpenRotateStepBrowser() override;
  void OpenDKitCopyKeySetupBrowser() override;
  void OpenDKitSwapKeySetupBrowser() override;

  void OnProgOSCModeChanged(int) {}

protected:
  // --- mode tabs ---
  virtual CTabControl* CreateCombiMainTab();
  void OnModeTabPageChanged(CHfcControl* tab, int page);

  // --- realtime controllers ---
  void OnRTSelectSwitch(int page);
  void OnExtCtrlSwitch();
  void OnRealtimeKnob(int id, int value);
  void OnArpSwitch(int id, int value);
  int GetMixerSwitchValue(int, int value, int, int) { return value; }

  // --- LCD ---
  void OnProgramNumberChanged(int value);
  void OnProgramNumberTyped(const char* text);
  void OnTempoTyped(const char* text);
  void OnCategorySwitchPressed(CHfcControl* control);
  void OnBankSwitchPressed(CHfcControl* control);
  // Releases the momentary category and bank switches.
  void IdleLCDSwitches();

  // --- keyboard, wheels, logo ---
  void OnKeyboardNote(int value);
  void OnWheelMoved(CHfcControl* wheel, int value);
  void OnLogoSwitch(CHfcControl* logo);
  int GetPlayChannel();

  // --- modal browsers ---
  void OnSoundBrowserSwitch();

  uint32_t mCategorySwitchTime = UINT32_MAX;  // press time, UINT32_MAX when not pressed
  uint32_t mBankSwitchTime = UINT32_MAX;
  int mPendingPage = -1;
  CHfcCtrlKeyboard* mKeyboard = nullptr;
  CHfcCtrlWheel* mWheels[2] = {};  // [0] pitch-bend wheel, [1] joystick
  std::vector<CombiMultiLayerBase*> mTrackShiftPages;  // not owned
  CHfcCriticalSection mPanelLock;
  CHfcCtrlSwitch* mRTSelectSwitches[3] = {};  // A, B, ARP
  CHfcCtrlSwitch* mExtCtrlSwitch = nullptr;
  CTabControl* mModeTabs[kGUICount] = {};
  CHfcCtrlSwitch* mModeSelectSwitches[kGUICount] = {};
  CHfcCtrlSwitch* mArpSwitch = nullptr;
  CHfcCtrlSwitch* mArpLatchSwitch = nullptr;
  CHfcCtrlKnob* mRealtimeKnobs[4] = {};
  CTabControl* mModalTabControl = nullptr;  // the open modal browser's one-tab header
};
