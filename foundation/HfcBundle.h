#pragma once
// The bundle that holds the plug-in's user-interface resources. A bundle
// reference is shared: holding one keeps the bundle alive ("retained"), letting
// it go releases it. Folder and resource functions without a bundle object
// answer with paths; an empty path means none.

#include <cstdint>
#include <memory>
#include <string>

class CHfcBundle {
public:
  explicit CHfcBundle(std::string folder) : mFolder(std::move(folder)) {}
  // The bundle folder, e.g. ".../pocketVERSAL.vst".
  const std::string& Folder() const { return mFolder; }
  // ".../pocketVERSAL.vst/Contents/Resources".
  std::string ResourceFolder() const { return mFolder + "/Contents/Resources"; }

private:
  std::string mFolder;
};

using HfcBundleRef = std::shared_ptr<const CHfcBundle>;

// Makes the bundle the process-wide one (null clears it), releasing the previous.
void HfcMacSetBundle(HfcBundleRef bundle);
// The process-wide bundle, retained for the caller, or null.
HfcBundleRef HfcMacGetBundle();
// A new bundle object for the bundle that contains this code; null when the
// loaded image is not found or its path names no bundle.
HfcBundleRef HfcMacBundleCreateForPlugin();

// The loaded bundle with that identifier. Bundles carry no identifier here:
// always empty.
std::string HfcMacGetBundleURLByID(const char* identifier);
// That bundle's folder without its last component; empty when none.
std::string HfcMacGetBundleDirectoryURLByID(const char* identifier);

// The folder that holds this code's bundle; empty, or false, on failure.
std::string HfcMacGetBundleDirectoryURL();
bool HfcMacGetBundleDirectory(char* buffer, int32_t length);
// Keeps the given folder as the process-wide bundle directory.
void HfcMacSetBundleDirectoryURL(const std::string& url);

// This code's bundle's contents folder with "Resources" appended.
std::string HfcMacGetBundleResourceDirectoryURL();
bool HfcMacGetBundleResourceDirectory(char* buffer, int32_t length);
