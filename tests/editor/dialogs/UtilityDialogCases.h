#pragma once
// The nineteen utility dialogs as one table, for the tests that open them on
// their own and for those that open them from the main window's utility
// menu: each dialog's menu item, caption and command, the instrument state
// it is opened in, what the instrument receives and what is said when OK is
// pressed on the values the dialog opens with, and, for the copies that
// move a block, where the block comes from and lands.

#include "editor/dialogs/ArpPatternDialogs.h"
#include "editor/dialogs/CopyFromSoundDialogs.h"
#include "editor/dialogs/DrumKitDialogs.h"
#include "editor/dialogs/EffectCopyDialogs.h"
#include "editor/dialogs/GlobalSettingDialogs.h"
#include "editor/dialogs/ProgramPartCopyDialogs.h"
#include "editor/shell/MenuItemInfo.h"
#include "model/IGlobalArraySection.h"
#include "model/RemoteSynthLayout.h"
#include "sections/ProgramLayouts.h"
#include "tests/synth/RemoteSynthCommandTable.h"
#include "tests/synth/RemoteSynthFixture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dialogtest {

using Bytes = std::vector<uint8_t>;
using Messages = std::vector<std::string>;

// A block a copy moves with the dialog's opening values, by its offsets in
// the memory image; size 0 for a dialog that moves none.
struct SCopiedBlock {
  uint32_t from = 0;
  uint32_t to = 0;
  uint32_t size = 0;
};

struct SDialogCase {
  const char* file;  // of the reference image
  const char* caption;
  int32_t code;
  const MenuItemInfo* item;  // the utility-menu item that opens it
  eMode mode;                // the instrument's mode when the item is chosen
  std::function<UtilityCommandDialog*(Z52407::IRemoteSynth*, const char*)> make;
  Messages sent;     // on OK with the opening values
  const char* said;  // then; null for nothing
  SCopiedBlock copied;
};

// The state the cases open in: program B002 current, pattern 10 and kit 40
// selected, song 0 not empty.
inline constexpr Z52407::SSoundIndex kDialogCurrentSound{1, 2};
inline constexpr uint32_t kDialogCurrentPattern = 10;
inline constexpr uint32_t kDialogCurrentKit = 40;

