#pragma once
// Reads a test program's output line by line as it comes and notes where each
// case's output begins and ends, and how the case ended, from the lines the
// test framework prints around every case:
//   "[ RUN      ] Suite.Case"
//   "[       OK ] Suite.Case (12 ms)", "[  FAILED  ] Suite.Case, where ... (3 ms)",
//   "[  SKIPPED ] Suite.Case (0 ms)"
// The output between those lines is what the case printed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace caserun {

// Unfinished: the output stopped while the case ran (the program died).
// Unknown: the program went on past the case, but its ending line was not
// found (other output ran into it).
enum class EVerdict { Passed, Failed, Skipped, Unfinished, Unknown };

const char* VerdictName(EVerdict verdict);
bool VerdictFromName(std::string_view name, EVerdict& verdict);

struct SCaseEntry {
  std::string name;  // as the framework names it: "Suite.Case"
  EVerdict verdict = EVerdict::Unfinished;
  uint64_t begin = 0;  // offset of its "[ RUN      ]" line in the output
  uint64_t end = 0;    // offset just after its last line
};

class CCaseMarks {
public:
  // One line of output without its line end, found at [begin, end) of the
  // output, end including the line end.
  void Line(std::string_view line, uint64_t begin, uint64_t end);
  // The output has ended at outputSize; a case still running stays unfinished
  // and owns the output up to there.
  void Finish(uint64_t outputSize);

  const std::vector<SCaseEntry>& Entries() const { return mEntries; }
  // The case that has begun and not ended, or null.
  const SCaseEntry* Running() const;
  // Whether the framework's closing summary has been printed.
  bool SummaryPrinted() const { return mSummary; }

private:
  std::vector<SCaseEntry> mEntries;
  bool mRunning = false;
  bool mSummary = false;
};

}  // namespace caserun
