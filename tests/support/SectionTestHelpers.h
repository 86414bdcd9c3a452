#pragma once
// Small helpers of the section tests: a section reduced to its table, and
// the arguments of the recorded link calls of one name.

#include <cstdint>
#include <string>
#include <vector>

#include "model/SectionImplBaseT.h"
#include "tests/support/RecordingRemoteMIDI.h"

// A section with the template's default hooks over any record: enough to be
// the target of another section's redirected ids.
class PlainSection : public CSectionImplBaseT<PlainSection, Z52407::ISection> {
public:
  void Init(IHostProxy* host, const TABLEDESC& table, eMode mode, void* record, uint32_t size) {
    BindSection(host, table, mode, 0, record, size, nullptr);
  }
};

// The arguments of every recorded call of the name, oldest first.
inline std::vector<std::vector<int64_t>> CallArgs(const RecordingRemoteMIDI& link,
                                                  const std::string& name) {
  std::vector<std::vector<int64_t>> out;
  for (const auto& call : link.Calls())
    if (call.name == name) out.push_back(call.args);
  return out;
}
