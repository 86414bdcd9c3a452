// An edit made on a page of each mode survives that mode's write: the user
// edits a control, the write runs as its menu item or dialog runs it, the
// page still shows the edited value, and the written record, received back
// from the instrument, holds it.

#include "tests/editor/main/MainModeFixture.h"

#include "editor/controls/UIFormManager.h"
#include "editor/pages/global/GlobalArpeggioPatternLayer.h"
#include "editor/pages/global/GlobalDrumKitLayer.h"
#include "editor/pages/program/ProgAmpLayer.h"
#include "model/IGlobalArraySection.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace paneltest {
namespace {

namespace layout = Z52407::layout;
using Main = Z52407BackgroundLayer;

constexpr int32_t kWriteCurrent = 5, kReceivePart = 4, kStoredData = 2;
constexpr int32_t kWriteGlobal = 25, kReceiveGlobal = 26;
constexpr int32_t kWriteKits = 29, kReceiveKits = 31;
constexpr int32_t kWritePatterns = 35, kReceivePatterns = 37;
constexpr int kFirstUserPattern = 5;

// Which record a write puts into the instrument's memory.
enum class ERecord { kGlobal, kDrumKit, kPattern, kProgram, kCombi, kSong };

struct SWriteCase {
  const char* name;
  eMode mode;  // the instrument's own choice before the user picks the page
  int gui, page;
  int subPage;  // -1: a control of the page itself
  int id;       // the control, bound to the parameter of that id
  int dx, dy;   // where the user presses it
  ERecord record;
};

void PrintTo(const SWriteCase& c, std::ostream* os) { *os << c.name; }

// Amp1's level bar pressed past its middle; a timbre's or a track's
// program-change switch (MIDI Filter, the fourth sub-page of the track
// parameters); the global page's song protection; a drum kit's first key; a
// step of the first user arpeggio pattern.
const SWriteCase kCases[] = {
    {"Program", eModeProgPlay, Main::kGUIProg, 4, -1, ProgAmpLayer::kLevelId, 40, 5, ERecord::kProgram},
    {"Combination", eModeCombiPlay, Main::kGUICombi, 2, 3, 0x514, 4, 4, ERecord::kCombi},
    {"SEQ", eModeMulti, Main::kGUISeq, 2, 3, 0x414, 4, 4, ERecord::kSong},
    {"Global", eModeGlobal, Main::kGUIGlobal, 1, -1, static_cast<int>(0x80000207u), 4, 4, ERecord::kGlobal},
    {"DrumKit", eModeGlobal, Main::kGUIGlobal, 5, -1, GlobalDrumKitLayer::kAssignId, 4, 4, ERecord::kDrumKit},
    {"ArpeggioPattern", eModeGlobal, Main::kGUIGlobal, 6, -1, GlobalArpeggioPatternLayer::CellId(10, 3), 4, 4,
     ERecord::kPattern},
};

class WriteKeepsTheEditTest : public MainModeTest, public ::testing::WithParamInterface<SWriteCase> {
protected:
  // The layout forms are there before the window builds its pages.
  WriteKeepsTheEditTest() { UIFormManager::Initialize(); }
  ~WriteKeepsTheEditTest() override { UIFormManager::Uninitialize(); }

  // The page that holds the case's control, shown by a click on its tab (and
  // on its sub-page's tab) once the instrument is in the case's mode.
  CTabPageLayer* Show(const SWriteCase& c) {
    InstrumentSelects(c.mode);
    ClickTabPage(c.gui, c.page);
    Tick();
    Tick();
    EXPECT_EQ(c.page, ShownPage(c.gui)) << "page " << c.page << " of tab " << c.gui << " shown";
    CTabPageLayer* page = main.GetModeTab(c.gui)->GetTabPageLayer(c.page);
    if (c.subPage == -1) return page;
    EXPECT_NE(nullptr, page->mSublevelTab) << "the page's sub-page tabs";
    if (!page->mSublevelTab) return page;
    host.ClickControl(page->mSublevelTab, kTabStride * c.subPage + kTabStride / 2, kTabRowMiddle + 1);
    Tick();
    EXPECT_EQ(c.subPage, page->mSublevelTab->GetActiveIndex()) << "sub-page " << c.subPage << " shown";
    return page->mSublevelTab->GetTabPageLayer(c.subPage);
  }

  // Runs a numbered command as the mode's dialog or menu item does.
  void Run(int32_t command, const std::array<int32_t, 3>& args, int32_t flags = 0) {
    uint32_t error = 0;
    ASSERT_TRUE(f.synth->ExecCommand(command, args[0], args[1], args[2], flags, &error))
        << "command " << command << " error " << error;
    f.FlushShortMessages();
    Tick();
    Tick();
  }

