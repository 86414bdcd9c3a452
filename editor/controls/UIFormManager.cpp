#include "editor/controls/UIFormManager.h"

#include <cstring>

UIFormManager* UIFormManager::mInstance = nullptr;
int UIFormManager::mRefCounter = 0;

namespace {

bool IsForm(const UI_FORMINFO& record) { return std::strcmp(record.className, "Layer") == 0; }

}  // namespace

bool UIFormManager::Initialize() {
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

const UI_FORMINFO* UIFormManager::GetLayerFormInfoById(int id) const {
  for (int i = 0; i < g_uiFormInfoBlock.count; ++i) {
    const UI_FORMINFO& form = g_uiFormInfoBlock.forms[i];
    if (form.id == id && IsForm(form)) return &form;
  }
  return nullptr;
}

const UI_FORMINFO* UIFormManager::GetLayerFormInfoByIndex(int index) const {
  if (index < 0 || index >= g_uiFormInfoBlock.count) return nullptr;
  const UI_FORMINFO& form = g_uiFormInfoBlock.forms[index];
  return IsForm(form) ? &form : nullptr;
}

int UIFormManager::GetLayerFormInfoCount() const { return g_uiFormInfoBlock.count; }
