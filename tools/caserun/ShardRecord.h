#pragma once
// What a shard's run left for the readers of its cases: which test run it
// belongs to, how the program ended, and each case's verdict and place in the
// shard's output. Written whole once the program has ended.

#include "tools/caserun/CaseMarks.h"

#include <optional>
#include <string>
#include <vector>

namespace caserun {

struct SShardRecord {
  std::string run;     // RunIdentity() of the runner
  bool clean = false;  // the program ended on its own, having reported on every case it began
  std::string ending;  // how it ended, for people: "exited with status 1"
  std::vector<SCaseEntry> cases;

  const SCaseEntry* Find(const std::string& name) const;
};

// Identifies the test run a process belongs to: its parent (the test driver,
// which starts every test itself) and the parent's start time, so that a
// record left by an earlier run is never taken for this run's.
std::string RunIdentity();

bool WriteShardRecord(const std::string& path, const SShardRecord& record);
std::optional<SShardRecord> ReadShardRecord(const std::string& path);

}  // namespace caserun
