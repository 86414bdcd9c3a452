#pragma once
// The sound browser's page without its layout: the list of the current sound
// mode's sounds under the shared filters, its scroll bar, OK and Cancel, and
// what picking, confirming and cancelling do. Every sound picked in the list
// is auditioned at once; OK keeps it as the instrument's current sound,
// Cancel (or Escape) brings back the sound from before browsing. Concrete
// pages add the filter controls and make the list and scroll bar.

#include "editor/shell/CTabPageLayer.h"
#include "model/SoundIndex.h"

#include <string>

class BlueBrowserData;
class CHfcCtrlListItem;
class CHfcCtrlSwitch;
class CPVQCtrlList;
class CPVQCtrlScrollBar;

class BlueBrowserBase : public CTabPageLayer {
public:
  enum : int { kIdList = 1005, kIdScrollBar = 1006, kIdOK = 1013, kIdCancel = 1014 };

  BlueBrowserBase(Z52407::IRemoteSynth* synth, BlueBrowserData* data, const std::string& title);

  // A list item's tag: (bank position << 8) | program, -1 when either is 255.
  static int Tag(const Z52407::SSoundIndex& sound);
  // The bank id at a position of the sound mode's bank list: in the program
  // modes the GM banks (ids 6-16) follow bank D (3) at position 4.
  static int BankOfPosition(int soundMode, int position);

  // Auditions the sound, shows it on every page, then pauses 200 ms so that
  // the instrument has changed its sound before the next pick.
  void RequestSetCurrentSound(const Z52407::SSoundIndex& sound);
  void CreateOKSwitch();
  void CreateCancelSwitch();
  // Lists the sound mode's sounds that pass the filters; without a bank list
  // the list keeps what it shows.
  void InitSoundListControl();

  virtual void UpdateBrowser(bool reset) = 0;
  virtual void OnUpdateSelection();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void OnCategoryChanged(int category);
  virtual void OnSubCategoryChanged(int subCategory);
  virtual void OnBankChanged(int bank);
  virtual void UpdateCategorySwitch(bool reset) = 0;
  virtual void UpdateSubCategorySwitch(bool reset) = 0;
  virtual void UpdateBankSwitch(bool reset) = 0;

  // Ends an audition still running (the page closed by a press beside it).
  bool OnDestroy() override;
  // The list rebuilt when a filter changed since the last tick (once for
  // every change in between); when it no longer holds the auditioned sound
  // the audition ends. Then the page's own idle work.
  void OnIdle(unsigned long ms) override;
  // The scroll bar moves the list.
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  // OK and Cancel; every press then goes on to the page.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int mods) override;
  bool OnHfcCtrlMouseMButtonDoubleClick(CHfcControl*, int, int, int) override { return false; }
  // Escape cancels, whichever control has the keys; Return as on every
  // modal page.
  bool OnHfcCtrlKeyDown(CHfcControl* control, int ch, int key, int mods) override;
  // The list's picks, confirmations and scroll requests.
  bool OnHfcCtrlEvent(CHfcControl* control, int event, int value, void* pointer) override;
  // A press on the page does not end the audition: the page is the audition.
  bool PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;

  CPVQCtrlList* GetList() const { return mList; }
  CPVQCtrlScrollBar* GetScrollBar() const { return mScrollBar; }
  CHfcCtrlSwitch* GetOKSwitch() const { return mOK; }
  CHfcCtrlSwitch* GetCancelSwitch() const { return mCancel; }
  bool IsUpdatePending() const { return mUpdatePending; }

protected:
  // The first enabled item with the tag; -1 when none has it.
  int FindItem(int tag) const;
  // Scrolls the item into view and the scroll bar with the list.
  void ScrollTo(int index);

  BlueBrowserData* mData;
  int mViewLines = 1;
  int mViewColumns = 1;
  CPVQCtrlList* mList = nullptr;
  CPVQCtrlScrollBar* mScrollBar = nullptr;
  CHfcCtrlSwitch* mOK = nullptr;
  CHfcCtrlSwitch* mCancel = nullptr;
  CHfcCtrlListItem* mSelectedItem = nullptr;
  bool mUpdatePending = false;

private:
  // A song that is still empty is offered for creation before OK goes on.
  void OfferNewSong(const Z52407::SSoundIndex& song);
  // Nothing more is picked or pressed while OK runs.
  void DisableControls();
};
