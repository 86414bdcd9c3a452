/*
 * Finds, loads and drives one known VST 2 plug-in and presents it as an IMusicUnit. Searching
 * loads the bundle, asks what it is and closes it; opening loads it again and keeps library, host
 * record and effect together. Control reaches the plug-in through its dispatcher, and its calls
 * back find their SHostSide through the effect record. MIDI passes through a lock-free queue and
 * is handed over at the next render. Format and block size must be set before Initialize, and
 * Render needs Initialize first. File commands from the exchanged table open a dialog, whose
 * answer moves a chunk between file and plug-in.
 */
#include "platform/VstMusicUnit.h"

#include "platform/Alert.h"
#include "platform/AtomicFile.h"
#include "platform/FileDialog.h"
#include "platform/GroupedDigits.h"
#include "platform/UnitInterfaceTables.h"
#include "platform/Vst2Abi.h"
#include "platform/VstUnitControllers.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace platform {

// Named, not anonymous: these files are compiled together in batches.
namespace vstunit {

constexpr const char* kBundleSharedObject = "pocketVERSAL.vst/Contents/x86_64-linux/pocketVERSAL.so";
constexpr const char* kHostVendor = "TAVO";
constexpr int32_t kHostVendorVersion = 1000;
constexpr uint32_t kDefaultMaxFrames = 1024;

// What the plug-in sees of its host. The plug-in calls the host before its
// record is handed out (while it is made): those calls reach the host being
// opened on this thread; later ones find it through the record's host field.
struct SHostSide {
  std::string product;  // empty while the effect's name is not known
  // Stays 0 while the effect is being made or probed; the CVstMusicUnit constructor fills it in,
  // so a plug-in asking for its id earlier gets 0.
  int32_t uniqueId = 0;
  SMusicUnitHostCallbacks callbacks;
  double sampleRate = 44100.0;
  // Render writes this and hostMicros before it calls the plug-in, so AnswerTime reports the block
  // being rendered.
  double samplePos = 0.0;
  uint64_t hostMicros = 0;
  // Kept here because the plug-in gets a pointer to it, not a copy: the record must outlive the
  // callback that returns it, and the next request overwrites it.
  vst2::VstTimeInfo time;
};

// Set just while the entry procedure runs in MakeEffect. Being thread-local, it keeps two threads
// that open plug-ins at once from answering with each other's host.
thread_local SHostSide* tOpening = nullptr;

// A null effect, or one whose hostReserved1 is still 0, means the plug-in is calling from inside
// its entry procedure. The result can be null, so callers must check it before use.
SHostSide* HostOf(vst2::AEffect* effect) {
  if (effect != nullptr && effect->hostReserved1 != 0) return reinterpret_cast<SHostSide*>(effect->hostReserved1);
  return tOpening;
}

bool OneOf(const char* text, std::initializer_list<const char*> list) {
  if (text == nullptr) return false;
  return std::any_of(list.begin(), list.end(), [&](const char* entry) { return std::strcmp(text, entry) == 0; });
}

// The render thread asks for the time: everything it reads was written by
// the same thread at the start of the render.
intptr_t AnswerTime(SHostSide& host) {
  vst2::VstTimeInfo& time = host.time;
  // The record is cleared first, so a tempo or beat from an earlier request cannot survive when
  // the callback has none to give this time.
  time = vst2::VstTimeInfo{};
  time.samplePos = host.samplePos;
  time.sampleRate = host.sampleRate;
  // Microseconds to nanoseconds: a host time of 5 becomes 5000.
  time.nanoSeconds = static_cast<double>(host.hostMicros) * 1000.0;
  time.timeSigNumerator = 4;
  time.timeSigDenominator = 4;
  time.flags = vst2::kTimeNanosValid | vst2::kTimeSigValid;
  double beat = 0.0;
  double tempo = 0.0;
  // Beat and tempo get their valid flags only when the callback exists and returns 0. Otherwise
  // both fields stay zero and unflagged, and the plug-in can tell that they are unknown.
  if (host.callbacks.beatAndTempo != nullptr &&
      host.callbacks.beatAndTempo(host.callbacks.userData, &beat, &tempo) == 0) {
    time.ppqPos = beat;
    time.tempo = tempo;
    time.flags |= vst2::kTimePpqPosValid | vst2::kTimeTempoValid;
  }
  return reinterpret_cast<intptr_t>(&time);
}

// Single entry point for what the plug-in asks of the program. It is a plain function without a
// context argument, which is why the host has to be recovered from the effect or from tOpening.
// Opcodes not handled here answer 0, the usual VST 2 reply for "not supported".
intptr_t HostCallback(vst2::AEffect* effect, int32_t opcode, int32_t, intptr_t, void* ptr, float) {
  SHostSide* host = HostOf(effect);
  switch (opcode) {
    case vst2::kHostVersion: return vst2::kVstVersion;
    case vst2::kHostCurrentId: return host != nullptr ? host->uniqueId : 0;
    case vst2::kHostGetTime: return host != nullptr ? AnswerTime(*host) : 0;
    case vst2::kHostGetVendorString:
      if (ptr == nullptr) return 0;
      // snprintf cuts the text to the buffer size and still terminates it, so a long name cannot
      // run past the plug-in's buffer.
      std::snprintf(static_cast<char*>(ptr), vst2::kVendorStringBytes, "%s", kHostVendor);
      return 1;
    case vst2::kHostGetProductString:
      // During Probe the product is empty, so the plug-in gets 0 and its buffer is left untouched.
      if (ptr == nullptr || host == nullptr || host->product.empty()) return 0;
      std::snprintf(static_cast<char*>(ptr), vst2::kVendorStringBytes, "%s", host->product.c_str());
      return 1;
    case vst2::kHostGetVendorVersion: return kHostVendorVersion;
    case vst2::kHostCanDo:
      return OneOf(static_cast<const char*>(ptr), {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo"}) ? 1 : 0;
    default: return 0;  // no automation, no window sizing, no MIDI back from the plug-in
  }
}

// The shared object, closed with the object.
class CLibrary {
public:
  // RTLD_NOW resolves every function at load time, so a missing one fails here with a message and
  // not later in the middle of a render. RTLD_LOCAL keeps the plug-in's symbols out of the lookup
  // for libraries loaded afterwards.
  explicit CLibrary(const std::string& path) : mHandle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (mHandle == nullptr) {
      // dlerror may return null, and building a std::string from null is undefined, hence the
      // fallback text. It also keeps mError non-empty after a failed load, which MakeEffect relies
      // on to tell that case from a missing entry.
      const char* why = dlerror();
      mError = why != nullptr ? why : "it cannot be loaded";
    }
  }
  ~CLibrary() {
    if (mHandle != nullptr) dlclose(mHandle);
  }
  // A copy would close the same handle twice.
  CLibrary(const CLibrary&) = delete;
  CLibrary& operator=(const CLibrary&) = delete;

  vst2::PluginEntryProc Entry() const {
    // On Linux a null handle means the default search scope to dlsym, so without this test the
    // lookup of "main" could find the program's own function.
    if (mHandle == nullptr) return nullptr;
    void* entry = dlsym(mHandle, "VSTPluginMain");
    // Older VST 2 plug-ins export their entry under the name "main".
    if (entry == nullptr) entry = dlsym(mHandle, "main");
    return reinterpret_cast<vst2::PluginEntryProc>(entry);
  }
  const std::string& Error() const { return mError; }

private:
  void* mHandle;
  std::string mError;
};

// Makes the effect with the host answering; null with the reason when the
// plug-in gives none or no VST record.
vst2::AEffect* MakeEffect(const CLibrary& library, SHostSide& host, std::string* error) {
  const vst2::PluginEntryProc entry = library.Entry();
  if (entry == nullptr) {
    *error = library.Error().empty() ? "it has no VST entry" : library.Error();
    return nullptr;
  }
  // The plug-in may call HostCallback before entry returns, when no record can point to the host
  // yet. The pointer is cleared right after, so later calls on this thread cannot pick up a stale
  // host.
  tOpening = &host;
  vst2::AEffect* effect = entry(HostCallback);
  tOpening = nullptr;
  if (effect == nullptr) {
    *error = "the plug-in refused to start";
    return nullptr;
  }
  // The magic number must be checked before anything else in the record is touched: without it the
  // dispatcher pointer cannot be relied on.
  if (effect->magic != vst2::kEffectMagic) {
    *error = "the plug-in gave no VST effect";
    return nullptr;  // not ours to close: it is no record we know
  }
  // Must come before kEffOpen, because tOpening is null again and the plug-in may call the host
  // while it opens. The host must stay at this address for as long as the effect lives.
  effect->hostReserved1 = reinterpret_cast<intptr_t>(&host);
  effect->dispatcher(effect, vst2::kEffOpen, 0, 0, nullptr, 0.0f);
  return effect;
}

std::string AskText(vst2::AEffect* effect, int32_t opcode, size_t bytes) {
  // One byte more than the plug-in is told to expect, and the last one is zeroed after the call,
  // so the text ends even if the plug-in fills the whole field without a terminator. A plug-in
  // that writes nothing yields an empty string.
  std::vector<char> text(bytes + 1, 0);
  effect->dispatcher(effect, opcode, 0, 0, text.data(), 0.0f);
  text.back() = 0;
  return text.data();
}

bool IsFile(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file counts as a file, while a folder of
  // that name does not.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A folder's candidate: our bundle, known by its name, so that no other
// plug-in's code is ever loaded to ask what it is (one that aborts as it
// starts would end the program, and hundreds of them would hold it up).
std::string CandidateIn(const std::string& folder) {
  const std::string bundle = folder + "/" + kBundleSharedObject;
  return IsFile(bundle) ? bundle : std::string();
}

// A zero field in the wanted description is a wildcard. With type set and the other two zero, any
// plug-in of that type matches, whatever its subtype and manufacturer.
bool Matches(const SMusicUnitDescription& wanted, const SMusicUnitDescription& found) {
  return (wanted.type == 0 || wanted.type == found.type) && (wanted.subType == 0 || wanted.subType == found.subType) &&
         (wanted.manufacturer == 0 || wanted.manufacturer == found.manufacturer);
}

// Asks one candidate what it is; false when it is no effect.
bool Probe(const std::string& path, SMusicUnitFound* found) {
  // Declared before the effect is made and released on return, so the plug-in's code stays loaded
  // until after kEffClose below.
  CLibrary library(path);
  SHostSide host;
  std::string error;
  vst2::AEffect* effect = MakeEffect(library, host, &error);
  if (effect == nullptr) return false;
  std::string vendor = AskText(effect, vst2::kEffGetVendorString, vst2::kVendorStringBytes);
  found->name = AskText(effect, vst2::kEffGetEffectName, vst2::kEffectNameBytes);
  found->path = path;
  const bool instrument = (effect->flags & vst2::kFlagIsSynth) != 0;
  // The synth flag alone decides between the two types; every effect without it is reported as a
  // music effect.
  found->description.type = instrument ? kMusicDeviceType : kMusicEffectType;
  found->description.subType = static_cast<uint32_t>(effect->uniqueID);
  // A vendor string of exactly four characters is taken as a four-character code. Any other length
  // gives 0, which then matches only a search that leaves the manufacturer open.
  found->description.manufacturer =
      vendor.size() == 4 ? FourCharCode({vendor[0], vendor[1], vendor[2], vendor[3], 0}) : 0;
  effect->dispatcher(effect, vst2::kEffClose, 0, 0, nullptr, 0.0f);
  return true;
}

// MIDI events from any thread to the render thread: a bounded queue whose
// cells carry their own turn, so producers and the one consumer never wait
// for each other and nothing is allocated after construction.
class CEventQueue {
public:
  struct SEvent {
    uint8_t bytes[3] = {};
    uint32_t offset = 0;
  };

  CEventQueue() : mCells(kMusicUnitEventCapacity) {
    // Each cell starts with its own index as its turn, meaning that it is free for the push with
    // that number. With N cells, cell 0 goes from turn 0 (free) to 1 (filled by push 0) to N
    // (emptied, free for push N).
    for (size_t i = 0; i < mCells.size(); ++i) mCells[i].turn.store(i, std::memory_order_relaxed);
  }

  // Can be called from several threads at once. Returns false without waiting when the queue is
  // full, and the event is then not stored.
  bool Push(const SEvent& event) {
    size_t at = mTail.load(std::memory_order_relaxed);
    for (;;) {
      SCell& cell = mCells[at % mCells.size()];
      // Acquire pairs with the release store in Pop, so the consumer has finished reading the old
      // event before this thread overwrites it.
      const size_t turn = cell.turn.load(std::memory_order_acquire);
      if (turn == at) {
        // Claims the position; only the thread whose exchange succeeds may write the cell. On
        // failure the exchange reloads "at", and the loop tries again with the new position.
        if (mTail.compare_exchange_weak(at, at + 1, std::memory_order_relaxed)) {
          cell.event = event;
          // Published after the event is written. In the other order the render thread could read
          // a half-written event.
          cell.turn.store(at + 1, std::memory_order_release);
          return true;
        }
      } else if (turn < at) {
        return false;  // full
      } else {
        // Another producer has already taken this position, so start again from the current tail.
        at = mTail.load(std::memory_order_relaxed);
      }
    }
  }

  // For the render thread alone, since mHead is not atomic. A cell that is claimed but not yet
  // published counts as empty, so Pop returns false at once and the event comes out in a later
  // call.
  bool Pop(SEvent* event) {
    SCell& cell = mCells[mHead % mCells.size()];
    if (cell.turn.load(std::memory_order_acquire) != mHead + 1) return false;
    *event = cell.event;
    // Frees the cell for the push one full round later.
    cell.turn.store(mHead + mCells.size(), std::memory_order_release);
    ++mHead;
    return true;
  }

private:
  struct SCell {
    std::atomic<size_t> turn{0};
    SEvent event;
  };
  std::vector<SCell> mCells;
  std::atomic<size_t> mTail{0};
  size_t mHead = 0;  // the render thread's alone
};

void ShowFileError(const std::string& title, const std::string& why) {
  SAlertRequest request;
  request.title = title;
  request.message = why;
  request.buttons = {"OK"};
  request.kind = EAlertKind::kStop;
  RunAlert(request);
}

// Reads a chunk file; the chunk, or false with the reason.
bool ReadChunkFile(const std::string& path, const char (&magic)[4], std::vector<uint8_t>* chunk, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *why = "\"" + path + "\" cannot be read (" + std::error_code(errno, std::generic_category()).message() + ").";
    return false;
  }
  in.seekg(0, std::ios::end);
  // A failed tellg gives -1, which falls under the header-size test below and is refused there.
  const std::streamoff total = in.tellg();
  in.seekg(0, std::ios::beg);
  uint8_t header[kChunkFileHeaderBytes] = {};
  if (total >= static_cast<std::streamoff>(kChunkFileHeaderBytes)) in.read(reinterpret_cast<char*>(header), sizeof header);
  if (total < static_cast<std::streamoff>(kChunkFileHeaderBytes) || !in || std::memcmp(header, magic, 4) != 0) {
    *why = "\"" + path + "\" is not a file of this kind.";
    return false;
  }
  if (total > static_cast<std::streamoff>(kMaxChunkFileBytes)) {
    *why = "\"" + path + "\" is too large: it holds " + GroupedDigits(total) + " bytes, and a file of this kind at most " +
           GroupedDigits(kMaxChunkFileBytes) + ".";
    return false;
  }
  // Bytes 4 to 7 hold the data length, lowest byte first: 00 01 00 00 reads as 256. The casts to
  // uint32_t come before the shifts so that the top byte is not shifted into a sign bit.
  const uint32_t size = uint32_t(header[4]) | uint32_t(header[5]) << 8 | uint32_t(header[6]) << 16 |
                        uint32_t(header[7]) << 24;
  if (total == static_cast<std::streamoff>(kChunkFileHeaderBytes)) {
    *why = "\"" + path + "\" holds no data: it ends after its " + GroupedDigits(kChunkFileHeaderBytes) +
           "-byte header.";
    return false;
  }
  // The stated length must equal the bytes after the header exactly, so both a truncated file and
  // one with extra bytes at the end are refused before anything is allocated.
  if (size == 0 || static_cast<std::streamoff>(size) != total - static_cast<std::streamoff>(kChunkFileHeaderBytes)) {
    *why = "\"" + path + "\" is cut short or damaged: it says " + GroupedDigits(size) + " bytes and holds " +
           GroupedDigits(total - static_cast<std::streamoff>(kChunkFileHeaderBytes)) + ".";
    return false;
  }
  chunk->resize(size);
  in.read(reinterpret_cast<char*>(chunk->data()), size);
  if (!in) {
    *why = "\"" + path + "\" could not be read to its end.";
    return false;
  }
  return true;
}

bool WriteChunkFile(const std::string& path, const char (&magic)[4], const uint8_t* data, uint32_t size,
                    std::string* why) {
  const bool written = WriteFileAtomically(
      path,
      [&](std::ostream& out) {
        const uint8_t header[kChunkFileHeaderBytes] = {
            uint8_t(magic[0]),   uint8_t(magic[1]),         uint8_t(magic[2]),          uint8_t(magic[3]),
            uint8_t(size & 0xFF), uint8_t((size >> 8) & 0xFF), uint8_t((size >> 16) & 0xFF), uint8_t(size >> 24)};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        out.write(reinterpret_cast<const char*>(data), size);
        // The stream state reports a failed write of either part to WriteFileAtomically.
        return static_cast<bool>(out);
      },
      NewFileAccess::kUmask);
  if (!written) *why = "\"" + path + "\" could not be written (" +
                       std::error_code(errno, std::generic_category()).message() + ").";
  return written;
}

class CVstMusicUnit;

// The unit's side of the exchanged tables: the file commands and the knob
// mode; the controller slots have no use in this plug-in.
class CUnitTable final : public IVELMORVST_velmorvstinterface1, private IFileDialogEvents {
public:
  CUnitTable(CVstMusicUnit& unit, vst2::AEffect* effect) : mUnit(unit), mControllers(effect) {}

  // Also called with a new host when the exchange is made again; the controllers, not this table,
  // hold it.
  void SetHost(IVELMORHOST_velmorvstinterface1* host) { mControllers.SetHost(host); }
  bool Idle() { return mControllers.Idle(); }

  void GetCombiMIDIChannel_velmorvstinterface1(int32_t* channel) override {
    if (channel != nullptr) *channel = mControllers.Channel();
  }
  void AttachController_velmorvstinterface1(int32_t kind, Endpoint source) override {
    mControllers.Attach(kind, source);
  }
  void DetachController_velmorvstinterface1(Endpoint source) override { mControllers.Detach(source); }
  void OnControllerMessage03_velmorvstinterface1(Endpoint, int32_t id, int32_t value) override {
    mControllers.Turn(id, value);
  }
  // The controllers' pads, switches and other events have nothing in the
  // plug-in to act on.
  void OnControllerMessage04_velmorvstinterface1(Endpoint, int32_t, int32_t) override {}
  void OnControllerMessage05_velmorvstinterface1(Endpoint, int32_t, int32_t, int32_t) override {}
  void OnControllerMessage07_velmorvstinterface1(Endpoint, bool, int32_t) override {}
  void OnControllerMessage08_velmorvstinterface1(Endpoint, int32_t, bool) override {}
  void OnControllerMessage0B_velmorvstinterface1(Endpoint, int32_t, int32_t) override {}
  void OnControllerMessage06_velmorvstinterface1(Endpoint, bool, int32_t) override {}
  void BankOpen_velmorvstinterface1() override { Show(kOpenBank); }
  void ReservedSlot11_velmorvstinterface1() override {}
  void BankSaveAs_velmorvstinterface1() override { Show(kSaveBank); }
  void PresetImport_velmorvstinterface1() override { Show(kImportPreset); }
  void PresetExport_velmorvstinterface1() override { Show(kExportPreset); }
  void SetKnobMode_velmorvstinterface1(int32_t mode) override;

private:
  enum ECommand { kOpenBank, kSaveBank, kImportPreset, kExportPreset };

  void Show(ECommand command);
  void OnFileDialogTypeChosen(int32_t) override {}
  void OnFileDialogEnd(const SFileDialogAnswer& answer) override;

  CVstMusicUnit& mUnit;
  CVstUnitControllers mControllers;
  // Set by Show and read in OnFileDialogEnd, since the dialog's answer does not say which command
  // asked for it.
  ECommand mCommand = kOpenBank;
  std::unique_ptr<IFileDialogRun> mRun;  // one dialog at a time
};

class CVstMusicUnit final : public IMusicUnit {
public:
  // Takes over an effect that is already open and whose hostReserved1 points at this same host
  // record. The table receives a reference to a unit still under construction and may only store
  // it here.
  CVstMusicUnit(std::unique_ptr<CLibrary> library, std::unique_ptr<SHostSide> host, vst2::AEffect* effect,
                const SMusicUnitFound& found)
      : mLibrary(std::move(library)), mHost(std::move(host)), mEffect(effect), mName(found.name),
        mTable(*this, effect), mEvents(vst2::VstEventsBytes(kMusicUnitEventCapacity) / sizeof(intptr_t) + 1) {
    mHost->uniqueId = effect->uniqueID;
    // The block is larger than its declared two pointers: they are reached
    // through the block's bytes.
    auto** pointers = reinterpret_cast<vst2::VstEvent**>(reinterpret_cast<char*>(mEvents.data()) +
                                                         offsetof(vst2::VstEvents, events));
    // The pointers are set once, and HandOverEvents later just fills mMidi and the count. They
    // point into this object, so it must not be moved or copied.
    for (uint32_t i = 0; i < kMusicUnitEventCapacity; ++i) pointers[i] = reinterpret_cast<vst2::VstEvent*>(&mMidi[i]);
  }

  // The order matters: the editor closes first, then processing stops, then the effect is closed.
  // Each of these still runs code in the library, which is unloaded afterwards.
  ~CVstMusicUnit() override {
    CloseView();
    if (mInitialized) Uninitialize();
    Send(vst2::kEffClose);
    mEffect = nullptr;
    // The library goes with mLibrary, after the effect is gone.
  }

  std::string Name() const override { return mName; }
  std::string Version() const override {
    const auto version = static_cast<uint32_t>(mEffect->dispatcher(mEffect, vst2::kEffGetVendorVersion, 0, 0,
                                                                   nullptr, 0.0f));
    // One byte per part, from the top: 0x01020300 gives "1.2.3". The lowest byte is not shown.
    return std::to_string(version >> 24) + "." + std::to_string((version >> 16) & 0xFF) + "." +
           std::to_string((version >> 8) & 0xFF);
  }

  MusicUnitStatus Initialize() override {
    if (mInitialized) return kMusicUnitOk;
    // A negative pin count from the plug-in is treated as none.
    const uint32_t outputs = static_cast<uint32_t>(std::max(mEffect->numOutputs, 0));
    const uint32_t inputs = static_cast<uint32_t>(std::max(mEffect->numInputs, 0));
    // Pins beyond the two channels the program takes, and inputs, get
    // buffers of their own, made before rendering starts.
    mScratch.assign(static_cast<size_t>(inputs + (outputs > 2 ? outputs - 2 : 0) + 1) * mMaxFrames, 0.0f);
    mInputs.assign(inputs, nullptr);
    mOutputs.assign(std::max<uint32_t>(outputs, 1), nullptr);
    size_t used = 0;
    for (float*& input : mInputs) input = &mScratch[(used++) * mMaxFrames];
    // Outputs 0 and 1 stay null here because Render points them at the caller's channels each
    // time.
    for (size_t i = 2; i < mOutputs.size(); ++i) mOutputs[i] = &mScratch[(used++) * mMaxFrames];
    // Sample rate and block size go to the plug-in while it is still switched off;
    // kEffMainsChanged with 1 then turns processing on.
    Send(vst2::kEffSetSampleRate, 0, 0, nullptr, static_cast<float>(mHost->sampleRate));
    Send(vst2::kEffSetBlockSize, 0, mMaxFrames);
    Send(vst2::kEffMainsChanged, 0, 1);
    mInitialized = true;
    return kMusicUnitOk;
  }

  // Asks the plug-in for the instrument by a vendor call. On false, exactly one text is filled:
  // holder when someone else has it, why when the lock itself failed. Any other answer counts as
  // taken and leaves both strings as they were.
  bool TakeInstrument(std::string* holder, std::string* why) override {
    char text[512] = {};
    const intptr_t answer = Send(vst2::kEffVendorSpecific, kUnitTakeInstrument, sizeof text, text);
    // strnlen bounds the read in case the plug-in fills the buffer without a terminator.
    const std::string said(text, strnlen(text, sizeof text));
    if (answer == kUnitInstrumentHeld) {
      *holder = said;
      why->clear();
      return false;
    }
    if (answer == kUnitInstrumentLockFailed) {
      holder->clear();
      *why = said;
      return false;
    }
    return true;
  }

  MusicUnitStatus Uninitialize() override {
    if (!mInitialized) return kMusicUnitOk;
    Send(vst2::kEffMainsChanged, 0, 0);
    mInitialized = false;
    return kMusicUnitOk;
  }

  MusicUnitStatus GetMaximumFramesPerSlice(uint32_t* frames) override {
    if (frames == nullptr) return kMusicUnitErrFailed;
    *frames = mMaxFrames;
    return kMusicUnitOk;
  }

  MusicUnitStatus SetMaximumFramesPerSlice(uint32_t frames) override {
    // Refused while initialized, because the scratch buffers were sized from mMaxFrames and the
    // plug-in was told that block size.
    if (mInitialized || frames < 1 || frames > kMusicUnitMaxFramesLimit) return kMusicUnitErrFailed;
    mMaxFrames = frames;
    return kMusicUnitOk;
  }

  MusicUnitStatus SetOutputFormat(const SAudioFormat& format) override {
    const SAudioFormat wanted = RenderFormat(format.sampleRate);
    // Apart from the sample rate, the format must equal RenderFormat byte for byte. Writing the
    // rate test as a negated "greater than" also refuses NaN, which a "less or equal" test would
    // let through.
    if (mInitialized || !(format.sampleRate > 0.0) || std::memcmp(&wanted, &format, sizeof format) != 0) {
      return kMusicUnitErrFailed;
    }
    mHost->sampleRate = format.sampleRate;
    return kMusicUnitOk;
  }

  MusicUnitStatus Render(uint32_t* actionFlags, const SAudioTimeStamp& time, uint32_t bus, uint32_t frames,
                         float* const* channels) override {
    // The frame limit protects the scratch buffers, which hold mMaxFrames samples each. Frames
    // must be at least 1 because HandOverEvents computes frames - 1 on an unsigned value.
    if (!mInitialized || bus != 0 || frames < 1 || frames > mMaxFrames || channels == nullptr ||
        channels[0] == nullptr || channels[1] == nullptr) {
      return kMusicUnitErrFailed;
    }
    if (actionFlags != nullptr) *actionFlags = 0;
    // Without a valid sample time the unit's own count of rendered frames stands in. It is
    // advanced after this line, so the position is that of the block's first frame.
    mHost->samplePos = (time.flags & kAudioTimeStampSampleTimeValid) != 0 ? time.sampleTime : mRenderedFrames;
    mHost->hostMicros = time.hostMicros;
    mRenderedFrames += frames;
    // Events go over before processReplacing, as VST 2 expects them ahead of the block they belong
    // to.
    HandOverEvents(frames);
    mOutputs[0] = channels[0];
    if (mOutputs.size() > 1) mOutputs[1] = channels[1];
    // Inputs are cleared for each block, so the plug-in gets silence even if it wrote into these
    // buffers last time.
    for (float* input : mInputs) std::fill(input, input + frames, 0.0f);
    if (mEffect->numOutputs < 1) {
      std::fill(channels[0], channels[0] + frames, 0.0f);
    } else {
      mEffect->processReplacing(mEffect, mInputs.empty() ? nullptr : mInputs.data(), mOutputs.data(),
                                static_cast<int32_t>(frames));
    }
    // A mono plug-in sounds on both sides.
    if (mEffect->numOutputs < 2) std::copy(channels[0], channels[0] + frames, channels[1]);
    return kMusicUnitOk;
  }

  MusicUnitStatus MidiEvent(uint32_t status, uint32_t data1, uint32_t data2, uint32_t sampleOffset) override {
    if (status < 0x80 || status > 0xFF) return kMusicUnitErrFailed;
    // A SysEx boundary alone carries nothing the plug-in could use.
    if (status == 0xF0 || status == 0xF7) return kMusicUnitOk;
    CEventQueue::SEvent event;
    event.bytes[0] = static_cast<uint8_t>(status);
    // Data bytes are cut to the seven bits MIDI allows: 200 becomes 72.
    event.bytes[1] = static_cast<uint8_t>(data1 & 0x7F);
    event.bytes[2] = static_cast<uint8_t>(data2 & 0x7F);
    event.offset = sampleOffset;
    // Fails when the queue is full; the event is then dropped, and the caller learns of it by the
    // status.
    return mQueue.Push(event) ? kMusicUnitOk : kMusicUnitErrFailed;
  }

  MusicUnitStatus SetHostCallbacks(const SMusicUnitHostCallbacks& callbacks) override {
    mHost->callbacks = callbacks;
    return kMusicUnitOk;
  }

  // Works both ways: it takes the host's table from the record and leaves the unit's own there.
  // The pointer given out leads into this object and is valid only as long as the unit exists.
  MusicUnitStatus SetInterfaceExchange(void* record) override {
    auto* exchange = static_cast<SInterfaceExchange*>(record);
    if (exchange == nullptr) return kMusicUnitErrFailed;
    mTable.SetHost(exchange->host);
    exchange->unit = &mTable;
    return kMusicUnitOk;
  }

  MusicUnitStatus GetViewSize(int32_t* width, int32_t* height) override {
    if (width == nullptr || height == nullptr) return kMusicUnitErrFailed;
    if ((mEffect->flags & vst2::kFlagHasEditor) == 0) return kMusicUnitErrNotSupported;
    vst2::ERect* rect = nullptr;
    // The plug-in hands back a pointer to a rectangle of its own, which is read at once and not
    // freed here.
    if (Send(vst2::kEffEditGetRect, 0, 0, &rect) == 0 || rect == nullptr) return kMusicUnitErrFailed;
    *width = rect->right - rect->left;
    *height = rect->bottom - rect->top;
    return kMusicUnitOk;
  }

  MusicUnitStatus OpenView(uintptr_t parentWindow) override {
    if ((mEffect->flags & vst2::kFlagHasEditor) == 0) return kMusicUnitErrNotSupported;
    // Closes an earlier view first, so at most one editor is open at a time.
    CloseView();
    // VST 2 passes the parent window's number in the pointer argument; it is not an address to be
    // read.
    if (Send(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(parentWindow)) == 0) return kMusicUnitErrFailed;
    mViewOpen = true;
    return kMusicUnitOk;
  }

  bool IdleView() override {
    // The table is idled even with no view open, and its answer is what the caller gets.
    if (mViewOpen) Send(vst2::kEffEditIdle);
    return mTable.Idle();
  }

  void CloseView() override {
    if (!mViewOpen) return;
    // Cleared before the call, so a nested CloseView made while the plug-in closes its editor does
    // nothing.
    mViewOpen = false;
    Send(vst2::kEffEditClose);
  }

  intptr_t Send(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f) {
    return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
  }

private:
  // Everything queued so far goes to the plug-in as one block, each event at
  // its offset within this render (one beyond its end plays at its last frame).
  void HandOverEvents(uint32_t frames) {
    auto* block = reinterpret_cast<vst2::VstEvents*>(mEvents.data());
    int32_t count = 0;
    CEventQueue::SEvent event;
    // The capacity limit keeps count inside mMidi even when other threads keep pushing during the
    // loop; what is left waits for the next render.
    while (count < static_cast<int32_t>(kMusicUnitEventCapacity) && mQueue.Pop(&event)) {
      vst2::VstMidiEvent& midi = mMidi[count++];
      midi = vst2::VstMidiEvent{};
      // An offset of 600 in a block of 512 frames becomes 511.
      midi.deltaFrames = static_cast<int32_t>(std::min(event.offset, frames - 1));
      std::memcpy(midi.midiData, event.bytes, 3);
    }
    if (count == 0) return;
    block->numEvents = count;
    block->reserved = 0;
    Send(vst2::kEffProcessEvents, 0, 0, block);
  }

  // Declared first, so it is destroyed last among the members, after everything that may refer to
  // the plug-in's code.
  std::unique_ptr<CLibrary> mLibrary;
  std::unique_ptr<SHostSide> mHost;
  vst2::AEffect* mEffect;
  std::string mName;
  CUnitTable mTable;
  bool mInitialized = false;
  bool mViewOpen = false;
  uint32_t mMaxFrames = kDefaultMaxFrames;
  double mRenderedFrames = 0.0;
  std::vector<float> mScratch;
  std::vector<float*> mInputs;
  std::vector<float*> mOutputs;
  CEventQueue mQueue;
  // The one extra word makes up for the division rounding down: 20 bytes in 8-byte words give 2 +
  // 1 = 3 words, or 24 bytes.
  std::vector<intptr_t> mEvents;  // a VstEvents block with room for the capacity, pointer-aligned
  std::array<vst2::VstMidiEvent, kMusicUnitEventCapacity> mMidi;
};

// This method and the two below use CVstMusicUnit's members, so they have to be defined after that
// class.
void CUnitTable::SetKnobMode_velmorvstinterface1(int32_t mode) { mUnit.Send(vst2::kEffSetEditKnobMode, 0, mode); }

void CUnitTable::Show(ECommand command) {
  if (mRun) return;  // the dialog shown first is answered first
  SFileDialogRequest request;
  const bool bank = command == kOpenBank || command == kSaveBank;
  const bool save = command == kSaveBank || command == kExportPreset;
  request.kind = save ? EFileDialogKind::kSave : EFileDialogKind::kOpen;
  // Indexed by ECommand, so the titles must keep the order of that enum.
  static const char* const kTitles[] = {"Open Bank", "Save Bank As", "Import Preset", "Export Preset"};
  request.title = kTitles[command];
  request.clientName = mUnit.Name();
  request.types = {bank ? SFileDialogType{"pocketVERSAL bank", "*.pvbank"}
                        : SFileDialogType{"pocketVERSAL preset", "*.pvprog"}};
  request.typeIndex = 0;
  if (save) {
    request.saveName = std::string("Untitled") + (bank ? kBankFileExtension : kProgramFileExtension);
    request.keepExtension = true;
  }
  // Stored before the dialog starts, because OnFileDialogEnd decides by it what to do with the
  // answer.
  mCommand = command;
  mRun = ShowFileDialog(request, this);
}

void CUnitTable::OnFileDialogEnd(const SFileDialogAnswer& answer) {
  // Released before any of the returns below; Show ignores all commands as long as mRun is set.
  mRun.reset();
  if (!answer.confirmed || answer.path.empty()) return;
  const bool bank = mCommand == kOpenBank || mCommand == kSaveBank;
  // VST 2 numbering for chunks: 0 is the whole bank, 1 the current program.
  const int32_t index = bank ? 0 : 1;
  const auto& magic = bank ? kBankFileMagic : kProgramFileMagic;
  const std::string what = bank ? "bank" : "preset";
  std::string why;
  if (mCommand == kOpenBank || mCommand == kImportPreset) {
    const std::string title = bank ? "The bank could not be opened." : "The preset could not be imported.";
    std::vector<uint8_t> chunk;
    if (!ReadChunkFile(answer.path, magic, &chunk, &why)) return ShowFileError(title, why);
    const auto size = static_cast<intptr_t>(chunk.size());
    // The plug-in checks the chunk first, and an answer of 1 means refused, so kEffSetChunk is not
    // sent at all. Any other answer goes on to kEffSetChunk, where 0 means refused. Both refusals
    // share the message below.
    if (mUnit.Send(vst2::kEffVendorSpecific, kUnitCheckFileChunk, size, chunk.data()) == 1 ||
        mUnit.Send(vst2::kEffSetChunk, index, size, chunk.data()) == 0) {
      char refusal[512] = {};
      const intptr_t length = mUnit.Send(vst2::kEffVendorSpecific, kUnitAskChunkRefusal, sizeof refusal, refusal);
      const std::string because =
          length > 0 ? std::string(refusal, strnlen(refusal, sizeof refusal)) : std::string("it gave no reason");
      ShowFileError(title, "The plug-in did not take the " + what + " of \"" + answer.path + "\": " + because + ".");
    }
    return;
  }
  const std::string title = bank ? "The bank could not be saved." : "The preset could not be exported.";
  void* data = nullptr;
  // The plug-in sets the pointer to memory it keeps itself, so the data is written out straight
  // away and not freed here.
  const intptr_t size = mUnit.Send(vst2::kEffGetChunk, index, 0, &data);
  if (size <= 0 || data == nullptr || static_cast<uint64_t>(size) > kMaxChunkFileBytes) {
    return ShowFileError(title, "The plug-in has no " + what + " to save now.");
  }
  if (!WriteChunkFile(answer.path, magic, static_cast<const uint8_t*>(data), static_cast<uint32_t>(size), &why)) {
    ShowFileError(title, why);
  }
}

std::string ProgramFolder() {
  char path[4096] = {};
  // readlink adds no terminator, so the string is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  std::string exe(path, static_cast<size_t>(length));
  const size_t slash = exe.rfind('/');
  // Keeps at least the slash: "/opt/app/run" gives "/opt/app", and "/run" gives "/", not an empty
  // string.
  return slash == std::string::npos ? std::string() : exe.substr(0, std::max<size_t>(slash, 1));
}

}  // namespace vstunit

// The order is the priority, since the search stops at its first match: the program's own folder,
// then VST_PATH, the user's folder and the system's.
std::vector<std::string> MusicUnitSearchFolders() {
  std::vector<std::string> folders;
  const std::string beside = vstunit::ProgramFolder();
  if (!beside.empty()) folders.push_back(beside);
  if (const char* vstPath = std::getenv("VST_PATH")) {
    std::string list = vstPath;
    size_t start = 0;
    // Empty entries are skipped: "/a::/b" yields "/a" and "/b". The last entry has no colon after
    // it, so the list's end stands in for one, and start then moves past the size and ends the
    // loop.
    while (start <= list.size()) {
      const size_t colon = std::min(list.find(':', start), list.size());
      if (colon > start) folders.push_back(list.substr(start, colon - start));
      start = colon + 1;
    }
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0) {
    folders.push_back(std::string(home) + "/.vst");
  }
  folders.push_back("/usr/lib/vst");
  return folders;
}

std::vector<SMusicUnitFound> FindMusicUnitsIn(const SMusicUnitDescription& description,
                                              const std::vector<std::string>& folders) {
  // Files already tried, by device and inode. The same bundle reached by two paths, such as a
  // folder that VST_PATH repeats or a link, is loaded only once.
  std::set<std::pair<dev_t, ino_t>> seen;
  for (const std::string& folder : folders) {
    const std::string path = vstunit::CandidateIn(folder);
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0 || !seen.insert({st.st_dev, st.st_ino}).second) continue;
    SMusicUnitFound found;
    // Returns at most one unit. A candidate that fails to start or does not match is passed over,
    // and the search goes on with the next folder.
    if (vstunit::Probe(path, &found) && vstunit::Matches(description, found.description)) return {std::move(found)};
  }
  return {};
}

