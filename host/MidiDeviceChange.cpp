// Idle task 7: the MIDI entry lists rebuilt after a change of the MIDI
// setup, with the settings window's choices found again.

#include "host/Alerts.h"
#include "host/MidiEntryList.h"
#include "host/SettingsWindow.h"
#include "platform/Clock.h"

namespace {

constexpr uint64_t kLeastRebuildMicros = 1000000;

// Sets midiBuilding for its life and puts back what it was, also when an
// error ends the rebuild.
class CBuilding {
public:
  // The exchange sets the flag and hands back its earlier value in one step, so a nested use
  // leaves the flag set when it ends.
  CBuilding() : mPrevious(midiBuilding.exchange(true)) {}
  ~CBuilding() { midiBuilding.store(mPrevious); }
  CBuilding(const CBuilding&) = delete;
  CBuilding& operator=(const CBuilding&) = delete;

private:
  bool mPrevious;
};

bool SourceStillThere(platform::MidiRef endpoint) {
  platform::IMidiSystem& system = platform::MidiSystem();
  const uint32_t count = system.NumberOfSources();
  for (uint32_t i = 0; i < count; ++i) {
    if (system.Source(i) == endpoint) return true;
  }
  return false;
}

// A vanished endpoint becomes 0 while endpointCount stays as it was, so the entry is still looked
// up, but by what is left of it.
void ForgetVanishedEndpoints(MidiEntry& entry) {
  if (entry.endpoint != 0 && !SourceStillThere(entry.endpoint)) entry.endpoint = 0;
  if (entry.endpoint2 != 0 && !SourceStillThere(entry.endpoint2)) entry.endpoint2 = 0;
}

}  // namespace

void MIDIDeviceChanged() {
  if (!CheckUpdated()) return;
  CBuilding building;
  const uint64_t began = platform::MonotonicMicros();
  ShowNoteAlert("MIDI Device changed");
  // The deadline counts from before the note: with the note up for 400,000 microseconds, 600,000
  // are left to wait.
  platform::SleepUntilMicros(began + kLeastRebuildMicros);

  const auto& inputs = MidiInputEntries();
  MidiEntry backup[3];
  for (int32_t input = 0; input < 3; ++input) {
    const int32_t item = grabCRef(kSettingsMidi, input).value;
    // Item 2 is entry 0, so item 5 backs up inputs[3]. It has to be a copy, because
    // releaseMidiEntry empties the list that inputs refers to.
    if (item >= 2 && item - 2 < static_cast<int32_t>(inputs.size())) backup[input] = inputs[item - 2];
  }
  MidiEntry clockBackup;
  const SettingsControl& clockPopup = grabCRef(kSettingsMidi, kSettingsMidiClockId);
  const std::vector<int32_t>& clockList = MIDIClockSourceIndexList();
  const int32_t clockPosition = clockPopup.value - 2;
  if (clockPosition >= 0 && clockPosition < static_cast<int32_t>(clockList.size())) {
    // Two steps lead to the entry: a popup value of 4 is position 2 of the index list, and the
    // number found there is the index into the clock entries.
    clockBackup = MidiClockEntries()[clockList[clockPosition]];
  }

  releaseMidiEntry();
  getMidiEntry();
  int32_t found[3];
  for (int32_t input = 0; input < 3; ++input) {
    ForgetVanishedEndpoints(backup[input]);
    // An unchosen input's backup is all zero and matches nothing.
    found[input] = backup[input].endpointCount == 0 ? 1 : getMidiIndexByEndpointRef(&backup[input]);
  }
  ForgetVanishedEndpoints(clockBackup);

  // The popups are refilled before any value is set, since the found items count positions in the
  // rebuilt lists.
  setMidiPopup();
  ResetLastSelectedMidiIndex();
  CSettingsControls& window = getSettingWindow();
  for (int32_t input = 0; input < 3; ++input) {
    window.SetValue(grabCRef(kSettingsMidi, input), found[input]);
    // Item 1 stands for no source; several inputs may show it at once, so it is not disabled
    // anywhere.
    if (found[input] < 2) continue;
    for (int32_t other = 0; other < 3; ++other) {
      if (other == input) continue;
      SettingsControl& popup = grabCRef(kSettingsMidi, other);
      CSettingsControls::EnableItem(popup, found[input], false);
      window.Changed(popup);
    }
    SetLastSelectedMidiIndex(input, found[input]);
  }
  // The endpoint is 0 here when no clock source was chosen or the chosen one has vanished.
  UpdateClockSourcePopup(clockBackup.endpoint);
}
