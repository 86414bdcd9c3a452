/*
 * Holds the texts that turn a parameter's stored number into what the user reads; the rows of the
 * effect tables point to them in their last column. A plain menu lists names by position from 0,
 * so source 10 is "JS+Y: #01". Other texts have lines keyed by a value or a range "a~b", followed
 * by fixed text or by a printf pattern and its arguments in v. Where a second range stands between
 * them, v is the number mapped evenly onto it; otherwise v is the stored number. The keys of a
 * text must cover the row's whole minimum to maximum.
 */
#pragma once
// Value formats shared by several families of effect types. Many rows point
// to one text, so each lives once.

inline constexpr char FMTSTR_DYNMODSRC[] =
    "Off                    \n"
    "Gate1                  \n"
    "Gate1+Damper           \n"
    "Gate2                  \n"
    "Gate2+Damper           \n"
    "Note Number            \n"
    "Velocity               \n"
    "Exp Velocity           \n"
    "After Touch            \n"
    "JS X                   \n"
    "JS+Y: #01              \n"
    "JS-Y: #02              \n"
    "Pedal: #04             \n"
    "FXControl1:#12         \n"
    "FXControl2:#13         \n"
    "Ribbon: #16            \n"
    "Value Slider:#18       \n"
    "KnobM1:#17             \n"
    "KnobM2:#19             \n"
    "KnobM3:#20             \n"
    "KnobM4:#21             \n"
    "KnobM1 [+]             \n"
    "KnobM2 [+]             \n"
    "KnobM3 [+]             \n"
    "KnobM4 [+]             \n"
    "Damper:#64             \n"
    "PortamentSW:#65        \n"
    "Sostenuto:#66          \n"
    "Soft: #67              \n"
    "SW 1: #80              \n"
    "SW 2: #81              \n"
    "FootSW:#82             \n"
    "MIDI CC#83             \n"
    "MIDI CC#85             \n"
    "MIDI CC#86             \n"
    "MIDI CC#87             \n"
    "MIDI CC#88             \n"
    "Tempo                  ";
inline constexpr char FMT_AMOUNT1[] =
    "-115~-106\t-20~-11\t%+.1f,v\n"
    "-105~-81\t-10~-5.2\t%+.2f,v\n"
    "-80~-51\t-5~-2.1\t%+.2f,v\n"
    "-50~50\t-2~2\t%+.2f,v\n"
    "51~80\t2.1~5\t%+.2f,v\n"
    "81~105\t5.2~10\t%+.1f,v\n"
    "106~115\t11~20\t%+.1f,v";
inline constexpr char FMT_AMOUNT2[] =
    "-100~-86\t-50~-22\t%+.1f,v\n"
    "-85~-76\t-20~-11\t%+.1f,v\n"
    "-75~-51\t-10~-5.2\t%+.2f,v\n"
    "-50~50\t-5~5\t%+.2f,v\n"
    "51~75\t5.2~10\t%+.2f,v\n"
    "76~85\t11~20\t%+.1f,v\n"
    "86~100\t22~50\t%+.1f,v";
// Starts at 1, so a row that uses it needs a minimum of 1, as Mid1 of type 20 has. Steps are 100,
// then 0.1k, then 0.2k: 30 shows 3.2 + 0.2 = 3.4k. The k is literal text in the pattern, and the
// mapped number is already in thousands.
inline constexpr char FMT_CUTOFF1[] = "1~7\t300~900\t%.0f,v\n8~28\t1~3\t%.1fk,v\n29~63\t3.2~10\t%.1fk,v";
// Starts at 0, unlike FMT_CUTOFF1. Steps are 100, 0.2k and 0.5k; the initial 37 of Mid2 in type 20
// shows 5.5 + 11 * 0.5 = 11.0k.
inline constexpr char FMT_CUTOFF2[] = "0~4\t500~900\t%.0f,v\n5~25\t1~5\t%.1fk,v\n26~55\t5.5~20\t%.1fk,v";
// Steps of 20, so 4 shows 100. The top value 49 has a fixed text because the pattern of the first
// line would print 1000 without the k.
inline constexpr char FMT_CUTOFF4[] = "0~48\t20~980\t%.0f,v\n49\t1.0k";
// The two arguments after the pattern fill its two places, wet share first: 30 shows 30:70. The
// ends have lines of their own, so 0:100 and 100:0 never appear.
inline constexpr char FMT_DRYWETSTRING[] = "0\tDry\n1~99\t%.0f:%.0f,v,(100-v)\n100\tWet";
// The signed form, -100 to 100. The negative line adds v to 100 because v already carries the
// minus: -30 shows -30:70, and the pattern prints that sign itself. Rows that use it need eight
// bits, against seven for FMT_DRYWETSTRING.
inline constexpr char FMT_DRYWETSTRING3[] =
    "-100\t-Wet\n"
    "-99~-1\t%.0f:%.0f,v,(100+v)\n"
    "0\tDry\n"
    "1~99\t%.0f:%.0f,v,(100-v)\n"
    "100\tWet";
