#pragma once
// The numbered commands of the remote-instrument object: transfers of banks,
// single sounds, songs, global data, drum kits and arpeggio patterns
// (RemoteSynthTransferCommands.cpp), and the edits of the current sound, the
// kits, the patterns and the user scales that send what they changed
// (RemoteSynthEditCommands.cpp).
//
// Every command checks all its arguments before it touches the image or the
// instrument: a value outside what the image holds is refused with false and
// err untouched. A command that cannot run for another reason (a mode outside
// 0-4, protected memory, a preset pattern, a failed transfer) reports its code
// through err where it reports one, and false.

#include <climits>
#include <cstdint>
#include <string>

#include "sections/SoundRecords.h"
#include "synth/RemoteSynthImpl.h"

namespace Z52407 {

// The user arpeggio patterns follow the five presets; the user drum kits come
// before the preset ones.
inline constexpr int32_t kFirstUserPattern = 5;
inline constexpr int32_t kLastUserPattern = kFirstUserPattern + static_cast<int32_t>(layout::kUserArpPatternCount) - 1;
inline constexpr int32_t kLastUserKit = static_cast<int32_t>(layout::kUserDrumKitCount) - 1;

// Whether v lies in [low, high].
inline bool InRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// The command's own result codes beside the link's.
inline constexpr uint32_t kCmdResultProtected = 0xC0000002;      // memory protect is on
inline constexpr uint32_t kCmdResultBadMode = 0xC0000004;        // mode not 0-4
inline constexpr uint32_t kCmdResultPresetPattern = 0xC0000041;  // patterns 0-4 are presets
// A factory GM record (program or drum kit) whose values the editor does not
// know: it is neither copied into user memory nor sent.
inline constexpr uint32_t kCmdResultFactoryDataUnknown = 0xC0000042;

class CRemoteSynthCommands {
public:
  explicit CRemoteSynthCommands(CRemoteSynthImpl& synth);

  bool Exec(int32_t command, int32_t a, int32_t b, int32_t c, int32_t flags, uint32_t* err);

private:
  bool Run(int32_t command, int32_t a, int32_t b, int32_t c, int32_t flags, uint32_t* err);
  // Refuses a factory GM record, as a source or as the current program:
  // notes it for Exec's answer.
  bool RefusesFactoryRecord(bool factory);
  // Whether the command changes the current program and sends it.
  bool EditsCurrentProgram(int32_t command) const;
  // A transfer command's answer for an argument it refuses: false, err untouched.
  static constexpr int32_t kRefused = INT32_MIN;
  // The three sound families, as the sound mode names them.
  enum eFamily : int32_t { kCombi = 0, kProgram = 2, kSong = 4, kNoFamily = -1 };
  static eFamily FamilyOf(int32_t mode);

  // --- Transfers ---
  int32_t TransmitPart(int32_t mode, int32_t bank, int32_t index, int32_t flags);
  int32_t ReceivePart(int32_t mode, int32_t bank, int32_t index, int32_t flags);
  int32_t WriteCurrent(int32_t mode, int32_t bank, int32_t index);
  int32_t NewSong(int32_t song, int32_t flags);
  int32_t DeleteSong();
  int32_t GMInitialise();
  int32_t TransmitKits(int32_t kit, bool store);
  int32_t TransmitAndStoreKits(int32_t kit);
  int32_t ReceiveKits(int32_t kit);
  int32_t TransmitPatterns(int32_t pattern);
  int32_t ReceivePatterns(int32_t pattern);
  // Opens the progress window with a caption and a line of text.
  void Progress(const std::string& caption, const char* text);
  // The answers that requests brought in, stored in the image now.
  void TakeAnswers() { s.ApplyReceived(); }

  // --- Edits ---
  bool CopyOscillator(int32_t bank, int32_t program, int32_t from, int32_t to);
  bool SwapOscillators();
  bool CopyEG(int32_t bank, int32_t program, int32_t from, int32_t to);
  bool CopyLFO(int32_t bank, int32_t program, int32_t from, int32_t to);
  bool SwapLFOs(int32_t oscillator);
  bool CopyArpeggiator(int32_t kind, int32_t bank, int32_t index, int32_t flags);
  bool CopyEffects(int32_t kind, int32_t bank, int32_t index, int32_t flags, bool master);
  bool SwapInsertEffects(int32_t first, int32_t second);
  bool CopyCombiToSong(int32_t bank, int32_t index, int32_t options);
  bool InitialiseCombi();
  bool CopyProgramToTimbre(int32_t source, int32_t effects, int32_t timbre, int32_t flags);
  bool CopySong(int32_t song);
  bool CopyScale(int32_t source, int32_t key, int32_t destination);
  bool ResetControlAssigns(int32_t on);
  bool CopyDrumKit(int32_t kit);
  bool CopyKeys(int32_t first, int32_t last, int32_t to);
  bool SwapKeys(int32_t first, int32_t second);
  bool CopyPattern(int32_t pattern);
  bool InitialiseSteps(int32_t allTones);
  bool CopySteps(int32_t first, int32_t last, int32_t to);
  bool DeleteStep(int32_t pattern);
  bool InsertStep(int32_t pattern);
  bool RotateSteps(int32_t down);

  // A source sound of the copy commands: kind 0 program (bank, program), 1
  // combination (bank, position), 2 song; null for anything the image does
  // not hold, for an empty song and for a program of the GM banks, whose
  // values are not known.
  uint8_t* SourceSound(int32_t kind, int32_t bank, int32_t index);
  // The current sound of the sound mode; null in another mode.
  uint8_t* CurrentSound(eFamily* family);
  // Sends the current sound of the family and re-initialises its sections on
  // success, and also without an instrument when offlineToo; fxChanged
  // re-binds the effect-slot sections first.
  int32_t SendCurrent(eFamily family, bool fxChanged = false, bool offlineToo = false);
  int32_t SendKit(int32_t kit);
  int32_t SendPattern(int32_t pattern);
  // Copies an effect set into a slot of a sound record when the slot takes
  // its type; the slot's own length.
  static bool PutFX(uint8_t* record, eFamily family, int32_t slot, const CHUNK_FXSET* set);

  uint8_t* At(uint32_t offset) { return s.mImage->At(offset); }
  uint8_t* StoredCombi(int32_t bank, int32_t index);
  uint8_t* Kit(int32_t kit);
  uint8_t* Pattern(int32_t pattern);  // 5-644
  uint8_t SelectedSong();
  uint8_t CurrentTrack();
  int32_t SendSongSet(int32_t song, const void* records, uint32_t length, bool newSong);

  CRemoteSynthImpl& s;
  IRemoteMIDI& link;
  bool mFactoryRecordRefused = false;
};

}  // namespace Z52407
