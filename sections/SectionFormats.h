#pragma once
// Value formats shared by the parameter tables of the instrument's records:
// vocabularies that several tables show, written once. Formats of the effect
// pages that the records reuse (FMT_UNSIGNED, MENUSTR_BASENOTE2, ...) stay in
// the effect catalogue's header.

#include "catalogue/FxFormats.h"

inline constexpr char FMT_OFFON[] = "0\tOff\n1\tOn";
inline constexpr char FMT_UNSIGNED02[] = "%02.0f,v";
inline constexpr char FMT_UNSIGNED03[] = "%03.0f,v";
inline constexpr char FMT_SIGNED03[] = "%+03.0f,v";

// The 128 MIDI note names, C-1 (note 0) to G9 (note 127).
inline constexpr char FMT_NOTENAMES[] =
    "C-1\nC#-1\nD-1\nD#-1\nE-1\nF-1\nF#-1\nG-1\nG#-1\nA-1\nA#-1\nB-1\n"
    "C0\nC#0\nD0\nD#0\nE0\nF0\nF#0\nG0\nG#0\nA0\nA#0\nB0\n"
    "C1\nC#1\nD1\nD#1\nE1\nF1\nF#1\nG1\nG#1\nA1\nA#1\nB1\n"
    "C2\nC#2\nD2\nD#2\nE2\nF2\nF#2\nG2\nG#2\nA2\nA#2\nB2\n"
    "C3\nC#3\nD3\nD#3\nE3\nF3\nF#3\nG3\nG#3\nA3\nA#3\nB3\n"
    "C4\nC#4\nD4\nD#4\nE4\nF4\nF#4\nG4\nG#4\nA4\nA#4\nB4\n"
    "C5\nC#5\nD5\nD#5\nE5\nF5\nF#5\nG5\nG#5\nA5\nA#5\nB5\n"
    "C6\nC#6\nD6\nD#6\nE6\nF6\nF#6\nG6\nG#6\nA6\nA#6\nB6\n"
    "C7\nC#7\nD7\nD#7\nE7\nF7\nF#7\nG7\nG#7\nA7\nA#7\nB7\n"
    "C8\nC#8\nD8\nD#8\nE8\nF8\nF#8\nG8\nG#8\nA8\nA#8\nB8\n"
    "C9\nC#9\nD9\nD#9\nE9\nF9\nF#9\nG9";

// LFO waveforms 0 to 17; 12 and up are the random ones.
inline constexpr char FMT_LFOWAVEFORM[] =
    "0\tTriangle            \n"
    "1\tSaw                 \n"
    "2\tSquare              \n"
    "3\tSine                \n"
    "4\tGuitar              \n"
    "5\tExponential Triangle\n"
    "6\tExponential Saw Down\n"
    "7\tExponential Saw Up  \n"
    "8\tStep Triangle-4     \n"
    "9\tStep Triangle-6     \n"
    "10\tStep Saw-4          \n"
    "11\tStep Saw-6          \n"
    "12\tRandom1(S/H)        \n"
    "13\tRandom2(S/H)        \n"
    "14\tRandom3(S/H)        \n"
    "15\tRandom4(Continuous) \n"
    "16\tRandom5(Continuous) \n"
    "17\tRandom6(Continuous) ";

// Pitch and modulation amounts in semitones, finer near 0.
inline constexpr char FMT_FIVESEGMENT[] =
    "-115~-61\t-12~-1.2\t%+06.2f,v\n"
    "-60~-51\t-1~-0.55\t%+06.2f,v\n"
    "-50~50\t-0.5~0.5\t%+06.2f,v\n"
    "51~60\t0.55~1\t%+06.2f,v\n"
    "61~115\t1.2~12\t%+06.2f,v";

// Pan 0-127: L000 to L063, C064, R065 to R127, the raw value printed.
inline constexpr char FMT_PAN[] = "0~63\tL%03.0f,v\n64\tC064\n65~127\tR%03.0f,v";

inline constexpr char FMTSTR_DISENA[] = "0\tDIS\n1\tENA";
inline constexpr char FMTSTR_FLOAT040_SIGNED[] = "%+05.0f,v";
inline constexpr char FMTSTR_FLOAT030_WITHOFF[] = "0\tOff\n%03.0f,v";
// Channels 0-15 shown 1 to 16.
inline constexpr char FMTSTR_MIDICH16[] = "0~15\t1~16\t%.0f,v";
// Pan with 0 as a random position.
inline constexpr char FMTSTR_PAN_WITH_RND[] = "0\tRND\n1~63\tL%03.0f,v\n64\tC064\n65~127\tR%03.0f,v";
// A start delay in milliseconds, or until the key is released.
inline constexpr char FMTSTR_DELAYSTART[] =
    "00~25\t0~50\t%04.0f,v\n"
    "26~40\t60~200\t%04.0f,v\n"
    "41~56\t250~1000\t%04.0f,v\n"
    "57~96\t1100~5000\t%04.0f,v\n"
    "97\tKeyOff";
