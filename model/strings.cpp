#include "model/strings.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kav {
namespace {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads up to `count` comma-separated numbers of text into out; missing pieces stay 0.
template <size_t N>
void ReadPieces(std::string_view text, float (&out)[N]) {
  size_t start = 0;
  for (size_t i = 0; i < N; ++i) {
    if (start > text.size()) {
      out[i] = 0;
      continue;
    }
    size_t comma = text.find(',', start);
    size_t end = comma == std::string_view::npos ? text.size() : comma;
    out[i] = ReadFloat(text.substr(start, end - start));
    start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
  }
}

std::string_view Inner(std::string_view text) {
  if (text.size() < 2) throw FormatError{"value \"" + std::string(text) + "\" is too short"};
  return text.substr(1, text.size() - 2);
}

}  // namespace

double ReadNumber(std::string_view s) {
  size_t length = 0;
  return ReadNumber(s, length);
}

float ReadFloat(std::string_view text) {
  size_t length = 0;
  const float value = static_cast<float>(ReadNumber(text, length));
  // A number beyond the largest float would be held as infinity, which the writer cannot give
  // back as a number: the model would change silently between two saves.
  if (std::isinf(value))
    throw FormatError{"the number " + QuoteForMessage(text.substr(0, length)) +
                      " lies outside the range of a 32-bit float"};
  return value;
}

double ReadNumber(std::string_view s, size_t& length) {
  const size_t n = s.size();
  length = 0;
  size_t i = 0;
  bool plus = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    plus = s[i] == '+';
    ++i;
  }
  size_t digitsStart = i;
  while (i < n && IsDigit(s[i])) ++i;
  size_t intDigits = i - digitsStart;
  if (i < n && s[i] == '.') {
    size_t j = i + 1;
    while (j < n && IsDigit(s[j])) ++j;
    if (j > i + 1)
      i = j;
    else if (intDigits == 0)
      return 0;
  } else if (intDigits == 0) {
    return 0;
  }
  bool dExponent = false;
  bool negativeExponent = false;
  if (i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    bool neg = false;
    if (j < n && (s[j] == '+' || s[j] == '-')) neg = s[j++] == '-';
    size_t expStart = j;
    while (j < n && IsDigit(s[j])) ++j;
    if (j > expStart) {
      dExponent = s[i] == 'd' || s[i] == 'D';
      negativeExponent = neg;
      i = j;
    }
  }
  length = i;

  const char* first = s.data() + (plus ? 1 : 0);
  const char* last = s.data() + i;
  double value = 0;
  std::from_chars_result r;
  if (dExponent) {
    std::string copy(first, last);
    for (char& c : copy)
      if (c == 'd' || c == 'D') c = 'e';
    r = std::from_chars(copy.data(), copy.data() + copy.size(), value);
  } else {
    r = std::from_chars(first, last, value);
  }
  if (r.ec == std::errc::result_out_of_range) {
    bool negative = s[0] == '-';
    value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    if (negative) value = -value;
  }
  return value;
}

void StripBlanksInto(std::string_view text, std::string& out) {
  out.clear();
  bool quoted = false;
  for (char c : text) {
    if (c == '"')
      quoted = !quoted;
    else if (!quoted && (c == ' ' || c == '\t'))
      continue;
    out.push_back(c);
  }
}

std::string StripBlanks(std::string_view text) {
  std::string out;
  StripBlanksInto(text, out);
  return out;
}

std::string Unquote(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '"') out.push_back(c);
  return out;
}

Vec3 ParseVector(std::string_view text) {
  float p[3];
  ReadPieces(Inner(text), p);
  return Vec3{p[0], p[2], -p[1]};
}

TexCoord ParseTexCoord(std::string_view text) {
  float p[2];
  ReadPieces(Inner(text), p);
  return TexCoord{p[0], p[1]};
}

