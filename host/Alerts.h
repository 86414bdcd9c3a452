#pragma once
// The standalone program's alerts: one title (the program's name) over every
// alert, a note or a stop alert with one OK button. Keys are the program's
// own texts, shown as they stand.

#include <string>

class TQBAlert {
public:
  // Keeps a copy of the title shown as every alert's bold first line.
  static void SetTitleText(const std::string& title);
  static void ClearTitleText();
  // Throw TQBNullException for "*gTitleText" while no title is set.
  static void MessageAlert(const std::string& message);
  static void ErrorAlert(const std::string& message);
};

void ShowNoteAlert(const std::string& key);
// The key's text, then a new line and the detail when there is one.
void ShowErrorAlert(const std::string& key, const std::string& detail);
