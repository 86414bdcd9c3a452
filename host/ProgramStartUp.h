#pragma once
// The standalone program from its start to its end, on the main thread.
//
// Start-up, in this order: the alerts' title; the settings window and the
// edit window; the auto-stop and knob-mode settings into the window; the
// audio system's device-list listener and the program's MIDI client; the
// editor's unit found and opened with the render path and the MIDI manager
// over it; the MIDI source lists and the audio devices into the window's
// popups; the unit's view in the edit window and the menu commands on both
// windows; the settings file; the window's settings applied (the settings
// window shown when they fail or need the user); the Play/Stop pair.

#include <cstdint>
#include <stdexcept>
#include <string>

// A start-up that cannot go on: the text shown (a key of the program's own
// texts) and a second line under it.
class CStartUpFailure : public std::runtime_error {
public:
  CStartUpFailure(const std::string& key, const std::string& detail)
      : std::runtime_error(detail.empty() ? key : key + ": " + detail), mKey(key), mDetail(detail) {}
  const std::string& Key() const { return mKey; }
  const std::string& Detail() const { return mDetail; }

private:
  std::string mKey;
  std::string mDetail;
};

// The text shown when no editor unit is installed where the program looks.
constexpr const char* kUnitNotFoundKey = "The plug-in pocketVERSAL.vst was not found";
// The text shown when the plug-in is live in another program.
constexpr const char* kInstrumentHeldKey = "Another program holds the instrument";
// The text shown when the plug-in's instance lock cannot be taken at all.
constexpr const char* kInstrumentLockFailedKey = "The plug-in cannot take the instrument";
// The text shown when the start fails otherwise.
constexpr const char* kStartFailedKey = "The program could not start";

// What the alert says under kInstrumentHeldKey: the program that holds the
// instrument ("name (process id)"; empty when unknown) and what to do.
std::string InstrumentHeldDetail(const std::string& holder);

// The start-up above; throws CStartUpFailure or any TQBException when a step
// fails (what was started stays for EndHostProgram).
void StartHostProgram();
// The idle tick (idle tasks, the controllers' changes), woken whenever one
// is queued and repeated every 1/60 s only while work is left, and the
// auto-stop's action; removed by EndHostProgram.
void StartIdleTimers();
// The exit (beforeExit), then the windows go. Safe after a failed start.
void EndHostProgram();

// The whole program: start-up, the main loop until the edit window closes
// or Quit, the exit. 0 after a normal end; 1 after a failed start-up, which
// is said on standard error and in an alert (on the display where there is
// one).
int32_t RunHostProgram();
