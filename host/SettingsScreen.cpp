/*
 * Puts the settings controls on the display through three objects that build on each other: a
 * top-level window, a host inside it and the view that draws. CreateSettingsScreen makes them in
 * that order and DestroySettingsScreen takes them down in reverse; showing needs a created screen
 * and does nothing without one.
 */
#include "host/SettingsScreen.h"

#include "foundation/TQBException.h"
#include "host/SettingsWindow.h"
#include "host/SettingsWindowView.h"
#include "platform/X11TopLevelWindow.h"
#include "platform/X11WindowHost.h"

#include <memory>

namespace {

// Destroyed in the reverse order: the view lets go of the host, the host of
// the top-level's content window.
std::unique_ptr<platform::CX11TopLevelWindow> gWindow;
std::unique_ptr<platform::CX11WindowHost> gHost;
std::unique_ptr<CSettingsWindowView> gView;

}  // namespace

void CreateSettingsScreen() {
  // A second call replaces the screen instead of leaking the first.
  DestroySettingsScreen();
  gWindow = platform::CX11TopLevelWindow::Create(kSettingsScreenTitle, kSettingsWindowWidth, kSettingsWindowHeight);
  if (gWindow) gHost = platform::CX11WindowHost::Create(gWindow->ContentWindowId(), kSettingsWindowWidth,
                                                        kSettingsWindowHeight);
  if (!gWindow || !gHost) {
    // Drops a window whose host failed, so gWindow is never left without a view.
    DestroySettingsScreen();
    throw TQBNullException("settingWindow", nullptr);
  }
  gView = std::make_unique<CSettingsWindowView>(*gHost);
  gWindow->SetCloseHandler(settingWindowCloseBox);
}

void DestroySettingsScreen() {
  gView.reset();
  gHost.reset();
  gWindow.reset();
}

void ShowSettingsScreen() {
  if (!gWindow) return;
  gWindow->Centre();
  gWindow->Show();
  gView->Paint();
}

void HideSettingsScreen() {
  if (gWindow) gWindow->Hide();
}

bool SettingsScreenShown() { return gWindow && gWindow->Shown(); }

uint64_t SettingsScreenWindowId() { return gWindow ? gWindow->WindowId() : 0; }
