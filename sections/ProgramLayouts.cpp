/*
 * Translates envelope and LFO settings from one kind's byte layout to another's, in place inside
 * the common part or an oscillator. Each setter passes Convert a table of runs saying where the
 * destination bytes come from; zero runs fill destination bytes for which the table names no
 * source.
 */
#include "sections/ProgramLayouts.h"

#include <cstring>
#include <initializer_list>

namespace Z52407 {

namespace {

// Destination bytes first..last take source bytes from `from` on; from -1
// writes zeros. A signed level below 0 becomes 0 where nonNegative is set.
struct SRun {
  int first;
  int last;
  int from;
  bool nonNegative = false;
};

// Neither end of a run is checked, so the tables must fit both layouts. For example, {12, 15, 13}
// fills destination bytes 12 to 15 from source bytes 13 to 16.
template <class D, class S>
void Convert(D& destination, const S& source, std::initializer_list<SRun> runs) {
  S s;  // a copy, so that source and destination may overlap
  std::memcpy(&s, &source, sizeof(S));
  for (const SRun& run : runs) {
    for (int d = run.first; d <= run.last; ++d) {
      uint8_t value = run.from < 0 ? 0 : s.bytes[run.from + (d - run.first)];
      if (run.nonNegative && static_cast<int8_t>(value) < 0) value = 0;
      destination.bytes[d] = value;
    }
  }
}

}  // namespace

void CHUNK_PROGCOMMON::SetPitchEG(const CHUNK_FILTEREG& s) {
  Convert(PitchEG(), s, {{0, 5, 4}, {6, 6, 11}, {7, 7, 12}, {8, 11, 0}, {12, 15, 13},
                         {16, 19, -1}, {20, 23, 17}, {24, 24, 32}, {25, 25, 33}});
}

void CHUNK_PROGCOMMON::SetPitchEG(const CHUNK_AMPEG& s) {
  Convert(PitchEG(), s, {{0, 5, 0}, {6, 6, 7}, {7, 7, -1}, {8, 11, 8}, {12, 15, 12},
                         {16, 19, -1}, {20, 23, 16}, {24, 24, 31}, {25, 25, 32}});
}

void CHUNK_PROGCOMMON::SetCommonLFO(const CHUNK_LFO& s) {
  Convert(CommonLFO(), s, {{0, 1, 8}, {4, 5, 12}, {8, 9, 16}, {12, 13, 20}, {16, 17, 0},
                           {19, 21, 3}, {22, 22, -1}});
}

namespace {

// Reverses the moves of SetCommonLFO, so the bytes mapped there survive a round trip, while bytes
// 2, 6, 7, 24 and 25 come back as zero.
void LFOFromCommonLFO(CHUNK_LFO& d, const CHUNK_COMMONLFO& s) {
  Convert(d, s, {{0, 1, 16}, {2, 2, -1}, {3, 5, 19}, {6, 7, -1}, {8, 9, 0}, {12, 13, 4},
                 {16, 17, 8}, {20, 21, 12}, {24, 25, -1}});
}

}  // namespace

void CHUNK_SINGLEPCMOSC::SetLFO1(const CHUNK_COMMONLFO& s) { LFOFromCommonLFO(LFO1(), s); }

void CHUNK_SINGLEPCMOSC::SetLFO2(const CHUNK_COMMONLFO& s) { LFOFromCommonLFO(LFO2(), s); }

void CHUNK_SINGLEPCMOSC::SetFilterEG(const CHUNK_AMPEG& s) {
  Convert(FilterEG(), s, {{0, 3, 8}, {4, 11, 0}, {12, 12, -1}, {13, 33, 12}});
}

void CHUNK_SINGLEPCMOSC::SetFilterEG(const CHUNK_PITCHEG& s) {
  Convert(FilterEG(), s, {{0, 3, 8}, {4, 9, 0}, {10, 10, -1}, {11, 11, 6}, {12, 12, 7},
                          {13, 20, 16}, {21, 31, -1}, {32, 32, 24}, {33, 33, 25}});
}

void CHUNK_SINGLEPCMOSC::SetAmpEG(const CHUNK_PITCHEG& s) {
  // Bytes 0, 2 and 4 are clamped because the source may hold negative levels: 0xF6, which is -10,
  // arrives as 0. Byte 25 keeps its old content.
  Convert(AmpEG(), s, {{0, 0, 0, true}, {1, 1, 1}, {2, 2, 2, true}, {3, 3, 3}, {4, 4, 4, true},
                       {5, 5, 5}, {6, 6, -1}, {7, 7, 6}, {8, 11, 8}, {12, 19, 16}, {20, 24, -1},
                       {26, 30, -1}, {31, 31, 24}, {32, 32, 25}});
}

void CHUNK_SINGLEPCMOSC::SetAmpEG(const CHUNK_FILTEREG& s) {
  Convert(AmpEG(), s, {{0, 7, 4}, {8, 11, 0}, {12, 24, 13}, {26, 32, 27}});
}

}  // namespace Z52407
