#pragma once
// The texts that displays show for numbers: "%d" of an int, "%f" of a float.

#include <cstdio>

struct SHfcValueText {
  char text[64];
};

inline SHfcValueText HfcIntText(int v) {
  SHfcValueText t;
  std::snprintf(t.text, sizeof t.text, "%d", v);
  return t;
}

inline SHfcValueText HfcFloatText(float v) {
  SHfcValueText t;
  std::snprintf(t.text, sizeof t.text, "%f", static_cast<double>(v));
  return t;
}
