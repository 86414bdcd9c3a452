// The play page's overview drawn from the program: what no binding shows.

#include "editor/controls/XBCtrlEnvelopeGraph.h"
#include "editor/controls/XBCtrlFilterGraph.h"
#include "editor/pages/program/Z52407ProgPlayLayer.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcControl.h"

namespace {

constexpr int kNone = -1;
constexpr int kOSCModeDouble = 1;

// Envelope points: start, attack, break, sustain, sustain hold, release.
constexpr int kPitchLevels[6] = {0x100, 0x102, 0x104, kNone, kNone, 0x107};
constexpr int kPitchTimes[6] = {kNone, 0x101, 0x103, 0x105, kNone, 0x106};
constexpr int kFilterEGLevels[6] = {0xA00, 0xA02, 0xA04, 0xA06, 0xA06, 0xA08};
constexpr int kFilterEGTimes[6] = {kNone, 0xA01, 0xA03, 0xA05, kNone, 0xA07};
constexpr int kAmpEGLevels[6] = {0xD00, 0xD02, 0xD04, 0xD06, 0xD06, kNone};
constexpr int kAmpEGTimes[6] = {kNone, 0xD01, 0xD03, 0xD05, kNone, 0xD07};
constexpr int kSustainHold = 4;

// Filter A and B of OSC1: type, frequency, resonance; the routing.
constexpr int kFilterType[2] = {0x800, 0x900};
constexpr int kFilterFrequency[2] = {0x806, 0x906};
constexpr int kFilterResonance[2] = {0x807, 0x907};
constexpr int kFilterRouting = 0x700;
constexpr int kFilterTypeCount = 4;

// Where the type pictures of filter A and B stand in a Filter box, by
// routing (Single, Serial, Parallel, 24dB(4Pole)), from (40, 3) of the box.
struct SPlacement {
  bool shown;
  int dx, dy;
};
constexpr SPlacement kTypePlacement[4][2] = {
    {{true, 18, 9}, {false, 0, 0}},
    {{true, 9, 9}, {true, 28, 9}},
    {{true, 18, 5}, {true, 18, 13}},
    {{true, 18, 9}, {false, 0, 0}},
};

}  // namespace

void Z52407ProgPlayLayer::UpdateEnvelope(int graphId, const int* levelIds, const int* timeIds, int idOffset,
                                         int levelScale, int levelShift) {
  auto* graph = dynamic_cast<CXBCtrlEnvelopeGraph*>(GetControlById(graphId, 0));
  if (!graph) return;
  auto value = [&](int id) { return id == kNone ? 0 : GetParamValue(eModeProgEdit, id + idOffset); };
  for (int i = 0; i < 6; ++i) {
    tagEnvelopeValue point{i, value(levelIds[i]) * levelScale + levelShift,
                           i == kSustainHold ? 198 : 2 * value(timeIds[i])};
    graph->SetEnvelopeValue(i, &point, true);
  }
}

void Z52407ProgPlayLayer::UpdateFilters(int osc, int oscMode) {
  const int o = kOSC2Offset * osc;
  const int routing = GetParamValue(eModeProgEdit, kFilterRouting + o);
  for (int k = 0; k < 2; ++k) {
    const int id = (k == 0 ? kFilterAGraphId : kFilterBGraphId) + kOSCGraphStride * osc;
    auto* graph = dynamic_cast<CXBCtrlFilterGraph*>(GetControlById(id, 0));
    if (!graph) continue;
    const int type = GetParamValue(eModeProgEdit, kFilterType[k] + o);
    if (type >= 0 && type < kFilterTypeCount) graph->SetFilterType(type, true);
    tagFilterValue point{0, GetParamValue(eModeProgEdit, kFilterResonance[k] + o) + 99,
                         2 * GetParamValue(eModeProgEdit, kFilterFrequency[k] + o)};
    graph->SetFilterValue(0, &point, true);
    if (k == 0) continue;
    // Filter B runs only in the serial and parallel routings, and OSC2's
    // only in Double mode.
    if ((routing == 1 || routing == 2) && (osc == 0 || oscMode == kOSCModeDouble)) {
      graph->Enable(true);
    } else {
      graph->Disable(true);
    }
  }
}

void Z52407ProgPlayLayer::PlaceFilterTypes(int osc) {
  const XEControlContainer* box = mFilterContainer[osc];
  const int o = kOSC2Offset * osc;
  const int routing = GetParamValue(eModeProgEdit, kFilterRouting + o);
  // A routing outside the table (or none read) places no picture.
  const bool known = routing >= 0 && routing < 4;
  for (int k = 0; k < 2; ++k) {
    CHfcControl* picture = GetControlById(kFilterType[k] + o, 0);
    if (!picture) continue;
    if (!box || !known || !kTypePlacement[routing][k].shown) {
      picture->Hide(false);
      continue;
    }
    const SPlacement& at = kTypePlacement[routing][k];
    picture->Show(false);
    picture->Move(box->mX + 40 + at.dx, box->mY + 3 + at.dy, true);
  }
}

void Z52407ProgPlayLayer::UpdateOverViewControls() {
  const int mode = GetParamValue(eModeProgEdit, 0);
  if (CHfcControl* modeSwitch = GetControlById(kOSCModeSwitchId, 0); modeSwitch && mode >= 0 && mode <= 3) {
    modeSwitch->SetIntValue(mode, true);
  }
  // OSC2's thumbnails (its filter, filter EG and amp EG) only in Double mode.
  for (int id = kFilterAGraphId + 4; id <= kAmpEGGraphId + kOSCGraphStride; ++id) {
    CHfcControl* control = GetControlById(id, 0);
    if (!control) continue;
    if (mode == kOSCModeDouble) {
      control->Enable(true);
    } else {
      control->Disable(true);
    }
  }
  UpdateEnvelope(kPitchEGGraphId, kPitchLevels, kPitchTimes, 0, 1, 99);
  for (int n = 0; n < 2; ++n) {
    const int o = kOSC2Offset * n;
    const int g = kOSCGraphStride * n;
    UpdateEnvelope(kAmpEGGraphId + g, kAmpEGLevels, kAmpEGTimes, o, 2, 0);
    UpdateFilters(n, mode);
    UpdateEnvelope(kFilterEGGraphId + g, kFilterEGLevels, kFilterEGTimes, o, 1, 99);
  }
  for (int n = 0; n < 2; ++n) PlaceFilterTypes(n);
}
