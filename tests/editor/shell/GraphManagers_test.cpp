// Graphs bound to the instrument's parameters through their managers, on a
// page over the real remote-instrument object: the instrument's values reach
// the graphs at the next tick, a dragged point is written and the point that
// follows it moves, and what is not a manager's is left alone.

#include "editor/controls/XBCtrlEnvelopeGraph.h"
#include "editor/controls/XBCtrlFxRoutingGraph.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XBCtrlKeyTrkGraph.h"
#include "editor/controls/XBCtrlVeloZoneGraph.h"
#include "editor/controls/XEKnob.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/FxRoutingGraphManager.h"
#include "editor/shell/GraphManagers.h"
#include "model/StringConverter.h"
#include "platform/RunLoop.h"
#include "tests/editor/controls/GraphLineRecorder.h"
#include "tests/editor/shell/ShellFixtures.h"
#include "tests/support/SectionOwner.h"

#include <memory>
#include <string>

namespace {

using Change = RecordingRemoteMIDI::ParamChange;

// The filter envelope of oscillator 1 (levels -99..99, times 0..99) and the
// amplifier envelope (levels and times 0..99), in the program edit mode.
constexpr int kFilterLevels[6] = {0xA00, 0xA02, 0xA04, 0xA06, -1, 0xA08};
// A place in these lists is a point's index on the graph, so -1 holds the place of a point without
// that parameter instead of shortening the list. Points 0 and 4 have no time here.
constexpr int kFilterTimes[6] = {-1, 0xA01, 0xA03, 0xA05, -1, 0xA07};
constexpr int kAmpLevels[6] = {0xD00, 0xD02, 0xD04, 0xD06, -1, -1};
// Unlike the filter's, the amplifier's point 5 has a time, 0xD07, but no level.
constexpr int kAmpTimes[6] = {-1, 0xD01, 0xD03, 0xD05, -1, 0xD07};
// The sustain level of the filter envelope: point 3.
constexpr int kSustain = 0xA06;

// The tests push values from both ends. A panel change goes into the parameter section, and the
// next tick carries it through a hidden bar and the manager to the graph. In the other direction a
// graph's record goes through the manager to the link, where the recorded changes are read.
class GraphManagersTest : public shelltest::CSkinnedShellTest {
protected:
  // The base fixture comes first, because the window and background the page is created with
  // belong to it. The target mode is set before any manager is built.
  void SetUp() override {
    CSkinnedShellTest::SetUp();
    page = std::make_unique<CTabPageLayer>(&synth, "Page");
    page->SetTargetMode(eModeProgEdit);
    ASSERT_TRUE(page->Create({kWidth, kHeight, background.get()}, &window));
    page->Show(false);
  }
  // The page goes before the base fixture does, as it was created on that fixture's window.
  void TearDown() override {
    page->Destroy();
    page.reset();
    CSkinnedShellTest::TearDown();
  }
  // The graph joins the page, shown and listened to by it.
  template <typename Graph>
  Graph* Place(Graph* graph) {
    EXPECT_NE(nullptr, graph);
    graph->mListener = page.get();
    page->AddControl(graph, false);
    graph->Show(false);
    return graph;
  }
  // Type 1 draws levels that run from -99 to 99, type 2 levels from 0 to 99. The manager is listed
  // on the page before the synchronization, so that the graph starts from the parameters' present
  // values. Other tests reach the manager through the page's list.
  CXBCtrlEnvelopeGraph* Envelope(int type, const int* levels, const int* times) {
    CXBCtrlEnvelopeGraph* graph = Place(factory.CreateEnvelopeGraph(20, 20, type, 0x19500 + type));
    page->mEnvelopeGraphManagers.push_back(new EnvelopeGraphManager(page.get(), graph, levels, times));
    page->SynchronizeAllControlWithParam(nullptr, true);
    return graph;
  }
  Z52407::ISection* Section(eMode mode, int id) { return page->GetParamSection(mode, id); }
  // A change on the instrument's panel, delivered as the instrument's are.
  void Panel(eMode mode, int id, int value) {
    // A mode that does not own the id has no section for it. The assertion then leaves this helper
    // alone; the test that called it runs on.
    ASSERT_NE(nullptr, Section(mode, id)) << id;
    // The change is marked as coming from the remote side, so the page receives it as news from
    // the instrument and not as an edit of its own.
    Section(mode, id)->PutParamIEx(id, value, kPutNotify, eChgSourceRemoteParam);
    // This delivers what the notification queued, yet the graph still holds its old value until
    // the page's next idle call. Tests that check for "not before the tick" rely on that gap.
    platform::RunPending();
  }
  // Pending work runs before the idle call, so that a change still in the queue is taken in by
  // this same tick.
  void Tick() {
    platform::RunPending();
    page->Idle(16);
  }
  // If the graph refuses the index, the test is marked failed and a zeroed record comes back, so
  // callers can go on reading fields.
  static tagEnvelopeValue Point(const CXBCtrlEnvelopeGraph* graph, int i) {
    tagEnvelopeValue v{};
    EXPECT_TRUE(graph->GetEnvelopeValue(&v, i));
    return v;
  }
  // Declared before the page, which is given its address, so it is destroyed after the page.
  CSectionOwner synth;
  std::unique_ptr<CTabPageLayer> page;
};

// Both graphs count levels from 0 to 198. The bipolar one adds 99 to the parameter, so -99 gives 0
// and 98 gives 197; the unipolar one doubles it, so 98 gives 196.
TEST_F(GraphManagersTest, LevelsReachTheGraphAtTheNextTickOnBothKindsOfGraph) {
  CXBCtrlEnvelopeGraph* bipolar = Envelope(1, kFilterLevels, kFilterTimes);
  CXBCtrlEnvelopeGraph* unipolar = Envelope(2, kAmpLevels, kAmpTimes);
  // The values stand at the ends of the ranges and one step inside them, where a wrong offset or
  // factor would show. On the bipolar graph 0 must land in the middle, at 99.
  const struct {
    CXBCtrlEnvelopeGraph* graph;
    int id, value, level;
  } cases[] = {
      {bipolar, 0xA00, -99, 0}, {bipolar, 0xA00, -98, 1}, {bipolar, 0xA00, 0, 99},
      {bipolar, 0xA00, 98, 197}, {bipolar, 0xA00, 99, 198}, {unipolar, 0xD00, 0, 0},
      {unipolar, 0xD00, 1, 2},   {unipolar, 0xD00, 98, 196}, {unipolar, 0xD00, 99, 198},
  };
  for (const auto& c : cases) {
    Panel(eModeProgEdit, c.id, c.value);
    Tick();
    EXPECT_EQ(c.level, Point(c.graph, 0).level) << c.id << " " << c.value;
  }
  // A time is doubled on either graph; the graph waits for the tick.
  Panel(eModeProgEdit, 0xA01, 40);
  // Doubling makes 80 of the 40 above and 82 of this 41; different values keep a mix-up of the two
  // graphs from passing.
  Panel(eModeProgEdit, 0xD01, 41);
  EXPECT_NE(80, Point(bipolar, 1).time);
  Tick();
  EXPECT_EQ(80, Point(bipolar, 1).time);
  EXPECT_EQ(82, Point(unipolar, 1).time);
  // The whole page drawn, hidden bars and all.
  page->mNeedRefresh = true;
  Tick();
  // Idle clears the flag once it has redrawn, so a flag still set would mean that the drawing did
  // not take place.
  EXPECT_FALSE(page->mNeedRefresh);
}

// Point 4 has neither level nor time in the lists, so its height can come from nowhere but point
// 3, the sustain level.
TEST_F(GraphManagersTest, DraggingPointThreeWritesItsLevelAndPointFourFollows) {
  CXBCtrlEnvelopeGraph* graph = Envelope(1, kFilterLevels, kFilterTimes);
  Panel(eModeProgEdit, kSustain, 0);
  Tick();
  ASSERT_EQ(99, Point(graph, 3).level);
  ASSERT_EQ(99, Point(graph, 4).level);
  // The graph gives the point relative to its own corner, while the mouse works in the window's
  // coordinates, hence the rectangle's left and top are added.
  const tagHfcPoint p = graph->GetPoint(3);
  const int x = graph->mRect.left + p.x, y = graph->mRect.top + p.y;
  // Changes recorded during the setup are dropped, so that what is read below was written by the
  // drag.
  synth.Link().Clear();
  Down(x, y, kHfcModShift);
  // With shift a pixel is a twentieth of a graph unit: 40 pixels up, two units.
  Raw(CHfcMouse::kEventDragged, x, y - 40, kHfcModShift);
  // The start value lies outside -99 to 99, so a drag that writes nothing cannot pass for one that
  // wrote a level.
  int written = -1000;
  for (const Change& c : synth.Link().ParamChanges()) {
    // A drag may write more than once; the last value written is the one compared. The graph went
    // from 99 to 101, and 101 less 99 gives the parameter 2.
    if (c.id == kSustain) written = c.value;
  }
  EXPECT_EQ(2, written) << "the level the drag reached";
  EXPECT_EQ(99, Point(graph, 4).level) << "nothing moves before the tick";
  Tick();
  EXPECT_EQ(101, Point(graph, 3).level);
  EXPECT_EQ(101, Point(graph, 4).level) << "the point without a parameter follows";
  // The button comes up exactly where the drag ended, so the release itself adds no movement.
  Raw(CHfcMouse::kEventUp, x, y - 40, kHfcModShift);
  Tick();
  EXPECT_EQ(2, page->GetParamValue(eModeProgEdit, kSustain)) << "the release keeps the dragged level";
}

// The graph is set up by hand because the flag must be in place before the manager is built, and
// the Envelope helper leaves no room for that.
TEST_F(GraphManagersTest, IndependentLevelsKeepPointFourWhereItIs) {
  CXBCtrlEnvelopeGraph* graph = Place(factory.CreateEnvelopeGraph(20, 20, 1, 0x19500));
  tagXBCtrlEnvelopeGraphParam param = graph->GetParam();
  param.independentLevels = 1;
  // The graph is created a second time with the changed parameters, keeping its id and sub-id.
  ASSERT_TRUE(graph->Create(&param, graph->mId, graph->mSubId));
  page->mEnvelopeGraphManagers.push_back(new EnvelopeGraphManager(page.get(), graph, kFilterLevels, kFilterTimes));
  page->SynchronizeAllControlWithParam(nullptr, true);
  const int before = Point(graph, 4).level;
  Panel(eModeProgEdit, kSustain, 50);
  Tick();
  // The sustain of 50 becomes 50 + 99 = 149 on point 3. Without the flag point 4 would go there
  // too, as the drag test shows.
  EXPECT_EQ(149, Point(graph, 3).level);
  EXPECT_EQ(before, Point(graph, 4).level);
}

// A bar's sub-id is its list's base plus the point's index: 610 for levels, 620 for times. The
// level of point 3 is therefore 613, and the time of point 5 is 625, although missing ids come
// before it.
TEST_F(GraphManagersTest, AMissingIdMakesNoBarButKeepsItsSlot) {
  CXBCtrlEnvelopeGraph* graph = Envelope(1, kFilterLevels, kFilterTimes);
  EXPECT_NE(nullptr, page->GetControlById(0xA06, 613));
  EXPECT_NE(nullptr, page->GetControlById(0xA08, 615)) << "point 5's level keeps slot 5";
  EXPECT_NE(nullptr, page->GetControlById(0xA07, 625));
  EXPECT_NE(nullptr, page->GetControlById(0xA01, 621));
  std::vector<CHfcControl*> controls;
  page->GetControlVec(controls);
  EXPECT_EQ(1u + 5u + 4u, controls.size()) << "the graph, five level bars and four time bars";
  // Point 0 has a level but no time, point 4 neither, point 5 both.
  EnvelopeGraphManager* manager = page->mEnvelopeGraphManagers.front();
  // A record holds index, level and time in graph units, and the manager converts them back: level
  // 10 becomes 10 - 99 = -89, level 198 becomes 99, and time 60 is halved to 30. The answer is
  // true only if something was written, so point 4 gives false.
  const struct {
    tagEnvelopeValue report;
    std::vector<Change> sent;
  } cases[] = {
      {{0, 10, 60}, {{0, 0xA00, -89}}},
      {{4, 10, 60}, {}},
      {{5, 198, 60}, {{0, 0xA08, 99}, {0, 0xA07, 30}}},
  };
  for (const auto& c : cases) {
    synth.Link().Clear();
    EXPECT_EQ(!c.sent.empty(), manager->ControlToParam(graph, &c.report)) << c.report.index;
    auto sent = synth.Link().ParamChanges();
    // How a change was sent is not at issue here, so its kind is levelled before the id and value
    // are compared.
    for (Change& s : sent) s.kind = 0;
    EXPECT_EQ(c.sent, sent) << c.report.index;
  }
  const tagEnvelopeValue report{5, 198, 60};
  // The bar carries a parameter id the manager knows, but a record is accepted from the graph
  // itself and from no other control.
  EXPECT_FALSE(manager->ControlToParam(page->GetControlById(0xA00, 610), &report)) << "not the manager's graph";
}

// A matching parameter id is not enough. The control's sub-id must also fall in a slot of the list
// that holds the id.
TEST_F(GraphManagersTest, AControlOutsideTheGraphIsNotTheEnvelopeManagers) {
  CXBCtrlEnvelopeGraph* graph = Envelope(1, kFilterLevels, kFilterTimes);
  EnvelopeGraphManager* manager = page->mEnvelopeGraphManagers.front();
  const int level0 = Point(graph, 0).level, time1 = Point(graph, 1).time;
  // A visible knob of point 0's level, and bars whose slots lie past the six points.
  XEKnob* knob = factory.CreateKnob(10, 200, -99, 99, 0, false, 3, 0xA00, false);
  ASSERT_NE(nullptr, knob);
  knob->mSubId = 0;
  page->AddControl(knob, false);
  knob->SetIntValue(50, false);
  EXPECT_FALSE(manager->ParamToControl(knob, 0xA00));
  // These stand just outside the two ranges, 610 to 615 and 620 to 625. Each is offered with an id
  // from the nearer list, so the refusal can come from the sub-id alone.
  for (int subId : {609, 616, 619, 626}) {
    knob->mSubId = subId;
    EXPECT_FALSE(manager->ParamToControl(knob, subId < 620 ? 0xA00 : 0xA01)) << subId;
  }
  EXPECT_EQ(level0, Point(graph, 0).level);
  EXPECT_EQ(time1, Point(graph, 1).time);
  // With a valid slot the same knob is accepted, and its own value of 50 is what reaches the
  // graph, as 50 + 99 = 149.
  knob->mSubId = 610;
  EXPECT_TRUE(manager->ParamToControl(knob, 0xA00)) << "slot 0 of the levels";
  EXPECT_EQ(149, Point(graph, 0).level);
  // Sub-id 610 belongs to the hidden bar of this level, so the knob gives it back before the page
  // is taken down.
  knob->mSubId = 0;
}

// Three kinds of manager share one page here, and each must turn down an id that is in none of its
// lists.
TEST_F(GraphManagersTest, AnIdOfNoManagerIsAnsweredFalseByAll) {
  Envelope(1, kFilterLevels, kFilterTimes);
  CXBCtrlKeyTrkGraph* keyTrk = Place(factory.CreateKeyTrkGraph(20, 100, 1, 75010));
  const int keys[3] = {0xB00, 0xB01, 0xB02}, slopes[4] = {0xB03, 0xB04, 0xB05, 0xB06}, oscMode[1] = {-1};
  page->mKeyTrkGraphManagers.push_back(new KeyTrkGraphManager(page.get(), keyTrk, keys, slopes, oscMode));
  CXBCtrlVeloZoneGraph* velo = Place(factory.CreateVeloZoneGraph(200, 100, 75264));
  const int m = 0x300;
  const int a1[4] = {m, m + 6, m + 12, m + 18}, a2[3] = {m + 24, m + 27, m + 30}, a3[3] = {m + 25, m + 28, m + 31},
            a4[3] = {m + 26, m + 29, m + 32}, a5[1] = {m + 36}, a6[1] = {m + 35}, a7[1] = {-1};
  page->mVeloZoneGraphManagers.push_back(new VeloZoneGraphManager(page.get(), velo, a1, a2, a3, a4, a5, a6, a7));
  page->SynchronizeAllControlWithParam(nullptr, true);
  CHfcControl* bar = page->GetControlById(0xB01, 101);
  ASSERT_NE(nullptr, bar);
  // The key-track centre key through its bar; then the same bar offered ids of no manager.
  Panel(eModeProgEdit, 0xB01, 64);
  Tick();
  tagKeyTrkValue key{};
  ASSERT_TRUE(keyTrk->GetKeyTrkValue(&key, 1));
  EXPECT_EQ(64, key.key);
  // 0x0303 falls between two listed velocity ids, 0x300 and 0x306. The second equals a listed
  // envelope id in its low byte alone. -1 fills empty places in the lists and must never count as
  // a match.
  for (int id : {0x0303, 0xA01 + 0x1000, -1, 0}) {
    EXPECT_FALSE(page->mEnvelopeGraphManagers.front()->ParamToControl(bar, id)) << id;
    EXPECT_FALSE(page->mKeyTrkGraphManagers.front()->ParamToControl(bar, id)) << id;
    EXPECT_FALSE(page->mVeloZoneGraphManagers.front()->ParamToControl(bar, id, eModeProgEdit)) << id;
  }
  // A key-track id with a control below the lists' base.
  bar->mSubId = 99;
  // The id is right, but 99 lies one below the key list's base of 100 and would mean slot -1.
  EXPECT_FALSE(page->mKeyTrkGraphManagers.front()->ParamToControl(bar, 0xB01));
  bar->mSubId = 101;
  // A record written back: its key and intensity, not the oscillator mode;
  // record 3 has an intensity alone.
  const struct {
    // Keys and intensities are written as they are, without scaling. Record 1 uses slot 1 of both
    // lists; record 4 lies past the end of both, so nothing is sent and the answer is false.
    tagKeyTrkValue record;
    std::vector<Change> sent;
  } reports[] = {
      {{1, 60, -20, 1}, {{0, 0xB01, 60}, {0, 0xB04, -20}}},
      {{3, 61, 30, 1}, {{0, 0xB06, 30}}},
      {{4, 61, 30, 1}, {}},
  };
  for (const auto& r : reports) {
    synth.Link().Clear();
    EXPECT_EQ(!r.sent.empty(), page->mKeyTrkGraphManagers.front()->ControlToParam(keyTrk, &r.record));
    auto sent = synth.Link().ParamChanges();
    for (Change& c : sent) c.kind = 0;
    EXPECT_EQ(r.sent, sent) << r.record.index;
  }
}

// In this mode an id holds the kit's key above the low byte and the parameter within it. The lists
// name the parameters of key 0, and the same graph serves other keys by matching the low byte.
TEST_F(GraphManagersTest, TheDrumKitModeMatchesAParameterByItsLowByte) {
  page->SetTargetMode(eModeDrumKit);
  CXBCtrlVeloZoneGraph* velo = Place(factory.CreateVeloZoneGraph(200, 100, 75266));
  const int a1[4] = {13, 28, 43, 58}, a2[3] = {25, 40, 55}, a3[3] = {27, 42, 57}, a4[3] = {26, 41, 56},
            none[1] = {-1};
  auto* manager = new VeloZoneGraphManager(page.get(), velo, a1, a2, a3, a4, none, none, none);
  page->mVeloZoneGraphManagers.push_back(manager);
  // The page moves the bar of layer 1's velocity to key 5 of the kit.
  const int key5 = 25 + 5 * 256;
  CHfcControl* bar = page->GetControlById(25, 1620);
  ASSERT_NE(nullptr, bar);
  // The bar keeps its sub-id of 1620, and so its slot in the list, while the parameter behind it
  // changes.
  page->RelinkControlWithParam(bar, eModeDrumKit, key5);
  Panel(eModeDrumKit, 13 + 5 * 256, 1);  // the layer on: its velocity can be set
  Panel(eModeDrumKit, key5, 64);
  Tick();
  tagVeloZoneValue lane{};
  ASSERT_TRUE(velo->GetVeloZoneValue(&lane, 0));
  EXPECT_EQ(64, lane.bottomVelocity);
  EXPECT_FALSE(manager->ParamToControl(bar, key5, eModeProgEdit)) << "other modes compare the whole id";
  EXPECT_TRUE(manager->ParamToControl(bar, key5, eModeDrumKit));
  // 1306 has the low byte 26, which is listed, but in a list whose slots start at 1640; the bar's
  // 1620 does not fit there.
  EXPECT_FALSE(manager->ParamToControl(bar, key5 + 1, eModeDrumKit)) << "26 is a fourth list's id: slot 1640";
}

// The bars are made with a range of 0 to 127, which must give way to the range in the parameter's
// description once they are synchronized.
TEST_F(GraphManagersTest, ABoundValueBarTakesItsOriginAndSignFromTheParameter) {
  const struct {
    int id;
    int origin, dispFlags;
  } cases[] = {{0xA00, 0, 1}, {0xA01, 0, 0}, {0x0323, 1, 0}};
  for (const auto& c : cases) {
    CXBCtrlHorizontalValueBar* bar = factory.CreateHorizontalValueBar(10, 200, 0, 127, 0, c.id, false);
    ASSERT_NE(nullptr, bar);
    bar->mListener = page.get();
    page->AddControl(bar, false);
    ASSERT_TRUE(page->LinkControlWithParam(bar, eModeProgEdit, c.id));
    Panel(eModeProgEdit, c.id, 7);
    page->SynchronizeControlWithParam(bar, true);
    SParamDesc desc{};
    ASSERT_TRUE(page->GetParamDesc(&desc, eModeProgEdit, c.id));
    EXPECT_EQ(desc.min, bar->GetMinIntValue()) << c.id;
    EXPECT_EQ(desc.max, bar->GetMaxIntValue()) << c.id;
    EXPECT_EQ(c.origin, bar->mOriginValue) << c.id;
    EXPECT_EQ(c.dispFlags, bar->dispFlags) << c.id;
    EXPECT_EQ(7, bar->GetIntValue()) << c.id;
    ASSERT_NE(nullptr, desc.converter);
    const std::string text = desc.converter->Format(7);
    // The formatted text may carry a zero character inside it, and the bar shows what comes before
    // it. Without one the whole text is compared.
    EXPECT_EQ(text.substr(0, text.find('\0')), bar->GetDispText()) << c.id;
    // A value alone leaves the origin as it is.
    bar->mOriginValue = 5;
    Panel(eModeProgEdit, c.id, 8);
    Tick();
    EXPECT_EQ(8, bar->GetIntValue()) << c.id;
    // The origin of 5 was put there by hand. It would be overwritten if the tick went through the
    // full synchronization used above.
    EXPECT_EQ(5, bar->mOriginValue) << c.id;
  }
}

}  // namespace

