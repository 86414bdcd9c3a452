#include "platform/AlsaMidi.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/AlsaEndpointTable.h"
#include "platform/AlsaMidiCodec.h"
#include "platform/Clock.h"
#include "platform/MidiNotices.h"
#include "platform/MidiSystemThreads.h"
#include "platform/MidiWirePacer.h"

namespace platform {
namespace {

constexpr const char* kClientName = "pocketVERSAL Editor";
constexpr size_t kLargestRound = 65536;     // bytes read before they are handed on
constexpr uint64_t kRetryMicros = 1000;     // a full queue of another program is looked at again after this
constexpr uint64_t kStallMicros = 5000000;  // and given up when it has taken nothing for this long

// Bytes an event takes on the wire, for pacing.
size_t WireBytes(const snd_seq_event_t& e) { return e.type == SND_SEQ_EVENT_SYSEX ? e.data.ext.len : 3; }

struct Delivery {
  MidiRef port = 0;
  MidiRef source = 0;
  MidiPacketList packets;
};

}  // namespace

struct AlsaMidi::Impl {
  struct Conn {
    void* connRef = nullptr;
    int client = 0;
    int port = 0;
    MidiDecodeState decode;
  };

  struct Port {
    MidiRef client = 0;
    bool input = false;
    int alsaPort = -1;  // an input's port of our sequencer client
    MidiReadProc proc = nullptr;
    void* readRef = nullptr;
    std::map<MidiRef, Conn> sources;  // connected source -> its connection
  };

  // A SysEx request on its way: the events of the chunk in hand go out one by
  // one, so that a full queue holds up only the event it refused.
  struct TxJob {
    MidiSysexRequest* request = nullptr;
    MidiEncodeState encode;
    std::vector<snd_seq_event_t> events;
    size_t next = 0;   // the event to send next
    size_t chunk = 0;  // bytes of the request the events stand for; 0: none encoded
  };

  // What goes to one destination, in order.
  struct TxQueue {
    int client = 0;
    int port = 0;
    bool kernel = false;   // a driver's port: paced, as it cannot refuse
    bool removed = false;  // the destination has gone
    std::deque<TxJob> jobs;
    uint64_t due = 0;
    uint64_t stalledSince = 0;
    CMidiWirePacer pacer;
  };

  std::unique_ptr<IAlsaSequencer> seq;
  std::mutex mutex;
  std::condition_variable txWake, changed;
  CAlsaEndpointTable table;
  std::map<MidiRef, std::string> clients;
  CMidiNotices notices;
  std::map<MidiRef, Port> ports;
  std::map<MidiRef, TxQueue> tx;  // by destination; kept while it exists, for its pacing
  std::vector<std::pair<MidiSysexRequest*, MidiStatus>> failed;
  uint64_t changesNotified = 0;  // the table's changes the clients were told of
  MidiRef rxPortInFlight = 0;
  std::atomic<bool> rxFailed{false};  // the receive thread gave the sequencer up
  MidiSysexRequest* txRequestInFlight = nullptr;
  MidiSysexRequest* completing = nullptr;
  bool stop = false;
  // Last, so that the threads end before what they use goes.
  CMidiSystemThreads threads{{[this] { Begin(); }, [this] { RxLoop(); }, [this] { TxLoop(); }, [this] { End(); }}};

  explicit Impl(std::unique_ptr<IAlsaSequencer> sequencer)
      : seq(std::move(sequencer)), table(seq->ClientId()) {
    Rescan();
  }

  // Before the threads start: what the sequencer announced while nobody
  // read is taken in, and the ports are listed afresh, as announcements may
  // have been lost meanwhile.
  void Begin() {
    ReadRound();
    Rescan();
    std::lock_guard<std::mutex> lock(mutex);
    stop = false;
  }

  void End() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    seq->Wake();
    txWake.notify_all();
  }

  // The endpoints as they are now: without the receive thread nobody
  // follows the announcements, so they are listed. Never waits for a client
  // coming or going, which may wait for a read procedure that waits for us.
  void Refresh() {
    if (!threads.Running()) Rescan();
  }

