#pragma once
// The standalone program's idle-task queue: notifications from the audio and
// MIDI systems' threads reach the windows only through it. A task is a bare
// id, queued at most once; the main loop's tick takes them in order. The
// tick runs only when there is something for it: a task queued, or another
// piece of its work (the controllers' display changes) calls WakeIdleTick.

#include <cstdint>

enum : int32_t {
  kIdleTaskStop = 0,               // ends this tick's processing
  kIdleTaskDeviceChangedAlert = 2,
  kIdleTaskMidiChangedAlert = 3,
  kIdleTaskDeviceInfoErrorAlert = 4,
  kIdleTaskHardwareDevicesChanged = 6,
  kIdleTaskMidiDeviceChanged = 7,
  kIdleTaskClockSourceChanged = 8,
  kIdleTaskDeviceFormatChanged = 9,
};

// Any thread. An alert task (1-4) is not queued again while it runs; any id
// already queued is not queued twice. Wakes the tick.
void DemandIdleTask(int32_t id);

// Any thread: asks for a tick through the wake the program installs (none:
// nothing happens, as in tests that call the tick themselves).
void WakeIdleTick();
void SetIdleTickWake(void (*wake)());

// True while a task is queued.
bool IdleTasksPending();

// Main thread: takes the first queued id out; false when the queue is empty.
bool TakeIdleTask(int32_t* id);

// The id of the task that runs now, 0 when none; set around each task.
int32_t DoingIdleTaskID();
void SetDoingIdleTaskID(int32_t id);

// Empties the queue (start-up and tests).
void ClearIdleTasks();
