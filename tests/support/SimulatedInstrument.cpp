/*
 * Plays a MIDI instrument for tests behind a virtual device: it takes the host's messages, keeps a
 * memory image as an instrument would, and answers. Packets pass from OnPackets through the framer
 * to OnMIDIShort or OnMIDILong, which record each message; complete system exclusive messages go
 * on to Handle, which reads or changes the image and replies through Answer and Emit. Panel calls
 * make the same parameter changes from the test's side and send through Emit directly. The image,
 * the songs, the armed faults and the records of traffic are shared between the test's threads and
 * the delivery under mMutex, which the private Take, Answer and Emit helpers expect to be held
 * already. Song control and event data live in mSongs beside the image, and MirrorSong keeps the
 * image's song records in step with them.
 */
#include "tests/support/SimulatedInstrument.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>

#include "midilink/CoreMIDIEndpoints.h"
#include "platform/Clock.h"
#include "synth/RemoteSynthImage.h"
#include "tests/support/InstrumentSections.h"
#include "tests/support/RecordValues.h"

namespace layout = Z52407::layout;
using namespace Z52407;

namespace {

constexpr uint8_t kStatusOk = 0x00;
constexpr uint8_t kStatusRefused = 0x01;   // a request the instrument cannot carry out
constexpr uint8_t kStatusNoData = 0x03;    // a song that holds nothing

// Banks lie back to back and so do the programs in a bank: bank 1, index 2 is one bank size and
// two program sizes past kProgramBankOffset. Nothing is range-checked here.
uint32_t ProgramOffset(int32_t bank, int32_t index) {
  return layout::kProgramBankOffset + bank * layout::kProgramBankSize + index * layout::kProgramSize;
}

uint32_t CombiOffset(int32_t bank, int32_t index) {
  return CSimulatedInstrument::kCombiBankOffset + bank * CSimulatedInstrument::kCombiBankSize +
         index * layout::kCombiSize;
}

// Bank 0 holds 32 kits and the next bank's kits follow it, so bank 0, index 3 is kit 3 and bank 1,
// index 3 is kit 35.
uint32_t KitNumber(int32_t bank, int32_t index) { return bank == 0 ? index : 32 + index; }

// What an empty song's record holds. The instrument never reports it (it
// answers that the song holds nothing), so no host can tell; this one keeps a
// fresh memory's empty song there: the initial song timbres under a blank
// name, without a track or a tempo.
const uint8_t* EmptySongTimbres() { return FreshImage().Song(1); }

// The parser names every combination bank a bank byte can; this memory holds three.
bool InMemory(const SDumpAddress& a) {
  // The bank test concerns combinations alone; addresses of other types pass as the parser left
  // them. A combination bank of 3 or more would give an offset past the three banks.
  return (a.type != kDumpCombi && a.type != kDumpCombiBank) || a.bank < static_cast<int32_t>(kCombiBankCount);
}

}  // namespace

CSimulatedInstrument::CSimulatedInstrument() : CSimulatedInstrument(Config()) {}

// The sections are handed the address of the image's buffer once and are later told only that its
// contents changed, so mImage must never be resized or reallocated after this.
CSimulatedInstrument::CSimulatedInstrument(const Config& config)
    : mConfig(config), mChannel(config.globalChannel & 0x0F), mImage(layout::kImageSize, 0),
      mSections(std::make_unique<CInstrumentSections>(reinterpret_cast<CHUNK_REMOTESYNTH*>(mImage.data()))),
      mFilter(config.sysExFilter) {
  // The mode, the channel and the state byte are placed in the image because replies read the mode
  // and the state from there, not from the configuration.
  mImage[layout::kModeOffset] = config.mode;
  mImage[layout::kGlobalChannelOffset] = mChannel;
  mImage[layout::kGlobalOffset + layout::kGlobalStateByte] = config.state.state2;
  platform::VirtualMidiDeviceSpec description;
  description.name = config.deviceName;
  description.manufacturer = config.manufacturer;
  description.model = config.model;
  description.sourceName = config.sourceName;
  description.destinationName = config.destinationName;
  description.pacing = config.pacing;
  mDevice = platform::VirtualMidi::Instance().AddDevice(description);
  // Set last, since a delivery uses the image, the sections and the framer through the captured
  // pointer.
  mDevice->SetReceiver([this](const uint8_t* bytes, size_t length) { OnPackets(bytes, length); });
}

// The device has to go in the body, before the members are destroyed, because its receiver still
// works on them.
CSimulatedInstrument::~CSimulatedInstrument() {
  mDevice.reset();  // waits for a delivery in progress
}

// The host's input is the device's source: what the instrument sends, the host receives. The key
// combines the endpoint's name with the raw bytes of its reference.
MIDIDevKey CSimulatedInstrument::InputKey() const {
  const platform::MidiRef ref = mDevice->Source();
  return MIDIDevKey(kDevTypeInstrument, getEndPointString(ref).c_str(), &ref, sizeof ref);
}

