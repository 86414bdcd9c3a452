/*
 * Runs the MIDI system with its own threads, mostly on a sequencer made by the test. There the
 * test lists ports, queues events and announcements, and calls WaitRead so that the receive thread
 * is done with them before anything is checked. The loop tests use the machine's sequencer
 * instead, with a second client that sends back what it receives. Recorder and Completion gather
 * what the callbacks are handed; they lock a mutex because the callbacks run beside the test's
 * thread, and the waits on them have a generous limit.
 */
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
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/AlsaMidiCodec.h"
#include "platform/AlsaSequencerRoom.h"
#include "platform/Clock.h"
#include "platform/MidiWirePacer.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/HeldCompletion.h"
#include "tests/support/ProcessThreads.h"
#include "tests/support/TestBytes.h"

namespace platform {
namespace {

using Bytes = std::vector<uint8_t>;

// Long, because it is used up only when something hangs; a wait that succeeds returns as soon as
// its condition holds.
constexpr auto kPatience = std::chrono::seconds(120);

// Records what an input port is handed; may hold the read procedure until
// it is let go.
struct Recorder {
  // Guards the fields below, which the read procedure writes on the system's thread while the test
  // looks at them.
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<Bytes> packets;
  std::vector<int64_t> times;
  size_t bytes = 0;
  void* connRef = nullptr;
  // The test sets hold to ask for a stop; Read sets held to say that it has stopped.
  bool hold = false, held = false;
  bool disposed = false;  // set once ClientDispose has returned

  static void Read(const MidiPacketList& list, void* self, void* conn) {
    auto* r = static_cast<Recorder*>(self);
    // The flag disposed is looked at on the way in and again on the way out. The first look
    // catches a call made too late, the second a dispose or disconnect that returned while this
    // call was still under way.
    std::unique_lock<std::mutex> lock(r->mutex);
    EXPECT_FALSE(r->disposed) << "a read procedure ran after its client was disposed";
    r->connRef = conn;
    for (const auto& p : list) {
      r->packets.push_back(p.data);
      r->times.push_back(p.timeStamp);
      r->bytes += p.data.size();
    }
    // Without a hold this stays false and the wait below passes at once.
    r->held = r->hold;
    r->cv.notify_all();
    testsupport::AwaitCondition(r->cv, lock, [&] { return !r->hold; }, "the test to let the read procedure go");
    r->held = false;
    EXPECT_FALSE(r->disposed) << "a client was disposed while its read procedure ran";
  }
  // Counts from the recorder's start, so n is a total and not the number of bytes still to come.
  bool WaitBytes(size_t n) {
    std::unique_lock<std::mutex> lock(mutex);
    return cv.wait_for(lock, kPatience, [&] { return bytes >= n; });
  }
  // Takes a pointer to a member, so that one setter serves hold and disposed alike. The notice
  // wakes a held Read as well as a waiting test.
  void Set(bool Recorder::*flag, bool value) {
    std::lock_guard<std::mutex> lock(mutex);
    this->*flag = value;
    cv.notify_all();
  }
  // The limit is the caller's, because ExpectWaitsForTheHeldRead wants its first wait to run out.
  bool WaitFor(bool Recorder::*flag, std::chrono::milliseconds patience) {
    std::unique_lock<std::mutex> lock(mutex);
    return cv.wait_for(lock, patience, [&] { return this->*flag; });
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
    // The request must already be marked complete when its completion is called.
    EXPECT_TRUE(r->complete);
    ++c->calls;
    c->status = r->status;
    c->cv.notify_all();
  }
  // Returns at the first call. Tests that care about a second one look at calls themselves.
  bool Wait() {
    std::unique_lock<std::mutex> lock(mutex);
    return cv.wait_for(lock, kPatience, [&] { return calls > 0; });
  }
};

// A request to send bytes, reporting to c.
MidiSysexRequest Request(MidiRef destination, const Bytes& bytes, Completion& c) {
  // The request holds pointers to the bytes and to c, and the sending goes on after SendSysex has
  // returned. Bytes, completion and the request itself must stay in place until it is completed or
  // cancelled.
  MidiSysexRequest r;
  r.destination = destination;
  r.data = bytes.data();
  r.bytesToSend = static_cast<uint32_t>(bytes.size());
  r.completion = &Completion::Proc;
  r.completionRef = &c;
  return r;
}

Bytes Dump() {
  Bytes dump = testsupport::PatternBytes(218844, 3);
  // The mask has to come before the two ends are set; afterwards it would turn F0 into 70 and F7
  // into 77.
  for (uint8_t& b : dump) b &= 0x7F;
  dump.front() = 0xF0;
  dump.back() = 0xF7;
  return dump;
}

// --- the system's threads, on a stand-in sequencer -------------------------

constexpr int kOwnClient = 128;
// With all four bits one port is both a source and a destination, so the tests find "Synth In" in
// either direction.
constexpr unsigned kBoth = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ | SND_SEQ_PORT_CAP_WRITE |
                           SND_SEQ_PORT_CAP_SUBS_WRITE;

AlsaPortInfo Port(int client, int port, const char* clientName, const char* portName, int card = -1) {
  AlsaPortInfo p;
  p.client = client;
  p.port = port;
  p.clientName = clientName;
  p.portName = portName;
  p.capability = kBoth;
  p.card = card;
  // A card makes it a driver's port. The pacing test depends on this: sends to the instrument are
  // held to a cable's speed.
  p.kernel = card >= 0;
  return p;
}

snd_seq_event_t Event(snd_seq_event_type_t type) {
  snd_seq_event_t e;
  snd_seq_ev_clear(&e);
  e.type = type;
  return e;
}

// A sequencer of the test's making: the test lists its ports, lets events
// arrive and announcements come, and sees what was sent.
class CFakeSequencer : public IAlsaSequencer {
public:
  struct Sent {
    int client = 0, port = 0;
    Bytes bytes;  // as decoded
  };

