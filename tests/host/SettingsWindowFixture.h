#pragma once
// Where every test of the settings window begins: the settings doubles
// reset, the null audio system in place of the hardware, no MIDI source
// listed; and how it opens the window, in the start-up's order (the lists,
// then the window filled from them).

#include "host/AudioDeviceList.h"
#include "host/MidiEntryList.h"
#include "host/SettingsWindow.h"
#include "platform/NullAudio.h"
#include "tests/host/SettingsDoubles.h"

#include <gtest/gtest.h>

class CSettingsWindowFixture : public ::testing::Test {
protected:
  void SetUp() override {
    testsupport::ResetSettingsDoubles();
    platform::SetAudioHardwareForTesting(&mAudio);
    releaseMidiEntry();
  }
  void TearDown() override {
    releaseMidiEntry();
    gAudioDeviceList.clear();
    platform::SetAudioHardwareForTesting(nullptr);
  }

  static void OpenWindow() {
    getAllDevices();
    getMidiEntry();
    CheckUpdated();
    createSettingWindow();
    setOutputPopup();
    setMidiPopup();
    ResetLastSelectedMidiIndex();
    UpdateClockSourcePopup(0);
    SetSettingDialogOtherSettings(false, 100, 2);
    outChanged(0, 0);
  }

  platform::CNullAudioSystem mAudio;
};
