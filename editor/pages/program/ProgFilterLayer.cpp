/*
 * Runs a page with the same controls for two oscillators: a routing list, an envelope graph and
 * two filter graphs with their type lists. The filter graphs are not bound to parameters, so the
 * page carries values both ways: OnHfcCtrlPtrValueChanged scales and stores a moved point, and
 * UpdateControls sets the graphs from stored values when the model changes. One graph index from 0
 * to 3 links control ids, mFilterGraphs and parameter ids. Routing and oscillator mode together
 * decide which filters are enabled and how the routing pictures are drawn.
 */
#include "editor/pages/program/ProgFilterLayer.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/XBCtrlFilterGraph.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"

#include <string>

namespace {

// The filter EG's points: start, attack, break, sustain, (none), release.
constexpr int kFilterEGLevelIds[6] = {0xA00, 0xA02, 0xA04, 0xA06, -1, 0xA08};
// A point has its level and its time at the same index in the two tables. The start has a level
// but no time, and the fifth point has neither.
constexpr int kFilterEGTimeIds[6] = {-1, 0xA01, 0xA03, 0xA05, -1, 0xA07};

constexpr uint32_t kGraphColour[2] = {0xff0000ff, 0xff307f20};  // filter A, filter B

bool IsRoutingId(int id) {
  return id == ProgFilterLayer::kRoutingId || id == ProgFilterLayer::kRoutingId + ProgEditLayer::kOSC2Offset;
}

}  // namespace

ProgFilterLayer::ProgFilterLayer(Z52407::IRemoteSynth* synth) : ProgEditLayer(synth) {}

// Bit 0 of the index picks the filter and bit 1 the oscillator. Graph 1 adds 0x100, graph 2 adds
// 0x1000, and graph 3, filter B of oscillator 2, adds 0x1100.
int ProgFilterLayer::TypeIdOfGraph(int graph) { return kFilterATypeId + (graph & 1) * 0x100 + (graph >> 1) * kOSC2Offset; }

CXBCtrlRK07FilterGraph* ProgFilterLayer::FilterGraph(int graph) const {
  return graph >= 0 && graph < 4 ? mFilterGraphs[graph] : nullptr;
}

bool ProgFilterLayer::OnCreate() {
  CreateControls();
  CreateSublevelTab();
  SynchronizeAllControlWithParam(nullptr, true);
  // The graphs have no parameter link of their own, so the synchronisation above does not fill
  // them; this call does.
  UpdateControls(-1);
  return ProgEditLayer::OnCreate();
}

void ProgFilterLayer::CreateControls() {
  const int headerWidth = ImageWidth(kHeaderImage);
  const int headerHeight = HeaderHeight();
  const int baseWidth = ImageWidth(kBodyImage);
  static constexpr const char* kTitles[2] = {"Filter1", "Filter2"};
  for (int o = 0; o < 2; ++o) {
    const int left = 9 + kHalfPreX[o];
    AddHeader(left + o * (headerWidth / 2), 5, 160, kTitles[o], 100);

    const int boxX = left + o * (baseWidth / 2);
    XEControlCreater creater;
    XEControlContainer* routing = AddGroup(boxX, headerHeight + 5, 160, 21, kBodyImage, &creater);
    AddPageControl(creater.CreateLabel(10, 4, "Routing", 40, 13, 0, 0, 1, -1), routing, -1);
    AddPageControl(creater.CreateDropdownList(54, 4, 4, kRoutingId + o * kOSC2Offset), routing,
                   kRoutingId + o * kOSC2Offset);

    XEControlContainer* eg = AddGroup(boxX, headerHeight + 27, 160, 79, kBodyImage, &creater);
    CreateFilterEGControl(o, 12, 7, &creater, eg);

    // The half offsets leave a gap between the oscillators. The first box ends at baseWidth / 2 +
    // 7 and the second half starts at baseWidth / 2 + 10; for an even baseWidth its box ends at
    // baseWidth + 9.
    XEControlContainer* filters = AddGroup(170 + kHalfPreX[o] + o * (baseWidth / 2), 5,
                                           baseWidth / 2 - kHalfPostX[o] - 161, 121, kBodyImage, &creater);
    CreateFilterControls(o, 118, 11, 58, &creater, filters);
    for (int f = 0; f < 2; ++f) {
      // The same rows, 11 and 69, that CreateFilterControls was given for the graphs as y 11 and
      // step 58; the two must change together.
      const int y = 11 + 58 * f;
      AddPageControl(creater.CreateLabel(10, y, std::string("Filter ") + static_cast<char>('A' + f), 40, 13, 0, 0, 1, -1),
                     filters, -1);
      const int typeId = kFilterATypeId + f * 0x100 + o * kOSC2Offset;
      AddPageControl(creater.CreateDropdownList(52, y, 7, typeId), filters, typeId);
    }
  }
}

