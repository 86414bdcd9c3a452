#pragma once
// The one implementation of the section interfaces: binds a pooled parameter
// table to one record and serves every ISection operation from the table's
// descriptors, their accessors and converters.
//
// Derived is the section class, I the interface it exposes (ISection,
// ISoundSection or IGlobalArraySection). The template calls four hooks of
// Derived, resolved at compile time; a section class that declares none gets
// the defaults below, and one that declares its own may call the default with
// a qualified name (CSectionImplBaseT::PrepareParamDesc(...)):
//   bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const
//   void OnParamChanged(int32_t id, eChgSource source)
//   void SendMIDIParam(const SParamDesc& desc)
//   void OnReinitialized(Z52407::SModeChangeInfo* info)
// Hooks must be accessible to the template (public).
//
// Threads: puts and gets run on the caller's thread without a lock; notices go
// through the owner's dispatcher, so sinks are only ever called on the main
// thread (before a notifying put returns when it is made there, later from the
// run loop when it is made elsewhere). Only the sink list is locked.
//
// Integer gets and puts work on a descriptor copy on the stack and allocate
// nothing.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/AsyncDispatch.h"
#include "foundation/HfcCriticalSection.h"
#include "foundation/mathutl.h"
#include "model/Accessor.h"
#include "model/EffectBusCode.h"
#include "model/IHostProxy.h"
#include "model/IRemoteMIDI.h"
#include "model/ISection.h"
#include "model/ISectionSink.h"
#include "model/ParamTable.h"
#include "model/SParamDesc.h"
#include "model/SectionTypes.h"
#include "model/StringConverter.h"

template <class Derived, class I>
class CSectionImplBaseT : public I, public IAsyncDispatchHandler {
public:
  CSectionImplBaseT() = default;
  CSectionImplBaseT(const CSectionImplBaseT&) = delete;
  CSectionImplBaseT& operator=(const CSectionImplBaseT&) = delete;
  // Forgets the sinks without calling them.
  ~CSectionImplBaseT() override = default;

  // --- Z52407::ISection ---

  bool AdviseSink(Z52407::ISectionSink* sink) override {
    SinkLock lock(mLock);
    if (!sink || std::find(mSinks.begin(), mSinks.end(), sink) != mSinks.end()) {
      return false;
    }
    mSinks.push_back(sink);
    return true;
  }

  bool UnadviseSink(Z52407::ISectionSink* sink) override {
    SinkLock lock(mLock);
    auto it = sink ? std::find(mSinks.begin(), mSinks.end(), sink) : mSinks.end();
    if (it == mSinks.end()) {
      return false;
    }
    if (mNotifyDepth > 0) {
      // A notification is walking the list: leave a hole, closed when it ends.
      *it = nullptr;
      mSinksHaveHoles = true;
    } else {
      mSinks.erase(it);
    }
    return true;
  }

  uint32_t GetParamCount() const override {
    const CParamTable* table = Table();
    return table ? table->GetCount() : 0;
  }

  int32_t GetParamIDByIndex(uint32_t index) const override {
    const CParamTable* table = Table();
    const SParamDesc* entry = table ? table->GetAt(index) : nullptr;
    if (!entry || entry->id == -1) {
      return -1;
    }
    return WrapAdd(entry->id, mIdBase);
  }

  int32_t GetIndexByParamID(int32_t id) const override { return IndexOf(id); }

  bool GetParamDescByIndex(uint32_t index, SParamDesc* desc) const override {
    return self().PrepareParamDesc(index, desc);
  }

  bool GetParamDesc(int32_t id, SParamDesc* desc) const override {
    const int32_t index = IndexOf(id);
    return index >= 0 && this->GetParamDescByIndex(static_cast<uint32_t>(index), desc);
  }

  int32_t GetParamI(int32_t id) const override {
    SParamDesc desc{};
    if (!this->GetParamDesc(id, &desc)) {
      return 0;
    }
    return ReadValue(desc, true);
  }

  int32_t GetParamI_AvoidToCallISectionsPrepareParamDesc(int32_t id) const override {
    SParamDesc desc{};
    const int32_t index = IndexOf(id);
    if (index < 0 || !CSectionImplBaseT::PrepareParamDesc(static_cast<uint32_t>(index), &desc)) {
      return 0;
    }
    return ReadValue(desc, false);
  }

