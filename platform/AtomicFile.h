#pragma once
// Files written for the user: the content goes to a new temporary file beside
// the target ("<name>.tmp.XXXXXX"), which replaces the target only when it is
// complete and on the disk. A failed write leaves the old file whole and
// removes the temporary one; errno then says why. A path that is a symbolic
// link writes the file the link names, beside that file, and keeps the link.
// Temporary files that writers killed mid-write left in that folder go with
// the next write there.

#include <functional>
#include <iosfwd>
#include <string>

namespace platform {

// The permissions of a file that did not exist before; a rewrite always keeps
// those the user gave the file it replaces.
enum class NewFileAccess {
  kUserOnly,  // 0600: settings are nobody else's business
  kUmask,     // what the process's umask allows: data files the user shares
};

// write fills the (seekable) stream and answers whether it succeeded.
bool WriteFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write,
                         NewFileAccess access);

}  // namespace platform