MIDIDevKey CSimulatedInstrument::OutputKey() const {
  const platform::MidiRef ref = mDevice->Destination();
  return MIDIDevKey(kDevTypeInstrument, getEndPointString(ref).c_str(), &ref, sizeof ref);
}

// --- Memory ----------------------------------------------------------------

CSimulatedInstrument::Bytes CSimulatedInstrument::ReadImage(uint32_t offset, uint32_t length) const {
  std::lock_guard<std::mutex> lock(mMutex);
  // The offset is tested first so that the subtraction cannot wrap, and no sum is formed that
  // could overflow. In an image of 100 bytes, offset 90 with length 20 fails because 20 exceeds
  // the 10 left. A range outside the image gives an empty result, as does a length of zero.
  if (offset > mImage.size() || length > mImage.size() - offset) return {};
  return Bytes(mImage.begin() + offset, mImage.begin() + offset + length);
}

// Writes everything or nothing: bytes that would run past the end leave the image as it was.
void CSimulatedInstrument::WriteImage(uint32_t offset, const Bytes& bytes) {
  std::lock_guard<std::mutex> lock(mMutex);
  if (offset > mImage.size() || bytes.size() > mImage.size() - offset) return;
  std::copy(bytes.begin(), bytes.end(), mImage.begin() + offset);
  // The bytes changed without the sections taking part, so they have to be told.
  mSections->MemoryReplaced();
}

// The same seed, selected song and configuration give the same memory again. The order matters:
// random bytes first, then values brought into range, then songs, then the fixed bytes and the
// current song that the random fill overwrote.
void CSimulatedInstrument::FillImage(uint32_t seed) {
  std::lock_guard<std::mutex> lock(mMutex);
  uint32_t x = seed;
  for (uint32_t i = 0; i < mImage.size(); ++i) {
    // A linear congruential step that relies on unsigned wrap-around; the index is mixed in as
    // well. The top byte is used because the low bits of such a generator repeat in short cycles.
    x = x * 1664525u + 1013904223u + i;
    mImage[i] = static_cast<uint8_t>(x >> 24);
  }
  // Its records hold only values an instrument can hold.
  testsupport::BringIntoRange(mImage.data());
  // The selected song and every third song from song 1 on hold a song with
  // its track, its tempo and an empty sequence, whatever the seed, so that a
  // reception asks for as much from every filled memory; an empty song holds
  // what the instrument keeps for one.
  for (uint32_t s = 0; s < kSongCount; ++s) {
    // Goes on from the value the image loop ended with, so the tracks and tempos depend on the
    // seed too.
    x = x * 1664525u + 1013904223u + s;
    Song& song = mSongs[s];
    if (s == mCurrentSong || s % 3 == 1) {
      // The remainder is 0 to 26000, so the tempo word is 4000 to 30000. It is stored low byte
      // first: 30000 is 0x7530 and becomes 0x30, 0x75.
      const uint32_t tempo = 4000 + (x >> 8) % 26001;  // 40.00 to 300.00
      song.empty = false;
      // Six bytes, the shortest record MirrorSong takes a track and a tempo from: the track is in
      // byte 1, the tempo in bytes 4 and 5.
      song.control = {0x00, static_cast<uint8_t>((x >> 4) & 0x0F), 0x00, 0x00, static_cast<uint8_t>(tempo & 0xFF),
                      static_cast<uint8_t>(tempo >> 8)};
      song.events.assign(std::begin(MINIMUM_SEQEVENT), std::end(MINIMUM_SEQEVENT));
    } else {
      song = Song();
      std::copy_n(EmptySongTimbres(), layout::kSongTimbreSetSize, mImage.begin() + kSongOffset + s * kSongRecordSize);
    }
    // The random fill also ran over the record's empty flag, track and tempo, so they are written
    // again from mSongs.
    MirrorSong(s);
  }
  // These go back to the configured values, so a fill also undoes a mode change made since
  // construction. The SysEx filter and the song selection stay as they are.
  mImage[layout::kModeOffset] = mConfig.mode;
  mImage[layout::kGlobalChannelOffset] = mChannel;
  mImage[layout::kGlobalOffset + layout::kGlobalStateByte] = mConfig.state.state2;
  // The current song's timbres are the selected song's, as after selecting
  // it; the current sounds hold what the instrument derives from them, and
  // the selected song holds its current timbres as stored.
  uint8_t* selected = mImage.data() + kSongOffset + mCurrentSong * kSongRecordSize;
  std::copy_n(selected, layout::kSongTimbreSetSize, mImage.begin() + layout::kCurrentSongTimbresOffset);
  mSections->Reload();
  std::copy_n(mImage.begin() + layout::kCurrentSongTimbresOffset, layout::kSongTimbreSetSize, selected);
}

uint8_t CSimulatedInstrument::Mode() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mImage[layout::kModeOffset];
}

uint8_t CSimulatedInstrument::SysExFilter() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mFilter;
}

