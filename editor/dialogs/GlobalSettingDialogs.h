#pragma once
// The dialogs that act on the global settings: a tuning scale written into a
// user scale, and the arpeggiator controllers' CC assignments reset.

#include "editor/dialogs/UtilityCommandDialog.h"

class CopyScaleBrowser : public UtilityCommandDialog {
public:
  enum : int { kIdFrom = 0, kIdKey = 1, kIdTo = 2 };
  static constexpr int kFromCount = 14;
  static constexpr int kStretch = 9;
  static constexpr int kAllNotesScale = 4;

  CopyScaleBrowser(Z52407::IRemoteSynth* synth, const std::string& caption);

  bool OnCreate() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  // The key counts for the pure scales only; the stretch tuning fits the
  // all-notes scale only. A stretch already chosen stays chosen, and OK
  // refuses it into an octave scale.
  void UpdateFromDDList();

protected:
  bool Run() override;

private:
  bool mFromEnabled[kFromCount] = {};
};

class ResetCCAsgnBrowser : public UtilityCommandDialog {
public:
  enum : int { kIdChoice = 0 };

  ResetCCAsgnBrowser(Z52407::IRemoteSynth* synth, const std::string& caption);

  bool OnCreate() override;

protected:
  bool Run() override;
};
