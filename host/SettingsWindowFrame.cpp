#include "host/SettingsWindowFrame.h"

#include "host/SettingsWindow.h"
#include "host/SettingsWindowView.h"
#include "platform/X11TopLevelWindow.h"
#include "platform/X11WindowHost.h"

#include <memory>

namespace {

constexpr char kTitle[] = "pocketVERSAL Editor Settings";

struct SFrame {
  std::unique_ptr<platform::CX11TopLevelWindow> window;
  std::unique_ptr<platform::CX11WindowHost> host;
  std::unique_ptr<CSettingsWindowView> view;
};

std::unique_ptr<SFrame> gFrame;

}  // namespace

bool OpenSettingsWindowFrame(const char* displayName) {
  CloseSettingsWindowFrame();
  auto frame = std::make_unique<SFrame>();
  frame->window = platform::CX11TopLevelWindow::Create(kTitle, kSettingsWindowWidth, kSettingsWindowHeight, {},
                                                       displayName);
  if (!frame->window) return false;
  frame->host = platform::CX11WindowHost::Create(frame->window->ContentWindowId(), kSettingsWindowWidth,
                                                 kSettingsWindowHeight, displayName);
  if (!frame->host) return false;
  frame->view = std::make_unique<CSettingsWindowView>(*frame->host);
  frame->window->Centre();
  // The close box keeps the edits: the window only goes out of sight.
  frame->window->SetCloseHandler([] { settingWindowCloseBox(); });
  gFrame = std::move(frame);
  SettingsWindowServices services = CurrentSettingsWindowServices();
  services.hide = HideSettingsWindow;
  SetSettingsWindowServices(services);
  return true;
}

// At exit, once the loop no longer runs a menu of the view.
void CloseSettingsWindowFrame() {
  if (!gFrame) return;
  // The view lets go of the content window before the top-level goes.
  gFrame->view.reset();
  gFrame->host.reset();
  gFrame.reset();
}

void ShowSettingsWindow() {
  if (!gFrame) return;
  gFrame->window->Show();
  gFrame->view->Paint();
}

void HideSettingsWindow() {
  if (gFrame) gFrame->window->Hide();
}

bool SettingsWindowShown() { return gFrame && gFrame->window->Shown(); }

uint64_t SettingsWindowId() { return gFrame ? gFrame->window->WindowId() : 0; }
