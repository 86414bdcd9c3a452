/*
 * Builds the system page from tables: an array of nine panels laid out from the heading image's
 * width, and rows that each name a panel, a caption and the control to bind. CreateSetupControls
 * adds the panels first, then the master-tune label and bar, the table rows and finally the
 * arpeggiator's controllers. One panel number selects the layout entry, the creator and the page's
 * container, so these three must stay in the same order.
 */
#include "editor/pages/global/Z52407GlobalSystemLayer.h"

#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcControl.h"
#include "gui/controls/HfcCtrlSwitch.h"

#include <iterator>
#include <string>

namespace {

// The kind decides which creator call CreateSetupControls makes for a row; kNone stands for a
// caption without a control.
enum class EKind { kNone, kBar, kList, kCheck, kValue };

struct SPanel {
  const char* image;
  const char* title;
  // Passed on to Label, and 1 also selects the text offset of a heading.
  int titleKind;
  int titleWidth;
  bool listsControls;  // its controls are registered with it too
};

// A row of the page: a label, and the control bound to the Global id.
struct SRow {
  int panel;
  const char* label;
  int lx, ly, lw;
  EKind kind;
  int cx, cy;
  int style;  // the list's style or the value box's skin
  uint32_t id;
};

// The Basic group's controls stand right of the widest caption,
// "Master Tune [452.89Hz]", which the editor's font makes 115 pixels wide.
constexpr int kBasicControlX = 126;

// These are positions in the panels array of CreateSetupControls. Positions 0 and 5 are the two
// headings, which hold no rows, hence the start at 1 and the jump to 6. A panel inserted or moved
// there needs the same change here, or rows land in the wrong group.
enum { kBasic = 1, kArp, kPreference, kProtect, kFootSwitch = 6, kArpControllers };

constexpr SRow kRows[] = {
    {kBasic, "Key Transpose", 10, 49, 110, EKind::kBar, kBasicControlX, 49, 0, 0x80000101},
    {kBasic, "Velocity Curve", 10, 69, 110, EKind::kList, kBasicControlX, 69, 4, 0x80000102},
    {kBasic, "AfterTouch Curve", 10, 89, 110, EKind::kList, kBasicControlX, 89, 4, 0x80000103},
    {kArp, "All ARP Off", 28, 29, 110, EKind::kCheck, 10, 29, 0, 0x80000109},
    {kArp, "Load ARP when changing:", 10, 69, 160, EKind::kNone, 0, 0, 0, 0},
    {kArp, "Program", 28, 89, 110, EKind::kCheck, 10, 89, 0, 0x80000107},
    {kArp, "Combination", 28, 109, 110, EKind::kCheck, 10, 109, 0, 0x80000108},
    {kPreference, "Bank Map", 10, 29, 96, EKind::kList, 106, 29, 4, 0x80000200},
    {kPreference, "Scroll Text", 10, 49, 96, EKind::kList, 106, 49, 4, 0x8000010e},
    {kPreference, "Init Song Setup", 10, 69, 96, EKind::kList, 106, 69, 4, 0x80001602},
    {kProtect, "Program", 28, 29, 110, EKind::kCheck, 10, 29, 0, 0x80000205},
    {kProtect, "Combination", 28, 49, 110, EKind::kCheck, 10, 49, 0, 0x80000206},
    {kProtect, "Song", 28, 69, 110, EKind::kCheck, 10, 69, 0, 0x80000209},
    {kProtect, "Drum Kit", 28, 89, 110, EKind::kCheck, 10, 89, 0, 0x80000207},
    {kProtect, "ARP User Pattern", 28, 109, 110, EKind::kCheck, 10, 109, 0, 0x80000208},
    {kFootSwitch, "Type SW/Pedal", 10, 29, 110, EKind::kList, 120, 29, 0, 0x8000010b},
    {kFootSwitch, "Foot SW Function", 10, 49, 110, EKind::kValue, 120, 49, 8, 0x8000010c},
    {kFootSwitch, "Foot Pedal Function", 10, 69, 110, EKind::kValue, 120, 69, 8, 0x8000010d},
    {kFootSwitch, "Damper/SW Polarity", 10, 89, 110, EKind::kList, 120, 89, 0, 0x80000104},
};

// The arpeggiator's switch rows: "SW" and what it switches, then its value box.
struct SSwitchRow {
  const char* what;
  int y;
  uint32_t id;
};
constexpr SSwitchRow kArpSwitchRows[] = {{"- ARP ON/OFF", 29, 0x8000051d}, {"- LATCH", 49, 0x8000051e}};
// The order follows the parameter ids counted up from kArpFirstKnobId.
constexpr const char* kArpKnobNames[] = {"Gate", "Velocity", "Swing"};
constexpr uint32_t kArpFirstKnobId = 0x8000051f;
constexpr int kControllerSkin = 13;
constexpr unsigned kGlobalValueKind = 9;

}  // namespace

bool Z52407GlobalSystemLayer::OnCreate() {
  CreateSetupControls();
  return GlobalPageLayerBase::OnCreate();
}