void ProgFilterLayer::CreateFilterEGControl(int osc, int x, int y, XEControlCreater* creater,
                                            XEControlContainer* group) {
  // Becomes 1 when the second half is built and stays so. While it is 0, UpdateControlStatus and
  // OnPostSynchronizeControlWithParam leave out their work on oscillator 2.
  mEGOscillator = osc;
  AddEnvelopeGraph(creater->CreateEnvelopeGraph(x, y, 1, kEGGraphId + osc), group, kFilterEGLevelIds,
                   kFilterEGTimeIds, osc * kOSC2Offset);
}

void ProgFilterLayer::CreateFilterControls(int osc, int x, int y, int dy, XEControlCreater* creater,
                                           XEControlContainer* group) {
  for (int f = 0; f < 2; ++f) {
    // The id offset and the array index are the same number, 2 * osc + f, which TypeIdOfGraph
    // takes apart again. If no graph is made the entry is null, so users of the array test it.
    CXBCtrlRK07FilterGraph* graph = creater->CreateRK07FilterGraph(x, y + f * dy, kGraphColour[f], kFilterGraphId + 2 * osc + f);
    mFilterGraphs[2 * osc + f] = static_cast<CXBCtrlRK07FilterGraph*>(AddPageControl(graph, group, -1));
  }
}

void ProgFilterLayer::CreateSublevelTab() {
  static constexpr SFormPage kPages[] = {{1049, eModeProgEdit}, {1050, eModeProgEdit}, {1051, eModeProgEdit},
                                         {1052, eModeProgEdit}, {1053, eModeProgEdit}, {1054, eModeProgEdit},
                                         {1055, eModeProgEdit}, {1056, eModeProgEdit}};
  CreateFormSublevelTab("Tab_Low_Prog_Filter", kPages);
}

void ProgFilterLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  // The base handler goes first because UpdateRouting ignores the value passed here and reads the
  // stored parameter.
  XESynthLayer::OnHfcCtrlIntValueChanged(control, value);
  if (IsRoutingId(control->mId)) UpdateRouting(control->mId);
}

void ProgFilterLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) {
  const int graph = control->mId - kFilterGraphId;
  if (graph < 0 || graph >= 4 || !data) {
    XESynthLayer::OnHfcCtrlPtrValueChanged(control, data);
    return;
  }
  auto* point = static_cast<tagFilterValue*>(data);
  const int typeId = TypeIdOfGraph(graph);
  // The graph's cutoff scale is twice the parameter's: 200 is stored as 100, and so is 201.
  // UpdateFreqReso doubles it again.
  PutParamValue(GetTargetMode(), typeId + kCutoffOffset, point->cutoff / 2);
  // Resonance is stored as the distance above the floor, so a point under the floor is lifted to
  // it and stored as 0. The report itself is changed, so that the graph below is set to the lifted
  // point.
  if (point->resonance < kResonanceFloor) point->resonance = kResonanceFloor;
  PutParamValue(GetTargetMode(), typeId + kResonanceOffset, point->resonance - kResonanceFloor);
  if (mFilterGraphs[graph]) mFilterGraphs[graph]->SetFilterValue(point->index, point, true);
}

void ProgFilterLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.push_back(MenuItemInfo::kMenuItemInfo_WriteProgram);
  items.push_back(MenuItemInfo::kMenuItemInfo_CopyOscillator);
  items.push_back(MenuItemInfo::kMenuItemInfo_SwapOscillator);
  items.push_back(MenuItemInfo::kMenuItemInfo_CopyEG);
  AppendMenuTail(items);
}

void ProgFilterLayer::OnRemoteSynthBankListChanged(Z52407::IRemoteSynth* synth, eMode mode,
                                                   const Z52407::SSoundIndex& sound) {
  // A change in another mode does not touch the values shown here. The argument -1 asks for a full
  // refresh.
  if (mode == GetTargetMode()) UpdateControls(-1);
  EditTabPageLayerBase::OnRemoteSynthBankListChanged(synth, mode, sound);
}

void ProgFilterLayer::OnSectionReinitialized(Z52407::ISection* section) {
  UpdateControls(-1);
  ProgEditLayer::OnSectionReinitialized(section);
}

void ProgFilterLayer::OnSectionParamChanged(Z52407::ISection* section, int32_t id) {
  // Only the section that owns the id in the page's mode speaks for it.
  const bool own = section && section == GetParamSection(GetTargetMode(), id);
  if (own) UpdateControls(id);
  ProgEditLayer::OnSectionParamChanged(section, id);
}

void ProgFilterLayer::OnPostSynchronizeControlWithParam(CHfcControl*, Z52407::ISection*, int id) {
  if (mEGOscillator == 0) return;
  // These are the lists whose enabled state the page decides itself: routing and filter A of
  // oscillator 2, and filter B of both. The state is applied again after one of them is
  // synchronised.
  if (id == kRoutingId + kOSC2Offset || id == kFilterATypeId + kOSC2Offset || id == kFilterATypeId + 0x100 ||
      id == kFilterATypeId + 0x100 + kOSC2Offset) {
    UpdateControlStatus();
  }
}