  // Changes what the next ListPorts returns and tells nobody. The tests follow it with Announce,
  // or with a question that makes the system list afresh.
  void SetPorts(std::vector<AlsaPortInfo> ports) {
    std::lock_guard<std::mutex> lock(mMutex);
    mPorts = std::move(ports);
  }
  // An event arrives at our port from another client's.
  void Arrive(int ourPort, int client, int port, snd_seq_event_t e, Bytes data = {}) {
    std::lock_guard<std::mutex> lock(mMutex);
    e.source.client = static_cast<unsigned char>(client);
    e.source.port = static_cast<unsigned char>(port);
    e.dest.client = kOwnClient;
    e.dest.port = static_cast<unsigned char>(ourPort);
    // The data travels beside the event. Its pointer and length are filled in by Read, once the
    // bytes have reached their final place.
    mIncoming.push_back({e, std::move(data)});
    mChanged.notify_all();
  }
  void ArriveSysex(int ourPort, int client, int port, Bytes data) {
    snd_seq_event_t e = Event(SND_SEQ_EVENT_SYSEX);
    e.flags = SND_SEQ_EVENT_LENGTH_VARIABLE;
    Arrive(ourPort, client, port, e, std::move(data));
  }
  void Announce(snd_seq_event_type_t type, int client, int port) {
    snd_seq_event_t e = Event(type);
    e.data.addr.client = static_cast<unsigned char>(client);
    // The tests pass -1 where an announcement is about a whole client; in the event's unsigned
    // byte that becomes 255.
    e.data.addr.port = static_cast<unsigned char>(port);
    Arrive(0, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE, e);
  }
  // Blocks until every event that arrived has been handed on.
  bool WaitRead() {
    std::unique_lock<std::mutex> lock(mMutex);
    // Both halves are needed. The queue is already empty while the last event is still being
    // handled, and the reader may still count as waiting just after an arrival, before it has
    // woken.
    return mChanged.wait_for(lock, kPatience, [&] { return mIncoming.empty() && mReaderWaits; });
  }

  void SetRoom(bool room) {
    std::lock_guard<std::mutex> lock(mMutex);
    // The sender is not told of the change, so it has to look again on its own.
    mRoom = room;
  }
  // Sends fail with error once this many more have gone.
  void FailSendsAfter(size_t sends, int error) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Counted from what has gone so far: with 5 events sent, an argument of 3 lets 3 more through
    // and fails the ninth. An argument of 0 fails the next one.
    mFailAfter = mSent.size() + sends;
    mError = error;
  }
  bool WaitSent(size_t n) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, kPatience, [&] { return mSent.size() >= n; });
  }
  bool WaitRefused(size_t n) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, kPatience, [&] { return mRefused >= n; });
  }
  std::vector<Sent> SentEvents() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mSent;
  }
  std::vector<int> CreatedPorts() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCreated;
  }
  std::vector<int> DeletedPorts() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mDeleted;
  }
  std::vector<std::vector<int>> Connections() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mConnections;
  }

  int ClientId() override { return kOwnClient; }
  std::vector<AlsaPortInfo> ListPorts() override {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPorts;
  }
  AlsaCardInfo CardInfo(int card) override {
    // Card 1 is the instrument's; for other numbers the answer is empty.
    return card == 1 ? AlsaCardInfo{"pv", "pocketVERSAL", "TAVO INC. pocketVERSAL at usb-0000:00:14.0-2, full speed"}
                     : AlsaCardInfo{};
  }
  int CreateInputPort(const std::string&) override {
    std::lock_guard<std::mutex> lock(mMutex);
    // Numbers run from 1 and are not used again after DeletePort, since this list does not shrink.
    mCreated.push_back(static_cast<int>(mCreated.size()) + 1);  // 0 is our own port
    return mCreated.back();
  }
  void DeletePort(int port) override {
    std::lock_guard<std::mutex> lock(mMutex);
    mDeleted.push_back(port);
  }
  int ConnectFrom(int ourPort, int client, int port) override {
    std::lock_guard<std::mutex> lock(mMutex);
    // Our port, then the other side's client and port; DisconnectFrom removes the entry that
    // matches all three.
    mConnections.push_back({ourPort, client, port});
    return 0;
  }
  int DisconnectFrom(int ourPort, int client, int port) override {
    std::lock_guard<std::mutex> lock(mMutex);
    std::erase(mConnections, std::vector<int>{ourPort, client, port});
    return 0;
  }
  int Send(const snd_seq_event_t& event, int client, int port) override {
    std::lock_guard<std::mutex> lock(mMutex);
    // The notice may come before the change: whoever waits needs the mutex to look, and gets it
    // once this call has returned.
    mChanged.notify_all();
    // Lack of room is looked at before the planned failure, and a refused event is counted but not
    // recorded as sent.
    if (!mRoom) {
      ++mRefused;
      return -EAGAIN;
    }
    if (mSent.size() >= mFailAfter) return mError;
    // A new state for every event, so a piece from the middle of a SysEx is recorded as just its
    // own bytes. Decoding also copies them, as the event points into the sender's data.
    MidiDecodeState state;
    MidiPacketList packets;
    DecodeMidiEvent(event, state, packets);
    Sent sent{client, port, {}};
    for (const auto& p : packets) sent.bytes.insert(sent.bytes.end(), p.data.begin(), p.data.end());
    mSent.push_back(std::move(sent));
    return 0;
  }
  int Read(const snd_seq_event_t** event) override {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mIncoming.empty()) return -EAGAIN;
    // The event and its bytes stay here until the next Read replaces them, so the pointer handed
    // out is good until then.
    mCurrent = std::move(mIncoming.front());
    mIncoming.pop_front();
    if (mCurrent.event.type == SND_SEQ_EVENT_SYSEX) {
      mCurrent.event.data.ext.len = static_cast<unsigned>(mCurrent.data.size());
      mCurrent.event.data.ext.ptr = mCurrent.data.data();
    }
    *event = &mCurrent.event;
    return 0;
  }
  void Wait() override {
    std::unique_lock<std::mutex> lock(mMutex);
    // Announces that the reader has come back, which is what WaitRead is waiting for.
    mReaderWaits = true;
    mChanged.notify_all();
    // A Wake that came before this wait is remembered in mWoken and ends it at once. The flag is
    // cleared below, so one Wake ends one Wait.
    mChanged.wait(lock, [&] { return !mIncoming.empty() || mWoken; });
    mReaderWaits = false;
    mWoken = false;
  }
  void Wake() override {
    std::lock_guard<std::mutex> lock(mMutex);
    mWoken = true;
    mChanged.notify_all();
  }
  bool InputWaits() override {
    std::lock_guard<std::mutex> lock(mMutex);
    // Input counts as waiting unless the reader sleeps and the queue is empty. An event already
    // taken out but still with a read procedure therefore counts too.
    return !mReaderWaits || !mIncoming.empty();
  }

private:
  struct Incoming {
    snd_seq_event_t event;
    Bytes data;
  };
  std::mutex mMutex;
  // One condition serves the reader and the waiting tests alike, hence notify_all throughout.
  std::condition_variable mChanged;
  std::vector<AlsaPortInfo> mPorts;
  std::deque<Incoming> mIncoming;
  Incoming mCurrent;
  bool mReaderWaits = false, mWoken = false, mRoom = true;
  size_t mRefused = 0;
  // The largest value means that no send fails until FailSendsAfter is called.
  size_t mFailAfter = std::numeric_limits<size_t>::max();
  int mError = 0;
  std::vector<Sent> mSent;
  std::vector<int> mCreated, mDeleted;
  std::vector<std::vector<int>> mConnections;
};

