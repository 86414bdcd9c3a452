// Takes screenshots of a display until one shows the plug-in's front panel,
// and keeps the last one taken: a real host's window is looked at as a
// person would look at it.
//   plugin_panel_screenshot <display> <Background_Base.png> <shot.png> <seconds> [notice]
// With "notice", the panel must show veiled, with a notice over its middle,
// as the editor of an instance that stands back for another shows it.
// Exits 0 once the panel is seen (where is printed), 1 when it was not seen
// within the time, 2 on a wrong call or a display that does not answer.

#include "tests/plugin/WindowPixels.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>


int main(int argc, char** argv) {
  const bool notice = argc == 6 && std::string(argv[5]) == "notice";
  if (argc != 5 && !notice) {
    std::fprintf(stderr, "usage: %s <display> <Background_Base.png> <shot.png> <seconds> [notice]\n", argv[0]);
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
  bool seen = false;
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    shot = testsupport::ScreenPixels(display);
    seen = testsupport::FindFrame(shot, reference, 0.95, &left, &top, &match, notice) &&
           (!notice || testsupport::NoticeShownOverPanel(shot, left, top, reference.width, reference.height));
  } while (!seen && std::chrono::steady_clock::now() < end);
  XCloseDisplay(display);
  testsupport::WritePngRgb(argv[3], shot);
  const char* what = notice ? "The front panel, veiled under a notice," : "The front panel";
  if (!seen) {
    std::printf("%s is not on the screen (%dx%d): %s\n", what, shot.width, shot.height, argv[3]);
    return 1;
  }
  std::printf("%s is on the screen at %d,%d, its frame %.1f%% the picture's: %s\n", what, left, top, match * 100,
              argv[3]);
  return 0;
}
