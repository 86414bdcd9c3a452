#pragma once
// A simulated instrument on the virtual MIDI system, for every test that
// talks to one. It keeps its own memory in the editor's image layout (the
// instrument's byte layout) and speaks the SysEx protocol with the product's
// own builders and parsers: it answers the identity request, the
// mode-and-state request and every dump request; it takes dumps, parameter
// changes, mode changes, SysEx-filter messages, store and write requests and
// answers with the result message. Every parameter change it takes, from the
// host or its own panel, lands in its memory as on the instrument, so a dump
// or a write after an edit carries the edit. Test code can turn knobs on its panel and
// inject faults; everything it receives and sends is recorded.
//
// It answers on the virtual system's transmit thread, so a test may block on
// the link while the instrument answers.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <condition_variable>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/MIDIDevKey.h"
#include "midilink/IMIDIIn.h"
#include "midilink/MIDIFramer.h"
#include "midilink/SysExMessages.h"
#include "midilink/TransferTotals.h"
#include "platform/VirtualMidi.h"

class CInstrumentSections;

class CSimulatedInstrument : private IMIDIInCallback {
public:
  using Bytes = std::vector<uint8_t>;

  struct Config {
    // What its driver reports; nullopt leaves the property out.
    std::optional<std::string> deviceName = "pocketVERSAL";
    std::optional<std::string> manufacturer = "TAVO INC.";
    std::optional<std::string> model = "pocketVERSAL";
    std::string sourceName = "MIDI OUT";      // the host's input
    std::string destinationName = "MIDI IN";  // the host's output
    uint8_t globalChannel = 0;
    // Family 0D 01 is this instrument; another family answers as another model.
    DEVICEINQUIRYDATA identity{0x42, 0x0D, 0x01, 0x00, 0x00, {0x01, 0x02, 0x03, 0x00}};
    bool answersIdentity = true;
    uint8_t mode = 2;  // program play
    // Options, further state and variant. The mode is the image's, and the
    // second state byte the memory-protect switches of its global data,
    // which start as given here.
    MODEANDSTATE state{0, 0, 0, 0, 0, 0};
    uint8_t sysExFilter = 0;
    // Unlimited rate in the packets of a USB-MIDI driver.
    platform::VirtualMidiPacing pacing{0, 48};
  };

  // Where the records lie in the image (the layout's own constants for the rest).
  static constexpr uint32_t kCombiBankSize = Z52407::kCombiBankSize;
  static constexpr uint32_t kCombiBankOffset =
      Z52407::layout::kProgramBankOffset + 4 * Z52407::layout::kProgramBankSize;
  static constexpr uint32_t kSongRecordSize = Z52407::kSongRecordSize;  // timbres, empty marker, track, word
  static constexpr uint32_t kSongOffset = kCombiBankOffset + 3 * kCombiBankSize;
  static_assert(kSongOffset + 128 * kSongRecordSize == Z52407::layout::kCurrentProgramOffset);

  CSimulatedInstrument();
  explicit CSimulatedInstrument(const Config& config);
  ~CSimulatedInstrument() override;
  CSimulatedInstrument(const CSimulatedInstrument&) = delete;
  CSimulatedInstrument& operator=(const CSimulatedInstrument&) = delete;

  // The keys under which the link finds its ports.
  MIDIDevKey InputKey() const;   // the source: what the instrument sends
  MIDIDevKey OutputKey() const;  // the destination: what the host sends
  platform::CVirtualMidiDevice& Device() { return *mDevice; }

  // --- Memory ---
  Bytes ReadImage(uint32_t offset, uint32_t length) const;
  void WriteImage(uint32_t offset, const Bytes& bytes);
  // A pattern in every byte that depends on seed and the offset, with the
  // records' numbers brought into their parameters' ranges and songs as an
  // instrument keeps them: some in use with a track, a tempo and an empty
  // sequence, the others empty, the current song's timbres the selected
  // song's. The mode, the global channel and the memory-protect switches stay
  // as configured.
  void FillImage(uint32_t seed);
  uint8_t Mode() const;
  uint8_t SysExFilter() const;
  // A song with control and event data (no longer empty). Its record in the
  // memory carries its empty flag, and its track and tempo from the control
  // data, as the instrument's do.
  void SetSong(int32_t song, const Bytes& control, const Bytes& events);
  bool SongEmpty(int32_t song) const;
  // A song's control data as it was last set or dumped; empty for an empty song.
  Bytes SongControl(int32_t song) const;
  // The last value of each parameter received or changed on the panel.
  std::optional<int32_t> ParamValue(uint8_t kind, int32_t id) const;
  std::optional<int32_t> DrumkitParamValue(uint32_t kit, uint32_t key, int32_t parameter) const;
  std::optional<int32_t> ArpPatternParamValue(uint32_t pattern, int32_t parameter, uint32_t step) const;

  // --- The panel: each change is sent to the host ---
  void PanelParamChange(uint8_t kind, int32_t id, int32_t value);
  void PanelDrumkitParamChange(uint32_t kit, uint32_t key, int32_t parameter, int32_t value);
  void PanelArpPatternParamChange(uint32_t pattern, int32_t parameter, uint32_t step, int32_t value,
                                  int32_t selector);
  void PanelModeChange(uint8_t mode);
  // Any bytes (program changes, a dump, realtime), as they are.
  void PanelSend(const Bytes& bytes);

