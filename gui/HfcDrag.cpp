/*
 * Collects typed data in a list and sends it through the host window as one drag.
 * CHfcDragFlavor::Create makes the drag image and an empty list, the Add and Set methods fill the
 * list, and TrackDrag converts it to the host's structures and reports the chosen effect. The
 * getters read the same list by position. The entries point to the caller's bytes, which must stay
 * alive until TrackDrag has copied them or the last GetData is done. CHfcDrag keeps only a shared
 * instance pointer and its reference count.
 */
#include "gui/HfcDrag.h"

#include "foundation/HfcSystem.h"
#include "gui/HfcBmp.h"
#include "gui/HfcMouse.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindow.h"
#include "gui/HfcSingleton.h"
#include "platform/Clipboard.h"

#include <cstring>
#include <map>

CHfcDrag* CHfcDrag::sm_pInstance = nullptr;
int CHfcDrag::sm_iRefCount = 0;

bool CHfcDrag::Initialize() {
  return HfcSingletonStart(sm_pInstance, sm_iRefCount, [] { return new CHfcDrag(); });
}

bool CHfcDrag::Uninitialize() { return HfcSingletonStop(sm_pInstance, sm_iRefCount); }

bool CHfcDrag::IsFormatAvailable(uint32_t type) { return platform::HasClipboardFlavor(type); }

CHfcDragFlavor::~CHfcDragFlavor() { Destroy(); }

// The list and the received flag are reset here, so AddData and SetReceived must come after this
// call to have a lasting effect.
bool CHfcDragFlavor::Create(int w, int h) {
  if (mCreated) return false;
  mItems.clear();
  mReceived = false;
  mImage = new CHfcOffscreenContext(w, h);
  mCreated = true;
  return true;
}

// The image is owned and deleted here, so a pointer from GetImage is invalid afterwards.
void CHfcDragFlavor::Destroy() {
  if (!mCreated) return;
  mItems.clear();
  delete mImage;
  mImage = nullptr;
  mCreated = false;
}

void CHfcDragFlavor::ClearData() { mItems.clear(); }

void CHfcDragFlavor::AddData(uint32_t type, const void* data, int size, int index) {
  // With three entries in the list, -1 becomes 3. A caller that mixes -1 with its own indices must
  // avoid numbers already in use, or the entries merge into one drag item.
  if (index == -1) index = GetCount();
  mItems.push_back({type, data, size, index, {}});
}

void CHfcDragFlavor::SetData(uint32_t type, const void* data, int size, int index) {
  // Clearing first also makes an index of -1 come out as 0.
  ClearData();
  AddData(type, data, size, index);
}

void CHfcDragFlavor::AddMacFSRef(const tagHfcFileRef* ref, int index) {
  if (index == -1) index = GetCount();
  // The null data pointer marks a real file reference: TrackDrag treats a 'FILE' entry with bytes
  // as plain data. The path is copied, and a null ref adds an entry with an empty path.
  mItems.push_back({kTypeFile, nullptr, 0, index, ref ? *ref : tagHfcFileRef{}});
}

// The single range check behind the getters. The pointer holds only until the list is next
// changed.
const CHfcDragFlavor::tagFlavorData* CHfcDragFlavor::Item(int i) const {
  return i >= 0 && i < GetCount() ? &mItems[static_cast<size_t>(i)] : nullptr;
}

bool CHfcDragFlavor::GetData(int i, void* dst, int len) const {
  const tagFlavorData* item = Item(i);
  if (!item) return false;
  // Never more than the item holds, whatever length the caller asks for.
  const int n = len < item->size ? len : item->size;
  // A negative len must not reach the cast, where it would become a huge size. True means that the
  // entry exists, even if nothing was copied.
  if (dst && item->data && n > 0) memcpy(dst, item->data, static_cast<size_t>(n));
  return true;
}

bool CHfcDragFlavor::GetMacFSRef(int i, tagHfcFileRef* ref) const {
  const tagFlavorData* item = Item(i);
  if (!item) return false;
  if (ref) *ref = item->file;
  return true;
}

int CHfcDragFlavor::GetDataSize(int i) const {
  const tagFlavorData* item = Item(i);
  return item ? item->size : 0;
}

uint32_t CHfcDragFlavor::GetType(int i) const {
  const tagFlavorData* item = Item(i);
  return item ? item->type : 0;
}

// 0 is also a valid index, so it does not show that i was outside the list.
int CHfcDragFlavor::GetIndex(int i) const {
  const tagFlavorData* item = Item(i);
  return item ? item->index : 0;
}

int CHfcDragFlavor::TrackDrag(int x, int y) {
  if (mReceived || !mCreated || mItems.empty()) return 0;
  // The drag leaves from the window of the press that started it.
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  CHfcWindow* window = mouse ? mouse->mPressWindow : nullptr;
  platform::IWindowHost* host = window ? window->GetNativeWindow() : nullptr;
  if (!host) {
    HfcDebugPrintf("Failed to NewDrag()\n");
    return 0;
  }
  platform::SHostDrag drag;
  tagHfcPoint pointer = {0, 0};
  mouse->GetPoint(&pointer);
  drag.x = pointer.x;
  drag.y = pointer.y;
  // Flavours with the same index are one drag item.
  std::map<int, std::vector<platform::SHostDragFlavor>> items;
  for (const tagFlavorData& item : mItems) {
    platform::SHostDragFlavor f;
    f.type = item.type;
    f.isFile = item.type == kTypeFile && !item.data;
    f.filePath = item.file.path;
    if (item.data && item.size > 0) {
      const auto* bytes = static_cast<const uint8_t*>(item.data);
      f.data.assign(bytes, bytes + item.size);
    }
    items[item.index].push_back(std::move(f));
  }
  for (auto& [index, flavours] : items) drag.items.push_back(std::move(flavours));
  platform::SImage image;
  CHfcBmp* bmp = mImage ? mImage->GetBmp() : nullptr;
  // The pixels stay locked until the host's TrackDrag returns, since the image only points to
  // them. Without a bitmap the drag goes ahead with an empty image.
  if (uint32_t* pixels = bmp ? bmp->LockPixels() : nullptr) {
    image = {pixels, bmp->GetWidth(), bmp->GetHeight(), bmp->GetRowBytes()};
  }
  const int32_t actions = host->TrackDrag(drag, image, x, y);
  if (image.pixels) bmp->UnlockPixels();
  host->SetCursor(0);
  // If several action bits are set, copy wins over move and move over link.
  if (actions & platform::kHostDropCopy) return kEffectCopy;
  if (actions & platform::kHostDropMove) return kEffectMove;
  if (actions & platform::kHostDropAlias) return kEffectLink;
  return kEffectNone;
}