void ProgFilterLayer::UpdateControlStatus() {
  UpdateRouting(kRoutingId);
  if (mEGOscillator != 0) {
    const bool isDouble = GetOSCMode() == kDouble;
    for (const int id : {kEGGraphId + 1, kRoutingId + kOSC2Offset, kFilterATypeId + kOSC2Offset, kFilterATypeId + 0x100 + kOSC2Offset,
                         kFilterGraphId + 2, kFilterGraphId + 3}) {
      EnableIfPresent(id, isDouble);
    }
  }
  // Has to follow the loop, which enables filter B of oscillator 2 by mode alone. In Double mode
  // with routing 0 the loop turns it on and this call turns it off again.
  UpdateRouting(kRoutingId + kOSC2Offset);
}

void ProgFilterLayer::UpdateControls(int id) {
  if (id == -1) {
    UpdateRouting(kRoutingId);
    UpdateRouting(kRoutingId + kOSC2Offset);
    for (int graph = 0; graph < 4; ++graph) {
      UpdateFilterType(TypeIdOfGraph(graph));
      UpdateFreqReso(graph);
    }
    return;
  }
  if (IsRoutingId(id)) {
    UpdateRouting(id);
    return;
  }
  for (int graph = 0; graph < 4; ++graph) {
    const int typeId = TypeIdOfGraph(graph);
    if (id == typeId) UpdateFilterType(id);
    // Cutoff and resonance are two coordinates of one point, so a change of either sets both.
    if (id == typeId + kCutoffOffset || id == typeId + kResonanceOffset) UpdateFreqReso(graph);
  }
}

void ProgFilterLayer::UpdateRouting(int id) {
  if (!IsRoutingId(id)) return;
  const bool osc2 = id != kRoutingId;
  // Only oscillator 2 can be off as a whole; oscillator 1 follows its routing in any mode.
  const bool off = osc2 && GetOSCMode() != kDouble;
  const int routing = GetParamValue(GetTargetMode(), id);
  // Filter B takes part in routings 1 and 2. Routing 0, a higher value or an unreadable one (-1)
  // disables its list and its graph.
  const bool usesB = !off && (routing == 1 || routing == 2);
  const int o = osc2 ? 1 : 0;
  EnableIfPresent(kFilterATypeId + 0x100 + o * kOSC2Offset, usesB);
  EnableIfPresent(kFilterGraphId + 2 * o + 1, usesB);
  RedrawRoutingGraph(osc2);
}

void ProgFilterLayer::UpdateFilterType(int id) {
  for (int graph = 0; graph < 4; ++graph) {
    if (id == TypeIdOfGraph(graph) && mFilterGraphs[graph]) {
      mFilterGraphs[graph]->SetFilterType(GetParamValue(GetTargetMode(), id), true);
    }
  }
}

void ProgFilterLayer::UpdateFreqReso(int graph) {
  if (!FilterGraph(graph)) return;
  const int typeId = TypeIdOfGraph(graph);
  // The reverse of the scaling in OnHfcCtrlPtrValueChanged: a stored cutoff of 100 becomes 200 and
  // a stored resonance of 0 becomes the floor. The fields are filled in the order index,
  // resonance, cutoff.
  const tagFilterValue point{0, GetParamValue(GetTargetMode(), typeId + kResonanceOffset) + kResonanceFloor,
                             GetParamValue(GetTargetMode(), typeId + kCutoffOffset) * 2};
  mFilterGraphs[graph]->SetFilterValue(0, &point, true);
}

void ProgFilterLayer::DrawRoutingPicture(CHfcOffscreenContext* buffer, bool osc2) {
  CHfcBmp* pictures = ResourceManager::LoadImageIfRunning(kRoutingImage);
  const int routing = GetParamValue(GetTargetMode(), osc2 ? kRoutingId + kOSC2Offset : kRoutingId);
  // A value outside the pictures (no section, a damaged program) shows none.
  if (!buffer || !pictures || routing < 0 || routing >= kRoutingCount) return;
  const int width = pictures->GetWidth();
  // The image holds kRoutingCount pictures of equal height, one above the other, so routing 2 is
  // copied from row 2 * height.
  const int height = pictures->GetHeight() / kRoutingCount;
  float alpha = 1.0f;
  if (osc2) {
    const CHfcControl* list = GetControlById(kRoutingId + kOSC2Offset, 0);
    // The fading follows the list's enabled state, not the mode, so UpdateControlStatus must have
    // set that state before the page is drawn. Without a list the picture is drawn at full
    // strength.
    if (list && !list->mEnabled) alpha = kDisabledRoutingAlpha;
  }
  buffer->CopyBmpAlpha(kRoutingX[osc2 ? 1 : 0], kRoutingY, width, height, pictures, alpha, 0, routing * height);
}

// The picture lies over the groups' pictures and under the controls, and a
// faded one must not blend over the one before: the page is drawn again on
// its next tick (a hidden page on its next showing).
void ProgFilterLayer::RedrawRoutingGraph(bool) { mNeedRefresh = true; }

// Both pictures are drawn on each pass, since a routing change asks for a redraw of the page and
// not of one oscillator.
void ProgFilterLayer::OnPostDrawBackground(CHfcOffscreenContext* buffer) {
  DrawRoutingPicture(buffer, false);
  DrawRoutingPicture(buffer, true);
}
