#pragma once
// What the plug-in shell tells about the program that hosts it. The shell
// implements it; sections that depend on the host take it at Init (null when
// there is no shell, and then they ask nothing).

class IPlugInHost {
public:
  virtual ~IPlugInHost() = default;
  // The product's own standalone host application.
  virtual bool IsHostStandalone() = 0;
  // A wrapper that offers the plug-in in another plug-in format.
  virtual bool IsHostAUWrapper() = 0;
  virtual bool IsHostRTASWrapper() = 0;
};
