// The settings window and the settings file: what Set and OK write, and
// what start-up, Cancel and a change of the devices read back.

#include "foundation/TQBException.h"
#include "host/Alerts.h"
#include "host/MidiEntryList.h"
#include "host/RenderPath.h"
#include "host/SettingsFile.h"
#include "host/SettingsWindow.h"

#include <filesystem>
#include <string>

namespace {

// The flag picks the list in which the unique id is looked up for the two names. The entry is
// stored along with them, as FindStoredInput later needs its id.
void StoreSource(SaveDataSource& stored, const MidiEntry& entry, bool clock) {
  if (clock) {
    getClockMidiNamesByUniqueID(&entry, &stored.name, &stored.deviceName);
  } else {
    getMidiNamesByUniqueID(&entry, &stored.name, &stored.deviceName);
  }
  stored.entry = entry;
}

// The input's popup item: by unique id when its device name was stored
// (the endpoint's name may have changed), else by the endpoint's name.
int32_t FindStoredInput(const SaveDataSource& stored, bool clock) {
  // Returns a popup item, not a list index: callers take 1, the " -- " item, as not found.
  if (!stored.deviceName.empty()) {
    return clock ? getClockMidiIndexByUniqueID(&stored.entry) : getMidiIndexByUniqueID(&stored.entry);
  }
  return clock ? getClockMidiIndexByName(stored.name.c_str()) : getMidiIndexByName(stored.name.c_str());
}

// Emptying the stream and channel popups is left to outChanged, whose 0 stands for no device.
void ChooseNoDevice() {
  getSettingWindow().SetValue(grabCRef(kSettingsOutput), 1);
  outChanged(0, 0);
  canPlay = false;
}

}  // namespace

// Writes what is in force, not what the window shows: the bound device, the attached sources and
// the globals. setupPressed must therefore have applied its choices before it calls this. Without
// a device the names stay empty, which loadSettings reads as nothing chosen.
void saveSettings() {
  SaveData data;
  const AudioDeviceID device = getCurrentAudioDeviceID();
  if (device != 0) {
    // The lookup counts from 1 and gives 0 for an unknown device, so -1 here means that no name
    // can be stored.
    const int32_t index = getAudioIndexByAudioDeviceID(device) - 1;
    if (index >= 0) GetDeviceName(index, data.deviceName);
    const platform::SAudioFormat* format = getCurrentFormat();
    // The format goes in only beside a device name, since loadSettings looks at it only when it
    // has found the device.
    if (!data.deviceName.empty() && format != nullptr) data.format = *format;
    for (int32_t input = 0; input < 3; ++input) {
      MidiEntry entry;
      GetCurrentMIDISource(input, entry);
      StoreSource(data.inputs[input], entry, false);
    }
    MidiEntry clock;
    GetCurrentMIDIClockSource(clock);
    StoreSource(data.clock, clock, true);
  }
  data.bufferFrameSize = currentBufferFrameSize;
  data.startingChannel = currentStartingChannel;
  data.version = kSaveDataVersion;
  data.autoStop = gUseAutoStop;
  data.stopPercentage = gStopCPUUsage;
  data.knobMode = gKnobMode;
  bool has = false;
  bool settable = false;
  if (device != 0) Device_IsSupportClockSource(device, has, settable);
  // Asked for only when the source can be set; otherwise the record keeps 0.
  if (has && settable) Device_GetCurrentClockSourceID(device, data.clockSourceID);
  WriteSettingsFile(data);
}

