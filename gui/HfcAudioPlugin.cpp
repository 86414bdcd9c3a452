/*
 * Keeps a plug-in model's list of listeners and passes each change report on to them. The SetAuto,
 * PostSet and Idle methods store no value themselves; each wraps its arguments in a lambda and
 * hands it to Notify, which calls the matching callback on the registered listeners. The list is a
 * plain array of pointers with a count, changed by AddListener and RemoveListener.
 */
#include "gui/HfcAudioPlugin.h"

#include "foundation/HfcMemory.h"

#include <algorithm>

// Frees the pointer array alone. The listeners belong to their creators and must unregister, or
// outlive the model's last notification.
CHfcAudioPlugin::~CHfcAudioPlugin() { HfcMemFree(mListeners); }

bool CHfcAudioPlugin::AddListener(CHfcAudioPluginListener* listener) {
  // The array grows by one slot per call: with 8-byte pointers, the third listener asks for 24
  // bytes.
  const size_t bytes = sizeof(CHfcAudioPluginListener*) * static_cast<size_t>(mListenerCount + 1);
  auto** grown = static_cast<CHfcAudioPluginListener**>(mListeners ? HfcMemRealloc(mListeners, bytes)
                                                                    : HfcMemAlloc(bytes));
  // The member and the count change only after this test, so a failed call leaves the list's
  // pointer and count as they were.
  if (!grown) return false;
  mListeners = grown;
  mListeners[mListenerCount++] = listener;
  return true;
}

bool CHfcAudioPlugin::RemoveListener(CHfcAudioPluginListener* listener) {
  CHfcAudioPluginListener** end = mListeners + mListenerCount;
  CHfcAudioPluginListener** at = std::find(mListeners, end, listener);
  // With no array the range is empty and the search finds nothing.
  if (!mListeners || at == end) return false;
  // Closes the gap by moving later entries down one slot: removing B from A, B, C copies C into
  // slot 1 and leaves a count of 2. The block keeps its size until the next AddListener.
  std::copy(at + 1, end, at);
  --mListenerCount;
  return true;
}

template <typename Call>
void CHfcAudioPlugin::Notify(Call call) {
  // A listener that removes itself only moves the ones already called.
  for (int32_t i = mListenerCount - 1; i >= 0; --i) {
    // The array and count are read afresh on each round because a callback may change them. The
    // bound test skips slots that vanished when several entries were removed, and null entries are
    // passed over. A listener added during the pass lands above the index and is first called in
    // the next one.
    if (i < mListenerCount && mListeners[i]) call(mListeners[i]);
  }
}

// An override that replaces this method must call it to keep the listeners informed; the same
// holds for the other notifying methods below.
void CHfcAudioPlugin::SetParameterAutoFloat(int32_t type, int32_t index, float value, int32_t flags) {
  Notify([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginSetParameterAutoFloat(this, type, index, value, flags); });
}

void CHfcAudioPlugin::PostSetParameterFloat(int32_t type, int32_t index, float value, int32_t flags) {
  Notify([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginFloatValueChanged(this, type, index, value, flags); });
}

void CHfcAudioPlugin::SetParameterAutoInt(int32_t type, int32_t index, int32_t value, int32_t flags) {
  Notify([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginSetParameterAutoInt(this, type, index, value, flags); });
}

void CHfcAudioPlugin::PostSetParameterInt(int32_t type, int32_t index, int32_t value, int32_t flags) {
  Notify([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginIntValueChanged(this, type, index, value, flags); });
}

void CHfcAudioPlugin::SetParameterAutoPtr(int32_t type, int32_t index, void* value, int32_t flags) {
  Notify([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginSetParameterAutoPtr(this, type, index, value, flags); });
}

void CHfcAudioPlugin::PostSetParameterPtr(int32_t type, int32_t index, void* value, int32_t flags) {
  Notify([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginPtrValueChanged(this, type, index, value, flags); });
}

void CHfcAudioPlugin::PostSetProgramIndex(int32_t index) {
  Notify([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginProgramIndexChanged(this, index); });
}

// The pointer and size go to the listeners unchecked and uncopied, so the data must stay valid
// until the last callback returns.
void CHfcAudioPlugin::PostSetProgramData(void* data, int32_t size) {
  Notify([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginProgramDataSet(this, data, size); });
}

void CHfcAudioPlugin::PostSetProgramName(const char* name) {
  Notify([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginProgramNameChanged(this, name); });
}

void CHfcAudioPlugin::PostSetBankIndex(int32_t index) {
  Notify([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginBankIndexChanged(this, index); });
}

void CHfcAudioPlugin::PostSetBankData(void* data, int32_t size) {
  Notify([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginBankDataSet(this, data, size); });
}

void CHfcAudioPlugin::Idle() {
  Notify([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginIdle(this); });
}
