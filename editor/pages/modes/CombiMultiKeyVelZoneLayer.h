#pragma once
// The key and velocity zone page of the Combination and SEQ tabs: for all
// sixteen timbres or tracks the key zone (top, bottom and their slopes) and
// the velocity zone, each as four rows of fields and as sixteen stacked
// bars that are dragged. Every edit is trimmed so that a zone stays whole,
// and a note played on the instrument types its key or velocity into the
// zone field being edited, to be stored when the user confirms the field.

#include "editor/pages/modes/CombiMultiLayerBase.h"
#include "sections/IRemoteSynth.h"

#include <array>

class CHfcWindow;
class Z63ZoneSlopeBar;

class CombiMultiKeyVelZoneLayer : public CombiMultiLayerBase, public Z52407::IRemoteSynthMIDISink {
public:
  // Offsets of a timbre's zone parameters, in the order the zone rules count.
  static constexpr int kTopKey = 0x2C;
  static constexpr int kTopKeySlope = 0x2D;
  static constexpr int kBottomKeySlope = 0x2E;
  static constexpr int kBottomKey = 0x2F;
  static constexpr int kTopVelocity = 0x30;
  static constexpr int kTopVelocitySlope = 0x31;
  static constexpr int kBottomVelocitySlope = 0x32;
  static constexpr int kBottomVelocity = 0x33;
  // Control ids of timbre t's bars: the base + t.
  static constexpr int kKeyBarId = 0x20000;
  static constexpr int kVelocityBarId = 0x30000;

  CombiMultiKeyVelZoneLayer(Z52407::IRemoteSynth* synth, eMode mode, bool useTrackShiftLists);

  using CTabPageLayer::Create;
  // Over the mode tabs' large page background; false without it.
  bool Create(CHfcWindow* window);

  // The rows, the bars, then the bars take their values; the page hears the
  // instrument's MIDI until OnDestroy.
  bool OnCreate() override;
  bool OnDestroy() override;
  // The keyboard over the key bars and the scale under the velocity bars.
  void OnPostDrawBackground(CHfcOffscreenContext* buffer) override;
  // A slope list's choice, trimmed to the zone; other reports are dropped.
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  // A bar's dragged limit or a field's typed value, trimmed to the zone.
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) override;
  // Moves the bar of the synchronised zone parameter.
  void OnPostSynchronizeControlWithParam(CHfcControl* control, Z52407::ISection* section, int id) override;
  // A note shown in the editor: into the field being edited, then the base's lights.
  void OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) override;
  // A note from the instrument, while the page is shown.
  void OnRemoteSynthMIDIIn(Z52407::IRemoteSynth* synth, const void* bytes, uint32_t length) override;

  // The first parameter id of timbre or track t (its low 24 bits).
  virtual int GetParamIdBase(int t) = 0;

  // Stores the edit of one key-zone (velocity-zone) value, trimmed to what
  // the rest of the zone leaves room for; for a slope, value is the index
  // when valueIsIndex, else the key (velocity) its handle was dropped at.
  // Nothing for an id outside the zone's four values.
  void ApplyKeyValueChange(int id, int value, bool valueIsIndex);
  void ApplyVelValueChange(int id, int value, bool valueIsIndex);
  // A played note-on (velocity above 0) into the zone field being edited:
  // its key into a key field, its velocity into a velocity field; not stored.
  void OnNoteInput(unsigned char status, unsigned char data1, unsigned char data2);

  Z63ZoneSlopeBar* KeyZoneBar(int t) const { return mKeyZoneBars[t]; }
  Z63ZoneSlopeBar* VelZoneBar(int t) const { return mVelZoneBars[t]; }

private:
  void CreateKeyZoneControls();
  void CreateVelocityZoneControls();
  void CreateTimbreNumbers(XEControlCreater* creater, XEControlContainer* group, int t);
  // Four rows of sixteen fields or lists from y, then the bars' group.
  void CreateZoneRows(int top, const char* const* labels, const int* offsets, bool frame);
  void CreateZoneBars(int groupTop, int groupHeight, const char* name, int nameY, int barTop, int barId,
                      int minimum, std::array<Z63ZoneSlopeBar*, 16>& bars);
  void ApplyValueChange(bool velocity, int id, int value, bool valueIsIndex);

  std::array<Z63ZoneSlopeBar*, 16> mKeyZoneBars{};
  std::array<Z63ZoneSlopeBar*, 16> mVelZoneBars{};
};

class CombiKeyVelZoneLayer : public CombiMultiKeyVelZoneLayer {
public:
  explicit CombiKeyVelZoneLayer(Z52407::IRemoteSynth* synth);
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  int GetParamIdBase(int t) override { return 0x500 + 0x100 * (t & 0xFFFFFF); }
};

class MultiKeyVelZoneLayer : public CombiMultiKeyVelZoneLayer {
public:
  explicit MultiKeyVelZoneLayer(Z52407::IRemoteSynth* synth);
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  int GetParamIdBase(int t) override { return 0x400 + 0x100 * (t & 0xFFFFFF); }
};
