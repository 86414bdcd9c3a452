#include "plugin/Z5X47VstEditor.h"

#include <algorithm>
#include <cstring>

#include "editor/main/InertNoticeLayer.h"
#include "editor/main/Z52407BackgroundLayer.h"
#include "foundation/HfcSystem.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrag.h"
#include "model/XEUtils.h"
#include "platform/AudioEffectX.h"
#include "platform/RunLoop.h"

namespace {

// Room for a product string from the effect or the host, with one zero more
// than either may write.
constexpr size_t kProductBytes = platform::vst2::kVendorStringBytes + 1;

// The product string that AudioEffectX's query leaves in a zeroed buffer,
// cut where the buffer ends; empty when the query has no answer.
template <class Query>
bool ReadProduct(Query query, char (&text)[kProductBytes]) {
  std::memset(text, 0, sizeof text);
  const bool answered = query(text);
  text[sizeof text - 1] = 0;
  return answered;
}

}  // namespace

Z5X47VstEditor::Z5X47VstEditor(AudioEffect* effect, Z52407::IRemoteSynth* synth)
    : CHfcVstEditor(effect), mEffect(effect), mSynth(synth), mLastIdleTime(HfcGetSystemTimeMs()) {}

Z5X47VstEditor::~Z5X47VstEditor() {
  // A host that deletes the effect with the editor open: the window's layers
  // go while this object is still whole.
  CloseNow();
  if (mInitialized) Uninitialize();
}

bool Z5X47VstEditor::Initialize() {
  {
    // The message thread may be at work on the window's services meanwhile.
    platform::CLoopLock lock;
    CHfcDrag::Initialize();
    SetUpdateMethod(kUpdateList);
    long width = 0, height = 0;
    GetDefaultWindowSize(&width, &height);
    SetEditorRect(static_cast<int>(width), static_cast<int>(height));
    {
      CHfcCriticalSectionLock guard(mMidiFifoGuard);
      mMidiFifo = std::make_unique<CMidiFifo>(kMidiRingSize);
    }
    if (mSynth) {
      mSynth->AdviseSink(this);
      mSynth->AdviseMIDISink(this);
    }
    mInitialized = true;
  }
  // The host is asked outside the loop's lock: it may call back.
  if (mEffect) mEffect->setEditor(this);
  auto* effectX = dynamic_cast<AudioEffectX*>(mEffect);
  char product[kProductBytes];
  if (effectX && ReadProduct([&](char* text) { return effectX->getProductString(text); }, product)) {
    XEUtils::mProductName = product;
  }
  char host[kProductBytes];
  if (effectX && ReadProduct([&](char* text) { return effectX->getHostProductString(text); }, host)) {
    // The RTAS wrapper names itself after the effect and drives the editor
    // by its idle calls; every other host gets the editor's own timer.
    SetUseOwnIdleTimer(std::strcmp(host, (std::string(product) + "RTAS").c_str()) != 0);
  }
  return true;
}

bool Z5X47VstEditor::Uninitialize() {
  if (mSynth) {
    mSynth->UnadviseMIDISink(this);
    mSynth->UnadviseSink(this);
  }
  {
    CHfcCriticalSectionLock guard(mMidiFifoGuard);
    mMidiFifo.reset();
  }
  mInitialized = false;
  return CHfcDrag::Uninitialize();
}

