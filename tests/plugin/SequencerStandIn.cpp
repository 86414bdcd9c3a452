// An ALSA sequencer of the test's own for a host whose engine will not start
// without one (Qtractor), on a machine whose kernel has no sound drivers and
// so no /dev/snd/seq: preloaded (LD_PRELOAD) into the host, it answers the
// sequencer calls of the ALSA library in its place, for one client alone.
//
// It is the sequencer of a machine with no other MIDI client: the host's
// ports are made and found, no one subscribes to them, nothing comes in and
// what goes out reaches no one. Its queues run on the monotonic clock at the
// tempo, resolution and skew the host sets, so a host that follows its
// queue's position (and corrects its skew against its audio clock) finds it
// where it would be. A host's plug-ins get their MIDI from the host itself,
// as they do on a real sequencer.
//
// The host's other ALSA calls (its timers, its sound cards) go on to the ALSA
// library, which finds none here.
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>

namespace {

constexpr int kClient = 128;

struct SQueue {
  bool running = false;
  unsigned int tempo = 500000;  // microseconds a beat
  int ppq = 96;
  unsigned int skew = 0x10000;
  unsigned int skewBase = 0x10000;
  double ticks = 0;          // where it stood at `since`
  uint64_t since = 0;        // monotonic nanoseconds
};

struct SPort {
  std::string name;
  unsigned int capability = 0;
  unsigned int type = 0;
};

uint64_t Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

class CSequencer {
public:
  int Open() {
    std::lock_guard<std::mutex> hold(mMutex);
    if (mPipe[0] < 0 && pipe2(mPipe, O_CLOEXEC | O_NONBLOCK) != 0) return -errno;
    return 0;
  }

  // Nothing ever comes in: the end of a pipe nobody writes to.
  int Descriptor() const { return mPipe[0]; }

  std::string& Name() { return mName; }

  int NewPort(const char* name, unsigned int capability, unsigned int type) {
    std::lock_guard<std::mutex> hold(mMutex);
    const int port = mNextPort++;
    mPorts[port] = SPort{name != nullptr ? name : "", capability, type};
    return port;
  }

  bool DeletePort(int port) {
    std::lock_guard<std::mutex> hold(mMutex);
    return mPorts.erase(port) != 0;
  }

  bool Port(int port, SPort* out) {
    std::lock_guard<std::mutex> hold(mMutex);
    auto found = mPorts.find(port);
    if (found == mPorts.end()) return false;
    *out = found->second;
    return true;
  }

  bool SetPort(int port, const SPort& in) {
    std::lock_guard<std::mutex> hold(mMutex);
    auto found = mPorts.find(port);
    if (found == mPorts.end()) return false;
    found->second = in;
    return true;
  }

  int NewQueue() {
    std::lock_guard<std::mutex> hold(mMutex);
    const int queue = mNextQueue++;
    mQueues[queue] = SQueue{};
    mQueues[queue].since = Now();
    return queue;
  }

  bool FreeQueue(int queue) {
    std::lock_guard<std::mutex> hold(mMutex);
    return mQueues.erase(queue) != 0;
  }

  template <typename Change>
  bool WithQueue(int queue, Change change) {
    std::lock_guard<std::mutex> hold(mMutex);
    auto found = mQueues.find(queue);
    if (found == mQueues.end()) return false;
    Settle(found->second);
    change(found->second);
    return true;
  }

private:
  // Brings a queue's position up to now, at its rate so far.
  static void Settle(SQueue& q) {
    const uint64_t now = Now();
    if (q.running && q.tempo > 0 && q.skewBase > 0) {
      q.ticks += static_cast<double>(now - q.since) / 1000.0 * q.ppq / q.tempo * q.skew / q.skewBase;
    }
    q.since = now;
  }