// Sixteen values whose steps grow from 0.1 to 0.2, 0.5 and 1; 12 shows 5 + 2 = 7.0.
inline constexpr char FMT_FILTERQ[] =
    "0~1\t0.5~0.6\t%.1f,v\n"
    "2~3\t0.8~1.0\t%.1f,v\n"
    "4~9\t1.5~4\t%.1f,v\n"
    "10~15\t5~10\t%.1f,v";
// The lowest value, -39, is a word and not a number; from -38 up the stored number is shown as it
// is, with its sign.
inline constexpr char FMT_GAIN_ADJUST[] = "-39\t-Inf\n-38~24\t%+.0f,v";
// 1 to 230, with no line for 0. Steps are 0.02, 0.05, 0.1 and 0.5, so slow rates are set more
// finely: 35 shows 0.70 and 170 shows 5.1 + 9 * 0.1 = 6.00.
inline constexpr char FMT_LFOFREQ[] =
    "1~100\t0.02~2\t%.2f,v\n"
    "101~160\t2.05~5\t%.2f,v\n"
    "161~210\t5.1~10\t%.2f,v\n"
    "211~230\t10.5~20\t%.2f,v";
// Two stored steps to one shown unit: 7 shows +3.5.
inline constexpr char FMT_M15_15_STEP05[] = "-30~30\t-15~15\t%+.1f,v";
// Halves the value as FMT_M15_15_STEP05 does, over a wider range: -5 shows -2.5.
inline constexpr char FMT_M18_18_STEP05[] = "-36~36\t-18~18\t%+.1f,v";
// The tempo is kept in hundredths, so 12050 shows 120.50. 3999, one below the slowest tempo, is
// the marker for MIDI; the BPM rows use it as both minimum and initial value, so their minimum
// must not be raised to 4000.
inline constexpr char FMT_MIDITEMPO[] = "3999\tMIDI\n4000~30000\t40~300\t%.02f,v";
// Steps of 10 from 20; 98 would be 1000 and gets its own text to show the k.
inline constexpr char FMT_P4EQFC1[] = "0~97\t20~990\t%.0f,v\n98\t1.00k";
// Steps of 10 up to 990, then of 0.01k: 145 shows 1.50k. The 496 values need a field of nine bits.
inline constexpr char FMT_P4EQFC2[] = "0~94\t50~990\t%.0f,v\n95~495\t1.00~5.00\t%.2fk,v";
// Steps of 100, then 0.1k from value 7 on: 17 shows 2.00k.
inline constexpr char FMT_P4EQFC3[] = "0~6\t300~900\t%.0f,v\n7~97\t1~10\t%.2fk,v";
// Like FMT_P4EQFC3 but from 500 and up to 20k: 105 shows 1 + 100 * 0.1 = 11.00k.
inline constexpr char FMT_P4EQFC4[] = "0~4\t500~900\t%.0f,v\n5~195\t1~20\t%.2fk,v";
// Only the two ends have letters; the middle, 50, is shown as the number 50.
inline constexpr char FMT_PAN50CENTER[] = "0\tL\n1~99\t%.0f,v\n100\tR";
// Steps of 0.1 from 0.5, so 5 shows 1.0.
inline constexpr char FMT_PEQ_Q[] = "0~95\t0.5~10\t%.1f,v";
// Stored in tens of degrees, which lets a signed value fit six bits: 9 shows +90.
inline constexpr char FMT_PHASE_10STEP[] = "-18~18\t-180~180\t%+.0f,v";
// The ":1" is literal text and the argument starts after the comma. Steps are 0.1 up to 10 and 1
// above it: 30 shows 4.0:1, 100 shows 20.0:1. The last value, 131, stands for an infinite ratio.
inline constexpr char FMT_RATIO[] = "0~90\t1~10\t%.1f:1,v\n91~130\t11~50\t%.1f:1,v\n131\tInf:1";
// Without a range it fits a row of any limits and shows the stored number with its sign; zero
// shows as +0.
inline constexpr char FMT_SIGNED[] = "%+.0f,v";
// Gives the same numbers as FMT_LFOFREQ between 5 and 210, but has no line below 5 or above 210,
// so the rows that use it keep to those limits. 28 shows 0.1 + 23 * 0.02 = 0.56.
inline constexpr char FMT_SPEED_PHS[] = "5~100\t0.1~2\t%.2f,v\n101~160\t2.05~5\t%.2f,v\n161~210\t5.1~10\t%.2f,v";
// Values 0 to 2 by position.
inline constexpr char FMT_SWEEPMODE[] = "Auto\nD-mod\nLFO";
// 0 is Toggle and 1 is Moment, the initial setting of the wah switch in type 20.
inline constexpr char FMT_SWMODE[] = "Toggle\nMoment";
// The frequencies rise along a curve, so it is cut into short runs that are each close to
// straight; 14 shows 111 + 7 = 118. From 51 on the numbers are in thousands. The filter is out of
// the way at the top, 101, as a high cut opens upwards: 96 shows 16.0k, 100 shows 20.0k. A changed
// run must still meet its neighbours with no key left out or covered twice.
inline constexpr char FMT_TUBE_HIGHCUT[] =
    "0~2\t53~59\t%.0f,v\n"
    "3~4\t63~66\t%.0f,v\n"
    "5~6\t70~74\t%.0f,v\n"
    "7~8\t79~83\t%.0f,v\n"
    "9~10\t88~94\t%.0f,v\n"
    "11~12\t99~105\t%.0f,v\n"
    "13~16\t111~132\t%.0f,v\n"
    "17~19\t140~157\t%.0f,v\n"
    "20~22\t167~187\t%.0f,v\n"
    "23~24\t198~210\t%.0f,v\n"
    "25~26\t223~236\t%.0f,v\n"
    "27~28\t250~265\t%.0f,v\n"
    "29~30\t281~297\t%.0f,v\n"
    "31~32\t315~334\t%.0f,v\n"
    "33~34\t354~375\t%.0f,v\n"
    "35~36\t397~420\t%.0f,v\n"
    "37~38\t445~472\t%.0f,v\n"
    "39~40\t500~530\t%.0f,v\n"
    "41~42\t561~595\t%.0f,v\n"
    "43~44\t630~667\t%.0f,v\n"
    "45~46\t707~749\t%.0f,v\n"
    "47~48\t794~841\t%.0f,v\n"
    "49~50\t891~944\t%.0f,v\n"
    "51~59\t1.0~1.8\t%.1fk,v\n"
    "60~63\t2.0~2.3\t%.1fk,v\n"
    "64~65\t2.5~2.6\t%.1fk,v\n"
    "66~67\t2.8~2.9\t%.1fk,v\n"
    "68~71\t3.1~3.7\t%.1fk,v\n"
    "72~74\t4.0~4.4\t%.1fk,v\n"
    "75~79\t4.7~5.9\t%.1fk,v\n"
    "80~83\t6.3~7.5\t%.1fk,v\n"
    "84~85\t8.0~8.4\t%.1fk,v\n"
    "86~88\t8.9~10.0\t%.1fk,v\n"
    "89~90\t10.6~11.3\t%.1fk,v\n"
    "91~92\t11.9~12.6\t%.1fk,v\n"
    "93~94\t13.4~14.2\t%.1fk,v\n"
    "95~96\t15.1~16.0\t%.1fk,v\n"
    "97~100\t17.0~20.0\t%.1fk,v\n"
    "101\tThru";
