// Transmit all (everything, what the software setup selects, or what a load
// changed) and receive all, with progress, cancel and resume.

#include <cstring>
#include <string>

#include "midilink/SysExMessages.h"
#include "synth/RemoteSynthImpl.h"

namespace Z52407 {

using namespace layout;

namespace {

// Moves the whole image to the instrument or back, block by block. The send entries differ in the
// SSendPlan they fill in; SendAll works through that plan and hands its result to EndSend, so the
// protection and the progress window are undone after a failure too. HandleReceiveAll requests the
// blocks in a fixed order and leaves the failed stage in the caller's resume number, from which a
// later call picks up. A failed transfer ends the run, except that a failed song transfer still
// lets the current program and combination go out. OnApplyAll announces a wholly changed image.
const char* const kProgramLabels[4] = {"PROGRAM A ", "PROGRAM B ", "PROGRAM C ", "PROGRAM D "};
const char* const kCombiLabels[3] = {"COMBI A ", "COMBI B ", "COMBI C "};
const char* const kKitLabels[2] = {"DRUMKIT INT ", "DRUMKIT USER "};
// Kits are numbered through both banks in the image: kits 0-31 in the first bank and 32-47 in the
// second, so the second dump starts at kDrumKitOffset + 32 * kDrumKitSize.
constexpr uint32_t kKitBankFirst[2] = {0, 32};
constexpr uint32_t kKitBankCount[2] = {32, 16};

// A null caption counts as empty, because building a std::string from a null pointer is undefined.
std::string Join(const char* prefix, const char* caption) {
  return std::string(prefix) + (caption ? caption : "");
}

}  // namespace

// Which blocks one transmission sends; filtered: the progress figures and
// waits of the filtered and the dirty-flag transmissions.
struct CRemoteSynthImpl::SSendPlan {
  // Left false, with every switch below left true, this is the full transmission; callers clear
  // what they do not want sent.
  bool filtered = false;
  bool global = true;
  bool programs = true;
  bool programBanks[4] = {true, true, true, true};
  bool combis = true;
  bool combiBanks[3] = {true, true, true};
  bool songs = true;
  bool currentProgram = true;
  bool currentCombi = true;
  bool kits = true;
  bool patterns = true;
};

bool CRemoteSynthImpl::SetupOn(int32_t id) const { return mSetup.GetParamI(id) != 0; }

int32_t CRemoteSynthImpl::HandleSendAll(CHUNK_REMOTESYNTH& image, const char* caption, bool write) {
  return SendAll(image, caption, write, SSendPlan{});
}

int32_t CRemoteSynthImpl::HandleSendAll_withSoftwareSetup(CHUNK_REMOTESYNTH& image,
                                                          const char* caption, bool write) {
  // The all switch overrides the single ones and takes the unfiltered path with its own waits.
  if (SetupOn(setup::kAllSw)) return HandleSendAll(image, caption, write);
  SSendPlan plan;
  // plan.global keeps its default here, so global data goes out whatever the switches say.
  plan.filtered = true;
  // The main switch covers the current program as well as the banks. With it off the bank switches
  // no longer matter, because SendAll tests plan.programs first.
  plan.programs = plan.currentProgram = SetupOn(setup::kProgSw);
  // The bank switches lie kBankStep ids apart: PROGRAM D is b = 3, so kProgASw + 3 * kBankStep.
  for (int32_t b = 0; b < 4; ++b) plan.programBanks[b] = SetupOn(setup::kProgASw + b * setup::kBankStep);
  plan.combis = plan.currentCombi = SetupOn(setup::kCombiSw);
  for (int32_t b = 0; b < 3; ++b) plan.combiBanks[b] = SetupOn(setup::kCombiASw + b * setup::kBankStep);
  plan.songs = SetupOn(setup::kMultiSw);
  plan.kits = SetupOn(setup::kDrumkitSw);
  plan.patterns = SetupOn(setup::kArpPatSw);
  return SendAll(image, caption, write, plan);
}

// plan.programs and plan.combis stay true here, so SendAll still changes mode for each of them and
// then skips every bank whose flag is clear.
int32_t CRemoteSynthImpl::HandleSendAll_withDirtyFlag(CHUNK_REMOTESYNTH& image,
                                                      const char* caption, bool write,
                                                      const CDirtyFlagSet& dirty) {
  SSendPlan plan;
  plan.filtered = true;
  plan.global = dirty.mGlobal;
  for (int32_t b = 0; b < 4; ++b) plan.programBanks[b] = dirty.mProgBanks[b];
  for (int32_t b = 0; b < 3; ++b) plan.combiBanks[b] = dirty.mCombiBanks[b];
  plan.songs = dirty.mSongBanks[0];
  plan.currentProgram = plan.currentCombi = dirty.mCurrent;
  plan.kits = dirty.mDrumKits;
  plan.patterns = dirty.mArpPatterns;
  return SendAll(image, caption, write, plan);
}

// A failed block returns from the inner lambda only, so the closing mode change and EndSend run on
// every path. Keep new early exits inside the lambda.
int32_t CRemoteSynthImpl::SendAll(CHUNK_REMOTESYNTH& image, const char* caption, bool write,
                                  const SSendPlan& plan) {
  IRemoteMIDI& link = *mLink;
  // Stays on until EndSend switches it off again.
  SetDumpProgramChangeProtect(true);
  const bool activated = link.UIActivate();
  link.SendModeAndStateReq();
  // The selections and programKnown are read before anything is sent, so the program changes
  // further down use the state at the start even if the image changes during the transfers.
  const uint8_t program[2] = {image.At(kProgramSelectionOffset)[0], image.At(kProgramSelectionOffset)[1]};
  const uint8_t combi[2] = {image.At(kCombiSelectionOffset)[0], image.At(kCombiSelectionOffset)[1]};
  const bool programKnown = KnowsCurrentProgram(image);
  link.UIWait(10);
  // Without an answer the image keeps its state byte. Otherwise the answer's byte 3 goes into the
  // global block now, ahead of the global dump that carries it.
  if (const MODEANDSTATE* state = link.GetModeAndState()) {
    image.At(kGlobalOffset)[kGlobalStateByte] = reinterpret_cast<const uint8_t*>(state)[3];
  }

  int32_t r = 0;
  int32_t songResult = 0;
  const bool f = plan.filtered;
  [&] {
    if (plan.global) {
      link.UIConfigure(caption, 1000, f ? 50 : 1000, 0);
      link.UIProgress(50, f ? 0 : 50, "GLOBAL");
      r = link.SendGlobalDump(image.At(kGlobalOffset), kGlobalSize);
      // A filtered run waits 1000 even when the dump failed; a full run waits 100, and only after
      // a success.
      if (f || !LinkFailed(r)) link.UIWait(f ? 1000 : 100);
      if (LinkFailed(r)) return;
    }
    if (plan.programs) {
      link.SendModeChange(eModeProgPlay);
      if (!f) link.UIWait(100);
      for (int32_t b = 0; b < 4; ++b) {
        if (!plan.programBanks[b]) continue;
        link.UIConfigure(Join(kProgramLabels[b], caption).c_str(), 1000, 1000, 0);
        link.UIProgress(200, 200, kProgramLabels[b]);
        r = link.SendProgDump(static_cast<eBankID>(b), -1,
                              image.At(kProgramBankOffset + b * kProgramBankSize), kProgramBankSize, write);
        if (LinkFailed(r)) return;
        link.UIWait(100);
      }
    }
    if (plan.combis) {
      link.SendModeChange(eModeCombiPlay);
      if (!f) link.UIWait(100);
      for (int32_t b = 0; b < 3; ++b) {
        if (!plan.combiBanks[b]) continue;
        link.UIConfigure(Join(kCombiLabels[b], caption).c_str(), 1000, 1000, 0);
        link.UIProgress(f ? 200 : 400, f ? 200 : 400, kCombiLabels[b]);
        r = link.SendCombiDump(static_cast<eBankID>(b), -1,
                               image.At(kCombiBankOffset + b * kCombiBankSize), kCombiBankSize, write);
        if (LinkFailed(r)) return;
        link.UIWait(100);
      }
    }
    // A failure does not stop the run here. The result is kept apart because the current program
    // and combination, sent next, overwrite r.
    if (plan.songs) songResult = r = SendSongs(image, caption, f);
    if (plan.currentProgram) {
      link.SendModeChange(eModeProgPlay);
      Pause(mSoundMode == eModeMulti ? 1500 : 1000);
      // The program change comes before the dump: it makes the instrument load the stored program,
      // which would otherwise replace the edited values just sent.
      link.SendProgramChange(static_cast<eBankID>(program[0]), program[1]);
      // The program change has selected a GM program whose values we do not
      // know on the instrument; its own values stay there.
      if (programKnown) {
        link.UIConfigure(caption, 100, 100, 0);
        link.UIProgress(10, 10, "CURRENT PROGRAM");
        link.UIWait(200);
        r = link.SendCurProgDump(image.At(kCurrentProgramOffset), kProgramSize);
        Pause(100);
        if (LinkFailed(r)) return;
      }
    }
    if (plan.currentCombi) {
      link.SendModeChange(eModeCombiPlay);
      Pause(f && mSoundMode == eModeMulti ? 1500 : 200);
      link.SendProgramChange(static_cast<eBankID>(combi[0]), combi[1]);
      link.UIConfigure(caption, 1000, f ? 10 : 1000, f ? 660 : 0);
      link.UIProgress(10, 10, "CURRENT COMBINATION");
      link.UIWait(300);
      r = link.SendCurCombiDump(image.At(kCurrentCombiOffset), kCombiSize);
      Pause(100);
    }
    // A song failure wins over a later success, so it is the result reported and the kits and
    // patterns are not sent.
    if (LinkFailed(songResult)) r = songResult;
    if (LinkFailed(r)) return;
    if (plan.kits) {
      for (int32_t b = 0; b < 2; ++b) {
        link.UIConfigure(Join(kKitLabels[b], caption).c_str(), 1000, 1000, 0);
        link.UIProgress(200, 200, kKitLabels[b]);
        r = link.SendDrumkitDump(static_cast<eBankID>(b), -1,
                                 image.At(kDrumKitOffset + kKitBankFirst[b] * kDrumKitSize),
                                 kKitBankCount[b] * kDrumKitSize, write);
        if (LinkFailed(r)) return;
        link.UIWait(100);
      }
    }
    if (plan.patterns) {
      link.UIConfigure(Join("USER ARPEGGIO ", caption).c_str(), 1000, 1000, 0);
      link.UIProgress(200, 200, "USER ARPEGGIO");
      r = link.SendArpPatternDump(-1, image.At(kArpPatternOffset), kArpPatternBytes, write);
      if (f || !LinkFailed(r)) link.UIWait(100);
    }
  }();

  Pause(200);
  // The blocks above have moved the instrument through several modes; this puts it back into the
  // image's mode, with a pause on either side.
  link.SendModeChange(image.Mode());
  Pause(300);
  return EndSend(activated, r);
}

// Undoes what SendAll set up, after success and failure alike, and passes r through unchanged. The
// window is closed only if SendAll's own UIActivate returned true.
int32_t CRemoteSynthImpl::EndSend(bool activated, int32_t r) {
  IRemoteMIDI& link = *mLink;
  SetDumpProgramChangeProtect(false);
  if (activated) link.UIDeactivate();
  ApplyReceived();
  // An instrument unplugged on the way takes the connection with it.
  if (LinkFailed(r) && mConnected && !link.InstrumentPresent()) Disconnect();
  return r;
}

// Sends the whole song bank, then asks the instrument to store the current song's timbres. The
// current timbres are merged into the selected song's record first, so the bank carries the latest
// edits. The starting sound mode is restored after a failure as well.
int32_t CRemoteSynthImpl::SendSongs(CHUNK_REMOTESYNTH& image, const char* caption, bool filtered) {
  IRemoteMIDI& link = *mLink;
  const eMode soundMode = mSoundMode;
  // The remainder keeps the index inside the song bank: a selection byte equal to kSongCount
  // becomes song 0.
  const uint8_t song = image.At(kSongSelectionOffset)[kSelectionProgram] % layout::kSongCount;
  uint8_t* record = image.Song(song);
  std::memcpy(record, image.At(kCurrentSongTimbresOffset), kSongTimbreSetSize);
  // Only the low four bits give the track, 0-15: a byte of 0x13 means track 3.
  mMulti.PutParamIEx(CMultiSectionImpl::kIdCurrentTrack, record[kSongTrack] & 0x0F, 0, eChgSourceEditor);
  link.SendModeChange(eModeMulti);
  if (filtered) Pause(200);
  link.UIConfigure(Join("SEQ ", caption).c_str(), 1000, filtered ? 100 : 1000, filtered ? 670 : 0);
  link.UIProgress(100, 100, filtered ? "SONG" : "SEQ");
  if (!filtered) Pause(600);
  int32_t r = link.SendSongSetDump(-1, image.Song(0), kSongBankBytes, mSongControl.data(),
                                   static_cast<uint32_t>(mSongControl.size()), MINIMUM_SEQEVENT,
                                   sizeof MINIMUM_SEQEVENT, false);
  if (filtered) Pause(100);
  if (!LinkFailed(r)) {
    if (!filtered) Pause(100);
    // The store request below names no song, so the song is selected first.
    link.SendProgramChange(eBankA, song);
    Pause(100);
    r = link.SendCurSongTimbreStoreReq();
    Pause(100);
  }
  link.SendModeChange(soundMode);
  Pause(soundMode == eModeMulti ? 1000 : 200);
  return r;
}

// resumePoint must not be null. It gives the stage to start from and, after a failure, receives
// the stage that failed: 0-3 program banks, 4 current program, 5-7 combination banks, 8 current
// combination, 9 songs, 10 current song, 11-12 kit banks, 13 patterns. Global data is requested on
// each call. With 6, for example, the programs are skipped and the run goes on from COMBI B to the
// end.
int32_t CRemoteSynthImpl::HandleReceiveAll(const char* caption, int32_t* resumePoint,
                                           bool useFilter) {
  IRemoteMIDI& link = *mLink;
  // With the all switch on, the single switches are ignored, as if no filter had been asked for.
  const bool filter = useFilter && !SetupOn(setup::kAllSw);
  auto on = [&](int32_t id) { return !filter || SetupOn(id); };
  int32_t& resume = *resumePoint;
  int32_t r = 0;
  // Each request, then what it brought into the image.
  auto request = [&](int32_t result) {
    // The link request is this lambda's argument and has already run, so ApplyReceived follows a
    // failed request too, before the result is tested.
    ApplyReceived();
    r = result;
    if (!LinkFailed(r)) link.UIWait(100);
    return !LinkFailed(r);
  };

  const bool activated = link.UIActivate();
  link.UIWait(200);
  [&] {
    link.UIConfigure(caption, 1000, 1000, 0);
    link.UIProgress(50, 50, "GLOBAL");
    if (!request(link.SendGlobalDumpReq())) {
      resume = 0;
      return;
    }
    if (on(setup::kProgSw)) {
      if (resume >= 0 && resume <= 3) {
        const int32_t first = resume;
        // Zero opens all later stages. With resume 2, first becomes 2, PROGRAM C and D are
        // requested, and the test for the current program then passes; left at 2, it would be
        // skipped.
        resume = 0;
        for (int32_t b = first; b < 4; ++b) {
          if (!on(setup::kProgASw + b * setup::kBankStep)) continue;
          link.UIConfigure(Join(kProgramLabels[b], caption).c_str(), 1000, 1000, 0);
          link.UIProgress(200, 200, kProgramLabels[b]);
          if (!request(link.SendProgDumpReq(static_cast<eBankID>(b), -1))) {
            resume = b;
            return;
          }
        }
      }
      if (resume == 0 || resume == 4) {
        resume = 0;
        link.UIConfigure(caption, 1000, 1000, 0);
        link.UIProgress(100, 100, "CURRENT PROGRAM");
        if (!request(link.SendCurProgDumpReq())) {
          resume = 4;
          return;
        }
      }
    }
    if (on(setup::kCombiSw)) {
      if (resume >= 0 && resume <= 7) {
        // A number below 5 starts at the first bank; 6 gives 6 - 5 = 1, COMBI B.
        const int32_t first = resume >= 5 ? resume - 5 : 0;
        resume = 0;
        for (int32_t b = first; b < 3; ++b) {
          if (!on(setup::kCombiASw + b * setup::kBankStep)) continue;
          link.UIConfigure(Join(kCombiLabels[b], caption).c_str(), 1000, 1000, 0);
          link.UIProgress(200, 200, kCombiLabels[b]);
          if (!request(link.SendCombiDumpReq(static_cast<eBankID>(b), -1))) {
            resume = b + 5;
            return;
          }
        }
      }
      if (resume == 0 || resume == 8) {
        resume = 0;
        link.UIProgress(100, 100, "CURRENT COMBINATION");
        if (!request(link.SendCurCombiDumpReq())) {
          resume = 8;
          return;
        }
      }
    }
    if (on(setup::kMultiSw)) {
      if (resume == 0 || resume == 9) {
        resume = 0;
        link.UIConfigure(Join("SEQ ", caption).c_str(), 1000, 1000, 0);
        link.UIProgress(100, 100, "SEQ");
        // Songs the instrument does not report stay empty.
        ClearMultiEmptyStat(-1);
        if (!request(link.SendSongTimbreCtrlDumpReq(-1))) {
          resume = 9;
          return;
        }
      }
      if (resume == 0 || resume == 10) {
        resume = 0;
        link.UIProgress(10, 10, "CURRENT SONG");
        if (!request(link.SendCurSongTimbreDumpReq())) {
          resume = 10;
          return;
        }
      }
    }
    if (on(setup::kDrumkitSw) && resume >= 0 && resume <= 12) {
      // 12 gives 1, so only the user kits are requested again. 13 fails the range test above and
      // goes straight on to the patterns.
      const int32_t first = resume >= 11 ? resume - 11 : 0;
      resume = 0;
      for (int32_t b = first; b < 2; ++b) {
        link.UIConfigure(Join(kKitLabels[b], caption).c_str(), 1000, 1000, 0);
        link.UIProgress(200, 200, kKitLabels[b]);
        if (!request(link.SendDrumkitDumpReq(static_cast<eBankID>(b), -1))) {
          resume = b + 11;
          return;
        }
      }
    }
    if (on(setup::kArpPatSw)) {
      resume = 0;
      link.UIConfigure(Join("USER ARPEGGIO ", caption).c_str(), 1000, 1000, 0);
      link.UIProgress(10, 10, "USER ARPEGGIO");
      if (!request(link.SendArpPatternDumpReq(-1))) resume = 13;
    }
  }();
  if (activated) link.UIDeactivate();
  return r;
}

// Solo is reset and the sections are reinitialised before the notices are posted, so a listener
// that reads a section on a notice finds it already refreshed.
void CRemoteSynthImpl::OnApplyAll() {
  mProgPlay.InitSolo();
  mCombi.InitSolo();
  mMulti.InitSolo();
  mGlobal.OnReinitialized(nullptr);
  mDrumKit.OnReinitialized(nullptr);
  mArpPattern.APATUpdateSel();
  mProgPlay.OnReinitialized(nullptr);
  mProgEdit.OnReinitialized(nullptr);
  mCombi.OnReinitialized(nullptr);
  mMulti.OnReinitialized(nullptr);
  // Packed like the notices in WriteCurrent: mode from bit 16 up, bank in bits 8-15, index in bits
  // 0-7. These three carry modes 2, 0 and 4, with 0xFF in both lower bytes.
  Post(eNoticeBankList, 0x2FFFF);
  Post(eNoticeBankList, 0xFFFF);
  Post(eNoticeBankList, 0x4FFFF);
  Post(eNoticeMode, mImage->Mode());
  const SSoundIndex sound = GetCurSound(true);
  // Bank 2, program 5 is posted as 2 << 8 | 5 = 517.
  Post(eNoticeCurSound, sound.bank << 8 | sound.program);
  mLink->OnModeChanged();
}

}  // namespace Z52407
