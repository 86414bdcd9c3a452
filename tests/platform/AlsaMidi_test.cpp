// End to end on the machine's ALSA sequencer: skipped where there is none.
#include "platform/AlsaMidi.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

#include "platform/AlsaMidiCodec.h"
#include "platform/AlsaSequencerRoom.h"
#include "tests/support/TestBytes.h"

namespace platform {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kLoopName = "pv loop test";
constexpr auto kPatience = std::chrono::seconds(120);

// A second sequencer client of the test process: what arrives at its
// "loop in" port leaves its "loop out" port for whoever subscribed to it.
class CLoopClient {
public:
  bool Open(std::string* why) {
    int r = snd_seq_open(&mSeq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
    if (r < 0) {
      mSeq = nullptr;
      *why = snd_strerror(r);
      return false;
    }
    snd_seq_set_client_name(mSeq, kLoopName);
    mIn = snd_seq_create_simple_port(mSeq, "loop in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                     SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    mOut = snd_seq_create_simple_port(mSeq, "loop out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (mIn < 0 || mOut < 0) {
      *why = "cannot make the loop's ports";
      return false;
    }
    mThread = std::thread([this] { Run(); });
    return true;
  }

  ~CLoopClient() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
    if (mSeq != nullptr) snd_seq_close(mSeq);
  }

  // Drops "loop in" once this many bytes have passed.
  void RemoveInputAfter(size_t bytes) { mRemoveAfter = bytes; }

private:
  void Run() {
    std::vector<pollfd> fds(static_cast<size_t>(snd_seq_poll_descriptors_count(mSeq, POLLIN)));
    snd_seq_poll_descriptors(mSeq, fds.data(), static_cast<unsigned>(fds.size()), POLLIN);
    size_t passed = 0;
    while (!mStop) {
      if (snd_seq_event_input_pending(mSeq, 0) == 0) poll(fds.data(), fds.size(), 20);  // looks at mStop between
      snd_seq_event_t* ev = nullptr;
      while (snd_seq_event_input(mSeq, &ev) >= 0 && ev != nullptr) {
        if (mIn < 0 || ev->dest.port != mIn) continue;
        snd_seq_event_t e = *ev;
        snd_seq_ev_set_source(&e, mOut);
        snd_seq_ev_set_subs(&e);
        snd_seq_ev_set_direct(&e);
        // Nothing may be refused: a receiver's queue that overflows is emptied.
        while (!mStop && !SequencerHasRoom(fds[0].fd, Subscriber(), SequencerCells(e))) std::this_thread::yield();
        while (snd_seq_event_output_direct(mSeq, &e) == -EAGAIN && !mStop) std::this_thread::yield();
        passed += e.type == SND_SEQ_EVENT_SYSEX ? e.data.ext.len : 1;
        if (passed >= mRemoveAfter) {
          snd_seq_delete_port(mSeq, mIn);
          mIn = -1;
        }
      }
    }
  }

  // The client subscribed to "loop out".
  int Subscriber() {
    snd_seq_query_subscribe_t* query = nullptr;
    snd_seq_query_subscribe_alloca(&query);
    snd_seq_addr_t root;
    root.client = static_cast<unsigned char>(snd_seq_client_id(mSeq));
    root.port = static_cast<unsigned char>(mOut);
    snd_seq_query_subscribe_set_root(query, &root);
    snd_seq_query_subscribe_set_type(query, SND_SEQ_QUERY_SUBS_READ);
    snd_seq_query_subscribe_set_index(query, 0);
    if (snd_seq_query_port_subscribers(mSeq, query) < 0) return -1;
    return snd_seq_query_subscribe_get_addr(query)->client;
  }

  snd_seq_t* mSeq = nullptr;
  int mIn = -1, mOut = -1;
  std::thread mThread;
  std::atomic<bool> mStop{false};
  std::atomic<size_t> mRemoveAfter{std::numeric_limits<size_t>::max()};
};

// Records what an input port is handed.
struct Recorder {
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<Bytes> packets;
  size_t bytes = 0;
  std::atomic<bool> disposed{false};

  static void Read(const MidiPacketList& list, void* self, void*) {
    auto* r = static_cast<Recorder*>(self);
    EXPECT_FALSE(r->disposed.load()) << "a read procedure ran after its client was disposed";
    std::lock_guard<std::mutex> lock(r->mutex);
    for (const auto& p : list) {
      r->packets.push_back(p.data);
      r->bytes += p.data.size();
    }
    r->cv.notify_all();
  }
  bool WaitBytes(size_t n) {
    std::unique_lock<std::mutex> lock(mutex);
    return cv.wait_for(lock, kPatience, [&] { return bytes >= n; });
  }
};

struct Completion {
  std::mutex mutex;
  std::condition_variable cv;
  int calls = 0;
  MidiStatus status = 1;
  static void Proc(MidiSysexRequest* r) {
    auto* c = static_cast<Completion*>(r->completionRef);
    std::lock_guard<std::mutex> lock(c->mutex);
    EXPECT_TRUE(r->complete);
    ++c->calls;
    c->status = r->status;
    c->cv.notify_all();
  }
  bool Wait() {
    std::unique_lock<std::mutex> lock(mutex);
    return cv.wait_for(lock, kPatience, [&] { return calls > 0; });
  }
};

Bytes Dump() {
  Bytes dump = testsupport::PatternBytes(218844, 3);
  for (uint8_t& b : dump) b &= 0x7F;
  dump.front() = 0xF0;
  dump.back() = 0xF7;
  return dump;
}

class AlsaMidiLoop : public ::testing::Test {
protected:
  void SetUp() override {
    if (access("/dev/snd/seq", R_OK | W_OK) != 0) {
      GTEST_SKIP() << "no ALSA sequencer on this machine (/dev/snd/seq: " << std::strerror(errno) << ")";
    }
    std::string why;
    ASSERT_TRUE(loop.Open(&why)) << why;
    sys = AlsaMidi::Open(&why);  // after the loop, so that its first look finds it
    ASSERT_NE(nullptr, sys) << why;
    source = Find(true, "loop out");
    destination = Find(false, "loop in");
    ASSERT_NE(0u, source);
    ASSERT_NE(0u, destination);
    ASSERT_EQ(kMidiOk, sys->ClientCreate("sender", &sender));
    ASSERT_EQ(kMidiOk, sys->OutputPortCreate(sender, "out", &out));
    ASSERT_EQ(kMidiOk, sys->ClientCreate("receiver", &receiver));
    ASSERT_EQ(kMidiOk, sys->InputPortCreate(receiver, "in", &Recorder::Read, &rec, &in));
    ASSERT_EQ(kMidiOk, sys->PortConnectSource(in, source, nullptr));
  }

