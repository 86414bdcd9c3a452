#pragma once
// The frame of the modal pickers that list every choice of one value: a list
// with its scroll bar and OK and Cancel switches. A pick is written to the
// parameter at once (and so sent to the instrument) under an audition that
// the first pick begins, so the user hears each choice while browsing; OK
// keeps the last pick, Cancel, Escape or closing the veil takes the picks
// back. The two skins (value lists and parameter values) share it.
//
// The frame is advised on the section that owns its parameter and on nothing
// else: its list changes on its own refresh requests, handled on the next
// idle tick, and when the section replaces what the list was made from (it
// was reinitialised, or the parameter's descriptor changed: another effect,
// a drum-mode switch, a mono/stereo switch). The section tells it as the
// change happens, so an item of the replaced list that is picked before the
// next tick lists the new one is dropped, and so is OK: what the user picked
// from stands for values the parameter no longer means.

#include "editor/shell/CTabPageLayer.h"
#include "model/SParamDesc.h"
#include "sections/IRemoteSynth.h"

#include <cstdint>
#include <functional>
#include <string>

class CHfcCtrlListItem;
class CHfcCtrlSwitch;
class CPVQCtrlList;
class CPVQCtrlScrollBar;
class XEControlCreater;
class XEDropdownList;

class ValuePickerFrame : public CTabPageLayer {
public:
  // The control ids the frame gives its controls.
  enum : int { kIdOK = 0, kIdCancel = 1, kIdList = 2, kIdScrollBar = 3, kIdCategoryMenu = 4 };
  // Where the frame places the list and how it draws it.
  struct SSkin {
    int scheme;  // the factory's list and scroll-bar scheme
    const char* okStrip;
    const char* cancelStrip;
  };
  static constexpr int kListX = 12;
  static constexpr int kListWidth = 200;
  static constexpr int kScrollBarX = 213;
  // The scroll bar's page, whatever the lines shown.
  static constexpr int kScrollPage = 23;
  // The wheel moves the list by this many lines a notch.
  static constexpr int kWheelLines = 2;
  // On opening, the list shows this many rows below the current value.
  static constexpr int kRowsBelowInitial = 15;

  ValuePickerFrame(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId, const std::string& caption,
                   bool topArea, bool extraRow, const SSkin& skin);

  // Fills the list. Every member clears it, adds one visible item per listed
  // value in ascending order and resets the scroll range.
  virtual void InitListControl() = 0;
  // The audition context under which a pick is heard.
  virtual Z52407::AUDCTX GetAuditionContex() const { return Z52407::eAudCurrentSound; }
  virtual void OnItemSelected(CHfcCtrlListItem* item);
  // With a selected item of a list that is still current: ends the
  // audition keeping the pick, and the page. Otherwise nothing is done, and
  // the OK counts as not given.
  virtual void DoOK();
  virtual void DoCancel() = 0;
  // Writes a picked value to the parameter (sent to the instrument).
  virtual void DoIt(int value);
  // What Cancel puts back besides the audition.
  virtual void Undo() {}

  bool OnCreate() override;
  // A page closed without OK or Cancel cancels first.
  bool OnDestroy() override;
  // Unlike other pages, a press does not end the running audition.
  bool PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  // Two lines a notch, up for a positive delta, wherever the wheel turns.
  bool PreMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int mods) override;
  void OnIdle(unsigned long ms) override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int mods) override;
  bool OnHfcCtrlEvent(CHfcControl* control, int event, int value, void* pointer) override;
  // Escape cancels.
  bool OnHfcCtrlKeyDown(CHfcControl* control, int character, int key, int mods) override;
  using CHfcKeyFocusListener::OnHfcKeyChar;
  bool OnHfcKeyChar(CHfcKey* key, int character, int mods) override;

  void OnOK();
  void OnCancel();
  // The list is rebuilt on the next idle tick, keeping the pick selected
  // while it is still listed.
  void RequestInitListControl() { mRequestInitList = true; }
  // Whether the section replaced the list's source since the list was made.
  bool IsListReplaced() const { return mSourceChanges != mListedChanges; }

  // The section's notices, on the main thread as the change happens; a
  // replacement that the picker's own write causes does not count.
  void OnSectionReinitialized(Z52407::ISection* section) override;
  void OnSectionParamPropsChanged(Z52407::ISection* section, int32_t id) override;

  int GetParameterId() const { return mParameterId; }
  int GetInitialValue() const { return mInitialValue; }
  int GetVisibleLines() const { return mVisibleLines; }
  bool IsOKDone() const { return mOKDone; }
  bool IsCancelDone() const { return mCancelDone; }
  CPVQCtrlList* GetList() const { return mList; }
  CPVQCtrlScrollBar* GetScrollBar() const { return mScrollBar; }
  CHfcCtrlSwitch* GetOKSwitch() const { return mOKSwitch; }
  CHfcCtrlSwitch* GetCancelSwitch() const { return mCancelSwitch; }

