#pragma once
// The kinds of file the editor's file dialogs offer: the kind of data, the
// entry of the dialog's file-type menu, and the name pattern, "*" followed
// by the extension with its dot.

#include "persist/PersistTypes.h"

struct FiletypeInfo {
  Z52407::FTYPE type;
  const char* description;
  const char* pattern;

  // The pattern without its leading "*": ".PVLall" for "*.PVLall".
  const char* Extension() const { return pattern + 1; }
};

extern const FiletypeInfo kFileTypeInfo_AllData;
extern const FiletypeInfo kFileTypeInfo_Z52407PCG;
extern const FiletypeInfo kFileTypeInfo_AllPCG;
extern const FiletypeInfo kFileTypeInfo_AllDrumKit;
extern const FiletypeInfo kFileTypeInfo_OneDrumKit;
extern const FiletypeInfo kFileTypeInfo_AllArpPattern;
extern const FiletypeInfo kFileTypeInfo_OneArpPattern;
extern const FiletypeInfo kFileTypeInfo_AllProg;
extern const FiletypeInfo kFileTypeInfo_BankProg;
extern const FiletypeInfo kFileTypeInfo_OneProg;
extern const FiletypeInfo kFileTypeInfo_AllCombi;
extern const FiletypeInfo kFileTypeInfo_BankCombi;
extern const FiletypeInfo kFileTypeInfo_OneCombi;
extern const FiletypeInfo kFileTypeInfo_AllMulti;
extern const FiletypeInfo kFileTypeInfo_OneMulti;
