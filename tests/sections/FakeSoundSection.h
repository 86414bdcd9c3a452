/*
 * Gives tests section objects with no table, record or link behind them. A put is logged with its
 * flags and source and then stored under its id, and a get reads the same map or gives 0. One
 * template carries this for both the sound section and its timbres, which the sound section owns
 * through the list it hands out as its tracks. Ids are not checked against anything except -1,
 * which counts as no parameter. Sinks are accepted but not called, so a change shows only in the
 * map and the log.
 */
#pragma once
// Stand-ins for the sound sections the realtime controls reach (program,
// combination, multi, their timbres and the global section): values in a map,
// every put recorded.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/ISectionList.h"
#include "model/ISoundSection.h"
#include "sections/IControlChangeFilter.h"

// One put a stand-in was given.
struct FakePut {
  int32_t id, value;
  uint32_t flags;
  eChgSource source;
  // Compares all four fields, so a whole log can be matched in one expectation, flags and source
  // included.
  bool operator==(const FakePut&) const = default;
};

template <class I>
class TFakeSection : public I {
public:
  using Put = FakePut;
  std::map<int32_t, int32_t> values;
  std::vector<Put> puts;

  bool AdviseSink(Z52407::ISectionSink*) override { return true; }
  bool UnadviseSink(Z52407::ISectionSink*) override { return true; }
  // Listing by index finds nothing, although GetParamDesc answers for any id but -1. Code under
  // test has to look parameters up by id.
  uint32_t GetParamCount() const override { return 0; }
  int32_t GetParamIDByIndex(uint32_t) const override { return -1; }
  int32_t GetIndexByParamID(int32_t) const override { return -1; }
  bool GetParamDescByIndex(uint32_t, SParamDesc*) const override { return false; }
  bool GetParamDesc(int32_t id, SParamDesc* desc) const override {
    if (id == -1) return false;
    *desc = SParamDesc{"fake", "", id, 5, 2, 0, 0, 7, 0, 0, 127, 0, 0, ""};
    return true;
  }
  int32_t GetParamI(int32_t id) const override {
    // find leaves the map as it is, so reading an id that was not put creates no entry.
    const auto found = values.find(id);
    return found == values.end() ? 0 : found->second;
  }
  int32_t GetParamI_AvoidToCallISectionsPrepareParamDesc(int32_t id) const override {
    return GetParamI(id);
  }
  int32_t PutParamI(int32_t id, int32_t value) override {
    return PutParamIEx(id, value, 255, eChgSourceEditor);
  }
  int32_t PutParamIEx(int32_t id, int32_t value, uint32_t flags, eChgSource source) override {
    // Logged before the id is looked at, so a put to -1 is visible here even though it stores
    // nothing. The value is neither clamped nor refused.
    puts.push_back({id, value, flags, source});
    if (id != -1) values[id] = value;
    return value;
  }
  std::string GetParamS(int32_t id) const override {
    // The result holds two zero-terminated strings in one: for 5 it is "5", a zero, "5", a zero,
    // four characters in all.
    const std::string text = std::to_string(GetParamI(id));
    return text + '\0' + text + '\0';
  }
  // Puts by text give back two empty strings and leave both the map and the log alone.
  std::string PutParamS(int32_t, const char*) override { return std::string(2, '\0'); }
  std::string PutParamSEx(int32_t, const char*, uint32_t, eChgSource) override {
    return std::string(2, '\0');
  }
  uint32_t RawSize() const override { return 0; }
  uint32_t RawGet(void*, uint32_t, uint32_t) const override { return 0; }
  uint32_t RawPut(const void*, uint32_t, uint32_t) override { return 0; }
};

// A timbre that takes the controllers it is told to.
class FakeTimbre : public TFakeSection<Z52407::ISection>, public Z52407::IControlChangeFilter {
public:
  bool IsEnableControlChange(int32_t controller) const override {
    return refused.count(controller) == 0;
  }
  // Only the presence of a key counts: an entry {7, false} refuses controller 7 just as {7, true}
  // does.
  std::map<int32_t, bool> refused;
};

class FakeTimbreList : public Z52407::ISectionList {
public:
  std::vector<std::unique_ptr<FakeTimbre>> timbres;
  uint32_t GetCount() const override { return static_cast<uint32_t>(timbres.size()); }
  Z52407::ISection* GetAt(uint32_t i) override {
    return i < timbres.size() ? timbres[i].get() : nullptr;
  }
};

class FakeSoundSection : public TFakeSection<Z52407::ISoundSection> {
public:
  explicit FakeSoundSection(uint32_t timbreCount = 0) {
    for (uint32_t i = 0; i < timbreCount; ++i) list.timbres.push_back(std::make_unique<FakeTimbre>());
  }
  // Not range-checked: i must be below the count given to the constructor.
  FakeTimbre& Timbre(uint32_t i) { return *list.timbres[i]; }

  int32_t GetOSCMode() const override { return 0; }
  bool FindSectionByPID(int32_t, Z52407::ISection** found) override {
    *found = this;
    return true;
  }
  Z52407::ISection* GetIFX1() override { return nullptr; }
  Z52407::ISection* GetIFX2() override { return nullptr; }
  Z52407::ISection* GetIFX3() override { return nullptr; }
  Z52407::ISection* GetIFX4() override { return nullptr; }
  Z52407::ISection* GetIFX5() override { return nullptr; }
  Z52407::ISection* GetMFX1() override { return nullptr; }
  Z52407::ISection* GetMFX2() override { return nullptr; }
  Z52407::ISection* GetTFX() override { return nullptr; }
  Z52407::ISection* GetOSC() override { return nullptr; }
  Z52407::ISectionList* GetTrack() override { return &list; }

  FakeTimbreList list;
};
