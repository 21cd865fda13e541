#pragma once
// Correct rounding of a decimal real's digits to the nearest double, in
// exact integer arithmetic.

#include "json/number_text/decimal_digits.h"

namespace Json {

// Moves `approximation`, a double near the magnitude of `number` (count > 0),
// to the double nearest that magnitude, ties to even. The closer the
// approximation, the fewer steps: each step moves one double. Returns false
// when the nearest is zero or beyond the largest double.
bool roundToNearestDouble(const DecimalDigits& number, double& approximation) noexcept;

}  // namespace Json
