/*
 * Wraps one POSIX descriptor in a file object and adds helpers for extensions, sizes and type and
 * creator codes. The path-based opens meet in OpenPath, which stores a descriptor in mFd only
 * after its checks have passed; MacAttach sets mFd directly. Reading, writing and positioning then
 * work on mFd and fail at once while it is -1. Changes of type and creator code do not use mFd:
 * they turn their argument into a path and write an extended attribute there. MacCreateOpen joins
 * both halves: it creates the file, sets its codes and only then opens it through MacOpen.
 */
#include "gui/HfcFile.h"

#include "foundation/HfcMacCompat.h"
#include "gui/HfcDrag.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr char kTypeAttribute[] = "user.hfc.type";
constexpr char kCreatorAttribute[] = "user.hfc.creator";
constexpr size_t kMaxNameUnits = 255;
constexpr size_t kMaxFolderPath = 1024;

// Mode 0 takes what the file allows: read and write, else read.
int OpenFlags(int mode) {
  // Only the low two bits count, so mode 5 opens like mode 1. Modes 0 and 3 both ask for read and
  // write here; OpenPath tells them apart when that is refused.
  switch (mode & 3) {
    case 1: return O_RDONLY;
    case 2: return O_WRONLY;
    default: return O_RDWR;
  }
}

// The UTF-16 length of UTF-8 text; SIZE_MAX for text that is not UTF-8.
size_t Utf16Length(const char* text) {
  size_t units = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
    int extra = 0;
    if (*p < 0x80) extra = 0;
    else if ((*p & 0xE0) == 0xC0) extra = 1;
    else if ((*p & 0xF0) == 0xE0) extra = 2;
    else if ((*p & 0xF8) == 0xF0) extra = 3;
    else return SIZE_MAX;
    ++p;
    for (int i = 0; i < extra; ++i, ++p) {
      // The terminating NUL is no continuation byte either, so a sequence cut off at the end of
      // the text stops here instead of reading past it.
      if ((*p & 0xC0) != 0x80) return SIZE_MAX;
    }
    units += extra == 3 ? 2 : 1;
  }
  return units;
}

bool ValidName(const char* name) {
  // Text that is not UTF-8 fails the length test as well, because its length comes back as
  // SIZE_MAX.
  return name && *name && !strchr(name, '/') && strcmp(name, ".") != 0 && strcmp(name, "..") != 0 &&
         Utf16Length(name) <= kMaxNameUnits;
}

bool SetCode(const char* path, const char* attribute, uint32_t code) {
  // The bytes are laid out by shifts, so the stored order does not depend on the machine:
  // 0x54455854 is written as 54 45 58 54.
  const unsigned char bytes[4] = {static_cast<unsigned char>(code >> 24), static_cast<unsigned char>(code >> 16),
                                  static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code)};
  // Flags of 0 let the call create the attribute or replace an existing one.
  return setxattr(path, attribute, bytes, sizeof bytes, 0) == 0;
}

bool ChangeCode(const tagHfcFileSpec* location, const char* attribute, uint32_t code) {
  if (!location) return false;
  char path[sizeof(tagHfcFileSpec::path)];
  return FSSpecMakePath(location, path, sizeof path) == kHfcNoErr && SetCode(path, attribute, code);
}

bool ChangeCode(const tagHfcFileRef* ref, const char* attribute, uint32_t code) {
  tagHfcFileSpec location;
  // Goes through a file spec, so a path that cannot be made into one fails before any attribute is
  // touched.
  return ref && FSPathMakeSpec(ref->path.c_str(), &location, nullptr) == kHfcNoErr && ChangeCode(&location, attribute, code);
}

// The position of the extension's dot; null when there is none.
const char* ExtensionDot(const char* path) {
  const char* dot = path ? strrchr(path, '.') : nullptr;
  // A dot at index 0 does not count: ".profile" has no extension, while "a.tar.gz" has ".gz".
  return dot && dot > path ? dot : nullptr;
}

}  // namespace

CHfcFile::~CHfcFile() {
  if (mFd >= 0) close(mFd);
}

bool CHfcFile::OpenPath(const char* path, int mode) {
  if (mFd >= 0 || !path) return false;
  int fd = open(path, OpenFlags(mode) | O_CLOEXEC);
  // Only mode 0 falls back to reading, and only when permissions or a read-only file system
  // refused the write access; mode 3 fails instead.
  if (fd < 0 && (mode & 3) == 0 && (errno == EACCES || errno == EROFS)) fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  // A folder can be opened for reading, so it has to be turned away here. Asking the descriptor
  // rather than the path examines exactly what was opened.
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return false;
  }
  mFd = fd;
  return true;
}

bool CHfcFile::Open(const char* path, int mode) { return OpenPath(path, mode); }

bool CHfcFile::Close() {
  if (mFd < 0) return false;
  const bool ok = close(mFd) == 0;
  // The descriptor is forgotten even when close reports an error, so that the destructor does not
  // close the same number again.
  mFd = -1;
  return ok;
}