  // --- the other clients' ports ---------------------------------------------

  void Rescan() {
    std::vector<AlsaPortInfo> list = seq->ListPorts();
    std::lock_guard<std::mutex> lock(mutex);
    Vanished(table.Update(list, [this](int card) { return seq->CardInfo(card); }));
    if (table.Changes() != changesNotified) {
      changesNotified = table.Changes();
      notices.Notify();
    }
  }

  // Under mutex: endpoints that have gone leave the input ports, and what
  // waits to go to them ends (on the transmit thread).
  void Vanished(const std::vector<MidiRef>& refs) {
    for (MidiRef ref : refs) {
      for (auto& [r, port] : ports) port.sources.erase(ref);
      auto q = tx.find(ref);
      if (q != tx.end()) q->second.removed = true;
    }
    if (!refs.empty()) txWake.notify_all();
  }

  // --- sending ------------------------------------------------------------------

  static MidiStatus SendStatus(int r) {
    if (r == 0) return kMidiOk;
    return r == -ENOENT || r == -ENXIO ? kMidiErrObjectRemoved : kMidiErrSystem;
  }

  // Under mutex: the queue of a destination, made on first use.
  TxQueue& QueueFor(MidiRef destination, const CAlsaEndpointTable::Endpoint& e) {
    auto [it, fresh] = tx.try_emplace(destination);
    if (fresh) {
      it->second.client = e.client;
      it->second.port = e.port;
      it->second.kernel = table.IsKernelEndpoint(destination);
    }
    return it->second;
  }

  void Complete(std::unique_lock<std::mutex>& lock, MidiSysexRequest* request, MidiStatus status) {
    completing = request;
    lock.unlock();
    request->status = status;
    request->complete = true;
    if (request->completion != nullptr) request->completion(request);
    lock.lock();
    completing = nullptr;
    changed.notify_all();
  }

  void TxLoop() {
    std::unique_lock<std::mutex> lock(mutex);
    // A request ended by a removal is completed before the thread ends.
    while (!stop || !failed.empty()) {
      for (auto it = tx.begin(); it != tx.end();) {
        if (!it->second.removed) {
          ++it;
          continue;
        }
        for (const TxJob& job : it->second.jobs) failed.emplace_back(job.request, kMidiErrObjectRemoved);
        it = tx.erase(it);
      }
      if (!failed.empty()) {
        const auto [request, status] = failed.front();
        failed.erase(failed.begin());
        Complete(lock, request, status);
        continue;
      }
      TxQueue* q = nullptr;
      for (auto& [ref, queue] : tx) {
        if (!queue.jobs.empty() && (q == nullptr || queue.due < q->due)) q = &queue;
      }
      if (q == nullptr) {
        txWake.wait(lock);
        continue;
      }
      uint64_t now = MonotonicMicros();
      if (q->due > now) {
        WaitOnceUntilMicros(txWake, lock, q->due);
        continue;
      }
      SendStep(lock, *q, now);
    }
  }

