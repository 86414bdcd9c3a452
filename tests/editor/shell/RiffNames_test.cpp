// The audition riffs' name table against the instrument's list of riff names
// as it is written: each group with its prefix, its first and last number and
// its names, separated by "; ", the line closed by a full stop (which ends
// the sentence and belongs to no name).

#include "editor/shell/XEUtilsSynth.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A raw literal, so the quotes around the prefixes need no escapes. The text starts right after
// the opening parenthesis and ends with a line break after the last group, so reading it by lines
// gives one line per group and no empty one.
constexpr const char* kRiffList = R"(- "Key-" 1–12: C2-short; C2-middle; C2-long; C6-short; C6-middle; C6-long; Cmajor; Cmaj7; Cm7; Cm9; Cs-Up; Cs-UpDown.
- "Kbd-" 13–32: Ballad; Baroque; Classical 1; Classical 2; Dark Warm; Digi Jazz; Funky Clav; Funky; House; Jazzy; Phantom; Pro Dyno; R&B Ballad; Ragtime; Rock; Sound Track; Studio Jazz; Super Grand; Sweep; Whirly.
- "Org-" 33–48: Chords; Classic Big; ClassicSmall; Craze; Dist.Organ; Full Draw; Gospel; House; Jazzy; Y4 Organ; Perc; Phantom; Positive; Rock; Rotary; Tam.
- "Bel-" 49–73: Agogo; Bell Boy; Celesta; Chimes; Clocker; Digi Bell; Dream; Ensemble; Future; Gamelon; GarbageMalet; Glocken; Kalimba; Magical; Marimba; Monkey; Moving; Music Box; Mysterious; Steel Drums; Tinkly; Tribal; Vibraphone; Vibraphone'; Xylophone.
- "Str-" 74–90: Big; Cello; Chamber; Contrabass; Dance; Fast; Fiddle; Hybrid; Marcato; New Viola; Octave; Pizzicato; Quartet; Slow; Solo Cello; Synthy; Tremolo.
- "Voc-" 91–106: Arctic; Doohs; Ether; Fast Class; Fresh Breath; Grand; Halo; Mmh; Ooh Aah; Oooh; Slow Attack; Space; Synth Tam; Take Voices; Vocalesque; Tamy.
- "Brs-" 107–124: Big Band; Bones; Burnin; Dyna; Fat; French Horn; Funky; Jazzy Mute; MovieFanfare; Octave; Slow Ens.; Slow Grand; Solo Horn; Tight; Trombone; Trumpet Ens.; Trumpet; Tuba.
- "Wod-" 125–157: Acc Musette; Acc Zydeco; Alto Growl; Alto Sax; Bagpipe; Bari Funk; Bari Growl; Bassoon; Bebop; Blues Harp; Bottle; Breathy Bari; Cassotto; Double Reed; English Horn; EnglishHorn'; JazzClarinet; Mix Fisa; Ocarina; Pan Flute; Piccolo; Recorder; Sax Swing; Shakuhachi; Shakuhachi'; Shanai; Silver Flute; Soft Tenor; Soprano Sax; Tenor Growl; Warm Shaku; Whistle; Wooden Flute.
- "Gtr-" 158–189: 12 Strings; Arpeggio; Banjo; Blues; Classical; Clean Chord; Country; Distortion; Flamenco; Fret Noise; Funky; Guitarish; HamDulc; Harmonic; Harp; Jazzy; Joystick; Koto 1; Koto 2; Mandolin; Metal; Mute Monster; Mute Single; Pedal; Power Chord; Shamisen; Single; Sitar; Sitr/Tambura; Strum; Super; Tam Wah.
- "Bas-" 190–212: 30303 Mega; 30303 Square; Acoustic; Dark Hop; Dark R&B; Decayed; Drum'n'Bass; Finger; Fretless; Jazzy; Jungle; Lumen; Nasty; Organ; Phat; Pick; Poinker; Rock; Salsa; Slap Disco; Slap; Stein; Super Slap.
- "Slw-" 213–227: Antartic; Bowed Glass; Brass Pad; Cinema; Ghost; Goliath; Harmonic; Meditate; Money; Ravelian; Rez.Down; Sine; Sweep; Throat; Tsunami.
- "Fst-" 228–254: Ana Brass; Calliope; Chiffy; Cosmic; Cyber; Digital; Dirty; Echo; Future; Gliding; Grain; Ice; Jazzy; Mega; Metal Rez; Pianoid; Pop; Power; Rez.Sweep; Rezbo; Ribbon; Snaps; Square Rez; Stabber; Star; Super; Sweep.
- "Led-" 255–272: Ana Glide; Cat; Fast; Fat Sync; Hip Hop; Medium; Phat; Raver; Ribbon Head; Seq.Busy; Seq.Fidget; Seq.Porta; Seq.Rich; Seq.Switcher; Seq.Sync; Smooth; Syncro; Trancer.
- "Mot-" 273–294: Aqua; Crazy; Crimson; Cyclic; Filter Gate; Flying; Fugue; Life; Moon; Ocean; OXYGEN; Pulse; Rezonator; Ribbon; Solar; Space Pod; Spectrum; Station; Sweep; Symphonic; Tinklin'; Water.
- "SE-" 295–321: Applause; Birds; Breath; Cosmic; Cripton; CyborgFactory; DJ; DoIt; Goa; Great Wall; Gun Shot; Helicopter; Jetplane; Loonie; Loopiteria; Monster; MotSndTrk; Reverse; Shirk Hit; Steam; Tele; Telephone; Two Note FX; Unholy; Venus; Video Blast; Tam Box.
- "Hit-" 322–344: Arp Angeles; Arp Twins; Auto Pilot; Dayglow; Flip; Goa; Goli; Guitar Hit 1; Guitar Hit 2; Hit Me; Impact; India; Jungle; Motion; Old Record; Percussive; Raggae Gtr; Rave Stab; Ribbon; Stacc; Techno Org.; Techno Stat; Wild Arp.
- "Drm-" 345–354: Bali Gong; Castanets; Djembe/LogDr; Dragon Gong; Log Drum; Mega Drum; Synth Drum; Tomtoms; Timpani; Woodblock.
- "Kit-" 355–383: Standard 1; Standard 2; Processed; Jazz/Brush; House; Tricky; Drum'n'Bass; HipHop; Psycho; Percussion; Orch/Eth; Cymbals; BD&SD 1; BD&SD 2; WAcky HipHop; Nasty TRicky; D'n'B Gate; Tiny Perc.; Psycho Pitch; Jazzy Pitch; KING<>KONG; UGLY HoUSe; STANDARD'; ELECTRONIC'; ANALOG'; BRUSH'; ORCHESTRA'; SFX'; Trance/Garag.
)";

