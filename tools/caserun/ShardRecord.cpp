/*
 * Stores a shard's results as a small text file and reads them back. The writer puts out a format
 * line, a run line, an end line and then a line per case; the reader gives up on the whole record
 * at the first line it cannot take. The identity of a run comes from the parent process as /proc
 * shows it.
 */
#include "tools/caserun/ShardRecord.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace caserun {

namespace {

constexpr const char* kFormat = "pv-caserun 1";

}  // namespace

// With duplicate names the first entry wins. The pointer leads into cases, so it lasts only until
// that vector changes.
const SCaseEntry* SShardRecord::Find(const std::string& name) const {
  for (const SCaseEntry& entry : cases) {
    if (entry.name == name)
      return &entry;
  }
  return nullptr;
}

std::string RunIdentity() {
  const pid_t parent = getppid();
  std::ifstream stat("/proc/" + std::to_string(parent) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold spaces; the fields after it are
  // plain. The start time is the 20th field after the name.
  const size_t close = text.rfind(')');
  // The last ')' is searched for because the name may hold that character too. An unreadable stat
  // file leaves text empty and ends here.
  if (close == std::string::npos)
    return {};
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  for (int i = 0; i < 20 && fields >> field; ++i) {
  }
  if (!fields)
    return {};
  return std::to_string(parent) + "@" + field;
}

bool WriteShardRecord(const std::string& path, const SShardRecord& record) {
  // Writing beside the target and renaming over it keeps readers from seeing half a record; the
  // inner block closes the stream before the rename.
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << kFormat << "\n"
        << "run " << record.run << "\n"
        << "end " << (record.clean ? "clean" : "unclean") << " " << record.ending << "\n";
    for (const SCaseEntry& entry : record.cases)
      out << "case " << VerdictName(entry.verdict) << " " << entry.begin << " " << entry.end << " " << entry.name
          << "\n";
    if (!out.flush())
      return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::optional<SShardRecord> ReadShardRecord(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line) || line != kFormat)
    return std::nullopt;
  SShardRecord record;
  bool haveRun = false, haveEnd = false;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    fields >> key;
    if (key == "run") {
      fields >> record.run;
      haveRun = true;
    } else if (key == "end") {
      std::string clean;
      fields >> clean >> std::ws;
      record.clean = clean == "clean";
      std::getline(fields, record.ending);
      haveEnd = true;
    } else if (key == "case") {
      SCaseEntry entry;
      std::string verdict;
      if (!(fields >> verdict >> entry.begin >> entry.end))
        return std::nullopt;
      // The name comes last on the line so that it may hold spaces: after "120 480 a b" the entry
      // spans 120 to 480 and is named "a b".
      std::getline(fields >> std::ws, entry.name);
      if (!VerdictFromName(verdict, entry.verdict) || entry.name.empty() || entry.end < entry.begin)
        return std::nullopt;
      record.cases.push_back(std::move(entry));
    } else {
      return std::nullopt;
    }
  }
  if (!haveRun || !haveEnd)
    return std::nullopt;
  return record;
}

}  // namespace caserun
