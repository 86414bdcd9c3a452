#pragma once
// The factory through which pages, browsers and dialogs make the editor's
// controls: it knows which named image, font, sizes and colours make each
// kind look and behave as the editor's. Built on the caller's stack for one
// background picture and origin; a control lands at (x + origin x, y +
// origin y) and takes its background part from the picture at (x, y). The
// caller owns, adds and shows what it returns.
//
// A size or style outside the factory's tables, a missing image or font, or
// a switch without states makes nothing: the result is null.

#include <cstdint>
#include <string>

class CHfcBmp;
class CHfcCtrlCharEditText;
class CHfcCtrlHorizontalSlideSwitch;
class CHfcCtrlSlideSwitch;
class CHfcCtrlSwitch;
class CHfcCtrlTextSwitch;
class CPVQCtrlFlash;
class CPVQCtrlList;
class CPVQCtrlScrollBar;
class CXBCtrlHorizontalValueBar;
class Z63ZoneSlopeBar;
class XEDropdownList;
class XEDropdownListSwitch;
class XEKnob;
class XESoundSelector;
class XEStaticBmp;
class XEStaticText;
struct tagHfcBmpFontInfo;

class XEControlCreater {
public:
  // How opaque a disabled control the factory made is drawn.
  static constexpr float kDisabledAlpha = 0.25f;

  virtual ~XEControlCreater() = default;

  // Text.
  XEStaticText* CreateStaticText(int x, int y, int w, int h, const std::string& text, tagHfcBmpFontInfo* font,
                                 uint32_t colour, int hAlign, int vAlign, int id);
  XEStaticText* CreateStaticText(int x, int y, int w, int h, const std::string& text, const char* fontName,
                                 uint32_t colour, int hAlign, int vAlign, int id);
  // Kinds 0 to 7 choose font and colour.
  XEStaticText* CreateLabel(int x, int y, const std::string& text, int w, int h, int kind, int hAlign, int vAlign,
                            int id);

  // Text fields of the sizes the factory knows; inset by their 2-pixel focus
  // margin. Unless display only, one click puts the field's text under the
  // keys, whole and selected, as a double click does.
  CHfcCtrlCharEditText* CreateTextEdit(int x, int y, int w, int h, int maxCharacters, int id, bool displayOnly,
                                       int textAlign, int subId);
  CHfcCtrlCharEditText* CreateTextEdit(int x, int y, int w, int h, int id, bool displayOnly);

  // Switches: one strip frame per state; a one-state switch is a push
  // button, its strip a normal and a pressed frame.
  CHfcCtrlSwitch* CreateSwitch(int x, int y, const char* strip, int states, int id, int subId);
  CHfcCtrlSwitch* CreateCheckBox(int x, int y, int id, int subId);
  CHfcCtrlSwitch* CreateSwitch(int x, int y, int id, int subId);
  CHfcCtrlTextSwitch* CreateTextSwitch(int x, int y, const char* strip, int states, uint32_t colour, int id,
                                       int yOffset);
  CHfcCtrlTextSwitch* CreateTextSwitch(int x, int y, const char* strip, int states, const std::string& fontName,
                                       uint32_t colour, int id, int xOffset, int yOffset, int hAlign);
  CHfcCtrlSlideSwitch* CreateSlideSwitch(int x, int y, const char* strip, int positions, int id);
  CHfcCtrlHorizontalSlideSwitch* CreateHorizontalSlideSwitch(int x, int y, const char* strip, int positions, int id);

  // The editor's knob; the flag has no effect.
  XEKnob* CreateKnob(int x, int y, int minimum, int maximum, int originValue, bool flag, int digits, int id,
                     bool minimumMeter);

  XEDropdownList* CreateDropdownList(int x, int y, int style, int id);
  // Placed at (x, y) without the origin.
  XEDropdownListSwitch* CreateDropdownListSwitch(int x, int y, int style, int hAlign, int id);

  XESoundSelector* CreateSoundSelector(int x, int y, unsigned kind, int style, int id, int subId);
  // A width or height of 0 is the image's.
  XEStaticBmp* CreateStaticBmp(int x, int y, int w, int h, const char* image, int id);
  // Channel 0-15: the strip "MidiIndicatorNum", the channel counted from 1 in
  // two digits, "Sw", and "_s" for the small one.
  CPVQCtrlFlash* CreateMIDIIndicator(int x, int y, int channel, int id, bool small);

  // Value bars, the zone bar, the browsers' scroll bar and list --------------
  // Widths 30, 39, 67, 88, 96, 103, 146 and 154; the range sets the origin
  // value (the argument counts only for an asymmetric range across 0).
  CXBCtrlHorizontalValueBar* CreateHorizontalValueBar(int x, int y, int width, int minimum, int maximum,
                                                      int originValue, int id, bool useMinImage);
  // The 96-pixel bar.
  CXBCtrlHorizontalValueBar* CreateHorizontalValueBar(int x, int y, int minimum, int maximum, int originValue, int id,
                                                      bool useMinImage);
  // Range 0..127; a width of 0 is the images'.
  Z63ZoneSlopeBar* CreateZoneSlopeBar(int x, int y, int id, int width);
  // Placed at (x, y) without the origin. Orientation 0 horizontal (blue
  // only), 1 vertical; scheme 0 blue, 1 red, 2 parameter.
  CPVQCtrlScrollBar* CreateScrollBar(int x, int y, int length, int orientation, int scheme, int id);
  // Placed at (x, y) without the origin; scheme as the scroll bar's.
  CPVQCtrlList* CreateListControl(int x, int y, int w, int h, int scheme, int columns, int lines, bool columnMajor,
                                  int id);

  CHfcBmp* mBackBmp = nullptr;  // not owned; may be null
  int mOriginX = 0;
  int mOriginY = 0;

  // Graphs ------------------------------------------------------------------
  // Envelopes of type 0 pitch, 1 filter, 2 amplifier: six points, values
  // 0-198; the thumbnail is display-only.
  class CXBCtrlEnvelopeGraph* CreateEnvelopeGraph(int x, int y, int type, int id);
  class CXBCtrlEnvelopeGraph* CreateMiniEnvelopeGraph(int x, int y, int type, int id);
  // The filter graph in the colour of its page, and its display-only thumbnails.
  class CXBCtrlRK07FilterGraph* CreateRK07FilterGraph(int x, int y, uint32_t colour, int id);
  class CXBCtrlRK07FilterGraph* CreateMiniRK07FilterGraph(int x, int y, int id);
  class CXBCtrlFilterGraph* CreateMiniFilterGraph(int x, int y, int id);
  // Slope type 1 or 2 of the layout forms.
  class CXBCtrlKeyTrkGraph* CreateKeyTrkGraph(int x, int y, int slopeType, int id);
  class CXBCtrlVeloZoneGraph* CreateVeloZoneGraph(int x, int y, int id);
  // Source kind 0 a program, 1 a combination's timbres, 2 a multi's tracks.
  class CXBCtrlFxRoutingGraph* CreateFxRoutingGraph(int x, int y, int width, int sourceKind, int id);

private:
  static CHfcBmp* Image(const char* name);
  static tagHfcBmpFontInfo* Font(const char* name);
};
