#pragma once
// The music unit the standalone program hosts: our plug-in's shared object,
// found and opened as a music device with a render function, MIDI input, a
// view for a window of the program's, and the private exchange of interface
// tables. Statuses are 0 on success, a negative code otherwise.

#include "platform/AudioFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using MusicUnitStatus = int32_t;
constexpr MusicUnitStatus kMusicUnitOk = 0;
constexpr MusicUnitStatus kMusicUnitErrNotSupported = -1;  // the unit does not know the property or call
constexpr MusicUnitStatus kMusicUnitErrFailed = -2;        // the unit refused or failed

// What identifies the editor's unit: a music device of this subtype and maker.
struct SMusicUnitDescription {
  uint32_t type = 0;
  uint32_t subType = 0;
  uint32_t manufacturer = 0;
};

struct SMusicUnitFound {
  std::string name;  // the unit's name as it reports it
  std::string path;  // the shared object
  SMusicUnitDescription description;
};

// The unit may call this while it renders, on the render thread.
struct SMusicUnitHostCallbacks {
  void* userData = nullptr;
  int32_t (*beatAndTempo)(void* userData, double* currentBeat, double* currentTempo) = nullptr;
};

class IMusicUnit {
public:
  // Asks the unit to take the instrument for this program now: true when it
  // holds it (a unit that knows no such call does). False when another
  // program holds it, named in *holder ("name (process id)", empty when
  // unknown), *why empty; or when the unit cannot take it at all, *why
  // saying why.
  virtual bool TakeInstrument(std::string* holder, std::string* why) {
    (void)holder;
    (void)why;
    return true;
  }

  // Closing the unit: its view first, then the unit.
  virtual ~IMusicUnit() = default;

  virtual std::string Name() const = 0;
  virtual std::string Version() const = 0;

  virtual MusicUnitStatus Initialize() = 0;
  virtual MusicUnitStatus Uninitialize() = 0;
  virtual MusicUnitStatus GetMaximumFramesPerSlice(uint32_t* frames) = 0;
  virtual MusicUnitStatus SetMaximumFramesPerSlice(uint32_t frames) = 0;
  // Only the render format (RenderFormat in platform/AudioFormat.h) is taken.
  virtual MusicUnitStatus SetOutputFormat(const SAudioFormat& format) = 0;

  // Render thread: allocates nothing, takes no lock another thread holds.
  // Fills channels[0] (left) and channels[1] (right) with frames samples.
  virtual MusicUnitStatus Render(uint32_t* actionFlags, const SAudioTimeStamp& time, uint32_t bus, uint32_t frames,
                                 float* const* channels) = 0;
  // MIDI receive thread: one event for the next render cycle, at that offset
  // into it. A lone F0 or F7 is dropped.
  virtual MusicUnitStatus MidiEvent(uint32_t status, uint32_t data1, uint32_t data2, uint32_t sampleOffset) = 0;

  virtual MusicUnitStatus SetHostCallbacks(const SMusicUnitHostCallbacks& callbacks) = 0;
  // The private property: record is the address of an SInterfaceExchange
  // (platform/UnitInterfaceTables.h), into which the unit writes its table.
  virtual MusicUnitStatus SetInterfaceExchange(void* record) = 0;

  // The view: its size, then opened into a window of the program's (an X11
  // window id), idled from the program's main loop (with the unit's own idle
  // step: its hardware controllers' displays), closed before the window.
  // IdleView answers true while the unit wants its idle calls often (its
  // controllers follow the plug-in's state), false when a slow pace will do.
  virtual MusicUnitStatus GetViewSize(int32_t* width, int32_t* height) = 0;
  virtual MusicUnitStatus OpenView(uintptr_t parentWindow) = 0;
  virtual bool IdleView() = 0;
  virtual void CloseView() = 0;
};

// The first unit matching the description (none or one), in search order:
// the folder beside the program, then each folder of VST_PATH, ~/.vst,
// /usr/lib/vst.
std::vector<SMusicUnitFound> FindMusicUnits(const SMusicUnitDescription& description);
// Opens a found unit; null with a reason in *error when it cannot.
std::unique_ptr<IMusicUnit> OpenMusicUnit(const SMusicUnitFound& found, std::string* error);

}  // namespace platform
