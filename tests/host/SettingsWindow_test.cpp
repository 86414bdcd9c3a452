/*
 * Drives the settings window the way a user does and checks what its controls show, what reaches
 * the render path and what lands in the settings file. The usual path is to script audio and MIDI
 * devices, open the window, choose items, press Set, OK or Cancel, and compare. Values of popups
 * count items from 1, and item 1 of the device and MIDI popups is " -- ". The window, the device
 * list and the audio state are global, so devices are added before the window opens, or the lists
 * are rebuilt afterwards.
 */
#include "host/SettingsWindow.h"

#include "host/Alerts.h"
#include "host/IdleTasks.h"
#include "host/MidiEntryList.h"
#include "host/SettingsFile.h"
#include "platform/Alert.h"
#include "platform/NullAudio.h"
#include "platform/VirtualMidi.h"
#include "tests/host/SettingsDoubles.h"
#include "tests/host/SettingsWindowFixture.h"
#include "tests/support/TempConfigFolder.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::NullPcmFormat;
using testsupport::RenderPathDouble;

// Keeps the popup's order, so a comparison with an expected list checks the order of the items as
// well as their names.
std::vector<std::string> ItemTexts(const SettingsControl& popup) {
  std::vector<std::string> texts;
  for (const auto& item : popup.items) texts.push_back(item.text);
  return texts;
}

// Entry i belongs to popup value i + 1: in {true, false, true} it is item 2 that cannot be chosen.
std::vector<bool> ItemsEnabled(const SettingsControl& popup) {
  std::vector<bool> enabled;
  for (const auto& item : popup.items) enabled.push_back(item.enabled);
  return enabled;
}

// Chooses a popup item or moves a slider as a click does, then reports the hit.
void Choose(uint32_t signature, int32_t id, int32_t value) {
  // The hit carries only the signature and the id, so the new value has to be in the control
  // before it is reported.
  getSettingWindow().SetValue(grabCRef(signature, id), value);
  SettingsControlHit(signature, id);
}

// A button has no value to set first, so the hit alone is the whole press.
void Press(uint32_t button) { SettingsControlHit(button, 0); }

// Adds to the shared fixture what these tests watch: the alerts shown, the playing states reported
// and the number of times the window was hidden. What SetUp installs globally refers to members of
// this object, so TearDown has to take it out again before they are destroyed.
class SettingsWindowTest : public CSettingsWindowFixture {
protected:
  void SetUp() override {
    CSettingsWindowFixture::SetUp();
    platform::SetAlertPresenter(&mAlerts);
    TQBAlert::SetTitleText("pocketVERSAL Editor");
    // The idle queue outlives a single test; a task left in it could be taken for one that this
    // test caused.
    ClearIdleTasks();
    CheckUpdated();
    // Both callbacks capture this. The first keeps each reported state in order, the second only
    // counts.
    SetSettingsWindowServices({[this](bool playing) { mPlaying.push_back(playing); }, [this] { ++mHides; }});
  }
  void TearDown() override {
    SetSettingsWindowServices({});
    TQBAlert::ClearTitleText();
    // The presenter is held by address, so it is withdrawn while mAlerts still exists.
    platform::SetAlertPresenter(nullptr);
    CSettingsWindowFixture::TearDown();
    // Cleared once more after the base class is done, in case its tear-down queued something.
    ClearIdleTasks();
  }

  // A device with a stereo and a six-channel format at 48 kHz and a stereo
  // one at 44.1 kHz, and two clock sources.
  platform::AudioObjectId AddCard(const std::string& name = "Null Card") {
    platform::SNullDeviceScript script;
    script.name = name;
    platform::SNullStreamScript stream;
    // The popup does not keep this order: the 44.1 kHz format, given last, is listed first. Tests
    // therefore look items up by name, or count in the order of the popup.
    stream.physicalFormats = {NullPcmFormat(48000, 16, 2), NullPcmFormat(48000, 24, 6), NullPcmFormat(44100, 16, 2)};
    script.streams = {stream};
    script.hasClockSource = true;
    script.clockSourceWritable = true;
    // The ids are unlike the item numbers on purpose of the checks: item 2 has to come out as 9,
    // so a mix-up of item and id shows.
    script.clockSources = {{7, "Internal"}, {9, "Word clock"}};
    script.clockSource = 7;
    return mAudio.AddDevice(script);
  }

  // The caller owns the device: it stays plugged in while the returned pointer lives, and
  // resetting the pointer unplugs it. That is why tests hold on to pointers they do not otherwise
  // use.
  std::unique_ptr<platform::CVirtualMidiDevice> PlugMidi(const std::string& device, const std::string& port) {
    platform::VirtualMidiDeviceSpec spec;
    spec.name = device;
    spec.sourceName = port;
    spec.hasDestination = false;
    return platform::VirtualMidi::Instance().AddDevice(spec);
  }

  // Gives the popup value for a format's text, its index plus 1, so the third text gives 3. A text
  // that is not listed gives 0, the value for no choice.
  int32_t ItemOfFormat(const std::string& name) {
    const auto texts = ItemTexts(grabCRef(kSettingsStream));
    for (size_t i = 0; i < texts.size(); ++i) {
      if (texts[i] == name) return static_cast<int32_t>(i) + 1;
    }
    return 0;
  }

  // The settings file is looked for in this folder, so each test begins without one and writes its
  // own.
  testsupport::CTempConfigFolder mConfig;
  platform::CScriptedAlertPresenter mAlerts;
  std::vector<bool> mPlaying;
  int mHides = 0;
};

TEST_F(SettingsWindowTest, TheWindowSaysWhenThereIsNoOutputDevice) {
  OpenWindow();
  EXPECT_EQ(ItemTexts(grabCRef(kSettingsOutput)), (std::vector<std::string>{" -- "}));
  EXPECT_EQ(grabCRef(kSettingsNoDevice).text, kNoOutputDeviceText);
  EXPECT_EQ(grabCRef(kSettingsNoDevice).pane, 1);
  AddCard();
  // The card was plugged in after the window opened. The device list is rebuilt first and the
  // popup filled from it second; the other way round the popup would still show the old list.
  getAllDevices();
  setOutputPopup();
  EXPECT_EQ(ItemTexts(grabCRef(kSettingsOutput)), (std::vector<std::string>{" -- ", "Null Card"}));
  EXPECT_EQ(grabCRef(kSettingsNoDevice).text, "");
}

