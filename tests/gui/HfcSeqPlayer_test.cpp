/*
 * Builds Standard MIDI Files byte by byte, plays them through the sequence player and compares the
 * messages that reach a recording listener. Small helpers make numbers, events, tracks and whole
 * files, and the fixture loads the result and keeps its bytes. The player has no clock of its own:
 * a test loads, calls Start and then passes time in, and due messages are sent inside that call.
 * The manual clock is moved in step only to stamp the recorded messages. Stopping adds All Sound
 * Off on 16 channels, so most expected logs end with those messages.
 */
#include "gui/HfcSeqPlayer.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes a variable-length number: seven bits to a byte, highest group first, with the top bit set
// on all but the last byte. The last group is made first, so 0 still gives one byte; 128 gives
// 0x81 0x00.
Bytes Vlq(uint32_t value) {
  Bytes groups = {static_cast<uint8_t>(value & 0x7F)};
  while (value >>= 7) groups.insert(groups.begin(), static_cast<uint8_t>(0x80 | (value & 0x7F)));
  return groups;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Writes the number with its highest byte first, as MIDI files store it. In three bytes 500000
// becomes 07 A1 20; bits above the requested width are dropped.
Bytes Big(uint32_t value, int bytes) {
  Bytes out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return out;
}

// A whole file: header chunk, then one chunk per track; the first track's
// length field may be given to make it lie.
Bytes Smf(int format, int division, const std::vector<Bytes>& tracks, int64_t firstLength = -1) {
  // The header chunk takes 14 bytes and a track's own header 8, so the first track's data starts
  // at byte 22. The tests with cut and oversized files rely on that number.
  Bytes file = Cat({{'M', 'T', 'h', 'd'}, Big(6, 4), Big(format, 2), Big(tracks.size(), 2), Big(division, 2)});
  for (size_t i = 0; i < tracks.size(); ++i) {
    // A negative firstLength means the true size. The false length changes the field and not the
    // data that follows it.
    uint32_t length = i == 0 && firstLength >= 0 ? static_cast<uint32_t>(firstLength) : tracks[i].size();
    file = Cat({file, {'M', 'T', 'r', 'k'}, Big(length, 4), tracks[i]});
  }
  return file;
}

// The length is taken from the body, so events with a false or overlong length have to be spelled
// out by hand in the tests.
Bytes Meta(uint8_t type, const Bytes& body) { return Cat({{0xFF, type}, Vlq(body.size()), body}); }
// The value is microseconds per quarter note: 500000 is 120 beats per minute, 250000 is 240.
Bytes Tempo(uint32_t micros) { return Meta(0x51, Big(micros, 3)); }
Bytes Name(const std::string& text) { return Meta(0x03, Bytes(text.begin(), text.end())); }
// End of Track without its delta time, which the tracks put in front of it.
const Bytes kEnd = {0xFF, 0x2F, 0x00};

// A MIDI sink that records each message with the manual clock's time.
class CRecordingSink : public CHfcSeqPlayerListener {
public:
  // The clock is borrowed and must outlive the sink. Without one, messages are stamped 0.
  explicit CRecordingSink(const platform::CManualClock* clock = nullptr) : mClock(clock) {}
  struct SEntry {
    Bytes message;
    uint64_t ms;
    // Lets a whole log be compared with the expected one, bytes and times together.
    bool operator==(const SEntry&) const = default;
  };
  // The bytes are copied into the log, because the pointer is only good for the length of the
  // call.
  void OnHfcSeqPlayerMidiOut(const unsigned char* message, int32_t length, int32_t time) override {
    EXPECT_EQ(time, 0);
    log.push_back({Bytes(message, message + length), mClock ? mClock->NowMicros() / 1000 : 0});
  }
  std::vector<Bytes> Messages() const {
    std::vector<Bytes> out;
    for (const SEntry& e : log) out.push_back(e.message);
    return out;
  }
  std::vector<SEntry> log;

private:
  const platform::CManualClock* mClock;
};

// Controller 0x78 with value 0 on channels 0 to 15, that is status bytes 0xB0 to 0xBF. The logs
// are compared in order, so the ascending channels matter.
std::vector<CRecordingSink::SEntry> SoundOffAt(uint64_t ms) {
  std::vector<CRecordingSink::SEntry> out;
  for (uint8_t n = 0; n < 16; ++n) out.push_back({{static_cast<uint8_t>(0xB0 | n), 0x78, 0x00}, ms});
  return out;
}

std::vector<Bytes> SoundOff() {
  std::vector<Bytes> out;
  for (const auto& e : SoundOffAt(0)) out.push_back(e.message);
  return out;
}

// The messages, then All Sound Off on every channel.
std::vector<Bytes> ThenSoundOff(std::vector<Bytes> messages) {
  for (const Bytes& b : SoundOff()) messages.push_back(b);
  return messages;
}

std::vector<CRecordingSink::SEntry> Concat(std::vector<CRecordingSink::SEntry> a,
                                          const std::vector<CRecordingSink::SEntry>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A file on disk that the test removes.
class CTempFile {
public:
  explicit CTempFile(const Bytes& bytes) {
    char pattern[] = "/tmp/pv-smf-XXXXXX";
    // mkstemp replaces the X characters in the array itself, so the pattern must be writable and
    // the path can be copied only afterwards.
    int fd = mkstemp(pattern);
    mPath = pattern;
    if (fd >= 0) {
      EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      close(fd);
    }
  }
  ~CTempFile() { std::filesystem::remove(mPath); }
  const char* Path() const { return mPath.c_str(); }

private:
  std::string mPath;
};

// The player fed from an image the test keeps, with a sink on a manual clock.
class SeqPlayerTest : public ::testing::Test {
protected:
  void SetUp() override { player.SetListener(&sink); }
  // The sink belongs to the fixture, so the player lets go of it before the members are destroyed.
  void TearDown() override { player.SetListener(nullptr); }
  bool Load(const Bytes& file) {
    // The copy keeps the bytes in place after the caller's temporary file image is gone.
    image = file;
    return player.SetSmf(image.data(), image.size());
  }
  bool LoadTrack(const Bytes& track, int division = 480) { return Load(Smf(0, division, {track})); }
  // Advances the clock and the player by steps of stepMs until totalMs.
  void PlayFor(uint64_t totalMs, int32_t stepMs) {
    // stepMs must be above 0, or the loop would not end. A total that is not a multiple of the
    // step is overshot by the last one.
    for (uint64_t done = 0; done < totalMs; done += stepMs) {
      // The clock moves first, so a message carries the time at the end of the step that made it
      // due.
      clock.Advance(uint64_t(stepMs) * 1000);
      player.AddTimeByMilliseconds(stepMs);
    }
  }

  // The sink's initializer takes the clock's address, so the clock is declared before it. The
  // player comes last and is therefore destroyed first.
  platform::CManualClock clock;
  CRecordingSink sink{&clock};
  Bytes image;
  CHfcSeqPlayer player;
};

TEST_F(SeqPlayerTest, PlaysAFormatZeroFileWithRunningStatusMetaEventsAndATempoChange) {
  // 500 ticks per quarter at 500000 us per quarter: one tick per millisecond,
  // then two after the tempo change.
  Bytes track = Cat({Vlq(0), Name("Demo"), Vlq(0), Tempo(500000),         //
                     Vlq(0), {0x90, 0x3C, 0x64},                          // tick 0
                     Vlq(500), {0x3C, 0x00},                              // tick 500, running status
                     Vlq(0), {0xC1, 0x05},                                // program change: two bytes
                     Vlq(250), {0x07},                                    // tick 750, running status
                     Vlq(0), {0xF0, 0x03, 0x7E, 0x7F, 0xF7},              // SysEx: not sent
                     Vlq(0), Meta(0x01, {'h', 'i'}),                      // text: skipped
                     Vlq(0), Tempo(250000),                               // twice as fast from here
                     Vlq(500), {0x90, 0x40, 0x64},                        // tick 1250
                     Vlq(10), kEnd});                                     // tick 1260
  ASSERT_TRUE(LoadTrack(track, 500));
  player.Start();
  PlayFor(1100, 1);

  std::vector<CRecordingSink::SEntry> want = {
      {{0x90, 0x3C, 0x64}, 1},  // due once more ticks than its delta have passed
      {{0x90, 0x3C, 0x00}, 501},
      {{0xC1, 0x05}, 501},
      {{0xC1, 0x07}, 751},
      {{0x90, 0x40, 0x64}, 1001},  // 499 ticks left at 751 ms, two per ms now
  };
  // The last note leaves the countdown at -1, and the end's delta of 10 raises it to 9. At two
  // ticks per millisecond it falls below zero after 5 more, at 1006.
  EXPECT_EQ(sink.log, Concat(want, SoundOffAt(1006)));
  EXPECT_FALSE(player.IsPlaying());
  // 60000000 / 250000 = 240 beats per minute, from the second Set Tempo.
  EXPECT_FLOAT_EQ(player.GetTempo(CHfcSeqPlayer::kTempoModeSong), 240.0f);
  char title[16];
  player.GetTitle(title, sizeof title);
  EXPECT_STREQ(title, "Demo");
}

TEST_F(SeqPlayerTest, PlaysOnlyTheFirstTrackOfAFormatOneFile) {
  Bytes conductor = Cat({Vlq(0), Name("Song"), Vlq(0), Tempo(1000000), Vlq(0), Meta(0x58, {4, 2, 24, 8}),
                         Vlq(100), {0xB0, 0x07, 0x64}, Vlq(0), kEnd});
  Bytes notes = Cat({Vlq(0), {0x90, 0x3C, 0x64}, Vlq(10), {0x80, 0x3C, 0x00}, Vlq(0), kEnd});
  ASSERT_TRUE(Load(Smf(1, 1000, {conductor, notes})));
  // The first two ticks take the countdown to -2, and the delta of 100 lifts it to 98. At one tick
  // per millisecond it passes zero after 99 more, at 100 ms. The notes of the second track must
  // not show up in the log.
  player.Start();
  PlayFor(200, 1);
  // The first millisecond passes at the default 500000 (two ticks) before the
  // Set Tempo at tick 0 is read; one tick per millisecond from then on.
  EXPECT_EQ(sink.log, Concat({{{0xB0, 0x07, 0x64}, 100}}, SoundOffAt(100)));
  char title[16];
  player.GetTitle(title, sizeof title);
  EXPECT_STREQ(title, "Song");
}

TEST_F(SeqPlayerTest, LoadsAFileFromDisk) {
  CTempFile file(Smf(1, 96, {Cat({Vlq(0), {0x90, 0x3C, 0x64}, Vlq(0), kEnd}), Cat({Vlq(0), kEnd})}));
  ASSERT_TRUE(player.LoadSmfFromFile(file.Path()));
  EXPECT_EQ(player.GetTimeBase(), 96);
  player.Start();
  // One tick takes the countdown from 0 to -1. That makes the note due, and the end with its delta
  // of 0 follows in the same call.
  player.AddTimeByTicks(1);
  EXPECT_EQ(sink.Messages(), ThenSoundOff({{0x90, 0x3C, 0x64}}));
}

TEST_F(SeqPlayerTest, CarriesTheFractionOfATickFromCallToCall) {
  // 500 ms make exactly 480 ticks; the event is due when the countdown drops
  // below zero, in the call that brings the total to 510 ms.
  ASSERT_TRUE(LoadTrack(Cat({Vlq(480), {0x90, 0x3C, 0x64}, Vlq(0), {0x90, 0x3E, 0x64}, Vlq(1000), kEnd})));
  player.Start();
  // A step of 10 ms is 9.6 ticks. Dropping the fraction each time would count 450 ticks instead of
  // 480 over the 50 steps, and the event would come late.
  PlayFor(500, 10);
  EXPECT_TRUE(sink.log.empty());
  PlayFor(10, 10);
  EXPECT_EQ(sink.log, (std::vector<CRecordingSink::SEntry>{{{0x90, 0x3C, 0x64}, 510}, {{0x90, 0x3E, 0x64}, 510}}))
      << "an event with a delta of 0 follows its predecessor in the same call";
}

TEST_F(SeqPlayerTest, TicksAndSamplesAdvanceTheSameWay) {
  ASSERT_TRUE(LoadTrack(Cat({Vlq(10), {0x90, 0x3C, 0x64}, Vlq(10), {0x80, 0x3C, 0x00}, Vlq(100), kEnd})));
  player.Start();
  // No time has passed, so even an event with a delta of 0 would not be due yet.
  player.AddTimeByTicks(0);
  player.AddTimeByTicks(10);
  EXPECT_TRUE(sink.log.empty()) << "an event falls due only after more ticks than its delta";
  // The eleventh tick sends the note and leaves the countdown at -1 + 10 = 9.
  player.AddTimeByTicks(1);
  EXPECT_EQ(sink.log.size(), 1u);

  // 48 kHz: 480 samples are 10 ms, 9.6 ticks at 480 per quarter and 120 BPM;
  // the note off is due after 10 more.
  ASSERT_TRUE(player.SetSampleRate(48000.0f));
  // Nine whole ticks bring the countdown to 0, which is not yet due, and 0.6 of a tick is carried
  // over.
  player.AddTimeBySamples(480);
  EXPECT_EQ(sink.log.size(), 1u);
  // At 0.96 ticks per millisecond these samples are 0.48 ticks. With the carried 0.6 that makes
  // 1.08, so one whole tick passes and the countdown drops to -1.
  player.AddTimeBySamples(24);  // 0.5 ms: 0.24 ticks, which with the carried 0.6 make one
  EXPECT_EQ(sink.log.size(), 2u);
  // A rate below one sample per second is refused, and so is NaN, which compares false with every
  // number. Exactly 1 is the lowest rate tried that is taken.
  EXPECT_FALSE(player.SetSampleRate(0.0f));
  EXPECT_FALSE(player.SetSampleRate(0.5f));
  EXPECT_FALSE(player.SetSampleRate(NAN));
  EXPECT_TRUE(player.SetSampleRate(1.0f));
  // At one sample per second this is about 68 years, or some 2 * 10^12 ticks, far beyond what 32
  // bits hold.
  player.AddTimeBySamples(2147483647);  // a span of years ends the sequence, no overflow
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SeqPlayerTest, TheManualTempoModeIgnoresTheSongsTempo) {
  ASSERT_TRUE(LoadTrack(Cat({Vlq(0), Tempo(250000), Vlq(481), {0x90, 0x3C, 0x64}, Vlq(0), kEnd})));
  ASSERT_TRUE(player.SetTempoMode(CHfcSeqPlayer::kTempoModeManual));
  player.Start();
  EXPECT_EQ(player.GetTempoBase(), 500000);
  // The note needs more than 481 ticks and 480 have passed, so one rate or the other decides
  // whether it is heard.
  PlayFor(500, 10);  // 480 ticks at 120 BPM
  EXPECT_TRUE(sink.log.empty()) << "the Set Tempo of the song would have doubled the rate";
  // The song's tempo is still read and remembered in manual mode; it just does not drive the
  // playback. Asking with -1 gives the tempo of the current mode, here the manual 120.
  EXPECT_FLOAT_EQ(player.GetTempo(CHfcSeqPlayer::kTempoModeSong), 240.0f);
  EXPECT_FLOAT_EQ(player.GetTempo(-1), 120.0f);

  ASSERT_TRUE(player.SetTempo(60.0f));
  EXPECT_EQ(player.GetTempoBase(), 1000000);
  EXPECT_FALSE(player.SetTempoMode(2));
  EXPECT_EQ(player.GetTempoMode(), CHfcSeqPlayer::kTempoModeManual);
  // Going back to song mode puts the remembered 250000 in force at once, without another Set Tempo
  // event.
  ASSERT_TRUE(player.SetTempoMode(CHfcSeqPlayer::kTempoModeSong));
  EXPECT_EQ(player.GetTempoBase(), 250000);
  EXPECT_FLOAT_EQ(player.GetTempo(7), 0.0f);
  // Returns the period now in force: 60000000 / 30 = 2000000.
  EXPECT_EQ(player.UpdateTempoBase(30.0f), 2000000);
}

TEST_F(SeqPlayerTest, RefusesTempiThatAreNoPositive32BitPeriod) {
  // The period is 60000000 / bpm cut to a whole number, and it must lie between 1 and 2147483647.
  // 0.0279 gives about 2150537634, too large, while 0.0280 gives about 2142857142. 60000000 gives
  // exactly 1, and 1.2e8 gives 0.5, which is cut to 0.
  struct Case {
    float bpm;
    bool taken;
  } cases[] = {
      {0.0f, false},     {-120.0f, false}, {NAN, false},       {INFINITY, false},
      {0.0279f, false},  {0.0280f, true},  {60000000.0f, true}, {1.2e8f, false},
  };
  ASSERT_TRUE(player.SetTempoMode(CHfcSeqPlayer::kTempoModeManual));
  for (const Case& c : cases) {
    // Starts every case from a known 120, so a refused tempo can be seen to leave the old one in
    // place.
    ASSERT_TRUE(player.SetTempo(120.0f));
    EXPECT_EQ(player.SetTempo(c.bpm), c.taken) << c.bpm;
    if (c.taken) {
      EXPECT_EQ(player.GetTempoBase(), static_cast<int32_t>(60000000.0 / c.bpm)) << c.bpm;
    } else {
      EXPECT_EQ(player.GetTempoBase(), 500000) << c.bpm;
      EXPECT_FLOAT_EQ(player.GetTempo(CHfcSeqPlayer::kTempoModeManual), 120.0f) << c.bpm;
      EXPECT_EQ(player.UpdateTempoBase(c.bpm), 500000) << c.bpm;
    }
  }
}

TEST_F(SeqPlayerTest, TheEndStopsWithSoundOffOrLoops) {
  Bytes track = Cat({Vlq(0), {0x90, 0x3C, 0x64}, Vlq(5), kEnd});
  ASSERT_TRUE(LoadTrack(track));
  player.Start();
  // Ten ticks cover the note and the end 5 ticks later, so a single call plays the whole sequence
  // and stops.
  player.AddTimeByTicks(10);
  EXPECT_EQ(sink.Messages(), ThenSoundOff({{0x90, 0x3C, 0x64}}));
  EXPECT_FALSE(player.IsPlaying());

  sink.log.clear();
  player.SetLoop(true);
  player.Start();
  // The ticks left when the end is reached are not spent on the next round, so the repeated note
  // waits for the following call. Looping also sends no All Sound Off.
  player.AddTimeByTicks(10);  // the note, then the end restarts
  player.AddTimeByTicks(1);   // the note again
  EXPECT_EQ(sink.Messages(), (std::vector<Bytes>{{0x90, 0x3C, 0x64}, {0x90, 0x3C, 0x64}}));
  EXPECT_TRUE(player.IsPlaying());
}

TEST_F(SeqPlayerTest, PauseSilencesAndHoldsTheTime) {
  ASSERT_TRUE(LoadTrack(Cat({Vlq(0), {0x90, 0x3C, 0x64}, Vlq(10), {0x80, 0x3C, 0x00}, Vlq(100), kEnd})));
  player.Start();
  // Sends the note and leaves 9 on the countdown for the note off.
  player.AddTimeByTicks(1);
  player.Pause(true);
  player.Pause(true);
  player.AddTimeByTicks(50);
  player.AddTimeByMilliseconds(500);
  std::vector<Bytes> want = ThenSoundOff({{0x90, 0x3C, 0x64}});
  EXPECT_EQ(sink.Messages(), want) << "one All Sound Off per channel, nothing while paused";
  player.Pause(false);
  // The 50 ticks and 500 ms passed in during the pause are lost. The countdown goes on from 9, and
  // these ten ticks take it to -1.
  player.AddTimeByTicks(10);
  want.push_back({0x80, 0x3C, 0x00});
  EXPECT_EQ(sink.Messages(), want);
}

TEST_F(SeqPlayerTest, FindsTheTitleOnlyBeforeTheFirstOtherEvent) {
  ASSERT_TRUE(LoadTrack(Cat({Vlq(0), {0x90, 0x3C, 0x64}, Vlq(0), Name("Late"), Vlq(0), kEnd})));
  // The buffer starts with text in it, so an empty result proves that GetTitle wrote the
  // terminator.
  char title[8] = "x";
  player.GetTitle(title, sizeof title);
  EXPECT_STREQ(title, "");

  ASSERT_TRUE(LoadTrack(Cat({Vlq(0), Meta(0x02, {'c'}), Vlq(0), Name("A long name"), Vlq(0), kEnd})));
  player.GetTitle(title, sizeof title);
  EXPECT_STREQ(title, "A long ") << "cut to the buffer and terminated";
  player.GetTitle(title, 1);
  EXPECT_STREQ(title, "");

  // A name whose length runs past the track is no title.
  ASSERT_TRUE(LoadTrack(Cat({Vlq(0), {0xFF, 0x03, 0x20, 'a', 'b'}})));
  player.GetTitle(title, sizeof title);
  EXPECT_STREQ(title, "");
}

TEST_F(SeqPlayerTest, VariableLengthNumbersHaveAtMostFourBytes) {
  // The value and end position matter for numbers that can be read. Four bytes of seven bits give
  // 28 bits, so the largest value is 0x0FFFFFFF.
  struct Case {
    Bytes bytes;
    bool ok;
    int32_t value;
    int32_t end;
  } cases[] = {
      {{0x00}, true, 0, 1},
      {{0x81, 0x00}, true, 128, 2},
      {{0xFF, 0xFF, 0xFF, 0x7F}, true, 0x0FFFFFFF, 4},
      {{0x80, 0x80, 0x80, 0x80, 0x00}, false, 0, 0},  // a fifth byte
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, false, 0, 0},
      {{0x81, 0x80}, false, 0, 0},  // runs past the end
      {{}, false, 0, 0},
  };
  for (const Case& c : cases) {
    // The position is both input and output: on success it moves to the first byte after the
    // number.
    int32_t position = 0;
    int32_t value = -1;
    bool ok = CHfcSeqPlayer::GetVariableLengthNumber(c.bytes.data(), static_cast<int32_t>(c.bytes.size()),
                                                     &position, &value);
    EXPECT_EQ(ok, c.ok) << c.bytes.size();
    if (ok) {
      EXPECT_EQ(value, c.value);
      EXPECT_EQ(position, c.end);
    } else {
      EXPECT_EQ(position, 0) << "a failed read leaves the position";
    }
  }
}

// Malformed tracks end playback where they stand: what came before is sent,
// then All Sound Off, and nothing is read past the track.
TEST_F(SeqPlayerTest, MalformedTracksEndCleanly) {
  // A complete note in front of each broken tail shows that playback started properly and got as
  // far as the fault.
  const Bytes note = {0x90, 0x3C, 0x64};
  struct Case {
    const char* name;
    Bytes tail;  // after a first note at tick 0
  } cases[] = {
      {"a delta of five bytes", {0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3E, 0x64}},
      {"a meta event longer than the track", Cat({Vlq(0), {0xFF, 0x01}, Vlq(100), {'a', 'b'}})},
      {"a meta length of five bytes", {0x00, 0xFF, 0x01, 0x80, 0x80, 0x80, 0x80, 0x01, 'a'}},
      {"a SysEx longer than the track", Cat({Vlq(0), {0xF0}, Vlq(1000), {0x7E, 0xF7}})},
      {"a note cut after its key", {0x00, 0x90, 0x3E}},
      {"a running-status note cut after its key", {0x00, 0x3E}},
      {"a status byte and nothing after it", {0x00, 0x90}},
      {"a delta and no event", {0x00}},
      {"no delta after the event", {}},
  };
  for (const Case& c : cases) {
    // Loading succeeds although the events are broken: it checks the sizes of the chunks, and the
    // events are read while playing.
    ASSERT_TRUE(LoadTrack(Cat({Vlq(0), note, c.tail}))) << c.name;
    sink.log.clear();  // loading stopped the sequence before
    player.Start();
    ASSERT_TRUE(player.IsPlaying()) << c.name;
    // More ticks than the deltas in these tracks could use up, so a player that read on past the
    // fault would send something more.
    player.AddTimeByTicks(1000000);
    EXPECT_EQ(sink.Messages(), ThenSoundOff({note})) << c.name;
    EXPECT_FALSE(player.IsPlaying()) << c.name;
  }

  // A data byte with no status before it means nothing.
  ASSERT_TRUE(LoadTrack(Cat({Vlq(0), {0x3C, 0x64}, Vlq(0), kEnd})));
  sink.log.clear();
  player.Start();
  player.AddTimeByTicks(1);
  // The track stops at its first byte after the delta, so the log holds no message of its own.
  EXPECT_EQ(sink.Messages(), SoundOff());

  // A first delta that cannot be read leaves nothing to play.
  for (const Bytes& track : {Bytes{}, Bytes{0x80, 0x80, 0x80, 0x80, 0x00}, Bytes{0x81}}) {
    ASSERT_TRUE(LoadTrack(track));
    player.Start();
    EXPECT_FALSE(player.IsPlaying()) << track.size();
  }
}

TEST_F(SeqPlayerTest, AZeroTempoIsIgnored) {
  ASSERT_TRUE(LoadTrack(Cat({Vlq(0), Tempo(0), Vlq(0), Meta(0x51, {0x07}), Vlq(480), {0x90, 0x3C, 0x64}, Vlq(0),
                             kEnd})));
  player.Start();
  // Neither the period of 0 nor the Set Tempo with a single byte may change the rate. It stays at
  // 9.6 ticks per 10 ms, so 480 ticks have passed here and the note comes in the next step.
  PlayFor(500, 10);
  EXPECT_TRUE(sink.log.empty());
  PlayFor(10, 10);
  // The end follows the note in the same call, so the log also holds the All Sound Off messages
  // and just the first entry is compared.
  EXPECT_EQ(sink.log.front(), (CRecordingSink::SEntry{{0x90, 0x3C, 0x64}, 510}));
  EXPECT_EQ(player.GetTempoBase(), 500000);
  EXPECT_FLOAT_EQ(player.GetTempo(CHfcSeqPlayer::kTempoModeSong), 120.0f);
}

TEST_F(SeqPlayerTest, ATrackMayNotClaimMoreThanTheImageHolds) {
  Bytes track = Cat({Vlq(0), {0x90, 0x3C, 0x64}, Vlq(0), kEnd});
  int64_t size = static_cast<int64_t>(track.size());
  // A claim one byte too long is refused. One byte too short is accepted below, because the player
  // then simply sees a shorter track.
  EXPECT_FALSE(Load(Smf(0, 480, {track}, size + 1)));
  EXPECT_FALSE(player.IsLoaded());
  EXPECT_TRUE(Load(Smf(0, 480, {track}, size)));
  EXPECT_TRUE(Load(Smf(0, 480, {track}, size - 1)));
  EXPECT_FALSE(Load(Smf(0, 480, {track}, 0x10000001)));
  EXPECT_FALSE(player.SetSmf(nullptr, 100));
  // An empty track makes the smallest file with a full track header, 22 bytes. One byte less cuts
  // into the length field.
  Bytes header = Smf(0, 480, {{}});
  EXPECT_FALSE(player.SetSmf(header.data(), header.size() - 1)) << "a cut header";
  EXPECT_TRUE(player.SetSmf(header.data(), header.size()));
  EXPECT_FALSE(Load(Smf(0, 0, {track}))) << "a time base of 0 lets no tick pass";
  EXPECT_TRUE(Load(Smf(0, 1, {track})));
}

TEST_F(SeqPlayerTest, FilesThatLieAboutTheirTrackAreRefused) {
  Bytes track = Cat({Vlq(0), {0x90, 0x3C, 0x64}, Vlq(0), kEnd});
  int64_t size = static_cast<int64_t>(track.size());
  {
    CTempFile past(Smf(0, 480, {track}, size + 1));
    EXPECT_FALSE(player.LoadSmfFromFile(past.Path()));
    CTempFile exact(Smf(0, 480, {track}, size));
    EXPECT_TRUE(player.LoadSmfFromFile(exact.Path()));
    Bytes cut = Smf(0, 480, {track});
    // One byte short of the 22 that the two headers take.
    cut.resize(21);
    CTempFile header(cut);
    EXPECT_FALSE(player.LoadSmfFromFile(header.Path()));
    // The exact file was loaded just before, so this also shows that a failed load drops the
    // earlier sequence.
    EXPECT_FALSE(player.IsLoaded()) << "a failed load leaves the player empty";
  }
  EXPECT_FALSE(player.LoadSmfFromFile("/nonexistent/pv.mid"));
  EXPECT_FALSE(player.LoadSmfFromFile(nullptr));

  // Above the largest track, refused even when the file is that long (sparse).
  CTempFile huge(Smf(0, 480, {{}}, 0x10000001));
  // Extends the file to its headers plus the claimed length. The length is then true, and the size
  // limit is the one reason left to refuse it.
  ASSERT_EQ(truncate(huge.Path(), 22 + 0x10000001), 0);
  EXPECT_FALSE(player.LoadSmfFromFile(huge.Path()));
}

TEST_F(SeqPlayerTest, ResourcesAndUnloading) {
  EXPECT_FALSE(player.LoadSmfFromResource("SMF ", 128));
  EXPECT_FALSE(player.LoadSmfFromResource("SM", 128));
  EXPECT_FALSE(player.Unload()) << "nothing loaded";
  // Start with nothing loaded has no effect.
  player.Start();
  EXPECT_FALSE(player.IsPlaying());
  ASSERT_TRUE(LoadTrack(Cat({Vlq(0), kEnd})));
  // The sequence was loaded but not started, and unloading sends All Sound Off even so. Loading
  // into the empty player sent nothing, so the log holds exactly one set.
  EXPECT_TRUE(player.Unload());
  EXPECT_EQ(sink.Messages(), SoundOff()) << "unloading stops";
}

}  // namespace
