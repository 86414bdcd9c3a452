#pragma once
// The instrument's four realtime knobs with their A and B assignments and a
// third page that reaches the arpeggiator: the knob values, the page shown,
// the controller messages the knobs send, the controllers that arrive from the
// instrument, and a per-timbre memory of knob values that the owner saves and
// restores with its sounds. In the combination and multi modes it also moves
// the timbres' volume, pan and sends for received controllers.
//
// Edits come from the main thread; OnRcvMIDICC and OnRcvMasterVolume run on
// the MIDI receive thread.

#include <cstdint>

#include "model/ISection.h"
#include "model/ISoundSection.h"
#include "model/SectionImplBaseT.h"

namespace Z52407 {

// Knob values per timbre or track: row r for timbre r, byte k for knob k + 1
// (0-3 knobs A, 4-7 knobs B): bits 0-6 the value, bit 7 set once moved.
struct RTCSTAT {
  uint8_t rows[16][8];
};
static_assert(sizeof(RTCSTAT) == 128);

extern const TABLEDESC TABLEDESC_RTCTL;

namespace rtc {
inline constexpr int32_t kPage = 0x8000;        // 0 A, 1 B, 2 C (arpeggiator)
inline constexpr int32_t kKnobA = 0x8001;       // to 0x8004
inline constexpr int32_t kKnobB = 0x8005;       // to 0x8008
inline constexpr int32_t kCurrentKnob = 0x8011;  // to 0x8014: knob k on the current page
inline constexpr int32_t kPanelSwitch = 0x8021;
inline constexpr int32_t kKnobCount = 4;
inline constexpr int32_t kAssignCount = 143;     // knob-B assigns 0-142
inline constexpr int32_t kMasterVolumeAssign = 5;
// Controllers of knobs 1A to 4A.
inline constexpr int32_t RTCKNOBTABLE_PAGEA_CC[kKnobCount] = {74, 71, 79, 72};
// The controller of each knob-B assign: -1 none (Off), -2 the master volume.
extern const int8_t* const RTCKNOBTABLE_PAGEB_CC;  // kAssignCount entries

// The ids the knobs reach in the sound section of each kind (program,
// combination, multi).
enum eSoundKind : int32_t { kSoundNone = -1, kSoundCombi = 0, kSoundProgram = 2, kSoundMulti = 4 };
struct SSoundKnobIds {
  int32_t page;          // the knob page the sound keeps
  int32_t panelSwitch;
  int32_t knobBAssign;   // knob 1B's assign; 2B-4B follow
  int32_t ifxSwitch;     // IFX1's on/off; IFX2-IFX5 follow
  int32_t mfxSwitch;     // MFX1's on/off; MFX2 follows
  int32_t tfxSwitch;
  int32_t tempo;
  int32_t arpKnob;       // what knobs 1 to 3 reach on the arpeggiator page
  int32_t arpControl;    // the first of the five arpeggiator controls
};
// Null for kSoundNone.
const SSoundKnobIds* SoundKnobIds(eSoundKind kind);
// The on/off switch of effect slot s (0-4 IFX, 5-6 MFX, 7 and up TFX).
int32_t EffectSwitchId(const SSoundKnobIds& ids, int32_t s);
// The sound kind of a mode: 0-1 combination, 2-3 program, 4 multi.
eSoundKind SoundKindOfMode(int32_t mode);
}  // namespace rtc

}  // namespace Z52407

