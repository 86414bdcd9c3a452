/*
 * Composes each exception's display text while constructing it and hands it to the base class,
 * which copies it.
 */
#include "foundation/TQBException.h"

namespace {
std::string OrEmpty(const char* s) { return s ? std::string(s) : std::string(); }
}  // namespace

TQBException::TQBException() : mText("TQBException") {}

TQBException::TQBException(const char* text, const char* message)
    : mText(OrEmpty(text)), mMessage(OrEmpty(message)) {}

// The pointer stays valid only as long as this exception object and its text.
const char* TQBException::what() const noexcept { return mText.c_str(); }

std::string& TQBException::getErrorMessage(std::string& out) const {
  out = mMessage;
  return out;
}

TQBNullException::TQBNullException(const char* name, const char* message)
    : TQBException(OrEmpty(name).append(" is NULL").c_str(), message) {}

TQBIfNotException::TQBIfNotException(const char* expression, const char* message)
    : TQBException(std::string("(").append(OrEmpty(expression)).append(") is not").c_str(), message) {}

TQBMacOSException::TQBMacOSException(int32_t id, const char* message)
    : TQBException(std::string("system error ").append(std::to_string(id)).c_str(), message), id(id) {}
