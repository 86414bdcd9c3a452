#pragma once
// The drum kit page: one key of one of the instrument's drum kits at a time,
// its velocity layers and, on two sub-pages, their sample parameters and
// the key's voice and mixer settings. Every control is bound to the edited
// key's parameter (key × 256 + p); a new key, typed, reported by the
// instrument or played while "Key Chase" is on, is taken on the next idle
// tick, the newest of those requested since the last.

#include "editor/pages/global/GlobalPageLayerBase.h"
#include "editor/shell/IMIDIReceiver.h"
#include "foundation/HfcCriticalSection.h"
#include "sections/IRemoteSynth.h"

#include <list>

class CGlobalDrumkitTabPageLayer;

class GlobalDrumKitLayer : public GlobalPageLayerBase, public IMIDIReceiver, public Z52407::IRemoteSynthMIDISink {
public:
  using GlobalPageLayerBase::CreateSublevelTab;
  static constexpr int kKeyFieldId = 0x100000;
  static constexpr int kKeyChaseId = 0x100001;
  static constexpr int kKeyDisplayId = 0x100002;
  static constexpr int kKitBoxId = 1;
  static constexpr int kAssignId = 3;
  static constexpr int kKitCount = 48;
  static constexpr int kKeyCount = 128;
  // The page layout forms of the two sub-pages.
  static constexpr int kSampleForm = 0x452;
  static constexpr int kVoiceMixerForm = 0x454;

  explicit GlobalDrumKitLayer(Z52407::IRemoteSynth* synth);
  // A page deleted without Destroy still leaves the instrument's MIDI.
  ~GlobalDrumKitLayer() override;

  bool Show(bool redraw) override;
  bool Hide(bool redraw) override;
  bool OnCreate() override;
  bool OnDestroy() override;
  void OnIdle(unsigned long ms) override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* text) override;
  void OnIdleRemoteSynthModeChanged(Z52407::IRemoteSynth* synth, int32_t mode) override;
  void OnIdleSectionReinitialized(Z52407::ISection* section) override;
  void OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) override;
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int mods) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  void OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) override;
  void OnRemoteSynthMIDIIn(Z52407::IRemoteSynth* synth, const void* bytes, uint32_t count) override;

  // Taken on the next idle tick; a key outside 0..127 is refused.
  void RequestChangeNote(int key);
  // The key edited from now on.
  void ChangeCurrentNote(int key);
  void ChangeSelectedDrumKit(int kit);

  CGlobalDrumkitTabPageLayer* TabPage(int index) const { return mTabPages[index]; }

private:
  void CreateMainControls();
  void CreateSampleControls(int xo, int yo, XEControlCreater* creater, const char* name, int idSwitch, int idList,
                            int idSample);
  void CreateSublevelTab();
  int CurrentKey();
  bool KeyChaseOn();

  bool mKitChangePending = false;
  int mPendingKit = 0;
  std::list<int> mRequestedKeys;
  CHfcCriticalSection mRequestLock;
  CGlobalDrumkitTabPageLayer* mTabPages[2] = {nullptr, nullptr};
  int mProgramKit = -1;
  bool mInstrumentTouched = false;
  bool mMIDISinkAdvised = false;
};