  std::mutex mMutex;
  int mPipe[2] = {-1, -1};
  std::string mName = "Client";
  int mNextPort = 0;
  int mNextQueue = 0;
  std::map<int, SPort> mPorts;
  std::map<int, SQueue> mQueues;
};

CSequencer gSequencer;

// The handle the host holds: never looked into by anything but these calls.
snd_seq_t* Handle() { return reinterpret_cast<snd_seq_t*>(&gSequencer); }

// The queue status as the kernel lays it out, which the ALSA library's
// accessors read.
struct SQueueStatusLayout {
  int queue;
  int events;
  snd_seq_tick_time_t tick;
  snd_seq_real_time_t time;
  int running;
  int flags;
  char reserved[64];
};

}  // namespace

#define STAND_IN extern "C" __attribute__((visibility("default")))

STAND_IN int snd_seq_open(snd_seq_t** handle, const char*, int, int) {
  const int result = gSequencer.Open();
  if (result == 0) *handle = Handle();
  return result;
}

STAND_IN int snd_seq_close(snd_seq_t*) { return 0; }
STAND_IN int snd_seq_client_id(snd_seq_t*) { return kClient; }
STAND_IN int snd_seq_set_client_name(snd_seq_t*, const char* name) {
  gSequencer.Name() = name != nullptr ? name : "";
  return 0;
}

STAND_IN int snd_seq_poll_descriptors_count(snd_seq_t*, short events) { return (events & POLLIN) != 0 ? 1 : 0; }
STAND_IN int snd_seq_poll_descriptors(snd_seq_t*, struct pollfd* fds, unsigned int space, short events) {
  if (space < 1 || (events & POLLIN) == 0) return 0;
  fds[0].fd = gSequencer.Descriptor();
  fds[0].events = POLLIN;
  fds[0].revents = 0;
  return 1;
}

STAND_IN int snd_seq_event_input(snd_seq_t*, snd_seq_event_t** event) {
  *event = nullptr;
  return -EAGAIN;
}
STAND_IN int snd_seq_event_input_pending(snd_seq_t*, int) { return 0; }
STAND_IN int snd_seq_drop_input(snd_seq_t*) { return 0; }
STAND_IN int snd_seq_event_output(snd_seq_t*, snd_seq_event_t*) { return 0; }
STAND_IN int snd_seq_event_output_direct(snd_seq_t*, snd_seq_event_t* event) {
  return static_cast<int>(snd_seq_event_length(event));
}
STAND_IN int snd_seq_drain_output(snd_seq_t*) { return 0; }
STAND_IN int snd_seq_drop_output(snd_seq_t*) { return 0; }
STAND_IN int snd_seq_remove_events(snd_seq_t*, snd_seq_remove_events_t*) { return 0; }

STAND_IN int snd_seq_create_simple_port(snd_seq_t*, const char* name, unsigned int capability, unsigned int type) {
  return gSequencer.NewPort(name, capability, type);
}
STAND_IN int snd_seq_delete_simple_port(snd_seq_t*, int port) { return gSequencer.DeletePort(port) ? 0 : -ENOENT; }

namespace {
int FillPort(int client, int port, snd_seq_port_info_t* info) {
  SPort found;
  if (client != kClient || !gSequencer.Port(port, &found)) return -ENOENT;
  snd_seq_port_info_set_client(info, client);
  snd_seq_port_info_set_port(info, port);
  snd_seq_port_info_set_name(info, found.name.c_str());
  snd_seq_port_info_set_capability(info, found.capability);
  snd_seq_port_info_set_type(info, found.type);
  return 0;
}
}  // namespace

