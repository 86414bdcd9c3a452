// Loading and saving the image: the host's chunk, data files of every kind,
// PCG files and the auto-load file. A load goes into a copy of the image;
// what it brought is transmitted to a connected instrument first, and only
// then does the copy replace what the image held. A load that fails, or whose
// transmission fails, leaves the image, the selections and the modes as they
// were. A save writes from the image without changing any of its bytes.

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "persist/PersistStream.h"
#include "sections/ImageRecordTables.h"
#include "platform/RunLoop.h"
#include "synth/RemoteSynthImpl.h"

namespace Z52407 {

using namespace layout;

namespace {

const char* const kTransmitting = "Transmitting...";
const char* const kTransmissionFailed = "the data could not be transmitted to the instrument";
// The longest auto-load path the setup's field holds.
constexpr size_t kLongestAutoLoadPath = 256;
constexpr uint8_t kSoundModeOf[5] = {eModeCombiPlay, eModeCombiPlay, eModeProgPlay, eModeProgPlay, eModeMulti};

bool IsUserProgramBank(uint32_t bank) { return bank < kUserProgramBankCount; }

// Opens a data file for a load; false, with the reason, when it cannot be read.
bool OpenForLoad(const char* path, std::ifstream& in, std::string& reason) {
  if (path) in.open(path, std::ios::binary);
  if (in.is_open()) return true;
  reason = kLoadErrorCannotOpen;
  return false;
}

}  // namespace

// One load in progress: the copy it fills and what was asked of it.
struct CRemoteSynthImpl::SLoad {
  std::unique_ptr<CHUNK_REMOTESYNTH> candidate;
  PERSISTPARAMS params{};
  const CDirtyFlagSet* dirty = nullptr;
  bool transmit = false;
  bool fromHost = false;