// Replaces the whole song and marks it as not empty, even when the control data is short or
// missing; the timbres in the image stay. A song number out of range is ignored.
void CSimulatedInstrument::SetSong(int32_t song, const Bytes& control, const Bytes& events) {
  std::lock_guard<std::mutex> lock(mMutex);
  if (song < 0 || song >= static_cast<int32_t>(kSongCount)) return;
  mSongs[song] = Song{false, control, events};
  MirrorSong(static_cast<uint32_t>(song));
}

// A number out of range counts as empty.
bool CSimulatedInstrument::SongEmpty(int32_t song) const {
  std::lock_guard<std::mutex> lock(mMutex);
  return song < 0 || song >= static_cast<int32_t>(kSongCount) || mSongs[song].empty;
}

CSimulatedInstrument::Bytes CSimulatedInstrument::SongControl(int32_t song) const {
  std::lock_guard<std::mutex> lock(mMutex);
  if (song < 0 || song >= static_cast<int32_t>(kSongCount) || mSongs[song].empty) return {};
  return mSongs[song].control;
}

// Gives the last value that came for the parameter, from the host or from the panel, as it was
// sent and not as the sections stored it. It is nullopt until a change arrives; dumps and fills do
// not alter it.
std::optional<int32_t> CSimulatedInstrument::ParamValue(uint8_t kind, int32_t id) const {
  std::lock_guard<std::mutex> lock(mMutex);
  auto it = mParams.find({kind, id});
  return it == mParams.end() ? std::nullopt : std::optional<int32_t>(it->second);
}

std::optional<int32_t> CSimulatedInstrument::DrumkitParamValue(uint32_t kit, uint32_t key,
                                                               int32_t parameter) const {
  std::lock_guard<std::mutex> lock(mMutex);
  auto it = mKitParams.find({kit, key, parameter});
  return it == mKitParams.end() ? std::nullopt : std::optional<int32_t>(it->second);
}

std::optional<int32_t> CSimulatedInstrument::ArpPatternParamValue(uint32_t pattern, int32_t parameter,
                                                                  uint32_t step) const {
  std::lock_guard<std::mutex> lock(mMutex);
  auto it = mPatternParams.find({pattern, parameter, step});
  return it == mPatternParams.end() ? std::nullopt : std::optional<int32_t>(it->second);
}

// --- Panel -----------------------------------------------------------------

void CSimulatedInstrument::PanelParamChange(uint8_t kind, int32_t id, int32_t value) {
  // The lock is held over both steps, so no message from the host is handled between the change in
  // memory and its announcement.
  std::lock_guard<std::mutex> lock(mMutex);
  // The change is recorded under the low 16 bits of the id, while the message is built from the
  // whole id: id 0x10005 is found again with ParamValue under 5.
  TakeParamChange(kind, id & 0xFFFF, value);
  // Panel messages skip Answer, so silence, drops, delays and the other answer faults neither
  // affect them nor are used up by them.
  Emit(BuildParamChange(mChannel, kind, id, value), 0);
}

void CSimulatedInstrument::PanelDrumkitParamChange(uint32_t kit, uint32_t key, int32_t parameter, int32_t value) {
  std::lock_guard<std::mutex> lock(mMutex);
  TakeDrumkitParamChange(kit, key, parameter, value);
  Emit(BuildDrumkitParamChange(mChannel, kit, key, parameter, value), 0);
}

// The selector goes into the message alone; neither the recorded value nor the sections get it.
void CSimulatedInstrument::PanelArpPatternParamChange(uint32_t pattern, int32_t parameter, uint32_t step,
                                                      int32_t value, int32_t selector) {
  std::lock_guard<std::mutex> lock(mMutex);
  TakeArpPatternParamChange(pattern, parameter, step, value);
  Emit(BuildArpPatternParamChange(mChannel, pattern, parameter, step, value, selector), 0);
}

// Takes the mode byte as given, while a mode change from the host is checked before it is
// accepted.
void CSimulatedInstrument::PanelModeChange(uint8_t mode) {
  std::lock_guard<std::mutex> lock(mMutex);
  mImage[layout::kModeOffset] = mode;
  Emit(BuildModeChange(mChannel, mode), 0);
}

void CSimulatedInstrument::PanelSend(const Bytes& bytes) {
  std::lock_guard<std::mutex> lock(mMutex);
  Emit(bytes, 0);
}

// --- Faults ----------------------------------------------------------------

void CSimulatedInstrument::SetAnswerDelay(uint32_t ms) {
  std::lock_guard<std::mutex> lock(mMutex);
  mDelayMs = ms;
}

// Sets the count and does not add to it: a second call replaces what was left of the first, and 0
// cancels the drops.
void CSimulatedInstrument::DropNextAnswers(uint32_t count) {
  std::lock_guard<std::mutex> lock(mMutex);
  mDrop = count;
}