  // Sends the next event of the queue's first request; ends the request when
  // its last byte went out or the destination refused it.
  void SendStep(std::unique_lock<std::mutex>& lock, TxQueue& q, uint64_t now) {
    TxJob* job = &q.jobs.front();
    MidiSysexRequest* request = job->request;
    if (job->chunk == 0) {
      job->chunk = std::min<size_t>(request->bytesToSend, kMaxSysexEventBytes);
      job->events.clear();
      job->next = 0;
      EncodeMidiBytes(request->data, job->chunk, job->encode, job->events);
    }
    if (job->next < job->events.size()) {
      const snd_seq_event_t e = job->events[job->next];
      if (q.kernel) {
        const uint64_t ready = q.pacer.ReadyAt(now, WireBytes(e));
        if (ready > now) {
          q.due = ready;
          return;
        }
      }
      txRequestInFlight = request;
      lock.unlock();
      const int r = seq->Send(e, q.client, q.port);
      lock.lock();
      txRequestInFlight = nullptr;
      changed.notify_all();
      job = &q.jobs.front();  // other requests may have been withdrawn meanwhile
      now = MonotonicMicros();
      if (r == -EAGAIN && !q.removed) {
        // The receiving program's queue is full: look again shortly, unless
        // it has taken nothing for long.
        if (q.stalledSince == 0) q.stalledSince = now;
        if (now - q.stalledSince < kStallMicros) {
          q.due = now + kRetryMicros;
          return;
        }
      }
      if (r < 0) {
        q.jobs.pop_front();
        q.stalledSince = 0;
        Complete(lock, request, q.removed ? kMidiErrObjectRemoved : SendStatus(r));
        return;
      }
      q.stalledSince = 0;
      q.due = now;  // behind the other destinations' turns
      if (q.kernel) q.pacer.Sent(now, WireBytes(e));
      if (++job->next < job->events.size()) return;
    }
    request->data += job->chunk;
    request->bytesToSend -= static_cast<uint32_t>(job->chunk);
    job->chunk = 0;
    if (request->bytesToSend == 0) {
      q.jobs.pop_front();
      Complete(lock, request, kMidiOk);
    }
  }

  // --- receiving ----------------------------------------------------------------

  void RxLoop() {
    for (;;) {
      seq->Wait();
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (stop) return;
      }
      // A sequencer that fails for good is not read again, rather than
      // waited on in a busy loop.
      if (!ReadRound()) {
        rxFailed = true;
        return;
      }
    }
  }

  // Reads what has arrived (up to a bound) and hands it on; false when the
  // sequencer failed.
  bool ReadRound() {
    std::vector<Delivery> round;
    size_t bytes = 0;
    bool rescan = false;
    int r = 0;
    while (bytes < kLargestRound) {
      const snd_seq_event_t* ev = nullptr;
      r = seq->Read(&ev);
      if (r != 0) break;
      if (ev->source.client == SND_SEQ_CLIENT_SYSTEM) {
        rescan = Announced(*ev) || rescan;
        continue;
      }
      std::lock_guard<std::mutex> lock(mutex);
      bytes += Decode(*ev, round);
    }
    if (rescan) Rescan();
    for (Delivery& d : round) Deliver(d);
    return r == 0 || r == -EAGAIN || r == -EINTR;
  }

  // A change of the system's clients and ports; true when they are to be
  // listed again.
  bool Announced(const snd_seq_event_t& ev) {
    switch (ev.type) {
      case SND_SEQ_EVENT_CLIENT_EXIT:
      case SND_SEQ_EVENT_PORT_EXIT: {
        // Forgotten now, so that a new port at the same address is new.
        std::lock_guard<std::mutex> lock(mutex);
        const int port = ev.type == SND_SEQ_EVENT_CLIENT_EXIT ? -1 : ev.data.addr.port;
        Vanished(table.Forget(ev.data.addr.client, port));
        return true;
      }
      case SND_SEQ_EVENT_CLIENT_START:
      case SND_SEQ_EVENT_CLIENT_CHANGE:
      case SND_SEQ_EVENT_PORT_START:
      case SND_SEQ_EVENT_PORT_CHANGE:
        return true;
      default:
        return false;
    }
  }

  // Under mutex: the packets of an event that arrived at an input port from
  // a source connected to it; returns their bytes.
  size_t Decode(const snd_seq_event_t& ev, std::vector<Delivery>& round) {
    for (auto& [ref, port] : ports) {
      if (!port.input || port.alsaPort != ev.dest.port) continue;
      for (auto& [source, conn] : port.sources) {
        if (conn.client != ev.source.client || conn.port != ev.source.port) continue;
        MidiPacketList packets;
        DecodeMidiEvent(ev, conn.decode, packets);
        if (packets.empty()) return 0;
        // 0 would read as "now" to a receiver.
        const int64_t arrival = static_cast<int64_t>(std::max<uint64_t>(1, MonotonicMicros()));
        for (auto& p : packets) p.timeStamp = arrival;
        if (round.empty() || round.back().port != ref || round.back().source != source) {
          round.push_back(Delivery{ref, source, {}});
        }
        size_t bytes = 0;
        for (auto& p : packets) {
          bytes += p.data.size();
          round.back().packets.push_back(std::move(p));
        }
        return bytes;
      }
      return 0;
    }
    return 0;
  }

  void Deliver(const Delivery& d) {
    std::unique_lock<std::mutex> lock(mutex);
    auto it = ports.find(d.port);
    if (it == ports.end()) return;
    auto conn = it->second.sources.find(d.source);
    if (conn == it->second.sources.end()) return;
    const MidiReadProc proc = it->second.proc;
    void* readRef = it->second.readRef;
    void* connRef = conn->second.connRef;
    rxPortInFlight = d.port;
    lock.unlock();
    proc(d.packets, readRef, connRef);
    lock.lock();
    rxPortInFlight = 0;
    changed.notify_all();
  }
};