TEST_F(SettingsWindowTest, ChoosingADeviceFillsFormatsPairsClocksAndTheSlider) {
  AddCard();
  OpenWindow();
  EXPECT_FALSE(grabCRef(kSettingsBufferSize).enabled);
  EXPECT_EQ(grabCRef(kSettingsStaticText, 0).text, "(0)");
  // Item 2 is the first device, entry 0 of gAudioDeviceList, since item 1 is " -- ".
  Choose(kSettingsOutput, 0, 2);
  EXPECT_EQ(ItemTexts(grabCRef(kSettingsStream)),
            (std::vector<std::string>{"16Bits/44,100Hz/2CH", "16Bits/48,000Hz/2CH", "24Bits/48,000Hz/6CH"}));
  EXPECT_EQ(grabCRef(kSettingsStream).value, 1);
  EXPECT_EQ(ItemTexts(grabCRef(kSettingsChannels)), (std::vector<std::string>{"Output 1 / Output 2"}));
  EXPECT_EQ(ItemTexts(grabCRef(kSettingsClock)), (std::vector<std::string>{"Internal", "Word clock"}));
  EXPECT_TRUE(grabCRef(kSettingsClock).enabled);
  // 32..8192 frames, 256 by default: position 4 of 0..128.
  const SettingsControl& slider = grabCRef(kSettingsBufferSize);
  EXPECT_TRUE(slider.enabled);
  EXPECT_EQ(slider.minimum, 0);
  EXPECT_EQ(slider.maximum, 128);
  EXPECT_EQ(slider.value, 4);
  EXPECT_EQ(grabCRef(kSettingsStaticText, 0).text, "(256)");
  // Milliseconds at the chosen format's rate: 256 frames / 44,100 Hz = 5.80 ms.
  EXPECT_EQ(grabCRef(kSettingsStaticText, 1).text, "5.80");

  Choose(kSettingsStream, 0, ItemOfFormat("24Bits/48,000Hz/6CH"));
  EXPECT_EQ(ItemTexts(grabCRef(kSettingsChannels)),
            (std::vector<std::string>{"Output 1 / Output 2", "Output 3 / Output 4", "Output 5 / Output 6"}));
  // A format of one channel offers no pair, one of two channels one.
  gAudioDeviceList[0].formats[2].channels = 1;
  // Popup and device list share one order, so item 3 is formats[2], just changed to one channel.
  // The pairs are worked out at the choice, which is why the format is chosen again.
  Choose(kSettingsStream, 0, 3);
  EXPECT_TRUE(grabCRef(kSettingsChannels).items.empty());
  Choose(kSettingsStream, 0, 2);
  EXPECT_EQ(ItemTexts(grabCRef(kSettingsChannels)), (std::vector<std::string>{"Output 1 / Output 2"}));
  Choose(kSettingsBufferSize, 0, 8);
  EXPECT_EQ(grabCRef(kSettingsStaticText, 0).text, "(512)");
  // Item 2 runs at 48 kHz and position 8 stands for 8 * 64 = 512 frames, so the time is 512 /
  // 48,000 = 10.67 ms.
  EXPECT_EQ(grabCRef(kSettingsStaticText, 1).text, "10.67");
  // The frames grouped as every number the user reads: the positions next
  // to the first four-digit size, and the largest.
  for (const auto& [position, text] : {std::pair{15, "(960)"}, std::pair{16, "(1,024)"}, std::pair{17, "(1,088)"},
                                       std::pair{128, "(8,192)"}}) {
    // Each position is worth 64 frames: 15 * 64 = 960 still has three digits, 16 * 64 = 1,024 is
    // the first to need a separator.
    Choose(kSettingsBufferSize, 0, position);
    EXPECT_EQ(grabCRef(kSettingsStaticText, 0).text, text) << position;
  }

  // Back to " -- ": all that depended on the device has to be emptied or disabled, not left from
  // the last choice.
  Choose(kSettingsOutput, 0, 1);
  EXPECT_TRUE(grabCRef(kSettingsStream).items.empty());
  EXPECT_TRUE(grabCRef(kSettingsChannels).items.empty());
  EXPECT_TRUE(grabCRef(kSettingsClock).items.empty());
  EXPECT_FALSE(grabCRef(kSettingsClock).enabled);
  EXPECT_FALSE(grabCRef(kSettingsBufferSize).enabled);
  EXPECT_EQ(grabCRef(kSettingsStaticText, 1).text, "0.00");
}

TEST_F(SettingsWindowTest, UnusableFormatsAreDisabledAndNoneIsChosen) {
  AddCard();
  OpenWindow();
  // What a device offers below 44.1 kHz or in mono cannot carry the unit's output.
  for (Stream& stream : gAudioDeviceList[0].formats) stream.format.sampleRate = 32000;
  // Which items are enabled is decided when the popup is filled, so the rates are changed before
  // the device is chosen.
  Choose(kSettingsOutput, 0, 2);
  EXPECT_EQ(ItemsEnabled(grabCRef(kSettingsStream)), (std::vector<bool>{false, false, false}));
  // 0 rather than 1: with no item enabled none may be chosen, and so there are no pairs and no
  // buffer size either.
  EXPECT_EQ(grabCRef(kSettingsStream).value, 0);
  EXPECT_TRUE(grabCRef(kSettingsChannels).items.empty());
  EXPECT_EQ(grabCRef(kSettingsStaticText, 0).text, "(0)");

  gAudioDeviceList[0].formats[1].format.sampleRate = 44100;  // one usable format
  // One channel at a good rate: it has to stay disabled for its channel count alone. Format 0
  // still has the rate of 32,000 set above.
  gAudioDeviceList[0].formats[2].channels = 1;
  gAudioDeviceList[0].formats[2].format.sampleRate = 48000;
  Choose(kSettingsOutput, 0, 2);
  EXPECT_EQ(ItemsEnabled(grabCRef(kSettingsStream)), (std::vector<bool>{false, true, false}));
  // The first usable format is chosen, here item 2, not simply the first in the list.
  EXPECT_EQ(grabCRef(kSettingsStream).value, 2);
}

