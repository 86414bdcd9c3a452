#pragma once
// The framework's older keyboard path: a reference-counted singleton with one
// listener. Controls release it when pressed or destroyed; the plug-in's keys
// travel through each window's CHfcKeyFocus instead.

class CHfcKeyListener;

class CHfcKey {
public:
  static CHfcKey* sm_pInstance;
  static int sm_iRefCount;

  static bool Initialize();
  static bool Uninitialize();

  // Nothing when the listener already holds the focus; otherwise it and the
  // target (a window host) are stored and the listener is told it got it.
  void SetFocus(CHfcKeyListener* listener, void* target);
  // Does nothing: the focus ends with OnKeyLostFocus.
  void ReleaseFocus();
  CHfcKeyListener* GetListener() const { return mListener; }
  void* GetTarget() const { return mTarget; }

  // Passed to the listener; false without one.
  virtual bool OnKeyDown(int ch, int key);
  virtual bool OnKeyUp(int ch, int key);
  virtual bool OnKeyChar(int ch, int key);
  // Tells the listener it lost the focus and forgets listener and target.
  virtual void OnKeyLostFocus();

  virtual ~CHfcKey() = default;

protected:
  CHfcKey() = default;

private:
  CHfcKeyListener* mListener = nullptr;
  void* mTarget = nullptr;
};
