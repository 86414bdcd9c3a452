#pragma once
// The framework's file object over a POSIX file descriptor, and the static
// helpers for file names and sizes that the editor uses on its own.
//
// Every operation reports failure through its result (false, 0 or a short
// count); no exception leaves the class. The access mode of every open is
// its low two bits: 0 whatever the file allows (read and write, else read),
// 1 read, 2 write, 3 read and write.
//
// A file's type and creator codes live in the extended attributes
// "user.hfc.type" and "user.hfc.creator" (four bytes each, first character
// first), where the file system keeps such attributes.

#include <cstdint>

struct tagHfcFileRef;
struct tagHfcFileSpec;

class CHfcFile {
public:
  // Origins of SetPos; any other value leaves the position where it is.
  enum : int { kFromMark = 0, kFromEnd = 1, kFromStart = 2 };

  CHfcFile() = default;
  CHfcFile(const CHfcFile&) = delete;
  CHfcFile& operator=(const CHfcFile&) = delete;
  // Closes the file when one is open.
  virtual ~CHfcFile();

  // Opens an existing file (never a folder). An object that already has a
  // file open refuses, so that the open file is never lost.
  virtual bool Open(const char* path, int mode);
  virtual bool Close();
  // The number of bytes actually read or written: a short count at the end
  // of the file or on an error; 0 without a file or for a negative count.
  virtual int32_t Read(void* buffer, int32_t count);
  virtual int32_t Write(const void* buffer, int32_t count);
  // Positions past the end are allowed; a later write fills the gap with
  // zeros. A position before the start fails and leaves the position alone.
  virtual bool SetPos(int32_t offset, int origin);
  // False also when the position does not fit 32 bits.
  virtual bool GetPos(int32_t* position);
  virtual bool IsOpened();
  // Creates the file name (UTF-8, at most 255 UTF-16 units, no slash, not
  // "." or "..") in the folder, replacing a file of that name, gives it the
  // creator and type and opens it through MacOpen. What was created before a
  // failing step stays on disk.
  virtual bool MacCreateOpen(const tagHfcFileRef* folder, const char* name, int mode, uint32_t creator,
                             uint32_t type);
  virtual bool MacOpen(const tagHfcFileSpec* location, int mode);
  virtual bool MacOpen(const tagHfcFileRef* ref, int mode);
  // Adopts a descriptor that is already open; the object then closes it.
  // A negative descriptor leaves the object without a file.
  virtual bool MacAttach(int refNum);

  // Change the type or creator code of an existing file or folder.
  bool MacChangeCreator(const tagHfcFileSpec* location, uint32_t creator);
  bool MacChangeCreator(const tagHfcFileRef* ref, uint32_t creator);
  bool MacChangeType(const tagHfcFileSpec* location, uint32_t type);
  bool MacChangeType(const tagHfcFileRef* ref, uint32_t type);

  // The extension of a name starts at its last '.' at index 1 or later (a
  // hidden file's leading dot starts none); the search does not stop at '/'.
  // GetExtension copies it, dot included, into out (size bytes, always
  // terminated in its last byte); false when there is none.
  static bool GetExtension(const char* path, char* out, int size);
  // Appends ext; the caller's buffer must have room.
  static void AddExtension(char* path, const char* ext);
  // Cuts the text at the extension; false, text unchanged, when there is none.
  static bool RemoveExtension(char* path);
  static bool ReplaceExtension(char* path, const char* ext);
  // The size of a file (not a folder); false, size unchanged, on failure.
  static bool GetFileSize(const char* path, uint64_t* size);

protected:
  bool OpenPath(const char* path, int mode);

  int mFd = -1;  // the open file's descriptor; -1 while none is open
};
