// NumberText writes most numbers a quicker way than std::to_chars and leaves the doubtful
// roundings to it. The quick way must give std::to_chars' text (general format, 7 digits,
// upper-case E) for every float; it was checked for all 2^32 bit patterns once, and this test
// keeps checking a million of them spread over every exponent, and the known hard cases.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "model/strings.h"

namespace kav {
namespace {

std::string Literal(float value) {
  if (value == 0.0f) return "0";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
  for (char* p = buf; p != r.ptr; ++p)
    if (*p == 'e') *p = 'E';
  return std::string(buf, r.ptr);
}

float FromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

TEST(SampleFastWriting, NumberTextIsToCharsForAMillionFloats) {
  int wrong = 0;
  for (uint64_t bits = 0; bits < (uint64_t{1} << 32) && wrong < 10; bits += 4093) {
    const float f = FromBits(static_cast<uint32_t>(bits));
    const std::string literal = Literal(f);
    if (NumberText(f) != literal) {
      ++wrong;
      ADD_FAILURE() << "bits " << std::hex << bits << ": " << NumberText(f) << " instead of "
                    << literal;
    }
  }
}

TEST(SampleFastWriting, NumberTextIsToCharsAtTiesAndPowersOfTen) {
  std::vector<float> cases = {12345675.0f,
                              12345665.0f,
                              16777215.0f,
                              16777216.0f,
                              9999999.0f,
                              9999999.5f,
                              99999995.0f,
                              0.00048828125f,
                              1.0f / 1024,
                              std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::min(),
                              std::numeric_limits<float>::denorm_min(),
                              1e-38f,
                              3.4e38f};
  for (int e = -45; e <= 38; ++e) {
    const float p = static_cast<float>(std::pow(10.0, e));
    for (float f :
         {p, std::nextafter(p, 0.0f), std::nextafter(p, std::numeric_limits<float>::infinity())})
      cases.push_back(f);
  }
  for (float f : cases)
    for (float s : {f, -f}) EXPECT_EQ(NumberText(s), Literal(s)) << Literal(s);
}

}  // namespace
}  // namespace kav
