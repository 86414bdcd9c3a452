// The program name through the program edit section: it is the record's
// first 24 bytes, never the oscillator part's.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/RemoteSynthLayout.h"
#include "platform/RunLoop.h"
#include "sections/ParamRows.h"
#include "sections/ProgEditPcmTable.h"
#include "sections/ProgEditSectionImpl.h"
#include "sections/ProgPlaySectionImpl.h"
#include "sections/RTCSectionImpl.h"
#include "tests/support/SectionOwner.h"

namespace {

TEST(ProgramName, TheEditSectionNamesTheRecordNotItsOscillators) {
  CSectionOwner host;
  Z52407CRTCSectionImpl rtc;
  Z52407CProgPlaySectionImpl play;
  Z52407CProgEditSectionImpl edit;
  // The three sections hold pointers to one another, so they are constructed first and then
  // introduced.
  rtc.Init(&host, &play, &edit, nullptr, nullptr, nullptr);
  play.Init(&host, &rtc, &edit, host.GetRawChunk());
  edit.Init(&host, &rtc, &play, host.GetRawChunk());
  uint8_t* program = host.Image() + Z52407::layout::kCurrentProgramOffset;
  std::memcpy(program, "My Program              ", 24);
  // A copy, not a view: it keeps the oscillator bytes from offset 640 as they were before the
  // puts, so later writes to the image cannot alter the expected value.
  const std::vector<uint8_t> oscillators(program + 640, program + 640 + PROGEDITPCM_SIZE);

  EXPECT_EQ(edit.GetParamS(kNameParamId).substr(0, 10), "My Program");
  edit.PutParamS(kNameParamId, "Renamed");
  // The shorter name is padded with 17 spaces to fill the 24-byte field, so nothing of "My
  // Program" remains behind it.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(program), 24), "Renamed                 ");
  EXPECT_EQ(std::vector<uint8_t>(program + 640, program + 640 + PROGEDITPCM_SIZE), oscillators);
  EXPECT_EQ(edit.GetOSCMode(), 0);

  // The oscillator section itself refuses the name.
  edit.GetOSC()->PutParamS(kNameParamId, "Broken");
  // The same copy still serves, since neither put may touch the oscillator part.
  EXPECT_EQ(std::vector<uint8_t>(program + 640, program + 640 + PROGEDITPCM_SIZE), oscillators);
}

}  // namespace
