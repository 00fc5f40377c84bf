// The scanner of the reader's fast way keeps, for every number, the float that its earlier form
// gave: that form divided by the power of ten, the scanner now multiplies where that gives the
// same float. The earlier form is kept here, whole, as the yardstick; both read millions of
// random numbers and must agree bit for bit, in value and in where they stop.
#include "model/line_scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "model/strings.h"

namespace kav {
namespace {

// The scanner as it was before the multiplication and before face indices could take the
// eight-byte way.
struct EarlierScan {
  const char* p;
  const char* end;

  bool Eat(char c) {
    if (p < end && *p == c) {
      ++p;
      return true;
    }
    return false;
  }

  int Digits(uint64_t& value, int most) {
    int count = 0;
    while (end - p >= 8 && count + 8 <= most) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      const uint64_t x = word - 0x3030303030303030u;
      const uint64_t other = (x | (x + 0x7676767676767676u)) & 0x8080808080808080u;
      const int k = other ? std::countr_zero(other) / 8 : 8;
      if (k == 0) return count;
      uint64_t d = k == 8 ? x : x << (8 * (8 - k));
      d = d * 10 + (d >> 8);
      d = ((d & 0x000000FF000000FFu) * 0x000F424000000064u +
           ((d >> 16) & 0x000000FF000000FFu) * 0x0000271000000001u) >>
          32;
      value = value * line_scan::kPowersOfTen[k] + d;
      p += k;
      count += k;
      if (k < 8) return count;
    }
    while (p < end && line_scan::IsDigitChar(*p) && count < most) {
      value = value * 10 + static_cast<uint64_t>(*p++ - '0');
      ++count;
    }
    return count;
  }

  bool Number(double& out) {
    const char* start = p;
    const bool negative = Eat('-');
    uint64_t mantissa = 0;
    int scale = 0;
    int digits = Digits(mantissa, 19);
    bool exact = !(p < end && line_scan::IsDigitChar(*p));
    while (p < end && line_scan::IsDigitChar(*p)) ++p;
    if (p < end && *p == '.') {
      ++p;
      const char* fraction = p;
      const int held = exact ? Digits(mantissa, 19 - digits) : 0;
      scale = -held;
      digits += held;
      if (p < end && line_scan::IsDigitChar(*p)) exact = false;
      while (p < end && line_scan::IsDigitChar(*p)) ++p;
      if (p == fraction) return false;
      digits += static_cast<int>(p - fraction) - held;
    }
    if (digits == 0) return false;
    if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
      const char* e = p + 1;
      bool negativeExponent = false;
      if (e < end && (*e == '+' || *e == '-')) negativeExponent = *e++ == '-';
      if (e == end || !line_scan::IsDigitChar(*e)) return false;
      int exponent = 0;
      while (e < end && line_scan::IsDigitChar(*e)) {
        if (exponent < 100000) exponent = exponent * 10 + (*e - '0');
        ++e;
      }
      p = e;
      scale += negativeExponent ? -exponent : exponent;
    }
    if (exact && mantissa <= (uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
      double value = static_cast<double>(mantissa);
      value = scale >= 0 ? value * line_scan::kExactPowersOfTen[scale]
                         : value / line_scan::kExactPowersOfTen[-scale];
      out = negative ? -value : value;
    } else {
      out = ReadNumber(std::string_view(start, static_cast<size_t>(p - start)));
    }
    return true;
  }