class Z52407CRTCSectionImpl
    : public CSectionImplBaseT<Z52407CRTCSectionImpl, Z52407::ISection> {
public:
  // Links may be null while those sections do not exist; global: the section
  // with the arpeggiator controls' controller assignments.
  void Init(IHostProxy* host, Z52407::ISoundSection* progPlay, Z52407::ISoundSection* progEdit,
            Z52407::ISoundSection* combiPlay, Z52407::ISoundSection* multi,
            Z52407::ISection* global);

  bool GetParamDesc(int32_t id, SParamDesc* desc) const override;
  int32_t GetParamI(int32_t id) const override;
  int32_t PutParamIEx(int32_t id, int32_t value, uint32_t flags, eChgSource source) override;
  std::string PutParamSEx(int32_t id, const char* text, uint32_t flags,
                          eChgSource source) override;

  // The section and id that knob k (0-7) reaches on a page; null when the knob
  // reaches this section's own id (knobFlag set on pages 0 and 1) or nothing
  // (*id -1). Pages other than 0-2 leave *id as the caller set it.
  Z52407::ISection* GetTargetSectionAndPId(int32_t page, int32_t k, int32_t* id,
                                          bool knobFlag) const;
  int32_t PutParamIExByPanelMode(int32_t page, int32_t k, int32_t value, uint32_t flags,
                                 eChgSource source);

  // A controller message the instrument sent, or the host sends to it.
  void OnRcvMIDICC(uint8_t status, uint8_t controller, uint8_t value, eChgSource source);
  // A master volume the instrument reported, 0 to 0x3FFF.
  void OnRcvMasterVolume(uint32_t volume);
  // Arpeggiator control n (0-4) moved by a controller; false for another n
  // or a mode without arpeggiator.
  bool PutParamArpCtrl(int32_t n, int32_t value, eChgSource source);

  bool SaveStat(Z52407::RTCSTAT* stat) const;
  bool RestoreStat(const Z52407::RTCSTAT* stat, uint32_t flags);
  // Every knob back to its rest value.
  bool ResetStat(uint32_t flags);
  void ResetRTCKnobBValue(int32_t k, int32_t assign, uint32_t flags);
  static int32_t GetKnobBResetValue(int32_t assign);
  static int32_t GetCCResetValue(int32_t controller);
  // Whether a mode change should reset the knobs: a change to another mode
  // family, not counting visits to global or drum-kit mode. Remembers the
  // last mode process-wide.
  static bool CheckModeForReset(const Z52407::SModeChangeInfo* info);

  // The MIDI channel the knobs use: the current track's in Multi mode, else
  // the global channel.
  int32_t GetMIDIChannelHelper() const;
  int32_t GetMIDITrackHelper() const { return 0; }
  // Knob B k's assign in the current sound; 0 without one.
  int32_t GetCurKnobBAssign(int32_t k) const;

  // Hooks of the section template.
  void OnReinitialized(Z52407::SModeChangeInfo* info);
  bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const;

private:
  // The sound section of the current mode (by the sound mode in global mode).
  Z52407::ISoundSection* SoundSection() const;
  // Its kind, by the remote mode (the sound mode in global mode).
  Z52407::rtc::eSoundKind SoundKind() const;
  Z52407::ISoundSection* SoundOfKind(Z52407::rtc::eSoundKind kind) const;
  void SendControl(int32_t controller, int32_t value);
  void MarkMoved(int32_t knob, int32_t value);
  void OnRcvMIDICCToTimbres(uint8_t status, uint8_t controller, uint8_t value,
                            eChgSource source);
  void OnRcvMIDICCSub_PostIFXPan(uint8_t status, uint8_t value, Z52407::ISoundSection* sound,
                                 int32_t page, int32_t firstBus, int32_t firstPan);
  // The channel of timbre or track t of the sound (16 standing for the global
  // channel).
  int32_t TimbreChannel(Z52407::ISection* timbre, int32_t page) const;
  int32_t GlobalChannel() const;

  Z52407::ISoundSection* mProgPlay = nullptr;
  Z52407::ISoundSection* mProgEdit = nullptr;
  Z52407::ISoundSection* mCombiPlay = nullptr;
  Z52407::ISoundSection* mMulti = nullptr;
  Z52407::ISection* mGlobal = nullptr;
  uint8_t mRecord[17] = {};
  Z52407::RTCSTAT mStat = {};
};
