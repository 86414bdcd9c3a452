/*
 * Defines the commands of the editor's pop-up menus as constant records of an id, a number and a
 * text, and gathers them in one table with its length. The table holds addresses, not copies, so a
 * record reached through kAll is the same object as the one reached by name. A new command needs a
 * declaration in the class, a record here and a line in kAll; kCount then follows by itself.
 */
#include "editor/shell/MenuItemInfo.h"

#include <iterator>

// The separator's text is never shown: the pop-up draws a line for it.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Separator{kId_Separator, 0, "Separator"};
// The trailing dots are part of the stored text, not added from a flag. The middle value is 0 in
// every record of the table.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_WriteProgram{kId_WriteProgram, 0, "Write Program..."};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyOscillator{kId_CopyOscillator, 0, "Copy Oscillator"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_SwapOscillator{kId_SwapOscillator, 0, "Swap Oscillator"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyEG{kId_CopyEG, 0, "Copy EG"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyLFO{kId_CopyLFO, 0, "Copy LFO"};
// The digit in the name is the oscillator's, not the LFO's: both this entry and the next are
// labelled as swapping LFO 1 and 2, each within its own oscillator.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_SwapLFO1{kId_SwapLFO1, 0, "Swap LFO 1&2 of OSC1"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_SwapLFO2{kId_SwapLFO2, 0, "Swap LFO 1&2 of OSC2"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Load{kId_Load, 0, "Load..."};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Save{kId_Save, 0, "Save..."};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Import{kId_Import, 0, "Import..."};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Export{kId_Export, 0, "Export..."};
// The transfers come in pairs, receive before transmit. This pair names no kind of data, unlike
// the later ones whose text also says "All" but goes on to "Prog", "Combi" or "SEQ".
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveAll{kId_ReceiveAll, 0, "Receive All"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitAll{kId_TransmitAll, 0, "Transmit All"};
// The programs have three scopes, told apart by the name: nothing added for all, "1" for the
// current one and "Bank" for the current bank. Mixing up the names swaps a single transfer for a
// complete one.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveProg{kId_ReceiveProg, 0, "Receive All Prog"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitProg{kId_TransmitProg, 0, "Transmit All Prog"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Receive1Prog{kId_Receive1Prog, 0, "Receive Current Prog"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Transmit1Prog{kId_Transmit1Prog, 0, "Transmit Current Prog"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveBankProg{kId_ReceiveBankProg, 0, "Receive Current Prog Bank"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitBankProg{kId_TransmitBankProg, 0, "Transmit Current Prog Bank"};
// One of three "Copy From" commands; those for a song and a program stand near the end of the
// list, each with its own id.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyFromCombi{kId_CopyFromCombi, 0, "Copy From Combi"};
// The combinations repeat the three scopes of the programs, with the same naming: all, current and
// current bank.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveCombi{kId_ReceiveCombi, 0, "Receive All Combi"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitCombi{kId_TransmitCombi, 0, "Transmit All Combi"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Receive1Combi{kId_Receive1Combi, 0, "Receive Current Combi"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Transmit1Combi{kId_Transmit1Combi, 0, "Transmit Current Combi"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveBankCombi{kId_ReceiveBankCombi, 0, "Receive Current Combi Bank"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitBankCombi{kId_TransmitBankCombi, 0, "Transmit Current Combi Bank"};
// What the code calls a multi is shown to the user as "SEQ", here and in the write command, so a
// search for the visible text does not lead to the name. There are only two scopes and no bank
// pair, and the single one reads "1 SEQ" where the other kinds say "Current".
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveMulti{kId_ReceiveMulti, 0, "Receive All SEQ"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitMulti{kId_TransmitMulti, 0, "Transmit All SEQ"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Receive1Multi{kId_Receive1Multi, 0, "Receive 1 SEQ"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Transmit1Multi{kId_Transmit1Multi, 0, "Transmit 1 SEQ"};
// The write and initialize commands spell the word out, while the transfers shorten it to "Combi",
// in the names as well as in the texts.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_WriteCombination{kId_WriteCombination, 0, "Write Combination..."};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_InitCombination{kId_InitCombination, 0, "Initialize Combination"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyInsertEffect{kId_CopyInsertEffect, 0, "Copy Insert Effect"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_SwapInsertEffect{kId_SwapInsertEffect, 0, "Swap Insert Effect"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyMFXTFX{kId_CopyMFXTFX, 0, "Copy MFX/TFX"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_DrumKitIFXPatch{kId_DrumKitIFXPatch, 0, "Drum Kit IFX Patch"};
// Stands apart from the multi transfers above, and its text follows them in saying "SEQ".
const MenuItemInfo MenuItemInfo::kMenuItemInfo_WriteMulti{kId_WriteMulti, 0, "Write SEQ..."};
// Not to be confused with the copy of an arpeggio pattern further down: the two have separate ids
// and texts.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyArpeggiator{kId_CopyArpeggiator, 0, "Copy Arpeggiator"};
// Global data and drum kits have one pair each, with no scope in the name or the text.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveGlobal{kId_ReceiveGlobal, 0, "Receive Global Data"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitGlobal{kId_TransmitGlobal, 0, "Transmit Global Data"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveDrumKit{kId_ReceiveDrumKit, 0, "Receive Drum Kit"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitDrumKit{kId_TransmitDrumKit, 0, "Transmit Drum Kit"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_WriteArpeggioPattern{kId_WriteArpeggioPattern, 0, "Write Arpeggio Patterns"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_RenameArpeggioPattern{kId_RenameArpeggioPattern, 0, "Rename Arpeggio Pattern"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveArpeggioPattern{kId_ReceiveArpeggioPattern, 0, "Receive Arpeggio Pattern"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitArpeggioPattern{kId_TransmitArpeggioPattern, 0, "Transmit Arpeggio Pattern"};
// "Cur" in the name marks the current pattern. The pair above it has no scope word in its text, so
// "Current" is all that tells the two pairs apart in a menu.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveCurArpeggioPattern{kId_ReceiveCurArpeggioPattern, 0, "Receive Current Arpeggio Pattern"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitCurArpeggioPattern{kId_TransmitCurArpeggioPattern, 0, "Transmit Current Arpeggio Pattern"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyArpeggioPattern{kId_CopyArpeggioPattern, 0, "Copy Arpeggio Pattern"};
// The five step commands carry "ArpEdit" in their names only. Their texts do not mention the
// arpeggiator, so they rely on the menu around them to say whose steps are meant.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ArpEditInitializeSteps{kId_ArpEditInitializeSteps, 0, "Initialize Steps"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ArpEditCopyStep{kId_ArpEditCopyStep, 0, "Copy Step"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ArpEditDeleteStep{kId_ArpEditDeleteStep, 0, "Delete Step"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ArpEditInsertStep{kId_ArpEditInsertStep, 0, "Insert Step"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ArpEditRotateStep{kId_ArpEditRotateStep, 0, "Rotate Step"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_SaveDefault{kId_SaveDefault, 0, "Save as Default"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_RestoreData{kId_RestoreData, 0, "Restore Data"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_WriteGlobalSetting{kId_WriteGlobalSetting, 0, "Write Global Setting"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyScale{kId_CopyScale, 0, "Copy Scale"};
// The name says "CC" where the text says "Controller MIDI Assign".
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ResetMIDICCAssign{kId_ResetMIDICCAssign, 0, "Reset Controller MIDI Assign"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_RenameExtControlSetup{kId_RenameExtControlSetup, 0, "Rename External Setup"};
// The text is plural here but singular for the rename and copy commands that follow.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_WriteDrumKit{kId_WriteDrumKit, 0, "Write Drum Kits"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_RenameDrumKit{kId_RenameDrumKit, 0, "Rename Drum Kit"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyDrumKit{kId_CopyDrumKit, 0, "Copy Drum Kit"};
// The key setup entries are separate from the drum kit ones above, with ids of their own for copy
// and swap.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyKeySetup{kId_CopyKeySetup, 0, "Copy Key Setup"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_SwapKeySetup{kId_SwapKeySetup, 0, "Swap Key Setup"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_AllSoundOff{kId_AllSoundOff, 0, "All Sound Off"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_SelectAutoLoadFile{kId_SelectAutoLoadFile, 0, "Select Auto Load File"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyFromSong{kId_CopyFromSong, 0, "Copy From Song"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_GMInitialize{kId_GMInitialize, 0, "GM Initialize"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_DeleteSong{kId_DeleteSong, 0, "Delete Song"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyFromProgram{kId_CopyFromProgram, 0, "Copy From Program"};

// Lists every record defined above, in the same order, the separator first. The compiler takes the
// array's length from these lines, so a record left out here still builds and works by name but is
// missing from any walk over the table. The entries are addresses of static objects, so the table
// is ready before any run-time initialization, whatever the records themselves need.
const MenuItemInfo* const MenuItemInfo::kAll[] = {
    &kMenuItemInfo_Separator,
    &kMenuItemInfo_WriteProgram,
    &kMenuItemInfo_CopyOscillator,
    &kMenuItemInfo_SwapOscillator,
    &kMenuItemInfo_CopyEG,
    &kMenuItemInfo_CopyLFO,
    &kMenuItemInfo_SwapLFO1,
    &kMenuItemInfo_SwapLFO2,
    &kMenuItemInfo_Load,
    &kMenuItemInfo_Save,
    &kMenuItemInfo_Import,
    &kMenuItemInfo_Export,
    &kMenuItemInfo_ReceiveAll,
    &kMenuItemInfo_TransmitAll,
    &kMenuItemInfo_ReceiveProg,
    &kMenuItemInfo_TransmitProg,
    &kMenuItemInfo_Receive1Prog,
    &kMenuItemInfo_Transmit1Prog,
    &kMenuItemInfo_ReceiveBankProg,
    &kMenuItemInfo_TransmitBankProg,
    &kMenuItemInfo_CopyFromCombi,
    &kMenuItemInfo_ReceiveCombi,
    &kMenuItemInfo_TransmitCombi,
    &kMenuItemInfo_Receive1Combi,
    &kMenuItemInfo_Transmit1Combi,
    &kMenuItemInfo_ReceiveBankCombi,
    &kMenuItemInfo_TransmitBankCombi,
    &kMenuItemInfo_ReceiveMulti,
    &kMenuItemInfo_TransmitMulti,
    &kMenuItemInfo_Receive1Multi,
    &kMenuItemInfo_Transmit1Multi,
    &kMenuItemInfo_WriteCombination,
    &kMenuItemInfo_InitCombination,
    &kMenuItemInfo_CopyInsertEffect,
    &kMenuItemInfo_SwapInsertEffect,
    &kMenuItemInfo_CopyMFXTFX,
    &kMenuItemInfo_DrumKitIFXPatch,
    &kMenuItemInfo_WriteMulti,
    &kMenuItemInfo_CopyArpeggiator,
    &kMenuItemInfo_ReceiveGlobal,
    &kMenuItemInfo_TransmitGlobal,
    &kMenuItemInfo_ReceiveDrumKit,
    &kMenuItemInfo_TransmitDrumKit,
    &kMenuItemInfo_WriteArpeggioPattern,
    &kMenuItemInfo_RenameArpeggioPattern,
    &kMenuItemInfo_ReceiveArpeggioPattern,
    &kMenuItemInfo_TransmitArpeggioPattern,
    &kMenuItemInfo_ReceiveCurArpeggioPattern,
    &kMenuItemInfo_TransmitCurArpeggioPattern,
    &kMenuItemInfo_CopyArpeggioPattern,
    &kMenuItemInfo_ArpEditInitializeSteps,
    &kMenuItemInfo_ArpEditCopyStep,
    &kMenuItemInfo_ArpEditDeleteStep,
    &kMenuItemInfo_ArpEditInsertStep,
    &kMenuItemInfo_ArpEditRotateStep,
    &kMenuItemInfo_SaveDefault,
    &kMenuItemInfo_RestoreData,
    &kMenuItemInfo_WriteGlobalSetting,
    &kMenuItemInfo_CopyScale,
    &kMenuItemInfo_ResetMIDICCAssign,
    &kMenuItemInfo_RenameExtControlSetup,
    &kMenuItemInfo_WriteDrumKit,
    &kMenuItemInfo_RenameDrumKit,
    &kMenuItemInfo_CopyDrumKit,
    &kMenuItemInfo_CopyKeySetup,
    &kMenuItemInfo_SwapKeySetup,
    &kMenuItemInfo_AllSoundOff,
    &kMenuItemInfo_SelectAutoLoadFile,
    &kMenuItemInfo_CopyFromSong,
    &kMenuItemInfo_GMInitialize,
    &kMenuItemInfo_DeleteSong,
    &kMenuItemInfo_CopyFromProgram,
};
// Has to come after the table, because std::size needs the length that the initializer gives it.
// The result is 72 and includes the separator, so it is one more than the number of real commands.
// Valid positions run from 0 to kCount - 1; a position in the table is not the command's id.
const int MenuItemInfo::kCount = static_cast<int>(std::size(MenuItemInfo::kAll));
