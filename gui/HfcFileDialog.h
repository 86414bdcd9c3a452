#pragma once
// File dialogs for choosing a file to open or a name and place to save,
// reporting to a listener: the user's decision, changes of the file-type
// menu, the end of the dialog, and (open dialogs) which items the browser
// lists. Every callback also passes the user data given at creation.
//
// A dialog with a parent window is a sheet (unless the sheet is unwanted):
// GetOneFile returns at once and the result arrives later, on the main
// thread, through the listener. A dialog without a window is modal to the
// application: GetOneFile returns once the dialog has ended, the listener
// having heard everything. The default end-of-dialog callback destroys and
// deletes the dialog, so create dialogs with new.
//
// The events a dialog handles, in order: Start (as it is shown), any number
// of PopupMenuSelect, then Accept or Cancel, UserAction and Terminate, which
// is always the last call. When GetOneFile fails no event follows: the
// caller destroys and deletes the dialog itself.

#include "foundation/HfcMacCompat.h"
#include "gui/HfcDrag.h"
#include "platform/FileDialog.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CHfcFileDialog;
class CHfcWindow;

class CHfcFileDialogListener {
public:
  virtual ~CHfcFileDialogListener() = default;
  // result 1: the user confirmed; 0 otherwise.
  virtual void OnHfcFileDialogAction(CHfcFileDialog*, int, void*) {}
  // Destroys and deletes the dialog.
  virtual void OnHfcFileDialogTerminate(CHfcFileDialog* dialog, void* userData);
  virtual void OnHfcFileDialogFileTypeChanged(CHfcFileDialog*, int, void*) {}
  // Whether the open dialog's browser lists the item.
  virtual bool OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialog*, tagHfcFileRef*, bool, void*) { return true; }
  virtual bool OnHfcFileDialogBrowseFilterFSSpec(CHfcFileDialog*, tagHfcFileSpec*, bool, void*) { return true; }
};

// What a dialog event carries.
struct tagHfcNavCBRec {
  int32_t userAction = 0;  // UserAction: one of the kNavUserAction values
  int32_t menuType = 0;    // PopupMenuSelect: the file-type entry chosen
};

// The dialog's creation options.
struct tagHfcNavDialogOptions {
  uint32_t optionFlags = 0;
  int32_t modality = 0;
  CHfcWindow* parentWindow = nullptr;
  std::optional<std::string> windowTitle;
  std::optional<std::string> clientName;
  std::optional<std::string> message;
  std::optional<std::string> saveFileName;
  std::vector<platform::SFileDialogType> popupExtension;  // the file-type menu
};

// The user's decision: the chosen file, or for a save dialog the folder and
// the name to save under.
struct tagHfcNavReply {
  bool validRecord = false;
  std::vector<tagHfcFileRef> selection;
  std::string saveFileName;
};

class CHfcFileDialog : private platform::IFileDialogEvents {
public:
  // Event selectors, in the order of their handlers.
  enum : uint32_t {
    kNavCBEvent = 0,
    kNavCBCustomize = 1,
    kNavCBStart = 2,
    kNavCBTerminate = 3,
    kNavCBAdjustRect = 4,
    kNavCBNewLocation = 5,
    kNavCBShowDesktop = 6,
    kNavCBSelectEntry = 7,
    kNavCBPopupMenuSelect = 8,
    kNavCBAccept = 9,
    kNavCBCancel = 10,
    kNavCBAdjustPreview = 11,
    kNavCBUserAction = 12,
    kNavCBOpenSelection = 0x80000000u,
  };
  enum : int32_t {
    kNavUserActionNone = 0,
    kNavUserActionCancel = 1,
    kNavUserActionOpen = 2,
    kNavUserActionSaveAs = 3,
    kNavUserActionChoose = 4,
  };
  enum : uint32_t {
    kNavDefaultNavDlogOptions = 0xE4,
    kNavAllowPreviews = 0x40,
    kNavAllowMultipleFiles = 0x80,
    kNavSelectDefaultLocation = 0x400,
    kNavPreserveSaveFileExtension = 0x20000,
  };
  enum : int32_t { kWindowModalityAppModal = 2, kWindowModalityWindowModal = 3 };
  static constexpr int32_t kIllegalIndexErr = -1719;

  CHfcFileDialog();
  CHfcFileDialog(const CHfcFileDialog&) = delete;
  CHfcFileDialog& operator=(const CHfcFileDialog&) = delete;
  // A dialog still shown is closed without further calls.
  ~CHfcFileDialog() override;

  virtual bool Create(CHfcWindow* window, CHfcFileDialogListener* listener, void* userData);
  // Lets go of the reply, the file-type menu, the type list, a shown dialog
  // and the listener. Returns 0; the object stays.
  virtual int Destroy();

  // Dispatches an event to its handler; unknown selectors go nowhere.
  static void MacNavEventProc(uint32_t selector, tagHfcNavCBRec* record, void* dialog);
  // The browser's question about one item.
  static bool MacNavObjectFilterProc(const tagHfcFileRef* item, bool isFolder, void* dialog);
  virtual bool MacNavObjectFilterBrowserList(const tagHfcFileRef* item, bool isFolder);