namespace cases {

using namespace Z52407::layout;

template <class Dialog>
std::function<UtilityCommandDialog*(Z52407::IRemoteSynth*, const char*)> Plain() {
  return [](Z52407::IRemoteSynth* s, const char* caption) { return new Dialog(s, caption); };
}
template <class Dialog>
std::function<UtilityCommandDialog*(Z52407::IRemoteSynth*, const char*)> WithKind(int kind) {
  return [kind](Z52407::IRemoteSynth* s, const char* caption) { return new Dialog(s, kind, caption); };
}

// The program dialogs open on the current program and copy a block of the
// stored one onto the same block of the one being edited.
inline constexpr uint32_t kOscillatorPart = 640;
inline constexpr uint32_t kOscillator1 = kOscillatorPart + sizeof(Z52407::CHUNK_PROGCOMMON);
inline constexpr uint32_t kStoredCurrent =
    kProgramBankOffset + (kDialogCurrentSound.bank * kProgramsPerBank + kDialogCurrentSound.program) * kProgramSize;
constexpr SCopiedBlock ProgramBlock(uint32_t offset, uint32_t size) {
  return {kStoredCurrent + offset, kCurrentProgramOffset + offset, size};
}
// The kit copy starts at the number of the current sound: in Global mode
// that of the sound mode the cases before it leave, song 0 of multi mode.
// The pattern copy starts at the first user pattern (number 5, the first
// record).
inline constexpr SCopiedBlock kKitBlock{kDrumKitOffset, kDrumKitOffset + kDialogCurrentKit * kDrumKitSize,
                                        kDrumKitSize};
inline constexpr SCopiedBlock kPatternBlock{
    kArpPatternOffset, kArpPatternOffset + (kDialogCurrentPattern - 5) * kArpPatternSize, kArpPatternSize};

// The program copy opens on program A000 (the first bank, the number of the
// current combination, 0 here) with its arpeggiator into arpeggiator A: the
// four common bytes and the arpeggiator (bytes 624-639 of a program and of a
// combination) land on the current combination's.
inline constexpr uint32_t kArpSettings = 624;
inline constexpr uint32_t kArpSettingsSize = 16;
inline constexpr SCopiedBlock kProgramArpBlock{kProgramBankOffset + kArpSettings, kCurrentCombiOffset + kArpSettings,
                                               kArpSettingsSize};

using M = MenuItemInfo;

inline const SDialogCase kAll[] = {
    {"copy_osc.png", "Copy Oscillator", 6, &M::kMenuItemInfo_CopyOscillator, eModeProgPlay, Plain<CopyOSCBrowser>(),
     {"cur prog"}, nullptr, ProgramBlock(kOscillator1, sizeof(Z52407::CHUNK_SINGLEPCMOSC))},
    {"copy_eg.png", "Copy EG", 9, &M::kMenuItemInfo_CopyEG, eModeProgPlay, Plain<CopyEGBrowser>(),
     {"cur prog"}, nullptr,
     ProgramBlock(kOscillatorPart + Z52407::CHUNK_PROGCOMMON::kPitchEG, sizeof(Z52407::CHUNK_PITCHEG))},
    {"copy_lfo.png", "Copy LFO", 10, &M::kMenuItemInfo_CopyLFO, eModeProgPlay, Plain<CopyLFOBrowser>(),
     {"cur prog"}, nullptr,
     ProgramBlock(kOscillator1 + Z52407::CHUNK_SINGLEPCMOSC::kLFO1, sizeof(Z52407::CHUNK_LFO))},
    {"copy_arp.png", "Copy Arpreggiator", 13, &M::kMenuItemInfo_CopyArpeggiator, eModeCombiPlay,
     WithKind<CopyARPBrowserLayer>(1), {"cur combi"}, nullptr, {}},
    {"copy_ifx.png", "Copy Insert Effect", 14, &M::kMenuItemInfo_CopyInsertEffect, eModeProgPlay,
     WithKind<CopyIFXBrowserLayer>(1), {"cur prog"}, nullptr, {}},
    {"swap_ifx.png", "Swap Insert Effect", 15, &M::kMenuItemInfo_SwapInsertEffect, eModeProgPlay,
     WithKind<SwapIFXBrowserLayer>(1), {}, "Swap IFX Error!", {}},
    {"copy_mfx.png", "Copy Master/Total Effect", 16, &M::kMenuItemInfo_CopyMFXTFX, eModeProgPlay,
     WithKind<CopyMFXBrowserLayer>(1), {"cur prog"}, nullptr, {}},
    {"copy_from_combi.png", "Copy From Commbi", 17, &M::kMenuItemInfo_CopyFromCombi, eModeMulti,
     Plain<CopyFromCombiBrowser>(),
     {"dump songctrl -1 0", "dump songtimbre -1 0", "dump songevent -1 0", "cur song"}, nullptr, {}},
    {"copy_from_program.png", "Copy From Program", 19, &M::kMenuItemInfo_CopyFromProgram, eModeCombiPlay,
     Plain<CopyFromProgramBrowser>(), {"cur combi"}, nullptr, kProgramArpBlock},
    {"copy_from_song.png", "Copy From Song", 23, &M::kMenuItemInfo_CopyFromSong, eModeMulti,
     Plain<CopyFromSongBrowser>(), {}, "Copy From Song Error!", {}},
    {"copy_scale.png", "Copy Scale", 27, &M::kMenuItemInfo_CopyScale, eModeGlobal, Plain<CopyScaleBrowser>(),
     {}, nullptr, {}},
    {"reset_cc_assign.png", "Reset Controller MIDI Assign", 28, &M::kMenuItemInfo_ResetMIDICCAssign, eModeGlobal,
     Plain<ResetCCAsgnBrowser>(), {}, nullptr, {}},
    {"copy_drum_kit.png", "Copy Drum Kit", 32, &M::kMenuItemInfo_CopyDrumKit, eModeGlobal,
     WithKind<CopyDKITBrowserLayer>(1), {"dump kit 1 8"}, nullptr, kKitBlock},
    {"copy_key_setup.png", "Copy Key Setup", 33, &M::kMenuItemInfo_CopyKeySetup, eModeGlobal,
     WithKind<CopyKeySetupBrowser>(0), {}, nullptr, {}},
    {"swap_key_setup.png", "Swap Key Setup", 34, &M::kMenuItemInfo_SwapKeySetup, eModeGlobal,
     WithKind<SwapKeySetupBrowser>(0), {}, nullptr, {}},
    {"copy_arp_pattern.png", "Copy Arpeggio Pattern", 38, &M::kMenuItemInfo_CopyArpeggioPattern, eModeGlobal,
     WithKind<CopyArpPatternBrowserLayer>(1), {"dump pattern -1 5"}, nullptr, kPatternBlock},
    {"initialize_steps.png", "Initialize Steps", 39, &M::kMenuItemInfo_ArpEditInitializeSteps, eModeGlobal,
     WithKind<InitializeStepsBrowser>(0), {"dump pattern -1 5"}, nullptr, {}},
    {"copy_step.png", "Copy Step", 40, &M::kMenuItemInfo_ArpEditCopyStep, eModeGlobal,
     WithKind<ARPCopyStepsBrowser>(0), {}, "Copy Arpeggio Step Error!", {}},
    {"rotate_steps.png", "Rotate Steps", 43, &M::kMenuItemInfo_ArpEditRotateStep, eModeGlobal,
     WithKind<ARPRotateStepsBrowser>(0), {"dump pattern -1 5"}, nullptr, {}},
};

}  // namespace cases

inline const auto& kUtilityDialogs = cases::kAll;

// The instrument in the case's mode with the pattern and the kit the cases
// expect selected; the caller lets the editor hear of it.
inline void EnterDialogCase(CTestRemoteSynth& synth, const SDialogCase& d) {
  synth.SetMultiEmptyStat(0);
  synth.PutMode(d.mode);
  synth.GetArpPatterns()->Select(kDialogCurrentPattern, 0);
  synth.GetDrumKits()->Select(kDialogCurrentKit, 0);
}

// Gives the block the case copies bytes of its own, so that the copy shows;
// the bytes. Empty for a case that copies no block.
inline Bytes MarkCopiedBlock(CTestRemoteSynth& synth, const SDialogCase& d) {
  if (d.copied.size == 0) return {};
  uint8_t* from = synth.Image().At(d.copied.from);
  commandtable::Commands::Fill(from, d.copied.size, static_cast<uint8_t>(d.code * 7));
  return Bytes(from, from + d.copied.size);
}

// What the instrument received from message `first` on, each SysEx in short words.
inline Messages SentSince(RemoteSynthFixture& f, size_t first) {
  f.FlushShortMessages();
  Messages out;
  const auto received = f.instrument->Received();
  for (size_t i = first; i < received.size(); ++i) {
    const std::string text = commandtable::Describe(received[i]);
    if (!text.empty()) out.push_back(text);
  }
  return out;
}

}  // namespace dialogtest
