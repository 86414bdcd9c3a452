/*
 * Lays out the five LFO columns from the tables in the header and adds the form pages below. One
 * loop serves the three groups, so ids, titles and widths change in the tables alone, and each
 * control is bound to the id it was created with.
 */
#include "editor/pages/program/ProgLFOsLayer.h"

#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/XEControlContainer.h"

bool ProgLFOsLayer::OnCreate() {
  CreateLFOsControls();
  CreateSublevelTab();
  UpdateControlStatus();
  return ProgEditLayer::OnCreate();
}

void ProgLFOsLayer::CreateLFOsControls() {
  for (int g = 0; g < kGroupCount; ++g) {
    // The step of 307 is the group width 304 plus a gap of 3; the groups start at 9, 316 and 623.
    const int x0 = 9 + 307 * g;
    AddHeader(x0, 5, kGroupWidths[g], kGroupTitles[g], 80);
    XEControlCreater c;
    XEControlContainer* body = AddGroup(x0, 25, kGroupWidths[g], 101, kBodyImage, &c);
    for (int r = 0; r < 4; ++r) {
      AddPageControl(c.CreateLabel(10, 18 + 18 * r, kRowTitles[r], 60, 13, 0, 0, 1, -1), body, -1);
    }
    for (int col = 0; col < 2; ++col) {
      const SLFOColumn& column = kColumns[g][col];
      // The common group has one LFO. Its empty second column holds zero ids, so without this skip
      // its controls would be bound to parameter 0.
      if (!column.title) continue;
      const int x = 70 + 119 * col;
      AddPageControl(c.CreateLabel(x, 0, column.title, 60, 13, 2, 0, 2, -1), body, -1);
      AddPageControl(c.CreateSoundSelector(x, 18, 9, 0, column.ids[0], 0), body, column.ids[0]);
      for (int f = 0; f < 3; ++f) {
        // ids[0] is the waveform above, so the bars take ids[1] to ids[3], at y 36, 54 and 72,
        // level with their row labels.
        const int id = column.ids[f + 1];
        AddPageControl(c.CreateHorizontalValueBar(x, 36 + 18 * f, 0, 100, 0, id, false), body, id);
      }
    }
  }
}

void ProgLFOsLayer::CreateSublevelTab() {
  static constexpr SFormPage kPages[] = {
      {kUIFormId[0], eModeProgEdit}, {kUIFormId[1], eModeProgEdit}, {kUIFormId[2], eModeProgEdit},
      {kUIFormId[3], eModeProgEdit}, {kUIFormId[4], eModeProgEdit},
  };
  CreateFormSublevelTab("Tab_Low_Prog_LFOs", kPages);
}

void ProgLFOsLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.insert(items.end(), {MenuItemInfo::kMenuItemInfo_WriteProgram, MenuItemInfo::kMenuItemInfo_CopyLFO,
                             MenuItemInfo::kMenuItemInfo_SwapLFO1, MenuItemInfo::kMenuItemInfo_SwapLFO2});
  AppendMenuTail(items);
}
