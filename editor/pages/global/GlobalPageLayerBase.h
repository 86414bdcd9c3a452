#pragma once
// The base of the Global tab's pages: an edit page of the global settings
// laid over the mode tabs' large background, which builds its panels in
// code. Pages whose edits stay in the editor's copy of the global data show
// a push button that transmits that whole copy to the instrument after the
// user confirms.

#include "editor/controls/XEControlCreater.h"
#include "editor/shell/EditTabPageLayerBase.h"

#include <string>

class CHfcControl;
class CHfcWindow;

class GlobalPageLayerBase : public EditTabPageLayerBase {
public:
  static constexpr const char* kBackgroundName = "Background_MainTab_Large";
  // The pictures of the panels: a title strip, and a panel's body.
  static constexpr const char* kHeadingImage = "Container_Horizontal_1";
  static constexpr const char* kPanelImage = "Container_Base";
  static constexpr int kDumpSwitchId = 0x100000;
  static constexpr int kDumpSwitchX = 698;
  static constexpr int kDumpSwitchY = 6;
  // The instrument command that transmits the global data.
  static constexpr int32_t kTransmitGlobalCommand = 25;

  GlobalPageLayerBase(Z52407::IRemoteSynth* synth, bool hasDumpSwitch);

  using CTabPageLayer::Create;
  // Over the whole background picture; false when the picture or the layer
  // cannot be made.
  bool Create(CHfcWindow* window);

  // The dump switch first, then the page's own creation.
  bool OnCreate() override;
  // The dump switch's press asks, and on OK transmits the global data,
  // telling the user when that fails; its release goes nowhere. Every other
  // report is written to its parameter.
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  bool CreateDumpSwitch();

  bool HasDumpSwitch() const { return mHasDumpSwitch; }

protected:
  // A panel over the named picture, owned by the page, and the factory whose
  // origin is its top-left corner.
  XEControlCreater AddPanel(int x, int y, int width, int height, const char* image);
  // The control added to the page without redraw, listened to and shown;
  // null stays null.
  CHfcControl* Place(CHfcControl* control);
  // A caption of the label kind (left aligned, 13 high, centred), placed;
  // widened where its text would be cut at the width asked for.
  CHfcControl* Label(XEControlCreater& creater, int x, int y, const std::string& text, int width, int kind,
                     int id = -1);
  // Placed, then bound to the id in the page's target mode and synchronised.
  CHfcControl* PlaceBound(CHfcControl* control, int paramId);
  CHfcControl* PlaceBound(CHfcControl* control, eMode mode, int paramId);
  // The named picture from the shared cache; null when it is missing.
  static CHfcBmp* Picture(const char* name);
  // The picture's size; 0 when it is missing.
  static int ImageWidth(const char* image);
  static int ImageHeight(const char* image);

  const bool mHasDumpSwitch;
  const int mDumpSwitchId;
};