std::vector<SMusicUnitFound> FindMusicUnits(const SMusicUnitDescription& description) {
  return FindMusicUnitsIn(description, MusicUnitSearchFolders());
}

std::unique_ptr<IMusicUnit> OpenMusicUnit(const SMusicUnitFound& found, std::string* error) {
  std::string why;
  auto library = std::make_unique<vstunit::CLibrary>(found.path);
  auto host = std::make_unique<vstunit::SHostSide>();
  // The plug-in knows its own program by the product "<its name>Host".
  host->product = found.name + "Host";
  vst2::AEffect* effect = vstunit::MakeEffect(*library, *host, &why);
  // Render calls processReplacing without testing it, so a plug-in lacking it is turned away here.
  // It is already open by now and has to be closed before its library is released.
  if (effect != nullptr && (effect->processReplacing == nullptr || (effect->flags & vst2::kFlagCanReplacing) == 0)) {
    effect->dispatcher(effect, vst2::kEffClose, 0, 0, nullptr, 0.0f);
    effect = nullptr;
    why = "the plug-in cannot render into the program's buffers";
  }
  if (effect == nullptr) {
    if (error != nullptr) *error = found.path + ": " + why;
    return nullptr;
  }
  return std::make_unique<vstunit::CVstMusicUnit>(std::move(library), std::move(host), effect, found);
}

}  // namespace platform