int32_t CHfcFile::Read(void* buffer, int32_t count) {
  if (mFd < 0 || !buffer || count <= 0) return 0;
  int32_t done = 0;
  while (done < count) {
    const ssize_t n = read(mFd, static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
    // A call interrupted by a signal before it moved any data is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    // 0 means the end of the file and a negative value an error; both end the loop, and the bytes
    // gathered so far are still reported.
    if (n <= 0) break;
    done += static_cast<int32_t>(n);
  }
  return done;
}

int32_t CHfcFile::Write(const void* buffer, int32_t count) {
  if (mFd < 0 || !buffer || count <= 0) return 0;
  int32_t done = 0;
  while (done < count) {
    // The system may take fewer bytes than offered, so the rest is offered again from where it
    // stopped.
    const ssize_t n = write(mFd, static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<int32_t>(n);
  }
  return done;
}

bool CHfcFile::SetPos(int32_t offset, int origin) {
  if (mFd < 0) return false;
  int whence = SEEK_CUR;
  // The origins are numbered differently from the SEEK_ constants and must be translated, not
  // passed through. An unknown origin becomes a move by 0 from the current position, which
  // succeeds on a seekable file.
  switch (origin) {
    case kFromMark: whence = SEEK_CUR; break;
    case kFromEnd: whence = SEEK_END; break;
    case kFromStart: whence = SEEK_SET; break;
    default: offset = 0; break;
  }
  return lseek(mFd, offset, whence) >= 0;
}

bool CHfcFile::GetPos(int32_t* position) {
  if (mFd < 0 || !position) return false;
  const off_t at = lseek(mFd, 0, SEEK_CUR);
  if (at < 0 || at > INT32_MAX) return false;
  *position = static_cast<int32_t>(at);
  return true;
}

bool CHfcFile::IsOpened() { return mFd >= 0; }

bool CHfcFile::MacCreateOpen(const tagHfcFileRef* folder, const char* name, int mode, uint32_t creator,
                             uint32_t type) {
  if (!folder || !ValidName(name)) return false;
  struct stat info;
  // The folder must already exist; it is not created here.
  if (stat(folder->path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || folder->path.size() > kMaxFolderPath) {
    return false;
  }
  const std::string path = folder->path + "/" + name;
  // An existing file is replaced; a folder of that name is never removed.
  if (unlink(path.c_str()) != 0 && errno != ENOENT && errno != EISDIR && errno != EPERM) return false;
  // O_EXCL makes the open fail if the name is still taken. When unlink was refused because the
  // name is a folder, that gives EEXIST and the stat below rejects it.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  // This descriptor served only to create the file; MacOpen opens it again with the caller's mode.
  if (fd >= 0) close(fd);
  else if (errno != EEXIST || stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  const tagHfcFileRef ref = {path};
  // The steps stop at the first failure, so a file system that refuses the attributes leaves the
  // file created but not opened.
  return MacChangeCreator(&ref, creator) && MacChangeType(&ref, type) && MacOpen(&ref, mode);
}

bool CHfcFile::MacOpen(const tagHfcFileSpec* location, int mode) { return location && OpenPath(location->path, mode); }

bool CHfcFile::MacOpen(const tagHfcFileRef* ref, int mode) { return ref && OpenPath(ref->path.c_str(), mode); }

bool CHfcFile::MacAttach(int refNum) {
  // Attaching the descriptor already held must not close it, or the object would keep a dead
  // number.
  if (mFd >= 0 && mFd != refNum) close(mFd);
  mFd = refNum < 0 ? -1 : refNum;
  return true;
}

bool CHfcFile::MacChangeCreator(const tagHfcFileSpec* location, uint32_t creator) {
  return ChangeCode(location, kCreatorAttribute, creator);
}

bool CHfcFile::MacChangeCreator(const tagHfcFileRef* ref, uint32_t creator) {
  return ChangeCode(ref, kCreatorAttribute, creator);
}

bool CHfcFile::MacChangeType(const tagHfcFileSpec* location, uint32_t type) { return ChangeCode(location, kTypeAttribute, type); }

bool CHfcFile::MacChangeType(const tagHfcFileRef* ref, uint32_t type) { return ChangeCode(ref, kTypeAttribute, type); }

bool CHfcFile::GetExtension(const char* path, char* out, int size) {
  const char* dot = ExtensionDot(path);
  if (!dot || !out || size <= 0) return false;
  strncpy(out, dot, static_cast<size_t>(size));
  // strncpy leaves out the terminator when the extension fills the buffer, so it is set here:
  // ".jpeg" with a size of 4 yields ".jp".
  out[size - 1] = '\0';
  return true;
}

void CHfcFile::AddExtension(char* path, const char* ext) {
  if (path && ext) strcat(path, ext);
}

bool CHfcFile::RemoveExtension(char* path) {
  char* dot = const_cast<char*>(ExtensionDot(path));
  if (!dot) return false;
  *dot = '\0';
  return true;
}

bool CHfcFile::ReplaceExtension(char* path, const char* ext) {
  // A path without an extension is left as it is and nothing is appended; "a.txt" with ".bak"
  // becomes "a.bak".
  if (!RemoveExtension(path)) return false;
  AddExtension(path, ext);
  return true;
}

bool CHfcFile::GetFileSize(const char* path, uint64_t* size) {
  struct stat info;
  // stat follows symbolic links, so the size is that of the file a link points to.
  if (!path || !size || stat(path, &info) != 0 || S_ISDIR(info.st_mode)) return false;
  *size = static_cast<uint64_t>(info.st_size);
  return true;
}
