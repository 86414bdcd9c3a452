// The main window's life: what it subscribes to when it is built, that it
// leaves exactly that when it is taken down, and that what it hosts (a modal
// browser, the About box) goes first, each layer destroyed once.

#include "editor/main/AboutLayer.h"
#include "model/ISoundSection.h"
#include "tests/editor/main/MainModeFixture.h"

#include <memory>
#include <vector>

namespace paneltest {
namespace {

using Main = Z52407BackgroundLayer;

// The sections the window listens to, in the order it subscribes.
std::vector<Z52407::ISection*> SectionsOfCreation(Z52407::IRemoteSynth* synth) {
  std::vector<Z52407::ISection*> sections;
  for (int mode : {2, 3, 0, 1, 4}) sections.push_back(synth->GetEditBuffer(mode));
  sections.push_back(synth->GetRealtimeControl());
  sections.push_back(synth->GetGlobal());
  const auto sub = [](Z52407::ISoundSection* buffer, int32_t id) {
    Z52407::ISection* found = nullptr;
    return buffer->FindSectionByPID(id, &found) ? found : nullptr;
  };
  sections.push_back(sub(synth->GetEditBuffer(3), 0));
  for (int t = 0; t < 16; ++t) sections.push_back(sub(synth->GetEditBuffer(0), 0x500 + 0x100 * t));
  for (int t = 0; t < 16; ++t) sections.push_back(sub(synth->GetEditBuffer(4), 0x400 + 0x100 * t));
  return sections;
}

// Whether the sink is in the section's list now; the list is left as it was.
bool Listens(Z52407::ISection* section, Z52407::ISectionSink* sink) {
  if (section->AdviseSink(sink)) {
    section->UnadviseSink(sink);
    return false;
  }
  return true;
}

bool ListensToSynth(Z52407::IRemoteSynth* synth, Z52407::IRemoteSynthSink* sink) {
  if (synth->AdviseSink(sink)) {
    synth->UnadviseSink(sink);
    return false;
  }
  return true;
}

TEST_F(MainModeTest, TheWindowListensToTheInstrumentAndItsSectionsUntilItIsTakenDown) {
  const std::vector<Z52407::ISection*> sections = SectionsOfCreation(f.synth.get());
  for (size_t i = 0; i < sections.size(); ++i) {
    ASSERT_NE(nullptr, sections[i]) << i;
    EXPECT_TRUE(Listens(sections[i], &main)) << i;
  }
  EXPECT_TRUE(ListensToSynth(f.synth.get(), &main));
  ASSERT_TRUE(main.Destroy());
  for (size_t i = 0; i < sections.size(); ++i) EXPECT_FALSE(Listens(sections[i], &main)) << i;
  EXPECT_FALSE(ListensToSynth(f.synth.get(), &main));
  // Taken down once: a second call finds nothing to do.
  EXPECT_FALSE(main.Destroy());
}

TEST_F(MainModeTest, TakingTheWindowDownLeavesNoLayerInTheWindow) {
  Tick();
  ASSERT_GT(host.window.GetLayerCount(), 1);
  ASSERT_TRUE(main.Destroy());
  EXPECT_EQ(0, host.window.GetLayerCount());
  EXPECT_EQ(nullptr, main.GetModeTab(Main::kGUICombi));
  EXPECT_EQ(nullptr, main.GetControlById(Main::kCombiTabId, 0));
}

TEST_F(MainModeTest, TheWindowDestroyedWithTheAboutBoxOpenClosesItFirst) {
  Tick();
  main.OpenAbout();
  ASSERT_NE(nullptr, main.GetAboutLayer());
  Tick();
  ASSERT_TRUE(main.Destroy());
  EXPECT_EQ(nullptr, main.GetAboutLayer());
  EXPECT_EQ(0, host.window.GetLayerCount());
}

// A window that is deleted while still built takes itself down first; the
// instrument's later notices then reach nothing that is gone.
TEST_F(MainModeTest, AWindowDeletedWithoutBeingTakenDownLeavesTheInstrument) {
  ASSERT_TRUE(main.Destroy());
  auto other = std::make_unique<Main>(&effect, f.synth.get());
  ASSERT_TRUE(other->Create(&host.window));
  other->Show(false);
  Tick();
  other->OpenAbout();
  Tick();
  other.reset();
  EXPECT_EQ(0, host.window.GetLayerCount());
  const size_t before = ModeNotices();
  f.instrument->PanelModeChange(eModeGlobal);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return ModeNotices() > before; }));
  Tick();
}