namespace {

// The insert effects belong to the program play mode, so the page changes its mode before the
// graph and manager are added. The lists set up here are read back by position: the sources'
// routing is list 6, and the five drum routings begin at list 8.
class FxRoutingGraphManagerTest : public GraphManagersTest {
protected:
  void SetUp() override {
    GraphManagersTest::SetUp();
    page->SetTargetMode(eModeProgPlay);
    graph = Place(factory.CreateFxRoutingGraph(34, 27, 470, 0, 84016));
    // The program's insert effects, as its effect page lists them.
    const int types[5] = {0x400, 0x401, 0x402, 0x403, 0x404}, switches[5] = {0x405, 0x406, 0x407, 0x408, 0x409},
              chainTo[3] = {0x42C, 0x42D, 0x42E}, chains[4] = {0x428, 0x429, 0x42A, 0x42B},
              buses[5] = {0x40F, 0x410, 0x411, 0x412, 0x413}, drumRouting[2] = {0x105, -1},
              routing[2] = {0x103, -1}, oscMode[1] = {0};
    int drum[5][2];
    // These ids do not fit a signed int, so they are counted up as unsigned and then cast. The
    // second place of each pair holds the end mark.
    for (int k = 0; k < 5; ++k) drum[k][0] = static_cast<int>(0xFFFF0003u + static_cast<unsigned>(k)), drum[k][1] = -1;
    // The arrays are locals of this method; what the manager needs later it holds in its own
    // lists.
    manager = new FxRoutingGraphManager(page.get(), graph, types, switches, chainTo, chains, buses, drumRouting,
                                        routing, oscMode, drum[0], drum[1], drum[2], drum[3], drum[4]);
    page->mFxRoutingGraphManagers.push_back(manager);
    page->SynchronizeAllControlWithParam(nullptr, true);
  }
  tagFxRoutingValue Slot(int i) {
    tagFxRoutingValue v{};
    EXPECT_TRUE(graph->GetFxRoutingValue(&v, i));
    return v;
  }
  // The grey lines drawn into effect rows taken by the effect above.
  std::vector<graphtest::CLineRecorder::SLine> GreyLines() {
    // The graph draws into a recorder, so lines and images can be counted without a picture. The
    // arrow count is left in greyArrows, which is valid only after this call and describes that
    // one drawing.
    graphtest::CLineRecorder ctx;
    graph->Draw(&ctx);
    greyArrows = ctx.From(ResourceManager::GetInstance()->LoadImage("FxArrowE")).size();
    return ctx.Colour(0xffaaaaaa);
  }

