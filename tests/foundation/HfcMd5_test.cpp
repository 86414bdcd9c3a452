/*
 * Checks the MD5 digests of C strings against known values, both for ordinary texts and for
 * lengths where padding changes the number of blocks. Each text is hashed into 16 bytes and turned
 * into lowercase hex for comparison. A caller may also supply the four starting words in place of
 * the standard ones.
 */
#include "foundation/HfcMd5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Md5Text(const char* text, const void* initialState = nullptr) {
  uint8_t digest[16];
  // Sixteen bytes give 32 hex digits, plus the terminator.
  char hex[33];
  HfcMd5CalcFromCString(text, digest, initialState);
  HfcMd5ToCString(digest, hex);
  return hex;
}

TEST(HfcMd5, Rfc1321TestSuite) {
  struct Case { const char* text; const char* digest; };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Md5Text(c.text), c.digest) << '"' << c.text << '"';
}

// Lengths around the 56- and 64-byte limits where the padding needs a second block.
TEST(HfcMd5, PaddingBoundaries) {
  struct Case { size_t length; const char* digest; };
  // Padding adds one marker byte and an 8-byte length. 55 + 9 = 64 fits one block, while 56 + 9 =
  // 65 needs two; likewise 119 fills two blocks exactly and 120 needs a third.
  const Case cases[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"}, {56, "3b0c8ac703f828b04c6c197006d17218"},
      {63, "b06521f39153d618550606be297466d5"}, {64, "014842d480b571495a4a0363793f7367"},
      {65, "c743a45e0d2e6a95cb859adae0248435"}, {119, "8a7bd0732ed6a28ce75f6dabc90e1613"},
      {120, "5f61c0ccad4cac44c75ff505e1f1e537"}, {128, "e510683b3f5ffe4093d021808bc6ff70"},
  };
  for (const Case& c : cases) EXPECT_EQ(Md5Text(std::string(c.length, 'a').c_str()), c.digest) << c.length;
}

TEST(HfcMd5, InitialStateReplacesTheStandardValues) {
  const uint32_t standard[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
  // Passing the standard words explicitly must equal passing null, which shows how the words are
  // laid out for the caller.
  EXPECT_EQ(Md5Text("abc", standard), "900150983cd24fb0d6963f7d28e17f72");
  const uint32_t other[4] = {1, 2, 3, 4};
  EXPECT_NE(Md5Text("abc", other), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
