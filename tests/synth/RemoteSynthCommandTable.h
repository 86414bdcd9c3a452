/*
 * Runs table rows of commands against a remote-instrument object and compares what each leaves
 * behind. Commands owns the fixture and gives pointers into the object's image, while a Case holds
 * one command with its expected outcome. RunCase lets the row arrange, takes a snapshot, executes
 * the command, waits for the instrument's messages and compares them as the words Describe makes
 * of them. Rows run on the same Commands share its image, protection and instrument, so the order
 * of a table matters.
 */
#pragma once
// A table of command cases for the remote-instrument object with the
// simulated instrument: each case runs one numbered command and checks its
// result, what it reports, the messages the instrument receives (described
// in short words) and what it does to the image.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "midilink/SysExMessages.h"
#include "synth/RemoteSynthCommands.h"
#include "tests/synth/RemoteSynthFixture.h"

namespace commandtable {

using namespace Z52407;
using namespace Z52407::layout;

using Bytes = std::vector<uint8_t>;
// RunCase puts this in err first, so a command that writes 0 can be told from one that writes
// nothing.
inline constexpr uint32_t kUntouched = 0x5A5A5A5A;
inline constexpr uint32_t kNotConnected = 0x80000001;

inline std::string TypeName(uint8_t type) {
  switch (type) {
    case kDumpProgram: return "prog";
    case kDumpCombi: return "combi";
    case kDumpSongTimbre: return "songtimbre";
    case kDumpGlobal: return "global";
    case kDumpDrumkit: return "kit";
    case kDumpSongControl: return "songctrl";
    case kDumpSongEvent: return "songevent";
    case kDumpProgramBank: return "progbank";
    case kDumpCombiBank: return "combibank";
    case kDumpDrumkitBank: return "kitbank";
    case kDumpArpPattern: return "pattern";
    case kDumpArpPatternAll: return "patterns";
    default: return "type" + std::to_string(type);
  }
}

// Indexed by the parsed kind modulo 3, so the order must stay program, combination, song.
inline const char* const kCurName[] = {"prog", "combi", "song"};

// One message as the instrument received it; empty for channel messages.
inline std::string Describe(const Bytes& m) {
  const auto* b = m.data();
  const auto n = static_cast<uint32_t>(m.size());
  if (m == BuildGMSystemOn()) return "gm on";
  // Messages that are not the instrument's own come back empty and RunCase drops them; GM on is
  // matched before this because it is a universal message.
  if (!IsInstrumentMessage(b, n, 0)) return "";
  SDumpAddress a;
  uint8_t x = 0, y = 0, z = 0;
  int32_t id = 0, value = 0;
  switch (b[6]) {
    case kSXDump:
    case kSXDumpRequest:
      // A dump and its request are read by the same parser: bank 0, index 3 of the programs
      // becomes "dump prog 0 3" or "req prog 0 3".
      ParseDumpAddress(b, n, 0, &a);
      return std::string(b[6] == kSXDump ? "dump " : "req ") + TypeName(a.type) + " " +
             std::to_string(a.bank) + " " + std::to_string(a.index);
    case kSXCurDump:
    case kSXCurDumpRequest:
      ParseCurBuffer(b, n, 0, &x);
      return std::string(b[6] == kSXCurDump ? "cur " : "req cur ") + kCurName[x % 3];
    case kSXStoreRequest: ParseStoreRequest(b, n, 0, &x, &y); return "store " + std::to_string(x);
    case kSXWriteRequest:
      ParseWriteRequest(b, n, 0, &x, &y, &z);
      return std::string("write ") + (x == 0 ? "prog " : "combi ") + std::to_string(y) + " " + std::to_string(z);
    case kSXModeChange: ParseModeChange(b, n, 0, &x); return "mode " + std::to_string(x);
    case kSXParamChange:
      ParseParamChange(b, n, 0, &x, &id, &value);
      return "param " + std::to_string(id) + "=" + std::to_string(value);
    default: return "function " + std::to_string(b[6]);
  }
}

inline std::string Text(const uint8_t* p, uint32_t n) { return std::string(reinterpret_cast<const char*>(p), n); }
inline Bytes Range(const uint8_t* p, uint32_t n) { return Bytes(p, p + n); }

class Commands {
public:
  // Must stay ahead of synth and image: they are references reached through it, and members are
  // initialised in the order declared.
  RemoteSynthFixture f;
  CTestRemoteSynth& synth = *f.synth;
  CHUNK_REMOTESYNTH& image = synth.Image();

