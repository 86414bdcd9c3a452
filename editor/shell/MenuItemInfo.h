#pragma once
// The entries of the utility menu: one constant record for every command a
// page can offer. A page hands the main window copies of the records it
// offers, in menu order; the id is the command the main window runs and the
// text is the menu text, which also opens the command's question and error
// messages.

#include <string>

struct MenuItemInfo {
  enum : int { kSeparatorId = -1 };
  // Pop-up item flags.
  enum : int { kFlagSeparator = 1, kFlagDisabled = 2 };

  int id;
  int flags;
  std::string text;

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
  static const MenuItemInfo kMenuItemInfo_GMInitialize;
  static const MenuItemInfo kMenuItemInfo_DeleteSong;
  static const MenuItemInfo kMenuItemInfo_CopyFromProgram;

  // Every record above, in id order (the separator first).
  static const MenuItemInfo* const kAll[];
  static const int kCount;
};