// A program's port (client 20) and the instrument's, behind a sound card
// (client 24).
class AlsaMidiThreads : public ::testing::Test {
protected:
  AlsaMidiThreads() {
    auto fake = std::make_unique<CFakeSequencer>();
    // Kept because the ownership moves into the system below; the pointer is good for as long as
    // sys lives.
    seq = fake.get();
    seq->SetPorts({Port(20, 0, "Synth", "Synth In"), Port(24, 0, "pocketVERSAL", "pocketVERSAL MIDI 1", 1)});
    sys = std::make_unique<AlsaMidi>(std::move(fake));
    // The system's threads serve its clients.
    EXPECT_EQ(kMidiOk, sys->ClientCreate("test", &user));
    program = Endpoint(false, "Synth In");
    instrument = Endpoint(false, "pocketVERSAL MIDI 1");
  }

  // Looks a port up by name in one direction and gives 0 if there is none. The direction matters,
  // as these ports have a source and a destination of the same name.
  MidiRef Endpoint(bool source, const std::string& name) {
    const uint32_t n = source ? sys->NumberOfSources() : sys->NumberOfDestinations();
    for (uint32_t i = 0; i < n; ++i) {
      const MidiRef e = source ? sys->Source(i) : sys->Destination(i);
      std::string s;
      if (sys->StringProperty(e, MidiProperty::Name, &s) == kMidiOk && s == name) return e;
    }
    return 0;
  }

  // An input port connected to a source; returns the sequencer's port.
  int Listen(MidiRef source, MidiRef* client, MidiRef* port, Recorder* r) {
    EXPECT_EQ(kMidiOk, sys->ClientCreate("in", client));
    EXPECT_EQ(kMidiOk, sys->InputPortCreate(*client, "Input Port", &Recorder::Read, r, port));
    // The mark's address goes along as the connection's reference, so that a test can check that
    // the read procedure is handed the same pointer.
    EXPECT_EQ(kMidiOk, sys->PortConnectSource(*port, source, &connMark));
    // The port created last is the one that InputPortCreate has just asked the sequencer for.
    return seq->CreatedPorts().back();
  }

  // Listens to the source and holds its read procedure inside a read;
  // `ours` is the sequencer's port.
  void HoldARead(MidiRef source, MidiRef* client, MidiRef* port, int* ours) {
    *ours = Listen(source, client, port, &rec);
    // The hold has to be set before the event arrives, or the read could run through without
    // stopping.
    rec.Set(&Recorder::hold, true);
    seq->Arrive(*ours, 20, 0, Event(SND_SEQ_EVENT_CLOCK));
    // A failed ASSERT here leaves only this helper, so the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(rec.WaitFor(&Recorder::held, kPatience));
  }
  // The call, on a thread of its own, does not return while the read is
  // held, and returns once it is let go; no read may run after it.
  void ExpectWaitsForTheHeldRead(const std::function<void()>& call) {
    std::thread caller([&] {
      call();
      rec.Set(&Recorder::disposed, true);
    });
    // This wait is meant to run out: 200 ms without a return shows that the call is blocked. A
    // slow machine cannot make it fail, since the flag is set only after the call has returned.
    EXPECT_FALSE(rec.WaitFor(&Recorder::disposed, std::chrono::milliseconds(200)));
    rec.Set(&Recorder::hold, false);
    // The read ends first and finds disposed still unset; then the call returns and the flag is
    // set. If the call came back early, the check at the end of Recorder::Read would report it.
    caller.join();
    EXPECT_TRUE(rec.WaitFor(&Recorder::disposed, kPatience));
  }

  int connMark = 0;
  Recorder rec;  // outlives sys, whose receive thread calls it
  CFakeSequencer* seq = nullptr;
  std::unique_ptr<AlsaMidi> sys;
  MidiRef user = 0;
  MidiRef program = 0, instrument = 0;
};

TEST_F(AlsaMidiThreads, EndpointsFollowTheAnnouncements) {
  ASSERT_NE(0u, program);
  ASSERT_NE(0u, instrument);
  std::string s;
  ASSERT_EQ(kMidiOk, sys->StringProperty(instrument, MidiProperty::Manufacturer, &s));
  EXPECT_EQ("TAVO INC.", s);
  ASSERT_EQ(kMidiOk, sys->StringProperty(instrument, MidiProperty::Model, &s));
  EXPECT_EQ("pocketVERSAL", s);

  // The new listing is put in place before the announcement, since the announcement is what makes
  // the system look.
  seq->SetPorts({Port(20, 0, "Synth", "Synth In"), Port(24, 0, "pocketVERSAL", "pocketVERSAL MIDI 1", 1),
                 Port(30, 0, "Other", "Other In")});
  seq->Announce(SND_SEQ_EVENT_PORT_START, 30, 0);
  ASSERT_TRUE(seq->WaitRead());
  EXPECT_EQ(3u, sys->NumberOfDestinations());
  EXPECT_NE(0u, Endpoint(false, "Other In"));

  // The program quits and starts again at the same address before the
  // system looks: a new endpoint all the same.
  seq->Announce(SND_SEQ_EVENT_CLIENT_EXIT, 20, -1);
  seq->Announce(SND_SEQ_EVENT_CLIENT_START, 20, -1);
  ASSERT_TRUE(seq->WaitRead());
  const MidiRef again = Endpoint(false, "Synth In");
  // The listing is the same before and after, so the restart shows in the announcements alone. The
  // new endpoint has a higher reference and the old one is invalid.
  EXPECT_GT(again, program);
  EXPECT_EQ(kMidiErrInvalidRef, sys->StringProperty(program, MidiProperty::Name, &s));

  seq->SetPorts({Port(24, 0, "pocketVERSAL", "pocketVERSAL MIDI 1", 1)});
  seq->Announce(SND_SEQ_EVENT_PORT_EXIT, 30, 0);  // the program's exit is found by the listing
  ASSERT_TRUE(seq->WaitRead());
  EXPECT_EQ(1u, sys->NumberOfDestinations());
  EXPECT_EQ(instrument, sys->Destination(0));
}