std::string FolderOf(std::string_view path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string FileTitle(std::string_view path) {
  size_t cut = path.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string ExtensionOf(std::string_view path) {
  size_t dot = path.rfind('.');
  return std::string(dot == std::string_view::npos ? path : path.substr(dot + 1));
}

std::string TrimAtNull(std::string_view text) {
  size_t nul = text.find('\0');
  return std::string(nul == std::string_view::npos ? text : text.substr(0, nul));
}

namespace {

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The doubles nearest to 10^k for k = -46 .. 39, to start the search for a number's decimal
// exponent at the right one.
constexpr int kFirstPower = -46;
constexpr auto kPowersOfTen = [] {
  std::array<double, 86> p{};
  for (size_t i = 0; i < p.size(); ++i) {
    const int k = static_cast<int>(i) + kFirstPower;
    double v = 1;
    for (int j = 0; j < (k < 0 ? -k : k); ++j) v *= 10;  // exact up to 1e22, near beyond
    p[i] = k < 0 ? 1 / v : v;
  }
  return p;
}();

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline void TwoDigits(char* p, uint32_t value) { std::memcpy(p, kDigitPairs + 2 * value, 2); }

// The seven digits of a mantissa (10^6 to 10^7 - 1) as ASCII followed by a '0', the first
// digit in the lowest byte. mantissa / 10^6 is held as a fixed-point number with 52 bits after
// the point (the factor rounded up, an error far below one unit of the seventh digit, which
// is exact), and each multiplication by 100 brings the next two digits before the point.
inline uint64_t SevenDigitsWord(uint32_t mantissa) {
  constexpr uint64_t kFraction = (uint64_t{1} << 52) - 1;
  uint64_t y = mantissa * uint64_t{4503599628};  // ceil(2^52 / 10^6)
  uint64_t word = '0' + (y >> 52);
  for (int i = 0; i < 3; ++i) {
    y = (y & kFraction) * 100;
    const char* pair = kDigitPairs + 2 * (y >> 52);
    word |= (uint64_t{static_cast<unsigned char>(pair[0])} |
             uint64_t{static_cast<unsigned char>(pair[1])} << 8)
            << (8 + 16 * i);
  }
  return word | uint64_t{'0'} << 56;
}

// The number text of a nonzero finite float the quick way, or nullptr where the quick way
// cannot be sure of the last digit (std::to_chars decides those).
//
// The value times a power of ten that brings it to seven digits before the point is one
// multiplication or division of two exact doubles, rounded once; it lies within 2^-30 of the
// true product, so its nearest whole number is the correctly rounded seven-digit mantissa
// unless the product lies that close to a half, and then we let std::to_chars decide. The
// layout is that of printf's %.7G: plain notation for decimal exponents -4 to 6, else the
// exponent form, trailing zeros of the fraction dropped. Digits are copied eight bytes at a
// time, past the end of the text (see NumberRoom).
char* QuickNumberText(char* p, float value) {
  const double a = std::fabs(static_cast<double>(value));
  // A first guess of the decimal exponent from the binary one (a float is a normal double):
  // floor(e2 * log10(2)), one too low at times, which one comparison mostly puts right and the
  // loop below always does.
  uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  const int binaryExponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
  int exponent = (binaryExponent * 78913) >> 18;
  if (exponent + 1 - kFirstPower < static_cast<int>(kPowersOfTen.size()) &&
      exponent + 1 >= kFirstPower)
    exponent += a >= kPowersOfTen[exponent + 1 - kFirstPower];  // no branch: it goes either way
  uint32_t mantissa = 0;
  for (int tries = 0;; ++tries) {
    const int scale = 6 - exponent;
    if (tries == 3 || scale > 22 || scale < -22) return nullptr;
    const double scaled = scale >= 0 ? a * kExactPowersOfTen[scale] : a / kExactPowersOfTen[-scale];
    const auto whole = static_cast<uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) < 0x1p-25) return nullptr;
    const uint64_t rounded = whole + (fraction > 0.5 ? 1 : 0);
    if (rounded < 1000000)
      --exponent;
    else if (rounded >= 10000000)
      ++exponent;
    else {
      mantissa = static_cast<uint32_t>(rounded);
      break;
    }
  }
  // The seven digits and a '0', and eight bytes beyond them that the copies below may read.
  const uint64_t lanes = SevenDigitsWord(mantissa);
  // The last digit that is not '0' (the first digit never is): trailing zeros are dropped.
  const int significant = 8 - std::countl_zero(lanes ^ 0x3030303030303030u) / 8;
  const uint64_t word = std::endian::native == std::endian::big ? __builtin_bswap64(lanes) : lanes;
  char digits[16];
  std::memcpy(digits, &word, 8);
  std::memcpy(digits + 8, &word, 8);

  // The sign, written always and kept when negative: a branch here would go either way.
  *p = '-';
  p += value < 0;
  if (exponent >= 0 && exponent <= 6) {
    std::memcpy(p, digits, 8);
    p += exponent + 1;
    if (significant > exponent + 1) {
      *p = '.';
      std::memcpy(p + 1, digits + exponent + 1, 8);
      p += significant - exponent;
    }
    return p;
  }
  if (exponent < 0 && exponent >= -4) {
    std::memcpy(p, "0.000000", 8);
    p += 1 - exponent;
    std::memcpy(p, digits, 8);
    return p + significant;
  }
  *p = digits[0];
  p[1] = '.';
  std::memcpy(p + 2, digits + 1, 8);
  p += significant > 1 ? significant + 1 : 1;
  *p++ = 'E';
  *p++ = exponent < 0 ? '-' : '+';
  const int e = exponent < 0 ? -exponent : exponent;
  if (e >= 100) *p++ = static_cast<char>('0' + e / 100);
  TwoDigits(p, static_cast<uint32_t>(e % 100));
  return p + 2;
}

}  // namespace

char* WriteNumber(char* at, float value) {
  if (value == 0.0f) {  // also -0
    *at = '0';
    return at + 1;
  }
  if (std::isfinite(value)) {
    if (char* end = QuickNumberText(at, value)) return end;
  }
  auto r = std::to_chars(at, at + NumberRoom, value, std::chars_format::general, 7);
  for (char* p = at; p != r.ptr; ++p)
    if (*p == 'e') *p = 'E';
  return r.ptr;
}

void AppendNumber(std::string& out, float value) {
  char buf[NumberRoom];
  out.append(buf, WriteNumber(buf, value));
}

std::string NumberText(float value) {
  std::string out;
  AppendNumber(out, value);
  return out;
}

std::string QuoteForMessage(std::string_view text, size_t limit) {
  if (text.size() <= limit) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, limit)) + "...\"";
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view lowerNeedle) {
  return LowerAscii(text).find(lowerNeedle) != std::string::npos;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         LowerAscii(text.substr(text.size() - suffix.size())) == LowerAscii(suffix);
}

}  // namespace kav
