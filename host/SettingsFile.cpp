/*
 * Turns a SaveData into its fixed record and back, and keeps that record in one file of the
 * configuration folder. Saving runs from WriteSettingsFile through EncodeSaveData, which fills a
 * zeroed buffer field by field; loading runs from ReadSettingsFile, which bounds the length, to
 * DecodeSaveData, which checks the fields and settles the version. Both directions share one table
 * of offsets, so a field can't move for one alone. Put32 and Get32 do no bounds check and rely on
 * a buffer of kSaveDataSize bytes. Refused input leaves as an exception whose message is worded
 * for the user.
 */
#include "host/SettingsFile.h"

#include "foundation/TQBException.h"
#include "host/KnobModes.h"
#include "platform/AtomicFile.h"
#include "platform/GroupedDigits.h"
#include "platform/PreferencesStore.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/stat.h>

namespace {

// Begins with a slash because SettingFilePath joins it straight to the folder.
constexpr char kFileName[] = "/TAVO pocketVERSAL Editor Preferences";

// Where each field lies in the record.
enum : size_t {
  // The offsets follow from the field sizes: 4 + 1,024 = 1,028, the 40 bytes of the format reach
  // 1,068, eight strings reach 9,260 and four 44-byte entries reach 9,436. Files already on disk
  // depend on them, so none may move.
  kTagAt = 0,
  kDeviceNameAt = 4,
  kFormatAt = 1028,
  kSourceNamesAt = 1068,  // name, then device name, for inputs 1-3 and the clock
  kEntriesAt = 9260,      // inputs 1-3, then the clock
  kBufferFrameSizeAt = 9436,
  kStartingChannelAt = 9440,
  kVersionAt = 9444,
  // A single byte; EncodeSaveData leaves the three after it at 0, and the next field starts at
  // 9,452.
  kAutoStopAt = 9448,
  kStopPercentageAt = 9452,
  kKnobModeAt = 9456,
  kClockSourceAt = 9460,
};
constexpr int kSourceCount = 4;  // three inputs and the clock
// A 'Vntc' file this long carries a version field worth reading.
constexpr size_t kOldTagVersionedSize = 9460;
// Output pairs beyond this are more channels than any device has.
constexpr int32_t kLargestStartingChannel = 1022;

// Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01. The
// caller answers for at + 4 lying within the buffer.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value = 0;
  // Widened before the shift: a byte of 0x80 or more, promoted only to int, would be shifted into
  // the sign bit.
  for (int i = 0; i < 4; ++i) value |= uint32_t(bytes[at + i]) << (8 * i);
  return value;
}

void PutString(std::vector<uint8_t>& bytes, size_t at, const std::string& text) {
  // Keeps the field's last byte free. No terminator is written here: it is the zero already in the
  // buffer, so the field must not have been filled before.
  const size_t length = std::min(text.size(), kSaveDataStringSize - 1);
  std::memcpy(bytes.data() + at, text.data(), length);
}

// Refuses a field whose terminator is missing rather than reading past it.
std::string GetString(const std::vector<uint8_t>& bytes, size_t at) {
  const auto* begin = reinterpret_cast<const char*>(bytes.data() + at);
  // Bounded by the field, so the search for the terminator can't run on into the next one; a
  // result of the full 1,024 means that there is none.
  const size_t length = strnlen(begin, kSaveDataStringSize);
  if (length == kSaveDataStringSize)
    throw TQBIfNotException("strnlen(field, 1024) < 1024",
                            ("a name in it runs past its " + platform::GroupedDigits(kSaveDataStringSize) + " bytes")
                                .c_str());
  return std::string(begin, length);
}

// The expression names the check; why says it in words, for the user.
void Check(bool condition, const char* expression, const std::string& why) {
  if (!condition) throw TQBIfNotException(expression, why.c_str());
}

// "its <what> is <value>, <where>".
std::string Is(const char* what, int64_t value, const std::string& where) {
  return std::string("its ") + what + " is " + platform::GroupedDigits(value) + ", " + where;
}

// The sample rate goes in as the bit pattern of its double, low half first, so it comes back
// exactly; eight 32-bit words follow from offset 8, which makes 8 + 32 = 40 bytes.
void PutFormat(std::vector<uint8_t>& bytes, const platform::SAudioFormat& format) {
  uint64_t rate;
  std::memcpy(&rate, &format.sampleRate, sizeof rate);
  Put32(bytes, kFormatAt, static_cast<uint32_t>(rate));
  Put32(bytes, kFormatAt + 4, static_cast<uint32_t>(rate >> 32));
  const uint32_t words[] = {format.formatId,      format.formatFlags,     format.bytesPerPacket,
                            format.framesPerPacket, format.bytesPerFrame, format.channelsPerFrame,
                            format.bitsPerChannel,  format.reserved};
  for (size_t i = 0; i < 8; ++i) Put32(bytes, kFormatAt + 8 + 4 * i, words[i]);
}

