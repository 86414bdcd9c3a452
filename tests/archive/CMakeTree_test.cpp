/*
 * Feeds frequency tables to CTavoArchiver::makeTree and checks the code lengths and codes it fills
 * in. The parameterized test takes tables with at least two occurring symbols and checks
 * properties of the code instead of exact bits, so ties may be broken either way. A separate test
 * covers tables with no symbol or just one, where the result stays below n and the lengths come
 * back as zeros.
 */
#include "archive/CTavoArchiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TreeCase {
  const char* name;
  std::vector<uint16_t> freq;
};

// The list starts with two entries, so n below 2 still gives two. The 24th number, 46,368, is the
// last that fits in 16 bits; the 25th, 75,025, would wrap.
std::vector<uint16_t> Fibonacci(int n) {
  std::vector<uint16_t> f = {1, 1};
  while (static_cast<int>(f.size()) < n) f.push_back(static_cast<uint16_t>(f[f.size() - 1] + f[f.size() - 2]));
  return f;
}

std::vector<uint16_t> Pattern(int n, uint16_t (*value)(int)) {
  std::vector<uint16_t> f(n);
  for (int i = 0; i < n; ++i) f[i] = value(i);
  return f;
}

// Highest bit first with leading zeros kept: Bits(1, 3) is "001", so prefixes can be compared as
// text.
std::string Bits(uint16_t code, int length) {
  std::string s;
  for (int i = length - 1; i >= 0; --i) s += ((code >> i) & 1) ? '1' : '0';
  return s;
}

class CMakeTreeCodes : public testing::TestWithParam<TreeCase> {};

// Whatever the frequencies: lengths of 1..16 bits exactly for the symbols
// that occur, a complete prefix code, and no rarer symbol with a shorter code.
TEST_P(CMakeTreeCodes, AreCompleteLimitedPrefixCodes) {
  const std::vector<uint16_t>& freq = GetParam().freq;
  const int n = static_cast<int>(freq.size());
  // The filler 99 makes a length that makeTree leaves unwritten fail the checks below.
  std::vector<uint8_t> len(n, 99);
  std::vector<uint16_t> code(n);
  EXPECT_GE(CTavoArchiver::makeTree(n, freq.data(), len.data(), code.data()), n);
  uint32_t kraft = 0;
  std::vector<std::string> codes;
  for (int i = 0; i < n; ++i) {
    if (freq[i] == 0) {
      EXPECT_EQ(len[i], 0) << i;
      continue;
    }
    ASSERT_GE(len[i], 1) << i;
    ASSERT_LE(len[i], 16) << i;
    // A code of length L covers 2^(16 - L) of the 65,536 patterns of 16 bits. Two codes of length
    // 1 add 32,768 each and fill the space exactly.
    kraft += 1u << (16 - len[i]);
    codes.push_back(Bits(code[i], len[i]));
    for (int j = 0; j < n; ++j) {
      if (freq[j] != 0 && freq[j] < freq[i]) {
        EXPECT_LE(len[i], len[j]) << i << " vs " << j;
      }
    }
  }
  EXPECT_EQ(kraft, 1u << 16);
  for (const std::string& a : codes) {
    for (const std::string& b : codes) {
      if (&a != &b) {
        EXPECT_NE(b.rfind(a, 0), 0u) << a << " is a prefix of " << b;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frequencies, CMakeTreeCodes,
    testing::Values(TreeCase{"TwoSymbols", {0, 5, 0, 1}},
                    TreeCase{"Fibonacci", Fibonacci(24)},  // unlimited, the rarest would need 23 bits
                    TreeCase{"PowersOfTwo", Pattern(16, [](int i) { return static_cast<uint16_t>(1u << i); })},
                    TreeCase{"AllEqual", Pattern(510, [](int) { return uint16_t{3}; })},
                    TreeCase{"Sparse", Pattern(510, [](int i) { return static_cast<uint16_t>(i % 7 == 0 ? 1 + i % 13 : 0); })},
                    TreeCase{"SkewedLarge", Pattern(510, [](int i) { return static_cast<uint16_t>(i < 3 ? 20000 : 1); })}),
    [](const testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

TEST(CMakeTree, FewerThanTwoSymbolsGiveNoCode) {
  std::vector<uint16_t> freq(14, 0);
  std::vector<uint8_t> len(14, 9);
  std::vector<uint16_t> code(14, 9);
  EXPECT_EQ(CTavoArchiver::makeTree(14, freq.data(), len.data(), code.data()), 0);
  EXPECT_EQ(len, std::vector<uint8_t>(14, 0));
  // With a single symbol the result is its index, here 7, which being below 14 differs from that
  // of a built tree.
  freq[7] = 40;
  EXPECT_EQ(CTavoArchiver::makeTree(14, freq.data(), len.data(), code.data()), 7);
  EXPECT_EQ(len, std::vector<uint8_t>(14, 0));
}

}  // namespace