TEST_F(AlsaMidiThreads, ReceivedEventsReachTheReadProcedureInPackets) {
  const MidiRef source = Endpoint(true, "Synth In");
  MidiRef client = 0, port = 0;
  const int ours = Listen(source, &client, &port, &rec);
  // Our new port is subscribed to 20:0, the address behind the source.
  EXPECT_EQ((std::vector<std::vector<int>>{{ours, 20, 0}}), seq->Connections());

  // The channel stays 0 from the clearing, so this note reads 90 3C 64 as bytes.
  snd_seq_event_t note = Event(SND_SEQ_EVENT_NOTEON);
  note.data.note.note = 0x3C;
  note.data.note.velocity = 0x64;
  seq->Arrive(ours, 20, 0, note);
  seq->ArriveSysex(ours, 20, 0, {0xF0, 0x01, 0x02});
  seq->Arrive(ours, 20, 0, Event(SND_SEQ_EVENT_CLOCK));
  seq->Arrive(ours, 24, 0, note);  // from a source not connected
  seq->ArriveSysex(ours, 20, 0, {0x03, 0xF7});
  seq->Arrive(ours, 20, 0, Event(SND_SEQ_EVENT_PORT_START));  // no MIDI message
  ASSERT_TRUE(seq->WaitRead());
  std::lock_guard<std::mutex> lock(rec.mutex);
  // The clock splits the SysEx and keeps its place between the two parts. Neither the note from
  // 24:0 nor the event without a MIDI message leaves a packet.
  EXPECT_EQ((std::vector<Bytes>{{0x90, 0x3C, 0x64}, {0xF0, 0x01, 0x02}, {0xF8}, {0x03, 0xF7}}), rec.packets);
  EXPECT_EQ(&connMark, rec.connRef);
}

TEST_F(AlsaMidiThreads, ShortMessagesLeaveAtOnceWithRunningStatus) {
  MidiRef client = 0, out = 0;
  ASSERT_EQ(kMidiOk, sys->ClientCreate("out", &client));
  ASSERT_EQ(kMidiOk, sys->OutputPortCreate(client, "Output Port", &out));
  MidiPacketList notes(2);
  notes[0].data = {0x90, 0x3C, 0x64};
  // No status byte: the 0x90 of the first packet is still in force, and the event sent must read
  // 90 3E 64.
  notes[1].data = {0x3E, 0x64};
  ASSERT_EQ(kMidiOk, sys->Send(out, program, notes));
  // Read without waiting, so both events must have reached the sequencer before Send returned.
  const auto sent = seq->SentEvents();
  ASSERT_EQ(2u, sent.size());
  EXPECT_EQ((Bytes{0x90, 0x3C, 0x64}), sent[0].bytes);
  EXPECT_EQ((Bytes{0x90, 0x3E, 0x64}), sent[1].bytes);
  EXPECT_EQ(20, sent[1].client);

  const MidiRef source = Endpoint(true, "Synth In");
  EXPECT_EQ(kMidiErrInvalidRef, sys->Send(out, source, notes));  // a source takes nothing
  EXPECT_EQ(kMidiErrInvalidRef, sys->Send(out, 0, notes));
  EXPECT_EQ(kMidiErrInvalidRef, sys->Send(client, program, notes));  // a client is no port
  // Only the destination is filled in; without data, length or completion the request is turned
  // down at once.
  MidiSysexRequest none;
  none.destination = program;
  EXPECT_EQ(kMidiErrBadArgument, sys->SendSysex(&none));
  // For short messages a missing port is reported as an invalid reference. For a SysEx under way
  // the same error ends the request as removed, as a later test shows.
  seq->FailSendsAfter(0, -ENOENT);
  EXPECT_EQ(kMidiErrInvalidRef, sys->Send(out, program, notes));
  seq->FailSendsAfter(0, -EPERM);
  EXPECT_EQ(kMidiErrSystem, sys->Send(out, program, notes));
}

TEST_F(AlsaMidiThreads, ADumpWaitsForRoomAndGoesOutWhole) {
  seq->SetRoom(false);
  const Bytes dump = Dump();
  Completion c;
  MidiSysexRequest request = Request(program, dump, c);
  ASSERT_EQ(kMidiOk, sys->SendSysex(&request));
  // Nothing tells the sender when there is room, so the repeated refusals show that it tries again
  // by itself.
  ASSERT_TRUE(seq->WaitRefused(3));  // looked, and looked again
  EXPECT_TRUE(seq->SentEvents().empty());
  seq->SetRoom(true);
  ASSERT_TRUE(c.Wait());
  EXPECT_EQ(kMidiOk, c.status);
  // The count goes down as the bytes leave, and at success nothing remains.
  EXPECT_EQ(0u, request.bytesToSend);
  Bytes rebuilt;
  for (const auto& s : seq->SentEvents()) {
    EXPECT_LE(s.bytes.size(), kMaxSysexEventBytes);
    EXPECT_EQ(20, s.client);
    rebuilt.insert(rebuilt.end(), s.bytes.begin(), s.bytes.end());
  }
  EXPECT_EQ(dump, rebuilt);
  std::lock_guard<std::mutex> lock(c.mutex);
  EXPECT_EQ(1, c.calls);
}

// A clock moved by hand, from the real time on, for the test's length.
struct ManualClockScope {
  // The destructor takes the clock away again, also when a failed ASSERT leaves the test early;
  // otherwise later tests would run on a pointer to a clock that is gone.
  ManualClockScope() : clock(MonotonicMicros()) { SetClockForTesting(&clock); }
  ~ManualClockScope() { SetClockForTesting(nullptr); }
  CManualClock clock;
};

TEST_F(AlsaMidiThreads, ADumpToADriverLeavesNoFasterThanACable) {
  ManualClockScope time;
  CManualClock& clock = time.clock;
  // 2048 bytes make the eight events counted below: four at once, a fifth after one event's time,
  // and the last three after three times that.
  Bytes msg(2048, 0x11);
  msg.front() = 0xF0;
  msg.back() = 0xF7;
  Completion c;
  MidiSysexRequest request = Request(instrument, msg, c);
  ASSERT_EQ(kMidiOk, sys->SendSysex(&request));
  // What the driver's buffer may hold goes at once, then one event for
  // every event's time on the cable.
  ASSERT_TRUE(seq->WaitSent(4));
  // Time stands still between the calls to Advance, so a fifth event at this point would mean that
  // the pacing lets too much through.
  EXPECT_EQ(4u, seq->SentEvents().size());
  clock.Advance(kMaxSysexEventBytes * CMidiWirePacer::kMicrosPerByte);
  ASSERT_TRUE(seq->WaitSent(5));
  EXPECT_EQ(5u, seq->SentEvents().size());
  clock.Advance(3 * kMaxSysexEventBytes * CMidiWirePacer::kMicrosPerByte);
  ASSERT_TRUE(c.Wait());
  EXPECT_EQ(kMidiOk, c.status);
  EXPECT_EQ(8u, seq->SentEvents().size());
}

