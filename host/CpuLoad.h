#pragma once
// The render load: how much of each buffer period the unit's render takes,
// averaged over about a thirtieth of a second, and the auto-stop that ends
// playback when it reaches the user's limit (checked every 0.1 s on the main
// loop).

#include <cstdint>

// Main thread (device binding): the averaging window. A rate of 0 takes no
// window (callers pass the nominal rate); no load is reported until a usable
// configuration. May run while the render thread measures: the ring is never
// freed or moved.
void CalcCPULoad_SetSampleRateAndBufferFrameSize(double sampleRate, uint32_t frames);
// Render thread, around each render: allocate nothing, lock nothing.
void CalcCPULoad_BeginProcess();
void CalcCPULoad_EndProcess();
// Main thread (start and stop of playback): the check's timer runs while
// processing.
void CalcCPULoad_SetIsProcessing(bool processing);
bool CalcCPULoad_GetIsProcessing();
// The load as a fraction of the buffer period; false (and 0) until N buffers
// were measured since the last start or configuration.
bool CalcCPULoad_GetCPULoad(float* load);
void CalcCPULoad_SetAutoStop(bool useAutoStop, int32_t percent);
// What the check calls when the load reaches the limit (the shell's stop).
void CalcCPULoad_SetStopAction(void (*stop)());
// The 0.1 s check: with auto-stop on and a load measured, a load whose
// percentage (rounded half up, so 99.5 counts as 100) reaches the limit calls
// the stop action.
void CalcCPULoad_IdleTimerProc();