TEST_F(SettingsWindowTest, AMidiInputChosenInOnePopupIsDisabledInTheOthers) {
  auto a = PlugMidi("Keyboard", "Keys");
  auto b = PlugMidi("Pads", "Drums");
  OpenWindow();
  // An item's text is the device's name followed by the port's.
  EXPECT_EQ(ItemTexts(grabCRef(kSettingsMidi, 1)), (std::vector<std::string>{" -- ", "Keyboard Keys", "Pads Drums"}));
  Choose(kSettingsMidi, 0, 2);
  // The popup that holds the input keeps its own item enabled; only the other popups lose it.
  EXPECT_EQ(ItemsEnabled(grabCRef(kSettingsMidi, 0)), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(ItemsEnabled(grabCRef(kSettingsMidi, 1)), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(ItemsEnabled(grabCRef(kSettingsMidi, 2)), (std::vector<bool>{true, false, true}));
  Choose(kSettingsMidi, 1, 3);
  // Popup 1 now holds item 3, so popup 0 loses that one too, while its own item 2 stays enabled.
  EXPECT_EQ(ItemsEnabled(grabCRef(kSettingsMidi, 0)), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(ItemsEnabled(grabCRef(kSettingsMidi, 2)), (std::vector<bool>{true, false, false}));
  Choose(kSettingsMidi, 0, 1);  // released: enabled again in the others
  EXPECT_EQ(ItemsEnabled(grabCRef(kSettingsMidi, 1)), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(ItemsEnabled(grabCRef(kSettingsMidi, 2)), (std::vector<bool>{true, true, false}));
  // The remembered items follow the popups: 1 after the release in popup 0, 3 for the input still
  // held by popup 1.
  EXPECT_EQ(LastSelectedMidiIndex(0), 1);
  EXPECT_EQ(LastSelectedMidiIndex(1), 3);
}

TEST_F(SettingsWindowTest, TheClockSyncPopupOffersTheChosenInputsAndKeepsItsChoice) {
  auto a = PlugMidi("Keyboard", "Keys");
  auto b = PlugMidi("Pads", "Drums");
  auto c = PlugMidi("Box", "Clock");
  OpenWindow();
  // Id 3 is the clock popup. It offers only inputs chosen in popups 0 to 2, so at first there is
  // just " -- ".
  EXPECT_EQ(ItemTexts(grabCRef(kSettingsMidi, 3)), (std::vector<std::string>{" -- "}));
  Choose(kSettingsMidi, 0, 4);  // Box Clock
  Choose(kSettingsMidi, 2, 2);  // Keyboard Keys
  // In the clock list's order, which is the system's.
  EXPECT_EQ(ItemTexts(grabCRef(kSettingsMidi, 3)), (std::vector<std::string>{" -- ", "Keyboard Keys", "Box Clock"}));
  EXPECT_EQ(grabCRef(kSettingsMidi, 3).value, 1);
  // Item 3 of the clock popup is Box Clock, although the same source is item 4 in the input
  // popups.
  Choose(kSettingsMidi, 3, 3);
  Choose(kSettingsMidi, 1, 3);  // another input: the clock keeps Box Clock, now at item 4
  EXPECT_EQ(ItemTexts(grabCRef(kSettingsMidi, 3)),
            (std::vector<std::string>{" -- ", "Keyboard Keys", "Pads Drums", "Box Clock"}));
  // The choice is kept by its source and not by its number: Pads Drums has slipped in before it,
  // so 3 became 4.
  EXPECT_EQ(grabCRef(kSettingsMidi, 3).value, 4);
  Choose(kSettingsMidi, 0, 1);  // Box Clock no longer an input: back to " -- "
  EXPECT_EQ(ItemTexts(grabCRef(kSettingsMidi, 3)), (std::vector<std::string>{" -- ", "Keyboard Keys", "Pads Drums"}));
  EXPECT_EQ(grabCRef(kSettingsMidi, 3).value, 1);
}

TEST_F(SettingsWindowTest, TheCloseBoxKeepsEditsAndCancelDiscardsThem) {
  AddCard();
  auto a = PlugMidi("Keyboard", "Keys");
  OpenWindow();
  Choose(kSettingsOutput, 0, 2);
  Choose(kSettingsMidi, 0, 2);
  settingWindowCloseBox();
  EXPECT_EQ(mHides, 1);
  // The close box only hides the window, so the values are those chosen before it.
  EXPECT_EQ(grabCRef(kSettingsOutput).value, 2);
  EXPECT_EQ(grabCRef(kSettingsMidi, 0).value, 2);

  // Without a settings file Cancel goes back to no device and no inputs.
  Press(kSettingsCancel);
  EXPECT_EQ(mHides, 2);
  EXPECT_EQ(grabCRef(kSettingsOutput).value, 1);
  EXPECT_EQ(grabCRef(kSettingsMidi, 0).value, 1);
  EXPECT_TRUE(grabCRef(kSettingsStream).items.empty());
  EXPECT_TRUE(RenderPathDouble().calls.empty());  // the running audio is not touched

  // With one, to what it holds.
  Choose(kSettingsOutput, 0, 2);
  // The format goes before the pair: choosing a format fills the pairs anew, and a third pair
  // exists with six channels only.
  Choose(kSettingsStream, 0, ItemOfFormat("24Bits/48,000Hz/6CH"));
  Choose(kSettingsChannels, 0, 3);
  // Set writes the file that the Cancel below reads back; the two choices after it are never
  // saved.
  Press(kSettingsSet);
  Choose(kSettingsChannels, 0, 1);
  Choose(kSettingsStream, 0, ItemOfFormat("16Bits/44,100Hz/2CH"));
  Press(kSettingsCancel);
  EXPECT_EQ(grabCRef(kSettingsStream).value, ItemOfFormat("24Bits/48,000Hz/6CH"));
  // The pair returns to 3 as well, which it can do only once the six-channel format and its pairs
  // are back.
  EXPECT_EQ(grabCRef(kSettingsChannels).value, 3);
}

TEST_F(SettingsWindowTest, SetBindsTheDeviceAndSavesEverySetting) {
  const platform::AudioObjectId card = AddCard();
  auto a = PlugMidi("Keyboard", "Keys");
  auto b = PlugMidi("Box", "Clock");
  OpenWindow();
  Choose(kSettingsOutput, 0, 2);
  Choose(kSettingsStream, 0, ItemOfFormat("24Bits/48,000Hz/6CH"));
  Choose(kSettingsChannels, 0, 2);
  // Set directly, without a hit: the clock source is read from the popup when Set is pressed.
  getSettingWindow().SetValue(grabCRef(kSettingsClock), 2);
  Choose(kSettingsMidi, 1, 3);
  Choose(kSettingsMidi, 2, 2);
  // Both sources are inputs by now, so the clock popup holds " -- ", Keyboard Keys and Box Clock,
  // the last at item 3.
  Choose(kSettingsMidi, 3, 3);  // Box Clock
  getSettingWindow().SetValue(grabCRef(kSettingsAutoStop), 1);
  Choose(kSettingsStopPercentage, 0, 80);
  EXPECT_EQ(grabCRef(kSettingsStaticText, 2).text, "80%");
  // Knob modes count from 0 and items from 1, so item 1 is saved and passed on as mode 0.
  getSettingWindow().SetPopupItem(grabCRef(kSettingsKnobMode), 1);
  Press(kSettingsSet);

  ASSERT_EQ(RenderPathDouble().bindings.size(), 1u);
  const testsupport::SRenderPathBinding& bound = RenderPathDouble().bindings[0];
  EXPECT_EQ(bound.device, card);
  EXPECT_EQ(bound.format.channelsPerFrame, 6u);
  EXPECT_EQ(bound.bufferFrameSize, 256);
  // The pair's first channel counted from 0: the second pair gives (2 - 1) * 2 = 2.
  EXPECT_EQ(bound.startingChannel, 2);
  EXPECT_TRUE(bound.useClockSource);
  // Clock item 2 is Word clock, whose id is 9.
  EXPECT_EQ(bound.clockSourceID, 9u);
  EXPECT_TRUE(bound.adoptDeviceBufferSize);  // the slider was not touched
  // The graph starts after everything else has been set, so nothing may follow this call.
  EXPECT_EQ(RenderPathDouble().calls.back(), "startGraph");
  EXPECT_EQ(mPlaying, (std::vector<bool>{true}));
  EXPECT_TRUE(canPlay);
  EXPECT_EQ(currentStartingChannel, 2);
  // Each source arrives under the number of its popup, not under that of its item.
  EXPECT_EQ(RenderPathDouble().sources[1].endpoint, b->Source());
  EXPECT_EQ(RenderPathDouble().sources[2].endpoint, a->Source());
  EXPECT_EQ(RenderPathDouble().clock.endpoint, b->Source());
  EXPECT_TRUE(gUseAutoStop);
  EXPECT_EQ(gStopCPUUsage, 80);
  EXPECT_EQ(gKnobMode, 0);
  EXPECT_EQ(testsupport::MidiManagerDouble().knobModes, (std::vector<int32_t>{0}));

  // Read back from the file, so this covers what was written and not merely what the window holds.
  const SaveData saved = ReadSettingsFile();
  EXPECT_EQ(saved.deviceName, "Null Card");
  EXPECT_EQ(saved.format.channelsPerFrame, 6u);
  // Popup 0 was left at " -- ": its place stays in the file with an empty name, and the other
  // inputs do not move up.
  EXPECT_EQ(saved.inputs[0].name, "");
  EXPECT_EQ(saved.inputs[1].name, "Clock");
  EXPECT_EQ(saved.inputs[1].deviceName, "Box");
  EXPECT_EQ(saved.inputs[2].name, "Keys");
  EXPECT_EQ(saved.clock.name, "Clock");
  EXPECT_EQ(saved.bufferFrameSize, 256);
  EXPECT_EQ(saved.startingChannel, 2);
  EXPECT_TRUE(saved.autoStop);
  EXPECT_EQ(saved.stopPercentage, 80);
  EXPECT_EQ(saved.knobMode, 0);

  // A slider the user moved is applied as it stands.
  Choose(kSettingsBufferSize, 0, 8);
  Press(kSettingsSet);
  EXPECT_FALSE(RenderPathDouble().bindings.back().adoptDeviceBufferSize);
  EXPECT_EQ(RenderPathDouble().bindings.back().bufferFrameSize, 512);

  // OK applies too, and hides the window.
  Press(kSettingsOK);
  // One binding for each of the two presses of Set and one for OK.
  EXPECT_EQ(RenderPathDouble().bindings.size(), 3u);
  EXPECT_EQ(mHides, 1);
}

TEST_F(SettingsWindowTest, SetWithoutADeviceSavesNoDeviceAndNoMidiSources) {
  AddCard();
  auto a = PlugMidi("Keyboard", "Keys");
  OpenWindow();
  Choose(kSettingsMidi, 0, 2);
  Press(kSettingsSet);
  // The whole sequence matters: every input and the clock are first cleared with endpoint 0, then
  // the chosen ones attached, and only then is the graph stopped and left without a device.
  EXPECT_EQ(RenderPathDouble().calls,
            (std::vector<std::string>{"AttachMIDISource 0 0", "AttachMIDISource 1 0", "AttachMIDISource 2 0",
                                      "AttachMIDIClockSource 0",
                                      "AttachMIDISource 0 " + std::to_string(a->Source()), "AttachMIDIClockSource 0",
                                      "stopGraph", "graphSetOutputDeviceToNone"}));
  EXPECT_EQ(mPlaying, (std::vector<bool>{false}));
  EXPECT_FALSE(canPlay);
  const SaveData saved = ReadSettingsFile();
  EXPECT_EQ(saved.deviceName, "");
  // The input was attached for this session, as the calls above show, but without a device the
  // file names no inputs.
  EXPECT_EQ(saved.inputs[0].name, "");
  EXPECT_EQ(saved.inputs[0].entry.endpoint, 0u);
  EXPECT_EQ(saved.version, 3);

  Choose(kSettingsMidi, 1, 2);
  // False, because nothing the file names is missing. The choice just made is dropped, since the
  // file holds no inputs, and the clock popup falls back with the others.
  EXPECT_FALSE(loadSettings(false));
  for (int32_t id = 0; id < 4; ++id) EXPECT_EQ(grabCRef(kSettingsMidi, id).value, 1) << id;
}

TEST_F(SettingsWindowTest, ABindingThatFailsIsNotSaved) {
  AddCard();
  OpenWindow();
  Choose(kSettingsOutput, 0, 2);
  RenderPathDouble().bindingFails = true;
  // Called directly instead of through the Set button, to see the result it returns.
  EXPECT_FALSE(setupPressed(true));
  // The failed binding is the last call, so the graph was not started after it.
  EXPECT_EQ(RenderPathDouble().calls.back(), "graphSetOutputDeviceAndStream");
  // No file has been written in this test, so reading one throws; a save after the failure would
  // make it succeed.
  EXPECT_THROW(ReadSettingsFile(), TQBNullException);
}

TEST_F(SettingsWindowTest, ADeviceWithoutAUsableFormatIsNotBound) {
  AddCard();
  OpenWindow();
  // Changed before the device is chosen, so that the popup is left without a chosen format.
  for (Stream& stream : gAudioDeviceList[0].formats) stream.format.sampleRate = 32000;
  Choose(kSettingsOutput, 0, 2);
  EXPECT_FALSE(setupPressed(true));
  // The refusal comes before anything is sent to the render path, so audio and MIDI that are
  // running stay as they are.
  EXPECT_TRUE(RenderPathDouble().calls.empty());
  ASSERT_EQ(mAlerts.Requests().size(), 1u);
  EXPECT_EQ(mAlerts.Requests()[0].message, "Unsupported format\nChoose one of the device's formats.");
}

TEST_F(SettingsWindowTest, ASavedWindowLoadsBackAndFindsItsSourcesAgain) {
  AddCard();
  auto a = PlugMidi("Keyboard", "Keys");
  auto b = PlugMidi("Pads", "Drums");
  OpenWindow();
  Choose(kSettingsOutput, 0, 2);
  Choose(kSettingsStream, 0, ItemOfFormat("24Bits/48,000Hz/6CH"));
  Choose(kSettingsChannels, 0, 3);
  Choose(kSettingsMidi, 0, 3);
  // Pads Drums is the only chosen input, so the clock popup lists it right after " -- ".
  Choose(kSettingsMidi, 3, 2);
  getSettingWindow().SetValue(grabCRef(kSettingsClock), 2);
  Press(kSettingsSet);

  // Another start: the same window, built again from the file.
  OpenWindow();
  // False means that all the file names was found and the user has nothing to look at.
  EXPECT_FALSE(loadSettings(true));
  EXPECT_EQ(grabCRef(kSettingsOutput).value, 2);
  EXPECT_EQ(grabCRef(kSettingsStream).value, ItemOfFormat("24Bits/48,000Hz/6CH"));
  EXPECT_EQ(grabCRef(kSettingsChannels).value, 3);
  EXPECT_EQ(grabCRef(kSettingsBufferSize).value, 4);
  EXPECT_EQ(grabCRef(kSettingsMidi, 0).value, 3);
  // The item's lock in the other popups is rebuilt by loading as well, not just the value of popup
  // 0.
  EXPECT_EQ(ItemsEnabled(grabCRef(kSettingsMidi, 1)), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(ItemTexts(grabCRef(kSettingsMidi, 3)), (std::vector<std::string>{" -- ", "Pads Drums"}));
  EXPECT_EQ(grabCRef(kSettingsMidi, 3).value, 2);
  EXPECT_EQ(grabCRef(kSettingsClock).value, 1);  // the device's current clock (7) was saved
  EXPECT_TRUE(mAlerts.Requests().empty());
}

TEST_F(SettingsWindowTest, WhatNoLongerExistsIsShownAsNoneAndAsksForAttention) {
  const platform::AudioObjectId card = AddCard();
  auto a = PlugMidi("Keyboard", "Keys");
  OpenWindow();
  Choose(kSettingsOutput, 0, 2);
  Choose(kSettingsMidi, 0, 2);
  Press(kSettingsSet);
  // Both the MIDI source and the card disappear before the window is built again, so neither is in
  // its lists when the file is loaded.
  a.reset();
  mAudio.RemoveDevice(card);
  OpenWindow();
  EXPECT_TRUE(loadSettings(true));
  EXPECT_EQ(grabCRef(kSettingsOutput).value, 1);
  EXPECT_EQ(grabCRef(kSettingsMidi, 0).value, 1);
  // Loading also withdraws the permission to play that the earlier Set had given.
  EXPECT_FALSE(canPlay);
}

TEST_F(SettingsWindowTest, AFormatNoLongerOfferedFallsBackToTheFirstWithANote) {
  AddCard();
  OpenWindow();
  Choose(kSettingsOutput, 0, 2);
  Press(kSettingsSet);
  SaveData data = ReadSettingsFile();
  // A rate that none of the card's formats has, so the search for the stored format has to fail.
  data.format.sampleRate = 96000;
  WriteSettingsFile(data);
  // Two results here: true for attention needed, and one alert that names the file and the device.
  EXPECT_TRUE(loadSettings(true));
  EXPECT_EQ(grabCRef(kSettingsStream).value, 1);
  ASSERT_EQ(mAlerts.Requests().size(), 1u);
  EXPECT_EQ(mAlerts.Requests()[0].message, "Device format changed\nThe output format stored in \"" +
                                               SettingFilePath() +
                                               "\" is not one that \"Null Card\" offers: its first format is used.");
  // With false as the argument the answer is the same, but no alert is added.
  EXPECT_TRUE(loadSettings(false));
  EXPECT_EQ(mAlerts.Requests().size(), 1u);
}

// The stored pair is checked against both ends of the pairs the format has.
TEST_F(SettingsWindowTest, AStoredPairBeyondTheFormatsChannelsIsNotTaken) {
  AddCard();
  OpenWindow();
  Choose(kSettingsOutput, 0, 2);
  Choose(kSettingsStream, 0, ItemOfFormat("24Bits/48,000Hz/6CH"));
  // Gives a valid file to start from; the loop then changes only the starting channel in it.
  Press(kSettingsSet);
  SaveData data = ReadSettingsFile();
  struct Case {
    int32_t startingChannel;
    int32_t item;
    bool attention;
  };
  // The item is startingChannel / 2 + 1: 0 gives 1 and 4 gives 3. 6 would be item 4, but six
  // channels make three pairs, so the first pair is shown and attention asked for.
  for (const Case& c : {Case{0, 1, false}, Case{4, 3, false}, Case{6, 1, true}}) {
    data.startingChannel = c.startingChannel;
    WriteSettingsFile(data);
    EXPECT_EQ(loadSettings(false), c.attention) << c.startingChannel;
    EXPECT_EQ(grabCRef(kSettingsChannels).value, c.item) << c.startingChannel;
  }
}

TEST_F(SettingsWindowTest, AFirstVersionFileLoadsWithTheDefaults) {
  AddCard();
  OpenWindow();
  Choose(kSettingsOutput, 0, 2);
  // Values away from the defaults, so that a field wrongly read or left standing in the window
  // shows up below.
  SetSettingDialogOtherSettings(true, 55, 0);
  Press(kSettingsSet);
  std::vector<uint8_t> bytes = EncodeSaveData(ReadSettingsFile());
  bytes[0] = 'c';  // 'Vntc'
  // 9,444 bytes is the length of the shortest form. Auto stop, stop percentage and knob mode lie
  // behind it and are cut off.
  bytes.resize(9444);
  std::ofstream(SettingFilePath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  EXPECT_FALSE(loadSettings(false));
  EXPECT_EQ(grabCRef(kSettingsAutoStop).value, 0);
  EXPECT_EQ(grabCRef(kSettingsStopPercentage).value, 100);
  EXPECT_EQ(grabCRef(kSettingsStaticText, 2).text, "100%");
  // The default knob mode is the third item, and the check mark has to move there from item 1,
  // where it was set above.
  EXPECT_EQ(grabCRef(kSettingsKnobMode).value, 3);
  EXPECT_TRUE(grabCRef(kSettingsKnobMode).items[2].checked);
  EXPECT_FALSE(grabCRef(kSettingsKnobMode).items[0].checked);
  EXPECT_EQ(grabCRef(kSettingsClock).value, 1);  // clock source 0 is not in the list
  // What the short form does hold is still taken: the device is found and chosen.
  EXPECT_EQ(grabCRef(kSettingsOutput).value, 2);
}

TEST_F(SettingsWindowTest, ARefusedFileChangesNothingInTheWindow) {
  AddCard();
  OpenWindow();
  Choose(kSettingsOutput, 0, 2);
  Press(kSettingsSet);
  std::vector<uint8_t> bytes = EncodeSaveData(ReadSettingsFile());
  // The four bytes from 9440 are a little-endian number: FE FF FF FF reads as -2.
  bytes[9440] = 0xFE;  // starting channel -2
  bytes[9441] = bytes[9442] = bytes[9443] = 0xFF;
  std::ofstream(SettingFilePath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The window now differs from the file, which names the card. A load that applied some values
  // before it threw would change this popup and be noticed.
  Choose(kSettingsOutput, 0, 1);
  // A copy and not a reference, since it has to keep the state from before the load.
  const std::vector<SettingsControl> before = getSettingWindow().All();
  EXPECT_THROW(loadSettings(false), TQBIfNotException);
  ASSERT_EQ(getSettingWindow().All().size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(getSettingWindow().All()[i].value, before[i].value) << i;
    EXPECT_EQ(getSettingWindow().All()[i].items.size(), before[i].items.size()) << i;
  }
}

// At start-up a file that is there but does not load is named once, with
// why, the window keeps its defaults, and a copy of the file stays beside it
// whatever a later save writes; no file at all is a first start and says
// nothing.
TEST_F(SettingsWindowTest, ADamagedFileAtStartUpIsNamedWithWhyAndKeptBesideIt) {
  AddCard();
  OpenWindow();
  Choose(kSettingsOutput, 0, 2);
  Press(kSettingsSet);
  const std::vector<uint8_t> good = EncodeSaveData(ReadSettingsFile());
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* says;
  };
  // Offsets used below: the first name fills 1,024 bytes from 4, the version starts at 9444 and
  // the knob mode at 9456. A name without a zero byte runs past its end: filled with 'a' it has
  // none, and inverting turns its zero padding into 0xFF. The lengths add up from the longest
  // form, 9,464 + 5,000 = 14,464.
  const Case cases[] = {
      {"cut short", [](auto& b) { b.resize(9000); }, "it holds 9,000 bytes, fewer than the 9,444 of its shortest form"},
      {"no tag", [](auto& b) { b.resize(3); }, "it holds 3 bytes, too few for its tag"},
      {"junk after it", [](auto& b) { b.resize(b.size() + 5000, 'j'); },
       "it holds 14,464 bytes, 5,000 more than the 9,464 of its longest form"},
      {"one byte after it", [](auto& b) { b.push_back(0); }, "it holds 9,465 bytes, 1 more than the 9,464 of its longest form"},
      {"knob mode", [](auto& b) { b[9456] = 7; }, "its knob mode is 7, outside 0 to 2"},
      {"version", [](auto& b) { b[9444] = 9; }, "its version is 9, where this program knows 1 to 3"},
      {"name", [](auto& b) { std::memset(b.data() + 4, 'a', 1024); }, "a name in it runs past its 1,024 bytes"},
      {"inverted", [](auto& b) { for (uint8_t& byte : b) byte = static_cast<uint8_t>(~byte); },
       "a name in it runs past its 1,024 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case damages a fresh copy of the good file, so that the faults do not add up.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    std::ofstream(SettingFilePath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Alerts pile up over the cases, so each case counts from here and expects exactly one more.
    const size_t before = mAlerts.Requests().size();
    // False even for a damaged file: the user learns of it through the alert and not through the
    // result.
    EXPECT_FALSE(loadSettingsAtStartUp());
    ASSERT_EQ(mAlerts.Requests().size(), before + 1);
    const std::string& said = mAlerts.Requests().back().message;
    // rfind with position 0 can match only at the very start, so this compares the beginning of
    // the message.
    EXPECT_EQ(said.rfind("The settings file could not be read: the default settings are used.\n\"" +
                             SettingFilePath() + "\": ",
                         0),
              0u)
        << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_NE(said.find("It is kept as \"" + SettingFilePath() + ".damaged\"."), std::string::npos) << said;
    std::ifstream copy(SettingFilePath() + ".damaged", std::ios::binary);
    // The copy holds the damaged bytes unchanged. Its name is the same each time, so each case has
    // to replace the copy of the case before.
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(copy), {}), bytes);
  }
  // A save replaces the damaged file; its copy stays.
  Press(kSettingsSet);
  // The saved bytes equal the first good file again, which shows that none of the refused loads
  // had altered the window.
  EXPECT_EQ(EncodeSaveData(ReadSettingsFile()), good);
  EXPECT_TRUE(std::filesystem::exists(SettingFilePath() + ".damaged"));
  // A good file and no file at all say nothing.
  const size_t before = mAlerts.Requests().size();
  EXPECT_FALSE(loadSettingsAtStartUp());
  // With the file gone the next call stands for a first start, although the .damaged copy still
  // lies in the folder.
  std::filesystem::remove(SettingFilePath());
  EXPECT_FALSE(loadSettingsAtStartUp());
  EXPECT_EQ(mAlerts.Requests().size(), before);
}

TEST_F(SettingsWindowTest, UnpluggingAChosenInputLeavesOnlyThatPopupEmpty) {
  // Puts a test clock in place, which the wait of a second checked below is measured on.
  testsupport::CTestTime time;
  auto a = PlugMidi("Keyboard", "Keys");
  auto b = PlugMidi("Pads", "Drums");
  OpenWindow();
  Choose(kSettingsMidi, 0, 2);
  Choose(kSettingsMidi, 1, 3);
  Choose(kSettingsMidi, 3, 3);  // Pads Drums as the clock
  MIDIDeviceChanged();  // nothing changed: nothing happens
  EXPECT_TRUE(mAlerts.Requests().empty());

  // One source goes and another comes before the change is reported, so a single call has to deal
  // with both.
  a.reset();
  auto c = PlugMidi("Box", "Clock");
  const uint64_t began = time.Clock().NowMicros();
  MIDIDeviceChanged();
  // At least a second passes on the clock, in microseconds, before the call returns.
  EXPECT_GE(time.Clock().NowMicros() - began, 1000000u);
  ASSERT_EQ(mAlerts.Requests().size(), 1u);
  EXPECT_EQ(mAlerts.Requests()[0].message, "MIDI Device changed");
  // The flag must be down again once the lists are built.
  EXPECT_FALSE(midiBuilding.load());
  EXPECT_EQ(ItemTexts(grabCRef(kSettingsMidi, 2)), (std::vector<std::string>{" -- ", "Pads Drums", "Box Clock"}));
  EXPECT_EQ(grabCRef(kSettingsMidi, 0).value, 1);
  EXPECT_EQ(grabCRef(kSettingsMidi, 1).value, 2);  // moved up with the list
  // Popup 1 still holds Pads Drums, now item 2, so that item is the one disabled in the other
  // popups. Nobody holds the lost input any more.
  EXPECT_EQ(ItemsEnabled(grabCRef(kSettingsMidi, 0)), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(ItemsEnabled(grabCRef(kSettingsMidi, 2)), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(ItemTexts(grabCRef(kSettingsMidi, 3)), (std::vector<std::string>{" -- ", "Pads Drums"}));
  // The clock was item 3 and followed its source to 2, as the lost input left this list too.
  EXPECT_EQ(grabCRef(kSettingsMidi, 3).value, 2);
  EXPECT_TRUE(RenderPathDouble().calls.empty());  // the attached inputs change at the next Set
}

TEST_F(SettingsWindowTest, AStoredInputIsFoundByUniqueIdOrByItsName) {
  AddCard();
  auto a = PlugMidi("Keyboard", "Keys");
  auto b = PlugMidi("Pads", "Drums");
  OpenWindow();
  Choose(kSettingsOutput, 0, 2);  // sources are kept with a device only
  Choose(kSettingsMidi, 0, 2);
  Press(kSettingsSet);

  // Renamed: its stored device name sends the search to the unique id.
  a->Rename("Keyboard", "Keys Renamed", std::nullopt);
  // Builds the lists again, so that the popup carries the new name when the stored input is
  // searched for.
  OpenWindow();
  EXPECT_FALSE(loadSettings(false));
  // The value counts from 1 and the vector from 0, hence the - 1.
  EXPECT_EQ(grabCRef(kSettingsMidi, 0).items[grabCRef(kSettingsMidi, 0).value - 1].text, "Keyboard Keys Renamed");

  // Without a stored device name only the endpoint's name counts.
  SaveData data = ReadSettingsFile();
  data.inputs[0].deviceName.clear();
  // Names the other source. The rest of the entry still comes from Keyboard, so finding Pads Drums
  // shows that the name alone decided.
  data.inputs[0].name = "Drums";
  WriteSettingsFile(data);
  EXPECT_FALSE(loadSettings(false));
  EXPECT_EQ(grabCRef(kSettingsMidi, 0).items[grabCRef(kSettingsMidi, 0).value - 1].text, "Pads Drums");
  data.inputs[0].name = "Keys";  // the old name finds nothing
  WriteSettingsFile(data);
  // The source is now called Keys Renamed, so the old name matches nothing: attention is asked for
  // and the popup shows " -- ".
  EXPECT_TRUE(loadSettings(false));
  EXPECT_EQ(grabCRef(kSettingsMidi, 0).value, 1);
}

TEST_F(SettingsWindowTest, ANewSourceKeepsTheChosenInputsAtTheirMovedItems) {
  testsupport::CTestTime time;
  auto a = PlugMidi("Keyboard", "Keys");
  auto b = PlugMidi("Pads", "Drums");
  // These numbers set the order of the list: the lower one comes first.
  auto& numbers = testsupport::MidiManagerDouble().numbers;
  numbers[a->Source()] = 2;
  numbers[b->Source()] = 3;
  OpenWindow();
  Choose(kSettingsMidi, 0, 3);  // Pads Drums
  Choose(kSettingsMidi, 2, 2);  // Keyboard Keys
  auto c = PlugMidi("Box", "Clock");
  numbers[c->Source()] = 1;  // sorts first
  MIDIDeviceChanged();
  EXPECT_EQ(ItemTexts(grabCRef(kSettingsMidi, 0)),
            (std::vector<std::string>{" -- ", "Box Clock", "Keyboard Keys", "Pads Drums"}));
  // Box Clock went in at item 2 and pushed the others down by one: Pads Drums from 3 to 4,
  // Keyboard Keys from 2 to 3.
  EXPECT_EQ(grabCRef(kSettingsMidi, 0).value, 4);
  EXPECT_EQ(grabCRef(kSettingsMidi, 1).value, 1);
  EXPECT_EQ(grabCRef(kSettingsMidi, 2).value, 3);
  // Popup 1 holds nothing itself, so both inputs held by the others are disabled in it, at their
  // new places.
  EXPECT_EQ(ItemsEnabled(grabCRef(kSettingsMidi, 1)), (std::vector<bool>{true, true, false, false}));
  // The remembered items move along with the popups' values and do not stay at 3 and 2.
  EXPECT_EQ(LastSelectedMidiIndex(0), 4);
  EXPECT_EQ(LastSelectedMidiIndex(2), 3);
}

TEST_F(SettingsWindowTest, ALostCurrentDeviceIsReplacedByNoneAndSaved) {
  const platform::AudioObjectId card = AddCard();
  OpenWindow();
  Choose(kSettingsOutput, 0, 2);
  Press(kSettingsSet);
  // Drops what Set may have queued, so that the task taken at the end comes from the lost device.
  ClearIdleTasks();
  mAudio.RemoveDevice(card);
  HardwareDevicesChanged();
  EXPECT_EQ(grabCRef(kSettingsOutput).value, 1);
  EXPECT_EQ(RenderPathDouble().calls.back(), "graphSetOutputDeviceToNone");
  // The file changes without a press of Set: the lost device is no longer stored for the next
  // start.
  EXPECT_EQ(ReadSettingsFile().deviceName, "");
  int32_t task = 0;
  ASSERT_TRUE(TakeIdleTask(&task));
  // The notice to the user is left as an idle task rather than expected as an alert here.
  EXPECT_EQ(task, kIdleTaskDeviceChangedAlert);
}

TEST_F(SettingsWindowTest, AFormatChangedElsewhereIsShownOrMarkedUnsupported) {
  const platform::AudioObjectId card = AddCard();
  OpenWindow();
  Choose(kSettingsOutput, 0, 2);
  Press(kSettingsSet);
  const platform::AudioObjectId stream = mAudio.StreamIds(card)[0];

  // Changes the device itself and leaves the window alone, as another program would.
  ASSERT_EQ(mAudio.SetPhysicalFormat(stream, NullPcmFormat(48000, 24, 6)), platform::kAudioOk);
  DeviceFormatChanged();
  EXPECT_EQ(grabCRef(kSettingsStream).value, ItemOfFormat("24Bits/48,000Hz/6CH"));

  // The device list no longer offers the format the device runs at.
  gAudioDeviceList[0].formats.pop_back();
  DeviceFormatChanged();
  const SettingsControl& popup = grabCRef(kSettingsStream);
  // The three items from before plus the mark. The popup is not filled again from the shortened
  // device list, which would give 2 + 1.
  ASSERT_EQ(popup.items.size(), 4u);
  EXPECT_EQ(popup.items.back().text, "Unsupported format");
  EXPECT_FALSE(popup.items.back().enabled);
  // The mark is disabled for the user and yet chosen, since it stands for what the device runs at.
  EXPECT_EQ(popup.value, 4);
  EXPECT_EQ(grabCRef(kSettingsStaticText, 0).text, "(0)");
  DeviceFormatChanged();  // appended once only
  EXPECT_EQ(grabCRef(kSettingsStream).items.size(), 4u);

  // Set cannot bind the device with it: it says so and changes nothing.
  const size_t bindings = RenderPathDouble().bindings.size();
  Press(kSettingsSet);
  // The number of bindings has not grown, so the refusal came before the render path was reached.
  EXPECT_EQ(RenderPathDouble().bindings.size(), bindings);
  EXPECT_EQ(grabCRef(kSettingsStream).items.size(), 4u);
  // With one of the device's formats chosen the mark goes.
  Choose(kSettingsStream, 0, 1);
  Press(kSettingsSet);
  EXPECT_EQ(RenderPathDouble().bindings.size(), bindings + 1);
  // The mark was taken away by Set, and the popup is back to its three formats.
  EXPECT_EQ(grabCRef(kSettingsStream).items.size(), 3u);
}

TEST_F(SettingsWindowTest, AClockSourceChangedElsewhereIsShown) {
  const platform::AudioObjectId card = AddCard();
  OpenWindow();
  Choose(kSettingsOutput, 0, 2);
  Press(kSettingsSet);
  ASSERT_EQ(mAudio.SetClockSource(card, 9), platform::kAudioOk);
  // The device now runs on id 9, which the window has to find again as item 2, Word clock.
  ClockSourceChanged();
  EXPECT_EQ(grabCRef(kSettingsClock).value, 2);
}

TEST_F(SettingsWindowTest, TheTabShowsOnePaneAtATime) {
  OpenWindow();
  EXPECT_TRUE(grabCRef(kSettingsOutput).visible);
  EXPECT_FALSE(grabCRef(kSettingsMidi, 0).visible);
  Choose(kSettingsTab, 0, 2);
  EXPECT_FALSE(grabCRef(kSettingsOutput).visible);
  EXPECT_TRUE(grabCRef(kSettingsMidi, 0).visible);
  EXPECT_FALSE(grabCRef(kSettingsKnobMode).visible);
  Choose(kSettingsTab, 0, 3);
  EXPECT_TRUE(grabCRef(kSettingsKnobMode).visible);
  // The buttons belong to no single pane, so OK is still there on the third one.
  EXPECT_TRUE(grabCRef(kSettingsOK).visible);
  EXPECT_EQ(ItemTexts(grabCRef(kSettingsKnobMode)), (std::vector<std::string>{"Jump", "Catch", "Relative"}));
}

TEST_F(SettingsWindowTest, TheRenderPathsHooksReachTheWindow) {
  AddCard();
  OpenWindow();
  Choose(kSettingsOutput, 0, 2);
  Press(kSettingsSet);
  // Fatal on purpose of the next line, which calls the hook: a null one would end the whole run.
  ASSERT_NE(RenderPathDouble().hooks.SetFrameSizeControlByFrameSizeValue, nullptr);
  RenderPathDouble().hooks.SetFrameSizeControlByFrameSizeValue(1024, RenderPathDouble().currentFormat);
  // The hook is given frames and the slider takes positions: 1,024 / 64 = 16.
  EXPECT_EQ(grabCRef(kSettingsBufferSize).value, 16);
  EXPECT_EQ(currentBufferFrameSize, 1024);
  EXPECT_EQ(grabCRef(kSettingsStaticText, 0).text, "(1,024)");
  ASSERT_NE(RenderPathDouble().hooks.recoverAfterCancel, nullptr);
  // Leaves the window on " -- " while the saved file names the card, so the hook has something to
  // restore.
  Choose(kSettingsOutput, 0, 1);
  RenderPathDouble().hooks.recoverAfterCancel();
  EXPECT_EQ(grabCRef(kSettingsOutput).value, 2);
}

}  // namespace
