/*
 * Pins the settings record's byte layout, its version rules, its range checks and the handling of
 * its file on disk. Most tests encode the record built by FullRecord, patch or cut the bytes at
 * fixed offsets, then decode them and compare either the fields or the text of the exception. The
 * file tests write and read through the path derived from the environment, so each redirects the
 * configuration folder before touching the disk. A change to the layout means changing the literal
 * offsets throughout.
 */
#include "host/SettingsFile.h"

#include "foundation/TQBException.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempConfigFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each byte is widened to unsigned before the shift, since a promoted int shifted by 24 could
// reach the sign bit. The caller must leave four bytes from the offset on.
uint32_t At32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= uint32_t(bytes[at + i]) << (8 * i);
  return value;
}

// Low byte first: uint32_t(-2) at 9440 becomes FE FF FF FF, which is how the tests plant negative
// values.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Reads up to the first zero byte, so the field must be terminated.
std::string StringAt(const std::vector<uint8_t>& bytes, size_t at) {
  return std::string(reinterpret_cast<const char*>(bytes.data() + at));
}

// Turns an exception into its text, with "" for a call that went through, so accepted and refused
// cases share one comparison. Other exception types pass through and fail the test.
std::string Refusal(const std::function<void()>& call) {
  try {
    call();
  } catch (const TQBException& e) {
    return e.what();
  }
  return "";
}

MidiEntry Entry(uint32_t uniqueID, platform::MidiRef endpoint, int32_t number) {
  MidiEntry entry;
  entry.text = "Dev Port";  // texts are never stored
  entry.name = "Port";
  entry.deviceName = "Dev";
  entry.hasDeviceName = true;
  entry.kind = 4;
  entry.number = number;
  entry.endpointCount = 1;
  entry.uniqueID = uniqueID;
  entry.endpoint = endpoint;
  return entry;
}

