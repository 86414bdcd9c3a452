#pragma once
// A device setting that the audio device refuses: the text to show (a key of
// the program's own texts) and a second line under it.

#include "foundation/TQBException.h"

#include <string>

class VelmorException : public TQBException {
public:
  VelmorException(const char* localizeKey, const char* secondMessage)
      : TQBException("VelmorException", nullptr), mKey(localizeKey ? localizeKey : ""),
        mSecond(secondMessage ? secondMessage : "") {}

  const std::string& GetLocalizeKey() const { return mKey; }
  const std::string& GetSecondMessage() const { return mSecond; }

private:
  std::string mKey;
  std::string mSecond;
};

// The device refused the buffer frame size.
class VelmorSetBufferSizeException : public VelmorException {
public:
  using VelmorException::VelmorException;
};
