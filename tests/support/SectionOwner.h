#pragma once
// The remote-instrument object as the owner of the sections a test builds
// itself: the real object, its preferences in a folder of their own, and in
// place of the link to the instrument one that records what the sections ask
// it to send (whole flows use the object's own link and the simulated
// instrument instead). Build it on the main thread.

#include <cstdint>
#include <memory>

#include "platform/RunLoop.h"
#include "synth/RemoteSynthImpl.h"
#include "tests/support/RecordingRemoteMIDI.h"
#include "tests/support/TempConfigFolder.h"

namespace testsupport {

// Comes first, so that the object reads its preferences from the fresh
// folder and its dispatcher belongs to the main thread.
struct CMainThreadAndPreferences {
  CMainThreadAndPreferences() { platform::SetMainThread(); }
  CTempConfigFolder config;
};

}  // namespace testsupport

class CSectionOwner : private testsupport::CMainThreadAndPreferences, public Z52407::CRemoteSynthImpl {
public:
  CSectionOwner() : CRemoteSynthImpl(nullptr, std::make_unique<RecordingRemoteMIDI>()) {}

  RecordingRemoteMIDI& Link() { return static_cast<RecordingRemoteMIDI&>(*GetRemoteMidi()); }
  uint8_t* Image() { return GetRawChunk()->bytes; }
  // The instrument reports a mode: the image's mode, the virtual mode and the
  // sound mode follow as they do for the instrument's own mode changes (the
  // global mode keeps the virtual and sound mode of the mode before).
  void EnterMode(eMode mode) { OnRcvModeChange(GetRemoteMidi(), mode); }
  // The image's mode and the virtual mode reached as the object reaches them:
  // the instrument reports the virtual mode and then the image's mode; a
  // virtual global mode is what a disconnect in global mode leaves.
  void EnterModes(eMode remote, eMode virtualMode) {
    EnterMode(virtualMode);
    if (virtualMode == eModeGlobal) Disconnect();
    if (remote != virtualMode) EnterMode(remote);
  }

protected:
  void Pause(uint32_t) override {}
};

// The remote-instrument object with its own link, for sections end to end:
// Connect (without synchronising) finds the simulated instrument the test
// made first and runs the start-up sequence without its pauses; from then on
// the object routes what the instrument sends to its own sections.
class CConnectedOwner : private testsupport::CMainThreadAndPreferences, public Z52407::CRemoteSynthImpl {
public:
  // The link stops calling the object before its type changes back to the
  // base under the receive thread.
  ~CConnectedOwner() override { Disconnect(); }
  bool ConnectNow() { return Connect(false, false); }
  uint8_t* Image() { return GetRawChunk()->bytes; }

protected:
  void Pause(uint32_t) override {}
};