struct RiffGroup {
  std::string prefix;
  // Both ends belong to the group: 1 to 12 means twelve names.
  int first = 0, last = 0;
  std::vector<std::string> names;
};

// One line of the list: - "Prefix-" first–last: name; name; ... name.
RiffGroup ParseGroup(const std::string& line) {
  RiffGroup group;
  // The en dash takes three bytes in UTF-8, so it is searched for as a string and stepped over by
  // dash.size(), not by one.
  const std::string dash = "\u2013";
  // The search starts at 3, past the opening quote. In the "Key-" line the closing quote is at 7,
  // the dash at 10 and the colon at 15. Each search begins where the one before it ended, and one
  // that finds nothing makes the later ones find nothing too.
  const size_t prefixEnd = line.find('"', 3);
  const size_t range = line.find(dash, prefixEnd);
  const size_t colon = line.find(": ", range);
  // The test of the line's start comes first, so back() is not reached for an empty line.
  if (line.rfind("- \"", 0) != 0 || line.back() != '.' || prefixEnd == std::string::npos ||
      range == std::string::npos || colon == std::string::npos) {
    // Records a failure without ending the test. The group goes back without names, which the
    // caller's ASSERT on the numbering then stops at.
    ADD_FAILURE() << "not a group line: " << line;
    return group;
  }
  group.prefix = line.substr(3, prefixEnd - 3);
  // Skips the closing quote and the space. With the quote at 7 and the dash at 10 this takes one
  // character from 9, "1"; the next line takes two from 13, "12".
  group.first = std::stoi(line.substr(prefixEnd + 2, range - prefixEnd - 2));
  group.last = std::stoi(line.substr(range + dash.size(), colon - range - dash.size()));
  // Starts after the colon and its space and leaves out the last character, the closing full stop.
  // Full stops inside the body stay, as in "Slow Ens.".
  const std::string body = line.substr(colon + 2, line.size() - colon - 3);
  for (size_t start = 0;;) {
    const size_t end = body.find("; ", start);
    // For the last name end is npos, and substr cuts the huge length down to what is left. The
    // name is stored before the loop is left, so the last one is not lost.
    group.names.push_back(body.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return group;
}

std::vector<RiffGroup> ListedGroups() {
  std::vector<RiffGroup> groups;
  std::istringstream lines(kRiffList);
  for (std::string line; std::getline(lines, line);) groups.push_back(ParseGroup(line));
  return groups;
}

// Every entry is the listed name under its number: a name mistyped, left out,
// doubled or moved to another number shows here.
TEST(RiffNamesTest, EveryEntryIsTheListedNameUnderItsNumber) {
  // An ASSERT, because the loops below index the table by riff number. The 384 entries are "Off"
  // at 0 and the riffs 1 to 383.
  ASSERT_EQ(384, XEUtils::kRiffCount);
  EXPECT_STREQ("000: Off", XEUtils::RIFFNAMES[0]);
  const std::vector<RiffGroup> groups = ListedGroups();
  ASSERT_EQ(18u, groups.size());
  int next = 1;
  for (const RiffGroup& g : groups) {
    ASSERT_EQ(next, g.first) << g.prefix << ": the groups follow each other without a gap";
    // Must hold before names is indexed by n - g.first below. For "Kbd-" it is 32 - 13 + 1 = 20
    // names.
    ASSERT_EQ(static_cast<size_t>(g.last - g.first + 1), g.names.size()) << g.prefix << ": one name per number";
    for (int n = g.first; n <= g.last; ++n) {
      char expected[40];
      // Riff 1 becomes "001: Key-C2-short". Five characters of number and at most 16 of name fit
      // the buffer well; snprintf would cut a longer one, which then fails the comparison.
      std::snprintf(expected, sizeof expected, "%03d: %s%s", n, g.prefix.c_str(), g.names[n - g.first].c_str());
      EXPECT_STREQ(expected, XEUtils::RIFFNAMES[n]) << "riff " << n;
    }
    next = g.last + 1;
  }
  // The last group ends at 383, so next is 384: the list reaches the table's end exactly.
  EXPECT_EQ(XEUtils::kRiffCount, next);
}

// What the instrument's display shows: at most 16 printable ASCII characters
// after the number, and no two riffs alike.
TEST(RiffNamesTest, EveryNameFitsTheDisplayAndIsUnique) {
  std::set<std::string> seen;
  for (int n = 0; n < XEUtils::kRiffCount; ++n) {
    // Drops the three digits, the colon and the space. The prefix stays and counts towards the 16:
    // "Bel-GarbageMalet" fills them exactly.
    const std::string name = std::string(XEUtils::RIFFNAMES[n]).substr(5);
    EXPECT_FALSE(name.empty()) << n;
    EXPECT_LE(name.size(), 16u) << XEUtils::RIFFNAMES[n];
    // A byte of 0x80 or above fails either way: where char is signed it is negative and below
    // 0x20, elsewhere it is not below 0x7F.
    for (char ch : name) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << XEUtils::RIFFNAMES[n];
    // The prefix is part of what is compared, so "House" may stand under "Kbd-", "Org-" and
    // "Kit-".
    EXPECT_TRUE(seen.insert(name).second) << XEUtils::RIFFNAMES[n];
  }
}

}  // namespace
