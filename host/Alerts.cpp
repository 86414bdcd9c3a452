/*
 * Joins a stored title and the caller's text into a one-button request and hands it to
 * platform::RunAlert. The free functions go through the class, so a title must be set before they
 * are called.
 */
#include "host/Alerts.h"

#include "foundation/TQBException.h"
#include "platform/Alert.h"

#include <optional>

namespace {

// No value means no title was set; a title set to an empty string still counts as one.
std::optional<std::string> gTitleText;

void ShowStandardAlert(platform::EAlertKind kind, const std::string& message) {
  if (!gTitleText) throw TQBNullException("*gTitleText", nullptr);
  platform::SAlertRequest request;
  request.title = *gTitleText;
  request.message = message;
  request.buttons = {"OK"};
  request.kind = kind;
  platform::RunAlert(request);
}

}  // namespace

void TQBAlert::SetTitleText(const std::string& title) { gTitleText = title; }

void TQBAlert::ClearTitleText() { gTitleText.reset(); }

void TQBAlert::MessageAlert(const std::string& message) { ShowStandardAlert(platform::EAlertKind::kNote, message); }

void TQBAlert::ErrorAlert(const std::string& message) { ShowStandardAlert(platform::EAlertKind::kStop, message); }

void ShowNoteAlert(const std::string& key) { TQBAlert::MessageAlert(key); }

void ShowErrorAlert(const std::string& key, const std::string& detail) {
  // Key "A" with detail "b" gives "A\nb".
  TQBAlert::ErrorAlert(detail.empty() ? key : key + "\n" + detail);
}
