// Takes screenshots of a display until one shows the plug-in's front panel,
// and keeps the last one taken: a real host's window is looked at as a
// person would look at it. With "inert", the panel must be veiled by the
// notice of an instance that stands back for another, in the look of the
// panel's notices, with nothing over the notice.
//   plugin_panel_screenshot <display> <Background_Base.png> <shot.png> <seconds> [inert]
// Exits 0 once the panel is seen (where is printed), 1 when it was not seen
// within the time or a shot showed the notice covered (that shot is kept),
// 2 on a wrong call or a display that does not answer.

#include "editor/main/ProgressLayer.h"
#include "tests/plugin/WindowPixels.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>


int main(int argc, char** argv) {
  const bool inert = argc == 6 && std::strcmp(argv[5], "inert") == 0;
  if (argc != 5 && !inert) {
    std::fprintf(stderr, "usage: %s <display> <Background_Base.png> <shot.png> <seconds> [inert]\n", argv[0]);
    return 2;
  }
  const testsupport::SRgbImage reference = testsupport::ReadPngRgb(argv[2]);
  Display* display = XOpenDisplay(argv[1]);
  if (reference.width == 0 || !display) {
    std::fprintf(stderr, "%s: no %s\n", argv[0], display ? argv[2] : "display");
    return 2;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[4]));
  testsupport::SRgbImage shot;
  int left = 0, top = 0;
  double match = 0;
  bool seen = false, covered = false;
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    shot = testsupport::ScreenPixels(display);
    seen = inert ? testsupport::FindVeiledPanelWithNotice(shot, reference, ProgressLayer::kBoxColour & 0xFFFFFF,
                                                         ProgressLayer::kFrameColour & 0xFFFFFF, 0xC0C0C0, 0.95,
                                                         &left, &top, &match, &covered)
                 : testsupport::FindFrame(shot, reference, 0.95, &left, &top, &match);
  } while (!seen && std::chrono::steady_clock::now() < end);
  XCloseDisplay(display);
  testsupport::WritePngRgb(argv[3], shot);
  if (covered) {
    std::printf("The inert notice on the panel at %d,%d is covered by another box: %s\n", left, top, argv[3]);
    return 1;
  }
  if (!seen) {
    std::printf("The front panel%s is not on the screen (%dx%d): %s\n", inert ? " with the inert notice" : "",
                shot.width, shot.height, argv[3]);
    return 1;
  }
  std::printf("The front panel%s is on the screen at %d,%d, its frame %.1f%% the picture's: %s\n",
              inert ? ", veiled with the inert notice," : "", left, top, match * 100, argv[3]);
  return 0;
}