// Stays armed until an answer gets this far in Answer; one that is dropped or silenced does not
// use it up.
void CSimulatedInstrument::TruncateNextAnswer(uint32_t keepBytes, bool closeWithF7) {
  std::lock_guard<std::mutex> lock(mMutex);
  mTruncate = std::make_pair(keepBytes, closeWithF7);
}

void CSimulatedInstrument::CorruptNextAnswer(uint32_t offset, uint8_t value) {
  std::lock_guard<std::mutex> lock(mMutex);
  mCorrupt = std::make_pair(offset, value);
}

void CSimulatedInstrument::FailNextRequest(uint8_t status) { FailRequestAfter(0, status); }

// Only messages that are normally answered count. With a skip of 2, the first two are handled as
// usual and the third gets the status. One failure can be pending at a time, and a new call
// replaces it.
void CSimulatedInstrument::FailRequestAfter(uint32_t skip, uint8_t status) {
  std::lock_guard<std::mutex> lock(mMutex);
  mFailSkip = skip;
  mFailStatus = status;
}

// A silent instrument still receives, records and carries out messages; only what goes through
// Answer is held back.
void CSimulatedInstrument::SetSilent(bool silent) {
  std::lock_guard<std::mutex> lock(mMutex);
  mSilent = silent;
}

void CSimulatedInstrument::VanishAfterReceiving(uint32_t bytes) {
  std::lock_guard<std::mutex> lock(mMutex);
  mVanishAfterReceiving = bytes;
}

void CSimulatedInstrument::VanishWhileAnswering(uint32_t bytes) {
  std::lock_guard<std::mutex> lock(mMutex);
  mVanishWhileAnswering = bytes;
}

void CSimulatedInstrument::Vanish() { mDevice->Remove(); }

// --- Inspection ------------------------------------------------------------

std::vector<CSimulatedInstrument::Bytes> CSimulatedInstrument::Received() const {
  // Returns a copy, so the caller can go through it while more messages arrive.
  std::lock_guard<std::mutex> lock(mMutex);
  return mReceived;
}

// Entry i is the monotonic time in microseconds of entry i of Received. The two are fetched under
// separate locks, so a message that arrives between the calls makes the later result longer.
std::vector<uint64_t> CSimulatedInstrument::ReceivedTimes() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mReceivedTimes;
}

// Holds the messages as they were handed to the device, after truncation or corruption. Dropped
// and silenced answers do not appear, while a delayed one appears before its time to go out.
std::vector<CSimulatedInstrument::Bytes> CSimulatedInstrument::Sent() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mSent;
}

// The function runs on the thread that delivers the message, once the lock is released, and
// replaces the one set before.
void CSimulatedInstrument::WhenReceived(std::function<void(const Bytes&)> seen) {
  std::lock_guard<std::mutex> lock(mMutex);
  mWhenReceived = std::move(seen);
}

// The count is the total since construction, not the number of new messages, so the call returns
// at once when it has been reached already. False means the time ran out.
bool CSimulatedInstrument::WaitForReceived(size_t count, uint32_t timeoutMs) const {
  std::unique_lock<std::mutex> lock(mMutex);
  return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return mReceived.size() >= count; });
}

bool CSimulatedInstrument::WaitForSent(size_t count, uint32_t timeoutMs) const {
  std::unique_lock<std::mutex> lock(mMutex);
  return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return mSent.size() >= count; });
}

// Counts store requests that were carried out. Write requests are not included, nor are requests
// that were refused or made to fail.
uint32_t CSimulatedInstrument::StoreCount() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mStores;
}

// --- Receiving -------------------------------------------------------------

void CSimulatedInstrument::OnPackets(const uint8_t* bytes, size_t length) {
  bool vanish = false;
  {
    // The lock covers only the byte count: OnMIDIShort and OnMIDILong, which the framer reports
    // to, take it themselves.
    std::lock_guard<std::mutex> lock(mMutex);
    // The limit runs across packets. With 10 bytes allowed and two packets of 6, the first leaves
    // 4, and the second is cut to 4 bytes and ends the device. A limit of 0 discards the next
    // packet entirely.
    if (mVanishAfterReceiving) {
      const uint32_t left = *mVanishAfterReceiving;
      if (length >= left) {
        length = left;
        vanish = true;
        mVanishAfterReceiving.reset();
      } else {
        *mVanishAfterReceiving = left - static_cast<uint32_t>(length);
      }
    }
  }
  // Each packet the host sends is one packet list of the instrument's input.
  mFramer.FramePacket(bytes, static_cast<uint32_t>(length), this, nullptr);
  mFramer.EndOfList(this, nullptr);
  // Removed after the allowed bytes were framed, so a message completed within them is still
  // recorded and handled.
  if (vanish) mDevice->Remove();
}