TEST_F(MainModeTest, TheWindowCanBeBuiltAgainAfterItWasTakenDown) {
  InstrumentSelects(eModeMulti);
  ASSERT_TRUE(main.Destroy());
  ASSERT_TRUE(main.Create(&host.window));
  main.Show(false);
  EXPECT_EQ(-1, ShownTab());
  Tick();
  EXPECT_EQ(Main::kGUISeq, ShownTab());
  EXPECT_EQ(6, main.GetModeTab(Main::kGUISeq)->GetNumberOfPages());
  EXPECT_TRUE(Listens(f.synth->GetGlobal(), &main));
}

// ---- what the window hosts

// The window with the test's hands on the veil of a modal browser, as the
// browser openers put one up, noting each close and what the window still
// held when it came.
class CModalProbeWindow : public Z52407BackgroundLayer {
public:
  using Z52407BackgroundLayer::Z52407BackgroundLayer;

  bool PutUpVeil() {
    auto* veil = new ModalLayer();
    if (!veil->Create(0, 0, GetWidth(), GetHeight(), GetWindow())) {
      delete veil;
      return false;
    }
    veil->Show(false);
    mModalBrowser = veil;
    return true;
  }
  ModalLayer* Veil() const { return mModalBrowser; }

  void CloseModalBrowser() override {
    CTabControl* combi = GetModeTab(kGUICombi);
    const bool listening = !mSynth->AdviseSink(this);
    if (!listening) mSynth->UnadviseSink(this);
    closes.push_back({combi ? combi->GetNumberOfPages() : -1, listening});
    Z52407BackgroundLayer::CloseModalBrowser();
    // Whatever the browser hosting left of the veil.
    if (mModalBrowser) {
      mModalBrowser->Destroy();
      delete mModalBrowser;
      mModalBrowser = nullptr;
    }
  }

  struct SClose {
    int combiPages;  // pages the Combination tab still held
    bool listening;  // whether the window was still the instrument's sink
  };
  std::vector<SClose> closes;
};

class MainHostingTest : public MainModeTest {
protected:
  // The probe takes the place of the fixture's window.
  void SetUp() override {
    MainModeTest::SetUp();
    ASSERT_TRUE(main.Destroy());
    ASSERT_TRUE(probe.Create(&host.window));
    probe.Show(false);
    Tick();
  }
  void TearDown() override {
    probe.Destroy();
    MainModeTest::TearDown();
  }

  CModalProbeWindow probe{&effect, f.synth.get()};
};

TEST_F(MainHostingTest, AModeChangeClosesAnOpenModalBrowserOnTheSameTick) {
  InstrumentSelects(eModeCombiPlay);
  ASSERT_TRUE(probe.PutUpVeil());
  const size_t before = ModeNotices();
  f.instrument->PanelModeChange(eModeProgEdit);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return ModeNotices() > before; }));
  ASSERT_NE(nullptr, probe.Veil());
  Tick();
  EXPECT_EQ(nullptr, probe.Veil());
  ASSERT_EQ(1u, probe.closes.size());
  EXPECT_EQ(Main::kGUIProg, [&] {
    for (int i = 0; i < Main::kGUICount; ++i) {
      if (probe.GetModeTab(i)->mVisible) return i;
    }
    return -1;
  }());
}

TEST_F(MainHostingTest, TearDownClosesAnOpenModalBrowserFirst) {
  ASSERT_TRUE(probe.PutUpVeil());
  Tick();
  ASSERT_TRUE(probe.Destroy());
  ASSERT_EQ(1u, probe.closes.size());
  EXPECT_EQ(6, probe.closes[0].combiPages);
  EXPECT_TRUE(probe.closes[0].listening);
  EXPECT_EQ(nullptr, probe.Veil());
  EXPECT_EQ(0, host.window.GetLayerCount());
}

TEST_F(MainHostingTest, TearDownWithBothTheModalBrowserAndTheAboutBoxOpen) {
  ASSERT_TRUE(probe.PutUpVeil());
  probe.OpenAbout();
  ASSERT_NE(nullptr, probe.GetAboutLayer());
  Tick();
  ASSERT_TRUE(probe.Destroy());
  EXPECT_EQ(1u, probe.closes.size());
  EXPECT_EQ(nullptr, probe.GetAboutLayer());
  EXPECT_EQ(nullptr, probe.Veil());
  EXPECT_EQ(0, host.window.GetLayerCount());
}

TEST_F(MainHostingTest, WithNothingHostedTearDownClosesNothing) {
  ASSERT_TRUE(probe.Destroy());
  EXPECT_TRUE(probe.closes.empty());
}

TEST_F(MainHostingTest, ALostConnectionClosesAnOpenModalBrowser) {
  ASSERT_TRUE(probe.PutUpVeil());
  const size_t before = f.recorder.Of("connection").size();
  f.synth->Disconnect();
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return f.recorder.Of("connection").size() > before; }));
  Tick();
  EXPECT_EQ(nullptr, probe.Veil());
  EXPECT_EQ(1u, probe.closes.size());
}

}  // namespace
}  // namespace paneltest