// Values differ from what older versions fall back to (85 against 100, knob mode 1 against 2,
// auto-stop on against off), so a field that was not read shows. Input index 1 stays default to
// cover an empty slot, and the version is left to its default.
SaveData FullRecord() {
  SaveData data;
  data.deviceName = "Null Output";
  // The numbers agree with each other: 4 channels of 16 bits make 8 bytes per frame, and one frame
  // per packet makes 8 bytes per packet.
  data.format = {48000.0, platform::kAudioFormatLinearPCM, 0xC, 8, 1, 8, 4, 16, 0};
  data.inputs[0] = {"Keys", "Keyboard", Entry(0x1111, 21, 0)};
  data.inputs[2] = {"Pad", "", Entry(0x3333, 23, 5)};
  data.clock = {"Clock", "Box", Entry(0x4444, 24, 0)};
  data.bufferFrameSize = 512;
  data.startingChannel = 4;
  data.autoStop = true;
  data.stopPercentage = 85;
  data.knobMode = 1;
  data.clockSourceID = 0xABCD;
  return data;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The stream closes on return, so the bytes are in the file before the next read.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(SettingsFileTest, EveryFieldLiesAtItsOffsetLittleEndian) {
  const std::vector<uint8_t> bytes = EncodeSaveData(FullRecord());
  ASSERT_EQ(bytes.size(), 9464u);
  // The tag is a number stored low byte first, so "VntC" appears reversed, as the characters C, t,
  // n, V.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x43, 0x74, 0x6E, 0x56}));
  EXPECT_EQ(StringAt(bytes, 4), "Null Output");
  // Copied out because 1028 is not a multiple of 8: the double follows the 4-byte tag and the
  // 1024-byte name without padding, so reading it in place would be misaligned.
  double rate;
  std::memcpy(&rate, bytes.data() + 1028, 8);
  EXPECT_EQ(rate, 48000.0);
  EXPECT_EQ(At32(bytes, 1036), platform::kAudioFormatLinearPCM);
  EXPECT_EQ(At32(bytes, 1056), 4u);  // channels per frame
  // Each input takes 2048 bytes, a name and a device name of 1024 each. Input index 2 is therefore
  // at 1068 + 2 * 2048 = 5164, and the clock follows the three inputs at 7212.
  EXPECT_EQ(StringAt(bytes, 1068), "Keys");
  EXPECT_EQ(StringAt(bytes, 2092), "Keyboard");
  EXPECT_EQ(StringAt(bytes, 3116), "");
  EXPECT_EQ(StringAt(bytes, 5164), "Pad");
  EXPECT_EQ(StringAt(bytes, 7212), "Clock");
  EXPECT_EQ(StringAt(bytes, 8236), "Box");
  // Entry of input 1: the three text pointers are stored as 0.
  EXPECT_EQ(At32(bytes, 9260), 0u);
  EXPECT_EQ(At32(bytes, 9264), 0u);
  EXPECT_EQ(At32(bytes, 9268), 0u);
  // Entries are 44 bytes each from 9260, the clock's being the fourth: 9260 + 3 * 44 = 9392.
  // Within one, the kind is at 16, the number at 20, the endpoint count at 24, the unique ID at 28
  // and the endpoint at 32.
  EXPECT_EQ(At32(bytes, 9260 + 16), 4u);
  EXPECT_EQ(At32(bytes, 9260 + 24), 1u);
  EXPECT_EQ(At32(bytes, 9260 + 28), 0x1111u);
  EXPECT_EQ(At32(bytes, 9260 + 32), 21u);
  EXPECT_EQ(At32(bytes, 9348 + 20), 5u);  // input 3's number
  EXPECT_EQ(At32(bytes, 9392 + 28), 0x4444u);
  EXPECT_EQ(At32(bytes, 9436), 512u);
  EXPECT_EQ(At32(bytes, 9440), 4u);
  EXPECT_EQ(At32(bytes, 9444), 3u);
  EXPECT_EQ(bytes[9448], 1);
  // The OR is 0 only if all three are; they pad the one-byte flag so that the percentage starts at
  // 9452.
  EXPECT_EQ(bytes[9449] | bytes[9450] | bytes[9451], 0);
  EXPECT_EQ(At32(bytes, 9452), 85u);
  EXPECT_EQ(At32(bytes, 9456), 1u);
  EXPECT_EQ(At32(bytes, 9460), 0xABCDu);
}

TEST(SettingsFileTest, ARecordReadsBackAsWritten) {
  const SaveData read = DecodeSaveData(EncodeSaveData(FullRecord()));
  EXPECT_EQ(read.tag, kSaveDataTag);
  EXPECT_EQ(read.deviceName, "Null Output");
  EXPECT_EQ(read.format.sampleRate, 48000.0);
  EXPECT_EQ(read.format.bitsPerChannel, 16u);
  EXPECT_EQ(read.inputs[0].name, "Keys");
  EXPECT_EQ(read.inputs[0].deviceName, "Keyboard");
  EXPECT_EQ(read.inputs[0].entry.uniqueID, 0x1111u);
  EXPECT_EQ(read.inputs[0].entry.endpoint, 21u);
  // The entry had a text when encoded, but its pointer was stored as 0, so it comes back empty.
  EXPECT_EQ(read.inputs[0].entry.text, "");
  EXPECT_EQ(read.inputs[1].name, "");
  EXPECT_EQ(read.inputs[2].entry.number, 5);
  EXPECT_EQ(read.clock.deviceName, "Box");
  EXPECT_EQ(read.bufferFrameSize, 512);
  EXPECT_EQ(read.startingChannel, 4);
  EXPECT_EQ(read.version, 3);
  EXPECT_TRUE(read.autoStop);
  EXPECT_EQ(read.stopPercentage, 85);
  EXPECT_EQ(read.knobMode, 1);
  EXPECT_EQ(read.clockSourceID, 0xABCDu);
}

// The field has 1024 bytes and the last must stay zero, which leaves 1023 characters; a name
// filling all of them would be refused on decoding.
TEST(SettingsFileTest, ALongNameIsCutToItsField) {
  SaveData data;
  data.deviceName = std::string(1500, 'x');
  EXPECT_EQ(DecodeSaveData(EncodeSaveData(data)).deviceName, std::string(1023, 'x'));
}

// What the version field and the length say, for both tags.
TEST(SettingsFileTest, TheVersionFollowsTagAndLength) {
  struct Case {
    const char* tag;
    size_t length;
    uint32_t versionField;
    int32_t version;
  };
  // 9444 bytes end just before the version field, 9460 just before the clock source, and 9464 is
  // the whole record. The version decoded can thus differ from the field: a "Vntc" record of 9459
  // bytes that says 3 is read as 1.
  const Case cases[] = {
      {"Vntc", 9444, 3, 1},  // the first version's length
      {"Vntc", 9459, 3, 1},  // one below the length that holds the version
      {"Vntc", 9460, 2, 2},
      {"Vntc", 9464, 3, 3},
      {"VntC", 9444, 3, 0},  // too short to hold a version: read as the first
      {"VntC", 9460, 2, 2},  // the second version has no clock source
      {"VntC", 9464, 1, 1},
  };
  for (const Case& c : cases) {
    SaveData data = FullRecord();
    // Comparing with a std::string compares characters, not the addresses of two literals.
    data.tag = platform::FourCharCode(c.tag == std::string("Vntc") ? "Vntc" : "VntC");
    std::vector<uint8_t> bytes = EncodeSaveData(data);
    // Patched before the cut, because at 9444 bytes the version field is no longer inside the
    // vector.
    Put32(bytes, 9444, c.versionField);
    bytes.resize(c.length);
    const SaveData read = DecodeSaveData(bytes);
    EXPECT_EQ(read.version, c.version) << c.tag << " " << c.length;
    // The defaults apply even where the bytes exist: the full-length "VntC" record marked 1 still
    // holds 85 and 1 but must give 100 and 2.
    if (c.version < 2) {
      EXPECT_FALSE(read.autoStop) << c.tag << " " << c.length;
      EXPECT_EQ(read.stopPercentage, 100) << c.tag << " " << c.length;
      EXPECT_EQ(read.knobMode, 2) << c.tag << " " << c.length;
    } else {
      EXPECT_TRUE(read.autoStop) << c.tag << " " << c.length;
      EXPECT_EQ(read.stopPercentage, 85) << c.tag << " " << c.length;
      EXPECT_EQ(read.knobMode, 1) << c.tag << " " << c.length;
    }
    EXPECT_EQ(read.clockSourceID, c.version == 3 ? 0xABCDu : 0u) << c.tag << " " << c.length;
    // The starting channel at 9440 lies below the shortest length, so every version carries it.
    EXPECT_EQ(read.startingChannel, 4) << c.tag << " " << c.length;
  }
}

// Each damage is refused with the check it failed; the limits are pinned
// from both sides.
TEST(SettingsFileTest, DamagedFieldsAreRefused) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* refusal;  // "" when the record is good
  };
  // Compared with the exception's whole text, so rewording a check breaks these.
  const char* kChannel = "(0 <= startingChannel <= 1022 && startingChannel % 2 == 0) is not";
  const char* kPercent = "(0 <= stopCPUUsage <= 100) is not";
  const char* kKnob = "(0 <= knobMode < kKnobModeCount) is not";
  const char* kVersion = "(1 <= version <= 3) is not";
  const char* kString = "(strnlen(field, 1024) < 1024) is not";
  // Channel 1 fails for being odd, 1024 for exceeding 1022. Filling 1023 bytes of a name leaves
  // its last byte to end the string, while 1024 leaves none. The NaN row overwrites only the upper
  // half of the double at 1028, giving an all-ones exponent and a nonzero fraction; NaN fails any
  // ordered comparison.
  const Case cases[] = {
      {"9,443 bytes", [](auto& b) { b.resize(9443); }, "(readLength >= (int)sizeof(SaveData)) is not"},
      {"channel -2", [](auto& b) { Put32(b, 9440, uint32_t(-2)); }, kChannel},
      {"channel 0", [](auto& b) { Put32(b, 9440, 0); }, ""},
      {"channel 1", [](auto& b) { Put32(b, 9440, 1); }, kChannel},
      {"channel 1022", [](auto& b) { Put32(b, 9440, 1022); }, ""},
      {"channel 1024", [](auto& b) { Put32(b, 9440, 1024); }, kChannel},
      {"version 0", [](auto& b) { Put32(b, 9444, 0); }, kVersion},
      {"version 4", [](auto& b) { Put32(b, 9444, 4); }, kVersion},
      {"percentage -1", [](auto& b) { Put32(b, 9452, uint32_t(-1)); }, kPercent},
      {"percentage 0", [](auto& b) { Put32(b, 9452, 0); }, ""},
      {"percentage 100", [](auto& b) { Put32(b, 9452, 100); }, ""},
      {"percentage 101", [](auto& b) { Put32(b, 9452, 101); }, kPercent},
      {"knob mode -1", [](auto& b) { Put32(b, 9456, uint32_t(-1)); }, kKnob},
      {"knob mode 2", [](auto& b) { Put32(b, 9456, 2); }, ""},
      {"knob mode 3", [](auto& b) { Put32(b, 9456, 3); }, kKnob},
      {"auto-stop 2", [](auto& b) { b[9448] = 2; }, "(autoStop <= 1) is not"},
      {"buffer -1", [](auto& b) { Put32(b, 9436, uint32_t(-1)); }, "(0 <= bufferFrameSize <= 8192) is not"},
      {"buffer 8192", [](auto& b) { Put32(b, 9436, 8192); }, ""},
      {"buffer 8193", [](auto& b) { Put32(b, 9436, 8193); }, "(0 <= bufferFrameSize <= 8192) is not"},
      {"device name without end", [](auto& b) { std::memset(b.data() + 4, 'a', 1024); }, kString},
      {"device name of 1023", [](auto& b) { std::memset(b.data() + 4, 'a', 1023); }, ""},
      {"clock device name without end", [](auto& b) { std::memset(b.data() + 8236, 'a', 1024); }, kString},
      {"sample rate NaN", [](auto& b) { Put32(b, 1032, 0x7FF80000); }, "(0 <= format.mSampleRate) is not"},
      {"exclusive 2", [](auto& b) { b[9260 + 12] = 2; }, "(entry.exclusive <= 1) is not"},
      {"endpoint count 3", [](auto& b) { Put32(b, 9304 + 24, 3); }, "(0 <= entry.endpointCount <= 2) is not"},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, so that one damage cannot hide behind another.
    std::vector<uint8_t> bytes = EncodeSaveData(FullRecord());
    c.damage(bytes);
    EXPECT_EQ(Refusal([&] { DecodeSaveData(bytes); }), c.refusal) << c.what;
  }
}