  CXBCtrlFxRoutingGraph* graph = nullptr;
  FxRoutingGraphManager* manager = nullptr;
  size_t greyArrows = 0;
};

// Three treatments are checked: the sources' routing keeps its -1 as a second entry, a drum
// routing drops it and has one, and the effect types have five entries and no mark.
TEST_F(FxRoutingGraphManagerTest, TheListsKeepTheirEndMarkOrNot) {
  EXPECT_EQ((std::vector<int>{0x103, -1}), manager->mLists[6].ids) << "the sources' routing keeps its end";
  EXPECT_EQ((std::vector<int>{static_cast<int>(0xFFFF0003u)}), manager->mLists[8].ids);
  EXPECT_EQ(5u, manager->mLists[0].ids.size());
  EXPECT_NE(nullptr, page->GetControlById(0, 990)) << "the routing mode's bar";
  EXPECT_NE(nullptr, page->GetControlById(0x103, 100));
  EXPECT_EQ(0, Slot(0).routingMode) << "a single oscillator: one source";
}

TEST_F(FxRoutingGraphManagerTest, ADoubleSizeSecondEffectGreysTheThirdEffectsInput) {
  Panel(eModeProgPlay, 0x103, 3);  // the oscillator into effect 3
  Tick();
  ASSERT_EQ(3, Slot(0).routing);
  // Nothing is grey while the second effect has its normal size, so the lines found later come
  // from the change of type.
  EXPECT_TRUE(GreyLines().empty());
  EXPECT_EQ(0u, greyArrows);
  Panel(eModeProgPlay, 0x401, 121);
  EXPECT_NE(121, Slot(1).fxType) << "not before the tick";
  Tick();
  ASSERT_EQ(121, Slot(1).fxType);
  // This call comes before the check of greyArrows, as it also renews that count.
  const auto grey = GreyLines();
  ASSERT_FALSE(grey.empty());
  // The graph stands at 34, 27, so this is 7 to the right of its edge. The line ends at 27 + 7 +
  // 18 * 2 = 70, two rows of 18 below the first.
  EXPECT_EQ(41.0f, grey.front().x0) << "the source's column";
  EXPECT_EQ(114.0f, grey.front().y0);
  EXPECT_EQ(27.0f + 7 + 18 * 2, grey.front().y1) << "into effect 3's row";
  EXPECT_GT(greyArrows, 0u);
}

// The bar's enabled state counts as well as its value: a disabled drum routing is given to the
// graph as -1.
TEST_F(FxRoutingGraphManagerTest, ADisabledDrumRoutingIsNoRoute) {
  const int id = static_cast<int>(0xFFFF0004u);  // the drum kit's routing into effect 2
  CHfcControl* bar = page->GetControlById(id, 100);
  ASSERT_NE(nullptr, bar);
  bar->SetIntValue(1, false);
  bar->Enable(false);
  EXPECT_TRUE(manager->ParamToControl(bar, id));
  EXPECT_EQ(1, Slot(0).drumFx[1]);
  // The bar still holds 1, so the -1 expected below can come from its disabled state alone.
  bar->Disable(false);
  EXPECT_TRUE(manager->ParamToControl(bar, id));
  EXPECT_EQ(-1, Slot(0).drumFx[1]);
  // The sources' routing keeps its value when disabled.
  CHfcControl* routing = page->GetControlById(0x103, 100);
  ASSERT_NE(nullptr, routing);
  routing->SetIntValue(2, false);
  routing->Disable(false);
  EXPECT_TRUE(manager->ParamToControl(routing, 0x103));
  EXPECT_EQ(2, Slot(0).routing);
}

TEST_F(FxRoutingGraphManagerTest, OtherIdsAndControlsAreNotTheManagers) {
  CHfcControl* bar = page->GetControlById(0x401, 101);
  ASSERT_NE(nullptr, bar);
  EXPECT_FALSE(manager->ParamToControl(bar, 0x0303));
  // The sources' list keeps a -1 as its end mark, and that entry must not be taken for a
  // parameter.
  EXPECT_FALSE(manager->ParamToControl(bar, -1));
  bar->mSubId = 99;
  EXPECT_FALSE(manager->ParamToControl(bar, 0x401)) << "below the base";
  bar->mSubId = 101;
  const tagFxRoutingValue report = Slot(1);
  EXPECT_FALSE(manager->ControlToParam(bar, &report)) << "not the manager's graph";
  synth.Link().Clear();
  // The record is what the graph already shows, and the manager still sends it.
  EXPECT_TRUE(manager->ControlToParam(graph, &report));
  EXPECT_FALSE(synth.Link().ParamChanges().empty());
}

}  // namespace
