// Fuzzing the number conversions of free-format input: any text as a real
// and as an integer, by the full paths and by the plain-number paths. The
// full real path must agree with the plain re-statement of its steps in
// everything and with the exact value wherever that is far from a rounding
// or range edge; a plain path that takes a text must give the full path's
// bits, whatever follows the text. Any disagreement traps.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "exact_reference.h"
#include "plain_real_reference.h"
#include "rio/number/integer_input.h"
#include "rio/number/plain_number.h"
#include "rio/number/real_convert.h"
#include "rio/number/real_scan.h"

namespace {

using rio::IntegerError;
using rio::RealOutcome;
using rio::RealScanError;

void check(bool holds) {
  if (!holds) {
    __builtin_trap();
  }
}

// The text as it lies in a transfer buffer: followed by sixteen bytes of
// slack, all `after`, which the plain paths read but must not heed.
std::vector<char> buffered(std::string_view text, char after) {
  std::vector<char> bytes(text.size() + 16, after);
  std::memcpy(bytes.data(), text.data(), text.size());
  return bytes;
}

// Blanks end a value in a record; digits would continue it.
constexpr char slack_fills[] = {' ', '7'};

// The full path against the exact value of the digits it keeps.
void check_exact(const std::string &text, const rio::RealResult &result) {
  const pv_test::PlainScan scan = pv_test::plain_scan_real(text);
  if (scan.special || scan.significant.empty()) {
    return;
  }
  const std::string kept = pv_test::kept_digits(scan);
  // 0.kept * 10^E lies in [10^(E-1), 10^E): from E = 40 on above the
  // largest single, up to E = -46 below half the smallest subnormal.
  if (scan.exponent > 39) {
    check(result.outcome == RealOutcome::out_of_range);
    return;
  }
  if (scan.exponent < -45) {
    check(result.outcome == RealOutcome::stored && result.bits == 0);
    return;
  }
  const int p = static_cast<int>(scan.exponent) - static_cast<int>(kept.size());
  const pv_test::ExactSingle want = pv_test::exact_single(std::stoull(kept), p);
  if (want.near_edge) {
    return;
  }
  check((result.outcome == RealOutcome::out_of_range) == want.out_of_range);
  if (!want.out_of_range) {
    const std::uint32_t sign = scan.negative ? 0x80000000U : 0U;
    check(result.bits == (want.bits == 0 ? 0U : want.bits | sign));
  }
}

void check_real(std::string_view text) {
  const std::string copy{text};
  const rio::RealScan scan = rio::scan_real(text.data(), text.size());
  const pv_test::Reference plain = pv_test::plain_read_real(copy);
  check(scan.error == plain.error);
  bool stored = false;
  std::uint32_t bits = 0;
  if (scan.error != RealScanError::none) {
    check(scan.error_index == plain.error_index);
  } else {
    const rio::RealResult result = rio::convert_real(scan);
    check((result.outcome == RealOutcome::out_of_range) == plain.out_of_range);
    stored = result.outcome == RealOutcome::stored;
    bits = result.bits;
    check(!stored || bits == plain.bits);
    check_exact(copy, result);
  }

  bool taken_before = false;
  for (std::size_t n = 0; n < std::size(slack_fills); ++n) {
    const std::vector<char> bytes = buffered(text, slack_fills[n]);
    std::uint32_t fast = 0xDEADBEEFU;
    const bool taken = rio::convert_plain_real(bytes.data(), text.size(), fast);
    check(n == 0 || taken == taken_before);
    taken_before = taken;
    check(taken ? stored && fast == bits : fast == 0xDEADBEEFU);
  }
}

struct IntegerReference {
  IntegerError error{IntegerError::none};
  std::size_t error_index{0};
  std::int32_t value{0};
};

// Integer conversion stated plainly: signs and zeros, then digits only, and
// the range judged on the whole value.
IntegerReference reference_integer(const std::string &text) {
  IntegerReference r;
  const std::size_t first = text.find_first_not_of("+-0");
  if (first == std::string::npos) {
    return r;
  }
  for (std::size_t n = first; n < text.size(); ++n) {
    const bool allowed = n == first ? text[n] >= '1' && text[n] <= '9'
                                    : text[n] >= '0' && text[n] <= '9';
    if (!allowed) {
      r.error = IntegerError::invalid_character;
      r.error_index = n;
      return r;
    }
  }
  // Beyond 18 digits the value is far out of range (and beyond stoll).
  const std::string digits = text.substr(first);
  const bool negative = text.find('-') < first;
  const long long magnitude = digits.size() > 18 ? 0 : std::stoll(digits);
  const long long value = negative ? -magnitude : magnitude;
  if (digits.size() > 18 || value < INT32_MIN || value > INT32_MAX) {
    r.error = IntegerError::out_of_range;
    return r;
  }
  r.value = static_cast<std::int32_t>(value);
  return r;
}

void check_integer(std::string_view text) {
  const rio::IntegerResult full =
      rio::convert_integer(text.data(), text.size());
  const IntegerReference want = reference_integer(std::string{text});
  check(full.error == want.error && full.error_index == want.error_index);
  check(full.error != IntegerError::none || full.value == want.value);

  bool taken_before = false;
  for (std::size_t n = 0; n < std::size(slack_fills); ++n) {
    const std::vector<char> bytes = buffered(text, slack_fills[n]);
    std::int32_t fast = 0x5EEDBEEF;
    const bool taken =
        rio::convert_plain_integer(bytes.data(), text.size(), fast);
    check(n == 0 || taken == taken_before);
    taken_before = taken;
    check(taken ? full.error == IntegerError::none && fast == full.value
                : fast == 0x5EEDBEEF);
  }
}

// The scanners of a value joined from pieces, fed the text in parts of the
// lengths the bytes of `cuts` give, against the whole text.
void check_parts(std::string_view text, std::string_view cuts) {
  rio::RealScanner real;
  rio::IntegerScanner integer;
  std::size_t at = 0;
  for (std::size_t k = 0; at < text.size(); ++k) {
    const std::size_t left = text.size() - at;
    const std::size_t part =
        k < cuts.size() ? static_cast<unsigned char>(cuts[k]) % (left + 1)
                        : left;
    real.feed(text.data() + at, part);
    integer.feed(text.data() + at, part);
    at += part;
  }
  const rio::RealScan whole = rio::scan_real(text.data(), text.size());
  const rio::RealScan parts = real.finish();
  check(parts.error == whole.error && parts.error_index == whole.error_index &&
        parts.error_character == whole.error_character);
  check(parts.error != RealScanError::none ||
        (parts.digits == whole.digits &&
         parts.digit_count == whole.digit_count &&
         parts.exponent == whole.exponent && parts.negative == whole.negative &&
         parts.special == whole.special));
  const rio::IntegerResult whole_integer =
      rio::convert_integer(text.data(), text.size());
  const rio::IntegerResult parts_integer = integer.finish();
  check(parts_integer.error == whole_integer.error &&
        parts_integer.error_index == whole_integer.error_index &&
        parts_integer.error_character == whole_integer.error_character &&
        parts_integer.value == whole_integer.value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  // The full paths read the fuzzer's own copy, which ends where the text
  // does, so that a read past the text is caught.
  const std::string_view text{reinterpret_cast<const char *>(data), size};
  check_real(text);
  check_integer(text);
  // The last bytes, up to eight, say where to cut the text before them.
  const std::size_t cut_count = size < 8 ? size / 2 : 8;
  check_parts(text.substr(0, size - cut_count), text.substr(size - cut_count));
  return 0;
}
