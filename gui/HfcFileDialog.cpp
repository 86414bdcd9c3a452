/*
 * Runs open and save dialogs on top of the platform's file dialog and turns its callbacks into
 * navigation-style events for a listener. GetOneFile and DoModal build a request from mOptions and
 * hand it to Run, which clears the last reply, sends Start and shows the dialog. The platform
 * answers through OnFileDialogTypeChosen and OnFileDialogEnd; the latter stores the answer in
 * mAnswer, from which the user action fills mReply and mItemCount for the item getters. Create
 * must come before the option setters and Run, because it resets mOptions and makes the type list
 * that Run requires. Termination may delete the object, so the code after it touches no members.
 */
#include "gui/HfcFileDialog.h"

#include "platform/RunLoop.h"

#include <cstring>
#include <new>

namespace {

bool CopyOut(const std::optional<std::string>& text, char* buffer, int size) {
  // The size must leave room for the NUL: a text of 5 bytes needs a buffer of 6. On failure the
  // buffer is left unwritten.
  if (!text || !buffer || static_cast<int>(text->size()) >= size) return false;
  memcpy(buffer, text->c_str(), text->size() + 1);
  return true;
}

// A null text is refused and leaves the earlier value in place; it does not clear the option.
bool SetText(std::optional<std::string>* option, const char* text) {
  if (!text) return false;
  *option = text;
  return true;
}

// The dialog's address names its modal run, so that EndWait ends the same run that Run started.
uint64_t ModalRunOf(const CHfcFileDialog* dialog) { return reinterpret_cast<uint64_t>(dialog); }

}  // namespace

void CHfcFileDialogListener::OnHfcFileDialogTerminate(CHfcFileDialog* dialog, void*) {
  if (!dialog) return;
  dialog->Destroy();
  delete dialog;
}

CHfcFileDialog::CHfcFileDialog() = default;

// Releases a caller still waiting in Run, with the answer for no file. After Terminate or Destroy
// the wait is already over and this does nothing.
CHfcFileDialog::~CHfcFileDialog() { EndWait(2); }

bool CHfcFileDialog::Create(CHfcWindow* window, CHfcFileDialogListener* listener, void* userData) {
  mListener = listener;
  mUserData = userData;
  mItemCount = 0;
  mTypeList.reset(new (std::nothrow) std::vector<uint32_t>());
  if (!mTypeList) {
    Destroy();
    return false;
  }
  // Drops titles, file types and the proposed name set earlier, so these have to be set after
  // Create.
  mOptions = {};
  // The default options contain the preview bit, so the exclusive or clears it: 0xE4 with 0x400 is
  // 0x4E4, and without 0x40 it is 0x4A4.
  mOptions.optionFlags = (kNavDefaultNavDlogOptions | kNavSelectDefaultLocation) ^ kNavAllowPreviews;
  mOptions.parentWindow = window;
  // The sheet wish is read only here, so SetSheetWanted has an effect only before Create.
  mOptions.modality = window && mSheetWanted ? kWindowModalityWindowModal : kWindowModalityAppModal;
  return true;
}

int CHfcFileDialog::Destroy() {
  // With mDialog empty, the platform callbacks return without doing anything, so no event reaches
  // the listener from here on.
  mDialog.reset();
  // Does nothing if Terminate has already ended the wait, so a result of 1 stored there is not
  // overwritten when the listener destroys the dialog.
  EndWait(2);
  mReply = {};
  mOptions.popupExtension.clear();
  mTypeList.reset();
  mListener = nullptr;
  return 0;
}