// Brings the window and the globals to the stored record without binding a device: that takes
// setupPressed. Returns true when something stored could not be restored as it was, such as a
// device or an input that is gone. An unreadable file throws while the window is still untouched.
bool loadSettings(bool alertWhenFormatChanged) {
  // Everything is checked before the window changes.
  const SaveData data = ReadSettingsFile();
  CSettingsControls& window = getSettingWindow();
  bool attention = false;

  AudioDeviceID device = 0;
  // A popup item, where 1 is " -- " and 2 the first device. For item 2, outChanged below gets 1
  // and GetDeviceFormat gets index 0.
  int32_t deviceItem = data.deviceName.empty() ? 0 : getAudioDeviceIndexByName(data.deviceName.c_str(), &device);
  if (deviceItem == 0) {
    attention = !data.deviceName.empty();
    // Also keeps the clock-source step at the end from running.
    device = 0;
    ChooseNoDevice();
  } else {
    // Must come before outChanged, which reaches streamChanged, and that reads the device back
    // from this popup.
    window.SetValue(grabCRef(kSettingsOutput), deviceItem);
    const int32_t formatItem = getAudioStreamIndexByAudioStreamBasicDescription(device, &data.format);
    // An item of 0, for a format that is not listed, makes setStreamPopup choose the first usable
    // one.
    outChanged(deviceItem - 1, formatItem);
    platform::SAudioFormat format = data.format;
    if (formatItem == 0) {
      GetDeviceFormat(deviceItem - 2, 0, format);
      attention = true;
      if (alertWhenFormatChanged) {
        TQBAlert::MessageAlert("Device format changed\nThe output format stored in \"" + SettingFilePath() +
                               "\" is not one that \"" + data.deviceName + "\" offers: its first format is used.");
      }
    }
    // Has to follow outChanged, which puts the slider at the format's default size.
    SetFrameSizeControlByFrameSizeValue(device, format, static_cast<uint32_t>(data.bufferFrameSize));
    // The stored pair is checked against the pairs the format has.
    SettingsControl& pairs = grabCRef(kSettingsChannels);
    // Two channels to a pair, counted from 1: starting channel 4 is item 3, "Output 5 / Output 6".
    const int32_t pairItem = data.startingChannel / 2 + 1;
    if (pairItem > static_cast<int32_t>(pairs.items.size())) {
      attention = true;
      window.SetValue(pairs, pairs.items.empty() ? 0 : 1);
    } else {
      window.SetValue(pairs, pairItem);
    }
  }

  for (int32_t input = 0; input < 3; ++input) {
    const SaveDataSource& stored = data.inputs[input];
    int32_t item = 1;
    if (!stored.name.empty()) {
      item = FindStoredInput(stored, false);
      if (item == 1) attention = true;
    }
    window.SetValue(grabCRef(kSettingsMidi, input), item);
    // The " -- " item stays enabled everywhere, since several inputs may be without a source.
    if (item == 1) continue;
    for (int32_t other = 0; other < 3; ++other) {
      if (other == input) continue;
      SettingsControl& popup = grabCRef(kSettingsMidi, other);
      // The same exclusion that MidiInputChosen makes for a click, needed here because the values
      // are set directly.
      CSettingsControls::EnableItem(popup, item, false);
      window.Changed(popup);
    }
    // Remembered so that the next choice in this popup enables the item again in the other two.
    SetLastSelectedMidiIndex(input, item);
  }

  platform::MidiRef clockEndpoint = 0;
  if (!data.clock.name.empty()) {
    const int32_t item = FindStoredInput(data.clock, true);
    if (item == 1) {
      attention = true;
    } else {
      // Item 2 is the first entry of the clock list, hence the 2 taken off.
      clockEndpoint = MidiClockEntries()[item - 2].endpoint;
    }
  }
  // Runs after the inputs are chosen, because the popup offers only clocks that belong to them. A
  // stored clock that is not among these falls back to " -- ".
  UpdateClockSourcePopup(clockEndpoint);

  gUseAutoStop = data.autoStop;
  gStopCPUUsage = data.stopPercentage;
  gKnobMode = data.knobMode;
  SetSettingDialogOtherSettings(gUseAutoStop, gStopCPUUsage, gKnobMode);

  if (device != 0) {
    // A device without clock sources lists none.
    std::vector<uint32_t> ids;
    Device_GetClockSourceIDList(device, ids);
    if (!ids.empty()) {
      // A stored source the device doesn't list gives -1, and the first one is shown instead.
      const int32_t position = PositionOf(ids, data.clockSourceID);
      window.SetValue(grabCRef(kSettingsClock), position >= 0 ? position + 1 : 1);
    }
  }
  return attention;
}

// No failure to read gets out of here: it ends in false, silently when there is no folder or no
// file, else with an alert.
bool loadSettingsAtStartUp() {
  try {
    return loadSettings(true);
  } catch (const std::exception& failure) {
    std::string path;
    try {
      path = SettingFilePath();
    } catch (const TQBException&) {
      return false;  // no folder to keep settings in: nothing was stored
    }
    std::error_code error;
    // With an error code, exists reports a path it cannot examine as absent instead of throwing.
    if (!std::filesystem::exists(path, error)) return false;  // nothing stored yet
    std::string why;
    if (const auto* known = dynamic_cast<const TQBException*>(&failure)) known->getErrorMessage(why);
    // Exceptions of other kinds, or one without a message, still give the alert some text.
    if (why.empty()) why = failure.what();
    // Copied before the alert, so that the alert can name the copy and a later save can't
    // overwrite the only one.
    const std::string copy = KeepDamagedSettingsFile();
    TQBAlert::MessageAlert("The settings file could not be read: the default settings are used.\n\"" + path +
                           "\": " + why + "." + (copy.empty() ? "" : "\nIt is kept as \"" + copy + "\"."));
    return false;
  }
}
