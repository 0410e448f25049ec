// The command line.
#include "kildekort/run/command_line.h"

#include "kildekort/files/file_names.h"
#include "kildekort/geodesy/coordinate_systems.h"

#include <algorithm>
#include <charconv>

namespace kildekort {
namespace {

// A whole decimal number from 1 to limit.
std::optional<unsigned long long> positive_number(const std::string &text,
                                                  unsigned long long limit) {
  unsigned long long value = 0;
  const char *end = text.data() + text.size();
  const std::from_chars_result r = std::from_chars(text.data(), end, value);
  // from_chars skips no spaces and takes no sign, and stops at the first character that is not a
  // digit. So "12x" fails on r.ptr, a number too big for the type fails on r.ec, and "007" passes
  // as 7.
  if (text.empty() || r.ec != std::errc{} || r.ptr != end || value == 0 ||
      value > limit) {
    return std::nullopt;
  }
  return value;
}

// Gives the option that takes a value its value; the reason when the value
// is wrong, else empty.
std::string set_option(Options &o, const std::string &name,
                       const std::string &value) {
  if (name == "--stof") {
    const auto n = positive_number(value, 1000000);
    // The number of substances is not known before the data file is read, so this is only a rough
    // upper limit; read_data_file in main.cpp compares the number with the file's own count.
    if (!n) {
      return "--stof skal efterf\xC3\xB8lges af et stofnummer fra 1: " + value;
    }
    o.substance = static_cast<std::size_t>(*n);
    o.substance_given = true;
  } else if (name == "--epsg") {
    // "EPSG:25832", as GIS programs write a code, is 25832.
    const bool prefixed = value.size() > 5 && (value[0] | 0x20) == 'e' &&
                          (value[1] | 0x20) == 'p' &&
                          (value[2] | 0x20) == 's' &&
                          (value[3] | 0x20) == 'g' && value[4] == ':';
    // Setting bit 0x20 turns an ASCII capital into its small letter, so "epsg:25832" also loses
    // its five-character prefix. A bare "EPSG:" is not longer than 5, goes on whole and fails as a
    // number. The limit is the largest 32-bit value, so the cast to unsigned loses nothing.
    const auto n =
        positive_number(prefixed ? value.substr(5) : value, 4294967295ULL);
    // Only a known code may be stored: main.cpp dereferences the result of
    // find_coordinate_system(o.epsg) without testing it.
    if (!n || !is_known_coordinate_system(static_cast<unsigned>(*n))) {
      return "--epsg kender koderne for UTM-zonerne " + known_code_ranges() +
             ", ikke " + value;
    }
    o.epsg = static_cast<unsigned>(*n);
  } else if (value.empty()) {
    // The options left all name a file. An empty value of --stof or --epsg has already failed as a
    // number.
    return "valget " + name + " har et tomt filnavn";
  } else if (name == "--svg") {
    o.svg_file = value;
    o.svg_given = true;
  } else if (name == "--geojson") {
    o.geojson_file = value;
  } else {
    o.csv_file = value;
  }
  return {};
}

} // namespace

std::string help_text() {
  return "Brug: kildekort [valg] FIL.kld\n"
         "\n"
         "L\xC3\xA6ser punktkilderne i FIL.kld, skriver for hvert stof "
         "antallet "
         "af kilder,\n"
         "summen af emission og det emissionsv\xC3\xA6gtede tyngdepunkt, og "
         "tegner et kort\n"
         "over kilderne.\n"
         "\n"
         "Valg (hvert h\xC3\xB8jst \xC3\xA9n gang; et valg med en "
         "v\xC3\xA6rdi kan ogs\xC3\xA5 skrives\n"
         "som --svg=FIL):\n"
         "  --svg FIL       kortet skrives i FIL (ellers FIL.svg ved siden af "
         "datafilen)\n"
         "  --geojson FIL   kilderne som GeoJSON (WGS 84) i FIL, fx "
         "k.geojson, og ved\n"
         "                  siden af tyngdepunkterne, cirklerne og ellipserne "
         "i\n"
         "                  k_tyngdepunkter.geojson, k_standardafstand.geojson "
         "og\n"
         "                  k_ellipser.geojson\n"
         "  --csv FIL       kilderne som CSV (filens system) i FIL, fx k.csv, "
         "og\n"
         "                  tyngdepunkterne, cirklerne og ellipserne i\n"
         "                  k_tyngdepunkter.csv, k_standardafstand.csv og "
         "k_ellipser.csv,\n"
         "                  hver med sin .csvt og .prj ved siden af\n"
         "  --stof N        stoffet hvis emission giver cirklernes "
         "st\xC3\xB8rrelse "
         "(standard 1)\n"
         "  --epsg KODE     datafilens koordinatsystem, en UTM-zone "
         "(standard 25832,\n"
         "                  ETRS89 / UTM zone 32N; kendte koder: 25828-25837, "
         "32601-32660,\n"
         "                  32701-32760)\n"
         "  -h, --help      viser denne tekst\n"
         "  --version       viser programmets version\n"
         "  --              slut p\xC3\xA5 valgene: det n\xC3\xA6ste er "
         "datafilen, ogs\xC3\xA5 om dens navn\n"
         "                  begynder med - (kildekort -- -x.kld)\n"
         "\n"
         "Afslutningsstatus: 0 f\xC3\xA6rdig; 1 en fil kan ikke l\xC3\xA6ses "
         "eller skrives, eller\n"
         "datafilen indeholder en fejl; 2 forkert kommandolinje.\n";
}

namespace {

// The parse of one command line: the options and files met so far, and the
// first fault.
class Parse {
public:
  // Only a reference is kept, so the arguments must outlive the parse.
  explicit Parse(const std::vector<std::string> &args) : args_(args) {}