platform::SAudioFormat GetFormat(const std::vector<uint8_t>& bytes) {
  platform::SAudioFormat format;
  const uint64_t rate = Get32(bytes, kFormatAt) | uint64_t(Get32(bytes, kFormatAt + 4)) << 32;
  std::memcpy(&format.sampleRate, &rate, sizeof rate);
  // The order of these fields must match the one in PutFormat; a swap in one of the two would go
  // unnoticed, as the words themselves are not checked.
  uint32_t* words[] = {&format.formatId,       &format.formatFlags,   &format.bytesPerPacket,
                       &format.framesPerPacket, &format.bytesPerFrame, &format.channelsPerFrame,
                       &format.bitsPerChannel,  &format.reserved};
  for (size_t i = 0; i < 8; ++i) *words[i] = Get32(bytes, kFormatAt + 8 + 4 * i);
  // A damaged bit pattern can be a NaN or an infinity, which isfinite turns away. 0 is accepted,
  // since a format that takes any rate reads 0.
  Check(std::isfinite(format.sampleRate) && format.sampleRate >= 0, "0 <= format.mSampleRate",
        "its sample rate is no number of 0 or more");
  return format;
}

// The entry's three text fields are pointers in memory and stored as 0.
void PutEntry(std::vector<uint8_t>& bytes, size_t at, const MidiEntry& entry) {
  // Bytes 0 to 11 of the entry, where the text pointers lie, and 13 to 15 after the mark are left
  // at the buffer's zeros.
  bytes[at + 12] = entry.exclusive;
  Put32(bytes, at + 16, static_cast<uint32_t>(entry.kind));
  Put32(bytes, at + 20, static_cast<uint32_t>(entry.number));
  Put32(bytes, at + 24, static_cast<uint32_t>(entry.endpointCount));
  Put32(bytes, at + 28, entry.uniqueID);
  Put32(bytes, at + 32, entry.endpoint);
  Put32(bytes, at + 36, entry.uniqueID2);
  Put32(bytes, at + 40, entry.endpoint2);
}

MidiEntry GetEntry(const std::vector<uint8_t>& bytes, size_t at) {
  MidiEntry entry;
  entry.exclusive = bytes[at + 12];
  entry.kind = static_cast<int32_t>(Get32(bytes, at + 16));
  entry.number = static_cast<int32_t>(Get32(bytes, at + 20));
  entry.endpointCount = static_cast<int32_t>(Get32(bytes, at + 24));
  entry.uniqueID = Get32(bytes, at + 28);
  entry.endpoint = Get32(bytes, at + 32);
  entry.uniqueID2 = Get32(bytes, at + 36);
  entry.endpoint2 = Get32(bytes, at + 40);
  Check(entry.exclusive <= 1, "entry.exclusive <= 1", Is("MIDI source's exclusive mark", entry.exclusive, "not 0 or 1"));
  Check(entry.endpointCount >= 0 && entry.endpointCount <= 2, "0 <= entry.endpointCount <= 2",
        Is("MIDI source's endpoint count", entry.endpointCount, "outside 0 to 2"));
  return entry;
}

// Lets one loop over kSourceCount handle the inputs (0 to 2) and the clock (3), in the order in
// which the file stores them.
SaveDataSource& SourceAt(SaveData& data, int index) { return index < 3 ? data.inputs[index] : data.clock; }
const SaveDataSource& SourceAt(const SaveData& data, int index) {
  return index < 3 ? data.inputs[index] : data.clock;
}

// An error of 0 gives no text, because strerror(0) would name a success as the reason for a
// failure.
std::string ReasonOf(int error) { return error != 0 ? std::strerror(error) : std::string(); }

}  // namespace

