#pragma once
// What a section may ask of its owner (the remote-instrument object): the
// dispatcher that carries its notices to the main thread, the MIDI link, the
// memory images, the modes and tempo, program storage and three setting hooks.

#include <cstdint>

#include "model/IRemoteMIDI.h"
#include "model/RemoteSynthLayout.h"
#include "model/SParamDesc.h"
#include "model/SectionTypes.h"
#include "model/SoundIndex.h"

class IAsyncDispatch;

// The global MIDI clock source, 0-3.
typedef int32_t MIDIClock;

class IHostProxy {
public:
  virtual ~IHostProxy() = default;

  // The owner's dispatcher; the same object for the owner's life, never null.
  virtual IAsyncDispatch* GetDisp() = 0;
  // The model id that selects per-model table variants.
  virtual uint8_t GetPMID() const = 0;
  // The instrument's current mode (the image's mode byte).
  virtual eMode GetRemoteMode() const = 0;
  // The mode the editor presents.
  virtual eMode GetRemoteVirtualMode() const = 0;
  // The mode whose sound is current (0 combination, 2 program, 4 multi).
  virtual eMode GetRemoteSoundMode() const = 0;
  // The tempo of the current sound, 4000-30000 (10000 outside the sound modes).
  virtual int32_t GetRemoteTempo() const = 0;
  virtual Z52407::IRemoteMIDI* GetRemoteMidi() = 0;
  virtual Z52407::CHUNK_REMOTESYNTH* GetRawChunk() const = 0;
  virtual const Z52407::CHUNK_ROM* GetRawChunkROM() const = 0;
  virtual void SetExtCtlState(MIDIClock clock) = 0;
  // Passed on to the MIDI link.
  virtual void SetBankMap(BankMap map) = 0;
  // Marked in every MIDI-channel list.
  virtual void SetGlobalChannel(int32_t channel) = 0;
  // True when the host is the standalone host application.
  virtual bool GetStandAlone() const = 0;
  // GetProgramFromStorage(bank, 0).
  virtual Z52407::CHUNK_PROG* GetProgramBankFromStorage(Z52407::eBankID bank) = 0;
  // A stored program (index modulo 128): banks 0-3 from the image, 6-16 from
  // the preset image; null for banks 4, 5 and above 16.
  virtual Z52407::CHUNK_PROG* GetProgramFromStorage(Z52407::eBankID bank, int32_t index) = 0;
  // Copies a program into a user bank 0-3; false for a null program or another
  // bank. Nothing is sent or posted.
  virtual bool SetProgramToStorage(Z52407::eBankID bank, int32_t index,
                                   Z52407::CHUNK_PROG* program) = 0;
  // A program of user bank 0-3 in another image; null otherwise.
  virtual Z52407::CHUNK_PROG* GetProgramFromBuffer(Z52407::CHUNK_REMOTESYNTH* image,
                                                   Z52407::eBankID bank, int32_t index) = 0;
  // Copies one program record.
  virtual void LoadProgramFromStorage(Z52407::CHUNK_PROG* dst, Z52407::CHUNK_PROG* src) = 0;
  // False while the current program holds a factory record whose values the
  // editor does not know (a program of the GM banks): only its name is the
  // instrument's.
  virtual bool IsCurrentProgramKnown() const = 0;
};

// The program sections show the values of a program that is not known
// disabled and read-only: they are not the instrument's, and an edit of them
// would send made-up values.
inline void MarkUnknownProgramValue(const IHostProxy* host, SParamDesc* desc) {
  if (host && !host->IsCurrentProgramKnown() && desc->ptype >= 5 && desc->ptype <= 10) {
    desc->flags |= kParamDisabled | kParamReadOnly;
  }
}