  ParsedCommandLine run() {
    // The loop has no step of its own because an option may use up two arguments. next_ is moved
    // on before take() runs, so take_valued() finds it at the argument after the option.
    for (next_ = 0; next_ < args_.size();) {
      take(args_[next_++]);
    }
    take_data_file();
    // Faults are collected rather than reported at once, so that a --help or --version later on
    // the line can still cancel them, the missing data file included.
    if (parsed_.options.help || parsed_.options.version) {
      parsed_.fault.clear();
    }
    return std::move(parsed_);
  }

private:
  void fault(std::string text) {
    // Parsing goes on after a fault, and what follows may be only a consequence of it, so the
    // first reason is kept.
    if (parsed_.fault.empty()) {
      parsed_.fault = std::move(text);
    }
  }

  // One argument: a file, "--", or an option (with its value, which may be
  // the next argument).
  void take(const std::string &a) {
    // A lone "-" and an empty argument count as files too; take_data_file() refuses the empty one.
    if (options_ended_ || a.size() < 2 || a[0] != '-') {
      files_.push_back(a);
      return;
    }
    if (a == "--") {
      options_ended_ = true;
      return;
    }
    // --name=value is --name value.
    const std::size_t equals =
        a.starts_with("--") ? a.find('=') : std::string::npos;
    // The split is at the first equals sign: "--svg=a=b" gives the value "a=b". Without one,
    // equals is npos and substr returns the whole argument. A single-dash "-h=x" is not split and
    // ends as an unknown option.
    const std::string name = a.substr(0, equals);
    std::optional<std::string> value;
    if (equals != std::string::npos) {
      value = a.substr(equals + 1);
    }
    if (name == "-h" || name == "--help" || name == "--version") {
      take_flag(name, value.has_value());
    } else if (name != "--svg" && name != "--geojson" && name != "--csv" &&
               name != "--stof" && name != "--epsg") {
      fault("ukendt valg: " + a);
    } else {
      take_valued(name, value);
    }
  }

  void take_flag(const std::string &name, bool has_value) {
    Options &o = parsed_.options;
    if (has_value) {
      fault("valget " + name + " tager ingen v\xC3\xA6rdi");
    } else {
      (name == "--version" ? o.version : o.help) = true;
    }
  }

  void take_valued(const std::string &name, std::optional<std::string> value) {
    if (!value) {
      if (next_ == args_.size()) {
        fault("valget " + name + " mangler sin v\xC3\xA6rdi");
        return;
      }
      // The next argument is the value even when it begins with a dash: after --svg, "--" is a
      // file name and does not end the options.
      value = args_[next_++];
    }
    // The test comes after the value is taken, so that the value of a repeated option is not
    // mistaken for a data file. The first value stays in force.
    if (std::find(given_.begin(), given_.end(), name) != given_.end()) {
      fault("valget " + name + " er givet to gange");
      return;
    }
    // The name is noted before its value is checked, so an option with a wrong value still counts
    // as given.
    given_.push_back(name);
    if (std::string reason = set_option(parsed_.options, name, *value);
        !reason.empty()) {
      fault(std::move(reason));
    }
  }

  // Runs after the last argument, since the map's default name needs both the data file and the
  // knowledge that no --svg came before or after it.
  void take_data_file() {
    Options &o = parsed_.options;
    if (files_.empty()) {
      fault("datafilen mangler");
    } else if (files_.size() > 1) {
      fault("kun \xC3\xA9n datafil, ikke ogs\xC3\xA5 " + files_[1]);
    } else if (files_[0].find_first_not_of(' ') == std::string::npos) {
      fault("datafilens navn er tomt");
    } else {
      o.data_file = files_[0];
      if (std::find(given_.begin(), given_.end(), "--svg") == given_.end()) {
        o.svg_file = name_beside(o.data_file, ".svg");
      }
    }
  }

  const std::vector<std::string> &args_;
  std::size_t next_{0};
  ParsedCommandLine parsed_;
  std::vector<std::string> files_;
  std::vector<std::string> given_; // the options with a value given so far
  bool options_ended_{false};
};

} // namespace

ParsedCommandLine parse_command_line(const std::vector<std::string> &args) {
  return Parse{args}.run();
}

} // namespace kildekort
