#pragma once
// Reading a real number from ASCII text, the same in every process locale.

namespace Json {

// Reads the longest prefix of [first, last) that forms a decimal real: an
// optional "-", digits with an optional point among them (at least one
// digit), and an optional exponent. Whatever follows that prefix is ignored, so "1-2"
// reads 1, "1.2.3" reads 1.2, and "1e" and "1e+" (an exponent marker without
// digits) read 1. A magnitude beyond the largest double reads as infinity and
// one below the smallest subnormal as zero, both with the number's sign.
// Returns false, leaving `result` alone, when no prefix forms a number.
bool readRealPrefix(const char* first, const char* last, double& result) noexcept;

}  // namespace Json
