#pragma once
// The dialogs that copy a stored sound into the sound being edited in
// Combination or Multi mode: a program into one timbre (with its effects and
// arpeggiator when asked), a combination over the current song's timbres, or
// another song over the current song. Each shows the chosen source by number
// and name; a typed number is taken as it reads and refused by OK beyond
// the sounds.

#include "editor/dialogs/UtilityCommandDialog.h"

class CopyFromSoundDialog : public UtilityCommandDialog {
public:
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) override;
  // The number field shows the chosen sound's number and name.
  void UpdateDestinationSound();

protected:
  // mode: the kind of the source (2 programs, 0 combinations, 4 songs);
  // bankId -1 without a bank dropdown.
  CopyFromSoundDialog(Z52407::IRemoteSynth* synth, const std::string& caption, const SCommand& command, int mode,
                      int bankId, int numberId);
  // The "From" label, the bank dropdown (where there is one) and the number
  // field starting at `number`.
  void AddSource(int number);
  // The bank id of the chosen bank-list position (programs: the GM banks
  // lie two ids further on).
  int BankId();

  const int mMode;
  const int mBankId;
  const int mNumberId;
};

class CopyFromProgramBrowser : public CopyFromSoundDialog {
public:
  enum : int { kIdBank = 0, kIdProgram = 1, kIdWithFX = 2, kIdWithArp = 3, kIdTimbre = 4, kIdArp = 5 };
  CopyFromProgramBrowser(Z52407::IRemoteSynth* synth, const std::string& caption);
  bool OnCreate() override;

protected:
  bool Run() override;
};

class CopyFromCombiBrowser : public CopyFromSoundDialog {
public:
  enum : int { kIdBank = 1, kIdCombi = 2, kIdWithFX = 3, kIdMultiRec = 4 };
  CopyFromCombiBrowser(Z52407::IRemoteSynth* synth, const std::string& caption);
  bool OnCreate() override;

protected:
  bool Run() override;
};

class CopyFromSongBrowser : public CopyFromSoundDialog {
public:
  enum : int { kIdSong = 0 };
  CopyFromSongBrowser(Z52407::IRemoteSynth* synth, const std::string& caption);
  bool OnCreate() override;

protected:
  bool Run() override;
};
