// The main procedure. Each statement carries its statement line number,
// which diagnostics print; this is the one place that knows them.
#include "app/main_procedure.h"

#include <cmath>
#include <string_view>

#include "ending/pause_stop.h"
#include "ending/undefined.h"
#include "rio/edit/formatted_io.h"
#include "rio/list/free_input.h"
#include "rio/number/centre_arithmetic.h"
#include "rio/unit/unit.h"
#include "rio/unit/unit_table.h"

namespace app {
namespace {

using rio::a_edit;
using rio::encode_format;
using rio::f_edit;
using rio::literal;
using rio::slash;
using rio::tab;

// Both units are connected and released inside main_procedure: 10 for the whole reading phase, 20
// only once the centroid is known, so the two files are never open together.
constexpr std::int32_t source_unit = 10;
constexpr std::int32_t result_unit = 20;
constexpr std::string_view result_file_name = "Punktvaegten.dat";

constexpr std::string_view stars = "******************************************";
static_assert(stars.size() == 42);

// Banner.
constexpr auto banner_1 = encode_format({literal(stars)});
constexpr auto banner_2 =
    encode_format({literal("  Beregning af tyngdepunkt for emission")});
constexpr auto banner_3 =
    encode_format({literal("  fra punktkilder til Vindspred 5.03")});
// A hex escape takes in every hex digit that follows it; \xE6 ends here because g is not one.
// Before a letter from a to f the literal would have to be split.
constexpr auto banner_4 =
    encode_format({literal("  Placering v\xE6gtes med emission fra  ")});
constexpr auto banner_5 = encode_format({literal("  stof nr. 1. ")});
constexpr auto banner_6 =
    encode_format({literal("                    Punktvaegten  dec 2026")});
// By Fortran's format rules a slash ends the current record and the end of the format ends
// another, so this prints the stars and then an empty line.
constexpr auto banner_7 = encode_format({literal(stars), slash()});

// Prompt.
constexpr auto prompt_1 = encode_format(
    {literal("  Angiv navn p\xE5 fil med punktkildedata (*.kld-fil).")});
constexpr auto prompt_2 =
    encode_format({literal("  Der m\xE5 ikke v\xE6re danske tegn i navnet.")});
constexpr auto prompt_3 =
    encode_format({literal("  (Hvis programmet og kildedata ikke ligger i ")});
constexpr auto prompt_4_to_6 = encode_format(
    {literal("   samme direktorie skal sti ogs\xE5 angives i filnavn."),
     slash(), literal("   Kopier evt. programmet til direktoriet med data.)"),
     slash(), literal("  Skriv filnavn:")});

// Skipping reads of the point-source file.
constexpr auto skip_header =
    encode_format({slash(), slash(), slash(), slash(), tab(2)});
constexpr auto skip_record = encode_format({tab(2)});

// Result file.
constexpr auto result_heading =
    encode_format({literal(" Tyngdepunkt for emission.")});
constexpr auto result_name = encode_format({literal(" Filnavn:"), a_edit(100)});
constexpr auto result_x = encode_format({literal(" x:"), f_edit(12, 1)});
constexpr auto result_y = encode_format({literal(" y:"), f_edit(12, 1)});

// Echo on the console.
constexpr auto echo_file = encode_format(
    {slash(), literal("  Resultat udskrives i fil: Punktvaegten.dat "), slash(),
     literal("  og her:")});
constexpr auto echo_heading =
    encode_format({slash(), literal("  Tyngdepunkt for emission:")});
constexpr auto echo_x = encode_format({literal("  x:"), f_edit(12, 1)});
constexpr auto echo_y = encode_format({literal("  y:"), f_edit(12, 1)});

// Taking the variable by reference keeps an array from decaying to a pointer: for ch100 the size
// is 100 bytes, not that of a pointer. The result holds the variable's address, so it must not
// outlive the variable.
template <class T>
ending::Guarded guarded(std::string_view name, const T &variable) {
  return {name, &variable, sizeof variable};
}

// A write without a list on the console.
void write_console(const rio::EncodedFormat &format, int line) {
  // The false says that no list item follows, so the returned statement can be dropped; write_real
  // passes true and keeps it for its item.
  rio::begin_formatted(rio::console_unit(rio::Direction::output),
                       rio::Direction::output, format, false, line);
}

// A write of one real with the format.
void write_real(std::int32_t unit, const rio::EncodedFormat &format,
                const float &value, int line) {
  rio::FormattedStatement s =
      rio::begin_formatted(unit, rio::Direction::output, format, true, line);
  rio::transfer_item(s,
                     {rio::ListItem::Type::real, sizeof value, &value, true});
}

void write_file(const rio::EncodedFormat &format, int line) {
  rio::begin_formatted(result_unit, rio::Direction::output, format, false,
                       line);
}

void skip_records(const rio::EncodedFormat &format, int line) {
  rio::begin_formatted(source_unit, rio::Direction::input, format, false, line);
}

using rio::character_item;
using rio::integer_item;
using rio::real_item;

using rio::centre_arithmetic::add;
using rio::centre_arithmetic::product;
using rio::centre_arithmetic::quotient;

} // namespace

// Each variable arrives filled with the undefined pattern, and check_defined stands before each
// use, so a value that no read has supplied is caught under the number of the statement that needs
// it. The checks follow the order of use, which decides which variable is reported first.
void main_procedure(Variables &v) {
  const std::int32_t console_in = rio::console_unit(rio::Direction::input);

  write_console(banner_1, 12);
  write_console(banner_2, 13);
  write_console(banner_3, 14);
  write_console(banner_4, 15);
  write_console(banner_5, 16);
  write_console(banner_6, 17);
  write_console(banner_7, 18);
  write_console(prompt_1, 20);
  write_console(prompt_2, 22);
  write_console(prompt_3, 23);
  write_console(prompt_4_to_6, 24);

  rio::FreeRead name_read = rio::begin_free_read(console_in, 27);
  rio::read_free_items(name_read, character_item(v.ch100));

  v.xqsum = 0.0F; // line 29
  v.yqsum = 0.0F; // line 30
  v.qsum = 0.0F;  // line 31

  ending::check_defined(guarded("ch100", v.ch100), 32);
  // The name is passed as all 100 bytes with an explicit length, because ch100 has no terminating
  // null to rely on.
  rio::connect_unit(source_unit, {v.ch100, sizeof v.ch100}, "old", 32);

  rio::FreeRead count_read = rio::begin_free_read(source_unit, 33);
  rio::read_free_items(count_read, integer_item(v.n));

  // With the count in record 1, this statement starts at record 2; four slashes lead to record 6
  // and its end passes that too, so the first source block starts at record 7.
  skip_records(skip_header, 34);

  ending::check_defined(guarded("n", v.n), 35);
  // The trip count is taken once; i counts 1, 2, ... (wrapping like the
  // 32-bit counter it is).
  std::int32_t trips = v.n;
  // With n = 3 the body runs for i = 1, 2 and 3 and leaves i at 4. With n zero or negative it
  // never runs, and the sums stay 0.
  v.i = 1;
  for (; trips > 0; --trips) {
    rio::FreeRead block_a = rio::begin_free_read(source_unit, 36);
    // The number and name fields take no part in the sums, but they must be listed so that x and y
    // are taken from the third and fourth values.
    rio::read_free_items(block_a, integer_item(v.inr), character_item(v.ch8),
                         real_item(v.x), real_item(v.y));

    rio::FreeRead block_b = rio::begin_free_read(source_unit, 37);
    rio::read_free_items(block_b, real_item(v.q));

    skip_records(skip_record, 38);

    // Nothing refills x, y and q between trips, so a field that a read leaves untouched keeps the
    // previous source's value and passes these checks.
    ending::check_defined(guarded("x", v.x), 39);
    ending::check_defined(guarded("q", v.q), 39);
    // A double holds the product of two floats exactly (24 + 24 significant bits against 53). The
    // running sum is a float, so it is narrowed again on each trip.
    const double xq = product(v.x, v.q);
    ending::check_defined(guarded("xqsum", v.xqsum), 39);
    v.xqsum = add(v.xqsum, xq);

    ending::check_defined(guarded("y", v.y), 40);
    const double yq = product(v.y, v.q);
    ending::check_defined(guarded("yqsum", v.yqsum), 40);
    v.yqsum = add(v.yqsum, yq);

    ending::check_defined(guarded("qsum", v.qsum), 41);
    v.qsum = add(v.qsum, static_cast<double>(v.q));

    // Signed overflow is undefined in C++, so the step is made unsigned: after 2147483647 trips i
    // becomes -2147483648.
    v.i = static_cast<std::int32_t>(static_cast<std::uint32_t>(v.i) + 1U);
  }

  rio::disconnect_unit(source_unit, 43);

  ending::check_defined(guarded("xqsum", v.xqsum), 45);
  ending::check_defined(guarded("qsum", v.qsum), 45);
  // Sources with x = 100, q = 1 and x = 200, q = 3 give xqsum = 700 and qsum = 4, hence xc = 175.
  // The check of qsum above serves both quotients.
  v.xc = quotient(v.xqsum, v.qsum);
  ending::check_defined(guarded("yqsum", v.yqsum), 46);
  v.yc = quotient(v.yqsum, v.qsum);

  // The result file is first touched here, so a run that ends in a diagnostic while reading or
  // summing leaves an earlier result as it was.
  rio::connect_unit(result_unit, result_file_name, "unknown", 47);
  write_file(result_heading, 48);
  ending::check_defined(guarded("ch100", v.ch100), 49);
  rio::FormattedStatement name_line = rio::begin_formatted(
      result_unit, rio::Direction::output, result_name, true, 49);
  rio::transfer_item(name_line, {rio::ListItem::Type::character, sizeof v.ch100,
                                 v.ch100, true});
  write_real(result_unit, result_x, v.xc, 50);
  write_real(result_unit, result_y, v.yc, 51);
  // Releasing the unit before the echo and the pause means the file is not held open while the
  // program waits.
  rio::disconnect_unit(result_unit, 52);

  write_console(echo_file, 54);
  write_console(echo_heading, 56);
  write_real(rio::console_unit(rio::Direction::output), echo_x, v.xc, 57);
  write_real(rio::console_unit(rio::Direction::output), echo_y, v.yc, 58);

  ending::pause_program(59);
  // This call must not return: main_procedure is declared noreturn, and running off its end would
  // be undefined behaviour.
  ending::stop_program(61);
}

} // namespace app
