// The factory's graphs. A type or kind outside the tables, or a missing
// image, makes nothing.

#include "editor/controls/XEControlCreater.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/XBCtrlEnvelopeGraph.h"
#include "editor/controls/XBCtrlFilterGraph.h"
#include "editor/controls/XBCtrlFxRoutingGraph.h"
#include "editor/controls/XBCtrlKeyTrkGraph.h"
#include "editor/controls/XBCtrlVeloZoneGraph.h"
#include "gui/HfcBmp.h"

#include <memory>

namespace {

// Creates the graph from its record; the factory's disabled alpha.
template <typename Graph, typename Record>
Graph* MakeGraph(const Record& r, int id) {
  // The unique_ptr destroys the graph if Create fails. The record is a local of the calling
  // factory method and is gone once that method returns.
  auto graph = std::make_unique<Graph>();
  if (!graph->Create(&r, id, 0)) return nullptr;
  graph->mDisabledAlpha = XEControlCreater::kDisabledAlpha;
  return graph.release();
}

// Point 4 follows point 3 on the pages and is not dragged.
constexpr char kPitchEnablePoints[6] = {1, 1, 1, 1, 0, 1};
// The three arrays hold the same pattern, but each envelope type points to its own, so a change
// here affects only the filter envelope, in its large graph and its thumbnail. Each needs one
// entry for every point, six as in the records' pointCount.
constexpr char kFilterEnablePoints[6] = {1, 1, 1, 1, 0, 1};
constexpr char kAmpEnablePoints[6] = {1, 1, 1, 1, 0, 1};

struct SEnvelopeKind {
  const char* back;  // the large graph's container
  int height;
  int miniHeight;
  // Besides going into the record, this picks the large graph's starting level: 1 starts at 99,
  // the middle of 0 to 198, and 0 starts at the bottom.
  int zoneMode;
  // The record receives this pointer as it is; the arrays are static, so it stays valid after the
  // factory method returns.
  const char* enablePoints;  // the thumbnails' too
};
constexpr SEnvelopeKind kEnvelopeKinds[3] = {
    {"Container_Graph_Large", 65, 38, 1, kPitchEnablePoints},
    {"Container_Graph_Large", 65, 37, 1, kFilterEnablePoints},
    {"Container_Graph_Unsigned_Large", 69, 40, 0, kAmpEnablePoints},
};

// The type is the table's index, so the order of the rows matters. Both envelope methods call this
// first and give up on null before they load or make anything.
const SEnvelopeKind* EnvelopeKind(int type) { return type >= 0 && type < 3 ? &kEnvelopeKinds[type] : nullptr; }

// Every point at level `level` and time 198, but the point `atZero` (when
// the type is the pitch envelope) at time 0.
void SetEnvelopeStart(CXBCtrlEnvelopeGraph* graph, int level, int type, int atZero) {
  for (int i = 0; i < 6; ++i) {
    // The condition covers both tests before the choice is made: for pitch with atZero 5, points 0
    // to 4 get time 198 and point 5 gets 0. For the other types atZero has no effect and all six
    // get 198.
    tagEnvelopeValue v{i, level, type == 0 && i == atZero ? 0 : 198};
    graph->SetEnvelopeValue(&v, true);
  }
}

// Filter type 0, the point at resonance 99 and cutoff 0, the unseen slot 1
// at cutoff 50.
template <typename Graph>
Graph* StartFilter(Graph* graph) {
  // A null graph passes straight through, so the result of a failed creation can be handed in
  // without a test at the call.
  if (!graph) return nullptr;
  graph->SetFilterType(0, true);
  const tagFilterValue start[2] = {{0, 99, 0}, {1, 0, 50}};
  for (const tagFilterValue& v : start) graph->SetFilterValue(&v, true);
  return graph;
}

// A display-only filter thumbnail of 40 x 25 with a line of one colour.
tagXBCtrlFilterGraphParam MiniFilterRecord(int x, int y, CHfcBmp* back, int backX, int backY, int pointSize,
                                           uint32_t line) {
  // The record begins as a copy of the class's initial one, not empty as in the other methods, so
  // any field not assigned below keeps that default.
  tagXBCtrlFilterGraphParam r = CXBCtrlFilterGraph::sm_mInitParam;
  r.x = x, r.y = y, r.width = 40, r.height = 25;
  r.backBmp = back, r.overlayBmp = nullptr, r.backX = backX, r.backY = backY;
  r.filterType = 0, r.pointSize = pointSize, r.labelBmp = nullptr;
  r.minValue = 0, r.maxValue = 198;
  // Only the line has a colour; the fill, the points and the spare colours are all 0.
  r.lineColour = line, r.fillColour = r.spareColour = r.spareColour2 = r.pointFillColour = r.pointFrameColour = 0;
  r.spareFloat = 1.0f, r.dragScale = 10.0f, r.keyStepAdjust = 0;
  return r;
}

template <typename Graph>
Graph* ReadOnly(Graph* graph) {
  // Null passes through here too, which lets this wrap a creation directly and be wrapped in turn
  // by StartFilter.
  if (graph) graph->mReadOnly = true;
  return graph;
}

}  // namespace