// The zeroed buffer does part of the work: it supplies the string terminators, the unused bytes
// and the entries' text fields. The same values therefore give the same bytes.
std::vector<uint8_t> EncodeSaveData(const SaveData& data) {
  std::vector<uint8_t> bytes(kSaveDataSize, 0);
  Put32(bytes, kTagAt, data.tag);
  PutString(bytes, kDeviceNameAt, data.deviceName);
  PutFormat(bytes, data.format);
  for (int i = 0; i < kSourceCount; ++i) {
    const SaveDataSource& source = SourceAt(data, i);
    // Each source takes two string fields. For the clock, i = 3, the name lies at 1,068 + 6 x
    // 1,024 = 7,212 and the device name at 8,236, ending at 9,260 where the entries begin.
    PutString(bytes, kSourceNamesAt + 2 * i * kSaveDataStringSize, source.name);
    PutString(bytes, kSourceNamesAt + (2 * i + 1) * kSaveDataStringSize, source.deviceName);
    PutEntry(bytes, kEntriesAt + i * kSaveDataEntrySize, source.entry);
  }
  Put32(bytes, kBufferFrameSizeAt, static_cast<uint32_t>(data.bufferFrameSize));
  Put32(bytes, kStartingChannelAt, static_cast<uint32_t>(data.startingChannel));
  Put32(bytes, kVersionAt, static_cast<uint32_t>(data.version));
  bytes[kAutoStopAt] = data.autoStop ? 1 : 0;
  Put32(bytes, kStopPercentageAt, static_cast<uint32_t>(data.stopPercentage));
  Put32(bytes, kKnobModeAt, static_cast<uint32_t>(data.knobMode));
  Put32(bytes, kClockSourceAt, data.clockSourceID);
  return bytes;
}

// Fills a local record and throws at the first bad field, so a caller gets either a checked record
// or nothing. The length matters as well as the contents, as it helps to decide the version.
SaveData DecodeSaveData(const std::vector<uint8_t>& read) {
  const size_t readLength = std::min(read.size(), kSaveDataSize);
  Check(readLength >= kSaveDataShortestSize, "readLength >= (int)sizeof(SaveData)",
        "it holds " + platform::GroupedDigits(static_cast<int64_t>(readLength)) + " bytes, fewer than the " +
            platform::GroupedDigits(kSaveDataShortestSize) + " of its shortest form");
  // What the file does not hold counts as zero.
  std::vector<uint8_t> bytes(kSaveDataSize, 0);
  // Padding to full size lets the fixed offsets be read from a short file too: one of 9,444 bytes
  // ends just before the version, and what follows reads as 0.
  std::copy(read.begin(), read.begin() + static_cast<std::ptrdiff_t>(readLength), bytes.begin());

  SaveData data;
  data.tag = Get32(bytes, kTagAt);
  data.deviceName = GetString(bytes, kDeviceNameAt);
  data.format = GetFormat(bytes);
  for (int i = 0; i < kSourceCount; ++i) {
    SaveDataSource& source = SourceAt(data, i);
    source.name = GetString(bytes, kSourceNamesAt + 2 * i * kSaveDataStringSize);
    source.deviceName = GetString(bytes, kSourceNamesAt + (2 * i + 1) * kSaveDataStringSize);
    source.entry = GetEntry(bytes, kEntriesAt + i * kSaveDataEntrySize);
  }
  // The cast keeps the bits, so a stored 0xFFFFFFFF becomes -1 and is caught by the lower bound.
  data.bufferFrameSize = static_cast<int32_t>(Get32(bytes, kBufferFrameSizeAt));
  Check(data.bufferFrameSize >= 0 && data.bufferFrameSize <= kSaveDataLargestBufferFrameSize,
        "0 <= bufferFrameSize <= 8192", Is("buffer size", data.bufferFrameSize,
           "outside 0 to " + platform::GroupedDigits(kSaveDataLargestBufferFrameSize) + " frames"));
  // Checked at both ends: a negative channel would be written before the
  // output map.
  data.startingChannel = static_cast<int32_t>(Get32(bytes, kStartingChannelAt));
  Check(data.startingChannel >= 0 && data.startingChannel <= kLargestStartingChannel &&
            data.startingChannel % 2 == 0,
        "0 <= startingChannel <= 1022 && startingChannel % 2 == 0",
        Is("first output channel", data.startingChannel, "not an even number from 0 to 1,022"));

  // The length decides before the field does. An old-tag file of 9,456 bytes counts as version 1
  // whatever lies at the version's place, while one of 9,460 has its field read; with another tag,
  // the field is read from 9,448 bytes on.
  if (data.tag == kSaveDataOldTag && readLength < kOldTagVersionedSize) {
    data.version = 1;
  } else if (readLength < kVersionAt + 4) {
    data.version = 0;  // too short to say: read as the first version
  } else {
    data.version = static_cast<int32_t>(Get32(bytes, kVersionAt));
    Check(data.version >= 1 && data.version <= kSaveDataVersion, "1 <= version <= 3",
          Is("version", data.version, "where this program knows 1 to 3"));
  }

  // Set before the version is looked at, so that bytes lying at these places in an older file are
  // never taken for settings.
  data.autoStop = false;
  data.stopPercentage = 100;
  data.knobMode = kKnobModeDefault;
  data.clockSourceID = 0;
  if (data.version >= 2) {
    // Tested on the raw byte, before it becomes a bool and the difference between 1 and, say, 7 is
    // lost.
    Check(bytes[kAutoStopAt] <= 1, "autoStop <= 1", Is("auto-stop mark", bytes[kAutoStopAt], "not 0 or 1"));
    data.autoStop = bytes[kAutoStopAt] == 1;
    data.stopPercentage = static_cast<int32_t>(Get32(bytes, kStopPercentageAt));
    Check(data.stopPercentage >= 0 && data.stopPercentage <= 100, "0 <= stopCPUUsage <= 100",
          Is("stop percentage", data.stopPercentage, "outside 0 to 100"));
    data.knobMode = static_cast<int32_t>(Get32(bytes, kKnobModeAt));
    Check(data.knobMode >= 0 && data.knobMode < kKnobModeCount, "0 <= knobMode < kKnobModeCount",
          Is("knob mode", data.knobMode, "outside 0 to " + platform::GroupedDigits(kKnobModeCount - 1)));
  }
  // A version 2 record keeps the 0 set above, even when its file is long enough to hold this
  // field.
  if (data.version >= 3) data.clockSourceID = Get32(bytes, kClockSourceAt);
  return data;
}