void CSimulatedInstrument::OnMIDIShort(IMIDIIn*, int64_t, const void* bytes, uint32_t length) {
  const uint64_t at = platform::MonotonicMicros();  // not held up by a reader of the record
  const auto* b = static_cast<const uint8_t*>(bytes);
  std::function<void(const Bytes&)> seen;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mReceived.emplace_back(b, b + length);
    mReceivedTimes.push_back(at);
    // 0xF3 is MIDI Song Select. The selection decides which song a store writes to, which song's
    // timbre dump also reaches the current song, and which song a fill makes sure is not empty;
    // the image is not changed here.
    if (length >= 2 && b[0] == 0xF3) mCurrentSong = b[1] & 0x7F;
    seen = mWhenReceived;
    mChanged.notify_all();
  }
  // Called without the lock, because a function that asks this object for its records would
  // otherwise lock the same mutex twice on one thread.
  if (seen) seen(Bytes(b, b + length));
}

void CSimulatedInstrument::OnMIDILong(IMIDIIn*, int64_t, const void* bytes, uint32_t length) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  // A message may come in pieces: F0 7E followed by 7F 06 01 F7 is joined into one. A new F0
  // discards whatever an unfinished message left behind.
  if (length != 0 && b[0] == 0xF0) mCollecting.clear();
  mCollecting.insert(mCollecting.end(), b, b + length);
  // Until the closing F7 arrives nothing is recorded or handled. The test for empty comes first
  // because back() needs at least one byte.
  if (mCollecting.empty() || mCollecting.back() != 0xF7) return;
  const uint64_t at = platform::MonotonicMicros();
  Bytes message;
  message.swap(mCollecting);
  std::function<void(const Bytes&)> seen;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mReceived.push_back(message);
    mReceivedTimes.push_back(at);
    // Handled under the same lock that records the message, so once WaitForReceived has returned
    // for it, its effect on the memory is complete too.
    Handle(message);
    seen = mWhenReceived;
    mChanged.notify_all();
  }
  if (seen) seen(message);
}

void CSimulatedInstrument::Handle(const Bytes& m) {
  const uint32_t n = static_cast<uint32_t>(m.size());
  if (IsIdentityRequest(m.data(), n)) {
    // The third byte of an identity request is the device it is meant for: 0x7F addresses every
    // device, anything else must be this instrument's channel. A request for another device is
    // recorded and left unanswered.
    if (mConfig.answersIdentity && (m[2] == 0x7F || m[2] == mChannel)) {
      Answer(BuildIdentityReply(mChannel, mConfig.identity));
    }
    return;
  }
  if (IsInstrumentMessage(m.data(), n, mChannel)) HandleInstrumentMessage(m);
  // GM System On, Master Volume and anything else are only recorded.
}

