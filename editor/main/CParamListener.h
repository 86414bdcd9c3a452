#pragma once
// Receives the host's parameter values through the editor object.

class CParamListener {
public:
  virtual ~CParamListener() = default;
  virtual void OnSetParameter(long index, float value) = 0;
};
