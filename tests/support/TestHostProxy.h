#pragma once
// A small owner for section tests: implements IHostProxy over a real memory
// image (2,169,833 bytes, zeroed) and a preset image, with its own dispatcher.
// Build it on the main thread (the thread that pumps the run loop); notices of
// the sections it serves then reach their sinks on that thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "model/IHostProxy.h"

class TestHostProxy : public IHostProxy {
public:
  // link may be null; the proxy does not own it.
  explicit TestHostProxy(Z52407::IRemoteMIDI* link = nullptr, uint8_t modelId = 0);
  ~TestHostProxy() override;

  // The memory image and the preset image as bytes, for arranging and checking.
  uint8_t* Image() { return mImage.data(); }
  uint8_t* PresetPrograms() { return mRom->gmPrograms; }
  uint8_t* PresetDrumKits() { return mGMDrumKits.data(); }

  // What the owner's other parts would decide.
  void SetRemoteMode(eMode mode);
  void SetVirtualMode(eMode mode) { mVirtualMode = mode; }
  void SetSoundMode(eMode mode) { mSoundMode = mode; }
  void SetTempo(int32_t tempo) { mTempo = tempo; }
  void SetStandAlone(bool standalone) { mStandAlone = standalone; }

  // What the setting hooks were last given: the external-control state
  // {0, 0, clock} and the global channel (-1 before any call).
  const uint8_t* ExtCtlState() const { return mExtCtlState; }
  int32_t GlobalChannel() const { return mGlobalChannel; }

  IAsyncDispatch* GetDisp() override { return mDisp.get(); }
  uint8_t GetPMID() const override { return mModelId; }
  eMode GetRemoteMode() const override;
  eMode GetRemoteVirtualMode() const override { return mVirtualMode; }
  eMode GetRemoteSoundMode() const override { return mSoundMode; }
  int32_t GetRemoteTempo() const override { return mTempo; }
  Z52407::IRemoteMIDI* GetRemoteMidi() override { return mLink; }
  Z52407::CHUNK_REMOTESYNTH* GetRawChunk() const override;
  const Z52407::CHUNK_ROM* GetRawChunkROM() const override { return mRom.get(); }
  void SetExtCtlState(MIDIClock clock) override;
  void SetBankMap(BankMap map) override;
  void SetGlobalChannel(int32_t channel) override { mGlobalChannel = channel; }
  bool GetStandAlone() const override { return mStandAlone; }
  Z52407::CHUNK_PROG* GetProgramBankFromStorage(Z52407::eBankID bank) override;
  Z52407::CHUNK_PROG* GetProgramFromStorage(Z52407::eBankID bank, int32_t index) override;
  bool SetProgramToStorage(Z52407::eBankID bank, int32_t index,
                           Z52407::CHUNK_PROG* program) override;
  Z52407::CHUNK_PROG* GetProgramFromBuffer(Z52407::CHUNK_REMOTESYNTH* image,
                                           Z52407::eBankID bank, int32_t index) override;
  void LoadProgramFromStorage(Z52407::CHUNK_PROG* dst, Z52407::CHUNK_PROG* src) override;

private:
  std::unique_ptr<IAsyncDispatch> mDisp;
  Z52407::IRemoteMIDI* mLink;
  uint8_t mModelId;
  mutable std::vector<uint8_t> mImage;
  std::unique_ptr<Z52407::CHUNK_ROM> mRom;
  std::vector<uint8_t> mGMDrumKits;
  eMode mVirtualMode;
  eMode mSoundMode;
  int32_t mTempo = 10000;
  bool mStandAlone = false;
  uint8_t mExtCtlState[3] = {0, 0, 0};
  int32_t mGlobalChannel = -1;
};