void CSimulatedInstrument::HandleInstrumentMessage(const Bytes& m) {
  const uint8_t* b = m.data();
  const uint32_t n = static_cast<uint32_t>(m.size());
  const uint8_t function = b[6];
  // Messages that are answered may be made to fail instead.
  const bool answered = function == kSXModeAndStateRequest || function == kSXDumpRequest ||
                        function == kSXCurDumpRequest || function == kSXDump || function == kSXCurDump ||
                        function == kSXModeChange || function == kSXStoreRequest || function == kSXWriteRequest;
  // The armed failure comes before the switch, so a failed request changes nothing in memory.
  // Parameter changes and filter messages pass by without being counted.
  if (answered && mFailStatus && mFailSkip > 0) {
    --mFailSkip;
  } else if (answered && mFailStatus) {
    const uint8_t status = *mFailStatus;
    mFailStatus.reset();
    Result(status);
    return;
  }
  switch (function) {
    case kSXModeAndStateRequest: {
      // The configuration supplies the rest of the state, but the mode and this state byte are
      // read from the image, where mode changes and global dumps may have altered them.
      MODEANDSTATE s = mConfig.state;
      s.mode = mImage[layout::kModeOffset];
      s.state2 = mImage[layout::kGlobalOffset + layout::kGlobalStateByte];
      Answer(BuildModeAndStateReply(mChannel, s));
      return;
    }
    case kSXCurDumpRequest: {
      uint8_t buffer = 0;
      if (!ParseCurBuffer(b, n, mChannel, &buffer)) return Result(kStatusRefused);
      // A buffer that is neither the program nor the combination is taken as the current song's
      // timbres, which are transferred in the size of a combination.
      const uint32_t offset = buffer == kCurProgram ? layout::kCurrentProgramOffset
                              : buffer == kCurCombi ? layout::kCurrentCombiOffset
                                                    : layout::kCurrentSongTimbresOffset;
      const uint32_t size = buffer == kCurProgram ? layout::kProgramSize : layout::kCombiSize;
      Answer(BuildWithData(BuildCurDumpHeader(mChannel, buffer), mImage.data() + offset, size));
      return;
    }
    case kSXDumpRequest: {
      SDumpAddress a;
      if (!ParseDumpAddress(b, n, mChannel, &a) || !InMemory(a)) return Result(kStatusRefused);
      AnswerDump(a);
      return;
    }
    case kSXDump: {
      SDumpAddress a;
      // The extra byte is the closing F7. Without this test the unsigned length below would wrap:
      // a message of exactly the header's length would give 4294967295 instead of -1.
      if (n < kDumpHeaderLength + 1 || !ParseDumpAddress(b, n, mChannel, &a) || !InMemory(a)) {
        return Result(kStatusRefused);
      }
      TakeDump(a, UnpackSysExData(b + kDumpHeaderLength, n - kDumpHeaderLength - 1));
      return;
    }
    case kSXCurDump: {
      uint8_t buffer = 0;
      if (n < kCurDumpHeaderLength + 1 || !ParseCurBuffer(b, n, mChannel, &buffer)) return Result(kStatusRefused);
      TakeCurDump(buffer, UnpackSysExData(b + kCurDumpHeaderLength, n - kCurDumpHeaderLength - 1));
      return;
    }
    case kSXParamChange: {
      uint8_t kind = 0;
      int32_t id = 0, value = 0;
      // Parameter changes get no result, and one that does not parse is ignored without a word to
      // the host.
      if (ParseParamChange(b, n, mChannel, &kind, &id, &value)) TakeParamChange(kind, id, value);
      return;
    }
    case kSXDrumkitParamChange: {
      uint32_t kit = 0, key = 0;
      int32_t parameter = 0, value = 0;
      if (ParseDrumkitParamChange(b, n, mChannel, &kit, &key, &parameter, &value)) {
        TakeDrumkitParamChange(kit, key, parameter, value);
      }
      return;
    }
    case kSXArpPatternParamChange: {
      uint32_t pattern = 0, step = 0;
      int32_t parameter = 0, value = 0, selector = 0;
      if (ParseArpPatternParamChange(b, n, mChannel, &pattern, &parameter, &step, &value, &selector)) {
        TakeArpPatternParamChange(pattern, parameter, step, value);
      }
      return;
    }
    case kSXModeChange: {
      uint8_t mode = 0;
      // Accepts modes 0 to 4 and 6. A refused change leaves the mode as it was.
      if (!ParseModeChange(b, n, mChannel, &mode) || mode > 6 || mode == 5) return Result(kStatusRefused);
      mImage[layout::kModeOffset] = mode;
      Result(kStatusOk);
      return;
    }
    case kSXSysExFilter: {
      uint8_t command = 0, value = 0;
      if (!ParseSysExFilter(b, n, mChannel, &command, &value)) return;
      // A query is answered with the current filter; setting it sends nothing back, and just the
      // lowest bit is kept, so a value of 3 stores 1.
      if (command == kFilterQuery) Answer(BuildSysExFilter(mChannel, kFilterAnswer, mFilter));
      if (command == kFilterSet) mFilter = value & 1;
      return;
    }
    case kSXStoreRequest: {
      uint8_t type = 0, bank = 0;
      if (!ParseStoreRequest(b, n, mChannel, &type, &bank)) return Result(kStatusRefused);
      // Storing the song timbres is the one kind that moves data here; other kinds are counted and
      // acknowledged.
      if (type == kStoreSongTimbre) StoreCurrentSong();
      ++mStores;
      Result(kStatusOk);
      return;
    }
    case kSXWriteRequest: {
      uint8_t type = 0, bank = 0, index = 0;
      if (!ParseWriteRequest(b, n, mChannel, &type, &bank, &index)) return Result(kStatusRefused);
      const bool program = type == 0;
      const uint32_t from = program ? layout::kCurrentProgramOffset : layout::kCurrentCombiOffset;
      const uint32_t to = program ? ProgramOffset(bank, index) : CombiOffset(bank, index);
      const uint32_t size = program ? layout::kProgramSize : layout::kCombiSize;
      // Copies the edit buffer over the stored program or combination, and the buffer keeps its
      // contents.
      std::memmove(mImage.data() + to, mImage.data() + from, size);
      mSections->MemoryReplaced();
      Result(kStatusOk);
      return;
    }
    default:
      return;  // results, replies and unknown functions are not for the instrument
  }
}

// Gives offset and size in the image. A size of 0 marks data kept elsewhere, which TakeDump
// refuses if it has not dealt with the type before.
std::pair<uint32_t, uint32_t> CSimulatedInstrument::DumpRange(const SDumpAddress& a) const {
  switch (a.type) {
    case kDumpProgram:
      return {ProgramOffset(a.bank, a.index), layout::kProgramSize};
    case kDumpProgramBank:
      return {ProgramOffset(a.bank, 0), layout::kProgramBankSize};
    case kDumpCombi:
      return {CombiOffset(a.bank, a.index), layout::kCombiSize};
    case kDumpCombiBank:
      return {CombiOffset(a.bank, 0), kCombiBankSize};
    case kDumpSongTimbre:
      return {kSongOffset + a.index * kSongRecordSize, layout::kCombiSize};
    case kDumpGlobal:
      return {layout::kGlobalOffset, layout::kGlobalSize};
    case kDumpDrumkit:
      return {layout::kDrumKitOffset + KitNumber(a.bank, a.index) * layout::kDrumKitSize, layout::kDrumKitSize};
    case kDumpDrumkitBank:
      // Matches KitNumber: bank 0 covers kits 0 to 31, the other bank the 16 kits from 32 on.
      return {layout::kDrumKitOffset + KitNumber(a.bank, 0) * layout::kDrumKitSize,
              (a.bank == 0 ? 32 : 16) * layout::kDrumKitSize};
    case kDumpArpPattern:
      return {layout::kArpPatternOffset + a.index * layout::kArpPatternSize, layout::kArpPatternSize};
    case kDumpArpPatternAll:
      return {layout::kArpPatternOffset, layout::kUserArpPatternCount * layout::kArpPatternSize};
    default:
      return {0, 0};  // song control and events live outside the image
  }
}

