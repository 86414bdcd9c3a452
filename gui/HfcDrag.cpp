#include "gui/HfcDrag.h"

#include "gui/HfcOffscreenContext.h"
#include "gui/HfcSingleton.h"

#include <cstring>

CHfcDrag* CHfcDrag::sm_pInstance = nullptr;
int CHfcDrag::sm_iRefCount = 0;

bool CHfcDrag::Initialize() {
  return HfcSingletonStart(sm_pInstance, sm_iRefCount, [] { return new CHfcDrag(); });
}

bool CHfcDrag::Uninitialize() { return HfcSingletonStop(sm_pInstance, sm_iRefCount); }

bool CHfcDrag::IsFormatAvailable(uint32_t) { return false; }

CHfcDragFlavor::~CHfcDragFlavor() { Destroy(); }

bool CHfcDragFlavor::Create(int w, int h) {
  if (mCreated) return false;
  mItems.clear();
  mReceived = false;
  mImage = new CHfcOffscreenContext(w, h);
  mCreated = true;
  return true;
}

void CHfcDragFlavor::Destroy() {
  if (!mCreated) return;
  mItems.clear();
  delete mImage;
  mImage = nullptr;
  mCreated = false;
}

void CHfcDragFlavor::ClearData() { mItems.clear(); }

void CHfcDragFlavor::AddData(uint32_t type, const void* data, int size, int index) {
  if (index == -1) index = GetCount();
  mItems.push_back({type, data, size, index, {}});
}

void CHfcDragFlavor::SetData(uint32_t type, const void* data, int size, int index) {
  ClearData();
  AddData(type, data, size, index);
}

void CHfcDragFlavor::AddMacFSRef(const tagHfcFileRef* ref, int index) {
  if (index == -1) index = GetCount();
  mItems.push_back({kTypeFile, nullptr, 0, index, ref ? *ref : tagHfcFileRef{}});
}

const CHfcDragFlavor::tagFlavorData* CHfcDragFlavor::Item(int i) const {
  return i >= 0 && i < GetCount() ? &mItems[static_cast<size_t>(i)] : nullptr;
}

bool CHfcDragFlavor::GetData(int i, void* dst, int len) const {
  const tagFlavorData* item = Item(i);
  if (!item) return false;
  // Never more than the item holds, whatever length the caller asks for.
  const int n = len < item->size ? len : item->size;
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

int CHfcDragFlavor::GetIndex(int i) const {
  const tagFlavorData* item = Item(i);
  return item ? item->index : 0;
}

int CHfcDragFlavor::TrackDrag(int, int) {
  if (mReceived || !mCreated || mItems.empty()) return 0;
  // No drag source on this platform yet: nothing is sent.
  return 0;
}
