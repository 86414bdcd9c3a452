#pragma once
// The metrics of the twelve bitmap fonts, compiled in. The art generator writes
// their definitions from the same glyph files it draws the strips from; the
// font registry sets each record's glyph strip when it starts.

#include "gui/HfcBmp.h"

extern tagHfcBmpFontInfo gFontInfoW4H9;
extern tagHfcBmpFontInfo gFontInfo_Geneva9;
extern tagHfcBmpFontInfo gFontInfo_Geneva9_for_Controls;
extern tagHfcBmpFontInfo gFontInfo_Geneva9_Narrow;
extern tagHfcBmpFontInfo gFontInfo_Geneva10;
extern tagHfcBmpFontInfo gFontInfo_Geneva10_for_Label;
extern tagHfcBmpFontInfo gFontInfo_HelvB11;
extern tagHfcBmpFontInfo gFontInfo_HelvB11_Narrow;
extern tagHfcBmpFontInfo gFontInfo_HelvB11_Shadow;
extern tagHfcBmpFontInfo gFontInfo_ArialB12;
extern tagHfcBmpFontInfo gFontInfo_Mini5;
extern tagHfcBmpFontInfo gFontInfo_HelvB6_Shadow;