// Envelopes -------------------------------------------------------------------------

CXBCtrlEnvelopeGraph* XEControlCreater::CreateEnvelopeGraph(int x, int y, int type, int id) {
  const SEnvelopeKind* kind = EnvelopeKind(type);
  if (!kind) return nullptr;
  CHfcBmp* back = ResourceManager::LoadImageIfRunning(kind->back);
  CHfcBmp* labels = ResourceManager::LoadImageIfRunning("PointNameFilterAmpEg");
  if (!back || !labels) return nullptr;
  tagXBCtrlEnvelopeGraphParam r{};
  r.x = x + mOriginX, r.y = y + mOriginY, r.width = 140, r.height = kind->height;
  // The background is the graph's own container image, read from (2, 2), so neither the page
  // picture nor the origin matters to it.
  r.backBmp = back, r.backX = 2, r.backY = 2;
  r.pointCount = 6, r.pointSize = 11, r.labelBmp = labels;
  r.minValue = 0, r.maxValue = 198;
  r.lineColour = 0xff0000ff, r.zoneColour = 0x7e0000ff, r.spareColour = 0xff0000ff, r.spareColour2 = 0xff000000;
  r.pointFillColour = 0xff000099, r.pointFrameColour = 0xff000000;
  r.spareFloat = 1.0f, r.dragScale = 10.0f, r.keyStepAdjust = 0;
  r.zoneMode = kind->zoneMode, r.independentLevels = 0, r.enablePoints = kind->enablePoints;
  CXBCtrlEnvelopeGraph* graph = MakeGraph<CXBCtrlEnvelopeGraph>(r, id);
  // Pitch and filter start at the middle level of 99, the amplifier at 0. For pitch, the last
  // point is the one put at time 0.
  if (graph) SetEnvelopeStart(graph, kind->zoneMode == 1 ? 99 : 0, type, 5);
  return graph;
}

CXBCtrlEnvelopeGraph* XEControlCreater::CreateMiniEnvelopeGraph(int x, int y, int type, int id) {
  const SEnvelopeKind* kind = EnvelopeKind(type);
  if (!kind) return nullptr;
  tagXBCtrlEnvelopeGraphParam r{};
  r.x = x + mOriginX, r.y = y + mOriginY, r.width = 64, r.height = kind->miniHeight;
  // The thumbnail has no container image and takes the page's own background, at the position
  // without the origin. That picture may be null and is not tested.
  r.backBmp = mBackBmp, r.backX = x, r.backY = y;
  r.pointCount = 6, r.pointSize = 11, r.labelBmp = nullptr;
  r.minValue = 0, r.maxValue = 198;
  r.lineColour = 0xff0000ff;
  r.spareFloat = 1.0f, r.dragScale = 10.0f, r.keyStepAdjust = 0;
  r.zoneMode = kind->zoneMode, r.enablePoints = kind->enablePoints;
  CXBCtrlEnvelopeGraph* graph = ReadOnly(MakeGraph<CXBCtrlEnvelopeGraph>(r, id));
  // All three types start at level 99 here, the amplifier included, and for pitch it is point 4
  // that goes to time 0, not point 5 as in the large graph. The graph is already read-only when
  // these values are set.
  if (graph) SetEnvelopeStart(graph, 99, type, 4);
  return graph;
}

// Filters ---------------------------------------------------------------------------

CXBCtrlRK07FilterGraph* XEControlCreater::CreateRK07FilterGraph(int x, int y, uint32_t colour, int id) {
  CHfcBmp* overlay = ResourceManager::LoadImageIfRunning("Container_Graph_Small");
  CHfcBmp* label = ResourceManager::LoadImageIfRunning("PointNameFilter");
  // Both images are required, but the page picture that goes into the record as background is not
  // tested.
  if (!overlay || !label) return nullptr;
  tagXBCtrlFilterGraphParam r{};
  r.x = x + mOriginX, r.y = y + mOriginY, r.width = 62, r.height = 39;
  r.backBmp = mBackBmp, r.overlayBmp = overlay, r.backX = 2, r.backY = 2;
  r.filterType = 0, r.pointSize = 9, r.labelBmp = label;
  r.minValue = 0, r.maxValue = 198;
  // The fill keeps the page's red, green and blue but takes an alpha of 0x10, about 6 percent:
  // 0xff0000ff becomes 0x100000ff.
  r.lineColour = colour, r.fillColour = (colour & 0xffffff) | 0x10000000;
  r.spareColour = r.spareColour2 = colour;
  // The mask darkens full channels from ff to 99, so 0xff0000ff gives 0xff000099, the envelopes'
  // point colour. It works on bits and does not scale: a channel of 66 becomes 0.
  r.pointFillColour = colour & 0xff999999, r.pointFrameColour = 0xff000000;
  r.spareFloat = 1.0f, r.dragScale = 10.0f, r.keyStepAdjust = 0;
  return StartFilter(MakeGraph<CXBCtrlRK07FilterGraph>(r, id));
}

