// Numbers as kildekort's texts show them.
#include "kildekort/text/number_text.h"

#include "rio/edit/edit_output.h"

namespace kildekort {

namespace {

// The longest text written out without an exponent.
constexpr std::size_t longest_plain = 24;

template <class Number>
void append_shortest_of(std::string &out, Number value) {
  const std::size_t start = out.size();
  append_chars(out, value, std::chars_format::fixed);
  if (out.size() - start > longest_plain) {
    out.resize(start);
    append_chars(out, value);
  }
}

} // namespace

void append_shortest(std::string &out, float value) {
  append_shortest_of(out, value);
}

void append_shortest(std::string &out, double value) {
  append_shortest_of(out, value);
}

void append_shortest_fixed(std::string &out, double value) {
  append_chars(out, value, std::chars_format::fixed);
}

void append_fixed(std::string &out, double value, int decimals) {
  append_chars(out, value, std::chars_format::fixed, decimals);
}

std::string f12_1(float value) {
  std::string field(12, ' ');
  rio::edit_f(field.data(), 12, 1, value);
  return field;
}

std::string f12_1_trimmed(float value) {
  const std::string field = f12_1(value);
  const std::size_t first = field.find_first_not_of(' ');
  const std::size_t last = field.find_last_not_of(' ');
  return first == std::string::npos ? std::string{}
                                    : field.substr(first, last - first + 1);
}

} // namespace kildekort