TEST(SettingsFileTest, ThePathLiesInTheConfigurationFolder) {
  testsupport::CTempConfigFolder config;
  EXPECT_EQ(SettingFilePath(), config.Path() + "/TAVO pocketVERSAL Editor Preferences");
  // One more than the limit, for the terminating zero.
  char path[kSettingFilePathMax + 1];
  getSettingFilePath(path);
  EXPECT_EQ(std::string(path), config.Path() + "/TAVO pocketVERSAL Editor Preferences");

  testsupport::CScopedEnvironment env;
  // Without XDG_CONFIG_HOME the path falls back to .config under HOME.
  env.Unset("XDG_CONFIG_HOME");
  env.Set("HOME", "/home/somebody");
  EXPECT_EQ(SettingFilePath(), "/home/somebody/.config/TAVO pocketVERSAL Editor Preferences");
}

TEST(SettingsFileTest, APathOver256BytesIsRefused) {
  const std::string name = "/TAVO pocketVERSAL Editor Preferences";  // 37 bytes
  testsupport::CScopedEnvironment env;
  for (size_t length : {255u, 256u, 257u}) {
    // Sized so the whole path has exactly the wanted length: for 256, a slash, 218 letters and the
    // 37 bytes of the name. The limit itself is accepted.
    env.Set("XDG_CONFIG_HOME", "/" + std::string(length - name.size() - 1, 'f'));
    EXPECT_EQ(Refusal([] { SettingFilePath(); }),
              length <= 256 ? "" : "(fileURLString.length() <= MAXPATHLEN) is not")
        << length;
  }
}