void Z5X47VstEditor::GetDefaultWindowSize(long* width, long* height) {
  // The picture itself is decoded when the editor first opens.
  int w = 0, h = 0;
  BackgroundLayer::GetBaseImageSize(&w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

bool Z5X47VstEditor::MidiIn(unsigned char status, unsigned char data1, unsigned char data2) {
  CHfcCriticalSectionLock guard(mMidiFifoGuard);
  if (!mMidiFifo || !mMidiFifo->Push(status, data1, data2, 0)) return false;
  // The panel shows it at the next tick, which a resting timer brings at once.
  WakeIdle();
  return true;
}

void Z5X47VstEditor::OnRemoteSynthMIDIIn(Z52407::IRemoteSynth*, const void*, uint32_t) { WakeIdle(); }

uint32_t Z5X47VstEditor::PendingMidi() {
  CHfcCriticalSectionLock guard(mMidiFifoGuard);
  return mMidiFifo ? mMidiFifo->Count() : 0;
}

bool Z5X47VstEditor::AddParamListener(CParamListener* listener) {
  if (!listener) return false;
  mParamListeners.push_back(listener);
  return true;
}

void Z5X47VstEditor::RemoveParamListener(CParamListener* listener) {
  const auto it = std::find(mParamListeners.begin(), mParamListeners.end(), listener);
  if (listener && it != mParamListeners.end()) mParamListeners.erase(it);
}

void Z5X47VstEditor::MarkParamChanged(int index) {
  if (index >= 0 && index < kReportedParams) mParamChanged[index] = true;
}

void Z5X47VstEditor::ReportParam(int index) {
  const float value = mEffect ? mEffect->getParameter(index) : 0.0f;
  for (CParamListener* listener : mParamListeners) listener->OnSetParameter(index, value);
}

void Z5X47VstEditor::DoUpdate() {
  if (mAllParamsChanged) {
    mAllParamsChanged = false;
    std::fill(std::begin(mParamChanged), std::end(mParamChanged), false);
    for (int i = 0; i < kReportedParams; ++i) ReportParam(i);
    return;
  }
  for (int i = 0; i < kReportedParams; ++i) {
    if (!mParamChanged[i]) continue;
    mParamChanged[i] = false;
    ReportParam(i);
  }
}

int32_t Z5X47VstEditor::setKnobMode(int32_t) { return 0; }

bool Z5X47VstEditor::OnCreate() {
  if (!CHfcVstEditor::OnCreate()) return false;
  CHfcBmp* base = BackgroundLayer::GetBaseImage();
  Z52407BackgroundLayer* main = MakeMainLayer();
  if (!base || !main->Create(this)) {
    // Without its main layer the editor shows nothing: the host hears so,
    // and nothing half-made waits for the close.
    main->Destroy();
    delete main;
    return false;
  }
  mMainLayer = main;
  const tagHfcRect whole = {0, 0, base->GetWidth(), base->GetHeight()};
  AddUpdateRect(&whole);
  AddParamListener(mMainLayer);
  mMainLayer->Show(false);
  mMainLayer->mNeedRefresh = true;
  UpdateInertNotice();
  return true;
}

void Z5X47VstEditor::UpdateInertNotice() {
  const std::string text = mInertNotice ? mInertNotice() : std::string();
  if (mMainLayer) mMainLayer->ShowExchanges(text.empty());
  if (text.empty()) {
    if (!mInertLayer) return;
    CloseInertNotice();
    // The panel shows again whole.
    if (mMainLayer) {
      const tagHfcRect whole = {0, 0, mMainLayer->GetWidth(), mMainLayer->GetHeight()};
      AddUpdateRect(&whole);
      mMainLayer->mNeedRefresh = true;
    }
    return;
  }
  if (!mInertLayer && mMainLayer) {
    mInertLayer = new InertNoticeLayer();
    if (!mInertLayer->Create(0, 0, mMainLayer->GetWidth(), mMainLayer->GetHeight(), this)) {
      CloseInertNotice();
      return;
    }
    mInertLayer->Show(true);
  }
  if (mInertLayer) mInertLayer->Report(text);
}

void Z5X47VstEditor::CloseInertNotice() {
  if (!mInertLayer) return;
  mInertLayer->Destroy();
  delete mInertLayer;
  mInertLayer = nullptr;
}

Z52407BackgroundLayer* Z5X47VstEditor::MakeMainLayer() { return new Z52407BackgroundLayer(mEffect, mSynth); }

bool Z5X47VstEditor::OnDestroy() {
  CloseInertNotice();
  if (mMainLayer) {
    RemoveParamListener(mMainLayer);
    // The main layer closes its browser and About box before its own data
    // goes, and leaves the window as it is destroyed: destroyed once.
    mMainLayer->Destroy();
    delete mMainLayer;
    mMainLayer = nullptr;
  }
  // Layers the main layer did not own that are still in the window.
  while (GetLayerCount() > 0) {
    CHfcWindowLayer* layer = GetLayerByIndex(0);
    RemoveLayer(layer, false);
    layer->Destroy();
    delete layer;
  }
  RemoveAllLayers(false);
  return CHfcVstEditor::OnDestroy();
}

void Z5X47VstEditor::OnIdle() {
  // The entries there at the start of the tick, copied out under the guard;
  // the main window sees them without it, so no pusher waits for the panel.
  tagMidiData pending[kMidiRingSize];
  uint32_t count = 0;
  {
    CHfcCriticalSectionLock guard(mMidiFifoGuard);
    if (mMidiFifo) {
      const uint32_t n = std::min(mMidiFifo->Count(), kMidiRingSize);
      while (count < n && mMidiFifo->Pop(&pending[count])) ++count;
    }
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (mMainLayer) mMainLayer->OnMidiIn(pending[i].status, pending[i].data1, pending[i].data2);
  }
  DoUpdate();
  UpdateInertNotice();
  const uint32_t now = HfcGetSystemTimeMs();
  const uint32_t elapsed = now - mLastIdleTime;
  for (int i = 0; i < GetLayerCount(); ++i) {
    auto* layer = dynamic_cast<XELayerBase*>(GetLayerByIndex(i));
    if (layer && layer->IsVisible()) layer->Idle(elapsed);
  }
  mLastIdleTime = now;
  FlushUpdateRect();
}
