// The file commands of the utility menu and the main window as their file
// dialogs' listener: which types each dialog offers, which extra argument
// each type's data takes, which files the open dialogs list, and the
// messages the user sees.

#include "editor/main/XEFileDialogs.h"
#include "editor/main/Z52407BackgroundLayer.h"
#include "editor/shell/MenuItemInfo.h"
#include "editor/shell/XEUtilsSynth.h"
#include "foundation/HfcMessageBox.h"
#include "model/IGlobalArraySection.h"
#include "model/XEUtils.h"
#include "persist/PersistStream.h"
#include "sections/IRemoteSynth.h"

#include <strings.h>

#include <memory>
#include <string>

using namespace Z52407;

namespace {

// The name a save dialog proposes for a file of the type.
std::string UntitledName(const FiletypeInfo& type) { return std::string("Untitled") + type.Extension(); }

// A file name's extension from its last '.', dot included; none when that
// dot begins the name. Folders in the path play no part.
std::string NameExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

uint32_t SelectedEntry(IGlobalArraySection* array) { return array ? array->GetSelection().index : 0; }

// The types Load and Save offer for the instrument's modes and the page.
void MakeFileTypeInfoArray(std::vector<FiletypeInfo>& types, IRemoteSynth* synth, int globalPage) {
  types.clear();
  types.push_back(kFileTypeInfo_AllData);
  if (!synth) return;
  if (synth->GetMode() == eModeGlobal) {
    if (globalPage == 1) {
      types.push_back(kFileTypeInfo_AllArpPattern);
      // Patterns below 5 are the presets, which no file holds alone.
      if (SelectedEntry(synth->GetArpPatterns()) >= 5) types.push_back(kFileTypeInfo_OneArpPattern);
    } else if (globalPage == 0) {
      types.push_back(kFileTypeInfo_AllDrumKit);
      types.push_back(kFileTypeInfo_OneDrumKit);
    }
  }
  switch (synth->GetSoundMode()) {
    case eModeCombiPlay:
      types.insert(types.end(), {kFileTypeInfo_AllCombi, kFileTypeInfo_BankCombi, kFileTypeInfo_OneCombi});
      break;
    case eModeMulti:
      types.insert(types.end(), {kFileTypeInfo_AllMulti, kFileTypeInfo_OneMulti});
      break;
    case eModeProgPlay: {
      types.push_back(kFileTypeInfo_AllProg);
      // A GM bank is the instrument's own and is neither saved alone nor loaded into.
      eBankID bank = eBankNone;
      int32_t program = 0;
      XEUtils::SoundIndex2BankProg(synth->GetCurSound(true), &bank, &program, eModeProgPlay);
      if (!XEUtils::IsGMBank(synth, eModeProgPlay, bank)) {
        types.insert(types.end(), {kFileTypeInfo_BankProg, kFileTypeInfo_OneProg});
      }
      break;
    }
    default:
      break;
  }
}

// Each entry lists the files its name says: "All Files (*.PCG)" of the
// import the files named *.PCG, whatever data they hold.
void AddFileTypesToDialog(CHfcFileDialog* dialog, const std::vector<FiletypeInfo>& types) {
  for (const FiletypeInfo& type : types) dialog->AddFileType(type.description, type.pattern);
}

}  // namespace

void Z52407BackgroundLayer::RunFileCommand(int id, int globalPage) {
  // One file dialog at a time: the offered types belong to the one shown.
  if (mFileDialog) return;
  std::unique_ptr<CHfcFileDialog> owned;
  const char* title = nullptr;
  switch (id) {
    case MenuItemInfo::kId_Load:
      owned = std::make_unique<CHfcOpenFileDialog>();
      title = "Load";  // as the menu says, where a dialog would say "Open"
      break;
    case MenuItemInfo::kId_Save:
      owned = std::make_unique<XESaveFileDialog>();
      break;
    case MenuItemInfo::kId_Import:
      owned = std::make_unique<CHfcOpenFileDialog>();
      title = "Import";
      break;
    case MenuItemInfo::kId_Export:
      owned = std::make_unique<XESaveFileDialog>();
      title = "Export";
      break;
    case MenuItemInfo::kId_SelectAutoLoadFile:
      owned = std::make_unique<XEFileSelectDialog>();
      title = "Select Auto Load File";
      break;
    default:
      return;
  }
  CHfcFileDialog* dialog = owned.get();
  dialog->SetFileTypeIndex(0);
  if (!dialog->Create(GetWindow(), this, nullptr)) return;
  if (title) dialog->SetTitle(title);
  switch (id) {
    case MenuItemInfo::kId_Load:
    case MenuItemInfo::kId_Save:
      MakeFileTypeInfoArray(mFileTypes, GetSynth(), globalPage);
      break;
    case MenuItemInfo::kId_Import:
      mFileTypes = {kFileTypeInfo_AllPCG};
      break;
    case MenuItemInfo::kId_Export:
      mFileTypes = {kFileTypeInfo_Z52407PCG};
      break;
    default:
      mFileTypes = {kFileTypeInfo_AllData, kFileTypeInfo_Z52407PCG};
      break;
  }
  AddFileTypesToDialog(dialog, mFileTypes);
  if (id == MenuItemInfo::kId_Save) dialog->SetFilePath(UntitledName(mFileTypes.front()).c_str());

  const bool saves = id == MenuItemInfo::kId_Save || id == MenuItemInfo::kId_Export;
  const bool shown = saves ? static_cast<CHfcSaveFileDialog*>(dialog)->GetOneFile()
                           : static_cast<CHfcOpenFileDialog*>(dialog)->GetOneFile();
  if (!shown) {
    dialog->Destroy();
    return;
  }
  // The dialog deletes itself once it has closed.
  mFileDialog = owned.release();
}