// --- AlsaMidi ----------------------------------------------------------------

AlsaMidi::AlsaMidi(std::unique_ptr<IAlsaSequencer> sequencer) : mImpl(std::make_unique<Impl>(std::move(sequencer))) {}

AlsaMidi::~AlsaMidi() = default;

std::unique_ptr<AlsaMidi> AlsaMidi::Open(std::string* why) {
  std::unique_ptr<IAlsaSequencer> sequencer = OpenAlsaSequencer(kClientName, why);
  if (!sequencer) return nullptr;
  return std::make_unique<AlsaMidi>(std::move(sequencer));
}

uint32_t AlsaMidi::NumberOfSources() {
  mImpl->Refresh();
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  return mImpl->table.Count(true);
}

MidiRef AlsaMidi::Source(uint32_t index) {
  mImpl->Refresh();
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  return mImpl->table.At(true, index);
}

uint32_t AlsaMidi::NumberOfDestinations() {
  mImpl->Refresh();
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  return mImpl->table.Count(false);
}

MidiRef AlsaMidi::Destination(uint32_t index) {
  mImpl->Refresh();
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  return mImpl->table.At(false, index);
}

MidiStatus AlsaMidi::EndpointEntity(MidiRef endpoint, MidiRef* entity) {
  mImpl->Refresh();
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  return mImpl->table.EndpointEntity(endpoint, entity);
}

MidiStatus AlsaMidi::EntityDevice(MidiRef entity, MidiRef* device) {
  mImpl->Refresh();
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  return mImpl->table.EntityDevice(entity, device);
}

MidiStatus AlsaMidi::StringProperty(MidiRef object, MidiProperty property, std::string* value) {
  mImpl->Refresh();
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  return mImpl->table.StringProperty(object, property, value);
}

MidiStatus AlsaMidi::IntegerProperty(MidiRef object, MidiIntProperty property, int32_t* value) {
  mImpl->Refresh();
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  return mImpl->table.IntegerProperty(object, property, value);
}

MidiStatus AlsaMidi::ClientCreate(const std::string& name, MidiRef* client) {
  if (client == nullptr) return kMidiErrBadArgument;
  std::unique_lock<std::mutex> change = mImpl->threads.Change();
  if (!mImpl->threads.Run(change)) return kMidiErrSystem;
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  *client = mImpl->table.NewRef();
  mImpl->clients[*client] = name;
  return kMidiOk;
}

MidiStatus AlsaMidi::ClientSetNotify(MidiRef client, MidiNotifyProc proc, void* notifyRef) {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  if (mImpl->clients.count(client) == 0) return kMidiErrInvalidRef;
  mImpl->notices.Set(client, proc, notifyRef);
  return kMidiOk;
}

