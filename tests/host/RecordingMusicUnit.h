/*
 * Plays the unit's side towards a host under test and keeps what arrives for the test to read
 * back. SetInterfaceExchange is the hinge: it takes the host's table and version out of the record
 * and, when it accepts, puts the address of its own table in. Calls through that table become text
 * lines in one list, MIDI events go to another, and each list has its own mutex, so a test may
 * read copies while other threads deliver. The host pointer, version and callbacks have no lock:
 * read them once the call that sets them has returned.
 */
#pragma once
// A music unit for the MIDI manager's tests: it records the MIDI events it
// gets, answers the interface exchange with a table that records every call
// (or refuses the exchange, or leaves its table out) and keeps the host's
// tempo callback.

#include "platform/MusicUnit.h"
#include "platform/UnitInterfaceTables.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

// Equality compares all four fields, so a test can hold a whole list against the events it
// expects.
struct SUnitEvent {
  uint32_t status, data1, data2, offset;
  bool operator==(const SUnitEvent&) const = default;
};

// The unit's table: each call as one line, e.g. "attach 0 17" or "03 17 8 -1".
class CRecordingUnitTable : public IVELMORVST_velmorvstinterface1 {
public:
  // Read without the lock, so set it before another thread can ask for the channel.
  int32_t combiChannelAnswer = 5;
  // Runs inside AttachController, after the call was recorded.
  std::function<void()> onAttach;

  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCalls;
  }

  void GetCombiMIDIChannel_velmorvstinterface1(int32_t* channel) override {
    Note("combi");
    *channel = combiChannelAnswer;
  }
  void AttachController_velmorvstinterface1(int32_t kind, Endpoint source) override {
    Note("attach " + std::to_string(kind) + " " + std::to_string(source));
    // Note has let go of the mutex by now, so the hook may read Calls() or call the table again;
    // under the lock either would deadlock, as std::mutex is not recursive.
    if (onAttach) onAttach();
  }
  void DetachController_velmorvstinterface1(Endpoint source) override { Note("detach " + std::to_string(source)); }
  void OnControllerMessage03_velmorvstinterface1(Endpoint s, int32_t id, int32_t value) override { Args("03", s, {id, value}); }
  void OnControllerMessage04_velmorvstinterface1(Endpoint s, int32_t b, int32_t v) override { Args("04", s, {b, v}); }
  void OnControllerMessage05_velmorvstinterface1(Endpoint s, int32_t i, int32_t f, int32_t v) override {
    Args("05", s, {i, f, v});
  }
  // A bool is written as 1 or 0 in the place it has in the call: source 17, on, 5 gives "07 17 1
  // 5", whereas 08 has its flag last.
  void OnControllerMessage07_velmorvstinterface1(Endpoint s, bool on, int32_t b) override { Args("07", s, {on, b}); }
  void OnControllerMessage08_velmorvstinterface1(Endpoint s, int32_t id, bool on) override { Args("08", s, {id, on}); }
  void OnControllerMessage0B_velmorvstinterface1(Endpoint s, int32_t a, int32_t b) override { Args("0B", s, {a, b}); }
  void OnControllerMessage06_velmorvstinterface1(Endpoint s, bool on, int32_t b) override { Args("06", s, {on, b}); }
  void BankOpen_velmorvstinterface1() override { Note("open"); }
  void ReservedSlot11_velmorvstinterface1() override { Note("reserved"); }
  void BankSaveAs_velmorvstinterface1() override { Note("svas"); }
  void PresetImport_velmorvstinterface1() override { Note("Impo"); }
  void PresetExport_velmorvstinterface1() override { Note("Expo"); }
  void SetKnobMode_velmorvstinterface1(int32_t mode) override { Note("knob " + std::to_string(mode)); }

private:
  void Note(const std::string& call) {
    std::lock_guard<std::mutex> lock(mMutex);
    mCalls.push_back(call);
  }
  // Builds the line before Note takes the lock, so calls from two threads give two whole lines in
  // some order, not a mixture.
  void Args(const char* name, Endpoint source, std::initializer_list<int32_t> args) {
    std::string line = std::string(name) + " " + std::to_string(source);
    for (int32_t a : args) line += " " + std::to_string(a);
    Note(line);
  }
  std::mutex mMutex;
  std::vector<std::string> mCalls;
};

class CFakeMusicUnit : public platform::IMusicUnit {
public:
  // LeaveEmpty answers success yet leaves the record's unit pointer as the caller set it; Refuse
  // answers an error and touches nothing in the record.
  enum class Exchange { Accept, Refuse, LeaveEmpty };
  explicit CFakeMusicUnit(Exchange exchange = Exchange::Accept) : mExchange(exchange) {}

  // Part of the unit itself: the pointer handed out in the exchange is good only while this object
  // lives.
  CRecordingUnitTable table;
  platform::SMusicUnitHostCallbacks callbacks;
  IVELMORHOST_velmorvstinterface1* host = nullptr;
  uintptr_t version = 0;

  std::vector<SUnitEvent> Events() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mEvents;
  }

  std::string Name() const override { return "fake"; }
  std::string Version() const override { return "1"; }
  platform::MusicUnitStatus Initialize() override { return 0; }
  platform::MusicUnitStatus Uninitialize() override { return 0; }
  platform::MusicUnitStatus GetMaximumFramesPerSlice(uint32_t* frames) override {
    *frames = 512;
    return 0;
  }
  platform::MusicUnitStatus SetMaximumFramesPerSlice(uint32_t) override { return 0; }
  platform::MusicUnitStatus SetOutputFormat(const platform::SAudioFormat&) override { return 0; }
  platform::MusicUnitStatus Render(uint32_t*, const platform::SAudioTimeStamp&, uint32_t, uint32_t,
                                   float* const*) override {
    return 0;
  }
  platform::MusicUnitStatus MidiEvent(uint32_t status, uint32_t data1, uint32_t data2, uint32_t offset) override {
    std::lock_guard<std::mutex> lock(mMutex);
    mEvents.push_back({status, data1, data2, offset});
    return 0;
  }
  platform::MusicUnitStatus SetHostCallbacks(const platform::SMusicUnitHostCallbacks& c) override {
    callbacks = c;
    return 0;
  }
  platform::MusicUnitStatus SetInterfaceExchange(void* record) override {
    // Leaves before the record is read, so host and version keep the values they had.
    if (mExchange == Exchange::Refuse) return platform::kMusicUnitErrNotSupported;
    auto* r = static_cast<SInterfaceExchange*>(record);
    host = r->host;
    version = r->version;
    if (mExchange == Exchange::Accept) r->unit = &table;
    return 0;
  }
  platform::MusicUnitStatus GetViewSize(int32_t*, int32_t*) override { return platform::kMusicUnitErrNotSupported; }
  platform::MusicUnitStatus OpenView(uintptr_t) override { return platform::kMusicUnitErrNotSupported; }
  bool IdleView() override { return false; }
  void CloseView() override {}

private:
  Exchange mExchange;
  std::mutex mMutex;
  std::vector<SUnitEvent> mEvents;
};

}  // namespace testsupport