TEST_F(AlsaMidiThreads, ADestinationThatGoesEndsItsSends) {
  struct Case {
    const char* what;
    int error;  // 0: the announcement comes first
    MidiStatus status;
  };
  // ENOENT and ENXIO say that the port or the client is gone, so the request ends as removed.
  // EPERM says nothing of the kind and is reported as a system error.
  for (const Case& k : {Case{"announced", 0, kMidiErrObjectRemoved}, Case{"no such port", -ENOENT, kMidiErrObjectRemoved},
                        Case{"no such client", -ENXIO, kMidiErrObjectRemoved}, Case{"refused", -EPERM, kMidiErrSystem}}) {
    SCOPED_TRACE(k.what);
    // The announced round takes the program's port away, so every round lists it again and looks
    // its destination up afresh.
    seq->SetPorts({Port(20, 0, "Synth", "Synth In"), Port(24, 0, "pocketVERSAL", "pocketVERSAL MIDI 1", 1)});
    seq->Announce(SND_SEQ_EVENT_CLIENT_START, 20, -1);
    ASSERT_TRUE(seq->WaitRead());
    const MidiRef destination = Endpoint(false, "Synth In");
    const Bytes dump = Dump();
    Completion first, second;
    MidiSysexRequest a = Request(destination, dump, first), b = Request(destination, dump, second);
    // Without room the first request stays unsent until the announcement comes. In the other
    // rounds three events go out and the fourth meets the error.
    if (k.error == 0) {
      seq->SetRoom(false);
    } else {
      seq->FailSendsAfter(3, k.error);
    }
    ASSERT_EQ(kMidiOk, sys->SendSysex(&a));
    ASSERT_EQ(kMidiOk, sys->SendSysex(&b));
    if (k.error == 0) {
      ASSERT_TRUE(seq->WaitRefused(1));
      seq->SetPorts({Port(24, 0, "pocketVERSAL", "pocketVERSAL MIDI 1", 1)});
      seq->Announce(SND_SEQ_EVENT_CLIENT_EXIT, 20, -1);
    }
    ASSERT_TRUE(first.Wait());
    EXPECT_EQ(k.status, first.status);
    // What is left tells how far the send got: the whole dump where there was no room, otherwise
    // the dump less three full events.
    EXPECT_EQ(dump.size() - (k.error == 0 ? 0 : 3 * kMaxSysexEventBytes), a.bytesToSend);
    if (k.error == 0) {
      ASSERT_TRUE(second.Wait());
      EXPECT_EQ(kMidiErrObjectRemoved, second.status);
    } else {
      sys->CancelSysex(&b);  // the port may come back: no need to wait for a second refusal
    }
    seq->SetRoom(true);
    // Half the largest value, because FailSendsAfter adds the number already sent; the largest
    // value itself would wrap round to a small one and make sends fail soon after.
    seq->FailSendsAfter(std::numeric_limits<size_t>::max() / 2, 0);
    std::lock_guard<std::mutex> lock(first.mutex);
    EXPECT_EQ(1, first.calls);
  }
}

TEST_F(AlsaMidiThreads, AWithdrawnRequestIsNeverCompleted) {
  seq->SetRoom(false);
  const Bytes dump = Dump();
  Completion withdrawn, later;
  MidiSysexRequest a = Request(program, dump, withdrawn);
  ASSERT_EQ(kMidiOk, sys->SendSysex(&a));
  // A refusal shows that the sender has taken up the request, so it is withdrawn in mid-send and
  // not merely from a queue.
  ASSERT_TRUE(seq->WaitRefused(1));
  sys->CancelSysex(&a);
  seq->SetRoom(true);
  // The second request marks the time: once it has completed, the sender is past the withdrawn
  // one, and a count of 0 for that one means something.
  const Bytes small = {0xF0, 0x01, 0xF7};
  MidiSysexRequest b = Request(program, small, later);
  ASSERT_EQ(kMidiOk, sys->SendSysex(&b));
  ASSERT_TRUE(later.Wait());
  EXPECT_EQ((Bytes{0xF0, 0x01, 0xF7}), seq->SentEvents().back().bytes);
  std::lock_guard<std::mutex> lock(withdrawn.mutex);
  EXPECT_EQ(0, withdrawn.calls);
}

// A sender's completion may belong to its client: once the client is
// disposed, no completion runs any more, so the sender may go.
TEST_F(AlsaMidiThreads, DisposeWaitsForACompletionInProgress) {
  MidiRef client = 0;
  // The fixture's own client keeps the threads running, so the wait below is for this client's
  // completion and not for a thread to end.
  ASSERT_EQ(kMidiOk, sys->ClientCreate("sender", &client));
  const Bytes small = {0xF0, 0x01, 0xF7};
  testsupport::CHeldCompletion held;
  // Filled in by hand, because Request would set Completion::Proc, which does not stop inside the
  // call.
  MidiSysexRequest request;
  request.destination = program;
  request.data = small.data();
  request.bytesToSend = static_cast<uint32_t>(small.size());
  request.completion = &testsupport::CHeldCompletion::Proc;
  request.completionRef = &held;
  ASSERT_EQ(kMidiOk, sys->SendSysex(&request));
  // Waits until the completion has been entered; disposing earlier could find nothing in progress.
  ASSERT_TRUE(held.WaitEntered());
  testsupport::ExpectWaitsForTheHeldCompletion(held, [&] { EXPECT_EQ(kMidiOk, sys->ClientDispose(client)); });
}

// The system's threads serve its clients and run only while it has one: a
// plug-in that has disposed of its clients may be unloaded. Meanwhile the
// ports are listed afresh when they are asked for, and what the sequencer
// announced is taken in when a client comes.
TEST(AlsaMidiClients, TheThreadsRunOnlyWhileTheSystemHasAClient) {
  // Taken before the system exists, so that ThreadsSince names just the threads it started, and an
  // empty string means none.
  const auto before = testsupport::ProcessThreads();
  auto fake = std::make_unique<CFakeSequencer>();
  CFakeSequencer* seq = fake.get();
  seq->SetPorts({Port(20, 0, "Synth", "Synth In")});
  AlsaMidi sys(std::move(fake));
  EXPECT_EQ("", testsupport::ThreadsSince(before));
  const auto synthIn = [&] {
    for (uint32_t i = 0; i < sys.NumberOfDestinations(); ++i) {
      std::string name;
      if (sys.StringProperty(sys.Destination(i), MidiProperty::Name, &name) == kMidiOk && name == "Synth In") {
        return sys.Destination(i);
      }
    }
    return MidiRef(0);
  };
  ASSERT_EQ(1u, sys.NumberOfDestinations());
  const MidiRef synth = synthIn();
  ASSERT_NE(0u, synth);

  seq->SetPorts({Port(20, 0, "Synth", "Synth In"), Port(30, 0, "Other", "Other In")});
  seq->Announce(SND_SEQ_EVENT_PORT_START, 30, 0);
  // No thread has read the announcement, so the second port can have been found only by listing
  // afresh. The first keeps its reference.
  EXPECT_EQ(2u, sys.NumberOfDestinations());
  EXPECT_EQ(synth, synthIn());
  // The synthesizer's program quits and starts again while nobody reads.
  seq->Announce(SND_SEQ_EVENT_CLIENT_EXIT, 20, -1);
  seq->Announce(SND_SEQ_EVENT_CLIENT_START, 20, -1);

  // The second round shows that the threads start again after they have ended. The restart is
  // checked in the first alone, since the queued announcements are used up by then.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    MidiRef client = 0;
    ASSERT_EQ(kMidiOk, sys.ClientCreate("first", &client));
    const std::string running = testsupport::ThreadsSince(before);
    EXPECT_NE(std::string::npos, running.find("pv-midi-receive")) << running;
    EXPECT_NE(std::string::npos, running.find("pv-midi-send")) << running;
    // The queued announcements have to be read before the references are compared.
    ASSERT_TRUE(seq->WaitRead());
    ASSERT_EQ(2u, sys.NumberOfDestinations());
    if (round == 1) {
      EXPECT_GT(synthIn(), synth) << "the program's restart was not taken in";
    }
    MidiRef second = 0;
    ASSERT_EQ(kMidiOk, sys.ClientCreate("second", &second));
    ASSERT_EQ(kMidiOk, sys.ClientDispose(client));
    // The same names as before: disposing of one client ends no thread while another remains.
    EXPECT_EQ(running, testsupport::ThreadsSince(before)) << "the second client still uses them";
    ASSERT_EQ(kMidiOk, sys.ClientDispose(second));
    EXPECT_EQ("", testsupport::ThreadsSince(before));
  }
}