  MidiRef Find(bool sources, const std::string& name) {
    const uint32_t n = sources ? sys->NumberOfSources() : sys->NumberOfDestinations();
    for (uint32_t i = 0; i < n; ++i) {
      const MidiRef e = sources ? sys->Source(i) : sys->Destination(i);
      MidiRef entity = 0, device = 0;
      std::string device_name, endpoint_name;
      if (sys->EndpointEntity(e, &entity) == kMidiOk && sys->EntityDevice(entity, &device) == kMidiOk &&
          sys->StringProperty(device, MidiProperty::Name, &device_name) == kMidiOk &&
          sys->StringProperty(e, MidiProperty::Name, &endpoint_name) == kMidiOk && device_name == kLoopName &&
          endpoint_name == name) {
        return e;
      }
    }
    return 0;
  }

  MidiSysexRequest Request(const Bytes& bytes, Completion& c) {
    MidiSysexRequest r;
    r.destination = destination;
    r.data = bytes.data();
    r.bytesToSend = static_cast<uint32_t>(bytes.size());
    r.completion = &Completion::Proc;
    r.completionRef = &c;
    return r;
  }

  CLoopClient loop;
  Recorder rec;  // outlives sys, whose receive thread calls it
  std::unique_ptr<AlsaMidi> sys;
  MidiRef source = 0, destination = 0, sender = 0, out = 0, receiver = 0, in = 0;
};

TEST_F(AlsaMidiLoop, ShortMessagesAndADumpGoRoundByteForByte) {
  MidiPacketList notes(2);
  notes[0].data = {0x90, 0x3C, 0x64};
  notes[1].data = {0x3E, 0x64};  // running status
  ASSERT_EQ(kMidiOk, sys->Send(out, destination, notes));
  ASSERT_TRUE(rec.WaitBytes(6));

  const Bytes dump = Dump();
  Completion c;
  MidiSysexRequest request = Request(dump, c);
  ASSERT_EQ(kMidiOk, sys->SendSysex(&request));
  ASSERT_TRUE(c.Wait());
  EXPECT_EQ(kMidiOk, c.status);
  EXPECT_EQ(0u, request.bytesToSend);
  ASSERT_TRUE(rec.WaitBytes(6 + dump.size()));

  std::lock_guard<std::mutex> lock(rec.mutex);
  EXPECT_EQ(1, c.calls);
  ASSERT_GE(rec.packets.size(), 3u);
  EXPECT_EQ((Bytes{0x90, 0x3C, 0x64}), rec.packets[0]);
  EXPECT_EQ((Bytes{0x90, 0x3E, 0x64}), rec.packets[1]);
  Bytes rebuilt;
  for (size_t i = 2; i < rec.packets.size(); ++i) {
    const Bytes& p = rec.packets[i];
    EXPECT_TRUE(std::all_of(p.begin() + 1, p.end(), [](uint8_t b) { return b < 0x80 || b == 0xF7; }));
    rebuilt.insert(rebuilt.end(), p.begin(), p.end());
  }
  EXPECT_EQ(dump, rebuilt);
}

TEST_F(AlsaMidiLoop, APortRemovedMidSendEndsTheSendWithTheRemovalStatus) {
  loop.RemoveInputAfter(4096);
  const Bytes dump = Dump();
  Completion c;
  MidiSysexRequest request = Request(dump, c);
  ASSERT_EQ(kMidiOk, sys->SendSysex(&request));
  ASSERT_TRUE(c.Wait());
  EXPECT_EQ(kMidiErrObjectRemoved, c.status);
  EXPECT_GT(request.bytesToSend, 0u);
  EXPECT_LT(request.bytesToSend, dump.size());
  std::lock_guard<std::mutex> lock(c.mutex);
  EXPECT_EQ(1, c.calls);
}

TEST_F(AlsaMidiLoop, NoReadProcedureRunsOnceItsClientIsDisposed) {
  const Bytes dump = Dump();
  Completion c;
  MidiSysexRequest request = Request(dump, c);
  ASSERT_EQ(kMidiOk, sys->SendSysex(&request));
  ASSERT_TRUE(rec.WaitBytes(4096));  // deliveries are under way
  ASSERT_EQ(kMidiOk, sys->ClientDispose(receiver));
  rec.disposed = true;
  ASSERT_TRUE(c.Wait());  // the rest goes round to nobody
  EXPECT_EQ(kMidiOk, c.status);
}

}  // namespace
}  // namespace platform