MidiStatus AlsaMidi::ClientDispose(MidiRef client) {
  Impl& m = *mImpl;
  std::unique_lock<std::mutex> lock(m.mutex);
  if (m.clients.erase(client) == 0) return kMidiErrInvalidRef;
  m.notices.Forget(client);
  std::vector<MidiRef> gone;
  std::vector<int> alsaPorts;
  for (auto it = m.ports.begin(); it != m.ports.end();) {
    if (it->second.client != client) {
      ++it;
      continue;
    }
    gone.push_back(it->first);
    if (it->second.alsaPort >= 0) alsaPorts.push_back(it->second.alsaPort);
    it = m.ports.erase(it);
  }
  if (!m.threads.OnReceiveThread()) {
    m.changed.wait(lock, [&] { return std::find(gone.begin(), gone.end(), m.rxPortInFlight) == gone.end(); });
  }
  // A completion is the sender's procedure, which may go with its client.
  if (!m.threads.OnTransmitThread()) m.changed.wait(lock, [&] { return m.completing == nullptr; });
  lock.unlock();
  for (int p : alsaPorts) m.seq->DeletePort(p);
  // Once no client is left, the threads end.
  m.threads.EndWhenUnused([&m] {
    std::lock_guard<std::mutex> hold(m.mutex);
    return m.clients.empty();
  });
  return kMidiOk;
}

MidiStatus AlsaMidi::OutputPortCreate(MidiRef client, const std::string&, MidiRef* port) {
  if (port == nullptr) return kMidiErrBadArgument;
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  if (mImpl->clients.count(client) == 0) return kMidiErrInvalidRef;
  *port = mImpl->table.NewRef();
  mImpl->ports[*port] = Impl::Port{client, false, -1, nullptr, nullptr, {}};
  return kMidiOk;
}

MidiStatus AlsaMidi::InputPortCreate(MidiRef client, const std::string& name, MidiReadProc proc,
                                     void* readRef, MidiRef* port) {
  if (port == nullptr || proc == nullptr) return kMidiErrBadArgument;
  Impl& m = *mImpl;
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    if (m.clients.count(client) == 0) return kMidiErrInvalidRef;
  }
  const int alsaPort = m.seq->CreateInputPort(name);
  if (alsaPort < 0) return kMidiErrSystem;
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    if (m.clients.count(client) != 0) {
      *port = m.table.NewRef();
      m.ports[*port] = Impl::Port{client, true, alsaPort, proc, readRef, {}};
      return kMidiOk;
    }
  }
  m.seq->DeletePort(alsaPort);  // the client went meanwhile
  return kMidiErrInvalidRef;
}

MidiStatus AlsaMidi::PortConnectSource(MidiRef inputPort, MidiRef source, void* connRef) {
  Impl& m = *mImpl;
  int alsaPort = -1;
  Impl::Conn conn;
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    auto it = m.ports.find(inputPort);
    const CAlsaEndpointTable::Endpoint* e = m.table.Find(source);
    if (it == m.ports.end() || !it->second.input || e == nullptr || !e->source) return kMidiErrInvalidRef;
    auto known = it->second.sources.find(source);
    if (known != it->second.sources.end()) {
      known->second.connRef = connRef;
      return kMidiOk;
    }
    conn = Impl::Conn{connRef, e->client, e->port, {}};
    it->second.sources[source] = conn;  // before the first event can arrive
    alsaPort = it->second.alsaPort;
  }
  const int r = m.seq->ConnectFrom(alsaPort, conn.client, conn.port);
  if (r >= 0 || r == -EBUSY) return kMidiOk;
  std::lock_guard<std::mutex> lock(m.mutex);
  auto it = m.ports.find(inputPort);
  if (it != m.ports.end()) it->second.sources.erase(source);
  return kMidiErrInvalidRef;
}

