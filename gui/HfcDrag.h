#pragma once
// Drag and drop: CHfcDrag, an empty reference-counted singleton whose
// existence switches drag reception on for new windows, and CHfcDragFlavor,
// the framework's picture of one drag: typed data items (dropped files as
// 'FILE' items) and a drag image.

#include <cstdint>
#include <string>
#include <vector>

class CHfcOffscreenContext;

// Four-character codes as 32-bit values, first character in the top byte.
constexpr uint32_t HfcFourCC(const char (&code)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8 | static_cast<uint8_t>(code[3]);
}

// A reference to a file of the file system.
struct tagHfcFileRef {
  std::string path;
};

class CHfcDrag {
public:
  static CHfcDrag* sm_pInstance;
  static int sm_iRefCount;
  static bool Initialize();
  static bool Uninitialize();
  // Whether the clipboard holds the type (platform/Clipboard.h).
  static bool IsFormatAvailable(uint32_t type);
  // Types need no registration: the name itself.
  static const char* RegisterType(const char* name) { return name; }
};

class CHfcDragFlavor {
public:
  // Drop effects a listener writes: none, move, copy, link.
  enum : int { kEffectNone = 0, kEffectMove = 1, kEffectCopy = 2, kEffectLink = 3 };
  static constexpr uint32_t kTypeFile = HfcFourCC("FILE");

  struct tagFlavorData {
    uint32_t type;
    const void* data;  // not owned: the creator keeps the bytes alive
    int size;
    int index;         // items with the same index are flavours of one drag item
    tagHfcFileRef file;  // 'FILE' items only
  };

  CHfcDragFlavor() = default;
  CHfcDragFlavor(const CHfcDragFlavor&) = delete;
  CHfcDragFlavor& operator=(const CHfcDragFlavor&) = delete;
  ~CHfcDragFlavor();

  // False when already created; otherwise an empty item list and a w x h drag image.
  bool Create(int w, int h);
  void Destroy();
  void ClearData();
  // Index -1 stands for a new drag item: the current number of items.
  void AddData(uint32_t type, const void* data, int size, int index);
  void SetData(uint32_t type, const void* data, int size, int index);
  void AddMacFSRef(const tagHfcFileRef* ref, int index);
  // Copies len bytes of item i (item 0 without i), at most GetDataSize(i);
  // false outside the list.
  bool GetData(int i, void* dst, int len) const;
  bool GetData(void* dst, int len) const { return GetData(0, dst, len); }
  bool GetMacFSRef(int i, tagHfcFileRef* ref) const;
  // 0 outside the list.
  int GetDataSize(int i = 0) const;
  uint32_t GetType(int i = 0) const;
  int GetIndex(int i = 0) const;
  int GetCount() const { return static_cast<int>(mItems.size()); }
  CHfcOffscreenContext* GetImage() const { return mImage; }
  // Sends the flavour as a drag from the window of the last press, the image
  // at (x, y) from the pointer; the effect the receiver chose. 0 for a
  // received flavour, one not created or without items, or without a window.
  int TrackDrag(int x, int y);

  // Set for a flavour built by a window from a drag it receives.
  void SetReceived(bool received) { mReceived = received; }
  bool IsReceived() const { return mReceived; }
  bool IsCreated() const { return mCreated; }

private:
  const tagFlavorData* Item(int i) const;

  CHfcOffscreenContext* mImage = nullptr;
  bool mReceived = false;
  std::vector<tagFlavorData> mItems;
  bool mCreated = false;
};
