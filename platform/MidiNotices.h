#pragma once
// The clients' procedures for changes of a MIDI system's endpoints. Kept and
// called under the system's own lock, so that a disposed client hears nothing
// once its disposal returns.

#include <map>
#include <utility>

#include "platform/Midi.h"

namespace platform {

class CMidiNotices {
public:
  void Set(MidiRef client, MidiNotifyProc proc, void* notifyRef) {
    if (proc == nullptr) {
      mProcs.erase(client);
    } else {
      mProcs[client] = {proc, notifyRef};
    }
  }
  void Forget(MidiRef client) { mProcs.erase(client); }
  void Notify() const {
    for (const auto& [client, notice] : mProcs) notice.first(notice.second);
  }

private:
  std::map<MidiRef, std::pair<MidiNotifyProc, void*>> mProcs;
};

}  // namespace platform