bool Z52407GlobalSystemLayer::CreateSetupControls() {
  const int w = ImageWidth(kHeadingImage);
  const int h1 = ImageHeight(kHeadingImage);
  // The panel widths are offset from quarters of the heading so that neighbours stand one pixel
  // apart. For a heading 800 wide, q is 200: Basic covers 9 up to 238, ARP starts at 239 and ends
  // at 428, and System Preference starts at 429.
  const int q = w / 4;
  const struct {
    int x, y, width, height;
    SPanel look;
  } panels[] = {
      {9, 5, w, h1, {kHeadingImage, "Basic Setup", 1, 100, false}},
      {9, 25, q + 29, 180, {kPanelImage, "Basic", 2, 100, false}},
      {q + 39, 25, q - 11, 180, {kPanelImage, "ARP", 2, 100, false}},
      {2 * q + 29, 25, q + 14, 180, {kPanelImage, "System Preference", 2, 120, false}},
      {3 * q + 44, 25, q - 33, 180, {kPanelImage, "Memory Protect", 2, 100, false}},
      {9, 208, w, h1, {kHeadingImage, "Controllers", 1, 150, false}},
      {9, 228, w / 2 - 71, 166, {kPanelImage, "Foot Switch & Pedal / Damper", 2, 180, true}},
      {w / 2 - 61, 228, q + 35, 166, {kPanelImage, "ARP Controllers", 2, 180, true}},
      {q + w / 2 - 25, 228, q + 35, 166, {kPanelImage, nullptr, 0, 0, false}},
  };

  XEControlCreater creaters[std::size(panels)];
  for (size_t i = 0; i < std::size(panels); ++i) {
    const auto& p = panels[i];
    creaters[i] = AddPanel(p.x, p.y, p.width, p.height, p.look.image);
    // The last panel has no title and no rows, and only fills the space beside the ARP
    // controllers.
    if (!p.look.title) continue;
    // The headings' text sits at (5, 5), the groups' titles at (10, 9).
    const bool heading = p.look.titleKind == 1;
    Label(creaters[i], heading ? 5 : 10, heading ? 5 : 9, p.look.title, p.look.titleWidth, p.look.titleKind);
  }
  // Registers a control with its group where the group lists its controls.
  auto listed = [&](int panel, CHfcControl* control) {
    // The panel number is used as a container index, which holds only while these nine panels are
    // the first containers of the page. A null control is passed through without being registered.
    if (control && panels[panel].look.listsControls) GetContainerByIndex(panel)->AddControl(control);
    return control;
  };

  // Before any bound control, so that the first synchronisation finds it.
  Label(creaters[kBasic], 10, 29, MasterTuneText(0), 110, 0, kMasterTuneLabelId);
  // The bar alone is bound to the parameter. The label carries just its own id, by which
  // UpdateMasterTuneLabel finds it, and starts with the text for 0 cents.
  PlaceBound(creaters[kBasic].CreateHorizontalValueBar(kBasicControlX, 29, 0, 99, 0, kMasterTuneId, false),
             kMasterTuneId);

  for (const SRow& row : kRows) {
    XEControlCreater& creater = creaters[row.panel];
    // The table's parameter ids have the top bit set, so they are stored unsigned and become
    // negative here: a test for id < 0 would not tell a missing id from a real one.
    const int id = static_cast<int>(row.id);
    listed(row.panel, Label(creater, row.lx, row.ly, row.label, row.lw, 0));
    CHfcControl* control = nullptr;
    switch (row.kind) {
      // This continues the row loop and not just the switch, so a row with only a caption never
      // reaches PlaceBound and its id of 0 is never bound.
      case EKind::kNone: continue;
      case EKind::kBar: control = creater.CreateHorizontalValueBar(row.cx, row.cy, 0, 99, 0, id, false); break;
      case EKind::kList: control = creater.CreateDropdownList(row.cx, row.cy, row.style, id); break;
      case EKind::kCheck: control = creater.CreateSwitch(row.cx, row.cy, "Switch_CheckBox", 2, id, 0); break;
      case EKind::kValue:
        control = creater.CreateSoundSelector(row.cx, row.cy, kGlobalValueKind, row.style, id, 0);
        break;
    }
    // The control's id and its parameter id are the same number, so a control can be looked up by
    // the parameter it edits.
    listed(row.panel, PlaceBound(control, id));
  }

  XEControlCreater& arp = creaters[kArpControllers];
  for (const SSwitchRow& row : kArpSwitchRows) {
    // The caption is split in two so that the second part lines up at 40 in both rows. With a
    // width of 65 it ends at 105, just short of the value box at 110.
    listed(kArpControllers, Label(arp, 10, row.y, "SW", 100, 0));
    listed(kArpControllers, Label(arp, 40, row.y, row.what, 65, 0));
    const int id = static_cast<int>(row.id);
    listed(kArpControllers,
           PlaceBound(arp.CreateSoundSelector(110, row.y, kGlobalValueKind, kControllerSkin, id, 0), id));
  }
  for (int i = 0; i < static_cast<int>(std::size(kArpKnobNames)); ++i) {
    // The knob rows carry on below the switch rows at 29 and 49, with the same spacing: 69, 89 and
    // 109.
    const int y = 69 + 20 * i;
    // The three knob parameters follow each other, so Swing (i = 2) is 0x80000521, shown as "Knob3
    // - Swing".
    const int id = static_cast<int>(kArpFirstKnobId) + i;
    listed(kArpControllers,
           PlaceBound(arp.CreateSoundSelector(110, y, kGlobalValueKind, kControllerSkin, id, 0), id));
    const std::string text = "Knob" + std::to_string(i + 1) + " - " + kArpKnobNames[i];
    listed(kArpControllers, Label(arp, 10, y, text, 100, 0));
  }
  return true;
}