  explicit Commands(bool connect = true) : f(connect) {
    if (connect) {
      EXPECT_TRUE(synth.Connect(false, false));
      platform::RunPending();
    }
  }
  CSimulatedInstrument& inst() { return *f.instrument; }

  uint8_t* Program() { return image.At(kCurrentProgramOffset); }
  uint8_t* Combi() { return image.At(kCurrentCombiOffset); }
  uint8_t* CurSong() { return image.At(kCurrentSongTimbresOffset); }
  uint8_t* Global() { return image.At(kGlobalOffset); }
  uint8_t* Stored(int32_t bank, int32_t i) {
    return image.At(kProgramBankOffset + bank * kProgramBankSize + i * kProgramSize);
  }
  uint8_t* StoredCombi(int32_t bank, int32_t i) {
    return image.At(kCombiBankOffset + bank * layout::kCombiBankSize + i * kCombiSize);
  }
  uint8_t* Kit(int32_t k) { return image.At(kDrumKitOffset + k * kDrumKitSize); }
  // Patterns 0 to 4 are presets without a place in the image, so 5 sits at the offset and 644 lies
  // 639 patterns further.
  uint8_t* Pattern(int32_t p) { return image.At(kArpPatternOffset + (p - 5) * kArpPatternSize); }
  uint8_t* Step(int32_t p, int32_t s) { return Pattern(p) + 40 + 8 * s; }
  uint8_t* Key(int32_t kit, int32_t key) { return Kit(kit) + 24 + 68 * key; }
  // A recognisable pattern in n bytes.
  static void Fill(uint8_t* p, uint32_t n, uint8_t seed) {
    // The sum wraps at 256: seed 11 gives 11, 18, 25 and reaches 0 at byte 35. Two different seeds
    // differ in each byte.
    for (uint32_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(seed + i * 7);
  }
  void SoundMode(eMode mode) { synth.PutMode(mode); }
  void Protect(int32_t id, int32_t on) { synth.GetGlobal()->PutParamIEx(id, on, 0, eChgSourceEditor); }
  int32_t Assign(int32_t i) { return synth.GetGlobal()->GetParamI(static_cast<int32_t>(0x8000051Du) + i); }
};

// Whether the progress window showed a text holding this caption.
inline bool Showed(Commands& t, const std::string& caption) {
  const auto& texts = t.f.progress.Texts();
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string& s) { return s.find(caption) != std::string::npos; });
}

struct Case {
  const char* what;
  int32_t command, a, b, c, flags;
  bool ok;
  uint32_t err;                    // kUntouched: not written
  std::vector<std::string> sent;   // SysEx the instrument received; "..." ends a prefix
  std::function<void(Commands&)> arrange = nullptr;
  std::function<void(Commands&)> check = nullptr;  // the image afterwards
};

inline void RunCase(Commands& t, const Case& k) {
  SCOPED_TRACE(k.what);
  if (k.arrange) k.arrange(t);
  platform::RunPending();
  std::vector<Bytes> before;
  if (t.f.instrument) before = t.inst().Received();
  // Taken after arrange, so that only the command's own changes count.
  const Bytes image(t.image.bytes, t.image.bytes + kImageSize);
  uint32_t err = kUntouched;
  EXPECT_EQ(k.ok, t.synth.ExecCommand(k.command, k.a, k.b, k.c, k.flags, &err));
  EXPECT_EQ(k.err, err);
  platform::RunPending();
  if (t.f.instrument) {
    const bool prefix = !k.sent.empty() && k.sent.back() == "...";
    const size_t expected = k.sent.size() - (prefix ? 1 : 0);
    t.inst().WaitForReceived(before.size() + expected, 2000);
    std::vector<std::string> sent;
    const auto all = t.inst().Received();
    // Starts behind what the connection and earlier rows sent.
    for (size_t i = before.size(); i < all.size(); ++i) {
      const std::string d = Describe(all[i]);
      if (!d.empty()) sent.push_back(d);
    }
    // With one message listed before "...", 200 received ones shrink to that one plus "..." and
    // match. If no more came than listed, the mark is not added and the row fails.
    if (prefix && sent.size() > expected) sent.resize(expected), sent.push_back("...");
    EXPECT_EQ(k.sent, sent);
  }
  // A row's own check replaces the test that a failed command left the image unchanged; a
  // successful row without a check has its image untested.
  if (k.check) {
    k.check(t);
  } else if (!k.ok) {
    EXPECT_TRUE(std::equal(image.begin(), image.end(), t.image.bytes)) << "the image changed";
  }
}

}  // namespace commandtable
