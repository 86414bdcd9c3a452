/*
 * Holds parameters in a map by id and answers reads from it; each numeric or text put is logged,
 * stored and then told to the advised sinks. Numeric values are clamped to the descriptor's range
 * when put and again when read. Panel, ChangeProps and Reinitialize play the instrument's side and
 * reach the same sinks without leaving an entry in the put logs. Descriptors point at the
 * section's own converter, so the section must outlive whoever keeps one.
 */
#pragma once
// A section whose descriptors, values and texts the test sets itself. Its
// converter writes value v as "V<v>" (or from the test's own texts) and
// parses "V<n>" back; any other text parses as kUnmatched, so that a value
// that went through the converter shows. Notices reach the sinks within the
// put, as a put on the user-interface thread may deliver them.

#include "model/ISection.h"
#include "model/ISectionSink.h"
#include "model/StringConverter.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace shelltest {

class CFakeConverter : public IStringConverter {
public:
  static constexpr int32_t kUnmatched = 42;
  // Writes the text twice, each ended by a zero byte, with an 's' before the second: 33 becomes
  // "V33", zero, "sV33", zero. The length therefore matters, as reading up to the first zero gives
  // only the first copy.
  std::string Format(int32_t value) const override {
    std::string text = "V";
    const auto it = texts.find(value);
    if (it != texts.end()) {
      text = it->second;
    } else {
      text.append(std::to_string(value));
    }
    std::string out = text;
    out.push_back('\0');
    out.push_back('s');
    out.append(text);
    out.push_back('\0');
    return out;
  }
  int32_t Parse(const char* text) const override {
    // The test's own texts are tried first and win over the "V" form. If two values share a text,
    // the lower one is returned, since the map is sorted by value.
    for (const auto& [value, t] : texts) {
      if (t == text) return value;
    }
    if (text && text[0] == 'V' && text[1]) return std::atoi(text + 1);
    return kUnmatched;
  }
  std::pair<int32_t, int32_t> Range() const override { return {-100000, 100000}; }
  std::map<int32_t, std::string> texts;
};

class CFakeSection : public Z52407::ISection {
public:
  struct Param {
    SParamDesc desc{};
    int32_t value = 0;
    std::string text;
  };

  // A numeric parameter with the section's converter (or none).
  Param& Add(int32_t id, int32_t min, int32_t max, uint32_t flags = 0, bool converter = true, int32_t ptype = 5) {
    Param& p = params[id];
    p.desc.id = id;
    p.desc.ptype = ptype;
    p.desc.min = min;
    p.desc.max = max;
    p.desc.flags = flags;
    p.desc.converter = converter ? &conv : nullptr;
    p.value = min;
    return p;
  }
  // A change made on the instrument's panel: stored and told, nothing sent.
  void Panel(int32_t id, int32_t value) {
    params[id].value = value;
    for (Z52407::ISectionSink* sink : Sinks()) sink->OnSectionParamChanged(this, id);
  }
  void ChangeProps(int32_t id, uint32_t flags) {
    params[id].desc.flags = flags;
    for (Z52407::ISectionSink* sink : Sinks()) sink->OnSectionParamPropsChanged(this, id);
  }
  void Reinitialize() {
    for (Z52407::ISectionSink* sink : Sinks()) sink->OnSectionReinitialized(this);
  }
  size_t SinkCount() const { return sinks.size(); }

  bool AdviseSink(Z52407::ISectionSink* sink) override {
    // Refusing a second registration keeps each sink to one notice per change.
    if (!sink || std::find(sinks.begin(), sinks.end(), sink) != sinks.end()) return false;
    sinks.push_back(sink);
    return true;
  }
  bool UnadviseSink(Z52407::ISectionSink* sink) override {
    const auto it = std::find(sinks.begin(), sinks.end(), sink);
    if (it == sinks.end()) return false;
    sinks.erase(it);
    return true;
  }
  uint32_t GetParamCount() const override { return static_cast<uint32_t>(params.size()); }
  int32_t GetParamIDByIndex(uint32_t) const override { return -1; }
  // Tells only whether the id is known: each known id gives 0, and the calls that take an index
  // find nothing.
  int32_t GetIndexByParamID(int32_t id) const override { return params.count(id) ? 0 : -1; }
  bool GetParamDescByIndex(uint32_t, SParamDesc*) const override { return false; }
  bool GetParamDesc(int32_t id, SParamDesc* desc) const override {
    const auto it = params.find(id);
    if (it == params.end()) return false;
    *desc = it->second.desc;
    return true;
  }
  int32_t GetParamI(int32_t id) const override {
    const auto it = params.find(id);
    if (it == params.end()) return 0;
    return std::clamp(it->second.value, it->second.desc.min, it->second.desc.max);
  }
  int32_t GetParamI_AvoidToCallISectionsPrepareParamDesc(int32_t id) const override { return GetParamI(id); }
  int32_t PutParamI(int32_t id, int32_t value) override { return PutParamIEx(id, value, 255, eChgSourceEditor); }
  int32_t PutParamIEx(int32_t id, int32_t value, uint32_t, eChgSource) override {
    // Logged before the lookup and before clamping, so the log shows what was asked for, even for
    // an unknown id, which then gives 0 and no notice. In a range of 0 to 127 a put of 200 is
    // logged as 200, stored as 127 and returned as 127.
    puts.push_back({id, value});
    const auto it = params.find(id);
    if (it == params.end()) return 0;
    it->second.value = std::clamp(value, it->second.desc.min, it->second.desc.max);
    for (Z52407::ISectionSink* sink : Sinks()) sink->OnSectionParamChanged(this, id);
    return it->second.value;
  }
  std::string GetParamS(int32_t id) const override {
    const auto it = params.find(id);
    if (it == params.end()) return std::string(2, '\0');
    // Only type 4 reads back the stored text; other types format the clamped number.
    if (it->second.desc.ptype == 4) return it->second.text + '\0' + it->second.text + '\0';
    return conv.Format(GetParamI(id));
  }
  std::string PutParamS(int32_t id, const char* text) override {
    return PutParamSEx(id, text, 255, eChgSourceEditor);
  }
  std::string PutParamSEx(int32_t id, const char* text, uint32_t, eChgSource) override {
    textPuts.push_back({id, text});
    // Creates the parameter if it is missing, unlike the numeric put, and leaves its number
    // unchanged.
    params[id].text = text;
    for (Z52407::ISectionSink* sink : Sinks()) sink->OnSectionParamChanged(this, id);
    return text;
  }
  uint32_t RawSize() const override { return 0; }
  uint32_t RawGet(void*, uint32_t, uint32_t) const override { return 0; }
  uint32_t RawPut(const void*, uint32_t, uint32_t) override { return 0; }

  struct Put {
    int32_t id;
    int32_t value;
    bool operator==(const Put&) const = default;
  };
  struct TextPut {
    int32_t id;
    std::string text;
    bool operator==(const TextPut&) const = default;
  };
  std::map<int32_t, Param> params;
  std::vector<Put> puts;
  std::vector<TextPut> textPuts;
  CFakeConverter conv;

private:
  // A sink may leave the list while it is told.
  std::vector<Z52407::ISectionSink*> Sinks() const { return sinks; }
  std::vector<Z52407::ISectionSink*> sinks;
};

}  // namespace shelltest
