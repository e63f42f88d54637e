#include "core/number_text.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

namespace qs {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// from_chars leaves the value alone when it is out of range; decide between infinity and
// zero from the place of the first significant digit. `exponent_start` is the position of
// the "e" in `number`, or its size when it has no exponent.
double OutOfRangeValue(std::string_view number, std::size_t exponent_start) {
  bool seen_point = false;
  bool found = false;
  long long integer_digits = 0;
  long long leading_fraction_zeros = 0;
  for (std::size_t i = 0; i < exponent_start; ++i) {
    const char c = number[i];
    if (c == '.') {
      seen_point = true;
    } else if (!found && c == '0') {
      if (seen_point) ++leading_fraction_zeros;
    } else {
      found = true;
      if (!seen_point) ++integer_digits;
    }
  }
  if (!found) return 0.0;
  // Decimal position of the first significant digit: 1 for "5", -2 for ".005".
  long long magnitude = integer_digits > 0 ? integer_digits : -leading_fraction_zeros;
  if (exponent_start < number.size()) {
    // Only the sign matters once the exponent is this large.
    const std::string_view exponent = number.substr(exponent_start + 1);
    long long value = 0;
    const bool negative = !exponent.empty() && exponent[0] == '-';
    for (char c : exponent) {
      if (IsDigit(c) && value < 1'000'000'000) value = value * 10 + (c - '0');
    }
    magnitude += negative ? -value : value;
  }
  return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

double ReadLeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t start = i;
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return 0.0;
  const std::size_t exponent_start = i - start;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  const std::string_view number = text.substr(start, i - start);

  double value = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    value = OutOfRangeValue(number, exponent_start);
  } else if (error != std::errc() || end != number.data() + number.size()) {
    value = 0.0;  // cannot happen for a span scanned as above
  }
  return negative ? -value : value;
}

int ReadTruncatedInt(std::string_view text) {
  const double value = std::trunc(ReadLeadingNumber(text));
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

}  // namespace qs
