/*
 * Snapshots a drag's start, which the getters return until the next unblocked Begin overwrites it.
 */
#include "gui/controls/HfcControlEditEngine.h"

#include "foundation/HfcSystem.h"

void CHfcControlEditEngine::Begin(int x, int y, int, int value) {
  if (mBlocked) return;
  mStartX = x;
  mStartY = y;
  mStartTime = HfcGetSystemTimeMs();
  mStartValue = value;
  mStartFloatValue = static_cast<float>(value);
}