MidiStatus AlsaMidi::PortDisconnectSource(MidiRef inputPort, MidiRef source) {
  Impl& m = *mImpl;
  std::unique_lock<std::mutex> lock(m.mutex);
  auto it = m.ports.find(inputPort);
  if (it == m.ports.end() || !it->second.input) return kMidiErrInvalidRef;
  auto conn = it->second.sources.find(source);
  if (conn == it->second.sources.end()) return kMidiErrInvalidRef;
  const int alsaPort = it->second.alsaPort;
  const int client = conn->second.client, port = conn->second.port;
  it->second.sources.erase(conn);
  // Decoded events of the source may be on their way to the procedure.
  if (!m.threads.OnReceiveThread()) {
    m.changed.wait(lock, [&] { return m.rxPortInFlight != inputPort; });
  }
  lock.unlock();
  m.seq->DisconnectFrom(alsaPort, client, port);  // what still comes finds no connection and is dropped
  return kMidiOk;
}

bool AlsaMidi::InputPending(MidiRef inputPort) {
  Impl& m = *mImpl;
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    auto it = m.ports.find(inputPort);
    if (it == m.ports.end() || !it->second.input) return false;
  }
  // Nobody reads what waits once the receive thread has stopped.
  return m.threads.Running() && !m.rxFailed && m.seq->InputWaits();
}

MidiStatus AlsaMidi::Send(MidiRef outputPort, MidiRef destination, const MidiPacketList& packets) {
  Impl& m = *mImpl;
  int client = 0, port = 0;
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    auto it = m.ports.find(outputPort);
    const CAlsaEndpointTable::Endpoint* e = m.table.Find(destination);
    if (it == m.ports.end() || it->second.input || e == nullptr || e->source) return kMidiErrInvalidRef;
    client = e->client;
    port = e->port;
  }
  MidiEncodeState state;
  std::vector<snd_seq_event_t> events;
  for (const MidiPacket& p : packets) EncodeMidiBytes(p.data.data(), p.data.size(), state, events);
  for (const snd_seq_event_t& e : events) {
    int r = m.seq->Send(e, client, port);
    const uint64_t giveUp = MonotonicMicros() + kStallMicros;
    while (r == -EAGAIN && MonotonicMicros() < giveUp) {
      SleepForMicros(kRetryMicros);  // its queue is full
      r = m.seq->Send(e, client, port);
    }
    if (r < 0) return r == -ENOENT || r == -ENXIO ? kMidiErrInvalidRef : kMidiErrSystem;
    std::lock_guard<std::mutex> lock(m.mutex);
    const CAlsaEndpointTable::Endpoint* dest = m.table.Find(destination);
    if (dest != nullptr) {
      Impl::TxQueue& q = m.QueueFor(destination, *dest);
      if (q.kernel) q.pacer.Sent(MonotonicMicros(), WireBytes(e));  // later SysEx waits for these too
    }
  }
  return kMidiOk;
}

MidiStatus AlsaMidi::SendSysex(MidiSysexRequest* request) {
  if (request == nullptr || request->data == nullptr || request->bytesToSend == 0) return kMidiErrBadArgument;
  Impl& m = *mImpl;
  std::lock_guard<std::mutex> lock(m.mutex);
  const CAlsaEndpointTable::Endpoint* e = m.table.Find(request->destination);
  if (e == nullptr || e->source) return kMidiErrInvalidRef;
  request->complete = false;
  request->status = kMidiOk;
  Impl::TxQueue& q = m.QueueFor(request->destination, *e);
  q.jobs.push_back(Impl::TxJob{request, {}, {}, 0, 0});
  m.txWake.notify_all();
  return kMidiOk;
}

void AlsaMidi::CancelSysex(MidiSysexRequest* request) {
  Impl& m = *mImpl;
  std::unique_lock<std::mutex> lock(m.mutex);
  if (!m.threads.OnTransmitThread()) {
    m.changed.wait(lock, [&] { return m.txRequestInFlight != request && m.completing != request; });
  }
  std::erase_if(m.failed, [&](const auto& f) { return f.first == request; });
  for (auto& [ref, q] : m.tx) {
    std::erase_if(q.jobs, [&](const Impl::TxJob& job) { return job.request == request; });
  }
}

}  // namespace platform
