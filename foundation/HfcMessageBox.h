#pragma once
// The application-modal alert for questions and errors. Returns the chosen
// item: 1 the default button (Return), 2 the cancel button (Escape), 3 the
// third button. The caption is the bold first line, the message the smaller
// text below it; each is cut to 255 bytes.

#include <cstdint>

class CHfcWindow;

// Buttons by type: OK; OK, Cancel; "Yes", "No"; any other: OK, Cancel and a
// third button.
enum eHfcMessageBoxType : int32_t {
  kHfcMBTypeOK = 0,
  kHfcMBTypeOKCancel = 1,
  kHfcMBTypeYesNo = 2,
  kHfcMBTypeThreeButtons = 3,
};

// The alert's icon; any other value keeps the kind the type implies (a note,
// or plain for three buttons).
enum eHfcMessageBoxIcon : int32_t {
  kHfcMBIconDefault = 0,
  kHfcMBIconPlain = 1,
  kHfcMBIconNote = 2,
  kHfcMBIconCaution = 3,
  kHfcMBIconStop = 4,
  kHfcMBIconInformation = 5,  // shown as a note
};

// The window is not used: the alert is modal to the whole application.
int32_t HfcMessageBoxForWindow(const char* message, const char* caption, CHfcWindow* window,
                               int32_t type, int32_t icon);

int32_t HfcMessageBox(const char* message, const char* caption, int32_t type, int32_t icon);

// Formats the message with printf rules (at most 511 characters) and shows it
// with an OK button and the default icon.
int32_t HfcMessageBoxFormated(const char* format, const char* caption, ...)
    __attribute__((format(printf, 1, 3)));
