/*
 * Gives the utility menu's commands fixed numbers and declares one shared constant record for
 * each, 72 with the separator. A record joins the number to pop-up flags and the menu text, so a
 * page can pick commands by naming records. Records are reached by name or by walking kAll for
 * kCount entries. They are only declared here and each needs one definition in a source file, so a
 * new command takes an id, a declaration, a definition and a place in kAll.
 */
#pragma once
// The entries of the utility menu: one constant record for every command a
// page can offer. A page hands the main window copies of the records it
// offers, in menu order; the id is the command the main window runs and the
// text is the menu text, which also opens the command's question and error
// messages.

#include <string>

// With no constructors or private members this is an aggregate, so a braced list fills id, flags
// and text by position; changing the field order changes what such a list means.
struct MenuItemInfo {
  // The command ids, one name for each record's id. 1068 and 1069 have no
  // record: the dispatch runs nothing for them.
  enum Id : int {
    // Lies outside the command range of 1000 to 1072, so a range test on the id rejects separators
    // without looking at the flags.
    kId_Separator = -1,
    kId_WriteProgram = 1000,
    kId_CopyOscillator = 1001,
    kId_SwapOscillator = 1002,
    kId_CopyEG = 1003,
    kId_CopyLFO = 1004,
    kId_SwapLFO1 = 1005,
    kId_SwapLFO2 = 1006,
    kId_Load = 1007,
    kId_Save = 1008,
    kId_Import = 1009,
    kId_Export = 1010,
    kId_ReceiveAll = 1011,
    kId_TransmitAll = 1012,
    kId_ReceiveProg = 1013,
    kId_TransmitProg = 1014,
    kId_Receive1Prog = 1015,
    kId_Transmit1Prog = 1016,
    kId_ReceiveBankProg = 1017,
    kId_TransmitBankProg = 1018,
    kId_CopyFromCombi = 1019,
    // From here on the receive commands have even ids, while those from 1011 to 1017 are odd: the
    // single CopyFromCombi at 1019 shifts the pairing. The direction of a transfer can't be told
    // from the id's parity.
    kId_ReceiveCombi = 1020,
    kId_TransmitCombi = 1021,
    kId_Receive1Combi = 1022,
    kId_Transmit1Combi = 1023,
    kId_ReceiveBankCombi = 1024,
    kId_TransmitBankCombi = 1025,
    kId_ReceiveMulti = 1026,
    kId_TransmitMulti = 1027,
    kId_Receive1Multi = 1028,
    kId_Transmit1Multi = 1029,
    kId_WriteCombination = 1030,
    kId_InitCombination = 1031,
    kId_CopyInsertEffect = 1032,
    kId_SwapInsertEffect = 1033,
    kId_CopyMFXTFX = 1034,
    kId_DrumKitIFXPatch = 1035,
    kId_WriteMulti = 1036,
    kId_CopyArpeggiator = 1037,
    kId_ReceiveGlobal = 1038,
    kId_TransmitGlobal = 1039,
    kId_ReceiveDrumKit = 1040,
    kId_TransmitDrumKit = 1041,
    kId_WriteArpeggioPattern = 1042,
    kId_RenameArpeggioPattern = 1043,
    kId_ReceiveArpeggioPattern = 1044,
    kId_TransmitArpeggioPattern = 1045,
    kId_ReceiveCurArpeggioPattern = 1046,
    kId_TransmitCurArpeggioPattern = 1047,
    kId_CopyArpeggioPattern = 1048,
    kId_ArpEditInitializeSteps = 1049,
    kId_ArpEditCopyStep = 1050,
    kId_ArpEditDeleteStep = 1051,
    kId_ArpEditInsertStep = 1052,
    kId_ArpEditRotateStep = 1053,
    kId_SaveDefault = 1054,
    kId_RestoreData = 1055,
    kId_WriteGlobalSetting = 1056,
    kId_CopyScale = 1057,
    kId_ResetMIDICCAssign = 1058,
    kId_RenameExtControlSetup = 1059,
    kId_WriteDrumKit = 1060,
    kId_RenameDrumKit = 1061,
    kId_CopyDrumKit = 1062,
    kId_CopyKeySetup = 1063,
    kId_SwapKeySetup = 1064,
    kId_AllSoundOff = 1065,
    kId_SelectAutoLoadFile = 1066,
    kId_CopyFromSong = 1067,
    // Numbering resumes after the two ids without a record. An enumerator left to count on from
    // CopyFromSong would get 1068 instead.
    kId_GMInitialize = 1070,
    kId_DeleteSong = 1071,
    kId_CopyFromProgram = 1072,
    kFirstCommandId = kId_WriteProgram,
    // The bounds are inclusive and span 73 numbers for 71 commands, so being in range doesn't
    // prove that a record exists. A command added after 1072 must also move this bound.
    kLastCommandId = kId_CopyFromProgram,
  };
  // Pop-up item flags.
  enum : int { kFlagSeparator = 1, kFlagDisabled = 2 };

  int id;
  // A bit set: the flags are 1 and 2, so a disabled separator would be 3. Test it with &, not ==.
  int flags;
  // Owned by each record, so a copy handed to a page has its own text and can be altered without
  // touching the shared constant.
  std::string text;

