/*
 * Builds the instrument model, binds its sections to one memory image, and moves events and
 * changes between threads. Notices go from Post through the dispatcher to OnAsyncEvent, which
 * calls the registered sinks. Changes of the image go through OnMainThread, which applies them at
 * once or queues them for ApplyReceived. The program lookups return pointers into the live image
 * or the preset image, so a write through them changes the model itself.
 */
#include "synth/RemoteSynthImpl.h"

#include <algorithm>
#include <cstring>

#include "foundation/HfcMessageBox.h"
#include "midilink/RemoteMIDIImpl.h"
#include "synth/PresetImage.h"

namespace Z52407 {

using namespace layout;

namespace {

// The 5,840-byte song-control block sent with every song set: an empty song
// at the default tempo.
std::vector<uint8_t> InitialSongControl() {
  // The tempo is stored low byte first: 10000 is 0x2710, so byte 4 gets 0x10 and byte 5 gets 0x27.
  std::vector<uint8_t> block(5840, 0);
  block[4] = 10000 & 0xFF;
  block[5] = 10000 >> 8;
  return block;
}

// Holds a critical section for a scope, so that the early returns of the functions using it still
// release the lock.
class CSinkGuard {
public:
  explicit CSinkGuard(CHfcCriticalSection& lock) : mLock(lock) { mLock.Lock(); }
  ~CSinkGuard() { mLock.Unlock(); }

private:
  CHfcCriticalSection& mLock;
};

}  // namespace

CRemoteSynthImpl::CRemoteSynthImpl(IPlugInHost* plugIn, std::unique_ptr<IRemoteMIDI> link)
    : mMainThread(std::this_thread::get_id()),
      mSetupRecord(INITCHUNK_SETUP()),
      // Zero already, and filled next: no pass clears them first.
      mImage(new CHUNK_REMOTESYNTH),
      mRom(std::make_unique_for_overwrite<CHUNK_ROM>()),  // PresetImage writes every byte
      mSongControl(InitialSongControl()) {
  // The image has to be filled before the mode is read from it below and before the sections are
  // bound to it.
  InitAllChunk(mImage.get());
  mDisp.reset(AsyncDispatchCreate());
  mDisp->CreateTimer(this, &mTimerId);
  mLink = link ? std::move(link) : std::unique_ptr<IRemoteMIDI>(RemoteMIDICreate());

  mVirtualMode = mSoundMode = static_cast<eMode>(mImage->Mode());
  mDrumKitNames.Init(mImage->At(kDrumKitOffset), kUserDrumKitCount);

  // The bank names form one literal separated by zero bytes; their number must match the bank
  // count given first.
  mProgramBanks.AddBanks(4, kProgramsPerBank, "A\0B\0C\0D", mImage->At(kProgramBankOffset),
                         kProgramBankBytes);
  // The preset records are still unwritten at this point. PresetImage later fills this same
  // allocation, so the address given here stays right.
  mProgramBanks.AddBanks(11, kProgramsPerBank, "GM\0g(1)\0g(2)\0g(3)\0g(4)\0g(5)\0g(6)\0g(7)\0g(8)\0g(9)\0g(d)",
                         mRom->gmPrograms, kGMProgramBytes);
  mCombiBanks.AddBanks(3, kCombisPerBank, "A\0B\0C", mImage->At(kCombiBankOffset),
                       kCombiBankBytes);
  mMultiBanks.AddBanks(1, layout::kSongCount, "S", mImage->At(kSongBankOffset), kSongBankBytes);

  // Sections that others point at exist already (as members); binding order
  // follows what each one reads of the others while it binds.
  mSetup.Init(this, &mSetupRecord, plugIn);
  mRtc.Init(this, &mProgPlay, &mProgEdit, &mCombi, &mMulti, &mGlobal);
  mAutomation.Init(this, &mRtc, &mProgPlay, &mCombi, &mMulti);
  mGlobal.Init(this, &mRtc, &mArpPattern, &mProgPlay, &mProgEdit, &mCombi, &mMulti, mImage.get());
  mDrumKit.Init(this, mImage->At(kDrumKitOffset), &mGlobal);
  mArpPattern.Init(this, mImage->At(kArpPatternOffset), &mGlobal);
  mProgPlay.Init(this, &mRtc, &mProgEdit, mImage.get());
  mProgEdit.Init(this, &mRtc, &mProgPlay, mImage.get());
  mCombi.Init(this, &mRtc, mImage.get(), &mProgPlay, &mProgEdit, &mGlobal);
  mMulti.Init(this, &mRtc, mImage.get(), &mGlobal, &mProgPlay, &mProgEdit);
  // The stored setup is read before the auto-load, which takes its file from it. Both come after
  // the binding, since a load can replace what the sections show.
  mSetup.PersistLoad();
  AutoLoadAtStart();
}

// The order matters: Disconnect still needs the link, the timer must be destroyed while its
// dispatcher exists, and the link goes before the dispatcher because its callbacks can reach
// OnMainThread, which posts through mDisp.
CRemoteSynthImpl::~CRemoteSynthImpl() {
  Disconnect();
  if (mTimerId != 0) {
    mDisp->DestroyTimer(mTimerId);
  }
  mLink.reset();
  mDisp.reset();
}

const char* CRemoteSynthImpl::GetModalCaption(uint32_t, bool standalone) {
  return standalone ? "pocketVERSAL Editor" : "pocketVERSAL Plug-In Editor";
}

CHUNK_ROM* CRemoteSynthImpl::PresetImage() const {
  // Callers on different threads may ask first at the same moment; one builds the image and the
  // others wait until it is complete.
  std::call_once(mRomBuilt, [this] { BuildPresetImage(mRom.get()); });
  return mRom.get();
}

IRemoteSynth* RemoteSynthCreate(IPlugInHost* plugIn) { return new CRemoteSynthImpl(plugIn); }

// --- Observers and notices ---

namespace {
template <class T>
bool AddOnce(std::vector<T*>& list, T* item) {
  // Null and an item already in the list are refused with false, so a sink registered twice is
  // still called once per notice and needs one removal.
  if (!item || std::find(list.begin(), list.end(), item) != list.end()) return false;
  list.push_back(item);
  return true;
}
template <class T>
bool RemoveFrom(std::vector<T*>& list, T* item) {
  // Null is treated as not found. Erasing keeps the remaining sinks in the order they were added.
  auto it = item ? std::find(list.begin(), list.end(), item) : list.end();
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}
}  // namespace

bool CRemoteSynthImpl::AdviseSink(IRemoteSynthSink* sink) {
  CSinkGuard lock(mSinkLock);
  return AddOnce(mSinks, sink);
}

bool CRemoteSynthImpl::UnadviseSink(IRemoteSynthSink* sink) {
  CSinkGuard lock(mSinkLock);
  return RemoveFrom(mSinks, sink);
}

bool CRemoteSynthImpl::AdviseMIDISink(IRemoteSynthMIDISink* sink) {
  CSinkGuard lock(mSinkLock);
  return AddOnce(mMIDISinks, sink);
}

bool CRemoteSynthImpl::UnadviseMIDISink(IRemoteSynthMIDISink* sink) {
  CSinkGuard lock(mSinkLock);
  return RemoveFrom(mMIDISinks, sink);
}

bool CRemoteSynthImpl::SetRTMIDISink(IRTMIDISink* sink) {
  // There is one realtime sink at a time: a new one replaces the previous, and null clears it.
  CHfcCriticalSectionLock lock(mRTMIDISinkLock);
  mRTMIDISink = sink;
  return true;
}

void CRemoteSynthImpl::Post(int32_t type, int32_t argument) {
  mDisp->NotifyEvent(this, type, argument, false);
}

void CRemoteSynthImpl::OnAsyncEvent(int32_t type, int32_t argument) {
  // Received changes and interrupted auditions are handled before the sink lock is taken, so the
  // model work they start does not run under it.
  if (type == kEventApplyReceived) {
    ApplyReceived();
    return;
  }
  if (type == eNoticeAuditionInterrupted) {
    // The audition may have ended between the posting and the delivery of the notice; then there
    // is nothing left to interrupt.
    if (!GetAuditionState()) return;
    // The audition is ended without keeping its sound before the reported sound or mode is set; in
    // the other order the revert would undo what was just set.
    EndAudition(false);
    // Bits 16-23 tell the two forms apart: 0x10205 is a sound, bank 2 program 5, while 0x00002 is
    // mode 2.
    if ((argument >> 16 & 0xFF) == 1) {
      PutCurSound({static_cast<uint8_t>(argument >> 8), static_cast<uint8_t>(argument)});
    } else {
      PutMode(static_cast<eMode>(argument & 0xFF));
    }
    return;
  }
  // Held through the callbacks, so an unadvise from another thread returns only after the current
  // round of calls is over.
  CSinkGuard lock(mSinkLock);
  if (type == eNoticeMIDIIn) {
    const uint32_t word = static_cast<uint32_t>(argument);
    uint8_t bytes[3];
    // Takes the first three bytes of the word as they lie in memory and the count from its top
    // byte. On a little-endian machine 0x03403C90 gives 90 3C 40 with count 3.
    std::memcpy(bytes, &word, sizeof bytes);
    for (IRemoteSynthMIDISink* sink : mMIDISinks) sink->OnRemoteSynthMIDIIn(this, bytes, word >> 24);
    return;
  }
  // Decoded for each notice but meaningful just for those that carry a sound. The casts drop the
  // higher bits, so a bank list argument of 0x20305 gives bank 3, program 5, and its mode 2 is
  // read separately.
  const SSoundIndex sound{static_cast<uint8_t>(argument >> 8), static_cast<uint8_t>(argument)};
  for (IRemoteSynthSink* sink : mSinks) {
    switch (type) {
      case eNoticeConnection:
        // 0x101 means connected and settled, 0x001 connected but not yet settled.
        sink->OnRemoteSynthConnectionStateChanged(this, (argument & 0xFF) != 0, argument > 255);
        break;
      case eNoticeMasterVolume: sink->OnRemoteSynthMasterVolumeChanged(this, argument); break;
      case eNoticeMode: sink->OnRemoteSynthModeChanged(this, argument); break;
      case eNoticeCurSound: sink->OnRemoteSynthCurSoundChanged(this, sound); break;
      case eNoticeBankList:
        sink->OnRemoteSynthBankListChanged(this, static_cast<eMode>(argument >> 16 & 0xFF), sound);
        break;
      case eNoticeAudition: sink->OnRemoteSynthAuditionStateChanged(this, argument != 0); break;
      case eNoticeBeginUtility: sink->OnRemoteSynthBeginUIUtility(this); break;
      case eNoticeEndUtility: sink->OnRemoteSynthEndUIUtility(this, argument != 0); break;
      case eNoticeSeqState: sink->OnRemoteSynthSeqStateChanged(this, argument != 0); break;
      default: break;
    }
  }
}

// --- Hand-over from the receive thread ---

int32_t CRemoteSynthImpl::OnMainThread(std::function<int32_t()> change) {
  // A change applied at once returns its own result; a queued one returns 0, which says only that
  // it was accepted. The model lock is recursive, so a change may itself come back through here.
  if (IsMainThread()) {
    std::lock_guard<std::recursive_mutex> lock(mModelLock);
    return change();
  }
  if (platform::HoldsLoop()) {
    // A host's call that holds the loop's lock is the model's only user for
    // its time: what it asks for holds when it returns (a program it selects
    // is the one it reads back at once), after what arrived before it.
    ApplyReceived();
    std::lock_guard<std::recursive_mutex> lock(mModelLock);
    return change();
  }
  {
    std::lock_guard<std::mutex> lock(mInboxLock);
    mInbox.push_back(std::move(change));
  }
  // Sent after the change is in the queue and the inbox lock is released, so the delivery finds
  // the change and can take the lock.
  mDisp->NotifyEvent(this, kEventApplyReceived, 0, true);
  return 0;
}

void CRemoteSynthImpl::ApplyReceived() {
  // Takes one change per pass and runs it with the inbox lock released, so the receive thread can
  // go on adding. One call empties the queue, and a later notice that finds it empty simply
  // returns. The results of the changes are dropped.
  for (;;) {
    std::function<int32_t()> change;
    {
      std::lock_guard<std::mutex> lock(mInboxLock);
      if (mInbox.empty()) return;
      change = std::move(mInbox.front());
      mInbox.pop_front();
    }
    std::lock_guard<std::recursive_mutex> lock(mModelLock);
    change();
  }
}

// A counter, so each raise needs its own release: after on, on, off it stands at 1 and Refuses
// still answers true.
void CRemoteSynthImpl::SetDumpProgramChangeProtect(bool on) { mProtect += on ? 1 : -1; }

void CRemoteSynthImpl::Pause(uint32_t ms) { mWaits.Pause(ms); }

void CRemoteSynthImpl::CancelConnection() {
  // The cut is permanent: from here on Cancelled stays true, pauses end at once and Ask answers as
  // if closed.
  mWaits.Cut();
  mLink->UICancel();
}

int32_t CRemoteSynthImpl::Ask(const char* text, int32_t icon) {
  // Asked while the object is about to go, or ended by that, the question
  // answers as if closed: no rescan, no retry.
  constexpr int32_t kClosed = 2;  // Cancel, the second button
  int32_t answer = kClosed;
  if (Cancelled()) return answer;
  mWaits.Run([&] {
    answer = HfcMessageBoxForWindow(text, GetModalCaption(mModelId, mStandalone), mParentWindow,
                                    kHfcMBTypeOKCancel, icon);
  });
  return Cancelled() ? kClosed : answer;
}

std::string CRemoteSynthImpl::GetHostDataMissing() {
  // An empty text means nothing is missing and is returned unchanged. The standalone program gets
  // its own wording: the program message becomes the preset one, any other the bank one.
  if (!mStandaloneHost || mHostDataMissing.empty()) return mHostDataMissing;
  return mHostDataMissing == kHostProgramMissing ? kImportedPresetMissing : kOpenedBankMissing;
}

// --- Program storage ---

namespace {
bool IsUserProgramBank(eBankID bank) { return bank >= eBankA && bank <= eBankD; }
CHUNK_PROG* ProgramIn(uint8_t* banks, int32_t bank, int32_t index) {
  // The index wraps inside the bank, so kProgramsPerBank lands on program 0 again. The bank is not
  // checked here; callers pass one counted from 0 within the given block.
  const uint32_t program = static_cast<uint32_t>(index) % kProgramsPerBank;
  return reinterpret_cast<CHUNK_PROG*>(banks + bank * kProgramBankSize + program * kProgramSize);
}
}  // namespace

CHUNK_PROG* CRemoteSynthImpl::GetProgramBankFromStorage(eBankID bank) {
  return GetProgramFromStorage(bank, 0);
}

CHUNK_PROG* CRemoteSynthImpl::GetProgramFromStorage(eBankID bank, int32_t index) {
  // User bank values serve directly as positions in the image, so bank A must be 0; GM banks are
  // counted from eBankGM instead. Asking for a GM program may build the preset image first. Other
  // banks give null.
  if (IsUserProgramBank(bank)) return ProgramIn(mImage->At(kProgramBankOffset), bank, index);
  if (bank >= eBankGM && bank <= eBankGd) return ProgramIn(PresetImage()->gmPrograms, bank - eBankGM, index);
  return nullptr;
}

bool CRemoteSynthImpl::SetProgramToStorage(eBankID bank, int32_t index, CHUNK_PROG* program) {
  // Only the user banks accept a write, so the shared preset records stay as built.
  if (!program || !IsUserProgramBank(bank)) return false;
  std::memcpy(GetProgramFromStorage(bank, index), program, kProgramSize);
  return true;
}

CHUNK_PROG* CRemoteSynthImpl::GetProgramFromBuffer(CHUNK_REMOTESYNTH* image, eBankID bank,
                                                   int32_t index) {
  // GM banks give null here because their records live in the preset image, not in an instrument
  // image.
  if (!image || !IsUserProgramBank(bank)) return nullptr;
  return ProgramIn(image->At(kProgramBankOffset), bank, index);
}

void CRemoteSynthImpl::LoadProgramFromStorage(CHUNK_PROG* dst, CHUNK_PROG* src) {
  std::memcpy(dst, src, kProgramSize);
}

// --- Programs whose values are not known ---

bool CRemoteSynthImpl::GMPlaceholder(const CHUNK_REMOTESYNTH& image, uint8_t* program) {
  const uint8_t* selection = image.At(kProgramSelectionOffset);
  const eBankID bank = static_cast<eBankID>(selection[kSelectionBank]);
  if (IsUserProgramBank(bank)) return false;
  // The mask keeps the program within 0-127: a stored 0x85 reads as program 5.
  const CHUNK_PROG* factory = GetProgramFromStorage(bank, selection[kSelectionProgram] & 0x7F);
  if (!factory) return false;
  std::memcpy(program, factory, kProgramSize);
  // Bytes 620-639 come from the image, so a placeholder whose arpeggiator part was kept from the
  // sound before still compares equal in KnowsCurrentProgram.
  std::memcpy(program + kArpPartOffset, image.At(kCurrentProgramOffset + kArpPartOffset), kProgramArpPartSize);
  return true;
}

bool CRemoteSynthImpl::KnowsCurrentProgram(const CHUNK_REMOTESYNTH& image) {
  const uint8_t* current = image.At(kCurrentProgramOffset);
  uint8_t placeholder[kProgramSize];
  // The local buffer is uninitialised until GMPlaceholder returns true, so that test has to come
  // first.
  if (GMPlaceholder(image, placeholder) && std::memcmp(placeholder, current, kProgramSize) == 0) return false;
  // Another image whose current program and selection are the working
  // image's knows them no better than the working image does.
  const bool asWorking = std::memcmp(current, mImage->At(kCurrentProgramOffset), kProgramSize) == 0 &&
                         std::memcmp(image.At(kProgramSelectionOffset), ProgramSelection(), 2) == 0;
  // A different program or selection counts as known. For the working image itself the comparison
  // holds, and the answer is the flag.
  return !asWorking || mCurrentProgramKnown;
}

int32_t CRemoteSynthImpl::SelectProgramOnInstrument(eBankID bank, uint32_t program) {
  // The mode comes from the link, not from the image, and is the one returned to afterwards.
  const uint8_t mode = mLink->GetMode();
  const bool elsewhere = mode != eModeProgPlay && mode != eModeProgEdit;
  if (elsewhere) {
    mLink->SendModeChange(eModeProgPlay);
    // Gives the instrument 100 ms in program mode before the program change follows; a cancel ends
    // the wait early.
    Pause(100);
  }
  const int32_t r = mLink->SendProgramChange(bank, program);
  // The former mode is restored even when the program change failed. The result returned is the
  // program change's alone; those of the mode changes are not looked at.
  if (elsewhere) mLink->SendModeChange(mode);
  return r;
}

}  // namespace Z52407