CXBCtrlRK07FilterGraph* XEControlCreater::CreateMiniRK07FilterGraph(int x, int y, int id) {
  const tagXBCtrlFilterGraphParam r = MiniFilterRecord(x + mOriginX, y + mOriginY, mBackBmp, x, y, 9, 0xff0000ff);
  // The calls run from the inside out: create, make read-only, then set the starting filter. A
  // failed creation comes out as null at the end.
  return StartFilter(ReadOnly(MakeGraph<CXBCtrlRK07FilterGraph>(r, id)));
}

CXBCtrlFilterGraph* XEControlCreater::CreateMiniFilterGraph(int x, int y, int id) {
  // This thumbnail differs from the one above in its white line, its point size of 11 and its
  // fixed background offset.
  const tagXBCtrlFilterGraphParam r = MiniFilterRecord(x + mOriginX, y + mOriginY, mBackBmp, 2, 2, 11, 0xffffffff);
  return StartFilter(ReadOnly(MakeGraph<CXBCtrlFilterGraph>(r, id)));
}

// Key tracking and velocity zones ------------------------------------------------------

CXBCtrlKeyTrkGraph* XEControlCreater::CreateKeyTrkGraph(int x, int y, int slopeType, int id) {
  CHfcBmp* back = ResourceManager::LoadImageIfRunning("Image_KeyTrk");
  CHfcBmp* keys = ResourceManager::LoadImageIfRunning("Image_KeyTrk_Key");
  if (!back || !keys) return nullptr;
  tagXBCtrlKeyTrkGraphParam r{};
  // The graph takes its size from the image, so a replacement image of another size also resizes
  // the control.
  r.x = x + mOriginX, r.y = y + mOriginY, r.width = back->GetWidth(), r.height = back->GetHeight();
  r.spareValue = back->GetHeight();
  r.backBmp = back, r.keyBmp = keys, r.backX = 0, r.backY = 0;
  // Values run to 255 here, unlike the velocity zones' 127. No starting values are set, so the
  // graph is returned as Create leaves it.
  r.recordCount = 4, r.minValue = 0, r.maxValue = 255, r.slopeType = slopeType;
  r.lineColour = 0xff4e62db, r.spareFloat = 0;
  return MakeGraph<CXBCtrlKeyTrkGraph>(r, id);
}

CXBCtrlVeloZoneGraph* XEControlCreater::CreateVeloZoneGraph(int x, int y, int id) {
  CHfcBmp* back = ResourceManager::LoadImageIfRunning("Image_VeloZone");
  if (!back) return nullptr;
  tagXBCtrlVeloZoneGraphParam r{};
  // The size is fixed and does not follow the image, unlike the key tracking graph's.
  r.x = x + mOriginX, r.y = y + mOriginY, r.width = 50, r.height = 175;
  r.backBmp = back, r.backX = 0, r.backY = 0;
  r.recordCount = 4, r.minValue = 0, r.maxValue = 127, r.spareColour = 0xff0000ff, r.spareFloat = 0;
  return MakeGraph<CXBCtrlVeloZoneGraph>(r, id);
}

// Effect routing ------------------------------------------------------------------------

// Unlike the other graphs its background part includes the origin.
CXBCtrlFxRoutingGraph* XEControlCreater::CreateFxRoutingGraph(int x, int y, int width, int sourceKind, int id) {
  // Combinations and multis share one source image. The kind only selects the image and is not
  // passed on to the graph.
  static constexpr const char* kSources[3] = {"FxSrc_Prog", "FxSrc", "FxSrc"};
  // This test has to stay ahead of the lookup below, which uses the kind as an index.
  if (sourceKind < 0 || sourceKind > 2) return nullptr;
  CHfcBmp* sources = ResourceManager::LoadImageIfRunning(kSources[sourceKind]);
  if (!sources) return nullptr;
  tagXBCtrlFxRoutingGraphParam r{};
  r.x = x + mOriginX, r.y = y + mOriginY, r.width = width, r.height = 90;
  // The offsets are copied from r.x and r.y, so these must be set first. With an origin of 100 and
  // an x of 20, the background is read at 120, where the envelope thumbnail would read at 20.
  r.backBmp = mBackBmp, r.sourceBmp = sources, r.backX = r.x, r.backY = r.y;
  return MakeGraph<CXBCtrlFxRoutingGraph>(r, id);
}