// Turns the parsed bank back into the byte a dump header carries. A single drum kit is not
// covered, because AnswerDump works out its address from the kit number.
uint8_t CSimulatedInstrument::DumpBankByte(const SDumpAddress& a) const {
  switch (a.type) {
    case kDumpProgram:
    case kDumpProgramBank:
      return ProgramDumpBankByte(a.bank);
    case kDumpCombi:
    case kDumpCombiBank:
      return CombiBankByte(a.bank);
    case kDumpDrumkitBank:
      return DrumkitBankByte(a.bank);
    default:
      return 0;
  }
}

// Keeps the raw value for ParamValue and then lets the sections apply it to the image. Host and
// panel changes both come through here.
void CSimulatedInstrument::TakeParamChange(uint8_t kind, int32_t id, int32_t value) {
  mParams[{kind, id}] = value;
  mSections->TakeParamChange(kind, id, value);
}

void CSimulatedInstrument::TakeDrumkitParamChange(uint32_t kit, uint32_t key, int32_t parameter, int32_t value) {
  mKitParams[{kit, key, parameter}] = value;
  mSections->TakeDrumkitParamChange(kit, key, parameter, value);
}

void CSimulatedInstrument::TakeArpPatternParamChange(uint32_t pattern, int32_t parameter, uint32_t step,
                                                     int32_t value) {
  mPatternParams[{pattern, parameter, step}] = value;
  mSections->TakeArpPatternParamChange(pattern, parameter, step, value);
}

void CSimulatedInstrument::StoreCurrentSong() {
  std::copy_n(mImage.begin() + layout::kCurrentSongTimbresOffset, layout::kCombiSize,
              mImage.begin() + kSongOffset + mCurrentSong * kSongRecordSize);
  // The song is one from then on: without a control record of its own it
  // has a new song's (the first track, the tempo word 10000).
  static const Bytes kNewSongControl = {0x00, 0x00, 0x00, 0x00, 10000 & 0xFF, 10000 >> 8};
  Song& song = mSongs[mCurrentSong];
  song.empty = false;
  // A song that has a control record keeps its track and tempo. The new one's tempo word 10000 is
  // 0x2710, so its bytes are 0x10 and 0x27, low byte first.
  if (song.control.empty()) song.control = kNewSongControl;
  MirrorSong(mCurrentSong);
}

// Has to run after each change to a song's empty flag or control data, or dumps of the image would
// disagree with mSongs. Events have no copy in the image.
void CSimulatedInstrument::MirrorSong(uint32_t number) {
  const Song& song = mSongs[number];
  // An empty song, or a control record of fewer than six bytes, shows track 0 and tempo 0.
  const bool timed = !song.empty && song.control.size() >= 6;
  uint8_t* record = mImage.data() + kSongOffset + number * kSongRecordSize;
  record[layout::kSongEmptyFlag] = song.empty ? 1 : 0;
  record[layout::kSongTrack] = timed ? song.control[1] & 0x0F : 0;
  record[layout::kSongTempo] = timed ? song.control[4] : 0;
  record[layout::kSongTempo + 1] = timed ? song.control[5] : 0;
}

void CSimulatedInstrument::AnswerDump(const SDumpAddress& a) {
  if (a.type == kDumpDrumkit) {
    uint8_t bankByte = 0, index = 0;
    DrumkitAddress(KitNumber(a.bank, a.index), &bankByte, &index);
    const auto [offset, size] = DumpRange(a);
    Answer(BuildWithData(BuildDumpHeader(mChannel, a.type, bankByte, index), mImage.data() + offset, size));
    return;
  }
  if (a.type == kDumpSongTimbre || a.type == kDumpSongControl || a.type == kDumpSongEvent) {
    const Song& song = mSongs[a.index];
    // An empty song refuses its timbres and events, but a request for its control record is
    // answered, which is how a host can tell that it is empty.
    if (song.empty && a.type != kDumpSongControl) return Result(kStatusNoData);
    const SysExBytes header = BuildDumpHeader(mChannel, a.type, 0, a.index);
    if (a.type == kDumpSongControl) {
      const Bytes control = song.empty ? Bytes{0x00} : song.control;  // an empty song: one byte
      Answer(BuildWithData(header, control.data(), static_cast<uint32_t>(control.size())));
    } else if (a.type == kDumpSongEvent) {
      Answer(BuildWithData(header, song.events.data(), static_cast<uint32_t>(song.events.size())));
    } else {
      const auto [offset, size] = DumpRange(a);
      Answer(BuildWithData(header, mImage.data() + offset, size));
    }
    return;
  }
  const auto [offset, size] = DumpRange(a);
  Answer(BuildWithData(BuildDumpHeader(mChannel, a.type, DumpBankByte(a), a.index), mImage.data() + offset,
                       size));
}

