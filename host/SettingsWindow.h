#pragma once
// The settings window: the audio output device, its format, the buffer
// size, the output channel pair and the device's clock source (the "Audio"
// pane); three MIDI inputs and the MIDI clock-sync source ("MIDI"); the
// CPU-load auto-stop and the controller's knob mode ("Controller").
//
// The window only edits: nothing is applied before Set or OK, which run
// setupPressed (attach the MIDI sources, bind and restart the audio device,
// save the settings file); Cancel loads the window again from the file.
// Everything here runs on the main thread, on the controls' model
// (host/SettingsControls.h); a view draws it and reports hits. Failures are
// thrown as TQBException kinds unless an operation says otherwise.

#include "host/AudioDeviceList.h"
#include "host/SettingsControls.h"
#include "platform/AudioFormat.h"
#include "platform/Midi.h"

#include <cstdint>
#include <functional>

// The controls' signatures.
enum : uint32_t {
  kSettingsTab = platform::FourCharCode("MTAB"),
  kSettingsPane = platform::FourCharCode("TABP"),
  kSettingsOutput = platform::FourCharCode("OUTP"),
  kSettingsStream = platform::FourCharCode("STRM"),
  kSettingsBufferSize = platform::FourCharCode("BFSZ"),
  kSettingsChannels = platform::FourCharCode("CHAN"),
  kSettingsClock = platform::FourCharCode("CLOK"),
  kSettingsMidi = platform::FourCharCode("MIDI"),  // ids 0-2 the inputs, 3 the clock-sync source
  kSettingsAutoStop = platform::FourCharCode("fSTO"),
  kSettingsStopPercentage = platform::FourCharCode("bSTO"),
  kSettingsKnobMode = platform::FourCharCode("KNOB"),
  kSettingsStaticText = platform::FourCharCode("STTX"),  // 0 frames, 1 milliseconds, 2 percentage
  kSettingsOK = platform::FourCharCode("OK  "),
  kSettingsSet = platform::FourCharCode("SETU"),
  kSettingsCancel = platform::FourCharCode("CNCL"),
  kSettingsLabel = platform::FourCharCode("LABL"),
  kSettingsNoDevice = platform::FourCharCode("NDEV"),  // says that no output device exists
};

constexpr int32_t kSettingsMidiClockId = 3;
constexpr const char* kSettingsNoneItem = " -- ";
constexpr const char* kUnsupportedFormatText = "Unsupported format";
constexpr const char* kNoOutputDeviceText =
    "No audio output device was found on this computer.\nThe editor runs without sound; MIDI still works.";

// The applied settings.
extern int32_t currentBufferFrameSize;
extern int32_t currentStartingChannel;  // 0 for outputs 1/2, 2 for 3/4, ...
extern bool gUseAutoStop;
extern int32_t gStopCPUUsage;
extern int32_t gKnobMode;
extern bool canPlay;

// What the window does beyond itself, installed by the program.
struct SettingsWindowServices {
  // Playback began (true) or ended for good (false): the Play and Stop
  // commands follow.
  std::function<void(bool playing)> playStateChanged;
  // The window is to be hidden (OK, Cancel, the close box).
  std::function<void()> hide;
};
void SetSettingsWindowServices(SettingsWindowServices services);
const SettingsWindowServices& CurrentSettingsWindowServices();

// Back to the state of a window just built: pane 1, no MIDI input chosen.
void ResetSettingsWindowState();
// Builds the window's controls (hidden panes but the first, tab 1 chosen)
// and installs the render path's hooks into it.
void createSettingWindow();
CSettingsControls& getSettingWindow();
// grabCRef: the control; throws TQBNullException when there is none.
SettingsControl& grabCRef(uint32_t signature, int32_t id = 0);

// A hit on a control whose value the view has already changed (a popup's
// new item, a checkbox's new state, a slider's position); the tab, the
// sliders' live texts and eventHandler. Never throws.
void SettingsControlHit(uint32_t signature, int32_t id);
// The control-hit dispatch; catches every error and answers 0.
int32_t eventHandler(uint32_t signature, int32_t id);
// The close box: hides the window and keeps its edits.
void settingWindowCloseBox();

bool setupPressed(bool save);
void recoverAfterCancel();
void outChanged(int32_t outputItemMinusOne, int32_t streamItem);
void setStreamPopup(int32_t outputItemMinusOne, int32_t streamItem);
void streamChanged();
void updateFrameSizeControl();
void setLatencyString();
void SetFrameSizeControlByFrameSizeValue(AudioDeviceID device, const platform::SAudioFormat& format, uint32_t frames);
void SetSettingDialogOtherSettings(bool autoStop, int32_t percent, int32_t knobMode);
void setOutputPopup();
void setMidiPopup();
// Rebuilds the clock-sync popup from the chosen inputs; chooses the entry
// with that endpoint when it is among them, else " -- ".
void UpdateClockSourcePopup(platform::MidiRef endpoint);
// Idle tasks 6, 8 and 9.
void HardwareDevicesChanged();
void ClockSourceChanged();
void DeviceFormatChanged();

// The settings file into the window (not into the running audio and MIDI):
// true when something stored was not found. Throws, before anything in the
// window changes, when the file is missing, short or damaged.
bool loadSettings(bool alertWhenFormatChanged);
// The same at start-up, which goes on with the window's defaults when the
// file does not load: a file that is there but cannot be read is named in a
// note with why, and a copy of it is kept beside it (KeepDamagedSettingsFile).
bool loadSettingsAtStartUp();
// The applied settings into the settings file.
void saveSettings();

// The MIDI input popups' chosen items, as the input rule keeps them.
int32_t LastSelectedMidiIndex(int32_t input);
void SetLastSelectedMidiIndex(int32_t input, int32_t item);
void ResetLastSelectedMidiIndex();
// The position of a clock source id in a device's list; -1 when absent.
int32_t PositionOf(const std::vector<uint32_t>& ids, uint32_t id);
// The clock-sync popup's entries, in item order (item j + 2 is entry j).
const std::vector<int32_t>& MIDIClockSourceIndexList();
