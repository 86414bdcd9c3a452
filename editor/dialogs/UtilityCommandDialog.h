#pragma once
// The frame shared by the utility command dialogs: small blue modal pages
// that each collect the arguments of one numbered instrument command (copy,
// swap, initialise, rotate, reset) and run it on OK.
//
// A dialog lays out its argument controls (labels id -1, every other control
// an argument) and finishes with FinishCreate, which adds OK (1010) and
// Cancel (1011) at the foot. OK then:
//   1. disables both switches and detaches every control from the dialog, so
//      nothing reports to it any more (a second OK runs nothing);
//   2. holds the editor's input: presses on the page or on the veil under it
//      are taken and change nothing until the command has returned, so the
//      page cannot be ended (and deleted) under a command that runs the
//      event loop while it waits for the instrument;
//   3. reads the memory-protect switch, where the dialog has one, and shows
//      the protect text instead of running anything when it is on;
//   4. refuses, with the failure box and without running anything, an
//      argument outside its control's range: a typed number beyond it, a
//      dropdown without a choice, a chosen item that may not be chosen;
//   5. runs the command and shows the failure box when it answers false;
//   6. ends the dialog, in every case.

#include "editor/shell/CTabPageLayer.h"

#include <cstdint>
#include <string>
#include <vector>

class CHfcCtrlCharEditText;
class CHfcCtrlSwitch;
class XEControlCreater;
class XEDropdownList;

class UtilityCommandDialog : public CTabPageLayer {
public:
  enum : int { kIdOK = 1010, kIdCancel = 1011 };

  // What OK runs and says. protect: a Global off/on switch read first (0
  // none, kProtectBySoundMode the one of the sound being edited);
  // protectText: null for the failure text with "\nWrite Protected.".
  struct SCommand {
    int32_t code;
    const char* failureText;
    int32_t protect = 0;
    const char* protectText = nullptr;
  };
  static constexpr int32_t kProtectBySoundMode = -1;
  static constexpr int32_t kProtectPrograms = static_cast<int32_t>(0x80000205u);
  static constexpr int32_t kProtectCombinations = static_cast<int32_t>(0x80000206u);
  static constexpr int32_t kProtectDrumKits = static_cast<int32_t>(0x80000207u);
  static constexpr int32_t kProtectArpPatterns = static_cast<int32_t>(0x80000208u);
  static constexpr int32_t kProtectSongs = static_cast<int32_t>(0x80000209u);

  UtilityCommandDialog(Z52407::IRemoteSynth* synth, const std::string& caption, const SCommand& command);

  // OK and Cancel; every press is left to the control.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int mods) override;
  // While the command runs the page takes every press and does nothing.
  bool PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool PreMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool PreMouseRButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool PreMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int mods) override;

  void OnOK();
  void OnCancel() { EndModal(); }
  void CreateOKSwitch();
  void CreateCancelSwitch();

  bool IsRunning() const { return mRunning; }
  const SCommand& Command() const { return mCommand; }

  // "012 Name": the number with at least three digits, a blank and the name.
  static std::string NumberAndName(int number, const std::string& name);

protected:
  // Runs the command with the arguments read from the controls; the answer.
  virtual bool Run() = 0;
  // The protect switch that OK reads; 0 for none.
  int32_t ProtectParameter() const;

  // The switches, armed (OK enabled, Cancel lit and enabled).
  void FinishCreate();
  bool Exec(int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0, uint32_t* status = nullptr);
  // The value of the control; XEDropdownList::kNoItem without one.
  int Value(int id);
  XEDropdownList* Dropdown(int id);
  CHfcCtrlCharEditText* Field(int id);
  // Whether every argument control holds a value it may hold.
  bool ArgumentsInRange();
  void ShowFailure(const char* text);
  // Fields naming the first and the last of a span: a value for the first
  // is held at or below the last, one for the last at or above the first;
  // any other field takes the value as it comes.
  int WithinSpan(int id, int value, int firstId, int lastId);

  // --- Building ---
  XEControlCreater Factory() const;
  void AddLabel(int x, int y, const char* text);
  // A dropdown of the style with the items, the value chosen.
  XEDropdownList* AddDropdown(int x, int y, int style, int id, const std::vector<const char*>& items, int value);
  // A number field of 164 x 16 (28 characters, left-aligned) or 40 x 13
  // (right-aligned), with its range and value.
  CHfcCtrlCharEditText* AddNumberField(int x, int y, int width, int height, int characters, int id, int min, int max,
                                       int value);
  // The bank names of the mode's list in list order; with flags (one per
  // position, kBankFlags of them) the GM banks are shown but not choosable.
  void FillBanks(XEDropdownList* dropdown, int mode, bool* flags);
  static constexpr int kBankFlags = 15;
  // The dropdown styles the dialogs use: a list of names, a two-way switch.
  static constexpr int kListStyle = 10;
  static constexpr int kSwitchStyle = 11;
  // The last program number of a bank.
  static constexpr int kLastNumber = 127;

  CHfcCtrlSwitch* mOK = nullptr;
  CHfcCtrlSwitch* mCancel = nullptr;

private:
  SCommand mCommand;
  bool mRunning = false;
};

// A dialog whose one argument is the index of a source (a kit, a pattern)
// in a wide field under "From": dragged within its range, typed text not
// taken, shown as the source's number and name.
class SourceIndexDialog : public UtilityCommandDialog {
public:
  enum : int { kIdSource = 1012 };

  bool OnCreate() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void UpdateSourceSound();

protected:
  SourceIndexDialog(Z52407::IRemoteSynth* synth, const std::string& caption, const SCommand& command, int kind,
                    int first, int last);
  // The index the field starts at, within first..last.
  virtual int StartIndex() = 0;
  virtual std::string SourceText(int index) = 0;

  const int mKind;  // given by the opener, not used
  const int mFirst;
  const int mLast;
};
