#pragma once
// The scanner of the reader's fast way through mesh lines: numbers and indices read straight
// from the file's bytes, with the value the general number reader gives for the same
// characters (see vhm_reader.cpp). In a header of its own so that tests can hold it against
// the general reader and against its earlier forms.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "model/strings.h"

namespace kav {
namespace line_scan {

inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// The doubles nearest to 10^-k: not exact, so a product with one is checked (see Number).
inline constexpr double kInversePowersOfTen[] = {
    1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,  1e-10, 1e-11,
    1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

inline constexpr auto kPowersOfTen = [] {
  std::array<uint64_t, 20> p{};
  p[0] = 1;
  for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

inline bool IsDigitChar(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Number and Index are always inlined into the line readers: they run a few times per line,
// and the call costs more than a large part of their work.
struct LineScan {
  const char* p;
  const char* end;

  [[gnu::always_inline]] bool Eat(char c) {
    if (p < end && *p == c) {
      ++p;
      return true;
    }
    return false;
  }
  [[gnu::always_inline]] void Blanks() {
    while (p < end && *p == ' ') ++p;
  }
  [[gnu::always_inline]] bool AtLineEnd() const { return p == end || *p == '\r' || *p == '\n'; }

  // The digits at p, as many as there are up to `most` (at most 19), added to value; their
  // count. Eight bytes at a time where eight can be read: a digit is a byte whose value less
  // '0' is below 10, and the first byte that is not ends the run.
  [[gnu::always_inline]] int Digits(uint64_t& value, int most) {
    int count = 0;
    if constexpr (std::endian::native == std::endian::little) {
      while (end - p >= 8 && count < most) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        const uint64_t x = word - 0x3030303030303030u;
        // Marks above the first non-digit may be false (borrows and carries), the first is true.
        const uint64_t other = (x | (x + 0x7676767676767676u)) & 0x8080808080808080u;
        const int run = other ? std::countr_zero(other) / 8 : 8;
        // No more than `most` in all: the digits beyond stay unread, as one by one below.
        const int k = std::min(run, most - count);
        if (k == 0) return count;
        // The k digits become the last ones of eight, then three multiplications combine them.
        uint64_t d = k == 8 ? x : x << (8 * (8 - k));
        d = d * 10 + (d >> 8);
        d = ((d & 0x000000FF000000FFu) * 0x000F424000000064u +
             ((d >> 16) & 0x000000FF000000FFu) * 0x0000271000000001u) >>
            32;
        value = value * kPowersOfTen[k] + d;
        p += k;
        count += k;
        if (run < 8 || count == most) return count;
      }
    }
    while (p < end && IsDigitChar(*p) && count < most) {
      value = value * 10 + static_cast<uint64_t>(*p++ - '0');
      ++count;
    }
    return count;
  }

  // [-]digits[.digits][(E|e|D|d)[+|-]digits], with a digit before or after the period: the
  // value the number reader (ReadNumber) gives for exactly these characters. A mantissa of at
  // most 2^53 and a power of ten of at most 22 each way are exact doubles, so one multiplication
  // or division rounds once, correctly, as std::from_chars does; other numbers are handed to
  // the number reader itself.
  [[gnu::always_inline]] bool Number(double& out) {
    const char* start = p;
    const bool negative = Eat('-');
    uint64_t mantissa = 0;
    int scale = 0;
    int digits;
    bool exact = true;
    if (end - p >= 2 && IsDigitChar(p[0]) && p[1] == '.') {
      // One digit before the period, as in most numbers the writer writes.
      mantissa = static_cast<uint64_t>(*p++ - '0');
      digits = 1;
    } else {
      digits = Digits(mantissa, 19);
      exact = !(p < end && IsDigitChar(*p));  // more than 19 digits are not held
      while (p < end && IsDigitChar(*p)) ++p;
    }
    if (p < end && *p == '.') {
      ++p;
      const char* fraction = p;
      const int held = exact ? Digits(mantissa, 19 - digits) : 0;
      scale = -held;
      digits += held;
      if (p < end && IsDigitChar(*p)) exact = false;
      while (p < end && IsDigitChar(*p)) ++p;
      if (p == fraction) return false;  // "1." leaves the period unread
      digits += static_cast<int>(p - fraction) - held;
    }
    if (digits == 0) return false;
    if (p < end && ((*p | 0x20) == 'e' || (*p | 0x20) == 'd')) {  // either case
      const char* e = p + 1;
      bool negativeExponent = false;
      if (e < end && (*e == '+' || *e == '-')) negativeExponent = *e++ == '-';
      if (e == end || !IsDigitChar(*e)) return false;  // "1E" leaves the E unread
      int exponent = 0;
      while (e < end && IsDigitChar(*e)) {
        if (exponent < 100000) exponent = exponent * 10 + (*e - '0');
        ++e;
      }
      p = e;
      scale += negativeExponent ? -exponent : exponent;
    }
    if (exact && mantissa <= (uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
      const double value = static_cast<double>(mantissa);
      const double scaled = scale >= 0 ? value * kExactPowersOfTen[scale] : Divided(value, -scale);
      out = negative ? -scaled : scaled;
    } else {
      out = ReadNumber(std::string_view(start, static_cast<size_t>(p - start)));
      // Beyond the float range: the general way reports it. (The exact way above stays below
      // 2^53 * 1e22, well inside it.)
      if (std::isinf(static_cast<float>(out))) return false;
    }
    return true;
  }

  // value / 10^k as the reader keeps it, a float: the quotient rounded once to a double and
  // then to a float. The product with the nearest double to 10^-k lies within two units in the
  // last place of that quotient (two roundings of at most half a unit each, relative), so both
  // round to the same float unless a point halfway between two floats lies within those units;
  // such a point has the 29 bits below a float's last bit at exactly 1 << 28, and a product
  // near one is divided after all. (1 <= value <= 2^53 and k <= 22 keep the quotient a normal
  // float.) The product itself may differ from the quotient in its last bits: only its float is
  // kept.
  [[gnu::always_inline]] static double Divided(double value, int k) {
    const double product = value * kInversePowersOfTen[k];
    uint64_t bits;
    std::memcpy(&bits, &product, sizeof bits);
    const uint64_t below = bits & ((uint64_t{1} << 29) - 1);
    if (below - ((uint64_t{1} << 28) - 16) <= 32) return value / kExactPowersOfTen[k];
    return product;
  }

  // [-]digits, at most five, within -32768 to 32767: what ReadIndex gives for them.
  [[gnu::always_inline]] bool Index(int16_t& out) {
    const bool negative = Eat('-');
    uint64_t value = 0;
    int count;
    if (std::endian::native == std::endian::little && end - p >= 8) {
      // The one run of at most five digits an index has, from one eight-byte read.
      uint64_t word;
      std::memcpy(&word, p, 8);
      const uint64_t x = word - 0x3030303030303030u;
      const uint64_t other = (x | (x + 0x7676767676767676u)) & 0x8080808080808080u;
      count = other ? std::countr_zero(other) / 8 : 8;
      if (count == 0 || count > 5) return false;
      uint64_t d = x << (8 * (8 - count));
      d = d * 10 + (d >> 8);
      value = ((d & 0x000000FF000000FFu) * 0x000F424000000064u +
               ((d >> 16) & 0x000000FF000000FFu) * 0x0000271000000001u) >>
              32;
      p += count;
    } else {
      count = Digits(value, 6);
      if (count == 0 || count > 5) return false;
    }
    const int64_t signedValue =
        negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    if (signedValue < -32768 || signedValue > 32767) return false;
    out = static_cast<int16_t>(signedValue);
    return true;
  }

  [[gnu::always_inline]] bool Triple(double (&v)[3]) {
    return Eat('(') && Number(v[0]) && Eat(',') && Number(v[1]) && Eat(',') && Number(v[2]) &&
           Eat(')');
  }
  [[gnu::always_inline]] bool IndexTriple(int16_t* v) {
    return Eat('(') && Index(v[0]) && Eat(',') && Index(v[1]) && Eat(',') && Index(v[2]) &&
           Eat(')');
  }
};

}  // namespace line_scan

using line_scan::LineScan;

}  // namespace kav
