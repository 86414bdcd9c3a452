#pragma once
// The dialogs that change the arpeggio pattern being edited (the pattern
// section's selection, a user pattern): overwrite it with another pattern,
// initialise its steps, copy a span of its steps, rotate its steps. Steps
// are counted from 1 here and from 0 by the commands.

#include "editor/dialogs/UtilityCommandDialog.h"

class CopyArpPatternBrowserLayer : public SourceIndexDialog {
public:
  // The user patterns by their combined index.
  static constexpr int kFirstUserPattern = 5;
  static constexpr int kLastPattern = 644;

  // The kind is kept and not used.
  CopyArpPatternBrowserLayer(Z52407::IRemoteSynth* synth, int kind, const std::string& caption);

protected:
  bool Run() override;
  int StartIndex() override { return kFirstUserPattern; }
  // The pattern's number and name.
  std::string SourceText(int pattern) override;
};

// One choice in a dropdown: the init type, or the direction of a rotation.
class ArpStepChoiceDialog : public UtilityCommandDialog {
public:
  enum : int { kIdChoice = 0 };
  bool OnCreate() override;

protected:
  ArpStepChoiceDialog(Z52407::IRemoteSynth* synth, const std::string& caption, const SCommand& command,
                      const char* label, const char* first, const char* second);
  bool Run() override;

private:
  const char* mLabel;
  const char* mFirst;
  const char* mSecond;
};

class InitializeStepsBrowser : public ArpStepChoiceDialog {
public:
  // The kind is kept and not used.
  InitializeStepsBrowser(Z52407::IRemoteSynth* synth, int kind, const std::string& caption);

private:
  int mKind;
};

class ARPRotateStepsBrowser : public ArpStepChoiceDialog {
public:
  // The kind is not used.
  ARPRotateStepsBrowser(Z52407::IRemoteSynth* synth, int kind, const std::string& caption);
  void OnHfcCtrlIntValueChanged(CHfcControl*, int) override {}
};

class ARPCopyStepsBrowser : public UtilityCommandDialog {
public:
  enum : int { kIdFirst = 0, kIdLast = 1, kIdDestination = 2 };
  static constexpr int kSteps = 48;

  // The kind is not used.
  ARPCopyStepsBrowser(Z52407::IRemoteSynth* synth, int kind, const std::string& caption);

  bool OnCreate() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  // A typed step is held within its field's bounds and shown as typed.
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) override;
  // Every field shows its step in two digits.
  void UpdateSourceSound();

protected:
  bool Run() override;
};
