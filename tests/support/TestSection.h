#pragma once
// A section over a small test record, for tests and benchmarks of the section
// template. Its table has a layout entry, integer fields of several storage
// rules, an enumeration, a text field, the three effect-bus classes and a value
// that lives outside the record. Like a real section class it adjusts
// descriptors in its own preparation: id kDisabled gets flag 0x1 and id
// kReadOnly flag 0x2.

#include <cstdint>

#include "model/ISection.h"
#include "model/SectionImplBaseT.h"

class TestSection : public CSectionImplBaseT<TestSection, Z52407::ISection> {
public:
  // Table-relative ids.
  enum : int32_t {
    kCaption = 0,    // label: no parameter
    kLevel = 1,      // unsigned 8 bits, bits 0-6 of byte 0, 0..100, "%03.0f,v"
    kPan = 2,        // signed 8 bits, byte 1, -64..63, "%+03.0f,v"
    kTime = 3,       // unsigned 16 bits big-endian, bytes 2-3, 0..1000
    kDepth = 4,      // unsigned 16 bits little-endian, bytes 4-5, bits 4-11, 0..255
    kSpeed = 5,      // enumeration Off/Slow/Fast stored as 0/2/5, bits 0-3 of byte 6
    kName = 6,       // 24-character text, bytes 8-31
    kDisabled = 7,   // byte 32, 0..127, disabled by the section
    kReadOnly = 8,   // byte 33, 0..127, read-only by the section
    kBus1 = 9,       // L/R, Off; bus class 1 (byte 34)
    kBus2 = 10,      // L/R, IFX1-5, Off; bus class 2 (byte 35)
    kBus3 = 11,      // L/R, IFX1-5, DKit, Off; bus class 3 (byte 36)
    kOutside = 12,   // byte 37, flag 0x10 (kept outside the record), default 42
  };
  static constexpr uint32_t kRecordSize = 64;
  static const TABLEDESC kTable;

  void Init(IHostProxy* host, void* record, const void* initImage = nullptr,
            int32_t idBase = 0, eMode mode = eModeProgEdit) {
    BindSection(host, kTable, mode, idBase, record, kRecordSize, initImage);
  }

  bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const;
};
