// A host's song to the instrument: only the records where the song differs
// from what the instrument holds. While connected the image follows the
// instrument (what the instrument changes comes back), so the image is what
// it holds. A record that still holds the fresh image's bytes is nobody's
// data (the plug-in's defaults, a fresh instance's bank) and is never sent:
// the instrument keeps its own there.

#include <cstring>
#include <string>
#include <vector>

#include "synth/RemoteSynthImpl.h"

namespace Z52407 {

using namespace layout;

namespace {

using SSpan = CDirtyFlagSet::SSpan;

const char* const kSendingSong = "Transmitting...";

// Whether the song's stream stored the whole record: what it did not store
// is not the song's.
bool SongStored(const std::vector<SSpan>& stored, uint32_t offset, uint32_t size) {
  for (const SSpan& span : stored) {
    if (offset >= span.offset && uint64_t{offset} + size <= uint64_t{span.offset} + span.length) return true;
  }
  return false;
}

enum class eSongRecord {
  kSame,  // the instrument holds it, or the song does not
  kSend,  // the song's own, which the instrument lacks
  kKeep,  // the song holds the fresh record there: the instrument's stays
};

// Records of one kind that the instrument takes one at a time or as one dump.
struct SRecordGroup {
  uint32_t offset;
  uint32_t size;
  uint32_t count;
};

// What one send of a song holds, record by record.
struct SSongPlan {
  const CHUNK_REMOTESYNTH& song;
  const CHUNK_REMOTESYNTH& base;
  const std::vector<SSpan>& stored;

