// The link's transfers: a session begun, sent by the worker thread in packets
// of 1024 bytes and ended by its answer, its timeout or a cancel.

#include "midilink/RemoteMIDIImpl.h"

#include "midilink/TransferResult.h"
#include "platform/RunLoop.h"

#include <algorithm>
#include <cstring>

using namespace Z52407;

namespace {
constexpr uint32_t kPacketSize = 1024;
}  // namespace

int32_t CRemoteMIDIImpl::DoSXSession_No_Connect_lookup(uint32_t flags, uint32_t txTotal,
                                                       const uint8_t* header, uint32_t headerLength,
                                                       const void* payload, uint32_t payloadLength,
                                                       uint32_t rxTotal, const SXSig& ok,
                                                       const SXSig& fail, uint32_t timeoutMs) {
  const int32_t r = mSession.Begin(flags, txTotal, header, headerLength,
                                   static_cast<const uint8_t*>(payload), payloadLength, rxTotal, ok,
                                   fail);
  if (r < 0) {
    return r;
  }
  return RunBegunSession(flags, timeoutMs);
}

int32_t CRemoteMIDIImpl::RunBegunSession(uint32_t flags, uint32_t timeoutMs) {
  int32_t r = kResultOK;
  // Without the worker nothing can be sent: the session fails instead of
  // pretending. The worker only stops under the session lock, so only a
  // disconnect from within this session's own wait can stop it while the
  // session runs; that stop still signals the session's end.
  if (!mRunning) {
    mSession.End();
    return kResultFailed;
  }
  uint32_t timeout = 0;
  if (flags & kSXWait) {
    timeout = timeoutMs != 0 ? timeoutMs : (flags & (kSXShowTX | kSXShowRX)) ? 10000 : 1000;
  }
  mDone.Reset();
  // The answer's timeout counts from the moment the message has left, however
  // late the worker gets to it.
  if (flags & kSXSend) mSession.Progress().BeginSending();
  mWake.Set();
  if (timeout != 0) {
    r = mSession.Progress().Wait(timeout);
  }
  if (mSession.Progress().IsCancelled()) {
    mRcv.Cancel();
  }
  {
    // A dump that awaits no answer goes out for seconds at the port's pace:
    // other threads (a host's calls) are not kept out meanwhile.
    platform::CLoopReleased released;
    mDone.Wait(XEvent::kInfinite);
  }
  // A message that awaits no answer succeeds only when its bytes went out.
  if (!(flags & kSXWait)) {
    r = mWorkerResult;
  }
  mSession.End();
  return r;
}

int32_t CRemoteMIDIImpl::Session(uint32_t flags, uint32_t txTotal, const SysExBytes& header,
                                 uint32_t rxTotal, const SXSig& ok, const SXSig& fail,
                                 uint32_t timeoutMs, const void* payload, uint32_t payloadLength) {
  return DoSXSession_No_Connect_lookup(flags, txTotal, header.data(),
                                       static_cast<uint32_t>(header.size()), payload, payloadLength,
                                       rxTotal, ok, fail, timeoutMs);
}

int CRemoteMIDIImpl::ThreadProc() {
  for (;;) {
    mWake.Wait(XEvent::kInfinite);
    if (!mRunning) {
      // A stop may fold into the wake of a session that a handler of its own
      // wait disconnects: the session must still learn that nothing went out.
      mWorkerResult = kResultFailed;
      mSession.Progress().EndSending();
      mDone.Set();
      break;
    }
    const uint32_t flags = mSession.Flags();
    if (flags & kSXShowRX) {
      PauseKeepingLoop(5);
    }
    int32_t r = kResultOK;
    CMIDIOut* out = mOut.get();
    if ((flags & kSXSend) && out == nullptr) {
      r = kResultFailed;  // no port to send to
    } else if (flags & kSXSend) {
      pthread_mutex_lock(&out->SendLock().mMutex);
      out->SendDueEvents();
      r = HandleSendSysex(mSession.Header(), mSession.HeaderLength(), mSession.Payload(),
                          mSession.PayloadLength());
      if (r != kResultOK) {
        // The instrument must see the message end.
        out->SendLong(&kSysExEnd, 1);
      }
      // An answer cannot come to a message that did not go out: a failed send
      // ends the wait at once.
      if (mSession.IsActive() && (!(flags & kSXWait) || r != kResultOK)) {
        mSession.Progress().NotifyEnd(r);
      }
      pthread_mutex_unlock(&out->SendLock().mMutex);
    }
    if (flags & kSXSend) mSession.Progress().EndSending();
    mWorkerResult = r;
    mDone.Set();
  }
  return 0;
}

int32_t CRemoteMIDIImpl::HandleSendSysex(const uint8_t* header, uint32_t headerLength,
                                         const void* payload, uint32_t payloadLength) {
  uint8_t packet[kPacketSize];
  uint32_t fill = 0;
  uint32_t sent = 0;
  ProgressWithUI& progress = mSession.Progress();
  auto flush = [&]() {
    if (mOut->SendLong(packet, fill) != kResultOK) {
      return kResultFailed;
    }
    sent += fill;
    fill = 0;
    mSession.NotifyPosTX(sent);
    return kResultOK;
  };
  for (uint32_t pos = 0; pos < headerLength;) {
    if (progress.IsCancelled()) {
      return kResultCancelled;
    }
    const uint32_t n = std::min(kPacketSize - fill, headerLength - pos);
    std::memcpy(packet + fill, header + pos, n);
    fill += n;
    pos += n;
    if (fill == kPacketSize && flush() != kResultOK) {
      return kResultFailed;
    }
  }
  if (payload != nullptr && payloadLength != 0) {
    ChunkEncode encode(payload, payloadLength);
    for (;;) {
      if (progress.IsCancelled()) {
        return kResultCancelled;
      }
      const uint32_t n = encode.Read(packet + fill, kPacketSize - fill);
      if (n == 0) {
        break;
      }
      fill += n;
      if (fill == kPacketSize && flush() != kResultOK) {
        return kResultFailed;
      }
    }
  }
  // A dump's header leaves its message open: F7 follows the data, even when
  // there is none.
  if (headerLength != 0 && header[headerLength - 1] != kSysExEnd) {
    packet[fill++] = kSysExEnd;
  }
  if (fill > 0) {
    if (progress.IsCancelled()) {
      return kResultCancelled;
    }
    return flush();
  }
  return kResultOK;
}

SXSig CRemoteMIDIImpl::HeaderSig(std::initializer_list<uint8_t> tail) const {
  std::vector<uint8_t> bytes = BuildHeader(mGlobalChannel, 0);
  bytes.pop_back();  // the function byte comes with the tail
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return SXSig(std::move(bytes));
}

uint32_t CRemoteMIDIImpl::PortFlags(uint32_t own, uint32_t other) {
  return GetDevType() == kDevTypeInstrument ? own : other;
}
