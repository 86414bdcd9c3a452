#pragma once
// The standalone program's settings file: one record of 9,464 bytes in the
// user's configuration folder, little-endian, with strings NUL-terminated
// in fixed fields of 1,024 bytes. It keeps the output device and its
// format, the three MIDI inputs and the clock-sync source (by names and by
// their 44-byte entries), the buffer size, the output pair, the auto-stop,
// the knob mode and the device's clock source.
//
// Reading checks the whole record before anyone uses it: a short file, a
// string without its terminator inside its field or a value outside what
// the program ever writes is refused with TQBIfNotException, and the file
// is left as it is. Writing replaces the file whole (temporary file, then
// rename), so a failed or killed save leaves the old file or the new one.

#include "host/MidiEntry.h"
#include "platform/AudioFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kSaveDataSize = 9464;
// Files of the first version end after the starting channel.
constexpr size_t kSaveDataShortestSize = 9444;
constexpr size_t kSaveDataStringSize = 1024;
constexpr size_t kSaveDataEntrySize = 44;
constexpr int32_t kSaveDataVersion = 3;
// 'VntC' as a 32-bit integer; on disk its bytes read "CtnV". Older
// versions wrote 'Vntc'.
constexpr uint32_t kSaveDataTag = platform::FourCharCode("VntC");
constexpr uint32_t kSaveDataOldTag = platform::FourCharCode("Vntc");
// The largest buffer the device layer offers.
constexpr int32_t kSaveDataLargestBufferFrameSize = 8192;
// A path longer than this is refused, as the system's path limit was.
constexpr size_t kSettingFilePathMax = 256;

// One MIDI source as stored: its names and its entry (whose texts are empty
// when read: the file keeps them as 0).
struct SaveDataSource {
  std::string name;
  std::string deviceName;
  MidiEntry entry;
};

// The record as values. A record read back carries the values in force:
// for version 1 (and a file too short to hold a version) auto-stop off at
// 100 % and the default knob mode, before version 3 clock source 0.
struct SaveData {
  uint32_t tag = kSaveDataTag;
  std::string deviceName;
  platform::SAudioFormat format;
  SaveDataSource inputs[3];
  SaveDataSource clock;
  int32_t bufferFrameSize = 0;
  int32_t startingChannel = 0;
  int32_t version = kSaveDataVersion;
  bool autoStop = false;
  int32_t stopPercentage = 100;
  int32_t knobMode = 2;
  uint32_t clockSourceID = 0;
};

// The 9,464 bytes of a record; strings longer than their field are cut to
// 1,023 bytes.
std::vector<uint8_t> EncodeSaveData(const SaveData& data);
// The record in bytes (at most the first 9,464 count). Throws
// TQBIfNotException for fewer than 9,444 bytes or a damaged field.
SaveData DecodeSaveData(const std::vector<uint8_t>& bytes);

// The file's path: $XDG_CONFIG_HOME (else ~/.config) and
// "/TAVO pocketVERSAL Editor Preferences". Throws TQBNullException when
// there is no configuration folder, TQBIfNotException when the path is
// longer than 256 bytes.
std::string SettingFilePath();
// The same into a buffer of 257 bytes.
void getSettingFilePath(char* path);

// Throws TQBNullException for "fp" (with the system's reason) when the file
// cannot be read or written, TQBIfNotException for "readUnit == 1" when it
// holds no tag and as DecodeSaveData does.
// The refusals carry, as their message, why in words ("its knob mode is 7,
// outside 0 to 2").
SaveData ReadSettingsFile();
void WriteSettingsFile(const SaveData& data);
// Copies the file as it stands to the same path with ".damaged" added, so
// that a later save does not take what it held; the copy's path, or empty
// when it could not be made.
std::string KeepDamagedSettingsFile();
