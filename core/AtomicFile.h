#pragma once
// Files written for the user: the content goes to a new temporary file beside
// the target, which replaces the target only when it is complete and on the
// disk. A failed write leaves the old file whole and removes the temporary one.

#include <functional>
#include <iosfwd>

// write fills the (seekable) stream and answers whether it succeeded.
bool WriteFileAtomically(const char* path, const std::function<bool(std::ostream&)>& write);