  // --- Faults ---
  // Every answer (not the panel's messages) leaves this much later, on
  // platform::MonotonicMicros.
  void SetAnswerDelay(uint32_t ms);
  // The next count answers are not sent.
  void DropNextAnswers(uint32_t count = 1);
  // The next answer is cut after keepBytes, with or without a closing F7.
  void TruncateNextAnswer(uint32_t keepBytes, bool closeWithF7);
  // The next answer carries value at offset.
  void CorruptNextAnswer(uint32_t offset, uint8_t value);
  // The next request that is answered is answered with this result status
  // instead, and changes nothing.
  void FailNextRequest(uint8_t status);
  // The same for the request answered after the next skip ones.
  void FailRequestAfter(uint32_t skip, uint8_t status);
  // Answers nothing while set.
  void SetSilent(bool silent);
  // Unplugs itself once this many more bytes have arrived from the host.
  void VanishAfterReceiving(uint32_t bytes);
  // Sends the first bytes of its next answer, then unplugs itself.
  void VanishWhileAnswering(uint32_t bytes);
  void Vanish();

  // --- What happened ---
  // Every complete message received, SysEx and short, in order.
  std::vector<Bytes> Received() const;
  // When each message of Received() was complete, in the same order, on
  // platform::MonotonicMicros.
  std::vector<uint64_t> ReceivedTimes() const;
  // Every message sent, as it left (after the faults).
  std::vector<Bytes> Sent() const;
  bool WaitForReceived(size_t count, uint32_t timeoutMs = 10000) const;
  // Called with each complete message received, on the MIDI system's thread,
  // once Received() holds it; empty: none.
  void WhenReceived(std::function<void(const Bytes&)> seen);
  bool WaitForSent(size_t count, uint32_t timeoutMs = 10000) const;
  uint32_t StoreCount() const;

private:
  struct Song {
    bool empty = true;
    Bytes control;
    Bytes events;
  };

  void OnMIDIShort(IMIDIIn*, int64_t, const void* bytes, uint32_t length) override;
  void OnMIDILong(IMIDIIn*, int64_t, const void* bytes, uint32_t length) override;
  void OnPackets(const uint8_t* bytes, size_t length);
  void Handle(const Bytes& m);
  void HandleInstrumentMessage(const Bytes& m);
  void TakeParamChange(uint8_t kind, int32_t id, int32_t value);
  void TakeDrumkitParamChange(uint32_t kit, uint32_t key, int32_t parameter, int32_t value);
  void TakeArpPatternParamChange(uint32_t pattern, int32_t parameter, uint32_t step, int32_t value);
  // The store request of the current song's timbres: into the song last
  // chosen by Song Select, which is a song from then on, with a control
  // record (a new song's until one of its own comes).
  void StoreCurrentSong();
  // Puts a song's empty flag, track and tempo into its record.
  void MirrorSong(uint32_t number);
  void AnswerDump(const Z52407::SDumpAddress& a);
  void TakeDump(const Z52407::SDumpAddress& a, const Bytes& data);
  void TakeCurDump(uint8_t buffer, const Bytes& data);
  // The memory a dump addresses; length 0 when there is none.
  std::pair<uint32_t, uint32_t> DumpRange(const Z52407::SDumpAddress& a) const;
  uint8_t DumpBankByte(const Z52407::SDumpAddress& a) const;
  void Answer(Bytes m);
  void Result(uint8_t status) { Answer(Z52407::BuildResult(mChannel, status)); }
  // Sends without faults; nothing leaves before notBefore (MonotonicMicros).
  void Emit(const Bytes& m, uint64_t notBefore);

  const Config mConfig;
  const uint8_t mChannel;
  mutable std::mutex mMutex;
  mutable std::condition_variable mChanged;
  Bytes mImage;
  // Puts each parameter change into mImage; destroyed before it.
  std::unique_ptr<CInstrumentSections> mSections;
  Song mSongs[Z52407::kSongCount];
  uint8_t mCurrentSong = 0;
  uint8_t mFilter;
  std::map<std::pair<uint8_t, int32_t>, int32_t> mParams;
  std::map<std::tuple<uint32_t, uint32_t, int32_t>, int32_t> mKitParams;
  std::map<std::tuple<uint32_t, int32_t, uint32_t>, int32_t> mPatternParams;
  uint32_t mStores = 0;

  CMIDIFramer mFramer;  // used on the transmit thread only
  Bytes mCollecting;
  std::vector<Bytes> mReceived;
  std::vector<uint64_t> mReceivedTimes;
  std::vector<Bytes> mSent;
  std::function<void(const Bytes&)> mWhenReceived;

  uint32_t mDelayMs = 0;
  uint32_t mDrop = 0;
  std::optional<std::pair<uint32_t, bool>> mTruncate;
  std::optional<std::pair<uint32_t, uint8_t>> mCorrupt;
  std::optional<uint8_t> mFailStatus;
  uint32_t mFailSkip = 0;
  bool mSilent = false;
  std::optional<uint32_t> mVanishAfterReceiving;
  std::optional<uint32_t> mVanishWhileAnswering;

  std::unique_ptr<platform::CVirtualMidiDevice> mDevice;
};