std::string SettingFilePath() {
  const std::string folder = platform::PreferencesFolder();
  if (folder.empty()) throw TQBNullException("*cfPrefsDirURL", nullptr);
  std::string path = folder + kFileName;
  // Up to 256 bytes pass, which with the terminator just fill the 257-byte buffer of
  // getSettingFilePath.
  if (path.size() > kSettingFilePathMax) throw TQBIfNotException("fileURLString.length() <= MAXPATHLEN", nullptr);
  return path;
}

void getSettingFilePath(char* path) {
  const std::string found = SettingFilePath();
  // The extra byte is the terminator that c_str() guarantees.
  std::memcpy(path, found.c_str(), found.size() + 1);
}

SaveData ReadSettingsFile() {
  const std::string path = SettingFilePath();
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TQBNullException("fp", ReasonOf(errno).c_str());
  std::vector<uint8_t> bytes(kSaveDataSize);
  // A file shorter than the buffer puts the stream into its failed state, which is expected here;
  // gcount still tells how many bytes arrived.
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const auto readLength = static_cast<size_t>(in.gcount());
  if (readLength < 4)
    throw TQBIfNotException("readUnit == 1",
                            ("it holds " + platform::GroupedDigits(static_cast<int64_t>(readLength)) +
                             " bytes, too few for its tag")
                                .c_str());
  // Cut to the true length, since DecodeSaveData judges the shortest form and the version by it;
  // the buffer's spare zeros would otherwise count as read.
  bytes.resize(readLength);
  // Bytes after the longest form are no part of it: a file that has them
  // was written by something else, or damaged.
  if (in.peek() != std::char_traits<char>::eof()) {
    in.clear();
    // The size is looked up only to word the message: a file of 9,470 bytes is said to hold 6 more
    // than the longest form.
    in.seekg(0, std::ios::end);
    const auto size = static_cast<uint64_t>(in.tellg());
    throw TQBIfNotException("feof(fp)", ("it holds " + platform::GroupedDigits(size) + " bytes, " +
                                         platform::GroupedDigits(size - kSaveDataSize) + " more than the " +
                                         platform::GroupedDigits(kSaveDataSize) + " of its longest form")
                                            .c_str());
  }
  return DecodeSaveData(bytes);
}

// The error code form of copy_file reports a failed copy through the empty result instead of
// throwing, but SettingFilePath may still throw. An earlier copy of the same name is replaced.
std::string KeepDamagedSettingsFile() {
  const std::string path = SettingFilePath();
  const std::string copy = path + ".damaged";
  std::error_code error;
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, error);
  return error ? std::string() : copy;
}

void WriteSettingsFile(const SaveData& data) {
  const std::string path = SettingFilePath();
  // The configuration folder of a fresh account may not exist yet.
  const std::string folder = path.substr(0, path.rfind('/'));
  // Makes the parents from the top down: for "/home/u/.config" first "/home", then "/home/u", and
  // the folder itself after the loop. Starting at 1 skips the leading slash. Results are ignored,
  // because a folder that exists also makes mkdir fail; one that is really missing shows when the
  // file is written.
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  mkdir(folder.c_str(), 0700);
  const std::vector<uint8_t> bytes = EncodeSaveData(data);
  // mkdir on an existing folder leaves its own error behind, which would otherwise be given as the
  // reason if the write fails without setting one.
  errno = 0;
  const bool written = platform::WriteFileAtomically(
      path,
      [&bytes](std::ostream& out) {
        // A false result tells the writer that the bytes did not all go out, and the save then
        // ends in the exception below.
        return bool(out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())));
      },
      platform::NewFileAccess::kUserOnly);
  if (!written) throw TQBNullException("fp", ReasonOf(errno).c_str());
}
