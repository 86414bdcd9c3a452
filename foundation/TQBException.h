#pragma once
// The utility library's exception family: a display text (what()) and an
// optional message. A null text or message leaves that string empty.

#include <cstdint>
#include <exception>
#include <string>

class TQBException : public std::exception {
public:
  TQBException();
  TQBException(const char* text, const char* message);
  ~TQBException() override = default;

  const char* what() const noexcept override;
  std::string& getErrorMessage(std::string& out) const;

protected:
  std::string mText;
  std::string mMessage;
};

// Thrown for a missing argument; name must not be null.
class TQBNullException : public TQBException {
public:
  TQBNullException(const char* name, const char* message);
};

// Thrown for a failed precondition; expression must not be null.
class TQBIfNotException : public TQBException {
public:
  TQBIfNotException(const char* expression, const char* message);
};

// Thrown for a non-zero system status.
class TQBMacOSException : public TQBException {
public:
  TQBMacOSException(int32_t id, const char* message);

  int32_t GetErrorCode() const { return id; }

  int32_t id;
};
