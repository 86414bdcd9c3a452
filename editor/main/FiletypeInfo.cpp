/*
 * Defines the constants that tie a file type to its menu label and its wildcard pattern. The label
 * repeats the pattern in brackets as plain text, so a changed extension has to be edited in both
 * strings of an entry.
 */
#include "editor/main/FiletypeInfo.h"

using namespace Z52407;

// clang-format off
const FiletypeInfo kFileTypeInfo_AllData       = {FTYPE_ALLDATA,    "All Data (*.PVLall)",             "*.PVLall"};
// Shares the pattern "*.PCG" with the next entry, so the extension cannot tell the two apart; only
// the FTYPE value and the label do.
const FiletypeInfo kFileTypeInfo_Z52407PCG     = {FTYPE_PCG,        "pocketVERSAL PCG (*.PCG)",        "*.PCG"};
const FiletypeInfo kFileTypeInfo_AllPCG        = {FTYPE_ANYPCG,     "All Files (*.PCG)",               "*.PCG"};
const FiletypeInfo kFileTypeInfo_AllDrumKit    = {FTYPE_ALLDRUMKIT, "All DrumKit (*.PVLadk)",          "*.PVLadk"};
const FiletypeInfo kFileTypeInfo_OneDrumKit    = {FTYPE_DRUMKIT,    "DrumKit (*.PVLdk)",               "*.PVLdk"};
const FiletypeInfo kFileTypeInfo_AllArpPattern = {FTYPE_ALLARPPAT,  "All Arpeggio Pattern (*.PVLaap)", "*.PVLaap"};
const FiletypeInfo kFileTypeInfo_OneArpPattern = {FTYPE_ARPPAT,     "Arpeggio Pattern (*.PVLap)",      "*.PVLap"};
const FiletypeInfo kFileTypeInfo_AllProg       = {FTYPE_ALLPROG,    "All Prog (*.PVLapr)",             "*.PVLapr"};
const FiletypeInfo kFileTypeInfo_BankProg      = {FTYPE_BANKPROG,   "Bank Program (*.PVLbpr)",         "*.PVLbpr"};
// The single program, combi and song use the FTYPE_CUR values, unlike the single drum kit and
// arpeggio pattern above.
const FiletypeInfo kFileTypeInfo_OneProg       = {FTYPE_CURPROG,    "Program (*.PVLpr)",               "*.PVLpr"};
const FiletypeInfo kFileTypeInfo_AllCombi      = {FTYPE_ALLCOMBI,   "All Combi (*.PVLacm)",            "*.PVLacm"};
const FiletypeInfo kFileTypeInfo_BankCombi     = {FTYPE_BANKCOMBI,  "Bank Combi (*.PVLbcm)",           "*.PVLbcm"};
const FiletypeInfo kFileTypeInfo_OneCombi      = {FTYPE_CURCOMBI,   "Combi (*.PVLcm)",                 "*.PVLcm"};
// Multi in the constant, SONG in the type and SEQ in the label all stand for the same kind of
// data.
const FiletypeInfo kFileTypeInfo_AllMulti      = {FTYPE_ALLSONG,    "All SEQ (*.PVLasq)",              "*.PVLasq"};
const FiletypeInfo kFileTypeInfo_OneMulti      = {FTYPE_CURSONG,    "SEQ (*.PVLsq)",                   "*.PVLsq"};
// clang-format on