STAND_IN int snd_seq_get_port_info(snd_seq_t*, int port, snd_seq_port_info_t* info) {
  return FillPort(kClient, port, info);
}
STAND_IN int snd_seq_get_any_port_info(snd_seq_t*, int client, int port, snd_seq_port_info_t* info) {
  return FillPort(client, port, info);
}
STAND_IN int snd_seq_set_port_info(snd_seq_t*, int port, snd_seq_port_info_t* info) {
  SPort in{snd_seq_port_info_get_name(info), snd_seq_port_info_get_capability(info), snd_seq_port_info_get_type(info)};
  return gSequencer.SetPort(port, in) ? 0 : -ENOENT;
}
STAND_IN int snd_seq_get_any_client_info(snd_seq_t*, int client, snd_seq_client_info_t* info) {
  if (client != kClient) return -ENOENT;
  snd_seq_client_info_set_client(info, client);
  snd_seq_client_info_set_name(info, gSequencer.Name().c_str());
  return 0;
}
// No other client is there, and the host's own it knows.
STAND_IN int snd_seq_query_next_client(snd_seq_t*, snd_seq_client_info_t*) { return -ENOENT; }
STAND_IN int snd_seq_query_next_port(snd_seq_t*, snd_seq_port_info_t*) { return -ENOENT; }
STAND_IN int snd_seq_query_port_subscribers(snd_seq_t*, snd_seq_query_subscribe_t*) { return -ENOENT; }
STAND_IN int snd_seq_subscribe_port(snd_seq_t*, snd_seq_port_subscribe_t*) { return 0; }
STAND_IN int snd_seq_unsubscribe_port(snd_seq_t*, snd_seq_port_subscribe_t*) { return 0; }

STAND_IN int snd_seq_alloc_queue(snd_seq_t*) { return gSequencer.NewQueue(); }
STAND_IN int snd_seq_free_queue(snd_seq_t*, int queue) { return gSequencer.FreeQueue(queue) ? 0 : -EINVAL; }
STAND_IN int snd_seq_set_queue_timer(snd_seq_t*, int, snd_seq_queue_timer_t*) { return 0; }

STAND_IN int snd_seq_set_queue_tempo(snd_seq_t*, int queue, snd_seq_queue_tempo_t* tempo) {
  return gSequencer.WithQueue(queue, [tempo](SQueue& q) {
    q.tempo = snd_seq_queue_tempo_get_tempo(tempo);
    q.ppq = snd_seq_queue_tempo_get_ppq(tempo);
    q.skew = snd_seq_queue_tempo_get_skew(tempo);
    q.skewBase = snd_seq_queue_tempo_get_skew_base(tempo);
  }) ? 0 : -EINVAL;
}

STAND_IN int snd_seq_get_queue_tempo(snd_seq_t*, int queue, snd_seq_queue_tempo_t* tempo) {
  return gSequencer.WithQueue(queue, [tempo](SQueue& q) {
    snd_seq_queue_tempo_set_tempo(tempo, q.tempo);
    snd_seq_queue_tempo_set_ppq(tempo, q.ppq);
    snd_seq_queue_tempo_set_skew(tempo, q.skew);
    snd_seq_queue_tempo_set_skew_base(tempo, q.skewBase);
  }) ? 0 : -EINVAL;
}

STAND_IN int snd_seq_get_queue_status(snd_seq_t*, int queue, snd_seq_queue_status_t* status) {
  if (snd_seq_queue_status_sizeof() < sizeof(SQueueStatusLayout)) return -EINVAL;
  return gSequencer.WithQueue(queue, [status, queue](SQueue& q) {
    SQueueStatusLayout layout{};
    layout.queue = queue;
    layout.tick = static_cast<snd_seq_tick_time_t>(q.ticks);
    layout.running = q.running ? 1 : 0;
    std::memcpy(status, &layout, sizeof layout);
  }) ? 0 : -EINVAL;
}

// Start, stop, continue, a new position or tempo, sent to the system timer.
STAND_IN int snd_seq_control_queue(snd_seq_t*, int queue, int type, int value, snd_seq_event_t*) {
  return gSequencer.WithQueue(queue, [type, value](SQueue& q) {
    switch (type) {
      case SND_SEQ_EVENT_START: q.ticks = 0; q.running = true; break;
      case SND_SEQ_EVENT_CONTINUE: q.running = true; break;
      case SND_SEQ_EVENT_STOP: q.running = false; break;
      case SND_SEQ_EVENT_SETPOS_TICK: q.ticks = value; break;
      case SND_SEQ_EVENT_TEMPO: q.tempo = static_cast<unsigned int>(value); break;
      default: break;
    }
  }) ? 0 : -EINVAL;
}