void CHfcFileDialog::MacNavEventProc(uint32_t selector, tagHfcNavCBRec* record, void* dialog) {
  CHfcFileDialog* d = static_cast<CHfcFileDialog*>(dialog);
  if (!d) return;
  switch (selector) {
    case kNavCBEvent: d->OnMacNavCBEvent(record); break;
    case kNavCBCustomize: d->OnMacNavCBCustomize(record); break;
    case kNavCBStart: d->OnMacNavCBStart(record); break;
    case kNavCBTerminate: d->OnMacNavCBTerminate(record); break;
    case kNavCBAdjustRect: d->OnMacNavCBAdjustRect(record); break;
    case kNavCBNewLocation: d->OnMacNavCBNewLocation(record); break;
    case kNavCBShowDesktop: d->OnMacNavCBShowDesktop(record); break;
    case kNavCBSelectEntry: d->OnMacNavCBSelectEntry(record); break;
    case kNavCBPopupMenuSelect: d->OnMacNavCBPopupMenuSelect(record); break;
    case kNavCBAccept: d->OnMacNavCBAccept(record); break;
    case kNavCBCancel: d->OnMacNavCBCancel(record); break;
    case kNavCBAdjustPreview: d->OnMacNavCBAdjustPreview(record); break;
    case kNavCBUserAction: d->OnMacNavCBUserAction(record); break;
    case kNavCBOpenSelection: d->OnMacNavCBOpenSelection(record); break;
    default: break;
  }
}

bool CHfcFileDialog::MacNavObjectFilterProc(const tagHfcFileRef* item, bool isFolder, void* dialog) {
  CHfcFileDialog* d = static_cast<CHfcFileDialog*>(dialog);
  // Without a dialog or an item there is nothing to ask, and the item is listed.
  return !d || !item || d->MacNavObjectFilterBrowserList(item, isFolder);
}

bool CHfcFileDialog::MacNavObjectFilterBrowserList(const tagHfcFileRef* item, bool isFolder) {
  if (!mListener) return true;
  // The listener takes a pointer it may write through, so it gets a copy and the browser's own
  // record stays unchanged.
  tagHfcFileRef copy = *item;
  return mListener->OnHfcFileDialogBrowseFilterFSRef(this, &copy, isFolder, mUserData);
}

void CHfcFileDialog::OnMacNavCBStart(tagHfcNavCBRec*) {
  // A negative index means that none was chosen, and the request keeps its own. mStarting is set
  // only while Run sends this event, so the change still reaches the request before the dialog is
  // shown.
  if (mFileTypeIndex >= 0 && mStarting) mStarting->typeIndex = mFileTypeIndex;
}

void CHfcFileDialog::OnMacNavCBPopupMenuSelect(tagHfcNavCBRec* record) {
  if (!record) return;
  // The choice is remembered, so a later run of the same dialog starts with this entry.
  mFileTypeIndex = record->menuType;
  if (mListener) mListener->OnHfcFileDialogFileTypeChanged(this, mFileTypeIndex, mUserData);
}

void CHfcFileDialog::OnMacNavCBUserAction(tagHfcNavCBRec* record) {
  if (!record) return;
  int result = 0;
  switch (record->userAction) {
    case kNavUserActionOpen:
    case kNavUserActionSaveAs:
    case kNavUserActionChoose: {
      result = 1;
      mReply = {};
      if (!mAnswer.confirmed) break;  // no reply to fetch: the count stays
      mReply.validRecord = true;
      const std::string& path = mAnswer.path;
      if (mSave) {
        // A save reply holds the folder and, apart, the name to save under.
        const size_t slash = path.rfind('/');
        // "/home/a.txt" gives the folder "/home" and the name "a.txt"; for "/a.txt" the part
        // before the slash would be empty, so the root is put in.
        mReply.selection.push_back({slash == 0 ? std::string("/") : path.substr(0, slash)});
        mReply.saveFileName = path.substr(slash + 1);
      } else {
        mReply.selection.push_back({path});
      }
      mItemCount = static_cast<int>(mReply.selection.size());
      break;
    }
    default:
      break;
  }
  if (mListener) mListener->OnHfcFileDialogAction(this, result, mUserData);
}

void CHfcFileDialog::OnMacNavCBTerminate(tagHfcNavCBRec*) {
  // The platform dialog goes first and the wait ends before the listener is called, because that
  // call may delete this object and with it the members EndWait needs.
  mDialog.reset();
  EndWait(mReply.validRecord && mItemCount >= 1 ? 1 : 2);
  if (mListener) mListener->OnHfcFileDialogTerminate(this, mUserData);  // may delete this
}

