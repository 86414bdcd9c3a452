// Runs a test program's cases together while each case keeps a test entry of
// its own.
//
//   pv_caserun shard <dir> <shard> <index> <count> <case-timeout> <program> [args...]
//     runs shard <index> of <count> of the program's cases in one process,
//     keeping its output in <dir>/<shard>.log and each case's verdict and
//     place in that output in <dir>/<shard>.record. It succeeds whatever the
//     cases do, so that their entries run and report them.
//
//   pv_caserun case <dir> <shard> <case> <program> [args...]
//     reports one case as its shard's run recorded it: its output, and
//     success when it passed. Where the shard gave no trustworthy verdict -
//     no record from this test run, the case not reached, or a program that
//     ended abnormally (a crash, a sanitizer's report at exit) after the case
//     passed - the case runs alone instead: <program> [args...] is the command
//     that runs it alone.
//
// With PV_CASES_ALONE=1 in the environment, shards do nothing and every case
// runs alone in its own process.

#include "tools/caserun/ShardRecord.h"
#include "tools/caserun/WatchedRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace caserun;

// The sanitizers exit with this status after a report instead of the status
// the test framework uses for a failed case, so that a report at exit (a leak)
// is not mistaken for an ordinary failure.
constexpr const char* kSanitizerExit = "exitcode=86";

bool CasesAlone() {
  const char* alone = std::getenv("PV_CASES_ALONE");
  return alone != nullptr && *alone != '\0' && std::strcmp(alone, "0") != 0;
}

std::string WithOption(const char* variable, const char* option) {
  const char* current = std::getenv(variable);
  if (current == nullptr || *current == '\0')
    return option;
  return std::string(current) + ":" + option;
}

int Usage() {
  std::fprintf(stderr,
               "usage: pv_caserun shard <dir> <shard> <index> <count> <case-timeout> <program> [args...]\n"
               "       pv_caserun case <dir> <shard> <case> <program> [args...]\n");
  return 2;
}

int RunShard(const std::string& dir, const std::string& shard, const std::string& index, const std::string& count,
             int timeoutSeconds, std::vector<std::string> command) {
  const std::string recordPath = dir + "/" + shard + ".record";
  std::remove(recordPath.c_str());
  if (CasesAlone()) {
    std::printf("PV_CASES_ALONE is set: every case runs alone\n");
    return 0;
  }
  if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "cannot make %s: %s\n", dir.c_str(), std::strerror(errno));
    return 0;
  }
  CWatchedRun run(std::move(command),
                  {{"GTEST_TOTAL_SHARDS", count},
                   {"GTEST_SHARD_INDEX", index},
                   {"GTEST_COLOR", "no"},
                   {"GTEST_BRIEF", "0"},
                   {"ASAN_OPTIONS", WithOption("ASAN_OPTIONS", kSanitizerExit)},
                   {"UBSAN_OPTIONS", WithOption("UBSAN_OPTIONS", kSanitizerExit)},
                   {"LSAN_OPTIONS", WithOption("LSAN_OPTIONS", kSanitizerExit)},
                   {"TSAN_OPTIONS", WithOption("TSAN_OPTIONS", kSanitizerExit)}},
                  timeoutSeconds);
  const SWatchedEnd end = run.Run(dir + "/" + shard + ".log");
  const CCaseMarks& marks = run.Marks();

  SShardRecord record;
  record.run = RunIdentity();
  record.ending = end.Describe();
  record.cases = marks.Entries();
  int counts[5] = {};
  for (const SCaseEntry& entry : record.cases)
    ++counts[static_cast<int>(entry.verdict)];
  const int failed = counts[static_cast<int>(EVerdict::Failed)];
  const int unfinished = counts[static_cast<int>(EVerdict::Unfinished)];
  // gtest exits with 1 when a case failed; any other ending leaves the cases
  // that passed unconfirmed (the checks at exit did not run or reported).
  record.clean = end.exited && !end.timedOut && marks.SummaryPrinted() && unfinished == 0 &&
                 (end.code == 0 || (end.code == 1 && failed > 0));
  if (!WriteShardRecord(recordPath, record))
    std::fprintf(stderr, "cannot write %s: %s\n", recordPath.c_str(), std::strerror(errno));

  std::printf("%zu cases: %d passed, %d failed, %d skipped, %d unfinished, %d unknown; the program %s%s\n",
              record.cases.size(), counts[static_cast<int>(EVerdict::Passed)], failed,
              counts[static_cast<int>(EVerdict::Skipped)], unfinished, counts[static_cast<int>(EVerdict::Unknown)],
              record.ending.c_str(), record.clean ? "" : ": the cases it passed run again alone");
  return 0;
}

void PrintOutput(const std::string& logPath, const SCaseEntry& entry) {
  std::ifstream log(logPath, std::ios::binary);
  log.seekg(static_cast<std::streamoff>(entry.begin));
  std::string text(entry.end - entry.begin, '\0');
  log.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(log.gcount()));
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (!text.empty() && text.back() != '\n')
    std::fputc('\n', stdout);
}

std::string CommandLine(const std::vector<std::string>& command) {
  std::string line;
  for (const std::string& arg : command) {
    if (!line.empty()) line += ' ';
    line.append(1, '\'').append(arg).append(1, '\'');
  }
  return line;
}

[[noreturn]] void RunAlone(const std::vector<std::string>& command, const std::string& why) {
  if (!why.empty())
    std::printf("%s: running the case alone\n", why.c_str());
  std::fflush(stdout);
  // Alone means the whole program for this one case, whatever shard the
  // environment names.
  unsetenv("GTEST_TOTAL_SHARDS");
  unsetenv("GTEST_SHARD_INDEX");
  caserun::ExecCommand(command);
  std::exit(1);
}

int ReportCase(const std::string& dir, const std::string& shard, const std::string& name,
               const std::vector<std::string>& alone) {
  if (CasesAlone())
    RunAlone(alone, "");
  const std::optional<SShardRecord> record = ReadShardRecord(dir + "/" + shard + ".record");
  if (!record || record->run.empty() || record->run != RunIdentity())
    RunAlone(alone, "Its shard did not run in this test run");
  const SCaseEntry* entry = record->Find(name);
  if (entry == nullptr)
    RunAlone(alone, "Its shard did not reach it (the program " + record->ending + ")");
  const std::string logPath = dir + "/" + shard + ".log";
  switch (entry->verdict) {
    case EVerdict::Failed:
      PrintOutput(logPath, *entry);
      return 1;
    case EVerdict::Unfinished:
      PrintOutput(logPath, *entry);
      std::printf("The case did not finish: the program running its shard %s during it.\n"
                  "Alone it runs as: %s\n",
                  record->ending.c_str(), CommandLine(alone).c_str());
      return 1;
    case EVerdict::Unknown:
      RunAlone(alone, "Its ending could not be read from its shard's output");
    case EVerdict::Passed:
    case EVerdict::Skipped:
      if (!record->clean)
        RunAlone(alone, "It passed in its shard, but the program then " + record->ending);
      PrintOutput(logPath, *entry);
      return 0;
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 7 && args[0] == "shard") {
    const int timeout = std::atoi(args[5].c_str());
    if (timeout <= 0)
      return Usage();
    return RunShard(args[1], args[2], args[3], args[4], timeout, {args.begin() + 6, args.end()});
  }
  if (args.size() >= 5 && args[0] == "case")
    return ReportCase(args[1], args[2], args[3], {args.begin() + 4, args.end()});
  return Usage();
}
