/*
 * Connects a real MIDI link to a simulated instrument and passes drum-kit and arpeggio-pattern
 * changes to receivers that a test may swap while messages arrive. The router's mutex guards both
 * receivers, since they are set on the test's thread and read on the receive thread.
 */
#include "tests/support/LinkedArrayInstrument.h"

#include "platform/RunLoop.h"

CLinkedArrayInstrument::CLinkedArrayInstrument() {
  platform::SetMainThread();
  platform::SetProgressWindowPresenter(&mPresenter);
  mInstrument = std::make_unique<CSimulatedInstrument>();
  mLink = std::make_unique<CRemoteMIDIImpl>();
  mConnected = mLink->Connect(&mRouter, false);
}

CLinkedArrayInstrument::~CLinkedArrayInstrument() {
  // The link goes before the instrument it talks to, and work posted by either is run afterwards,
  // while the progress presenter is still registered.
  mLink.reset();
  mInstrument.reset();
  platform::RunPending();
  platform::SetProgressWindowPresenter(nullptr);
}

void CLinkedArrayInstrument::RouteDrumKits(DrumKitReceiver receiver) {
  std::lock_guard<std::mutex> hold(mRouter.lock);
  mRouter.drumKits = std::move(receiver);
}

void CLinkedArrayInstrument::RouteArpPatterns(ArpPatternReceiver receiver) {
  std::lock_guard<std::mutex> hold(mRouter.lock);
  mRouter.arpPatterns = std::move(receiver);
}

int32_t CLinkedArrayInstrument::Router::OnRcvDrumkitParamChange(Z52407::IRemoteMIDI* link,
                                                                uint32_t kit, uint32_t key,
                                                                int32_t parameter, int32_t value) {
  DrumKitReceiver receiver;
  {
    // The receiver is copied under the lock and called outside it, so it may itself set a new
    // route without deadlocking.
    std::lock_guard<std::mutex> hold(lock);
    receiver = drumKits;
  }
  // It runs before the base class gets the report, so a test that waited for the report finds the
  // receiver's work done.
  if (receiver) receiver(kit, key, parameter, value);
  return RecordingMIDICallback::OnRcvDrumkitParamChange(link, kit, key, parameter, value);
}

int32_t CLinkedArrayInstrument::Router::OnRcvArpPatternParamChange(
    Z52407::IRemoteMIDI* link, uint32_t pattern, int32_t parameter, uint32_t step, int32_t value,
    int32_t selector) {
  ArpPatternReceiver receiver;
  {
    std::lock_guard<std::mutex> hold(lock);
    receiver = arpPatterns;
  }
  if (receiver) receiver(pattern, parameter, step, value);
  return RecordingMIDICallback::OnRcvArpPatternParamChange(link, pattern, parameter, step, value,
                                                           selector);
}