  bool Index(int16_t& out) {
    const bool negative = Eat('-');
    uint64_t value = 0;
    const int count = Digits(value, 6);
    if (count == 0 || count > 5) return false;
    const int64_t signedValue =
        negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    if (signedValue < -32768 || signedValue > 32767) return false;
    out = static_cast<int16_t>(signedValue);
    return true;
  }
};

uint32_t FloatBits(double value) { return std::bit_cast<uint32_t>(static_cast<float>(value)); }

// Reads the text with both scanners; the text is followed by filler so that some numbers meet
// the eight-byte way and some do not (the text alone is scanned up to its end).
void ExpectSameNumber(const std::string& text, std::string& failures, int& failureCount) {
  for (const char* tail : {"", ",0.5)\r\n v = (1,2,3)\r\n"}) {
    const std::string line = text + tail;
    EarlierScan a{line.data(), line.data() + line.size()};
    LineScan b{line.data(), line.data() + line.size()};
    double x = 0, y = 0;
    const bool okA = a.Number(x), okB = b.Number(y);
    // A number beyond the float range now leaves the line to the general way, which fails it.
    if (okA && !okB && std::isinf(static_cast<float>(x))) continue;
    if (okA != okB || (okA && (FloatBits(x) != FloatBits(y) || a.p != b.p))) {
      if (++failureCount <= 10) failures += "\"" + line + "\"\n";
    }
  }
}

std::string RandomDigits(std::mt19937_64& random, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s.push_back(static_cast<char>('0' + random() % 10));
  return s;
}

TEST(LineScan, NumbersGiveTheFloatsOfTheEarlierScannerBitForBit) {
  std::mt19937_64 random(20261218);
  std::string failures;
  int failureCount = 0;
  char buffer[64];

  // What the writer writes: every kind of finite float, in the writer's number text.
  for (int i = 0; i < 1000000; ++i) {
    const float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
    if (!std::isfinite(f)) continue;
    ExpectSameNumber(NumberText(f), failures, failureCount);
  }
  // Numbers as other tools write them: any count of digits before and after the period, an
  // exponent of either letter and case, or none.
  for (int i = 0; i < 1500000; ++i) {
    std::string s = random() % 4 == 0 ? "-" : "";
    s += RandomDigits(random, static_cast<int>(random() % 12));
    if (random() % 3 != 0) s += "." + RandomDigits(random, static_cast<int>(random() % 18));
    if (random() % 3 == 0) {
      s.push_back("EeDd"[random() % 4]);
      if (random() % 2) s.push_back(random() % 2 ? '-' : '+');
      s += std::to_string(random() % 40);
    }
    ExpectSameNumber(s, failures, failureCount);
  }
  // Numbers at and next to a point halfway between two floats, where a product and a quotient
  // that differ in their last bit round to different floats.
  for (int i = 0; i < 1000000; ++i) {
    const float f = std::ldexp(1.0f + static_cast<float>(random() % (1u << 23)) / (1u << 23),
                               static_cast<int>(random() % 120) - 60);
    const double half =
        (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 2 * f))) / 2;
    const int precision = 14 + static_cast<int>(random() % 3);
    auto r = std::to_chars(buffer, buffer + sizeof buffer, half, std::chars_format::scientific,
                           precision);
    std::string s(buffer, r.ptr);
    ExpectSameNumber(s, failures, failureCount);
    // One unit more or less in the last digit.
    const size_t e = s.find('e');
    std::string up = s, down = s;
    if (up[e - 1] < '9') ++up[e - 1];
    if (down[e - 1] > '0') --down[e - 1];
    ExpectSameNumber(up, failures, failureCount);
    ExpectSameNumber(down, failures, failureCount);
  }
  EXPECT_EQ(failureCount, 0) << failures;
}

TEST(LineScan, ProductsRoundToTheFloatOfTheQuotient) {
  // The heart of the multiplication, over the whole range it is used in: every power of ten it
  // divides by and mantissas of every length up to 2^53.
  std::mt19937_64 random(7);
  int failures = 0;
  for (int i = 0; i < 3000000; ++i) {
    const int bits = 1 + static_cast<int>(random() % 53);
    const uint64_t mantissa = (random() >> (64 - bits)) | 1;
    const int k = static_cast<int>(random() % 23);
    const double value = static_cast<double>(mantissa);
    const double quotient = value / line_scan::kExactPowersOfTen[k];
    if (FloatBits(LineScan::Divided(value, k)) != FloatBits(quotient) && ++failures <= 10)
      ADD_FAILURE() << mantissa << " / 1e" << k;
  }
  EXPECT_EQ(failures, 0);
}

TEST(LineScan, IndicesReadAsBeforeWithTheEightByteWay) {
  std::mt19937_64 random(11);
  int failures = 0;
  for (int i = 0; i < 1000000; ++i) {
    std::string s = random() % 5 == 0 ? "-" : "";
    s += RandomDigits(random, static_cast<int>(random() % 9));
    const char* tails[] = {"", ")", ",12),(1,2,3),1\r\n", "5.5,1,1)\r\n", "9999999999"};
    s += tails[random() % 5];
    EarlierScan a{s.data(), s.data() + s.size()};
    LineScan b{s.data(), s.data() + s.size()};
    int16_t x = 0, y = 0;
    const bool okA = a.Index(x), okB = b.Index(y);
    if ((okA != okB || (okA && (x != y || a.p != b.p))) && ++failures <= 10)
      ADD_FAILURE() << "\"" << s << "\"";
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace kav