  eSongRecord Compare(uint32_t offset, uint32_t size) const {
    if (!SongStored(stored, offset, size)) return eSongRecord::kSame;
    if (std::memcmp(song.At(offset), base.At(offset), size) == 0) return eSongRecord::kSame;
    if (std::memcmp(song.At(offset), FreshImage().At(offset), size) == 0) return eSongRecord::kKeep;
    return eSongRecord::kSend;
  }
  std::vector<eSongRecord> Compare(const SRecordGroup& group) const {
    std::vector<eSongRecord> records(group.count);
    for (uint32_t i = 0; i < group.count; ++i) records[i] = Compare(group.offset + i * group.size, group.size);
    return records;
  }
};

size_t CountOf(const std::vector<eSongRecord>& records, eSongRecord kind) {
  size_t n = 0;
  for (const eSongRecord r : records) n += r == kind;
  return n;
}

// One dump of the whole group serves when most of it is to be sent and it
// overwrites no record that the instrument keeps: the records it holds
// already go as they are.
bool SentWhole(const std::vector<eSongRecord>& records) {
  const size_t send = CountOf(records, eSongRecord::kSend);
  return 2 * send > records.size() && CountOf(records, eSongRecord::kKeep) == 0;
}

}  // namespace

int32_t CRemoteSynthImpl::SendSongDifferences(const CHUNK_REMOTESYNTH& song, const std::vector<SSpan>& stored,
                                              CHUNK_REMOTESYNTH& result) {
  const SSongPlan plan{song, result, stored};
  IRemoteMIDI& link = *mLink;
  const SRecordGroup programBanks[4] = {{kProgramBankOffset, kProgramSize, kProgramsPerBank},
                                        {kProgramBankOffset + kProgramBankSize, kProgramSize, kProgramsPerBank},
                                        {kProgramBankOffset + 2 * kProgramBankSize, kProgramSize, kProgramsPerBank},
                                        {kProgramBankOffset + 3 * kProgramBankSize, kProgramSize, kProgramsPerBank}};
  const SRecordGroup combiBanks[3] = {{kCombiBankOffset, kCombiSize, kCombisPerBank},
                                      {kCombiBankOffset + kCombiBankSize, kCombiSize, kCombisPerBank},
                                      {kCombiBankOffset + 2 * kCombiBankSize, kCombiSize, kCombisPerBank}};
  // The instrument's two kit banks: 32 internal kits, then 16 user kits.
  const SRecordGroup kitBanks[2] = {{kDrumKitOffset, kDrumKitSize, 32},
                                    {kDrumKitOffset + 32 * kDrumKitSize, kDrumKitSize, 16}};
  const SRecordGroup songs = {kSongBankOffset, kSongSize, kSongCount};
  const SRecordGroup patterns = {kArpPatternOffset, kArpPatternSize, kUserArpPatternCount};

  // The global block carries the instrument's state in one byte, which is
  // not the song's: the song's block is taken with the instrument's there.
  std::vector<uint8_t> global(song.At(kGlobalOffset), song.At(kGlobalOffset) + kGlobalSize);
  std::vector<uint8_t> freshGlobal(FreshImage().At(kGlobalOffset), FreshImage().At(kGlobalOffset) + kGlobalSize);
  global[kGlobalStateByte] = freshGlobal[kGlobalStateByte] = result.At(kGlobalOffset)[kGlobalStateByte];
  const bool sendGlobal = SongStored(stored, kGlobalOffset, kGlobalSize) && global != freshGlobal &&
                          std::memcmp(global.data(), result.At(kGlobalOffset), kGlobalSize) != 0;

  std::vector<eSongRecord> programs[4], combis[3], kits[2];
  size_t records = 0;
  for (int b = 0; b < 4; ++b) records += CountOf(programs[b] = plan.Compare(programBanks[b]), eSongRecord::kSend);
  for (int b = 0; b < 3; ++b) records += CountOf(combis[b] = plan.Compare(combiBanks[b]), eSongRecord::kSend);
  for (int b = 0; b < 2; ++b) records += CountOf(kits[b] = plan.Compare(kitBanks[b]), eSongRecord::kSend);
  const std::vector<eSongRecord> songRecords = plan.Compare(songs);
  const std::vector<eSongRecord> patternRecords = plan.Compare(patterns);
  records += CountOf(songRecords, eSongRecord::kSend) + CountOf(patternRecords, eSongRecord::kSend);

  // The selections, and the current sounds over what a selection brings.
  const auto selects = [&](uint32_t offset) { return plan.Compare(offset, 2) == eSongRecord::kSend; };
  const bool selectProgram = selects(kProgramSelectionOffset);
  const bool selectCombi = selects(kCombiSelectionOffset);
  const bool selectSong =
      SongStored(stored, kSongSelectionOffset, 2) &&
      song.At(kSongSelectionOffset)[kSelectionProgram] != result.At(kSongSelectionOffset)[kSelectionProgram] &&
      song.At(kSongSelectionOffset)[kSelectionProgram] != FreshImage().At(kSongSelectionOffset)[kSelectionProgram];
  const bool changeMode = plan.Compare(kModeOffset, 1) == eSongRecord::kSend;
  if (!sendGlobal && records == 0 && !selectProgram && !selectCombi && !selectSong && !changeMode &&
      plan.Compare(kCurrentProgramOffset, kProgramSize) != eSongRecord::kSend &&
      plan.Compare(kCurrentCombiOffset, kCombiSize) != eSongRecord::kSend &&
      plan.Compare(kCurrentSongTimbresOffset, kSongTimbreSetSize) != eSongRecord::kSend) {
    return 0;
  }

  const uint8_t modeBefore = result.Mode();
  SetDumpProgramChangeProtect(true);
  const bool activated = link.UIActivate();
  int32_t r = 0;
  uint8_t mode = 0xFF;
  const auto enter = [&](uint8_t wanted) {
    if (mode == wanted) return;
    mode = wanted;
    link.SendModeChange(wanted);
    Pause(200);
  };
  const auto take = [&](uint32_t offset, uint32_t size) { std::memcpy(result.At(offset), song.At(offset), size); };
  // Sends a group whole (dump's index -1) or record by record; false when a
  // transfer failed.
  const auto sendGroup = [&](const SRecordGroup& group, const std::vector<eSongRecord>& marks, const char* label,
                             auto&& dump) {
    if (CountOf(marks, eSongRecord::kSend) == 0) return true;
    link.UIConfigure((std::string(label) + kSendingSong).c_str(), 1000, 1000, 0);
    link.UIProgress(200, 200, label);
    if (SentWhole(marks)) {
      r = dump(-1, song.At(group.offset), group.size * group.count);
      if (LinkFailed(r)) return false;
      take(group.offset, group.size * group.count);
    } else {
      for (uint32_t i = 0; i < group.count; ++i) {
        if (marks[i] != eSongRecord::kSend) continue;
        const uint32_t offset = group.offset + i * group.size;
        r = dump(static_cast<int32_t>(i), song.At(offset), group.size);
        if (LinkFailed(r)) return false;
        take(offset, group.size);
      }
    }
    link.UIWait(100);
    return true;
  };
  // A current sound's dump; false when it failed.
  const auto sendCurrent = [&](const char* label, uint32_t offset, uint32_t size, auto&& dump) {
    link.UIProgress(10, 10, label);
    r = dump(song.At(offset), size);
    if (LinkFailed(r)) return false;
    take(offset, size);
    Pause(100);
    return true;
  };
  // The program or combination banks, in the mode that takes them.
  const auto sendBanks = [&](const SRecordGroup* groups, const std::vector<eSongRecord>* marks,
                             const char* const* labels, int count, uint8_t bankMode, auto&& dump) {
    for (int b = 0; b < count; ++b) {
      if (CountOf(marks[b], eSongRecord::kSend) == 0) continue;
      enter(bankMode);
      const eBankID bank = static_cast<eBankID>(b);
      if (!sendGroup(groups[b], marks[b], labels[b],
                     [&](int32_t i, const uint8_t* bytes, uint32_t size) { return dump(bank, i, bytes, size); })) {
        return false;
      }
    }
    return true;
  };

  [&] {
    if (sendGlobal) {
      link.UIConfigure(kSendingSong, 1000, 50, 0);
      link.UIProgress(50, 0, "GLOBAL");
      r = link.SendGlobalDump(global.data(), kGlobalSize);
      if (LinkFailed(r)) return;
      std::memcpy(result.At(kGlobalOffset), global.data(), kGlobalSize);
      link.UIWait(1000);
    }
    static const char* const kProgramLabels[4] = {"PROGRAM A ", "PROGRAM B ", "PROGRAM C ", "PROGRAM D "};
    static const char* const kCombiLabels[3] = {"COMBI A ", "COMBI B ", "COMBI C "};
    if (!sendBanks(programBanks, programs, kProgramLabels, 4, eModeProgPlay,
                   [&](eBankID bank, int32_t i, const uint8_t* bytes, uint32_t size) {
                     return link.SendProgDump(bank, i, bytes, size, false);
                   }) ||
        !sendBanks(combiBanks, combis, kCombiLabels, 3, eModeCombiPlay,
                   [&](eBankID bank, int32_t i, const uint8_t* bytes, uint32_t size) {
                     return link.SendCombiDump(bank, i, bytes, size, false);
                   })) {
      return;
    }
    if (CountOf(songRecords, eSongRecord::kSend) > 0) {
      enter(eModeMulti);
      const auto set = [&](int32_t number, const uint8_t* bytes, uint32_t size) {
        return link.SendSongSetDump(number, bytes, size, mSongControl.data(),
                                    static_cast<uint32_t>(mSongControl.size()), MINIMUM_SEQEVENT,
                                    sizeof MINIMUM_SEQEVENT, false);
      };
      if (!sendGroup(songs, songRecords, "SEQ ", set)) return;
    }
    if (selectSong || plan.Compare(kCurrentSongTimbresOffset, kSongTimbreSetSize) == eSongRecord::kSend) {
      enter(eModeMulti);
      if (selectSong) {
        const uint8_t number = song.At(kSongSelectionOffset)[kSelectionProgram] & 0x7F;
        link.SendProgramChange(eBankA, number);
        Pause(100);
        result.At(kSongSelectionOffset)[kSelectionProgram] = number;
        std::memcpy(result.At(kCurrentSongTimbresOffset), result.Song(number % kSongCount), kSongTimbreSetSize);
      }
      if (plan.Compare(kCurrentSongTimbresOffset, kSongTimbreSetSize) == eSongRecord::kSend) {
        if (!sendCurrent(
                "CURRENT SONG", kCurrentSongTimbresOffset, kSongTimbreSetSize,
                [&](const uint8_t* bytes, uint32_t size) { return link.SendCurSongTimbreDump(bytes, size); })) {
          return;
        }
      }
    }
    if (selectProgram) {
      enter(eModeProgPlay);
      const uint8_t* selection = song.At(kProgramSelectionOffset);
      link.SendProgramChange(static_cast<eBankID>(selection[kSelectionBank]), selection[kSelectionProgram] & 0x7F);
      Pause(100);
      take(kProgramSelectionOffset, 2);
      // The instrument now plays the program the selection names: a stored
      // one as stored, a GM one as its placeholder, whose values it keeps.
      const eBankID bank = static_cast<eBankID>(selection[kSelectionBank]);
      if (!GMPlaceholder(result, result.At(kCurrentProgramOffset)) &&
          selection[kSelectionBank] < kUserProgramBankCount) {
        std::memcpy(result.At(kCurrentProgramOffset),
                    result.At(kProgramBankOffset + bank * kProgramBankSize +
                              (selection[kSelectionProgram] & 0x7F) * kProgramSize),
                    kProgramSize);
      }
    }
    // A GM program's placeholder is not sent: the selection brought it.
    if (plan.Compare(kCurrentProgramOffset, kProgramSize) == eSongRecord::kSend && KnowsCurrentProgram(song)) {
      enter(eModeProgPlay);
      if (!sendCurrent("CURRENT PROGRAM", kCurrentProgramOffset, kProgramSize,
                       [&](const uint8_t* bytes, uint32_t size) { return link.SendCurProgDump(bytes, size); })) {
        return;
      }
    }
    if (selectCombi) {
      enter(eModeCombiPlay);
      const uint8_t* selection = song.At(kCombiSelectionOffset);
      const uint8_t bank = selection[kSelectionBank];
      const uint8_t number = selection[kSelectionProgram] & 0x7F;
      link.SendProgramChange(static_cast<eBankID>(bank), number);
      Pause(100);
      take(kCombiSelectionOffset, 2);
      if (bank < kUserCombiBankCount) {
        std::memcpy(result.At(kCurrentCombiOffset),
                    result.At(kCombiBankOffset + bank * kCombiBankSize + number * kCombiSize), kCombiSize);
      }
    }
    if (plan.Compare(kCurrentCombiOffset, kCombiSize) == eSongRecord::kSend) {
      enter(eModeCombiPlay);
      if (!sendCurrent("CURRENT COMBINATION", kCurrentCombiOffset, kCombiSize,
                       [&](const uint8_t* bytes, uint32_t size) { return link.SendCurCombiDump(bytes, size); })) {
        return;
      }
    }
    static const char* const kKitLabels[2] = {"DRUMKIT INT ", "DRUMKIT USER "};
    for (int b = 0; b < 2; ++b) {
      const eBankID bank = static_cast<eBankID>(b);
      const int32_t first = b == 0 ? 0 : 32;
      // A bank whole, a kit by its number among all.
      if (!sendGroup(kitBanks[b], kits[b], kKitLabels[b], [&](int32_t i, const uint8_t* bytes, uint32_t size) {
            return i < 0 ? link.SendDrumkitDump(bank, -1, bytes, size, false)
                         : link.SendDrumkitDump(eBankNone, first + i, bytes, size, false);
          })) {
        return;
      }
    }
    sendGroup(patterns, patternRecords, "USER ARPEGGIO ", [&](int32_t i, const uint8_t* bytes, uint32_t size) {
      return link.SendArpPatternDump(i, bytes, size, false);
    });
  }();

  // The song's mode when it holds one of its own, else the instrument's back.
  if (!LinkFailed(r) && changeMode) {
    link.SendModeChange(song.Mode());
    result.Mode() = song.Mode();
    Pause(300);
  } else if (mode != 0xFF && mode != modeBefore) {
    link.SendModeChange(modeBefore);
    Pause(300);
  }
  return EndSend(activated, r);
}

}  // namespace Z52407