  // The struct is still incomplete here, which a static member's declaration allows; the
  // definition has to follow outside it.
  static const MenuItemInfo kMenuItemInfo_Separator;
  static const MenuItemInfo kMenuItemInfo_WriteProgram;
  static const MenuItemInfo kMenuItemInfo_CopyOscillator;
  static const MenuItemInfo kMenuItemInfo_SwapOscillator;
  static const MenuItemInfo kMenuItemInfo_CopyEG;
  static const MenuItemInfo kMenuItemInfo_CopyLFO;
  static const MenuItemInfo kMenuItemInfo_SwapLFO1;
  static const MenuItemInfo kMenuItemInfo_SwapLFO2;
  static const MenuItemInfo kMenuItemInfo_Load;
  static const MenuItemInfo kMenuItemInfo_Save;
  static const MenuItemInfo kMenuItemInfo_Import;
  static const MenuItemInfo kMenuItemInfo_Export;
  static const MenuItemInfo kMenuItemInfo_ReceiveAll;
  static const MenuItemInfo kMenuItemInfo_TransmitAll;
  static const MenuItemInfo kMenuItemInfo_ReceiveProg;
  static const MenuItemInfo kMenuItemInfo_TransmitProg;
  static const MenuItemInfo kMenuItemInfo_Receive1Prog;
  static const MenuItemInfo kMenuItemInfo_Transmit1Prog;
  static const MenuItemInfo kMenuItemInfo_ReceiveBankProg;
  static const MenuItemInfo kMenuItemInfo_TransmitBankProg;
  static const MenuItemInfo kMenuItemInfo_CopyFromCombi;
  static const MenuItemInfo kMenuItemInfo_ReceiveCombi;
  static const MenuItemInfo kMenuItemInfo_TransmitCombi;
  static const MenuItemInfo kMenuItemInfo_Receive1Combi;
  static const MenuItemInfo kMenuItemInfo_Transmit1Combi;
  static const MenuItemInfo kMenuItemInfo_ReceiveBankCombi;
  static const MenuItemInfo kMenuItemInfo_TransmitBankCombi;
  static const MenuItemInfo kMenuItemInfo_ReceiveMulti;
  static const MenuItemInfo kMenuItemInfo_TransmitMulti;
  static const MenuItemInfo kMenuItemInfo_Receive1Multi;
  static const MenuItemInfo kMenuItemInfo_Transmit1Multi;
  static const MenuItemInfo kMenuItemInfo_WriteCombination;
  static const MenuItemInfo kMenuItemInfo_InitCombination;
  static const MenuItemInfo kMenuItemInfo_CopyInsertEffect;
  static const MenuItemInfo kMenuItemInfo_SwapInsertEffect;
  static const MenuItemInfo kMenuItemInfo_CopyMFXTFX;
  static const MenuItemInfo kMenuItemInfo_DrumKitIFXPatch;
  static const MenuItemInfo kMenuItemInfo_WriteMulti;
  static const MenuItemInfo kMenuItemInfo_CopyArpeggiator;
  static const MenuItemInfo kMenuItemInfo_ReceiveGlobal;
  static const MenuItemInfo kMenuItemInfo_TransmitGlobal;
  static const MenuItemInfo kMenuItemInfo_ReceiveDrumKit;
  static const MenuItemInfo kMenuItemInfo_TransmitDrumKit;
  static const MenuItemInfo kMenuItemInfo_WriteArpeggioPattern;
  static const MenuItemInfo kMenuItemInfo_RenameArpeggioPattern;
  static const MenuItemInfo kMenuItemInfo_ReceiveArpeggioPattern;
  static const MenuItemInfo kMenuItemInfo_TransmitArpeggioPattern;
  static const MenuItemInfo kMenuItemInfo_ReceiveCurArpeggioPattern;
  static const MenuItemInfo kMenuItemInfo_TransmitCurArpeggioPattern;
  static const MenuItemInfo kMenuItemInfo_CopyArpeggioPattern;
  static const MenuItemInfo kMenuItemInfo_ArpEditInitializeSteps;
  static const MenuItemInfo kMenuItemInfo_ArpEditCopyStep;
  static const MenuItemInfo kMenuItemInfo_ArpEditDeleteStep;
  static const MenuItemInfo kMenuItemInfo_ArpEditInsertStep;
  static const MenuItemInfo kMenuItemInfo_ArpEditRotateStep;
  static const MenuItemInfo kMenuItemInfo_SaveDefault;
  static const MenuItemInfo kMenuItemInfo_RestoreData;
  static const MenuItemInfo kMenuItemInfo_WriteGlobalSetting;
  static const MenuItemInfo kMenuItemInfo_CopyScale;
  static const MenuItemInfo kMenuItemInfo_ResetMIDICCAssign;
  static const MenuItemInfo kMenuItemInfo_RenameExtControlSetup;
  static const MenuItemInfo kMenuItemInfo_WriteDrumKit;
  static const MenuItemInfo kMenuItemInfo_RenameDrumKit;
  static const MenuItemInfo kMenuItemInfo_CopyDrumKit;
  static const MenuItemInfo kMenuItemInfo_CopyKeySetup;
  static const MenuItemInfo kMenuItemInfo_SwapKeySetup;
  static const MenuItemInfo kMenuItemInfo_AllSoundOff;
  static const MenuItemInfo kMenuItemInfo_SelectAutoLoadFile;
  static const MenuItemInfo kMenuItemInfo_CopyFromSong;
  // In id order this record directly follows CopyFromSong, so one offset can't turn ids into kAll
  // positions: 1067 is at 1067 - 999 = 68, but 1070 is at 1070 - 1001 = 69.
  static const MenuItemInfo kMenuItemInfo_GMInitialize;
  static const MenuItemInfo kMenuItemInfo_DeleteSong;
  static const MenuItemInfo kMenuItemInfo_CopyFromProgram;

  // Every record above, in id order (the separator first).
  static const MenuItemInfo* const kAll[];
  // kAll is declared without a bound, so sizeof can't measure it from this header; loops need this
  // count, which covers the separator too.
  static const int kCount;
};
