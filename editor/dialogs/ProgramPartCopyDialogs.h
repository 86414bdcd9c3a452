#pragma once
// The dialogs that copy one block of a stored program (an oscillator, an
// envelope, an LFO) into a block of the program being edited: the bank and
// number of the stored program, the block to take and the block to replace.

#include "editor/dialogs/UtilityCommandDialog.h"

#include <vector>

class ProgramPartCopyDialog : public UtilityCommandDialog {
public:
  enum : int { kIdBank = 0, kIdProgram = 1, kIdSource = 2, kIdDestination = 3 };

  bool OnCreate() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  // A typed program number is taken as it reads; OK refuses it beyond 127.
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) override;
  // The program field shows the number and name of the chosen program.
  void UpdateFromSoundName();

protected:
  ProgramPartCopyDialog(Z52407::IRemoteSynth* synth, const std::string& caption, const SCommand& command,
                        std::vector<const char*> blocks);
  bool Run() override;

private:
  std::vector<const char*> mBlocks;
  bool mBankEnabled[kBankFlags] = {};
};

class CopyOSCBrowser : public ProgramPartCopyDialog {
public:
  CopyOSCBrowser(Z52407::IRemoteSynth* synth, const std::string& caption);
};

class CopyEGBrowser : public ProgramPartCopyDialog {
public:
  CopyEGBrowser(Z52407::IRemoteSynth* synth, const std::string& caption);
};

class CopyLFOBrowser : public ProgramPartCopyDialog {
public:
  CopyLFOBrowser(Z52407::IRemoteSynth* synth, const std::string& caption);
};
