/*
 * Builds one alert request from the texts, button type and icon, and runs it through the platform
 * layer. The other entry points end in HfcMessageBoxForWindow, whose result is the platform's
 * answer passed on unchanged.
 */
#include "foundation/HfcMessageBox.h"

#include "foundation/HfcMacCompat.h"
#include "platform/Alert.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

constexpr char kOK[] = "OK";
constexpr char kCancel[] = "Cancel";
constexpr char kThird[] = "Don't Save";  // the system's default third-button text
constexpr size_t kFormattedSize = 512;

// The alert shows length-prefixed strings: longer texts are cut to 255 bytes.
std::string Cut(const char* text) {
  HfcPString counted;
  HfcMacC2PStringCopy(counted, text);
  // The length is passed explicitly because a counted string has no terminating zero.
  return std::string(reinterpret_cast<const char*>(counted + 1), counted[0]);
}

platform::SAlertRequest MakeRequest(const char* message, const char* caption, int32_t type, int32_t icon) {
  platform::SAlertRequest request;
  request.title = Cut(caption);
  request.message = Cut(message);
  request.defaultItem = 1;
  request.cancelItem = 2;
  request.kind = platform::EAlertKind::kNote;
  switch (type) {
    case kHfcMBTypeOK:
      request.buttons = {kOK};
      // With a single button there is no item 2, so the cancel item set above is cleared.
      request.cancelItem = 0;
      break;
    case kHfcMBTypeOKCancel:
      request.buttons = {kOK, kCancel};
      break;
    case kHfcMBTypeYesNo:
      request.buttons = {"Yes", "No"};
      break;
    // Takes the three-button type and also unknown values.
    default:
      request.buttons = {kOK, kCancel, kThird};
      request.kind = platform::EAlertKind::kPlain;
      break;
  }
  // Runs after the type switch so that an explicit icon wins: three buttons with kHfcMBIconStop
  // show a stop alert, while with kHfcMBIconDefault they stay plain.
  switch (icon) {
    case kHfcMBIconPlain: request.kind = platform::EAlertKind::kPlain; break;
    case kHfcMBIconNote: case kHfcMBIconInformation: request.kind = platform::EAlertKind::kNote; break;
    case kHfcMBIconCaution: request.kind = platform::EAlertKind::kCaution; break;
    case kHfcMBIconStop: request.kind = platform::EAlertKind::kStop; break;
    default: break;
  }
  return request;
}

}  // namespace

int32_t HfcMessageBoxForWindow(const char* message, const char* caption, CHfcWindow* /*window*/,
                               int32_t type, int32_t icon) {
  return platform::RunAlert(MakeRequest(message, caption, type, icon));
}

int32_t HfcMessageBox(const char* message, const char* caption, int32_t type, int32_t icon) {
  return HfcMessageBoxForWindow(message, caption, nullptr, type, icon);
}

int32_t HfcMessageBoxFormated(const char* format, const char* caption, ...) {
  // Starts empty, so a null format shows an alert with no message text.
  char message[kFormattedSize] = "";
  if (format) {
    va_list args;
    va_start(args, caption);
    // Cuts to 511 characters plus the zero; MakeRequest then cuts again, so a 600-character result
    // is shown as 255.
    vsnprintf(message, sizeof message, format, args);
    va_end(args);
  }
  return HfcMessageBox(message, caption, kHfcMBTypeOK, kHfcMBIconDefault);
}
