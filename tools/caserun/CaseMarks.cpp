/*
 * Turns output lines into a list of cases with their byte ranges and verdicts. A run line opens an
 * entry, and further lines extend it until an ending line naming the same case, another run line
 * or a summary line closes it. Only the last entry can be open, which mRunning tells, so lines
 * must come in output order and Finish after them.
 */
#include "tools/caserun/CaseMarks.h"

#include <array>
#include <utility>

namespace caserun {

namespace {

constexpr std::string_view kRun = "[ RUN      ] ";
constexpr std::string_view kSummary = "[==========] ";
constexpr std::array<std::pair<std::string_view, EVerdict>, 3> kEnds{{
    {"[       OK ] ", EVerdict::Passed},
    {"[  FAILED  ] ", EVerdict::Failed},
    {"[  SKIPPED ] ", EVerdict::Skipped},
}};

// Whether rest names the case: its name alone, or followed by the time or a
// parameter's description.
bool NamesCase(std::string_view rest, std::string_view name) {
  if (rest.substr(0, name.size()) != name)
    return false;
  // The character after the name keeps "Suite.Case2 (1 ms)" from ending "Suite.Case".
  return rest.size() == name.size() || rest[name.size()] == ' ' || rest[name.size()] == ',';
}

}  // namespace

const char* VerdictName(EVerdict verdict) {
  switch (verdict) {
    case EVerdict::Passed: return "passed";
    case EVerdict::Failed: return "failed";
    case EVerdict::Skipped: return "skipped";
    case EVerdict::Unfinished: return "unfinished";
    case EVerdict::Unknown: return "unknown";
  }
  return "unfinished";
}

bool VerdictFromName(std::string_view name, EVerdict& verdict) {
  for (EVerdict v : {EVerdict::Passed, EVerdict::Failed, EVerdict::Skipped, EVerdict::Unfinished, EVerdict::Unknown}) {
    if (name == VerdictName(v)) {
      verdict = v;
      return true;
    }
  }
  // An unknown name leaves verdict untouched.
  return false;
}

void CCaseMarks::Line(std::string_view line, uint64_t begin, uint64_t end) {
  const bool runLine = line.substr(0, kRun.size()) == kRun;
  const bool summaryLine = line.substr(0, kSummary.size()) == kSummary;
  if (mRunning && (runLine || summaryLine)) {
    // The program went on, but the case's ending line was lost (run together
    // with other output): what it printed is its own, its verdict unknown.
    mEntries.back().end = begin;
    mEntries.back().verdict = EVerdict::Unknown;
    // The line is not used up here: a run line goes on to open its own entry below.
    mRunning = false;
  }
  if (mRunning) {
    SCaseEntry& current = mEntries.back();
    current.end = end;
    for (const auto& [mark, verdict] : kEnds) {
      if (line.substr(0, mark.size()) == mark && NamesCase(line.substr(mark.size()), current.name)) {
        current.verdict = verdict;
        mRunning = false;
        return;
      }
    }
    return;
  }
  if (runLine) {
    // Starting as Unfinished means that output which simply stops needs no later change of
    // verdict.
    mEntries.push_back({std::string(line.substr(kRun.size())), EVerdict::Unfinished, begin, end});
    mRunning = true;
  } else if (summaryLine && line.find(" ran.") != std::string_view::npos) {
    // The framework's opening line bears the same mark, so the mark alone does not count as the
    // closing summary.
    mSummary = true;
  }
}

void CCaseMarks::Finish(uint64_t outputSize) {
  if (mRunning)
    mEntries.back().end = outputSize;
}

// The pointer leads into mEntries, so it may dangle once Line adds another case.
const SCaseEntry* CCaseMarks::Running() const {
  return mRunning ? &mEntries.back() : nullptr;
}

}  // namespace caserun