  virtual void OnMacNavCBEvent(tagHfcNavCBRec*) {}
  virtual void OnMacNavCBCustomize(tagHfcNavCBRec*) {}
  virtual void OnMacNavCBStart(tagHfcNavCBRec* record);
  virtual void OnMacNavCBTerminate(tagHfcNavCBRec* record);
  virtual void OnMacNavCBAdjustRect(tagHfcNavCBRec*) {}
  virtual void OnMacNavCBNewLocation(tagHfcNavCBRec*) {}
  virtual void OnMacNavCBShowDesktop(tagHfcNavCBRec*) {}
  virtual void OnMacNavCBSelectEntry(tagHfcNavCBRec*) {}
  virtual void OnMacNavCBPopupMenuSelect(tagHfcNavCBRec* record);
  virtual void OnMacNavCBAccept(tagHfcNavCBRec*) {}
  virtual void OnMacNavCBCancel(tagHfcNavCBRec*) {}
  virtual void OnMacNavCBAdjustPreview(tagHfcNavCBRec*) {}
  virtual void OnMacNavCBUserAction(tagHfcNavCBRec* record);
  virtual void OnMacNavCBOpenSelection(tagHfcNavCBRec*) {}

  // Option texts, UTF-8. The getters are false when the text is not set or
  // does not fit with its NUL.
  bool SetTitle(const char* text);
  bool SetClientName(const char* text);
  bool SetMessage(const char* text);
  bool GetTitle(char* buffer, int size);
  bool GetClientName(char* buffer, int size);
  bool GetMessage(char* buffer, int size);
  // The proposed name of a save dialog. Returns 0.
  int SetFilePath(const char* text);
  // Appends an entry to the file-type menu; the pattern names the files it
  // lists. False without a name.
  bool AddFileType(const char* name, const char* pattern);
  // Appends a classic type code to the type list, which the dialog keeps
  // but does not filter by: the desktop's files carry no type codes. False
  // when the type list is missing (before Create) or cannot grow.
  bool AddFilterType(uint32_t type, const char* description);
  // The file-type entry to show first.
  void SetFileTypeIndex(int index) { mFileTypeIndex = index; }
  int GetFileTypeIndex() const { return mFileTypeIndex; }
  // Replaces the name in the shown save dialog; false when none is shown or
  // it cannot.
  bool SetSaveFileNameToDialog(const char* text);

  int GetItemCount() const { return mItemCount; }
  const tagHfcNavReply& GetReply() const { return mReply; }
  const tagHfcNavDialogOptions& GetOptions() const { return mOptions; }
  void SetSheetWanted(bool sheet) { mSheetWanted = sheet; }

  // The path of the chosen item with that index (0-based); false when there
  // is no such item or it does not fit.
  bool GetItemPath(int index, char* buffer, int size);
  bool GetItemPath(char* buffer, int size) { return GetItemPath(0, buffer, size); }
  // The chosen item as a file record: 0, kHfcParamErr while nothing was chosen,
  // kIllegalIndexErr for an index outside the selection, or the error of
  // making the record.
  int32_t MacGetItemFSRef(int index, tagHfcFileRef* ref);
  int32_t MacGetItemFSSpec(int index, tagHfcFileSpec* location);
  int GetFullPath() { return 0; }
  int MacSetLocationWithFSSpec(tagHfcFileSpec*) { return 0; }

protected:
  // Shows the dialog as the request describes it; with wait, returns only
  // once it has ended (and *modalResult, when given, holds the answer of
  // DoModal). False when it cannot be shown.
  bool Run(platform::SFileDialogRequest request, bool wait, int* modalResult);
  // The request of the options, with the file-type menu.
  platform::SFileDialogRequest BaseRequest(platform::EFileDialogKind kind) const;

  int mItemCount = 0;
  CHfcFileDialogListener* mListener = nullptr;
  int mFileTypeIndex = -1;
  void* mUserData = nullptr;
  tagHfcNavDialogOptions mOptions;
  tagHfcNavReply mReply;
  std::unique_ptr<std::vector<uint32_t>> mTypeList;
  std::unique_ptr<platform::IFileDialogRun> mDialog;
  bool mSheetWanted = true;

private:
  void OnFileDialogTypeChosen(int32_t index) override;
  void OnFileDialogEnd(const platform::SFileDialogAnswer& answer) override;
  // Ends the wait of a dialog shown with wait, with DoModal's answer.
  void EndWait(int result);

  platform::SFileDialogRequest* mStarting = nullptr;  // the request Start may adjust
  platform::SFileDialogAnswer mAnswer;                // what UserAction fetches
  bool mSave = false;  // the dialog shown is a save dialog
  bool mWaiting = false;
  int* mModalResult = nullptr;
};

class CHfcOpenFileDialog : public CHfcFileDialog {
public:
  // Shows the dialog for one file; false when it cannot be shown.
  bool GetOneFile();
  // Shows the dialog and waits for its end: 1 when a file was chosen, else 2.
  int DoModal();
  int GetFiles() { return 0; }

private:
  platform::SFileDialogRequest Request();
};

class CHfcSaveFileDialog : public CHfcFileDialog {
public:
  // Shows the dialog for a name to save under; the proposed name's extension
  // stays when the user types a name without one.
  bool GetOneFile();
  // The codes of the file to save; kept for the caller, the dialog shows
  // every file whatever its codes.
  void SetFileType(uint32_t type, const char*) { mFileType = type; }
  void SetFileCreator(uint32_t creator) { mFileCreator = creator; }

private:
  uint32_t mFileCreator = 0x20202020;
  uint32_t mFileType = 0x20202020;
};