TEST_F(AlsaMidiThreads, NoReadProcedureRunsOnceItsClientIsDisposed) {
  const MidiRef source = Endpoint(true, "Synth In");
  MidiRef client = 0, port = 0;
  const int ours = Listen(source, &client, &port, &rec);
  std::atomic<bool> feeding{true};
  std::thread feeder([&] {
    while (feeding) seq->ArriveSysex(ours, 20, 0, Bytes(64, 0x11));
  });
  // A hundred packets of 64 bytes have come through by then, and the feeder is still adding more,
  // so the dispose falls amid deliveries.
  ASSERT_TRUE(rec.WaitBytes(64 * 100));  // deliveries are under way
  ASSERT_EQ(kMidiOk, sys->ClientDispose(client));
  // Set only after ClientDispose has returned; from then on a call to Recorder::Read fails the
  // test.
  rec.Set(&Recorder::disposed, true);
  feeding = false;
  // The feeder has to end first, or the queue could fill again while WaitRead waits for it to
  // empty.
  feeder.join();
  ASSERT_TRUE(seq->WaitRead());  // the rest was read, and handed to nobody
  EXPECT_EQ(std::vector<int>{ours}, seq->DeletedPorts());
  EXPECT_EQ(kMidiErrInvalidRef, sys->ClientDispose(client));
}

TEST_F(AlsaMidiThreads, DisposeWaitsForAReadInProgress) {
  MidiRef client = 0, port = 0;
  int ours = 0;
  ASSERT_NO_FATAL_FAILURE(HoldARead(Endpoint(true, "Synth In"), &client, &port, &ours));
  ExpectWaitsForTheHeldRead([&] { EXPECT_EQ(kMidiOk, sys->ClientDispose(client)); });
}

// The sequencer's input is one for every port: while the receive thread is
// in a read, or an event waits to be read, something may be pending for any
// port; once all was read and handed on, nothing is.
TEST_F(AlsaMidiThreads, WhatArrivedIsPendingUntilTheReadProceduresHaveIt) {
  MidiRef client = 0, port = 0;
  int ours = 0;
  EXPECT_FALSE(sys->InputPending(0));
  ASSERT_NO_FATAL_FAILURE(HoldARead(Endpoint(true, "Synth In"), &client, &port, &ours));
  EXPECT_TRUE(sys->InputPending(port)) << "in its read procedure";
  // Queued while the first event is still held in the read procedure. After the hold ends both are
  // delivered, which the two bytes at the end confirm.
  seq->Arrive(ours, 20, 0, Event(SND_SEQ_EVENT_CLOCK));
  rec.Set(&Recorder::hold, false);
  ASSERT_TRUE(seq->WaitRead());
  EXPECT_FALSE(sys->InputPending(port));
  EXPECT_TRUE(rec.WaitBytes(2));
}

// Counts the notices a client hears.
struct Notices {
  // Atomic, because the notice need not come on the test's own thread.
  std::atomic<int> count{0};
  static void Proc(void* self) { ++static_cast<Notices*>(self)->count; }
};

TEST_F(AlsaMidiThreads, ClientsAreToldWhenAnEndpointAppearsGoesOrIsRenamed) {
  Notices heard;
  MidiRef client = 0;
  ASSERT_EQ(kMidiOk, sys->ClientCreate("listener", &client));
  ASSERT_EQ(kMidiOk, sys->ClientSetNotify(client, &Notices::Proc, &heard));
  const AlsaPortInfo synth = Port(20, 0, "Synth", "Synth In");
  const AlsaPortInfo card = Port(24, 0, "pocketVERSAL", "pocketVERSAL MIDI 1", 1);
  struct Case {
    const char* what;
    std::vector<AlsaPortInfo> ports;
    snd_seq_event_type_t announcement;
    int client;
    int expected;  // notices heard by then
  };
  // The rows build on one another, and the expected number is a running total. It stays at 1 where
  // an announcement brings an unchanged listing.
  const std::vector<Case> cases = {
      {"a port appears", {synth, card, Port(30, 0, "Other", "Other In")}, SND_SEQ_EVENT_PORT_START, 30, 1},
      {"a change that changes nothing", {synth, card, Port(30, 0, "Other", "Other In")}, SND_SEQ_EVENT_PORT_CHANGE,
       30, 1},
      {"the port is renamed", {synth, card, Port(30, 0, "Other", "Renamed")}, SND_SEQ_EVENT_PORT_CHANGE, 30, 2},
      {"its client is renamed", {synth, card, Port(30, 0, "Another", "Renamed")}, SND_SEQ_EVENT_CLIENT_CHANGE, 30,
       3},
      {"the client goes", {synth, card}, SND_SEQ_EVENT_CLIENT_EXIT, 30, 4},
  };
  for (const Case& c : cases) {
    seq->SetPorts(c.ports);
    seq->Announce(c.announcement, c.client, 0);
    ASSERT_TRUE(seq->WaitRead());
    // Checked right after WaitRead, so the notice must be given before the reader goes back to
    // waiting.
    EXPECT_EQ(c.expected, heard.count) << c.what;
  }
  std::string name;
  ASSERT_EQ(kMidiOk, sys->StringProperty(sys->Destination(0), MidiProperty::Name, &name));
  EXPECT_EQ("Synth In", name);

  ASSERT_EQ(kMidiOk, sys->ClientDispose(client));
  seq->SetPorts({synth, card, Port(31, 0, "Late", "Late In")});
  seq->Announce(SND_SEQ_EVENT_PORT_START, 31, 0);
  ASSERT_TRUE(seq->WaitRead());
  // Still 4: the port that appeared after the dispose was not reported to the client that had
  // gone.
  EXPECT_EQ(4, heard.count);
  EXPECT_EQ(kMidiErrInvalidRef, sys->ClientSetNotify(client, &Notices::Proc, &heard));
}