  int32_t PutParamI(int32_t id, int32_t value) override {
    return this->PutParamIEx(id, value, kPutDefault, eChgSourceEditor);
  }

  int32_t PutParamIEx(int32_t id, int32_t value, uint32_t flags, eChgSource source) override {
    SParamDesc desc{};
    if (!this->GetParamDesc(id, &desc) || Refused(desc, flags)) {
      return 0;
    }
    int32_t result = 0;
    if (desc.ptype == kPTypeString) {
      if (HasValue(desc)) {
        const std::string text = desc.converter->Format(value);
        const std::string stored = StringAccessor(desc)->Put(desc.data, desc.offset, text.c_str());
        result = desc.converter->Parse(stored.c_str());
      }
    } else if (HasValue(desc)) {
      result = IntAccessor(desc)->Put(desc.data, desc.offset, Clamp(desc, value));
      if (flags & kPutSend) {
        self().SendMIDIParam(desc);
      }
    }
    if (flags & kPutNotify) {
      self().OnParamChanged(id, source);
    }
    return result;
  }

  std::string GetParamS(int32_t id) const override {
    SParamDesc desc{};
    if (!this->GetParamDesc(id, &desc) || !HasValue(desc)) {
      return EmptyText();
    }
    if (desc.ptype == kPTypeString) {
      return StringAccessor(desc)->Get(desc.data, desc.offset);
    }
    return desc.converter->Format(IntAccessor(desc)->Get(desc.data, desc.offset));
  }

  std::string PutParamS(int32_t id, const char* text) override {
    return this->PutParamSEx(id, text, kPutDefault, eChgSourceEditor);
  }

  std::string PutParamSEx(int32_t id, const char* text, uint32_t flags,
                          eChgSource source) override {
    SParamDesc desc{};
    if (!this->GetParamDesc(id, &desc) || Refused(desc, flags)) {
      return EmptyText();
    }
    std::string result = EmptyText();
    if (desc.ptype == kPTypeString) {
      if (HasValue(desc)) {
        result = StringAccessor(desc)->Put(desc.data, desc.offset, text ? text : "");
      }
    } else if (HasValue(desc)) {
      const int32_t value = Clamp(desc, desc.converter->Parse(text));
      result = desc.converter->Format(IntAccessor(desc)->Put(desc.data, desc.offset, value));
      if (flags & kPutSend) {
        self().SendMIDIParam(desc);
      }
    }
    if (flags & kPutNotify) {
      self().OnParamChanged(id, source);
    }
    return result;
  }

  uint32_t RawSize() const override { return mRawSize; }

  uint32_t RawGet(void* dst, uint32_t offset, uint32_t size) const override {
    if (offset >= mRawSize) {
      return 0;
    }
    const uint32_t n = std::min(size, mRawSize - offset);
    std::memcpy(dst, static_cast<const uint8_t*>(mData) + offset, n);
    return n;
  }

  uint32_t RawPut(const void* src, uint32_t offset, uint32_t size) override {
    if (offset >= mRawSize) {
      return 0;
    }
    const uint32_t n = std::min(size, mRawSize - offset);
    std::memcpy(static_cast<uint8_t*>(mData) + offset, src, n);
    self().OnReinitialized(nullptr);
    return n;
  }

  // --- IAsyncDispatchHandler: the section handles the events it posts ---

  void OnAsyncTimer(int32_t) override {}

  // On the main thread: tells every sink, in the order they joined. A sink may
  // join or leave from inside its call.
  void OnAsyncEvent(int32_t type, int32_t param) override {
    Z52407::ISection* section = this;
    SinkLock lock(mLock);
    ++mNotifyDepth;
    for (size_t i = 0; i < mSinks.size(); ++i) {
      Z52407::ISectionSink* sink = mSinks[i];
      if (!sink) {
        continue;
      }
      switch (type) {
        case kSectionEventReinitialized: sink->OnSectionReinitialized(section); break;
        case kSectionEventParamProps: sink->OnSectionParamPropsChanged(section, param); break;
        case kSectionEventParamValue: sink->OnSectionParamChanged(section, param); break;
        default: break;
      }
    }
    if (--mNotifyDepth == 0 && mSinksHaveHoles) {
      mSinks.erase(std::remove(mSinks.begin(), mSinks.end(), nullptr), mSinks.end());
      mSinksHaveHoles = false;
    }
  }