inline constexpr char FMTSTR_SCALETYPE[] =
    "Equal Temperament\n"
    "Pure Major\n"
    "Pure Minor\n"
    "Arabic\n"
    "Pythagoras\n"
    "Werkmeister\n"
    "Kirnberger\n"
    "Slendro\n"
    "Pelog\n"
    "Stretch\n"
    "User All Notes Scale\n"
    "User Octave Scale 00\n"
    "User Octave Scale 01\n"
    "User Octave Scale 02\n"
    "User Octave Scale 03";
inline constexpr char FMTSTR_TONE12[] = "C\nC#\nD\nD#\nE\nF\nF#\nG\nG#\nA\nA#\nB";

// Samples of an oscillator or a drum key.
inline constexpr char FMTSTR_PCMBANK[] = "0\tMono\n1\tStereo";
inline constexpr char FMTSTR_STARTOFFSET[] = "Off\n1st\n2nd\n3rd\n4th\n5th\n6th\n7th\n8th\n";
inline constexpr char FMTSTR_XFADECURVE[] = "0\tLinear\n1\tPower\n2\tLayer";

// Effect routing of a sound's insert effects and of timbres and drum keys.
inline constexpr char FMTSTR_EFFECTBUSSEL[] = "0\tL/R\n1\tOff";
inline constexpr char FMTSTR_EFFECTBUSSEL_WITHIFX[] =
    "0\tL/R\n1\tIFX1\n2\tIFX2\n3\tIFX3\n4\tIFX4\n5\tIFX5\n6\tOff";
inline constexpr char FMTSTR_EFFECTBUSSEL_WITHIFXDKIT[] =
    "0\tDKit\n1\tL/R\n2\tIFX1\n3\tIFX2\n4\tIFX3\n5\tIFX4\n6\tIFX5\n7\tOff";
inline constexpr char FMTSTR_FXCTRLBUS[] = "0\tOff\n1\t1\n2\t2";
inline constexpr char FMTSTR_FXCTRLBUSSEL[] = "0\tOff\n1\t1\n2\t2\n";
inline constexpr char FMTSTR_AUXBUSSEL[] = "0\tOff\n1\t1\n2\t2\n3\t3\n4\t4\n5\t1/2\n6\t3/4\n";
// Where a chained insert effect sends: the effects after it.
inline constexpr char FMTSTR_IFX1_CHAINTO[] = "2\tIFX2\n3\tIFX3\n4\tIFX4\n5\tIFX5";
inline constexpr char FMTSTR_IFX2_CHAINTO[] = "3\tIFX3\n4\tIFX4\n5\tIFX5";
inline constexpr char FMTSTR_IFX3_CHAINTO[] = "4\tIFX4\n5\tIFX5";

// Arpeggiator: the pattern number (presets P0-P4, then the user patterns),
// gate and velocity, which have a "Step" value for user patterns.
inline constexpr char FMTSTR_ARP_PATTERNNO[] =
    "0~4\t0~4\tP%.0f,v\n5~1028\t0~1023\tU%03.0f(INT),v\n1029~1156\t1024~1151\tU%03.0f(USER),v";
// A MIDI channel, or the global channel.
inline constexpr char FMTSTR_MIDICH_WITH_GCH[] = "0~15\t1~16\t%.0f,v\n16\tGlobal Channel";
inline constexpr char FMTSTR_ARP_GATE[] = "0~100\t%03.0f%%,v\n101\tStep";
inline constexpr char FMTSTR_ARP_VELOCITY[] = "1~127\t%03.0f,v\n128\tKey\n129\tStep";

// Lists kept in SectionFormats.cpp.
extern const char FMT_KNOB_ASSIGN[];     // knob B assigns 0-142, each with the controller it sends
extern const char FMT_FX_TYPES[];        // effect types 0-134 ("000:", "S01:", "088:", "D00:")
extern const char FMT_FX_TYPES_MFX2[];   // types 0-120 as the second master effect numbers them
extern const char FMT_ARP_RESOLUTION[];  // arpeggiator resolutions 1/24 to 1/4
