#pragma once
// The framework's process-wide services count every start: the first creates
// the instance, the last stop deletes it.

// Creates the instance with make() on the first start; true when one exists.
template <typename T, typename Make>
bool HfcSingletonStart(T*& instance, int& count, Make make) {
  if (count++ == 0) instance = make();
  return instance != nullptr;
}

// The stop that matches the first start deletes the instance; false when
// there was no start left to match.
template <typename T>
bool HfcSingletonStop(T*& instance, int& count) {
  if (count <= 0) return false;
  if (--count == 0) {
    delete instance;
    instance = nullptr;
  }
  return true;
}