TEST_F(AlsaMidiThreads, ADisconnectedSourceIsNoLongerHeard) {
  const MidiRef source = Endpoint(true, "Synth In");
  MidiRef client = 0, port = 0;
  const int ours = Listen(source, &client, &port, &rec);
  seq->Arrive(ours, 20, 0, Event(SND_SEQ_EVENT_CLOCK));
  ASSERT_TRUE(seq->WaitRead());
  ASSERT_EQ(kMidiOk, sys->PortDisconnectSource(port, source));
  EXPECT_TRUE(seq->Connections().empty());
  // Already under way in the sequencer when it was undone: dropped.
  seq->Arrive(ours, 20, 0, Event(SND_SEQ_EVENT_START));
  ASSERT_TRUE(seq->WaitRead());
  {
    std::lock_guard<std::mutex> lock(rec.mutex);
    // Just the clock from before the disconnect; the start event that came after it was read but
    // not handed on.
    EXPECT_EQ((std::vector<Bytes>{{0xF8}}), rec.packets);
  }
  // Undoing needs a connection that exists: a second undo, a source not connected, reference 0 and
  // an output port all give the same error.
  EXPECT_EQ(kMidiErrInvalidRef, sys->PortDisconnectSource(port, source));
  EXPECT_EQ(kMidiErrInvalidRef, sys->PortDisconnectSource(port, Endpoint(true, "pocketVERSAL MIDI 1")));
  EXPECT_EQ(kMidiErrInvalidRef, sys->PortDisconnectSource(0, source));
  MidiRef out = 0;
  ASSERT_EQ(kMidiOk, sys->OutputPortCreate(client, "out", &out));
  EXPECT_EQ(kMidiErrInvalidRef, sys->PortDisconnectSource(out, source));

  // Connected again, it is heard again.
  ASSERT_EQ(kMidiOk, sys->PortConnectSource(port, source, nullptr));
  seq->Arrive(ours, 20, 0, Event(SND_SEQ_EVENT_STOP));
  // Two bytes in total, the first clock and this stop, as the start in between was dropped.
  ASSERT_TRUE(rec.WaitBytes(2));
}

TEST_F(AlsaMidiThreads, DisconnectWaitsForAReadInProgress) {
  const MidiRef source = Endpoint(true, "Synth In");
  MidiRef client = 0, port = 0;
  int ours = 0;
  ASSERT_NO_FATAL_FAILURE(HoldARead(source, &client, &port, &ours));
  ExpectWaitsForTheHeldRead([&] { EXPECT_EQ(kMidiOk, sys->PortDisconnectSource(port, source)); });
  // The helper has set disposed by now, so a delivery of this clock would fail inside
  // Recorder::Read.
  seq->Arrive(ours, 20, 0, Event(SND_SEQ_EVENT_CLOCK));
  ASSERT_TRUE(seq->WaitRead());
}

TEST_F(AlsaMidiThreads, PacketsCarryTheirArrivalTime) {
  ManualClockScope time;
  const MidiRef source = Endpoint(true, "Synth In");
  MidiRef client = 0, port = 0;
  const int ours = Listen(source, &client, &port, &rec);
  const int64_t start = static_cast<int64_t>(time.clock.NowMicros());
  seq->Arrive(ours, 20, 0, Event(SND_SEQ_EVENT_CLOCK));
  // The clock may move only once the first event has been handled, or its stamp could fall after
  // the step.
  ASSERT_TRUE(seq->WaitRead());
  time.clock.Advance(20833);
  seq->ArriveSysex(ours, 20, 0, {0xF0, 0x01, 0xF7});
  ASSERT_TRUE(seq->WaitRead());
  std::lock_guard<std::mutex> lock(rec.mutex);
  // Stamps are in microseconds and taken on arrival: the second packet is later by exactly the
  // 20833 the clock was moved.
  EXPECT_EQ((std::vector<int64_t>{start, start + 20833}), rec.times);
  EXPECT_GT(start, 0);
}

// --- end to end on the machine's sequencer (skipped where there is none) ---

constexpr const char* kLoopName = "pv loop test";

