#pragma once
// The editor's main window over a connected simulated instrument, and the
// instrument's MIDI shown in the editor as
// the plug-in shows it: every message the instrument plays reaches the main
// window's MIDI input on the main thread, which hands note-ons to the pages.

#include "editor/controls/UIFormManager.h"
#include "model/ISection.h"
#include "model/ISoundSection.h"
#include "tests/editor/main/MainModeFixture.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace modestest {

class ModesPageTest : public paneltest::MainModeTest {
protected:
  void SetUp() override {
    // The sub-pages are made from the compiled-in forms, as the plug-in makes them.
    ASSERT_TRUE(UIFormManager::Initialize());
    paneltest::MainModeTest::SetUp();
    ASSERT_TRUE(f.synth->AdviseMIDISink(&shown));
  }
  void TearDown() override {
    f.synth->UnadviseMIDISink(&shown);
    paneltest::MainModeTest::TearDown();
    UIFormManager::Uninitialize();
  }

  // The instrument plays a message; the editor has handled it once it
  // returns.
  void InstrumentPlays(const std::vector<uint8_t>& message) {
    const size_t before = f.recorder.Of("midi").size();
    f.instrument->PanelSend(message);
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return f.recorder.Of("midi").size() > before; }));
    platform::RunPending();
  }

  // The instrument's own panel changes a value of its current sound; the
  // editor's copy holds it once this returns, and its notices are handled.
  void PanelSets(eMode kind, int32_t id, int32_t value) {
    // A change to the value held would leave a message in flight.
    if (EditorValue(kind, id) == value) return;
    f.instrument->PanelParamChange(kind, id, value);
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return EditorValue(kind, id) == value; })) << std::hex << id;
    Tick();
  }

  // The editor's value of a parameter of a mode's edit buffer; -1 when no
  // section owns it.
  int32_t EditorValue(eMode mode, int32_t id) {
    Z52407::ISoundSection* buffer = f.synth->GetEditBuffer(mode);
    Z52407::ISection* owner = nullptr;
    if (!buffer || !buffer->FindSectionByPID(id, &owner) || !owner) return -1;
    return owner->GetParamI(id);
  }

  // The instrument's value, once every message sent so far has arrived.
  int32_t InstrumentValue(eMode kind, int32_t id) {
    f.FlushShortMessages();
    return f.instrument->ParamValue(kind, id).value_or(-1);
  }

private:
  // What the plug-in's MIDI routing does for the open editor, in short.
  class CShownMIDI : public Z52407::IRemoteSynthMIDISink {
  public:
    explicit CShownMIDI(Z52407BackgroundLayer* main) : mMain(main) {}
    void OnRemoteSynthMIDIIn(Z52407::IRemoteSynth*, const void* bytes, uint32_t count) override {
      uint8_t m[3] = {};
      std::memcpy(m, bytes, count < 3 ? count : 3);
      if (count >= 1 && m[0] >= 0x80 && m[0] < 0xF0) mMain->OnMidiIn(m[0], m[1], m[2]);
    }

  private:
    Z52407BackgroundLayer* mMain;
  };
  CShownMIDI shown{&main};
};

}  // namespace modestest
