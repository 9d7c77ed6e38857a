// The stored forms of values: the 6-byte real, Windows-1252 text and the random sequence.
#include <gtest/gtest.h>

#include <cmath>

#include "base/cp1252.h"
#include "base/error.h"
#include "tools/random.h"
#include "tools/real48.h"

using namespace lwhirl;

// The first byte is the exponent with a bias of 129 and the top bit of the last byte is the sign;
// the mantissa's leading 1 is not stored. So 0.75 = 1.5 * 2^-1 has exponent 128 (0x80) and the
// half as 0x40 in the last byte. An exponent byte of 0 means zero.
TEST(Real48, KnownByteImages) {
  struct Case {
    double value;
    std::array<std::uint8_t, 6> bytes;
  };
  for (const Case& c : {Case{0.5, {0x80, 0, 0, 0, 0, 0}}, Case{1.0, {0x81, 0, 0, 0, 0, 0}},
                        Case{-1.0, {0x81, 0, 0, 0, 0, 0x80}}, Case{0.75, {0x80, 0, 0, 0, 0, 0x40}},
                        Case{0.0, {0, 0, 0, 0, 0, 0}}}) {
    EXPECT_EQ(Real48(c.value).bytes, c.bytes) << c.value;
    Real48 r;
    r.bytes = c.bytes;
    EXPECT_EQ(r.ToDouble(), c.value);
  }
}

TEST(Real48, PercentValuesRoundTripExactly) {
  // Documents hold the shadow opacity as percent / 100; each must come back as the same value.
  for (int percent = 0; percent <= 100; ++percent) {
    double v = percent / 100.0;
    double back = Real48(v).ToDouble();
    // 39 stored mantissa bits cannot hold every double, so the first conversion may round. What
    // must be exact is the second one: converting the value read back gives the same six bytes.
    EXPECT_NEAR(back, v, 1e-11) << percent;
    EXPECT_EQ(Real48(back), Real48(v));
  }
  EXPECT_EQ(Real48(1e300).bytes[0], 255);  // saturates instead of wrapping
  EXPECT_EQ(Real48(1e-300).ToDouble(), 0.0);
}

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  // Includes the five bytes to which Windows-1252 assigns no character; they must survive the
  // round trip too. Byte 0 is left out.
  for (int i = 1; i < 256; ++i) all += static_cast<char>(i);
  std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");  // the euro sign
  EXPECT_EQ(Cp1252ToUtf8("\xE9"), "\xC3\xA9");
}

TEST(Cp1252, UnrepresentableOrBrokenTextIsRefused) {
  EXPECT_THROW(Utf8ToCp1252("\xE2\x99\xA5"), Error);  // a heart has no Windows-1252 byte
  EXPECT_THROW(Utf8ToCp1252("\xC3"), Error);          // truncated sequence
  EXPECT_THROW(Utf8ToCp1252("\xC0\x80"), Error);      // overlong zero
  EXPECT_FALSE(TryUtf8ToCp1252("\xF0\x9F\x98\x80").has_value());
  try {
    Utf8ToCp1252("ab\xE2\x99\xA5");
  } catch (const Error& e) {
    // The message names the refused character by its code point: E2 99 A5 decodes to U+2665.
    EXPECT_NE(std::string(e.what()).find("U+2665"), std::string::npos);
  }
}

TEST(Random, DrawsFollowTheLinearCongruentialSequence) {
  // The seed is global and each draw advances it, so a test sets it before drawing.
  RandomSeed = 0;
  EXPECT_EQ(RandomReal(), 1.0 / 4294967296.0);  // seed 0 -> 1
  EXPECT_EQ(RandomSeed, 1u);
  // The step is seed * 134775813 + 1 modulo 2^32, here 134775814. A draw below n is the upper half
  // of seed * n: 134775814 * 1000 / 2^32 gives 31.
  std::uint32_t next = 1u * 134775813u + 1u;
  std::int32_t expected = static_cast<std::int32_t>((static_cast<std::uint64_t>(next) * 1000u) >> 32);
  EXPECT_EQ(RandomBelow(1000), expected);
  EXPECT_EQ(RandomSeed, next);
}

TEST(Random, SeedingRepeatsTheDraws) {
  RandomSeed = 12345;
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(RandomBelow(30));
  RandomSeed = 12345;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomBelow(30), first[i]);
  for (int v : first) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 30);
  }
  // An empty range yields 0 and is no error.
  EXPECT_EQ(RandomBelow(0), 0);
}