void CHfcFileDialog::EndWait(int result) {
  // Makes the first result count: later calls from Destroy or the destructor find mWaiting false
  // and return.
  if (!mWaiting) return;
  mWaiting = false;
  if (mModalResult) *mModalResult = result;
  // The pointer leads to a local variable of DoModal, so it is dropped as soon as the result is
  // written.
  mModalResult = nullptr;
  platform::EndModal(ModalRunOf(this));
}

void CHfcFileDialog::OnFileDialogTypeChosen(int32_t index) {
  if (!mDialog) return;
  tagHfcNavCBRec record;
  record.menuType = index;
  MacNavEventProc(kNavCBPopupMenuSelect, &record, this);
}

void CHfcFileDialog::OnFileDialogEnd(const platform::SFileDialogAnswer& answer) {
  if (!mDialog) return;
  // A copy is kept because the user action reads the answer from the member, not from its record.
  mAnswer = answer;
  tagHfcNavCBRec record;
  MacNavEventProc(answer.confirmed ? kNavCBAccept : kNavCBCancel, &record, this);
  record.userAction = !answer.confirmed ? kNavUserActionCancel : mSave ? kNavUserActionSaveAs : kNavUserActionOpen;
  // The listener hears the decision in this call and must not delete the dialog there, since
  // Terminate is still sent to the same object.
  MacNavEventProc(kNavCBUserAction, &record, this);
  MacNavEventProc(kNavCBTerminate, &record, this);  // may delete this
}

platform::SFileDialogRequest CHfcFileDialog::BaseRequest(platform::EFileDialogKind kind) const {
  platform::SFileDialogRequest request;
  request.kind = kind;
  request.title = mOptions.windowTitle.value_or("");
  request.message = mOptions.message.value_or("");
  request.clientName = mOptions.clientName.value_or("");
  request.types = mOptions.popupExtension;
  return request;
}

bool CHfcFileDialog::Run(platform::SFileDialogRequest request, bool wait, int* modalResult) {
  // Needs a successful Create and no dialog still showing; a second call during a sheet fails and
  // leaves the first one alone.
  if (!mTypeList || mDialog) return false;
  mSave = request.kind == platform::EFileDialogKind::kSave;
  // A reply is of one run only: a cancel must not leave the last run's file.
  mReply = {};
  mItemCount = 0;
  // Points at this function's own copy of the request, so it is valid only for the Start event and
  // cleared right after it.
  mStarting = &request;
  tagHfcNavCBRec record;
  MacNavEventProc(kNavCBStart, &record, this);
  mStarting = nullptr;
  mDialog = platform::ShowFileDialog(request, this);
  if (!mDialog) return false;
  if (!wait) return true;
  // Set before the modal loop starts, since EndWait ends the loop only while this is true.
  mWaiting = true;
  mModalResult = modalResult;
  // Blocks until EndWait names the same run. The listener may have deleted the dialog by then, so
  // only a constant is returned.
  platform::RunModal(ModalRunOf(this));  // the dialog may be gone after this
  return true;
}

bool CHfcFileDialog::SetTitle(const char* text) { return SetText(&mOptions.windowTitle, text); }
bool CHfcFileDialog::SetClientName(const char* text) { return SetText(&mOptions.clientName, text); }
bool CHfcFileDialog::SetMessage(const char* text) { return SetText(&mOptions.message, text); }
bool CHfcFileDialog::GetTitle(char* buffer, int size) { return CopyOut(mOptions.windowTitle, buffer, size); }
bool CHfcFileDialog::GetClientName(char* buffer, int size) { return CopyOut(mOptions.clientName, buffer, size); }
bool CHfcFileDialog::GetMessage(char* buffer, int size) { return CopyOut(mOptions.message, buffer, size); }

