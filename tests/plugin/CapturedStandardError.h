#pragma once
// What the process writes to standard error while the object lives: the
// descriptor is sent to a temporary file and put back by Text or at the end.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testsupport {

class CCapturedStandardError {
public:
  CCapturedStandardError() {
    std::fflush(stderr);
    char pattern[] = "/tmp/pv-stderr-XXXXXX";
    mFile = mkstemp(pattern);
    if (mFile != -1) unlink(pattern);
    mSaved = dup(STDERR_FILENO);
    if (mFile != -1 && mSaved != -1) dup2(mFile, STDERR_FILENO);
  }
  ~CCapturedStandardError() {
    Restore();
    if (mFile != -1) close(mFile);
  }
  CCapturedStandardError(const CCapturedStandardError&) = delete;
  CCapturedStandardError& operator=(const CCapturedStandardError&) = delete;

  // Stops capturing; everything written meanwhile.
  std::string Text() {
    Restore();
    return Written();
  }
  // Everything written so far, capturing on.
  std::string SoFar() {
    std::fflush(stderr);
    return Written();
  }

private:
  std::string Written() const {
    std::string text;
    if (mFile == -1) return text;
    char buffer[4096];
    ssize_t got = 0;
    for (off_t at = 0; (got = pread(mFile, buffer, sizeof buffer, at)) > 0; at += got) text.append(buffer, static_cast<size_t>(got));
    return text;
  }
  void Restore() {
    if (mSaved == -1) return;
    std::fflush(stderr);
    dup2(mSaved, STDERR_FILENO);
    close(mSaved);
    mSaved = -1;
  }

  int mFile = -1;
  int mSaved = -1;
};

}  // namespace testsupport
