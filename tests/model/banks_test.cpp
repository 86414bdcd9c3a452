// Views of sounds, banks and bank lists over memory someone else owns.

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "model/SoundViews.h"

namespace {

TEST(Sound, DefaultViewIsEmpty) {
  CSoundImpl sound;
  uint8_t byte = 0;
  EXPECT_EQ(sound.RawSize(), 0u);
  EXPECT_EQ(sound.GetName(), "");
  EXPECT_EQ(sound.RawGet(&byte, 0, 1), 0u);
  EXPECT_EQ(sound.RawPut(&byte, 0, 1), 0u);
}

// A byte of 0, 0x01 or 0x80 ends the name, while 0x7F is kept.
TEST(Sound, NameIsThePrintablePrefixOfAtMost24Bytes) {
  struct Case {
    std::string record;
    std::string name;
  };
  const Case cases[] = {
      {std::string("\0Piano", 6), ""},
      {"Grand Piano  \x01rest", "Grand Piano  "},  // trailing spaces belong to the name
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWX"},
      {"Pad\x80x", "Pad"},
      {"Pad\x7Fx", "Pad\x7Fx"},
      {"Short", "Short"},  // a record smaller than a name field
  };
  for (const Case& c : cases) {
    // The copy carries no zero at its end, so for Short only the record's size of 5 can stop the
    // name.
    std::vector<char> bytes(c.record.begin(), c.record.end());
    CSoundImpl sound;
    sound.Init(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(sound.GetName(), c.name);
  }
}

TEST(Sound, RawCopiesAreClampedToTheRecord) {
  uint8_t record[8];
  std::iota(record, record + 8, 1);
  CSoundImpl sound;
  sound.Init(record, 8);
  uint8_t out[10] = {};
  // One byte is left from offset 7 on, so a request for 10 gives 1; an offset equal to the size
  // gives 0.
  EXPECT_EQ(sound.RawGet(out, 7, 10), 1u);
  EXPECT_EQ(out[0], 8);
  EXPECT_EQ(sound.RawGet(out, 8, 10), 0u);
  EXPECT_EQ(sound.RawGet(out, 2, 3), 3u);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{3, 4, 5}));

  const uint8_t in[4] = {0xA, 0xB, 0xC, 0xD};
  EXPECT_EQ(sound.RawPut(in, 6, 4), 2u);
  EXPECT_EQ(record[6], 0xA);
  EXPECT_EQ(record[7], 0xB);
  EXPECT_EQ(sound.RawPut(in, 8, 4), 0u);
}

TEST(Bank, SlicesItsBytesAndAppendsOnEveryInit) {
  std::vector<uint8_t> data(100);
  CBankImpl bank;
  // 100 / 3 is 33 bytes for each sound, which Init returns; byte 99 belongs to none.
  EXPECT_EQ(bank.Init("Drumkits", 3, data.data(), 100), 33u);
  EXPECT_EQ(bank.GetName(), "Drumkits");
  ASSERT_EQ(bank.GetCount(), 3u);
  EXPECT_EQ(bank.GetAt(2)->RawSize(), 33u);
  EXPECT_EQ(bank.GetAt(3), nullptr);

  // A view shows the memory it points into: sound 1 starts at byte 33.
  data[33] = 'K';
  EXPECT_EQ(bank.GetAt(1)->GetName(), "K");

  // A count of 0 must be caught before the size is divided by it; nothing is added.
  EXPECT_EQ(bank.AddSounds(0, data.data(), 100), 0u);
  EXPECT_EQ(bank.GetCount(), 3u);
  // A null name gives an empty one and replaces Drumkits, while the two new sounds of 10 / 2 = 5
  // bytes go behind the first three, which keep their 33 bytes.
  EXPECT_EQ(bank.Init(nullptr, 2, data.data(), 10), 5u);
  EXPECT_EQ(bank.GetName(), "");
  EXPECT_EQ(bank.GetCount(), 5u);  // the first call's sounds stay
  EXPECT_EQ(bank.GetAt(0)->RawSize(), 33u);
  EXPECT_EQ(bank.GetAt(4)->RawSize(), 5u);
}

TEST(BankList, SlicesBanksWithTheirNamesInOrder) {
  std::vector<uint8_t> data(100);
  CBankListImpl list;
  // The names are one string with a zero between them. Each bank gets 100 / 3 = 33 bytes, and each
  // of its sounds 33 / 3 = 11.
  EXPECT_EQ(list.AddBanks(3, 3, "A\0B\0C", data.data(), 100), 33u);  // the last byte is no bank's
  ASSERT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(list.GetAt(3), nullptr);
  EXPECT_EQ(list.GetAt(0)->GetName(), "A");
  EXPECT_EQ(list.GetAt(2)->GetName(), "C");
  EXPECT_EQ(list.GetAt(2)->GetCount(), 3u);
  EXPECT_EQ(list.GetAt(2)->GetAt(0)->RawSize(), 11u);

  data[66 + 22] = 'z';  // third bank, third sound
  EXPECT_EQ(list.GetAt(2)->GetAt(2)->GetName(), "z");

  EXPECT_EQ(list.AddBanks(0, 3, "", data.data(), 100), 0u);
  // 64 bytes are fewer than the 128 sounds, yet the bank is added and its size returned.
  EXPECT_EQ(list.AddBanks(1, 128, "S", data.data(), 64), 64u);
  EXPECT_EQ(list.GetCount(), 4u);
  EXPECT_EQ(list.GetAt(3)->GetName(), "S");
}

}  // namespace