// Built like FMT_TUBE_HIGHCUT, but Thru is at the bottom, 0, as a low cut opens downwards, and the
// same number means another frequency: 3 shows 23, 10 shows 31 + 2 * 2 = 35. Values 13 and 104
// stand alone with fixed texts. Thousands start at 68 and have two decimals here.
inline constexpr char FMT_TUBE_LOWCUT[] =
    "0\tThru\n"
    "1~3\t21~23\t%.0f,v\n"
    "4~5\t25~26\t%.0f,v\n"
    "6~7\t28~29\t%.0f,v\n"
    "8~12\t31~39\t%.0f,v\n"
    "13\t42\n"
    "14~19\t44~59\t%.0f,v\n"
    "20~21\t63~66\t%.0f,v\n"
    "22~23\t70~74\t%.0f,v\n"
    "24~25\t79~83\t%.0f,v\n"
    "26~27\t88~94\t%.0f,v\n"
    "28~29\t99~105\t%.0f,v\n"
    "30~31\t111~118\t%.0f,v\n"
    "32~33\t125~132\t%.0f,v\n"
    "34~35\t140~149\t%.0f,v\n"
    "36~39\t157~187\t%.0f,v\n"
    "40~41\t198~210\t%.0f,v\n"
    "42~43\t223~236\t%.0f,v\n"
    "44~45\t250~265\t%.0f,v\n"
    "46~47\t281~297\t%.0f,v\n"
    "48~49\t315~334\t%.0f,v\n"
    "50~51\t354~375\t%.0f,v\n"
    "52~53\t397~420\t%.0f,v\n"
    "54~55\t445~472\t%.0f,v\n"
    "56~57\t500~530\t%.0f,v\n"
    "58~59\t561~595\t%.0f,v\n"
    "60~61\t630~667\t%.0f,v\n"
    "62~63\t707~749\t%.0f,v\n"
    "64~65\t794~841\t%.0f,v\n"
    "66~67\t891~944\t%.0f,v\n"
    "68~69\t1.00~1.05\t%.2fk,v\n"
    "70~71\t1.12~1.18\t%.2fk,v\n"
    "72~73\t1.26~1.33\t%.2fk,v\n"
    "74~75\t1.41~1.49\t%.2fk,v\n"
    "76~79\t1.58~1.88\t%.2fk,v\n"
    "80~81\t2.00~2.11\t%.2fk,v\n"
    "82~83\t2.24~2.37\t%.2fk,v\n"
    "84~85\t2.52~2.67\t%.2fk,v\n"
    "86~87\t2.82~2.99\t%.2fk,v\n"
    "88~89\t3.17~3.36\t%.2fk,v\n"
    "90~91\t3.56~3.77\t%.2fk,v\n"
    "92~93\t4.00~4.23\t%.2fk,v\n"
    "94~95\t4.49~4.75\t%.2fk,v\n"
    "96~97\t5.04~5.33\t%.2fk,v\n"
    "98~99\t5.65~5.99\t%.2fk,v\n"
    "100~101\t6.35~6.72\t%.2fk,v\n"
    "102~103\t7.12~7.55\t%.2fk,v\n"
    "104\t8.00k";
