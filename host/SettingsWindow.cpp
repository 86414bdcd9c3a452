/*
 * Carries the logic of the settings window: it fills the controls from the device and MIDI lists,
 * keeps dependent controls in step and applies the choices to the audio graph. Changes run
 * downwards, from outChanged through setStreamPopup and streamChanged to updateFrameSizeControl
 * and setLatencyString, each step reading the popups set before it. Clicks enter at
 * SettingsControlHit, and only setupPressed binds a device and starts the graph. The control model
 * and a few flags are shared by all of this at namespace scope. In the device and MIDI popups item
 * 1 is " -- ", so list index i is item i + 2.
 */
#include "host/SettingsWindow.h"

#include "foundation/TQBException.h"
#include "host/Alerts.h"
#include "host/BufferFrameSizeSlider.h"
#include "host/CpuLoad.h"
#include "host/IdleTasks.h"
#include "host/KnobModes.h"
#include "host/MidiEntryList.h"
#include "host/MidiManagerEntries.h"
#include "host/RenderPath.h"
#include "platform/GroupedDigits.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

// The size and first channel last applied or loaded, which saveSettings writes; moving the slider
// or choosing a pair does not touch them.
int32_t currentBufferFrameSize = 0;
int32_t currentStartingChannel = 0;
bool gUseAutoStop = false;
int32_t gStopCPUUsage = 100;
int32_t gKnobMode = kKnobModeDefault;
// Becomes true only once setupPressed has bound a device and started the graph.
bool canPlay = false;