void CSimulatedInstrument::TakeDump(const SDumpAddress& a, const Bytes& data) {
  if (a.type == kDumpSongControl) {
    Song& song = mSongs[a.index];
    // One byte is what AnswerDump sends for an empty song, so sending that dump back makes the
    // song empty again. Its events are dropped with it.
    if (data.size() <= 1) {
      song = Song();
    } else {
      song.empty = false;
      song.control = data;
    }
    MirrorSong(static_cast<uint32_t>(a.index));
    return Result(kStatusOk);
  }
  if (a.type == kDumpSongEvent) {
    // Events alone do not make an empty song one. They are kept, and a full control record that
    // follows marks the song as present without touching them.
    mSongs[a.index].events = data;
    return Result(kStatusOk);
  }
  const auto [offset, size] = DumpRange(a);
  if (size == 0 || data.size() < size) return Result(kStatusRefused);  // a short dump changes nothing
  // Data beyond the expected size is ignored.
  std::copy(data.begin(), data.begin() + size, mImage.begin() + offset);
  mSections->MemoryReplaced();
  // A song's timbres do not make it one: its control record does.
  if (a.type == kDumpSongTimbre) {
    // The selected song is the one that plays: its timbres are the current
    // song's too, so a later store of the current song keeps what came.
    if (a.index == mCurrentSong) {
      std::copy_n(mImage.begin() + kSongOffset + mCurrentSong * kSongRecordSize, layout::kCombiSize,
                  mImage.begin() + layout::kCurrentSongTimbresOffset);
    }
  }
  Result(kStatusOk);
}

// Changes just the edit buffer; the stored program, combination or song stays until a write or
// store request.
void CSimulatedInstrument::TakeCurDump(uint8_t buffer, const Bytes& data) {
  const uint32_t offset = buffer == kCurProgram ? layout::kCurrentProgramOffset
                          : buffer == kCurCombi ? layout::kCurrentCombiOffset
                                                : layout::kCurrentSongTimbresOffset;
  const uint32_t size = buffer == kCurProgram ? layout::kProgramSize : layout::kCombiSize;
  if (data.size() < size) return Result(kStatusRefused);
  std::copy(data.begin(), data.begin() + size, mImage.begin() + offset);
  mSections->MemoryReplaced();
  Result(kStatusOk);
}

// --- Sending ---------------------------------------------------------------

void CSimulatedInstrument::Answer(Bytes m) {
  // The order of the faults decides what is used up: a silenced answer leaves every armed fault in
  // place, and a dropped one leaves truncation, corruption and vanishing for the next.
  if (mSilent) return;
  if (mDrop != 0) {
    --mDrop;
    return;
  }
  if (mTruncate) {
    // Keeping 10 bytes with a closing F7 sends 11. An answer no longer than the limit goes out
    // whole, yet the fault is spent.
    if (mTruncate->first < m.size()) {
      m.resize(mTruncate->first);
      if (mTruncate->second) m.push_back(0xF7);
    }
    mTruncate.reset();
  }
  if (mCorrupt) {
    // The offset counts from the start of the message after any truncation; one past the end
    // changes nothing.
    if (mCorrupt->first < m.size()) m[mCorrupt->first] = mCorrupt->second;
    mCorrupt.reset();
  }
  if (mVanishWhileAnswering) {
    // An answer shorter than the limit is sent whole, and the device still goes away after it.
    m.resize(std::min<size_t>(m.size(), *mVanishWhileAnswering));
    mVanishWhileAnswering.reset();
    Emit(m, 0);
    mDevice->RemoveAfterSending();
    return;
  }
  // The delay is turned into a point in time in microseconds: 250 ms is 250000 from now. The
  // 64-bit factor keeps long delays from overflowing, and 0 asks for no delay.
  Emit(m, mDelayMs == 0 ? 0 : platform::MonotonicMicros() + mDelayMs * 1000ull);
}

// The caller holds the lock, so a thread woken in WaitForSent goes on only after the message has
// been handed to the device.
void CSimulatedInstrument::Emit(const Bytes& m, uint64_t notBefore) {
  mSent.push_back(m);
  mChanged.notify_all();
  mDevice->Send(m.data(), m.size(), notBefore);
}