// The stored number as it is, with no range of its own, so the limits come from the row alone.
inline constexpr char FMT_UNSIGNED[] = "%.0f,v";
// Shows one more than is stored: 66 shows 67. The rows that use it run from 0 to 99, and their
// initial values are stored numbers, not shown ones.
inline constexpr char FMT_VALSHIFT1_100[] = "0~99\t1~100\t%.0f,v";
// Keyed by value, 0 to 9; 6 is the quarter, (1/4). The odd values are the lines with a 3. There
// the literal is split after the escape because a hex escape takes in every hex digit that
// follows: joined, the 3 would become part of the character's code. Lines where a space follows
// need no split.
inline constexpr char MENUSTR_BASENOTE2[] =
    "0\t\x19  \r (1/32)\n"
    "1\t\x1A" "3\r (1/24)\n"
    "2\t\x1A  \r (1/16)\n"
    "3\t\x1B" "3\r (1/12)\n"
    "4\t\x1B  \r (1/8)\n"
    "5\t\x1C" "3\r (1/6)\n"
    "6\t\x1C  \r (1/4)\n"
    "7\t\x1D" "3\r (1/3)\n"
    "8\t\x1D  \r (1/2)\n"
    "9\t\x1E  \r (1/1)";
// 0 is High, 1 is Mid-High.
inline constexpr char MENUSTR_HIEQFC[] = "High\nMid-High";
// 0 is Low, 1 is Mid-Low, the counterpart of MENUSTR_HIEQFC.
inline constexpr char MENUSTR_LOEQFC[] = "Low\nMid-Low";
// On and Off are positions 1 and 2 of the microphone here, not a switch, so the order must not be
// turned into the usual Off, On. The four names use up the two bits of the row in type 28.
inline constexpr char MENUSTR_MICPOSITION[] = "Close\nOn\nOff\nFar";
// Nine names for 0 to 8. The line with the bar is one entry, value 2, with a long and a short
// spelling.
inline constexpr char MENUSTR_MICTYPE[] =
    "Vintage Dynamic\n"
    "Multi Condenser\n"
    "Percussion Condenser|Perc. Condenser\n"
    "Drums Dynamic\n"
    "Vocal Dynamic\n"
    "Multi Dynamic\n"
    "Vocal Condenser\n"
    "Vocal Tube\n"
    "Kick Dynamic";
// 0 is Triangle, 1 is Sine. The rows of types 29 and 40 store it in a single bit, so a third
// waveform would need a wider field; type 37 has its own longer list.
inline constexpr char MENUSTR_TRI_SIN[] = "Triangle\nSine";
// Twelve names for 0 to 11, shared by types 22 and 24, so a change here shows in both and needs
// the maximum changed in both. The initial 5 in type 24 is ALDER. The entries with a bar, 7 and
// 11, count once each.
inline constexpr char MENUSTR_BASS_CABTYPE[] =
    "MAPLE\n"
    "BIRCH\n"
    "IRONWOOD\n"
    "ELM TOWER\n"
    "HARBOR BASS\n"
    "ALDER\n"
    "HAZEL\n"
    "LARCH CAB|LARCH C\n"
    "PRAIRIE BASS\n"
    "HARBOR DEEP\n"
    "MAPLE DEEP\n"
    "PINE PAIR|PINE 2";
