#pragma once
// The standalone program's idle-task queue: notifications from the audio and
// MIDI systems' threads reach the windows only through it. A task is a bare
// id, queued at most once; the main loop's timer takes them in order.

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
// already queued is not queued twice.
void DemandIdleTask(int32_t id);

// Main thread: takes the first queued id out; false when the queue is empty.
bool TakeIdleTask(int32_t* id);

// The id of the task that runs now, 0 when none; set around each task.
int32_t DoingIdleTaskID();
void SetDoingIdleTaskID(int32_t id);

// Empties the queue (start-up and tests).
void ClearIdleTasks();
