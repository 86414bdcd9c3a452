#pragma once
// A recorder of the start of a drag edit: point, time and value. It is
// blocked until End() has run once; Move does nothing.

#include <cstdint>

class CHfcControlEditEngineListener {
public:
  virtual ~CHfcControlEditEngineListener() = default;
};

class CHfcControlEditEngine {
public:
  explicit CHfcControlEditEngine(CHfcControlEditEngineListener* listener) : mListener(listener) {}

  // Records point, time and value while not blocked.
  void Begin(int x, int y, int, int value);
  void End() { mBlocked = false; }
  void Move(int, int, int) {}

  int GetStartValue() const { return mStartValue; }
  float GetStartFloatValue() const { return mStartFloatValue; }
  int GetStartX() const { return mStartX; }
  int GetStartY() const { return mStartY; }
  uint32_t GetStartTime() const { return mStartTime; }
  bool IsBlocked() const { return mBlocked; }
  CHfcControlEditEngineListener* GetListener() const { return mListener; }

private:
  CHfcControlEditEngineListener* mListener;
  int mStartValue = 0;
  float mStartFloatValue = 0.0f;
  int mStartX = 0;
  int mStartY = 0;
  uint32_t mStartTime = 0;
  bool mBlocked = true;
};