  uint8_t* At(uint32_t offset) { return candidate->At(offset); }
};

bool CRemoteSynthImpl::ReadStream(std::istream& in, uint32_t index, bool asFile, SLoad& load, CDirtyFlagSet& dirty) {
  load.candidate = std::make_unique<CHUNK_REMOTESYNTH>(*mImage);
  load.params.type = FTYPE_NONE;
  load.params.index = index;
  load.params.image = load.candidate.get();
  // The host reads back the blocks of its chunk as it gave them.
  if (!asFile) load.params.packedBlocks = &mPackedBlocks;
  mSetup.BuildFilter(&load.params.filter);
  mRtc.SaveStat(&load.params.rtcState);
  // An empty or unrecognised stream is refused here, with nothing changed
  // (the flags of what it changed are the caller's only once it is taken).
  CDirtyFlagSet read;
  if (!PersistLoadStream(in, mModelId, &load.params, read, &mLastLoadError)) return false;
  // A file whose values lie outside what their parameters hold is none the
  // instrument made (a damaged file, or one made elsewhere) and is not sent
  // to it. A host's chunk is what the host kept of the instrument's data:
  // taken as it came, so that its song is never lost.
  if (asFile) {
    const auto* image = reinterpret_cast<const uint8_t*>(load.candidate.get());
    for (const CDirtyFlagSet::SSpan& span : read.mStored) {
      std::string fault = FirstValueOutsideItsRange(image, span.offset, span.length, mModelId);
      if (!fault.empty()) {
        mLastLoadError = std::move(fault);
        return false;
      }
    }
  }
  dirty = read;
  return true;
}

bool CRemoteSynthImpl::StreamLoads(std::istream& in, bool asFile) {
  SLoad load;
  CDirtyFlagSet dirty;
  return ReadStream(in, 0, asFile, load, dirty);
}

// A host's bank as it was read: the candidate and which of its blocks the
// stream stored.
struct CRemoteSynthImpl::SKeptLoad {
  SLoad load;
  CDirtyFlagSet read;
};

void CRemoteSynthImpl::SKeptLoadDelete::operator()(SKeptLoad* kept) const { delete kept; }

bool CRemoteSynthImpl::KeepHostBank(std::istream& in) {
  std::unique_ptr<SKeptLoad, SKeptLoadDelete> kept(new SKeptLoad);
  if (!ReadStream(in, 0, false, kept->load, kept->read)) return false;
  mKeptHostBank = std::move(kept);
  return true;
}

bool CRemoteSynthImpl::RecallKeptHostBank(bool asRecall, bool) {
  if (!mKeptHostBank) return false;
  // Taken as a recall, the bank is the caller's no more: one the host gives
  // while it is sent waits anew.
  std::unique_ptr<SKeptLoad, SKeptLoadDelete> taken;
  if (asRecall) taken = std::move(mKeptHostBank);
  const SKeptLoad& kept = asRecall ? *taken : *mKeptHostBank;
  // What the stream stored, over what the image holds now (a connection may
  // have received the instrument's data since): the same as reading it again.
  // A PCG file lists no blocks and is taken whole, as it was read.
  SLoad load;
  load.candidate = std::make_unique<CHUNK_REMOTESYNTH>(kept.load.params.type == FTYPE_PCG ? *kept.load.candidate
                                                                                         : *mImage);
  for (const CDirtyFlagSet::SSpan& span : kept.read.mStored) {
    std::memcpy(load.At(span.offset), kept.load.candidate->At(span.offset), span.length);
  }
  load.params = kept.load.params;
  load.params.image = load.candidate.get();
  CDirtyFlagSet dirty = kept.read;
  const bool send = asRecall && mConnected && !mNowInitializing;
  const bool loaded = TakeLoad(load, !send, true, dirty);
  if (send) {
    // Said as a recall's failure is: the user reads it until a bank of the
    // host's reaches the instrument whole.
    mRecallFailed = mRecallFailed || !loaded;
    mHostDataMissing = loaded ? "" : kHostBankMissing;
  }
  if (!loaded) return false;
  if (asRecall && !send && !dirty.mStored.empty()) KeepSong(dirty);
  return true;
}

void CRemoteSynthImpl::HoldImage() {
  mHeldImage = std::make_unique<SHeldImage>(SHeldImage{std::make_unique<CHUNK_REMOTESYNTH>(*mImage), mVirtualMode,
                                                       mSoundMode, mCurrentProgramKnown.load(), mRecallStat});
  mRtc.SaveStat(&mHeldImage->rtc);
}

void CRemoteSynthImpl::RestoreHeldImage() {
  if (!mHeldImage) return;
  const std::unique_ptr<SHeldImage> held = std::move(mHeldImage);
  {
    std::lock_guard<std::recursive_mutex> lock(mModelLock);
    *mImage = *held->image;
    mVirtualMode = held->virtualMode;
    mSoundMode = held->soundMode;
    mCurrentProgramKnown = held->currentProgramKnown;
    mRecallStat = held->recallStat;
  }
  OnApplyAll();
  mRtc.RestoreStat(&held->rtc, 0);
}

bool CRemoteSynthImpl::LoadStream(std::istream& in, uint32_t index, bool noTransmit, bool fromHost,
                                  CDirtyFlagSet& dirty) {
  SLoad load;
  if (!ReadStream(in, index, !fromHost, load, dirty)) return false;
  return TakeLoad(load, noTransmit, fromHost, dirty);
}

bool CRemoteSynthImpl::TakeLoad(SLoad& load, bool noTransmit, bool fromHost, CDirtyFlagSet& dirty) {
  load.dirty = &dirty;
  load.transmit = mConnected && !noTransmit;
  load.fromHost = fromHost;
  bool taken = false;
  switch (load.params.type) {
    case FTYPE_ALLDATA:
    case FTYPE_FILTERED:
    case FTYPE_PCG: taken = LoadWholeImage(load); break;
    default: {
      // A host's sound goes out with the progress window shown, as its bank
      // does: the link is then the transfer's, and a sound the host selects
      // meanwhile goes into the image, to be selected after it.
      const bool shown = load.transmit && load.fromHost && platform::IsMainThread() && mLink->UIActivate();
      if (shown) mLink->UIConfigure(kTransmitting, 1000, 1000, 0);
      taken = LoadPart(load);
      if (shown) mLink->UIDeactivate();
      break;
    }
  }
  if (!taken) mLastLoadError = kTransmissionFailed;
  return taken;
}

bool CRemoteSynthImpl::LoadWholeImage(SLoad& load) {
  CHUNK_REMOTESYNTH& candidate = *load.candidate;
  const FTYPE type = load.params.type;
  const bool filtered = type == FTYPE_FILTERED;
  const bool live = mConnected && !mNowInitializing;

  // Selections and the mode come from the file: each must name something
  // that exists before anything reads or sends it.
  if (candidate.Mode() > eModeMulti) candidate.Mode() = eModeCombiPlay;
  uint8_t* program = load.At(kProgramSelectionOffset);
  const eBankID programBank = static_cast<eBankID>(program[kSelectionBank]);
  if (filtered && !live ? programBank > eBankGd : !IsEnableProgramChangeBank(eModeProgPlay, programBank))
    program[kSelectionBank] = eBankA;
  program[kSelectionProgram] &= 0x7F;
  uint8_t* combi = load.At(kCombiSelectionOffset);
  if (combi[kSelectionBank] >= kUserCombiBankCount) combi[kSelectionBank] = 0;
  combi[kSelectionProgram] &= 0x7F;
  uint8_t* song = load.At(kSongSelectionOffset);
  song[kSelectionProgram] &= 0x7F;
  song[kSelectionTrack] &= 0x0F;

  if (type == FTYPE_PCG) {
    // A PCG file holds no current sounds: they follow the selections.
    const eBankID bank = static_cast<eBankID>(program[kSelectionBank]);
    const CHUNK_PROG* stored = IsUserProgramBank(bank)
                                   ? GetProgramFromBuffer(&candidate, bank, program[kSelectionProgram])
                                   : GetProgramFromStorage(bank, program[kSelectionProgram]);
    if (stored) std::memcpy(load.At(kCurrentProgramOffset), stored, kProgramSize);
    std::memcpy(load.At(kCurrentCombiOffset),
                load.At(kCombiBankOffset + combi[kSelectionBank] * kCombiBankSize +
                        combi[kSelectionProgram] * kCombiSize),
                kCombiSize);
  }

  // A GM program's placeholder, saved or taken from the factory records, is
  // not sent: the transmission selects the program instead.
  bool currentProgramKnown = KnowsCurrentProgram(candidate);
  bool transmitted = false;
  if (load.transmit && load.fromHost) {
    // A host's song sends only what the instrument lacks of it, and the
    // image, which follows the instrument, takes only what was sent.
    if (!mNowInitializing) {
      const auto sent = std::make_unique<CHUNK_REMOTESYNTH>(*mImage);
      if (LinkFailed(SendSongDifferences(candidate, load.dirty->mStored, *sent))) return false;
      currentProgramKnown = KnowsCurrentProgram(*sent);
      candidate = *sent;
      transmitted = true;
    }
  } else if (load.transmit && !filtered) {
    if (LinkFailed(HandleSendAll_withDirtyFlag(candidate, kTransmitting, true, *load.dirty))) return false;
    transmitted = true;
  } else if (load.transmit && !mNowInitializing) {
    if (LinkFailed(HandleSendAll_withSoftwareSetup(candidate, kTransmitting, false))) return false;
    transmitted = true;
  }

  AdoptWholeImage(candidate);
  mCurrentProgramKnown = currentProgramKnown;
  OnApplyAll();
  if (mVirtualMode != eModeMulti) mRtc.RestoreStat(&load.params.rtcState, 255);
  if (!transmitted) mRecallStat = load.params.rtcState;
  return true;
}

void CRemoteSynthImpl::AdoptWholeImage(const CHUNK_REMOTESYNTH& image) {
  std::lock_guard<std::recursive_mutex> lock(mModelLock);
  *mImage = image;
  uint8_t& mode = mImage->Mode();
  if (mode == eModeProgEdit) mode = eModeProgPlay;
  if (mode == eModeCombiEdit) mode = eModeCombiPlay;
  mVirtualMode = static_cast<eMode>(mode);
  mSoundMode = static_cast<eMode>(kSoundModeOf[mode]);
}

bool CRemoteSynthImpl::LoadPart(SLoad& load) {
  IRemoteMIDI& link = *mLink;
  const uint32_t index = load.params.index;
  const bool store = true;
  int32_t r = 0;
  // Copies what the load brought from the candidate into the image.
  auto adopt = [&](uint32_t offset, uint32_t size) {
    std::lock_guard<std::recursive_mutex> lock(mModelLock);
    std::memcpy(mImage->At(offset), load.At(offset), size);
  };
  auto curSound = [&] {
    const SSoundIndex sound = GetCurSound(true);
    Post(eNoticeCurSound, sound.bank << 8 | sound.program);
  };

  switch (load.params.type) {
    case FTYPE_ALLPROG:
      if (load.transmit) r = link.SendProgDump(eBankNone, -1, load.At(kProgramBankOffset), kProgramBankBytes, store);
      if (LinkFailed(r)) return false;
      adopt(kProgramBankOffset, kProgramBankBytes);
      ReloadCurrentProgram();
      Post(eNoticeBankList, 0x2FFFF);
      curSound();
      return true;

    case FTYPE_ALLCOMBI:
      if (load.transmit) r = link.SendCombiDump(eBankNone, -1, load.At(kCombiBankOffset), kCombiBankBytes, store);
      if (LinkFailed(r)) return false;
      adopt(kCombiBankOffset, kCombiBankBytes);
      ReloadCurrentCombi();
      Post(eNoticeBankList, 0xFFFF);
      curSound();
      return true;

    case FTYPE_ALLSONG: {
      if (load.transmit && LinkFailed(SendLoadedSongs(*load.candidate))) return false;
      adopt(kSongBankOffset, kSongBankBytes);
      {
        std::lock_guard<std::recursive_mutex> lock(mModelLock);
        // The transmission may have moved to a song that is in use.
        SongSelection()[kSelectionProgram] = load.At(kSongSelectionOffset)[kSelectionProgram];
        const uint8_t* song = mImage->Song(SongSelection()[kSelectionProgram] % kSongCount);
        std::memcpy(mImage->At(kCurrentSongTimbresOffset), song, kSongTimbreSetSize);
        mMulti.PutParamIEx(CMultiSectionImpl::kIdCurrentTrack, song[kSongTrack] & 0x0F, 0, eChgSourceEditor);
      }
      mMulti.InitSolo();
      mMulti.OnReinitialized(nullptr);
      Post(eNoticeBankList, 0x4FFFF);
      curSound();
      return true;
    }

    case FTYPE_BANKPROG: {
      const uint32_t offset = kProgramBankOffset + index * kProgramBankSize;
      if (load.transmit) r = link.SendProgDump(static_cast<eBankID>(index), -1, load.At(offset), kProgramBankSize, store);
      if (LinkFailed(r)) return false;
      adopt(offset, kProgramBankSize);
      if (ProgramSelection()[kSelectionBank] == index) ReloadCurrentProgram();
      Post(eNoticeBankList, 0x200FF | static_cast<int32_t>(index << 8));
      curSound();
      return true;
    }

    case FTYPE_BANKCOMBI: {
      const uint32_t offset = kCombiBankOffset + index * kCombiBankSize;
      if (load.transmit) r = link.SendCombiDump(static_cast<eBankID>(index), -1, load.At(offset), kCombiBankSize, store);
      if (LinkFailed(r)) return false;
      adopt(offset, kCombiBankSize);
      if (CombiSelection()[kSelectionBank] == index) ReloadCurrentCombi();
      Post(eNoticeBankList, 0x000FF | static_cast<int32_t>(index << 8));
      curSound();
      return true;
    }

    case FTYPE_CURPROG: {
      if (!KnowsCurrentProgram(*load.candidate)) return LoadGMProgramSelection(load);
      // A host's chunk brings back the program it was taken from: the
      // instrument selects it first, then takes the chunk's values as its
      // current program.
      if (load.fromHost) {
        const uint8_t* chosen = load.At(kProgramSelectionOffset);
        if (IsUserProgramBank(chosen[kSelectionBank]) && std::memcmp(chosen, ProgramSelection(), 2) != 0) {
          if (load.transmit && LinkFailed(SelectProgramOnInstrument(static_cast<eBankID>(chosen[kSelectionBank]),
                                                                    chosen[kSelectionProgram] & 0x7F))) {
            return false;
          }
          std::lock_guard<std::recursive_mutex> lock(mModelLock);
          std::memcpy(ProgramSelection(), chosen, 2);
          // The selection brought its stored program into the current one.
          LoadProgramFromStorage(reinterpret_cast<CHUNK_PROG*>(mImage->At(kCurrentProgramOffset)),
                                 GetProgramFromStorage(static_cast<eBankID>(chosen[kSelectionBank]),
                                                       chosen[kSelectionProgram] & 0x7F));
        }
      }
      // Stored where the editor's program selection points; a preset
      // selection has no place to store it, so only the current program
      // takes it. The instrument's write request stores its current program,
      // so the current program is sent first.
      const uint8_t bank = ProgramSelection()[kSelectionBank];
      const uint8_t number = ProgramSelection()[kSelectionProgram] & 0x7F;
      uint8_t* loaded = load.At(kCurrentProgramOffset);
      // A host's program the instrument plays already, or the fresh one,
      // which is nobody's, changes nothing there: neither the current program
      // nor the stored one the user did not write.
      if (load.fromHost && !HostSoundChanges(loaded, kCurrentProgramOffset, kProgramSize)) {
        curSound();
        return true;
      }
      const CHUNK_PROG* slot = IsUserProgramBank(bank) ? GetProgramFromStorage(static_cast<eBankID>(bank), number) : nullptr;
      const bool store = slot != nullptr && std::memcmp(slot, loaded, kProgramSize) != 0;
      if (load.transmit) r = link.SendCurProgDump(loaded, kProgramSize);
      if (load.transmit && !LinkFailed(r) && store)
        r = link.SendProgDump(static_cast<eBankID>(bank), number, loaded, kProgramSize, !load.fromHost);
      if (LinkFailed(r)) return false;
      {
        std::lock_guard<std::recursive_mutex> lock(mModelLock);
        if (store) SetProgramToStorage(static_cast<eBankID>(bank), number, reinterpret_cast<CHUNK_PROG*>(loaded));
        std::memcpy(mImage->At(kCurrentProgramOffset), loaded, kProgramSize);
        mCurrentProgramKnown = true;  // the file's values
      }
      mProgPlay.InitSolo();
      mProgPlay.OnReinitialized(nullptr);
      mProgEdit.OnReinitialized(nullptr);
      Post(eNoticeBankList, 0x20000 | bank << 8 | number);
      curSound();
      return true;
    }

    case FTYPE_CURCOMBI: {
      const uint8_t bank = CombiSelection()[kSelectionBank];
      const uint8_t number = CombiSelection()[kSelectionProgram] & 0x7F;
      uint8_t* loaded = load.At(kCurrentCombiOffset);
      if (load.fromHost && !HostSoundChanges(loaded, kCurrentCombiOffset, kCombiSize)) {
        curSound();
        return true;
      }
      const uint32_t slot = kCombiBankOffset + bank * kCombiBankSize + number * kCombiSize;
      const bool store = bank < kUserCombiBankCount && std::memcmp(mImage->At(slot), loaded, kCombiSize) != 0;
      if (load.transmit) r = link.SendCurCombiDump(loaded, kCombiSize);
      if (load.transmit && !LinkFailed(r) && store)
        r = link.SendCombiDump(static_cast<eBankID>(bank), number, loaded, kCombiSize, !load.fromHost);
      if (LinkFailed(r)) return false;
      {
        std::lock_guard<std::recursive_mutex> lock(mModelLock);
        if (store) std::memcpy(mImage->At(slot), loaded, kCombiSize);
        std::memcpy(mImage->At(kCurrentCombiOffset), loaded, kCombiSize);
      }
      mCombi.InitSolo();
      mCombi.OnReinitialized(nullptr);
      Post(eNoticeBankList, bank << 8 | number);
      curSound();
      return true;
    }

    case FTYPE_CURSONG: {
      // The song the editor's multi selection names takes the loaded
      // timbres, as a loaded program or combination takes its place; with an
      // instrument it is sent there and stored.
      const uint8_t number = SongSelection()[kSelectionProgram] % kSongCount;
      const uint8_t track = load.At(kSongSelectionOffset)[kSelectionTrack] & 0x0F;
      const uint8_t* loaded = load.At(kCurrentSongTimbresOffset);
      // The fresh timbres are nobody's, whatever track they name.
      const bool fresh = std::memcmp(loaded, FreshImage().At(kCurrentSongTimbresOffset), kSongTimbreSetSize) == 0;
      if (load.fromHost && (fresh || (!HostSoundChanges(loaded, kCurrentSongTimbresOffset, kSongTimbreSetSize) &&
                                      (mImage->Song(number)[kSongTrack] & 0x0F) == track))) {
        curSound();
        return true;
      }
      uint8_t* song = load.candidate->Song(number);
      std::memcpy(song, loaded, kSongTimbreSetSize);
      song[kSongTrack] = track;
      if (load.transmit) {
        r = link.SendSongSetDump(number, song, kSongSize, mSongControl.data(),
                                 static_cast<uint32_t>(mSongControl.size()), MINIMUM_SEQEVENT,
                                 sizeof MINIMUM_SEQEVENT, false);
        if (!LinkFailed(r)) {
          Pause(100);
          r = link.SendCurSongTimbreStoreReq();
        }
      }
      if (LinkFailed(r)) return false;
      adopt(kSongBankOffset + number * kSongSize, kSongTrack + 1);
      adopt(kCurrentSongTimbresOffset, kSongTimbreSetSize);
      mMulti.PutParamIEx(CMultiSectionImpl::kIdCurrentTrack, track, 0, eChgSourceEditor);
      mMulti.InitSolo();
      mMulti.OnReinitialized(nullptr);
      curSound();
      return true;
    }

    case FTYPE_ALLDRUMKIT:
      if (load.transmit) r = link.SendDrumkitDump(eBankNone, -1, load.At(kDrumKitOffset), kDrumKitBytes, store);
      if (LinkFailed(r)) return false;
      adopt(kDrumKitOffset, kDrumKitBytes);
      mDrumKit.OnReinitialized(nullptr);
      return true;

    case FTYPE_ALLARPPAT:
      if (load.transmit) r = link.SendArpPatternDump(-1, load.At(kArpPatternOffset), kArpPatternBytes, store);
      if (LinkFailed(r)) return false;
      adopt(kArpPatternOffset, kArpPatternBytes);
      mArpPattern.OnReinitialized(nullptr);
      return true;

    case FTYPE_DRUMKIT: {
      const uint32_t offset = kDrumKitOffset + index * kDrumKitSize;
      if (load.transmit)
        r = link.SendDrumkitDump(eBankNone, static_cast<int32_t>(index), load.At(offset), kDrumKitSize, store);
      if (LinkFailed(r)) return false;
      adopt(offset, kDrumKitSize);
      mDrumKit.OnReinitialized(nullptr);
      return true;
    }

    case FTYPE_ARPPAT: {
      const uint32_t slot = index - 5;
      const uint32_t offset = kArpPatternOffset + slot * kArpPatternSize;
      if (load.transmit)
        r = link.SendArpPatternDump(static_cast<int32_t>(slot), load.At(offset), kArpPatternSize, store);
      if (LinkFailed(r)) return false;
      adopt(offset, kArpPatternSize);
      mArpPattern.OnReinitialized(nullptr);
      return true;
    }

    default: return false;
  }
}

bool CRemoteSynthImpl::HostSoundChanges(const uint8_t* loaded, uint32_t offset, uint32_t size) const {
  return std::memcmp(loaded, mImage->At(offset), size) != 0 && std::memcmp(loaded, FreshImage().At(offset), size) != 0;
}

// A program saved while a GM program was current holds the program's
// placeholder: loading it selects that GM program again, here and on the
// instrument, and stores nothing.
bool CRemoteSynthImpl::LoadGMProgramSelection(SLoad& load) {
  const uint8_t* selection = load.At(kProgramSelectionOffset);
  const eBankID bank = static_cast<eBankID>(selection[kSelectionBank]);
  const uint8_t number = selection[kSelectionProgram] & 0x7F;
  if (load.transmit && LinkFailed(SelectProgramOnInstrument(bank, number))) return false;
  {
    std::lock_guard<std::recursive_mutex> lock(mModelLock);
    LoadCurrentProgram(bank, number);
  }
  const SSoundIndex sound = GetCurSound(true);
  Post(eNoticeCurSound, sound.bank << 8 | sound.program);
  return true;
}

int32_t CRemoteSynthImpl::SendLoadedSongs(CHUNK_REMOTESYNTH& candidate) {
  IRemoteMIDI& link = *mLink;
  // Songs that are not in use cannot be selected: the instrument moves to
  // the first one that is.
  uint8_t& song = candidate.At(kSongSelectionOffset)[kSelectionProgram];
  const uint8_t working = SongSelection()[kSelectionProgram];
  song = working;
  if (working >= kSongCount || candidate.Song(working)[kSongEmptyFlag] != 0) {
    song = 0;
    for (uint32_t s = 0; s < kSongCount; ++s) {
      if (candidate.Song(s)[kSongEmptyFlag] == 0) {
        song = static_cast<uint8_t>(s);
        break;
      }
    }
  }
  const bool activated = link.UIActivate();
  link.UIConfigure((std::string("All SEQ ") + kTransmitting).c_str(), 1000, 1000, 0);
  link.UIProgress(200, 200, "SEQ");
  int32_t r = link.SendSongSetDump(-1, candidate.Song(0), kSongBankBytes, mSongControl.data(),
                                   static_cast<uint32_t>(mSongControl.size()), MINIMUM_SEQEVENT,
                                   sizeof MINIMUM_SEQEVENT, false);
  if (!LinkFailed(r)) {
    Pause(100);
    link.SendProgramChange(eBankA, song);
    Pause(100);
    r = link.SendCurSongTimbreStoreReq();
  }
  if (activated) link.UIDeactivate();
  return r;
}

void CRemoteSynthImpl::ReloadCurrentProgram() {
  const uint8_t* selection = ProgramSelection();
  // Loads change only user programs; a GM program stays as it is known.
  const eBankID bank = static_cast<eBankID>(selection[kSelectionBank]);
  if (!IsUserProgramBank(bank)) return;
  CHUNK_PROG* stored = GetProgramFromStorage(bank, selection[kSelectionProgram]);
  std::lock_guard<std::recursive_mutex> lock(mModelLock);
  LoadProgramFromStorage(reinterpret_cast<CHUNK_PROG*>(mImage->At(kCurrentProgramOffset)), stored);
}

void CRemoteSynthImpl::ReloadCurrentCombi() {
  const uint8_t* selection = CombiSelection();
  if (selection[kSelectionBank] >= kUserCombiBankCount) return;
  std::lock_guard<std::recursive_mutex> lock(mModelLock);
  std::memcpy(mImage->At(kCurrentCombiOffset),
              mImage->At(kCombiBankOffset + selection[kSelectionBank] * kCombiBankSize +
                         (selection[kSelectionProgram] & 0x7F) * kCombiSize),
              kCombiSize);
}

bool CRemoteSynthImpl::LoadStreamFromHost(std::istream& in, bool isPreset, bool, bool* changed) {
  CDirtyFlagSet dirty;
  // A chunk that does not load leaves nothing to recall: the instrument's
  // own data is then received on connecting, not overwritten.
  if (!LoadStream(in, 0, false, true, dirty)) {
    if (mLastLoadError == kTransmissionFailed) mHostDataMissing = isPreset ? kHostProgramMissing : kHostBankMissing;
    return false;
  }
  if (changed) *changed = dirty.isDirty();
  if (!isPreset && (!mConnected || mNowInitializing) && !dirty.mStored.empty()) KeepSong(dirty);
  // Sent: a bank brings everything of the host's, a program itself.
  const bool sent = mConnected && (isPreset || !mNowInitializing);
  if (sent && (!isPreset || mHostDataMissing == kHostProgramMissing)) mHostDataMissing.clear();
  return true;
}

bool CRemoteSynthImpl::RecallStreamFromHost(std::istream& in, bool isPreset, bool, bool* changed) {
  // Connected, the image is what the instrument holds until the song has
  // been sent: the song's differences are taken from it.
  std::unique_ptr<CHUNK_REMOTESYNTH> instrument;
  if (!isPreset && mConnected && !mNowInitializing) instrument = std::make_unique<CHUNK_REMOTESYNTH>(*mImage);
  CDirtyFlagSet dirty;
  if (!LoadStream(in, 0, true, true, dirty)) return false;
  if (changed) *changed = dirty.isDirty();
  // Not connected, what the instrument holds is learnt at the connection:
  // the song waits even where it equals the image.
  if (!isPreset && (instrument ? dirty.isDirty() : !dirty.mStored.empty())) KeepSong(dirty, std::move(instrument));
  return true;
}

namespace {
PERSISTPARAMS SaveParams(FTYPE type, uint32_t index, CHUNK_REMOTESYNTH* image, const CSetupSectionImpl& setup,
                         const Z52407CRTCSectionImpl& rtc, eMode virtualMode, const uint8_t* currentProgram) {
  PERSISTPARAMS params{};
  params.type = type;
  params.index = index;
  params.image = image;
  setup.BuildFilter(&params.filter);
  rtc.SaveStat(&params.rtcState);
  // The stream carries the mode last entered; the image itself is not touched.
  params.hasSaveMode = true;
  params.saveMode = static_cast<uint8_t>(virtualMode);
  params.saveCurrentProgram = currentProgram;
  return params;
}
}  // namespace

const uint8_t* CRemoteSynthImpl::SavedCurrentProgram(uint8_t* placeholder) {
  // A GM program whose values we do not know is saved as its bare
  // placeholder, whatever reached the image since it was chosen, so that a
  // load knows it for what it is and selects the program instead.
  return !mCurrentProgramKnown && GMPlaceholder(*mImage, placeholder) ? placeholder : nullptr;
}

bool CRemoteSynthImpl::SaveStream(std::ostream& out, FTYPE type, uint32_t index) {
  uint8_t placeholder[kProgramSize];
  PERSISTPARAMS params =
      SaveParams(type, index, mImage.get(), mSetup, mRtc, mVirtualMode, SavedCurrentProgram(placeholder));
  params.packedBlocks = &mPackedBlocks;
  return PersistSaveStream(out, mModelId, &params);
}

bool CRemoteSynthImpl::LoadFile(const char* path, uint32_t index) {
  std::ifstream in;
  if (!OpenForLoad(path, in, mLastLoadError)) return false;
  CDirtyFlagSet dirty;
  return LoadStream(in, index, false, false, dirty);
}

bool CRemoteSynthImpl::SaveFile(const char* path, FTYPE type, uint32_t index) {
  if (!path) return false;
  uint8_t placeholder[kProgramSize];
  const PERSISTPARAMS params =
      SaveParams(type, index, mImage.get(), mSetup, mRtc, mVirtualMode, SavedCurrentProgram(placeholder));
  // Through a temporary file beside the target: a failed save keeps the old file.
  return PersistSaveStream(path, mModelId, &params);
}

bool CRemoteSynthImpl::SelectFileName(const char* path, uint32_t) {
  // A path cut to fit would name another file.
  if (!path || std::strlen(path) > kLongestAutoLoadPath) return false;
  mSetup.PutParamS(setup::kAutoLoadFileName, path);
  return true;
}

bool CRemoteSynthImpl::AutoLoadData(const char* path) {
  std::ifstream in;
  if (!OpenForLoad(path, in, mLastLoadError)) return false;
  CDirtyFlagSet dirty;
  if (!LoadStream(in, 0, true, false, dirty)) return false;
  {
    std::lock_guard<std::recursive_mutex> lock(mModelLock);
    std::memset(mImage->At(kProgramSelectionOffset), 0, 3 * kSelectionSize);
    mImage->Mode() = eModeProgPlay;
    std::memcpy(mImage->At(kCurrentProgramOffset), mImage->At(kProgramBankOffset), kProgramSize);
    std::memcpy(mImage->At(kCurrentCombiOffset), mImage->At(kCombiBankOffset), kCombiSize);
    std::memcpy(mImage->At(kCurrentSongTimbresOffset), mImage->Song(0), kSongTimbreSetSize);
    mMulti.PutParamIEx(CMultiSectionImpl::kIdCurrentTrack, mImage->Song(0)[kSongTrack] & 0x0F, 0,
                       eChgSourceEditor);
    mVirtualMode = mSoundMode = eModeProgPlay;
    mCurrentProgramKnown = true;
  }
  OnApplyAll();
  return true;
}

void CRemoteSynthImpl::AutoLoadAtStart() {
  if (mSetup.GetParamI(setup::kAllSw) != 0 || mSetup.GetParamI(setup::kAutoLoadData) == 0) return;
  const std::string path = mSetup.GetParamS(setup::kAutoLoadFileName).c_str();
  if (!path.empty()) AutoLoadData(path.c_str());
}

}  // namespace Z52407
