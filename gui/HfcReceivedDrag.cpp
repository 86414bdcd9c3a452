#include "gui/HfcReceivedDrag.h"

#include "platform/RunLoop.h"

CHfcReceivedDrag::~CHfcReceivedDrag() {
  if (mDeferred) platform::CancelDeferred(mDeferred);
}

CHfcDragFlavor* CHfcReceivedDrag::Enter(const platform::SHostDrag& drag) {
  Release();
  // Every flavour of every item in order, each as its own drag item.
  mFlavor = std::make_unique<CHfcDragFlavor>();
  mFlavor->Create(32, 32);
  mFlavor->SetReceived(true);
  int index = 0;
  for (const auto& item : drag.items) {
    for (const platform::SHostDragFlavor& f : item) {
      if (f.isFile) {
        const tagHfcFileRef ref = {f.filePath};
        mFlavor->AddMacFSRef(&ref, index++);
        continue;
      }
      // A moved buffer keeps its bytes where they are.
      mBuffers.push_back(f.data);
      mFlavor->AddData(f.type, mBuffers.back().data(), static_cast<int>(mBuffers.back().size()), index++);
    }
  }
  return mFlavor.get();
}

CHfcDragFlavor* CHfcReceivedDrag::Current(const platform::SHostDrag& drag) {
  if (mDeferred) platform::CancelDeferred(mDeferred);
  mDeferred = 0;
  return mFlavor ? mFlavor.get() : Enter(drag);
}

void CHfcReceivedDrag::ReleaseSoon() {
  if (!mFlavor || mDeferred) return;
  // A drag that enters first releases the set itself, and this with it.
  mDeferred = platform::DeferUntilNoHandlerRuns([this] {
    mDeferred = 0;
    Release();
  });
}

void CHfcReceivedDrag::Release() {
  if (mDeferred) platform::CancelDeferred(mDeferred);
  mDeferred = 0;
  mFlavor.reset();
  mBuffers.clear();
}
