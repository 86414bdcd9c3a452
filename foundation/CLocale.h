#pragma once
// Numbers in tables, data files and preferences are written and read in the C
// locale, whatever locale the host application has set for its user.

#include <locale.h>

// The process-wide C locale object, for the *_l conversion functions.
locale_t HfcCLocale();

// Makes the C locale current on this thread for the life of the object, for the
// formatting functions that have no *_l form.
class CHfcCLocaleScope {
public:
  CHfcCLocaleScope();
  ~CHfcCLocaleScope();
  CHfcCLocaleScope(const CHfcCLocaleScope&) = delete;
  CHfcCLocaleScope& operator=(const CHfcCLocaleScope&) = delete;

private:
  locale_t mPrevious;
};
