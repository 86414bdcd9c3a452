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
//   MainUtilityMenu.cpp        the utility menu and the commands it runs
//   MainFileCommands.cpp       load, save, import, export, auto-load file

#include "editor/main/BackgroundLayer.h"
#include "editor/main/ModeTabPages.h"
#include "foundation/HfcCriticalSection.h"
#include "model/SoundIndex.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CHfcControl;
class CHfcCtrlKeyboard;
class CHfcCtrlKnob;
class CHfcCtrlSwitch;
class CHfcCtrlWheel;
class CombiMultiLayerBase;
class KeyTrackOrder;
struct MenuItemInfo;

class Z52407BackgroundLayer : public BackgroundLayer {
public:
  // The panel's controls.
  static constexpr int kModeSelectSwitchId = 80128;  // sub-id = GUI index 0-3, ids 80128-80131
  static constexpr int kProgramNumberId = 80132;
  static constexpr int kProgramNameId = 80133;
  static constexpr int kProgramUpId = 80134;
  static constexpr int kProgramDownId = 80135;
  static constexpr int kCategorySwitchId = 80136;
  static constexpr int kBankSwitchId = 80137;
  static constexpr int kTempoId = 80145;
  static constexpr int kKnobLabelFirstId = 80146;  // 80146-80153
  static constexpr int kRTSelectSwitchId = 80155;  // 80155-80157, sub-id 0-2
  static constexpr int kExtCtrlSwitchId = 80158;
  static constexpr int kRealtimeKnobFirstId = 80159;  // 80159-80162
  static constexpr int kRealtimeKnobLastRoutedId = 80166;  // the value routing takes 80163-80166 as knobs too
  static constexpr int kArpLatchSwitchId = 80167;
  static constexpr int kArpSwitchId = 80168;
  static constexpr int kSoundBrowserTabId = 80169;
  static constexpr int kModalTabId = 80170;
  static constexpr int kModalParamTabId = 80171;
  static constexpr int kUtilitySwitchId = 80175;
  static constexpr int kSoundBrowserSwitchId = 80176;
  static constexpr int kCombiTabId = 80177;
  static constexpr int kSeqTabId = 80178;
  static constexpr int kProgTabId = 80179;
  static constexpr int kGlobalTabId = 80181;
  static constexpr int kTrackShiftSwitchId = 80182;
  static constexpr int kLogoId = 80183;
  static constexpr int kKeyboardId = 80185;
  static constexpr int kWheelId = 80186;  // sub-id 0 pitch-bend wheel, 1 joystick

  // GUI indexes of the mode tabs and mode select switches.
  static constexpr int kGUICombi = 0, kGUISeq = 1, kGUIProg = 2, kGUIGlobal = 3, kGUICount = 4;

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
  // A knob-B assignment's text as its knob's label: the part before the first
  // line break, without '#' and '.', trailing spaces trimmed.
  static std::string KnobLabelText(const std::string& assignment);
  // A knob label's text as its plate of that width shows it in the labels'
  // face: whole where it fits with two blank columns at each end, else with
  // the long words the display shortens ("Portamento" to "Porta")
  // shortened, else cut with an ellipsis.
  static std::string FittedKnobLabel(std::string label, int plateWidth);

  // --- LCD (MainLCD.cpp) ---
  bool CreateMainLCD() override;
  void UpdateMainLCD() override;
  void UpdateSoundDisplay() override;
  void UpdateTempoEdit() override;
  void UpdateSoundDisplaySeqRunning() override;
  // No instrument, or one still being connected: the LCD says so, with no
  // sound, category, bank or tempo that could pass for the instrument's.
  void UpdateSoundDisplayNotConnected(const char* why);
  static constexpr const char* kNotConnectedText = "No instrument connected";
  static constexpr const char* kConnectingText = "Connecting...";
  static constexpr const char* kSearchingText = "Searching...";
  int ChangeCurrentSound(Z52407::SSoundIndex& index);
  int ProgramNumberInc();
  int ProgramNumberDec();
  void OnCategorySwitch(CHfcControl* control);
  void OnBankSwitch(CHfcControl*) {}
  // The press time of a category or bank switch that is not pressed.
  static constexpr uint32_t kSwitchReleased = UINT32_MAX;
  // A tempo in hundredths of a BPM as the LCD shows it: "120.00", "040.00";
  // dashes below 40 BPM and for none (-1).
  static std::string TempoText(int32_t tempo);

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
  // The open modal browser's veil and page; null when none is open.
  ModalLayer* GetModalLayer() const { return mModalBrowser; }
  class CTabPageLayer* GetModalPage() const;
  BlueBrowserData* GetBlueBrowserData() const { return mBlueBrowserData; }
  // How an opener hosts its page: the value pickers leave the keyboard free,
  // the write dialog, the dialogs and the sound browser cover the window.
  enum class EModalStyle { kRedBrowser, kParamBrowser, kWriteBrowser, kDialog, kSoundBrowser };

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

