#pragma once
// The Program Filter page: for each oscillator the routing of its two
// filters with a picture of it, the filter EG as a graph, and per filter its
// type and a response graph on which cutoff and resonance are dragged; eight
// form-built sub-pages below. Filter B is usable only where the routing uses
// it; the graphs and pictures follow every change at once, shown or not. The
// window keeps the filter key-track break keys in order (KeyTrackOrder), also
// before the page is made.

#include "editor/pages/program/ProgEditLayer.h"

class CXBCtrlRK07FilterGraph;
class XEControlCreater;

class ProgFilterLayer : public ProgEditLayer {
public:
  using ProgEditLayer::CreateSublevelTab;
  static constexpr int kRoutingId = 0x700;      // 0 Single, 1 Serial, 2 Parallel, 3 24dB(4Pole)
  static constexpr int kFilterATypeId = 0x800;  // filter B: + 0x100
  static constexpr int kCutoffOffset = 6;       // from the type id
  static constexpr int kResonanceOffset = 7;
  static constexpr int kEGGraphId = 0x19500;    // + oscillator
  static constexpr int kFilterGraphId = 0x19502;  // + 2 x oscillator + filter
  static constexpr int kRoutingCount = 4;
  static constexpr const char* kRoutingImage = "Image_FilterRouting";
  static constexpr int kRoutingX[2] = {166, 566};
  static constexpr int kRoutingY = 5;
  // How opaque the OSC2 picture is while its routing list is disabled.
  static constexpr float kDisabledRoutingAlpha = 0.3f;
  static constexpr int kResonanceFloor = 99;  // a graph point's resonance is the value plus this

  explicit ProgFilterLayer(Z52407::IRemoteSynth* synth);

  bool OnCreate() override;
  void OnPostDrawBackground(CHfcOffscreenContext* buffer) override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& items) override;
  void OnRemoteSynthBankListChanged(Z52407::IRemoteSynth* synth, eMode mode,
                                    const Z52407::SSoundIndex& sound) override;
  void UpdateControlStatus() override;
  // At once, also while hidden: the graphs and the pictures follow the
  // section; the bound controls follow at the idle replay.
  void OnSectionReinitialized(Z52407::ISection* section) override;
  void OnSectionParamChanged(Z52407::ISection* section, int32_t id) override;
  // The replay sets a control's enabled state from its parameter alone:
  // filter B's and OSC2's controls get the page's rules back.
  void OnPostSynchronizeControlWithParam(CHfcControl* control, Z52407::ISection* section, int id) override;

  // The cutoff, resonance and type ids graph k (0 OSC1 A, 1 OSC1 B, 2 OSC2
  // A, 3 OSC2 B) follows.
  static int TypeIdOfGraph(int graph);
  CXBCtrlRK07FilterGraph* FilterGraph(int graph) const;

private:
  void CreateControls();
  void CreateSublevelTab();
  void CreateFilterEGControl(int osc, int x, int y, XEControlCreater* creater, XEControlContainer* group);
  void CreateFilterControls(int osc, int x, int y, int dy, XEControlCreater* creater, XEControlContainer* group);
  void UpdateControls(int id);
  void UpdateRouting(int id);
  void UpdateFilterType(int id);
  void UpdateFreqReso(int graph);
  void RedrawRoutingGraph(bool osc2);
  // The oscillator's routing picture into the buffer; none when the routing
  // has no picture (no section, a value out of range, no image).
  void DrawRoutingPicture(CHfcOffscreenContext* buffer, bool osc2);

  int mEGOscillator = 0;
  CXBCtrlRK07FilterGraph* mFilterGraphs[4] = {};
};