TEST(SettingsFileTest, TheFileIsWrittenAndReadWhole) {
  testsupport::CTempConfigFolder config;
  // Nothing has been saved in this folder yet, and a missing file is reported as an exception, not
  // as a default record.
  EXPECT_EQ(Refusal([] { ReadSettingsFile(); }), "fp is NULL");
  WriteSettingsFile(FullRecord());
  EXPECT_EQ(FileBytes(SettingFilePath()), EncodeSaveData(FullRecord()));
  EXPECT_EQ(ReadSettingsFile().stopPercentage, 85);
  // Too short even for the 4-byte tag, so the read itself is refused, with a different text from
  // the decoder's length check.
  WriteBytes(SettingFilePath(), {0x43, 0x74, 0x6E});
  EXPECT_EQ(Refusal([] { ReadSettingsFile(); }), "(readUnit == 1) is not");
}

TEST(SettingsFileTest, AFreshAccountGetsItsConfigurationFolder) {
  testsupport::CTempConfigFolder config;
  testsupport::CScopedEnvironment env;
  // Two levels below the temporary folder, so the save has to create both before it can write the
  // file.
  env.Set("XDG_CONFIG_HOME", config.Path() + "/new/config");
  WriteSettingsFile(FullRecord());
  EXPECT_EQ(ReadSettingsFile().deviceName, "Null Output");
}

