/*
 * Joins a real MIDI link to a simulated instrument and routes parameter changes by mode byte, and
 * channel messages to a single receiver. The router copies a receiver under its mutex, calls it
 * unlocked, then hands the message to the recording base class, which the waiting calls rely on.
 */
#include "tests/support/LinkedInstrument.h"

#include "platform/RunLoop.h"

CLinkedInstrument::CLinkedInstrument() {
  platform::SetMainThread();
  platform::SetProgressWindowPresenter(&mPresenter);
  mInstrument = std::make_unique<CSimulatedInstrument>();
  mLink = std::make_unique<CRemoteMIDIImpl>();
  mConnected = mLink->Connect(&mRouter, false);
}

CLinkedInstrument::~CLinkedInstrument() {
  // The link is destroyed first, while its instrument still exists, and the presenter is withdrawn
  // only after the leftover posted work has run.
  mLink.reset();
  mInstrument.reset();
  platform::RunPending();
  platform::SetProgressWindowPresenter(nullptr);
}

void CLinkedInstrument::Route(uint8_t mode, Receiver receiver) {
  std::lock_guard<std::mutex> hold(mRouter.lock);
  // A second receiver for the same mode replaces the first, and an empty one turns the routing
  // off.
  mRouter.routes[mode] = std::move(receiver);
}

void CLinkedInstrument::RouteShort(ShortReceiver receiver) {
  std::lock_guard<std::mutex> hold(mRouter.lock);
  mRouter.shortRoute = std::move(receiver);
}

size_t CLinkedInstrument::ParamChangesReceived() const {
  size_t count = 0;
  // A message needs at least 7 bytes for index 6 to exist, so shorter ones count as 0.
  for (const auto& message : mInstrument->Received()) {
    // The function byte follows the 7-byte header's first six bytes.
    count += message.size() > 6 && message[0] == 0xF0 && message[6] == Z52407::kSXParamChange;
  }
  return count;
}

bool CLinkedInstrument::WaitForReported(size_t count) {
  // The count is a running total: after two reported changes, waiting for one more means passing
  // 3.
  return mRouter.WaitFor("ParamChange", count);
}

int32_t CLinkedInstrument::Router::OnRcvParamChange(Z52407::IRemoteMIDI* link, uint8_t kind,
                                                    int32_t id, int32_t value) {
  Receiver receiver;
  {
    std::lock_guard<std::mutex> hold(lock);
    // Looking up with find leaves the map unchanged for a mode without a route, and such a change
    // is still recorded below.
    const auto found = routes.find(kind);
    if (found != routes.end()) receiver = found->second;
  }
  if (receiver) receiver(id, value);
  return RecordingMIDICallback::OnRcvParamChange(link, kind, id, value);
}

int32_t CLinkedInstrument::Router::OnRcvShortMsg(Z52407::IRemoteMIDI* link, int64_t time,
                                                 const void* bytes, uint32_t length,
                                                 eChgSource source) {
  ShortReceiver receiver;
  {
    std::lock_guard<std::mutex> hold(lock);
    receiver = shortRoute;
  }
  if (receiver) receiver(static_cast<const uint8_t*>(bytes), length);
  return RecordingMIDICallback::OnRcvShortMsg(link, time, bytes, length, source);
}
