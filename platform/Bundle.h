#pragma once
// Where the plug-in's bundle lies. The bundle keeps the layout
//   <folder>/pocketVERSAL.vst/Contents/<arch>/pocketVERSAL.so
//   <folder>/pocketVERSAL.vst/Contents/Resources/...
// so the bundle and its folders are found by removing path components from the
// path of the loaded shared object.

#include <string>
#include <string_view>

namespace platform {

// The path without its last `count` components; empty when the path has no
// more than `count` components. "//" and a trailing "/" count as one separator.
std::string RemovePathComponents(std::string_view path, int count);

// The bundle folder of an executable path: executable name, executables folder
// and contents folder removed.
inline std::string BundleFolderFromImagePath(std::string_view imagePath) {
  return RemovePathComponents(imagePath, 3);
}

// The absolute path of the loaded image (shared object or program) that holds
// this code; empty when the dynamic loader cannot say.
std::string OwnImagePath();

}  // namespace platform