// A second sequencer client of the test process: what arrives at its
// "loop in" port leaves its "loop out" port for whoever subscribed to it.
class CLoopClient {
public:
  bool Open(std::string* why) {
    // Non-blocking, so that input returns when nothing is there and the loop gets to look at its
    // stop flag.
    int r = snd_seq_open(&mSeq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
    if (r < 0) {
      // Left null, so that the destructor does not close a handle that was not opened.
      mSeq = nullptr;
      *why = snd_strerror(r);
      return false;
    }
    snd_seq_set_client_name(mSeq, kLoopName);
    // Named from the loop's side: others may write to "loop in", which makes it a destination for
    // the system under test, and "loop out" a source.
    mIn = snd_seq_create_simple_port(mSeq, "loop in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                     SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    mOut = snd_seq_create_simple_port(mSeq, "loop out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (mIn < 0 || mOut < 0) {
      *why = "cannot make the loop's ports";
      return false;
    }
    // Started last, because Run uses the handle and both port numbers.
    mThread = std::thread([this] { Run(); });
    return true;
  }

  ~CLoopClient() {
    // Stop, then join, then close: the thread uses the handle until it ends.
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
      // Polls only if the library holds no event already fetched, as poll would not report those.
      // The 20 ms limit bounds how long a stop goes unnoticed.
      if (snd_seq_event_input_pending(mSeq, 0) == 0) poll(fds.data(), fds.size(), 20);  // looks at mStop between
      snd_seq_event_t* ev = nullptr;
      while (snd_seq_event_input(mSeq, &ev) >= 0 && ev != nullptr) {
        // After "loop in" is deleted mIn is -1, and what still comes in is skipped.
        if (mIn < 0 || ev->dest.port != mIn) continue;
        // A copy, because the address fields are changed below. A SysEx's bytes are still the
        // library's, so the event has to be sent before the next one is read.
        snd_seq_event_t e = *ev;
        snd_seq_ev_set_source(&e, mOut);
        snd_seq_ev_set_subs(&e);
        snd_seq_ev_set_direct(&e);
        // Nothing may be refused: a receiver's queue that overflows is emptied.
        while (!mStop && !SequencerHasRoom(fds[0].fd, Subscriber(), SequencerCells(e))) std::this_thread::yield();
        while (snd_seq_event_output_direct(mSeq, &e) == -EAGAIN && !mStop) std::this_thread::yield();
        // A SysEx adds its length and other events add 1. Once the total reaches the limit the
        // port goes, and as mIn is then -1 this point is not reached again.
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
    // Index 0 asks for the first subscriber, which is enough as the tests connect a single port.
    // With none the query fails and -1 is returned.
    snd_seq_query_subscribe_set_index(query, 0);
    if (snd_seq_query_port_subscribers(mSeq, query) < 0) return -1;
    return snd_seq_query_subscribe_get_addr(query)->client;
  }

  snd_seq_t* mSeq = nullptr;
  int mIn = -1, mOut = -1;
  std::thread mThread;
  std::atomic<bool> mStop{false};
  // Atomic, because the test sets it while the loop's thread is already running.
  std::atomic<size_t> mRemoveAfter{std::numeric_limits<size_t>::max()};
};

class AlsaMidiLoop : public ::testing::Test {
protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test's body from running, so the references left at 0 are not
    // used.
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
    // Sender and receiver are separate clients, so that one test can dispose of the receiver while
    // the sender's dump goes on.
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
      // The device's name must match as well as the port's, so that another program's port called
      // "loop in" is not taken by mistake.
      if (sys->EndpointEntity(e, &entity) == kMidiOk && sys->EntityDevice(entity, &device) == kMidiOk &&
          sys->StringProperty(device, MidiProperty::Name, &device_name) == kMidiOk &&
          sys->StringProperty(e, MidiProperty::Name, &endpoint_name) == kMidiOk && device_name == kLoopName &&
          endpoint_name == name) {
        return e;
      }
    }
    return 0;
  }

  // Declared first and therefore destroyed last: the loop goes on answering until the system has
  // shut down.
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
  // Both notes must be back before the dump starts, so that they are the first two packets. The
  // six bytes include the status that running status left out.
  ASSERT_TRUE(rec.WaitBytes(6));

  const Bytes dump = Dump();
  Completion c;
  MidiSysexRequest request = Request(destination, dump, c);
  ASSERT_EQ(kMidiOk, sys->SendSysex(&request));
  ASSERT_TRUE(c.Wait());
  EXPECT_EQ(kMidiOk, c.status);
  EXPECT_EQ(0u, request.bytesToSend);
  // The completion says that the bytes were sent, not that they have come back, so their return is
  // awaited separately.
  ASSERT_TRUE(rec.WaitBytes(6 + dump.size()));

  std::lock_guard<std::mutex> lock(rec.mutex);
  EXPECT_EQ(1, c.calls);
  ASSERT_GE(rec.packets.size(), 3u);
  EXPECT_EQ((Bytes{0x90, 0x3C, 0x64}), rec.packets[0]);
  EXPECT_EQ((Bytes{0x90, 0x3E, 0x64}), rec.packets[1]);
  Bytes rebuilt;
  for (size_t i = 2; i < rec.packets.size(); ++i) {
    const Bytes& p = rec.packets[i];
    // The first byte is left out because the dump's F0 may stand there. Within a packet, nothing
    // else but data or a closing F7 is allowed.
    EXPECT_TRUE(std::all_of(p.begin() + 1, p.end(), [](uint8_t b) { return b < 0x80 || b == 0xF7; }));
    rebuilt.insert(rebuilt.end(), p.begin(), p.end());
  }
  EXPECT_EQ(dump, rebuilt);
}

TEST_F(AlsaMidiLoop, APortRemovedMidSendEndsTheSendWithTheRemovalStatus) {
  // Set before the send, so the port goes after about 4096 bytes and well before the end of the
  // dump.
  loop.RemoveInputAfter(4096);
  const Bytes dump = Dump();
  Completion c;
  MidiSysexRequest request = Request(destination, dump, c);
  ASSERT_EQ(kMidiOk, sys->SendSysex(&request));
  ASSERT_TRUE(c.Wait());
  EXPECT_EQ(kMidiErrObjectRemoved, c.status);
  // Neither untouched nor used up: the request broke off in the middle, and the count shows how
  // much did not leave.
  EXPECT_GT(request.bytesToSend, 0u);
  EXPECT_LT(request.bytesToSend, dump.size());
  std::lock_guard<std::mutex> lock(c.mutex);
  EXPECT_EQ(1, c.calls);
}

TEST_F(AlsaMidiLoop, NoReadProcedureRunsOnceItsClientIsDisposed) {
  const Bytes dump = Dump();
  Completion c;
  MidiSysexRequest request = Request(destination, dump, c);
  ASSERT_EQ(kMidiOk, sys->SendSysex(&request));
  ASSERT_TRUE(rec.WaitBytes(4096));  // deliveries are under way
  ASSERT_EQ(kMidiOk, sys->ClientDispose(receiver));
  rec.Set(&Recorder::disposed, true);
  ASSERT_TRUE(c.Wait());  // the rest goes round to nobody
  // The sender's request succeeds all the same, since its destination is still there; the
  // receiver's end does not concern it.
  EXPECT_EQ(kMidiOk, c.status);
}

TEST_F(AlsaMidiLoop, UniqueIdsLastAndADisconnectedSourceIsNoLongerHeard) {
  int32_t sourceId = 0, destinationId = 0;
  ASSERT_EQ(kMidiOk, sys->IntegerProperty(source, MidiIntProperty::UniqueId, &sourceId));
  ASSERT_EQ(kMidiOk, sys->IntegerProperty(destination, MidiIntProperty::UniqueId, &destinationId));
  EXPECT_NE(0, sourceId);
  EXPECT_NE(sourceId, destinationId);

  MidiPacketList note(1);
  note[0].data = {0x90, 0x3C, 0x64};
  ASSERT_EQ(kMidiOk, sys->Send(out, destination, note));
  ASSERT_TRUE(rec.WaitBytes(3));
  {
    std::lock_guard<std::mutex> lock(rec.mutex);
    EXPECT_GT(rec.times.front(), 0);
  }
  ASSERT_EQ(kMidiOk, sys->PortDisconnectSource(in, source));
  rec.Set(&Recorder::disposed, true);  // a read from here on fails the test
  // If the disconnect had not taken hold, these notes would come round and fail in Recorder::Read.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(kMidiOk, sys->Send(out, destination, note));
  EXPECT_EQ(kMidiErrInvalidRef, sys->PortDisconnectSource(in, source));

  // Our program again, as a second client: the same ports read the same ids.
  std::string why;
  std::unique_ptr<AlsaMidi> again = AlsaMidi::Open(&why);
  ASSERT_NE(nullptr, again) << why;
  bool found = false;
  // Compares ids and not references, as a reference is good only within the system that gave it
  // out.
  for (uint32_t i = 0; i < again->NumberOfSources(); ++i) {
    int32_t id = 0;
    if (again->IntegerProperty(again->Source(i), MidiIntProperty::UniqueId, &id) == kMidiOk && id == sourceId) {
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace platform