protected:
  // Ends a running audition without keeping it; true when one ran.
  bool EndRunningAudition();
  // Empties the list.
  void ClearList();
  // A visible item at the end of the list.
  CHfcCtrlListItem* AddListItem(const std::string& caption, int value, bool enabled = true);
  // The scroll range for the items there are, at its start, with the list's
  // first line.
  void ResetScroll();
  // Reads the parameter's descriptor as its section prepares it now.
  bool ReadDesc(SParamDesc* desc) const;
  using Caption = std::function<std::string(const SParamDesc& desc, int value)>;
  using Filter = std::function<bool(const SParamDesc& desc, int value)>;
  // The list anew: every value of the descriptor's range that passes the
  // filter (null: all), captioned by the function, then the scroll range.
  // Without a descriptor the list stays empty, and the scroll range is reset
  // only when asked.
  void FillList(const Caption& caption, const Filter& listed, bool resetWithoutDesc = true);
  // The text with its first ":" (if any) replaced by two blanks.
  static std::string ColonToBlanks(std::string text);
  // The label and menu of a member's category; the menu lists "ALL" (-1) and
  // the names, listened to by the page and shown.
  XEDropdownList* AddCategoryMenu(XEControlCreater& factory, int style, const char* const* names, int count,
                                  int lastValue);
  void AddLabel(XEControlCreater& factory, int x, int y, const char* text);
  // The category menu's value; -1 ("ALL") without one.
  int CategoryFilter() const;
  XEControlCreater Factory() const;

  bool mOKDone = false;
  bool mCancelDone = false;
  bool mTopArea;
  bool mExtraRow;
  int mParameterId;
  int mInitialValue;
  int mVisibleLines = 23;
  int mColumns = 1;
  CPVQCtrlList* mList = nullptr;
  CPVQCtrlScrollBar* mScrollBar = nullptr;
  CHfcCtrlSwitch* mOKSwitch = nullptr;
  CHfcCtrlSwitch* mCancelSwitch = nullptr;
  XEDropdownList* mCategoryMenu = nullptr;
  bool mRequestInitList = false;

private:
  void Pick(CHfcCtrlListItem* item);
  // The list made anew from its source, the value marked as current (no
  // pick) and scrolled to as on opening.
  void ListAnew(int shownValue);
  // The list of a replaced source made anew, showing the current value. A
  // running audition ends keeping what the instrument holds: taking the
  // picks back would put the old list's values over the change that
  // replaced it.
  void TakeReplacedList();
  void CountSourceChange(const Z52407::ISection* section);
  void ShowOK(bool on);
  // The first enabled item carrying value, or -1.
  int FindValue(int value) const;
  void Select(int index);
  // The scroll bar follows the list's first shown line.
  void FollowList();

  SSkin mSkin;
  // The section that owns the parameter, advised while the page lives.
  Z52407::ISection* mSource = nullptr;
  // Replacements of the source seen, and their count when the list was made.
  uint32_t mSourceChanges = 0;
  uint32_t mListedChanges = 0;
  bool mWriting = false;
};