void BackgroundLayer::OnHfcFileDialogTerminate(CHfcFileDialog* dialog, void* user) {
  if (dialog == mFileDialog) mFileDialog = nullptr;
  CHfcFileDialogListener::OnHfcFileDialogTerminate(dialog, user);
}

const FiletypeInfo* BackgroundLayer::SelectedFileType(CHfcFileDialog* dialog) const {
  const int index = dialog->GetFileTypeIndex();
  return index >= 0 && index < static_cast<int>(mFileTypes.size()) ? &mFileTypes[static_cast<size_t>(index)]
                                                                   : nullptr;
}

uint32_t BackgroundLayer::FileSelection(FTYPE type) {
  IRemoteSynth* synth = GetSynth();
  switch (type) {
    case FTYPE_BANKPROG:
    case FTYPE_BANKCOMBI:
      return synth->GetCurSound(true).bank;
    case FTYPE_DRUMKIT:
      return SelectedEntry(synth->GetDrumKits());
    case FTYPE_ARPPAT:
      return SelectedEntry(synth->GetArpPatterns());
    default:
      return 0;
  }
}

void BackgroundLayer::ShowFileError(const char* message) {
  HfcMessageBoxForWindow(message, GetProductName().c_str(), GetWindow(), 0, 4);
}

void BackgroundLayer::OnHfcFileDialogAction(CHfcFileDialog* dialog, int action, void*) {
  if (action != 1 || !dialog || !GetSynth()) return;
  const bool save = dynamic_cast<CHfcSaveFileDialog*>(dialog) != nullptr;
  const bool select = dynamic_cast<XEFileSelectDialog*>(dialog) != nullptr;
  const char* failure = save ? "Save Error" : select ? "Select file Error" : "Load Error";

  // Once the user has confirmed, every way of failing is told: a silent end
  // would look like success.
  tagHfcFileRef item;
  const FiletypeInfo* chosen = SelectedFileType(dialog);
  if (dialog->MacGetItemFSRef(0, &item) != 0 || item.path.empty() || !chosen) {
    ShowFileError(failure);
    return;
  }
  std::string path = item.path;
  if (save) {
    // The item is the folder; the file is written there under the typed
    // name, in one step, so that a failed save leaves no empty file behind.
    const std::string& name = dialog->GetReply().saveFileName;
    if (name.empty()) {
      ShowFileError(failure);
      return;
    }
    dialog->SetSaveFileNameToDialog(name.c_str());
    path = (path == "/" ? path : path + "/") + name;
  }

  IRemoteSynth* synth = GetSynth();
  const FTYPE type = chosen->type;
  if (save && type == FTYPE_CURSONG) synth->CopySeqCurTrack2CURRENTSTAT();
  const uint32_t selection = FileSelection(type);
  uint8_t format = 0;
  if (save) {
    if (!synth->SaveFile(path.c_str(), type, selection)) ShowFileError(failure);
  } else if (!PersistFindStreamType(path.c_str(), nullptr, &format)) {
    ShowFileError("Error: Invalid data file");
  } else if (select ? !synth->SelectFileName(path.c_str(), selection) : !synth->LoadFile(path.c_str(), selection)) {
    // A refused load says why, so that the user knows what is wrong with
    // the file.
    const std::string why = select ? std::string() : synth->GetLastLoadError();
    ShowFileError(why.empty() ? failure : (std::string(failure) + ": " + why + ".").c_str());
  }
}

void BackgroundLayer::OnHfcFileDialogFileTypeChanged(CHfcFileDialog* dialog, int, void*) {
  if (!dynamic_cast<XESaveFileDialog*>(dialog)) return;
  const FiletypeInfo* chosen = SelectedFileType(dialog);
  if (!chosen) return;
  const std::string name = UntitledName(*chosen);
  dialog->SetSaveFileNameToDialog(name.c_str());
  dialog->SetFilePath(name.c_str());
}

bool BackgroundLayer::OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialog* dialog, tagHfcFileRef* item, bool isFolder,
                                                       void*) {
  if (!item || item->path.empty()) return false;
  return OnHfcFileDialogBrowseFilter_Common(dialog, item->path.c_str(), isFolder);
}

bool BackgroundLayer::OnHfcFileDialogBrowseFilter_Common(CHfcFileDialog* dialog, const char* path, bool isFolder) {
  if (isFolder) return true;
  if (!dialog || !path) return false;
  const std::string extension = NameExtension(path);
  const FiletypeInfo* chosen = SelectedFileType(dialog);
  uint8_t format = 0;
  const bool named = chosen && !extension.empty() && strcasecmp(extension.c_str(), chosen->Extension()) == 0;
  return named && PersistFindStreamType(path, nullptr, &format);
}