int CHfcFileDialog::SetFilePath(const char* text) {
  // A null text keeps the earlier name. Only the save dialog's GetOneFile reads it, so a change
  // while the dialog is shown needs SetSaveFileNameToDialog.
  SetText(&mOptions.saveFileName, text);
  return 0;
}

bool CHfcFileDialog::AddFileType(const char* name, const char* pattern) {
  if (!name) return false;
  mOptions.popupExtension.push_back({name, pattern ? pattern : ""});
  return true;
}

bool CHfcFileDialog::AddFilterType(uint32_t type, const char*) {
  if (!mTypeList) return false;
  // A failed allocation is turned into a false result, and the list keeps what it had.
  try {
    mTypeList->push_back(type);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CHfcFileDialog::SetSaveFileNameToDialog(const char* text) { return mDialog && text && mDialog->SetSaveName(text); }

bool CHfcFileDialog::GetItemPath(int index, char* buffer, int size) {
  tagHfcFileRef ref;
  // For a save dialog item 0 is the folder; the name to save under is in the reply's saveFileName.
  if (MacGetItemFSRef(index, &ref) != 0 || !buffer || static_cast<int>(ref.path.size()) >= size) return false;
  memcpy(buffer, ref.path.c_str(), ref.path.size() + 1);
  return true;
}

int32_t CHfcFileDialog::MacGetItemFSRef(int index, tagHfcFileRef* ref) {
  if (mItemCount <= 0 || !ref) return kHfcParamErr;
  // Checked against the selection itself, because Destroy empties the reply but leaves mItemCount
  // as it was.
  if (index < 0 || index >= static_cast<int>(mReply.selection.size())) return kIllegalIndexErr;
  *ref = mReply.selection[static_cast<size_t>(index)];
  return 0;
}

int32_t CHfcFileDialog::MacGetItemFSSpec(int index, tagHfcFileSpec* location) {
  tagHfcFileRef ref;
  // The index is checked before the location, so a bad index is reported even when location is
  // null.
  const int32_t status = MacGetItemFSRef(index, &ref);
  if (status != 0) return status;
  return location ? FSPathMakeSpec(ref.path.c_str(), location, nullptr) : kHfcParamErr;
}

platform::SFileDialogRequest CHfcOpenFileDialog::Request() {
  // This dialog returns a single file, so the multiple-choice bit that Create leaves in the
  // defaults is cleared: 0x4A4 becomes 0x424.
  mOptions.optionFlags &= ~static_cast<uint32_t>(kNavAllowMultipleFiles);
  platform::SFileDialogRequest request = BaseRequest(platform::EFileDialogKind::kOpen);
  request.typeIndex = 2;  // shown first unless the file-type index says otherwise
  // The function captures this object, so it may be called only while the dialog object exists.
  request.showItem = [this](const std::string& path, bool isFolder) {
    const tagHfcFileRef item = {path};
    return MacNavObjectFilterProc(&item, isFolder, this);
  };
  return request;
}

bool CHfcOpenFileDialog::GetOneFile() {
  // Waits only when application-modal; a sheet returns at once and the answer comes through the
  // listener.
  return Run(Request(), mOptions.modality == kWindowModalityAppModal, nullptr);
}

int CHfcOpenFileDialog::DoModal() {
  // Kept in a local variable because the listener may have deleted the dialog by the time Run
  // returns. Unlike GetOneFile, this waits for a sheet too.
  int result = 2;
  return Run(Request(), true, &result) ? result : 2;
}

bool CHfcSaveFileDialog::GetOneFile() {
  // Records the wish in the options; keepExtension below is what carries it to the platform
  // dialog.
  mOptions.optionFlags |= kNavPreserveSaveFileExtension;
  platform::SFileDialogRequest request = BaseRequest(platform::EFileDialogKind::kSave);
  request.saveName = mOptions.saveFileName.value_or("");
  request.keepExtension = true;
  return Run(std::move(request), mOptions.modality == kWindowModalityAppModal, nullptr);
}
