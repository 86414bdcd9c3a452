#include "platform/AlsaSequencer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/AlsaMidiCodec.h"
#include "platform/AlsaSequencerRoom.h"

namespace platform {
namespace {

constexpr int kInputPool = 2000;  // events our queue holds (the most a client may ask)

class CAlsaSequencer : public IAlsaSequencer {
public:
  explicit CAlsaSequencer(snd_seq_t* seq) : mSeq(seq) {}

  ~CAlsaSequencer() override {
    if (mWakeFd >= 0) close(mWakeFd);
    snd_seq_close(mSeq);
  }

  // Our own port, the announcements, and what the receive side waits on.
  std::string Setup() {
    mOwnPort = snd_seq_create_simple_port(
        mSeq, "Editor", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (mOwnPort < 0) return std::string("cannot make a port: ") + snd_strerror(mOwnPort);
    const int r = snd_seq_connect_from(mSeq, mOwnPort, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);
    if (r < 0) return std::string("cannot hear the announcements: ") + snd_strerror(r);
    snd_seq_set_client_pool_input(mSeq, kInputPool);  // a smaller queue serves too
    const int count = snd_seq_poll_descriptors_count(mSeq, POLLIN);
    if (count < 1) return "no descriptor of the sequencer";
    mFds.resize(static_cast<size_t>(count) + 1);
    snd_seq_poll_descriptors(mSeq, mFds.data(), static_cast<unsigned>(count), POLLIN);
    mWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (mWakeFd < 0) return std::string("eventfd: ") + std::strerror(errno);
    mFds.back() = pollfd{mWakeFd, POLLIN, 0};
    return std::string();
  }

  int ClientId() override { return snd_seq_client_id(mSeq); }

  std::vector<AlsaPortInfo> ListPorts() override {
    std::vector<AlsaPortInfo> list;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    std::lock_guard<std::mutex> lock(mMutex);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(mSeq, client) >= 0) {
      const int number = snd_seq_client_info_get_client(client);
      snd_seq_port_info_set_client(port, number);
      snd_seq_port_info_set_port(port, -1);
      while (snd_seq_query_next_port(mSeq, port) >= 0) {
        AlsaPortInfo p;
        p.client = number;
        p.port = snd_seq_port_info_get_port(port);
        p.clientName = snd_seq_client_info_get_name(client);
        p.portName = snd_seq_port_info_get_name(port);
        p.capability = snd_seq_port_info_get_capability(port);
        p.card = snd_seq_client_info_get_card(client);
        p.kernel = snd_seq_client_info_get_type(client) == SND_SEQ_KERNEL_CLIENT;
        list.push_back(std::move(p));
      }
    }
    return list;
  }

  AlsaCardInfo CardInfo(int card) override {
    AlsaCardInfo info;
    snd_ctl_t* ctl = nullptr;
    const std::string name = "hw:" + std::to_string(card);
    if (snd_ctl_open(&ctl, name.c_str(), 0) < 0) return info;
    snd_ctl_card_info_t* about = nullptr;
    snd_ctl_card_info_alloca(&about);
    if (snd_ctl_card_info(ctl, about) >= 0) {
      info.id = snd_ctl_card_info_get_id(about);
      info.name = snd_ctl_card_info_get_name(about);
      info.longName = snd_ctl_card_info_get_longname(about);
    }
    snd_ctl_close(ctl);
    return info;
  }

  int CreateInputPort(const std::string& name) override {
    // Only we connect sources to it, so others are not offered it.
    std::lock_guard<std::mutex> lock(mMutex);
    return snd_seq_create_simple_port(mSeq, name.c_str(), SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  }

  void DeletePort(int port) override {
    std::lock_guard<std::mutex> lock(mMutex);
    snd_seq_delete_port(mSeq, port);  // and with it its connections
  }

  int ConnectFrom(int ourPort, int client, int port) override {
    std::lock_guard<std::mutex> lock(mMutex);
    return snd_seq_connect_from(mSeq, ourPort, client, port);
  }

  int DisconnectFrom(int ourPort, int client, int port) override {
    std::lock_guard<std::mutex> lock(mMutex);
    return snd_seq_disconnect_from(mSeq, ourPort, client, port);
  }

  int Send(const snd_seq_event_t& event, int client, int port) override {
    // What does not fit in a program's queue would cost it all the queue
    // holds, so nothing is sent that does not fit.
    if (!SequencerHasRoom(mFds[0].fd, client, SequencerCells(event))) return -EAGAIN;
    snd_seq_event_t e = event;
    snd_seq_ev_set_source(&e, mOwnPort);
    snd_seq_ev_set_dest(&e, client, port);
    snd_seq_ev_set_direct(&e);
    std::lock_guard<std::mutex> lock(mMutex);
    const int r = snd_seq_event_output_direct(mSeq, &e);
    return r < 0 ? r : 0;
  }

  int Read(const snd_seq_event_t** event) override {
    snd_seq_event_t* ev = nullptr;
    int r = snd_seq_event_input(mSeq, &ev);
    while (r == -ENOSPC) r = snd_seq_event_input(mSeq, &ev);  // our queue overflowed; read on
    if (r < 0 || ev == nullptr) return r < 0 ? r : -EAGAIN;
    *event = ev;
    return 0;
  }

  void Wait() override {
    // Events the library has read ahead wait in its buffer, unseen by poll.
    if (snd_seq_event_input_pending(mSeq, 0) > 0) return;
    mAtRest = true;
    poll(mFds.data(), mFds.size(), -1);
    mAtRest = false;
    uint64_t count = 0;
    [[maybe_unused]] ssize_t n = read(mWakeFd, &count, sizeof count);
  }

  bool InputWaits() override {
    if (!mAtRest) return true;
    // The sequencer's own descriptors, looked at without waiting; the
    // reading thread's copy is its own.
    std::vector<pollfd> fds(mFds.begin(), mFds.end() - 1);
    return poll(fds.data(), fds.size(), 0) != 0;
  }

  void Wake() override {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(mWakeFd, &one, sizeof one);
  }

private:
  snd_seq_t* mSeq;
  // Guards every call on mSeq except the receive side's; the receive side
  // only reads, from one thread.
  std::mutex mMutex;
  int mOwnPort = -1;
  int mWakeFd = -1;
  std::vector<pollfd> mFds;  // the sequencer's, then mWakeFd
  // The reading thread waits in poll with the library's buffer empty.
  std::atomic<bool> mAtRest{false};
};

}  // namespace

std::unique_ptr<IAlsaSequencer> OpenAlsaSequencer(const char* name, std::string* why) {
  // Asked first, so that the library has nothing to complain of on its own.
  if (access("/dev/snd/seq", R_OK | W_OK) != 0) {
    *why = std::string("/dev/snd/seq: ") + std::strerror(errno);
    return nullptr;
  }
  snd_seq_t* seq = nullptr;
  const int r = snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
  if (r < 0) {
    *why = std::string("cannot open the sequencer: ") + snd_strerror(r);
    return nullptr;
  }
  snd_seq_set_client_name(seq, name);
  auto sequencer = std::make_unique<CAlsaSequencer>(seq);
  *why = sequencer->Setup();
  if (!why->empty()) return nullptr;
  return sequencer;
}

}  // namespace platform