TEST(SettingsFileTest, ASaveThatFailsMidwayLeavesTheOldFile) {
  testsupport::CTempConfigFolder config;
  SaveData old = FullRecord();
  // Differs from FullRecord's 85, so the final read tells which of the two records survived.
  old.stopPercentage = 42;
  WriteSettingsFile(old);
  const std::vector<uint8_t> before = FileBytes(SettingFilePath());
  {
    testsupport::CFileSizeLimit full(4096);  // the disk fills after 4 KiB of the new record
    // Without the limit in force the save would succeed and the test would prove nothing. The
    // record's 9464 bytes cannot fit in 4096, and the scope ends the limit before the file is
    // checked.
    ASSERT_TRUE(full.Applied());
    EXPECT_EQ(Refusal([] { WriteSettingsFile(FullRecord()); }), "fp is NULL");
  }
  EXPECT_EQ(FileBytes(SettingFilePath()), before);
  EXPECT_EQ(ReadSettingsFile().stopPercentage, 42);
}

TEST(SettingsFileTest, ARefusedFileStaysAsItIs) {
  testsupport::CTempConfigFolder config;
  std::vector<uint8_t> damaged = EncodeSaveData(FullRecord());
  Put32(damaged, 9440, uint32_t(-2));
  WriteBytes(SettingFilePath(), damaged);
  // Any refusal will do here, since the exact texts are pinned above; what matters is that the
  // failed read neither rewrites nor removes the file.
  EXPECT_NE(Refusal([] { ReadSettingsFile(); }), "");
  EXPECT_EQ(FileBytes(SettingFilePath()), damaged);
}

}  // namespace
