#pragma once
// The dialogs that change the drum kit being edited (the drum-kit section's
// selection): overwrite it with another kit, copy a span of its key setups
// to other keys, swap two key setups. Keys are shown by their note names
// and typed by their numbers counted from 1 (61 is key 60, "C4").

#include "editor/dialogs/UtilityCommandDialog.h"

class CopyDKITBrowserLayer : public SourceIndexDialog {
public:
  static constexpr int kLastKit = 47;

  // The kind is kept and not used.
  CopyDKITBrowserLayer(Z52407::IRemoteSynth* synth, int kind, const std::string& caption);

protected:
  bool Run() override;
  // The current program number, held at the last kit.
  int StartIndex() override;
  // The kit's number, kind and name.
  std::string SourceText(int kit) override;
};

// The key fields of Copy and Swap Key Setup.
class KeySetupDialog : public UtilityCommandDialog {
public:
  bool OnCreate() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  // A typed number 1-128 names key number - 1; any other text keeps the key.
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) override;
  // Every field shows the note name of its key.
  void UpdateSourceSound();

protected:
  KeySetupDialog(Z52407::IRemoteSynth* synth, const std::string& caption, const SCommand& command, bool span);
  bool Run() override;

private:
  // The key a field takes for a dragged or typed value.
  int Bounded(int id, int value);
  int FieldCount() const { return mSpan ? 3 : 2; }

  bool mSpan;  // the first and last source key and a destination, else two keys
};

class CopyKeySetupBrowser : public KeySetupDialog {
public:
  enum : int { kIdFirst = 0, kIdLast = 1, kIdDestination = 2 };
  // The kind is not used.
  CopyKeySetupBrowser(Z52407::IRemoteSynth* synth, int kind, const std::string& caption);
};

class SwapKeySetupBrowser : public KeySetupDialog {
public:
  enum : int { kIdFirst = 0, kIdSecond = 1 };
  // The kind is not used.
  SwapKeySetupBrowser(Z52407::IRemoteSynth* synth, int kind, const std::string& caption);
};
