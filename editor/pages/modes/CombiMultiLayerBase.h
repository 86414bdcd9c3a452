#pragma once
// The base of the Combination and SEQ pages: sixteen timbres (Combination)
// or tracks (SEQ) on one page, each addressed by its own id base. The base
// lights each timbre's or track's number when a note arrives on its MIDI
// channel, marks the SEQ's current track and lets a click on a track number
// choose it, and calls the pages' UpdateControlStatus after every notice of
// the model and every Show.

#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/IMIDIReceiver.h"

#include <list>
#include <vector>

class CHfcControl;
class CHfcWindow;
class CPVQCtrlFlash;
class XEControlContainer;
class XEControlCreater;

class CombiMultiLayerBase : public EditTabPageLayerBase, public IMIDIReceiver {
public:
  static constexpr int kNumTracks = 16;
  static constexpr int kTracksPerHalf = 8;
  // The SEQ's current track, 0-15.
  static constexpr int kCurrentTrackId = 0x1F00;
  // Offset of a timbre's or track's MIDI channel: 0-15, and for a timbre 16
  // for the global channel.
  static constexpr int kChannelOffset = 4;
  static constexpr int kGlobalChannel = 16;

  // useTrackShiftLists: a click on a track number is looked up in the two
  // halves' lists of groups rather than in all the page's groups.
  CombiMultiLayerBase(Z52407::IRemoteSynth* synth, eMode mode, bool useTrackShiftLists);
  ~CombiMultiLayerBase() override;

  static constexpr const char* kBackgroundName = "Background_MainTab_Large";
  using CTabPageLayer::Create;
  // As a page of a mode tab: over the tabs' large page background; false
  // when the picture or the layer cannot be made.
  bool Create(CHfcWindow* window);

  bool Show(bool redraw) override;
  // Pages build their controls first and call this last: in SEQ mode the
  // page hears the SEQ's edit buffer (the current track) from now on.
  bool OnCreate() override;
  bool OnDestroy() override;
  void OnIdleSectionReinitialized(Z52407::ISection* section) override;
  // A click on a track number marks its group; on a SEQ page it also makes
  // that track the current one.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int mods) override;
  void OnRemoteSynthBankListChanged(Z52407::IRemoteSynth* synth, eMode mode,
                                    const Z52407::SSoundIndex& sound) override;
  void OnSectionParamChanged(Z52407::ISection* section, int32_t id) override;
  // Not queued: the track and status update happen at once.
  void OnRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth* synth, bool connected, bool flag) override;
  void OnRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth, const Z52407::SSoundIndex& sound) override;
  // A note-on lights the numbers of the timbres or tracks on its channel.
  void OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) override;

  // Enables, shows or hides controls by the model's state; nothing here.
  virtual void UpdateControlStatus() {}

  // The id of offset 0 of timbre or track t: 0x500 + 256 t in Combination,
  // 0x400 + 256 t in SEQ, 0 in any other mode. t is not limited.
  int GetBaseId(int t);
  int GetNumTracks() const;
  // The page's groups and single controls of timbres 1-8 (half 0) and 9-16
  // (half 1), in timbre order.
  void AddTrackShiftList(int half, XEControlContainer* container);
  void AddTrackShiftList(int half, CHfcControl* control);
  // Shows the groups and controls of one half and hides the other's.
  void TrackShift(int half);
  // In SEQ mode the group whose index is the current track becomes the
  // active one; nothing in other modes.
  void UpdateControlTrack();

  bool UsesTrackShiftLists() const { return mUseTrackShiftLists; }
  const std::vector<CPVQCtrlFlash*>& GetTrackIndicators() const { return mTrackIndicators; }

  // The small number light of timbre or track t at (x, y) of the group's
  // factory: added to the page and shown, listened to, listed in the group
  // and as the indicator of t. False when its picture is missing.
  bool CreateTrackNumbers(XEControlCreater* creater, XEControlContainer* group, int t, int x, int y);

protected:
  // The SEQ's edit buffer, which the page hears from OnCreate to OnDestroy.
  bool AdviseMultiSection();
  void UnadviseMultiSection();

  std::vector<CPVQCtrlFlash*> mTrackIndicators;                 // not owned
  std::list<XEControlContainer*> mTrackShiftContainers[2];      // not owned
  std::list<CHfcControl*> mTrackShiftControls[2];               // not owned
  bool mUseTrackShiftLists;

private:
  // The group the indicator lies in, made active; false when none holds it.
  bool ActivateIndicatorGroup(CHfcControl* indicator);

  Z52407::ISection* mMultiSection = nullptr;  // advised on; not owned
};