  // --- utility menu (MainUtilityMenu.cpp) ---
  // Asks "text?" and runs the instrument command of the menu item, showing
  // an error box when it fails; ids without a command do nothing.
  void OnRemoteSynthCommand(int id, const std::string& text);

  // --- file commands (MainFileCommands.cpp) ---
  // The menu item's Load, Save, Import, Export or Select Auto Load File,
  // inside the utility bracket. globalPage: 1 the Global tab shows its
  // arpeggio-pattern page, 0 its drum-kit page, else -1.
  void RunFileCommand(int id, int globalPage);

  void OnProgOSCModeChanged(int) {}

protected:
  // --- creation, tear-down, idle, mode ---
  // The instrument and the sections the window was advised on at creation;
  // tear-down leaves exactly those, even when the instrument's sub-sections
  // have changed meanwhile.
  void Subscribe();
  void Unsubscribe();
  // The LCD controls that Global mode has no use for.
  void EnableSoundControls(bool enable);
  // The panel's control pointers once the controls are gone.
  void ForgetControls();

  std::vector<Z52407::ISection*> mAdvisedSections;
  bool mSubscribedToSynth = false;
  // Keeps the program's key tracks in order while the window is open, the
  // pages that show them made or not.
  std::unique_ptr<KeyTrackOrder> mKeyTrackOrder;

  // --- mode tabs ---
  virtual CTabControl* CreateCombiMainTab();
  // The tab of a GUI index with its pages, each made when first shown; null
  // when the strip cannot be made.
  CTabControl* CreateModeTab(int guiIndex);
  // A page of a GUI index's tab, made now, hearing the MIDI its mode shows;
  // null when it cannot be made.
  CTabPageLayer* MakeModePage(ModePageFactory make, int guiIndex);
  void OnModeTabPageChanged(CHfcControl* tab, int page);
  // Removes, destroys and deletes the pages of every mode tab.
  void DeleteModeTabPages();

  // --- panel switches and event routing ---
  // The song runs in multi mode: the mode select and utility switches and
  // the LCD leave the sound alone.
  bool IsSongLocked();
  // A two-state switch of the panel over "Background_Base" at its place, one
  // strip frame per state, listened to, added and shown with the value 0;
  // null when it cannot be made.
  CHfcCtrlSwitch* CreatePanelSwitch(int x, int y, const char* strip, int id, int subId);
  // Puts a made control on the panel: listened to (unless it only shows),
  // added and shown. Nothing for null.
  void AddPanelControl(CHfcControl* control, bool listened = true);

  // --- realtime controllers ---
  void OnRTSelectSwitch(int page);
  // The host's automation gesture of knob index 0-7: only for a knob that
  // moves a host parameter, ended for the parameter it began with.
  void OnRealtimeKnobGesture(int index, bool begin);
  // The host parameter knob index 0-7 stands for (only page A's knobs are
  // host parameters); -1 for none.
  int KnobHostParameter(int index) const;
  void OnExtCtrlSwitch();
  void OnRealtimeKnob(int id, int value);
  void OnArpSwitch(int id, int value);
  int GetMixerSwitchValue(int, int value, int, int) { return value; }
  // The instrument's realtime-control section; may be null.
  Z52407::ISection* RealtimeSection() const;

  // --- LCD ---
  void OnProgramNumberChanged(int value);
  void OnProgramNumberTyped(const char* text);
  void OnTempoTyped(const char* text);
  void OnCategorySwitchPressed(CHfcControl* control);
  void OnBankSwitchPressed(CHfcControl* control);
  // Releases the momentary category and bank switches.
  void IdleLCDSwitches();
  // The next (+1) or previous (-1) sound the instrument takes; its number.
  int StepProgram(int direction);

  // --- keyboard, wheels, logo ---
  void OnKeyboardNote(int value);
  void OnWheelMoved(CHfcControl* wheel, int value);
  void OnLogoSwitch(CHfcControl* logo);
  int GetPlayChannel();

  // --- modal browsers ---
  void OnSoundBrowserSwitch();
  // The veil over the window, the one-tab header on it and the page under
  // the header, modal. Takes the page; false, nothing left open, when a
  // browser is open already or the page cannot be hosted.
  bool OpenModalBrowser(CTabPageLayer* page, EModalStyle style);
  // Destroys and deletes whatever of the modal browser exists.
  void TakeDownModalBrowser();

  // --- utility menu ---
  // The current sound lies in a GM bank of the sound mode.
  bool IsCurrentSoundInGMBank();
  // Shows the items under the utility switch; the chosen id, 0 or -1 for none.
  int TrackUtilityMenu(const std::list<MenuItemInfo>& items);
  // One chosen item other than "All Sound Off", inside the utility bracket.
  void RunUtilityItem(int id, const std::string& text, int globalPage);
  bool AskUtilityQuestion(const std::string& question);
  void ShowUtilityError(const std::string& message);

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
  int mGestureParameter = -1;  // the host parameter of the gesture under way; -1 none
  CTabControl* mModalTabControl = nullptr;  // the open modal browser's one-tab header
};
