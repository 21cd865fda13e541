/*
 * Turns the number at the start of a UTF-16 text into a fixed-width integer or a double. Each
 * conversion first skips white space and takes one sign, then works on the unsigned rest. The
 * integer paths gather a 64-bit magnitude against a limit set by the target type and apply the
 * sign last. The double path narrows its units to ASCII and leaves the digits to readDecimalReal.
 */
#include "json/number_text/string_number.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

#include "json/number_text/decimal_real.h"

namespace Json {
namespace {

bool isSpace(WideChar unit) {
  return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
}

// Skips leading white space and reads an optional sign at `at`; returns true
// for a minus sign.
bool skipSpaceAndSign(const WideString& text, std::size_t& at) {
  while (at < text.size() && isSpace(text[at])) ++at;
  // The index steps past either sign before the comparison, so a plus is consumed too but gives
  // false.
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) return text[at++] == u'-';
  return false;
}

struct SignedMagnitude {
  bool negative;
  std::uint64_t magnitude;
};

// Reads [space][sign]digits; throws invalid_argument without digits and
// out_of_range when the magnitude exceeds `limit`.
SignedMagnitude readMagnitude(const WideString& text, std::uint64_t limit, const char* name) {
  std::size_t at = 0;
  const bool negative = skipSpaceAndSign(text, at);
  const std::size_t firstDigit = at;
  std::uint64_t magnitude = 0;
  bool overflow = false;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    const std::uint64_t digit = text[at] - u'0';
    // Tests before multiplying, so the magnitude never wraps. With limit 2147483648, 214748364 may
    // still take an 8 but not a 9. Once set, the flag stays and later digits are only skipped.
    if (magnitude > (limit - digit) / 10) overflow = true;
    if (!overflow) magnitude = magnitude * 10 + digit;
  }
  if (at == firstDigit) throw std::invalid_argument(name);
  if (overflow) throw std::out_of_range(name);
  return {negative, magnitude};
}

template <typename Signed>
Signed toSigned(const WideString& text, const char* name) {
  constexpr std::uint64_t maxPositive = static_cast<std::uint64_t>(std::numeric_limits<Signed>::max());
  // The limit is one above the largest positive value because the smallest negative has that
  // magnitude: "-2147483648" passes, while "2147483648" is refused on the next line.
  SignedMagnitude read = readMagnitude(text, maxPositive + 1, name);
  if (!read.negative && read.magnitude > maxPositive) throw std::out_of_range(name);
  // Negated as unsigned, since the smallest value's magnitude has no positive signed form.
  if (read.negative) return static_cast<Signed>(0 - read.magnitude);
  return static_cast<Signed>(read.magnitude);
}

template <typename Unsigned>
Unsigned toUnsigned(const WideString& text, const char* name) {
  SignedMagnitude read = readMagnitude(text, std::numeric_limits<Unsigned>::max(), name);
  const Unsigned magnitude = static_cast<Unsigned>(read.magnitude);
  // "-1" becomes 4294967295 for 32 bits.
  return read.negative ? static_cast<Unsigned>(Unsigned(0) - magnitude) : magnitude;
}

}  // namespace

std::int32_t textToInt32(const WideString& text) { return toSigned<std::int32_t>(text, "stoi"); }
std::int64_t textToInt64(const WideString& text) { return toSigned<std::int64_t>(text, "stoll"); }
std::uint32_t textToUInt32(const WideString& text) {
  return toUnsigned<std::uint32_t>(text, "stoul");
}
std::uint64_t textToUInt64(const WideString& text) {
  return toUnsigned<std::uint64_t>(text, "stoull");
}

double textToDouble(const WideString& text) {
  std::size_t at = 0;
  const bool negative = skipSpaceAndSign(text, at);
  // Narrow the ASCII run that can belong to a number; any other unit ends it.
  std::string narrow;
  for (; at < text.size() && text[at] < 0x80 && !isSpace(text[at]); ++at) {
    narrow.push_back(static_cast<char>(text[at]));
  }
  double value = 0.0;
  auto result = readDecimalReal(narrow.data(), narrow.data() + narrow.size(), value);
  // One sign is already consumed, so a second, as in "+-5", is rejected here.
  if (result.ec == std::errc::invalid_argument || narrow.empty() || narrow[0] == '-' ||
      narrow[0] == '+') {
    throw std::invalid_argument("stod");
  }
  if (result.ec == std::errc::result_out_of_range) throw std::out_of_range("stod");
  return negative ? -value : value;
}

}  // namespace Json
