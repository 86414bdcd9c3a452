/*
 * Expands the compiled-in offset records into records with real pointers on the first lookup that
 * needs them, then answers lookups by id or by place from that expansion. The expanded records
 * belong to the single instance, so a pointer handed out is valid until the manager is deleted.
 */
#include "editor/controls/UIFormManager.h"

#include <cstring>

UIFormManager* UIFormManager::mInstance = nullptr;
int UIFormManager::mRefCounter = 0;

namespace {

bool IsForm(const UI_FORMINFO& record) { return std::strcmp(record.className, "Layer") == 0; }

}  // namespace

bool UIFormManager::Initialize() {
  // While the instance exists, further calls leave the count at 1, so one Uninitialize deletes it
  // however many callers started it.
  if (mRefCounter == 0 && !mInstance) {
    mInstance = new UIFormManager();
    mRefCounter = 1;
  }
  return mInstance != nullptr;
}

void UIFormManager::Uninitialize() {
  if (mRefCounter <= 0) return;
  if (--mRefCounter == 0) {
    delete mInstance;
    mInstance = nullptr;
  }
}

const std::vector<UI_FORMINFO>& UIFormManager::Forms() const {
  if (!mForms.empty() || g_uiFormTable.formCount == 0) return mForms;
  const UI_FORMTABLE& table = g_uiFormTable;
  const auto record = [&](const UI_FORMRECORD& r, const UI_FORMINFO* items) {
    return UI_FORMINFO{table.texts + r.className, table.texts + r.caption, table.texts + r.resource, r.id, r.paramId,
                       r.x, r.y, r.w, r.h, r.itemCount, items};
  };
  // The items are made first and not added to afterwards: each form below keeps an address inside
  // mItems, which a later reallocation would leave dangling.
  mItems.reserve(static_cast<size_t>(table.itemCount));
  for (int i = 0; i < table.itemCount; ++i) mItems.push_back(record(table.items[i], nullptr));
  mForms.reserve(static_cast<size_t>(table.formCount));
  for (int f = 0; f < table.formCount; ++f) {
    const UI_FORMRECORD& form = table.forms[f];
    mForms.push_back(record(form, form.itemCount > 0 ? &mItems[form.firstItem] : nullptr));
  }
  return mForms;
}

const UI_FORMINFO* UIFormManager::GetLayerFormInfoById(int id) const {
  for (const UI_FORMINFO& form : Forms()) {
    if (form.id == id && IsForm(form)) return &form;
  }
  return nullptr;
}

const UI_FORMINFO* UIFormManager::GetLayerFormInfoByIndex(int index) const {
  if (index < 0 || index >= g_uiFormTable.formCount) return nullptr;
  const UI_FORMINFO& form = Forms()[static_cast<size_t>(index)];
  return IsForm(form) ? &form : nullptr;
}

int UIFormManager::GetLayerFormInfoCount() const { return g_uiFormTable.formCount; }
