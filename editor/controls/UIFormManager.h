#pragma once
// Read-only access to the compiled-in page layout forms. Started and stopped
// by the plug-in shell; only the call that makes the manager counts.
// User-interface thread only. The forms' records are made from the table
// when a form is first asked for and stay as long as the manager.

#include "editor/controls/UIFormInfo.h"

#include <vector>

class UIFormManager {
public:
  static bool Initialize();
  static void Uninitialize();
  static UIFormManager* GetInstance() { return mInstance; }

  // The first form of that id in table order, or null (item kind codes
  // name no form).
  const UI_FORMINFO* GetLayerFormInfoById(int id) const;
  // The form at that place of the table, or null outside it.
  const UI_FORMINFO* GetLayerFormInfoByIndex(int index) const;
  int GetLayerFormInfoCount() const;

  UIFormManager(const UIFormManager&) = delete;
  UIFormManager& operator=(const UIFormManager&) = delete;

private:
  UIFormManager() = default;
  ~UIFormManager() = default;
  // The forms' records, made on the first call.
  const std::vector<UI_FORMINFO>& Forms() const;

  mutable std::vector<UI_FORMINFO> mForms;
  mutable std::vector<UI_FORMINFO> mItems;

  static UIFormManager* mInstance;
  static int mRefCounter;
};
