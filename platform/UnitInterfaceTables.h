#pragma once
// The two tables of operations that the standalone program and the music unit
// it hosts exchange beyond the unit's own interface: the host's table lets the
// unit drive the hardware controllers' lights and displays, read the render
// load and change the controllers' channel; the unit's table lets the host
// announce controllers, deliver their events and run the unit's file
// commands and knob mode. Both are exchanged once, through the unit's
// interface-exchange property (IMusicUnit::SetInterfaceExchange), as a pointer
// to SInterfaceExchange.

#include "platform/Midi.h"

#include <cstdint>

class CONSTANT_velmorvstinterface1 {
public:
  // The host maps LED ids 0-44 through its table (others give LED 47), states
  // 0-3 (others give code 0), LCD ids 1-8 (others give index 8), colours & 7;
  // the meaning of each value on the controller is the unit's.
  enum LED_ID : int32_t { kLedIdFirst = 0, kLedIdLast = 44 };
  enum LED_STATE : int32_t { kLedStateFirst = 0, kLedStateLast = 3 };
  enum LCD_ID : int32_t { kLcdIdFirst = 1, kLcdIdLast = 8 };
  enum LCD_COLOR : int32_t { kLcdColourFirst = 0, kLcdColourLast = 7 };
  enum LED_Ht48_ID : int32_t { kLedHt48IdFirst = 0, kLedHt48IdLast = 255 };
};

class IVELMORHOST_velmorvstinterface1 {
public:
  virtual void SetLed_velmorvstinterface1(int32_t endpoint, CONSTANT_velmorvstinterface1::LED_ID id,
                                          CONSTANT_velmorvstinterface1::LED_STATE state, int32_t value) = 0;
  // Takes the first 8 bytes of text.
  virtual void SetLcd_velmorvstinterface1(int32_t endpoint, CONSTANT_velmorvstinterface1::LCD_ID id,
                                          CONSTANT_velmorvstinterface1::LCD_COLOR colour, unsigned char* text) = 0;
  virtual void SetLedHt48_velmorvstinterface1(int32_t endpoint, CONSTANT_velmorvstinterface1::LED_Ht48_ID id,
                                              CONSTANT_velmorvstinterface1::LED_STATE state, int32_t value) = 0;
  virtual void GetCpuCost_velmorvstinterface1(bool* processing, double* loadPercent, bool* third, double* fourth,
                                              bool* fifth) = 0;
  virtual void SetCombiMIDIChannel_velmorvstinterface1(int32_t channel) = 0;
  virtual ~IVELMORHOST_velmorvstinterface1() = default;
};

class IVELMORVST_velmorvstinterface1 {
public:
  using Endpoint = platform::MidiRef;
  virtual void GetCombiMIDIChannel_velmorvstinterface1(int32_t* channel) = 0;
  // kind 0 first kind, 2 second kind, 1 the Ht48zP controller.
  virtual void AttachController_velmorvstinterface1(int32_t kind, Endpoint source) = 0;
  virtual void DetachController_velmorvstinterface1(Endpoint source) = 0;
  virtual void OnControllerMessage03_velmorvstinterface1(Endpoint source, int32_t id, int32_t value) = 0;
  virtual void OnControllerMessage04_velmorvstinterface1(Endpoint source, int32_t byte, int32_t value) = 0;
  virtual void OnControllerMessage05_velmorvstinterface1(Endpoint source, int32_t index, int32_t flag,
                                                         int32_t value) = 0;
  virtual void OnControllerMessage07_velmorvstinterface1(Endpoint source, bool on, int32_t byte) = 0;
  virtual void OnControllerMessage08_velmorvstinterface1(Endpoint source, int32_t id, bool on) = 0;
  virtual void OnControllerMessage0B_velmorvstinterface1(Endpoint source, int32_t first, int32_t second) = 0;
  virtual void OnControllerMessage06_velmorvstinterface1(Endpoint source, bool on, int32_t byte) = 0;
  virtual void BankOpen_velmorvstinterface1() = 0;
  virtual void ReservedSlot11_velmorvstinterface1() = 0;
  virtual void BankSaveAs_velmorvstinterface1() = 0;
  virtual void PresetImport_velmorvstinterface1() = 0;
  virtual void PresetExport_velmorvstinterface1() = 0;
  virtual void SetKnobMode_velmorvstinterface1(int32_t mode) = 0;
};

// The record whose address the host hands to the unit (pointer-sized fields).
struct SInterfaceExchange {
  IVELMORHOST_velmorvstinterface1* host = nullptr;
  IVELMORVST_velmorvstinterface1* unit = nullptr;  // the unit writes its table here
  uintptr_t version = 0;
};
constexpr uint32_t kInterfaceExchangeVersion = 0x00010005;
