#pragma once
// Reading a real number from ASCII text, the same in every process locale,
// and rounding a real that a scanner has already taken apart.

#include <cstdint>

namespace Json {

// Reads the longest prefix of [first, last) that forms a decimal real: an
// optional "-", digits with an optional point among them (at least one
// digit), and an optional exponent. Whatever follows that prefix is ignored, so "1-2"
// reads 1, "1.2.3" reads 1.2, and "1e" and "1e+" (an exponent marker without
// digits) read 1. A magnitude beyond the largest double reads as infinity and
// one below the smallest subnormal as zero, both with the number's sign.
// Returns false, leaving `result` alone, when no prefix forms a number.
bool readRealPrefix(const char* first, const char* last, double& result) noexcept;

// The nearest double (ties to even) to digits x 10^exponent, negated when
// `negative`, where `digits` is the exact value of at most 19 decimal digits.
// Beyond a double's range the result is infinity or zero with the sign, as
// readRealPrefix gives. Returns false, leaving `result` alone, in the rare
// cases this quick path cannot decide; the text then goes to readRealPrefix.
bool roundDecimalParts(std::uint64_t digits, std::int64_t exponent, bool negative, double& result) noexcept;

}  // namespace Json
