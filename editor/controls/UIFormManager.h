#pragma once
// Read-only access to the compiled-in page layout forms. Started and stopped
// by the plug-in shell; only the call that makes the manager counts.
// User-interface thread only.

#include "editor/controls/UIFormInfo.h"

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

  static UIFormManager* mInstance;
  static int mRefCounter;
};