  // A value the instrument reports: written raw as received (a bus code turned
  // back into its value), neither clamped nor sent back.
  void OnRcvMIDIParam(int32_t id, int32_t value, eChgSource source) {
    SParamDesc desc{};
    if (!this->GetParamDesc(id, &desc) || (desc.flags & (kParamDisabled | kParamReadOnly)) ||
        desc.ptype == kPTypeString || !HasValue(desc)) {
      return;
    }
    IntAccessor(desc)->PutRaw(desc.data, desc.offset, FxBusReceivedValue(desc.flags, value));
    self().OnParamChanged(id, source);
  }

  // --- Default hooks ---

  // The table's completed entry with the section's id base, data pointer and
  // initial value (from the initialisation image unless the entry's value
  // lives outside the record).
  bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const {
    const CParamTable* table = Table();
    const SParamDesc* entry = table ? table->GetAt(index) : nullptr;
    if (!entry) {
      return false;
    }
    *desc = *entry;
    if (desc->id != -1) {
      desc->id = WrapAdd(desc->id, mIdBase);
    }
    desc->data = mData;
    if (desc->ptype >= kPTypeFirstNumber && desc->ptype <= kPTypeLastNumber) {
      if ((desc->flags & kInitFromDefault) == 0 && mInitImage && desc->accessor) {
        desc->initial = IntAccessor(*desc)->Get(mInitImage, desc->offset);
      } else {
        desc->initial = desc->def;
      }
    }
    return true;
  }

  void OnParamChanged(int32_t id, eChgSource) { PostEvent(kSectionEventParamValue, id); }

  // Sends the raw value (a bus select as the instrument's code) as a parameter
  // change with the section's mode byte. Nothing for a section that never
  // sends, for ids from 0x80000000 up, for text and layout entries.
  void SendMIDIParam(const SParamDesc& desc) {
    if (mMode == eModeNoSend || !mHost || desc.id < 0 || desc.ptype == kPTypeString ||
        !HasValue(desc)) {
      return;
    }
    Z52407::IRemoteMIDI* link = mHost->GetRemoteMidi();
    if (!link) {
      return;
    }
    const int32_t raw = IntAccessor(desc)->GetRaw(desc.data, desc.offset);
    link->SendParamChange(mMode, desc.id, FxBusSendCode(desc.flags, raw));
  }

  void OnReinitialized(Z52407::SModeChangeInfo*) { PostEvent(kSectionEventReinitialized, 0); }

protected:
  // What every section class's Init sets first. Until then the section has no
  // parameters and no record, so none of its operations reaches the owner.
  void BindSection(IHostProxy* host, const TABLEDESC& table, eMode mode, int32_t idBase,
                   void* data, uint32_t rawSize, const void* initImage) {
    BindSectionOnFirstUse(host, table, mode, idBase, data, rawSize, initImage);
    Table();
  }

  // As BindSection, but the table is completed when the section is first
  // asked for a parameter instead of now. Completion allocates and locks: only
  // for sections that neither the audio thread nor a real-time path reaches,
  // whose large tables most instances never need.
  void BindSectionOnFirstUse(IHostProxy* host, const TABLEDESC& table, eMode mode,
                             int32_t idBase, void* data, uint32_t rawSize,
                             const void* initImage) {
    BindSectionOnFirstUse(host, nullptr, mode, idBase, data, rawSize, initImage);
    mTableSource = &table;
  }
  // The same for a table that is itself made when it is first asked for.
  using TableMaker = const TABLEDESC& (*)();
  void BindSectionOnFirstUse(IHostProxy* host, TableMaker makeTable, eMode mode,
                             int32_t idBase, void* data, uint32_t rawSize,
                             const void* initImage) {
    mHost = host;
    mTableSource = nullptr;
    mTableMaker = makeTable;
    mModelId = host->GetPMID();
    mTable.store(nullptr, std::memory_order_release);
    mMode = mode;
    mIdBase = idBase;
    mData = data;
    mRawSize = rawSize;
    mInitImage = initImage;
  }