  // The write's and the receive's arguments: the current sound's place for
  // a sound, the first kit, the first user pattern.
  std::array<int32_t, 3> Arguments(ERecord record) {
    const Z52407::SSoundIndex sound = f.synth->GetCurSound(true);
    switch (record) {
      case ERecord::kProgram:
      case ERecord::kCombi:
      case ERecord::kSong: return {f.synth->GetSoundMode(), sound.bank, sound.program};
      case ERecord::kPattern: return {kFirstUserPattern, 0, 0};
      default: return {0, 0, 0};
    }
  }

  // The record the write writes, in the editor's image.
  std::span<uint8_t> Record(ERecord record) {
    Z52407::CHUNK_REMOTESYNTH& image = f.synth->Image();
    const Z52407::SSoundIndex sound = f.synth->GetCurSound(true);
    switch (record) {
      case ERecord::kGlobal: return {image.At(layout::kGlobalOffset), layout::kGlobalSize};
      case ERecord::kDrumKit: return {image.At(layout::kDrumKitOffset), layout::kDrumKitSize};
      case ERecord::kPattern: return {image.At(layout::kArpPatternOffset), layout::kArpPatternSize};
      case ERecord::kProgram:
        return {image.At(layout::kProgramBankOffset + sound.bank * layout::kProgramBankSize +
                         sound.program * layout::kProgramSize),
                layout::kProgramSize};
      case ERecord::kCombi:
        return {image.At(layout::kCombiBankOffset + sound.bank * layout::kCombiBankSize +
                         sound.program * layout::kCombiSize),
                layout::kCombiSize};
      case ERecord::kSong: return {image.Song(sound.program), layout::kSongTimbreSetSize};
    }
    return {};
  }

  // The write of each record and the request that brings it back.
  static int32_t WriteCommand(ERecord record) {
    switch (record) {
      case ERecord::kGlobal: return kWriteGlobal;
      case ERecord::kDrumKit: return kWriteKits;
      case ERecord::kPattern: return kWritePatterns;
      default: return kWriteCurrent;
    }
  }
  static int32_t ReceiveCommand(ERecord record) {
    switch (record) {
      case ERecord::kGlobal: return kReceiveGlobal;
      case ERecord::kDrumKit: return kReceiveKits;
      case ERecord::kPattern: return kReceivePatterns;
      default: return kReceivePart;
    }
  }

  // The page and the editor's model show the value.
  static void ExpectShown(CHfcControl* control, Z52407::ISection* section, int id, int value) {
    EXPECT_EQ(value, section->GetParamI(id)) << "the editor's value of 0x" << std::hex << id;
    EXPECT_EQ(value, control->GetIntValue()) << "the page's control of 0x" << std::hex << id;
  }
};

// Global data, drum kits and patterns are written whole from the editor's
// copy, a combination and a song's timbres too; a program is the
// instrument's own current program, asked for and written back. The record
// the write left in the editor is put back as it was before the edit, so that
// only the instrument's copy can bring the edit back.
TEST_P(WriteKeepsTheEditTest, TheWrittenRecordHoldsTheEdit) {
  const SWriteCase& c = GetParam();
  CTabPageLayer* page = Show(c);
  if (c.record == ERecord::kPattern) {
    f.synth->GetArpPatterns()->Select(kFirstUserPattern, 0);
    Tick();
  }
  CHfcControl* control = page->GetControlById(c.id, 0);
  ASSERT_NE(nullptr, control) << "the control of 0x" << std::hex << c.id;
  Z52407::ISection* section = page->GetParameterIdByControl(control).section;
  ASSERT_NE(nullptr, section) << "the section bound to 0x" << std::hex << c.id;
  const std::span<uint8_t> record = Record(c.record);
  const std::vector<uint8_t> unedited(record.begin(), record.end());
  const int before = section->GetParamI(c.id);
  host.ClickControl(control, c.dx, c.dy);
  Tick();
  const int edited = section->GetParamI(c.id);
  ASSERT_NE(before, edited) << "the press changed the value";

  Run(WriteCommand(c.record), Arguments(c.record));
  ExpectShown(control, section, c.id, edited);
  const std::vector<uint8_t> written(record.begin(), record.end());
  ASSERT_NE(unedited, written) << "the write left the edit in the editor's record";

  std::copy(unedited.begin(), unedited.end(), record.begin());
  Run(ReceiveCommand(c.record), Arguments(c.record), c.record >= ERecord::kProgram ? kStoredData : 0);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return std::equal(written.begin(), written.end(), record.begin()); }))
      << "the written record received back";
  Tick();
  ExpectShown(control, section, c.id, edited);
}

INSTANTIATE_TEST_SUITE_P(Modes, WriteKeepsTheEditTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace paneltest