namespace {

CSettingsControls gWindow;
SettingsWindowServices gServices;
int32_t lastPaneSelected = 1;
// The item each input popup held last, 1 for none. MidiInputChosen needs it to know which item to
// release in the other popups.
int32_t lastSelectedMidiIndex[3] = {1, 1, 1};
// Translates the clock-sync popup to the clock list: item 2 belongs to position 0, which holds an
// index into MidiClockEntries().
std::vector<int32_t> gMIDIClockSourceIndexList;
// True while the stream popup's last item is the disabled "Unsupported format" one, which is then
// added only once and can be popped again.
bool gUnsupportedFormatItemIsAppended = false;
// Tells a size picked on the slider from one that was preset; setupPressed passes its opposite on
// to the graph.
bool gBufferFrameSizeControlUserTouched = false;

std::string Printed(const char* format, double value) {
  // Longer results are cut to 127 characters. The format must hold exactly one conversion, fitting
  // the type of value.
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Printed(const char* format, int32_t value) {
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void PlayStateChanged(bool playing) {
  if (gServices.playStateChanged) gServices.playStateChanged(playing);
}

void Hide() {
  if (gServices.hide) gServices.hide();
}

// The device the output popup names, 0 for " -- ", and its list index.
AudioDeviceID ChosenDevice(int32_t* deviceIndex = nullptr) {
  const int32_t item = grabCRef(kSettingsOutput).value;
  if (deviceIndex) *deviceIndex = item - 2;
  return item >= 2 ? getAudioDeviceIDbyIndex(item - 2) : 0;
}

// The format the stream popup names; null when it names none of the
// device's (no item, or the "Unsupported format" item).
const platform::SAudioFormat* ChosenFormat(AudioDeviceID device) {
  const int32_t item = grabCRef(kSettingsStream).value;
  return device != 0 && item >= 1 ? getStreamDescriptionByAudioDeviceIDAndIndex(device, item - 1) : nullptr;
}

// The buffer-size range recorded with the format, truncated; zeros when the
// format is not found.
void RangeOf(AudioDeviceID device, const platform::SAudioFormat* format, int32_t* min, int32_t* max,
             int32_t* defaultFrames = nullptr) {
  AudioValueRangeAndLatency range;
  // A failed lookup may leave the range partly filled, so it is replaced as a whole by zeros.
  if (format == nullptr || getAudioValueAndLatency(device, format, &range) != 0) range = AudioValueRangeAndLatency();
  *min = static_cast<int32_t>(range.range.minimum);
  *max = static_cast<int32_t>(range.range.maximum);
  if (defaultFrames) *defaultFrames = static_cast<int32_t>(range.defaultBufferFrameSize);
}

void SetSliderRange(AudioDeviceID device, const platform::SAudioFormat* format) {
  int32_t min, max, defaultFrames;
  RangeOf(device, format, &min, &max, &defaultFrames);
  SettingsControl& slider = grabCRef(kSettingsBufferSize);
  // The range goes first: SetValue keeps a value within the range in force, and the old one could
  // cut the new default.
  gWindow.SetRange(slider, 0, BufferFrameSize_GetSliderMaxValue(min, max));
  gWindow.SetValue(slider, BufferFrameSize_BufferSizeToSliderValue(min, max, defaultFrames));
}

// The sample rate a duration is worked out at: a format that takes any rate
// reads 0, which stands for the device's nominal rate.
double RateOf(AudioDeviceID device, const platform::SAudioFormat& format) {
  double rate = format.sampleRate;
  // If the lookup leaves the rate at 0, callers have to cope with that, as setLatencyString does
  // before it divides.
  if (rate <= 0) GetDeviceCurrentNominalSampleRate(device, rate);
  return rate;
}

// The clock-sync entry the clock-sync popup holds; null for " -- ".
const MidiEntry* ChosenClockEntry() {
  const int32_t item = grabCRef(kSettingsMidi, kSettingsMidiClockId).value;
  const int32_t position = item - 2;
  // Two checks, because two lists are involved: the popup's own positions, then the clock list,
  // which may have been rebuilt shorter since.
  if (position < 0 || position >= static_cast<int32_t>(gMIDIClockSourceIndexList.size())) return nullptr;
  const int32_t index = gMIDIClockSourceIndexList[position];
  const auto& clocks = MidiClockEntries();
  return index >= 0 && index < static_cast<int32_t>(clocks.size()) ? &clocks[index] : nullptr;
}

void ShowPane(int32_t pane) {
  for (SettingsControl& control : gWindow.All()) {
    // Pane 0 marks controls shown on every pane, the tab itself among them if it is to stay
    // visible.
    if (control.pane != 0) gWindow.SetVisible(control, control.pane == pane);
  }
}

void TabChanged() {
  const int32_t pane = grabCRef(kSettingsTab).value;
  // A click on the tab already in front changes nothing, so no control is redrawn for it.
  if (pane == lastPaneSelected) return;
  ShowPane(pane);
  lastPaneSelected = pane;
}

// An input chosen in one popup cannot be chosen in the others.
void MidiInputChosen(int32_t input) {
  const int32_t item = grabCRef(kSettingsMidi, input).value;
  for (int32_t other = 0; other < 3; ++other) {
    if (other == input) continue;
    SettingsControl& popup = grabCRef(kSettingsMidi, other);
    // Releases the old item before blocking the new one, so that choosing the same item again
    // leaves it blocked. When input 0 goes from item 3 to item 5, the other two popups get 3 back
    // and lose 5. Item 1 is never blocked, as several inputs may have no source.
    CSettingsControls::EnableItem(popup, lastSelectedMidiIndex[input], true);
    if (item != 1) CSettingsControls::EnableItem(popup, item, false);
    gWindow.Changed(popup);
  }
  lastSelectedMidiIndex[input] = item;
  // Read before UpdateClockSourcePopup, which clears the list ChosenClockEntry looks in; the
  // endpoint lets the same clock be found again after the rebuild.
  const MidiEntry* clock = ChosenClockEntry();
  UpdateClockSourcePopup(clock ? clock->endpoint : 0);
}

// The " -- " item comes first, which shifts text i to item i + 2. SyncPopup then brings the old
// value into the new range.
void FillPopup(SettingsControl& popup, const std::vector<std::string>& texts) {
  CSettingsControls::RemoveAllItems(popup);
  CSettingsControls::AppendItem(popup, kSettingsNoneItem);
  for (const std::string& text : texts) CSettingsControls::AppendItem(popup, text);
  gWindow.SyncPopup(popup);
}

}  // namespace

// Counts from 0, with -1 for not found, so callers add 1 to get a popup item.
int32_t PositionOf(const std::vector<uint32_t>& ids, uint32_t id) {
  const auto found = std::find(ids.begin(), ids.end(), id);
  return found == ids.end() ? -1 : static_cast<int32_t>(found - ids.begin());
}

// Resets only the bookkeeping beside the controls; their items and values stay as they are.
void ResetSettingsWindowState() {
  lastPaneSelected = 1;
  ResetLastSelectedMidiIndex();
  gMIDIClockSourceIndexList.clear();
  gUnsupportedFormatItemIsAppended = false;
  gBufferFrameSizeControlUserTouched = false;
}

void SetSettingsWindowServices(SettingsWindowServices services) { gServices = std::move(services); }

const SettingsWindowServices& CurrentSettingsWindowServices() { return gServices; }

CSettingsControls& getSettingWindow() { return gWindow; }

// Never returns an empty result: a missing control throws. The reference points into a vector, so
// it must not be kept across adding a control.
SettingsControl& grabCRef(uint32_t signature, int32_t id) { return gWindow.Find(signature, id); }

int32_t LastSelectedMidiIndex(int32_t input) { return lastSelectedMidiIndex[input]; }

// Neither this nor its reader checks input, which must be 0 to 2.
void SetLastSelectedMidiIndex(int32_t input, int32_t item) { lastSelectedMidiIndex[input] = item; }

void ResetLastSelectedMidiIndex() { std::fill(std::begin(lastSelectedMidiIndex), std::end(lastSelectedMidiIndex), 1); }

const std::vector<int32_t>& MIDIClockSourceIndexList() { return gMIDIClockSourceIndexList; }

// Does the upkeep of the window itself, the panes and the percentage text, then passes each hit
// on. The separate try lets eventHandler run even when that upkeep fails.
void SettingsControlHit(uint32_t signature, int32_t id) {
  try {
    if (signature == kSettingsTab) TabChanged();
    if (signature == kSettingsStopPercentage) {
      gWindow.SetText(grabCRef(kSettingsStaticText, 2), Printed("%d%%", grabCRef(kSettingsStopPercentage).value));
    }
  } catch (const std::exception& e) {
    std::cerr << "settings window: " << e.what() << "\n";
  }
  eventHandler(signature, id);
}

// Exceptions stop here and go to the error output, so that none travels into the view that
// reported the click. The result is 0 either way.
int32_t eventHandler(uint32_t signature, int32_t id) {
  try {
    switch (signature) {
      case kSettingsBufferSize:
        // From now on the size counts as the user's own, until a new format or a loaded size
        // clears the mark.
        gBufferFrameSizeControlUserTouched = true;
        setLatencyString();
        break;
      case kSettingsCancel:
        Hide();
        recoverAfterCancel();
        break;
      case kSettingsMidi:
        // The clock-sync popup shares this signature; a choice in it changes no other control and
        // takes effect in setupPressed.
        if (id >= 0 && id < 3) MidiInputChosen(id);
        break;
      case kSettingsOK:
        // Hide comes second, so an exception while applying leaves the window open.
        setupPressed(true);
        Hide();
        break;
      case kSettingsOutput:
        // Passes 0 for " -- " and 1 for the first device, which is what outChanged expects.
        outChanged(grabCRef(kSettingsOutput).value - 1, 0);
        break;
      case kSettingsSet:
        setupPressed(true);
        break;
      case kSettingsStream:
        streamChanged();
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    std::cerr << "settings window: " << e.what() << "\n";
  }
  return 0;
}

// Unlike Cancel, doesn't reload the file, so unapplied edits are still there at the next showing.
void settingWindowCloseBox() { Hide(); }

// Rebuilds the popup from the clocks of the chosen inputs and selects the one with this endpoint;
// 0, or an endpoint no longer offered, selects " -- ".
void UpdateClockSourcePopup(platform::MidiRef endpoint) {
  int32_t clockIndex[3];
  for (int32_t input = 0; input < 3; ++input) {
    const int32_t item = grabCRef(kSettingsMidi, input).value;
    clockIndex[input] = item > 1 ? GetClockSourceIndexByMIDIInIndex(item - 2) : -1;
  }
  // Lists the clocks in the order of the clock list, whichever popup chose them. From {4, -1, 2}
  // comes {-1, 2, 4}: the -1 is skipped, clock 2 becomes item 2 and clock 4 item 3.
  std::sort(std::begin(clockIndex), std::end(clockIndex));
  SettingsControl& popup = grabCRef(kSettingsMidi, kSettingsMidiClockId);
  CSettingsControls::RemoveAllItems(popup);
  CSettingsControls::AppendItem(popup, kSettingsNoneItem);
  gMIDIClockSourceIndexList.clear();
  const auto& clocks = MidiClockEntries();
  for (int32_t index : clockIndex) {
    if (index == -1) continue;
    CSettingsControls::AppendItem(popup, clocks[index].text);
    // Pushed together with its item; the two must stay in step for ChosenClockEntry to find the
    // right clock.
    gMIDIClockSourceIndexList.push_back(index);
  }
  gWindow.SyncPopup(popup);
  int32_t item = 1;
  for (size_t j = 0; endpoint != 0 && j < gMIDIClockSourceIndexList.size(); ++j) {
    if (clocks[gMIDIClockSourceIndexList[j]].endpoint == endpoint) {
      item = static_cast<int32_t>(j) + 2;
      break;
    }
  }
  gWindow.SetValue(popup, item);
}

// Takes 0 for no device and device index + 1 otherwise. A negative number, from an output popup
// without items, empties the clock popup and leaves the rest alone.
void outChanged(int32_t outputItemMinusOne, int32_t streamItem) {
  SettingsControl& clock = grabCRef(kSettingsClock);
  CSettingsControls::RemoveAllItems(clock);
  bool clockEnabled = false;
  if (outputItemMinusOne > 0) {
    const AudioDeviceID device = getAudioDeviceIDbyIndex(outputItemMinusOne - 1);
    bool has = false;
    bool settable = false;
    Device_IsSupportClockSource(device, has, settable);
    // A device whose source can't be changed still has its sources listed, in a disabled popup.
    if (has) {
      std::vector<uint32_t> ids;
      Device_GetClockSourceIDList(device, ids);
      for (uint32_t id : ids) {
        std::string name;
        Device_CopyClockSourceName(device, id, name);
        CSettingsControls::AppendItem(clock, name);
      }
      clockEnabled = settable;
    }
  }
  clock.enabled = clockEnabled;
  gWindow.SyncPopup(clock);

  if (outputItemMinusOne == 0) {
    gWindow.SetText(grabCRef(kSettingsStaticText, 0), "(0)");
    gWindow.SetText(grabCRef(kSettingsStaticText, 1), "0.00");
    gWindow.SetEnabled(grabCRef(kSettingsBufferSize), false);
    for (uint32_t signature : {kSettingsStream, kSettingsChannels}) {
      SettingsControl& popup = grabCRef(signature);
      CSettingsControls::RemoveAllItems(popup);
      gWindow.SyncPopup(popup);
    }
    // The item went with the others, so the mark must go too, or setupPressed would pop an item
    // that isn't there.
    gUnsupportedFormatItemIsAppended = false;
  } else if (outputItemMinusOne > 0) {
    setStreamPopup(outputItemMinusOne, streamItem);
  }
}

// A streamItem of 0 asks for the first usable format, any other is taken as given. With
// outputItemMinusOne at 0 the popup just ends up empty.
void setStreamPopup(int32_t outputItemMinusOne, int32_t streamItem) {
  SettingsControl& popup = grabCRef(kSettingsStream);
  CSettingsControls::RemoveAllItems(popup);
  gUnsupportedFormatItemIsAppended = false;
  int32_t firstEnabled = 0;
  if (outputItemMinusOne > 0) {
    const int32_t deviceIndex = outputItemMinusOne - 1;
    const AudioDeviceID device = getAudioDeviceIDbyIndex(deviceIndex);
    const int32_t count = GetDeviceFormatCount(deviceIndex);
    for (int32_t f = 0; f < count; ++f) {
      std::string name;
      GetDeviceFormatName(deviceIndex, f, name);
      platform::SAudioFormat format;
      GetDeviceFormat(deviceIndex, f, format);
      CSettingsControls::AppendItem(popup, name);
      // A rate below 44,100 Hz or a single channel cannot carry the unit's output.
      const bool usable = format.sampleRate >= 44100.0 && getChannelsByAudioAudioDeviceID(device, f) >= 2;
      popup.items.back().enabled = usable;
      // Kept as a 1-based item, which leaves 0 free to mean that none was found yet.
      if (usable && firstEnabled == 0) firstEnabled = f + 1;
    }
  }
  // Gives the popup its new range before the value is set, as SetValue holds the value to that
  // range.
  gWindow.SyncPopup(popup);
  gWindow.SetValue(popup, streamItem != 0 ? streamItem : firstEnabled);
  // A size picked for the previous format doesn't carry over, since streamChanged puts the slider
  // at the new default.
  gBufferFrameSizeControlUserTouched = false;
  streamChanged();
}

void streamChanged() {
  SettingsControl& pairs = grabCRef(kSettingsChannels);
  CSettingsControls::RemoveAllItems(pairs);
  int32_t deviceIndex = -1;
  const AudioDeviceID device = ChosenDevice(&deviceIndex);
  const int32_t item = grabCRef(kSettingsStream).value;
  // An item past the device's formats is the "Unsupported format" one; it gets no pairs.
  if (device != 0 && item >= 1 && item <= GetDeviceFormatCount(deviceIndex)) {
    const int32_t channels = getChannelsByAudioAudioDeviceID(device, item - 1);
    // The halving drops an odd last channel: 5 channels give 2 pairs. Pair 2 reads "Output 3 /
    // Output 4" and later becomes starting channel 2.
    for (int32_t pair = 1; channels > 1 && pair <= channels / 2; ++pair) {
      char text[128];
      std::snprintf(text, sizeof text, "Output %d / Output %d", 2 * pair - 1, 2 * pair);
      CSettingsControls::AppendItem(pairs, text);
    }
  }
  // Syncing keeps a pair chosen while there are pairs: item 0 would put the
  // left channel before the device's first.
  gWindow.SyncPopup(pairs);
  updateFrameSizeControl();
}

void updateFrameSizeControl() {
  // Undoes the disabling that outChanged did while no device was chosen.
  gWindow.SetEnabled(grabCRef(kSettingsBufferSize), true);
  const AudioDeviceID device = ChosenDevice();
  SetSliderRange(device, ChosenFormat(device));
  setLatencyString();
}

// Works the size out from the slider's position each time, so it must run after every change of
// slider, format or device. 512 frames at 44,100 Hz show as "(512)" and "11.61".
void setLatencyString() {
  const AudioDeviceID device = ChosenDevice();
  const platform::SAudioFormat* format = ChosenFormat(device);
  int32_t frames = 0;
  double milliseconds = 0;
  if (format != nullptr) {
    int32_t min, max;
    RangeOf(device, format, &min, &max);
    frames = BufferFrameSize_SliderValueToBufferSize(min, max, grabCRef(kSettingsBufferSize).value);
    const double rate = RateOf(device, *format);
    // Without a known rate the time stays at 0.00 instead of dividing by zero.
    if (rate > 0) milliseconds = frames / rate * 1000.0;
  }
  gWindow.SetText(grabCRef(kSettingsStaticText, 0), "(" + platform::GroupedDigits(frames) + ")");
  gWindow.SetText(grabCRef(kSettingsStaticText, 1), Printed("%.2f", milliseconds));
}

void SetFrameSizeControlByFrameSizeValue(AudioDeviceID device, const platform::SAudioFormat& format, uint32_t frames) {
  int32_t min, max;
  RangeOf(device, &format, &min, &max);
  gWindow.SetValue(grabCRef(kSettingsBufferSize),
                   BufferFrameSize_BufferSizeToSliderValue(min, max, static_cast<int32_t>(frames)));
  // A loaded size was not picked on the slider in this session, so it doesn't count as the user's
  // own.
  gBufferFrameSizeControlUserTouched = false;
  setLatencyString();
  // Keeps the count as given, which need not be the one the slider's position translates back to.
  currentBufferFrameSize = static_cast<int32_t>(frames);
}

void SetSettingDialogOtherSettings(bool autoStop, int32_t percent, int32_t knobMode) {
  gWindow.SetValue(grabCRef(kSettingsAutoStop), autoStop ? 1 : 0);
  gWindow.SetValue(grabCRef(kSettingsStopPercentage), percent);
  // Modes count from 0 and items from 1: mode 2 is item 3. The globals are not touched here;
  // callers set them where needed.
  gWindow.SetPopupItem(grabCRef(kSettingsKnobMode), knobMode + 1);
  gWindow.SetText(grabCRef(kSettingsStaticText, 2), Printed("%d%%", percent));
}

void setOutputPopup() {
  std::vector<std::string> names;
  for (int32_t i = 0; i < GetDeviceCount(); ++i) {
    names.emplace_back();
    GetDeviceName(i, names.back());
  }
  FillPopup(grabCRef(kSettingsOutput), names);
  // An empty text takes the notice away again once there is a device.
  gWindow.SetText(grabCRef(kSettingsNoDevice), names.empty() ? kNoOutputDeviceText : "");
}

void setMidiPopup() {
  std::vector<std::string> texts;
  for (const MidiEntry& entry : MidiInputEntries()) texts.push_back(entry.text);
  // All three popups get the same list, so an item number means the same input in each, which
  // MidiInputChosen relies on.
  for (int32_t input = 0; input < 3; ++input) FillPopup(grabCRef(kSettingsMidi, input), texts);
}

// Applies the window: checks the device choice, attaches the MIDI sources, rebinds the graph, then
// takes over the other settings and saves if asked. Returns false for a missing format, before
// anything has changed, and the graph's own verdict when binding fails; the later steps are then
// skipped.
bool setupPressed(bool save) {
  const int32_t outputItem = grabCRef(kSettingsOutput).value;
  const int32_t streamItem = grabCRef(kSettingsStream).value;
  const int32_t pairItem = grabCRef(kSettingsChannels).value;
  const int32_t position = grabCRef(kSettingsBufferSize).value;
  const SettingsControl& clock = grabCRef(kSettingsClock);
  // -1 means that the device's clock source is left alone: the popup is disabled or empty.
  const int32_t clockChoice = clock.enabled ? clock.value - 1 : -1;

  // A device cannot be bound without one of its formats and a pair of its
  // channels: say so and apply nothing.
  const int32_t deviceIndex = outputItem - 2;
  const AudioDeviceID device = outputItem >= 2 ? getAudioDeviceIDbyIndex(deviceIndex) : 0;
  // A copy: a failed binding's recovery may rebuild the device list.
  platform::SAudioFormat format;
  if (outputItem >= 2) {
    const platform::SAudioFormat* listed =
        streamItem >= 1 ? getStreamDescriptionByAudioDeviceIDAndIndex(device, streamItem - 1) : nullptr;
    if (listed == nullptr) {
      ShowErrorAlert(kUnsupportedFormatText, "Choose one of the device's formats.");
      return false;
    }
    format = *listed;
    const int32_t channels = getChannelsByAudioAudioDeviceID(device, streamItem - 1);
    // The pair's second channel must exist: pair 2 needs at least 4 channels, and 0, a popup
    // without pairs, is refused.
    if (pairItem < 1 || pairItem * 2 > channels) {
      throw TQBIfNotException("0 <= startingChannel && startingChannel + 1 < outputChannels", nullptr);
    }
  }

  if (gUnsupportedFormatItemIsAppended) {
    SettingsControl& stream = grabCRef(kSettingsStream);
    // By now either a real format or no device is chosen, so this last item is not in use.
    stream.items.pop_back();
    gWindow.SyncPopup(stream);
    gUnsupportedFormatItemIsAppended = false;
  }

  // Everything is detached before anything is attached, so two inputs that swap their sources
  // never hold the same one in between.
  for (int32_t input = 0; input < 3; ++input) AttachMIDISource(input, nullptr);
  AttachMIDIClockSource(nullptr);
  const auto& inputs = MidiInputEntries();
  for (int32_t input = 0; input < 3; ++input) {
    const int32_t item = grabCRef(kSettingsMidi, input).value;
    // The list may have become shorter since the popup was filled; an item beyond its end attaches
    // nothing.
    if (item >= 2 && item - 2 < static_cast<int32_t>(inputs.size())) AttachMIDISource(input, &inputs[item - 2]);
  }
  AttachMIDIClockSource(ChosenClockEntry());

  // The graph is stopped before its device changes and starts again only after a successful
  // binding.
  stopGraph();
  if (outputItem < 2) {
    graphSetOutputDeviceToNone();
    PlayStateChanged(false);
    canPlay = false;
  } else {
    int32_t min, max;
    RangeOf(device, &format, &min, &max);
    const int32_t frames = BufferFrameSize_SliderValueToBufferSize(min, max, position);
    currentBufferFrameSize = frames;
    // Pair 3 starts at channel 4; loadSettings turns this back with startingChannel / 2 + 1.
    currentStartingChannel = pairItem * 2 - 2;
    uint32_t clockID = 0;
    if (clockChoice >= 0) {
      std::vector<uint32_t> ids;
      Device_GetClockSourceIDList(device, ids);
      // The ids are fetched anew, and at() throws if the device now has fewer sources than the
      // popup showed.
      clockID = ids.at(static_cast<size_t>(clockChoice));
    }
    bool failed = false;
    bool ok = true;
    graphSetOutputDeviceAndStream(device, IsDeviceAnyRateAtIndex(deviceIndex), &format, frames, currentStartingChannel,
                                  clockChoice >= 0, clockID, !gBufferFrameSizeControlUserTouched, failed, ok);
    // Leaves the graph stopped by this function's own doing, and neither the settings below nor
    // the file are changed.
    if (failed) return ok;
    startGraph();
    PlayStateChanged(true);
    canPlay = true;
  }

  gUseAutoStop = grabCRef(kSettingsAutoStop).value != 0;
  gStopCPUUsage = grabCRef(kSettingsStopPercentage).value;
  // A popup without a choice has value 0, which would otherwise give mode -1.
  gKnobMode = std::max(0, grabCRef(kSettingsKnobMode).value - 1);
  CalcCPULoad_SetAutoStop(gUseAutoStop, gStopCPUUsage);
  VelmorHostMIDIManager_SetKnobMode(gKnobMode);
  // Comes last, because saveSettings reads the globals and the bound device rather than the
  // controls.
  if (save) saveSettings();
  return true;
}

void recoverAfterCancel() {
  try {
    // No alert about a changed format here, as Cancel only puts the window back.
    loadSettings(false);
  } catch (const std::exception&) {
    gWindow.SetValue(grabCRef(kSettingsOutput), 1);
    outChanged(0, 0);
    canPlay = false;
    setLatencyString();
    // The clock-sync popup has the highest id, so this one loop returns the inputs and the clock
    // to " -- ".
    for (int32_t id = 0; id <= kSettingsMidiClockId; ++id) gWindow.SetValue(grabCRef(kSettingsMidi, id), 1);
    SetSettingDialogOtherSettings(false, 100, kKnobModeDefault);
  }
}

void HardwareDevicesChanged() {
  // The rescan has to come first, since the popups below are filled from the device list.
  getAllDevices();
  setOutputPopup();
  setStreamPopup(0, 0);
  const AudioDeviceID current = getCurrentAudioDeviceID();
  // The device in use is gone, or there was none: the window falls back to " -- ", and
  // setupPressed stops the graph and saves that. Otherwise the running graph is left alone and
  // only the window is refreshed from the file.
  if (current == 0 || getAudioIndexByAudioDeviceID(current) == 0) {
    gWindow.SetValue(grabCRef(kSettingsOutput), 1);
    outChanged(0, 0);
    setupPressed(true);
  } else {
    try {
      loadSettings(false);
    } catch (const std::exception&) {
      // A missing or damaged file leaves the window as the rescan made it.
    }
  }
  // The alert is left to an idle task, so this function doesn't wait for the user.
  DemandIdleTask(kIdleTaskDeviceChangedAlert);
}

// Makes the popup follow a change made at the device itself. An unknown source shows as the first;
// an empty popup keeps its 0, as its range is 0 to 0.
void ClockSourceChanged() {
  const AudioDeviceID device = getCurrentAudioDeviceID();
  if (device == 0) return;
  std::vector<uint32_t> ids;
  Device_GetClockSourceIDList(device, ids);
  uint32_t current = 0;
  if (!ids.empty()) Device_GetCurrentClockSourceID(device, current);
  const int32_t position = PositionOf(ids, current);
  gWindow.SetValue(grabCRef(kSettingsClock), position >= 0 ? position + 1 : 1);
}

void DeviceFormatChanged() {
  const AudioDeviceID device = getCurrentAudioDeviceID();
  if (device == 0) return;
  AudioStreamID stream = 0;
  GetFirstStreamID(device, false, stream);
  platform::SAudioFormat format;
  GetStreamPhysicalFormat(stream, format);
  const int32_t deviceIndex = getAudioIndexByAudioDeviceID(device) - 1;
  if (format.sampleRate == 0 && deviceIndex >= 0 && IsDeviceAnyRateAtIndex(deviceIndex)) {
    // Gives such a device its actual rate, so that the format can be matched and the latency
    // worked out.
    GetDeviceCurrentNominalSampleRate(device, format.sampleRate);
  }
  SettingsControl& popup = grabCRef(kSettingsStream);
  const int32_t item = getAudioStreamIndexByAudioStreamBasicDescription(device, &format);
  if (item != 0) {
    gWindow.SetValue(popup, item);
  } else {
    if (!gUnsupportedFormatItemIsAppended) {
      CSettingsControls::AppendItem(popup, kUnsupportedFormatText);
      popup.items.back().enabled = false;
      gUnsupportedFormatItemIsAppended = true;
      gWindow.SyncPopup(popup);
    }
    // The appended item is the last: after 4 formats it is item 5. ChosenFormat finds no format
    // for it, so setupPressed asks for another choice.
    gWindow.SetValue(popup, static_cast<int32_t>(popup.items.size()));
  }
  // Uses the device's format directly, as the popup may not name one; the slider returns to that
  // format's default size.
  SetSliderRange(device, &format);
  setLatencyString();
}