  // The completed table; null before the section is bound. Threads that first
  // ask at once get the same shared table.
  CParamTable* Table() const {
    CParamTable* table = mTable.load(std::memory_order_acquire);
    if (!table && (mTableSource || mTableMaker)) {
      table = CParamTable::GetInstance(mTableSource ? *mTableSource : mTableMaker(), mModelId);
      mTable.store(table, std::memory_order_release);
    }
    return table;
  }

  // Posts a section event through the owner's dispatcher, this section handling it.
  void PostEvent(int32_t type, int32_t argument) {
    if (mHost) {
      mHost->GetDisp()->NotifyEvent(this, type, argument, false);
    }
  }

  // The entry index of a section id; -1 when the section has none.
  int32_t IndexOf(int32_t id) const {
    const CParamTable* table = Table();
    if (!table || id == -1) {
      return -1;
    }
    return table->GetIndex(WrapAdd(id, -static_cast<int64_t>(mIdBase)));
  }

  // Ids are 32-bit words: sums and differences with the id base wrap (ids from
  // 0x80000000 up are negative) instead of overflowing.
  static int32_t WrapAdd(int32_t id, int64_t delta) {
    return static_cast<int32_t>(static_cast<uint32_t>(id) + static_cast<uint32_t>(delta));
  }

  // min(value, maximum), then max(that, minimum): the minimum wins when the
  // range is empty.
  static int32_t Clamp(const SParamDesc& desc, int32_t value) {
    return std::max(std::min(value, desc.max), desc.min);
  }

  static const IAccessorI* IntAccessor(const SParamDesc& desc) {
    return static_cast<const IAccessorI*>(desc.accessor);
  }
  static const IAccessorS* StringAccessor(const SParamDesc& desc) {
    return static_cast<const IAccessorS*>(desc.accessor);
  }

  IHostProxy* mHost = nullptr;
  std::vector<Z52407::ISectionSink*> mSinks;
  CHfcCriticalSection mLock;
  // Set through Table() or by a section that changes its table.
  mutable std::atomic<CParamTable*> mTable{nullptr};
  const TABLEDESC* mTableSource = nullptr;
  TableMaker mTableMaker = nullptr;
  unsigned char mModelId = 0;
  int32_t mIdBase = 0;
  eMode mMode = eModeCombiPlay;
  void* mData = nullptr;
  uint32_t mRawSize = 0;
  const void* mInitImage = nullptr;

private:
  static constexpr PTYPE kPTypeString = 4;
  static constexpr PTYPE kPTypeFirstNumber = 5;
  static constexpr PTYPE kPTypeLastNumber = 10;
  // Values kept outside the record take their initial value from the default.
  static constexpr uint32_t kInitFromDefault = 0xF0;

  class SinkLock {
  public:
    explicit SinkLock(CHfcCriticalSection& lock) : mLock(lock) { mLock.Lock(); }
    ~SinkLock() { mLock.Unlock(); }

  private:
    CHfcCriticalSection& mLock;
  };

  Derived& self() { return static_cast<Derived&>(*this); }
  const Derived& self() const { return static_cast<const Derived&>(*this); }

  // A text or number entry that completion gave an accessor and a converter;
  // any other entry carries no value.
  static bool HasValue(const SParamDesc& desc) {
    return desc.ptype >= kPTypeString && desc.ptype <= kPTypeLastNumber && desc.accessor &&
           desc.converter;
  }

  // Disabled or read-only entries are written only with the override flag.
  static bool Refused(const SParamDesc& desc, uint32_t flags) {
    return (desc.flags & (kParamDisabled | kParamReadOnly)) && !(flags & kPutOverride);
  }

  // The value of an entry: a text entry read as a number, a number (clamped
  // when asked); 0 for an entry without a value.
  static int32_t ReadValue(const SParamDesc& desc, bool clamp) {
    if (!HasValue(desc)) {
      return 0;
    }
    if (desc.ptype == kPTypeString) {
      const std::string text = StringAccessor(desc)->Get(desc.data, desc.offset);
      return desc.converter->Parse(text.c_str());
    }
    const int32_t value = IntAccessor(desc)->Get(desc.data, desc.offset);
    return clamp ? Clamp(desc, value) : value;
  }

  static std::string EmptyText() { return mathutl::makemultisz("", ""); }

  int32_t mNotifyDepth = 0;
  bool mSinksHaveHoles = false;
};
