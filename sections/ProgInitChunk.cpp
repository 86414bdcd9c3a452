#include "sections/InitChunkBuilder.h"
#include "sections/ParamRows.h"
#include "sections/ProgEditPcmTable.h"
#include "sections/ProgramTables.h"

#include <cstring>

namespace Z52407 {

namespace {

// The oscillator part first: where the play table shows the same bits, its
// defaults are the ones kept.
CHUNK_PROG BuildFactoryProgram() {
  CInitChunkBuilder b(layout::kProgramSize);
  b.Defaults(TABLEDESC_PROGEDITPCM, PROG_OSC_PART);
  b.Defaults(TABLEDESC_PROGPLAY);
  b.Text(TABLEDESC_PROGPLAY, kNameParamId, "INIT PROG");
  CHUNK_PROG program;
  std::memcpy(program.bytes, b.Record().data(), sizeof(program.bytes));
  return program;
}

}  // namespace

const CHUNK_PROG& INITCHUNK_PROG() {
  static const CHUNK_PROG program = BuildFactoryProgram();
  return program;
}

const uint8_t* INITCHUNK_PCMOSC() { return INITCHUNK_PROG().bytes + PROG_OSC_PART; }

}  // namespace Z52407
