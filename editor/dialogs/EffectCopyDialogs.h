#pragma once
// The dialogs that copy effects or arpeggiator settings of a stored program,
// combination or song into the sound being edited, and the one that swaps
// two insert effects of it.

#include "editor/dialogs/UtilityCommandDialog.h"

#include <vector>

// The source kind, bank and number, the block to take and the block to
// replace; the command gets the kind, the bank position, the number and
// source << 8 | destination.
class SoundPartCopyDialog : public UtilityCommandDialog {
public:
  enum : int { kIdKind = 1012, kIdBank = 1013, kIdNumber = 1014, kIdSource = 1015, kIdDestination = 1016 };
  enum : int { kKindProgram = 0, kKindCombination = 1, kKindSong = 2 };

  bool OnCreate() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  // The banks of the chosen kind (the GM banks shown but not choosable; a
  // song has one blank bank); kept while the kind stays and a bank is chosen.
  void UpdateBankList();
  // The number field shows the chosen sound's number and name.
  void UpdateSourceSound();

protected:
  // kindFromMode: the first kind is that of the sound being edited, else
  // "Program".
  SoundPartCopyDialog(Z52407::IRemoteSynth* synth, const std::string& caption, const SCommand& command,
                      bool kindFromMode, std::vector<const char*> destinations);
  bool Run() override;
  virtual std::vector<const char*> SourceItems() const = 0;
  // After the kind or the source changed: the enabled states of the blocks.
  virtual void UpdateBlocks() = 0;
  bool InProgramMode() const;

private:
  bool mKindFromMode;
  std::vector<const char*> mDestinations;
  int mLastMode = -1;
  bool mBankEnabled[kBankFlags] = {};
};

// Insert effects, or master and total effects: "all" as the source leaves
// no destination to choose.
class EffectCopyDialog : public SoundPartCopyDialog {
public:
  void UpdateDestnationFX();

protected:
  EffectCopyDialog(Z52407::IRemoteSynth* synth, const std::string& caption, const SCommand& command,
                   bool kindFromMode, std::vector<const char*> sources, std::vector<const char*> destinations);
  std::vector<const char*> SourceItems() const override { return mSources; }
  void UpdateBlocks() override { UpdateDestnationFX(); }

private:
  std::vector<const char*> mSources;
};

class CopyIFXBrowserLayer : public EffectCopyDialog {
public:
  // The opener's kind is not used.
  CopyIFXBrowserLayer(Z52407::IRemoteSynth* synth, int kind, const std::string& caption);
};

class CopyMFXBrowserLayer : public EffectCopyDialog {
public:
  // The opener's kind is not used.
  CopyMFXBrowserLayer(Z52407::IRemoteSynth* synth, int kind, const std::string& caption);
};

// Arpeggiator A, B or both; a program has one arpeggiator, and a program
// being edited takes its settings whole.
class CopyARPBrowserLayer : public SoundPartCopyDialog {
public:
  // The opener's kind is not used.
  CopyARPBrowserLayer(Z52407::IRemoteSynth* synth, int kind, const std::string& caption);

  void OnHfcCtrlPtrValueChanged(CHfcControl*, void*) override {}
  void UpdateSourceARP();
  void UpdateDestnationARP();

protected:
  std::vector<const char*> SourceItems() const override;
  void UpdateBlocks() override;
};

class SwapIFXBrowserLayer : public UtilityCommandDialog {
public:
  enum : int { kIdFirst = 1012, kIdSecond = 1013 };
  // The opener's kind is not used.
  SwapIFXBrowserLayer(Z52407::IRemoteSynth* synth, int kind, const std::string& caption);

  bool OnCreate() override;
  // The dropdowns keep their choice themselves.
  void OnHfcCtrlIntValueChanged(CHfcControl*, int) override {}
  void OnHfcCtrlPtrValueChanged(CHfcControl*, void*) override {}

protected:
  bool Run() override;
};
