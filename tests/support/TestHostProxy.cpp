/*
 * Serves the host interface from plain memory: the image vector holds the mode byte and the user
 * programs, the ROM chunk the preset programs. Bank and index are turned into a byte offset, and
 * the pointers handed out lead straight into that storage, so a write through one is seen by every
 * later read. The vectors keep their size after construction, which keeps those pointers valid as
 * long as the proxy lives.
 */
#include "tests/support/TestHostProxy.h"

#include <cstring>

#include "foundation/AsyncDispatch.h"

using namespace Z52407::layout;
using Z52407::CHUNK_PROG;
using Z52407::CHUNK_REMOTESYNTH;
using Z52407::eBankID;

namespace {

// The program record of user bank 0-3 in an image.
CHUNK_PROG* UserProgram(uint8_t* image, eBankID bank, int32_t index) {
  // The index wraps within its bank: kProgramsPerBank + 3 gives program 3, not a record of the
  // next bank.
  const uint32_t program = static_cast<uint32_t>(index) % kProgramsPerBank;
  return reinterpret_cast<CHUNK_PROG*>(image + kProgramBankOffset + bank * kProgramBankSize +
                                       program * kProgramSize);
}

bool IsUserBank(eBankID bank) { return bank >= Z52407::eBankA && bank <= Z52407::eBankD; }

}  // namespace

TestHostProxy::TestHostProxy(Z52407::IRemoteMIDI* link, uint8_t modelId)
    : mDisp(AsyncDispatchCreate()),
      mLink(link),
      mModelId(modelId),
      mImage(kImageSize, 0),
      mRom(std::make_unique<Z52407::CHUNK_ROM>()),
      mGMDrumKits(kGMDrumKitCount * kDrumKitSize, 0) {
  // The ROM chunk merely points at the drum kits; the bytes belong to the vector, which must not
  // reallocate.
  mRom->gmDrumKits = mGMDrumKits.data();
  // All three modes start from the zeroed image's mode byte. Later SetRemoteMode changes that byte
  // alone.
  mVirtualMode = mSoundMode = GetRemoteMode();
}

TestHostProxy::~TestHostProxy() = default;

void TestHostProxy::SetRemoteMode(eMode mode) { mImage[kModeOffset] = mode; }

eMode TestHostProxy::GetRemoteMode() const { return static_cast<eMode>(mImage[kModeOffset]); }

CHUNK_REMOTESYNTH* TestHostProxy::GetRawChunk() const {
  return reinterpret_cast<CHUNK_REMOTESYNTH*>(mImage.data());
}

void TestHostProxy::SetExtCtlState(MIDIClock clock) {
  mExtCtlState[0] = 0;
  mExtCtlState[1] = 0;
  mExtCtlState[2] = static_cast<uint8_t>(clock);
}

void TestHostProxy::SetBankMap(BankMap map) {
  if (mLink) {
    mLink->SetBankMap(map);
  }
}

CHUNK_PROG* TestHostProxy::GetProgramBankFromStorage(eBankID bank) {
  return GetProgramFromStorage(bank, 0);
}

CHUNK_PROG* TestHostProxy::GetProgramFromStorage(eBankID bank, int32_t index) {
  if (IsUserBank(bank)) {
    return UserProgram(mImage.data(), bank, index);
  }
  // Preset banks count from eBankGM, so that bank starts at the first byte of gmPrograms. A bank
  // in neither range gives null.
  if (bank >= Z52407::eBankGM && bank <= Z52407::eBankGd) {
    const uint32_t program = static_cast<uint32_t>(index) % kProgramsPerBank;
    return reinterpret_cast<CHUNK_PROG*>(mRom->gmPrograms +
                                         (bank - Z52407::eBankGM) * kProgramBankSize +
                                         program * kProgramSize);
  }
  return nullptr;
}

bool TestHostProxy::SetProgramToStorage(eBankID bank, int32_t index, CHUNK_PROG* program) {
  if (!program || !IsUserBank(bank)) {
    return false;
  }
  std::memcpy(UserProgram(mImage.data(), bank, index), program, kProgramSize);
  return true;
}

CHUNK_PROG* TestHostProxy::GetProgramFromBuffer(CHUNK_REMOTESYNTH* image, eBankID bank,
                                                int32_t index) {
  // Looks in the caller's image instead of the proxy's own; preset banks give null because an
  // image has user banks only.
  if (!image || !IsUserBank(bank)) {
    return nullptr;
  }
  return UserProgram(reinterpret_cast<uint8_t*>(image), bank, index);
}

// Both pointers must be non-null and lead to kProgramSize bytes that do not overlap, as memcpy
// requires.
void TestHostProxy::LoadProgramFromStorage(CHUNK_PROG* dst, CHUNK_PROG* src) {
  std::memcpy(dst, src, kProgramSize);
}
