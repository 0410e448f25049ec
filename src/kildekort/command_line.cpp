// The command line.
#include "kildekort/command_line.h"

#include <charconv>

namespace kildekort {
namespace {

// A whole decimal number from 1 to limit.
std::optional<unsigned long long> positive_number(const std::string &text,
                                                  unsigned long long limit) {
  unsigned long long value = 0;
  const char *end = text.data() + text.size();
  const std::from_chars_result r = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that is no digit, so r.ptr != end turns away "12a". A
  // sign or a leading blank gives invalid_argument, and a number too large for the type gives
  // result_out_of_range.
  if (text.empty() || r.ec != std::errc{} || r.ptr != end || value == 0 ||
      value > limit) {
    return std::nullopt;
  }
  return value;
}

bool is_directory_separator(char c) { return c == '/' || c == '\\'; }

} // namespace

// Walks back from the end to the nearest separator. A path without one comes back whole, and a
// path that ends in one gives an empty string.
std::string last_name_part(const std::string &path) {
  std::size_t start = path.size();
  while (start > 0 && !is_directory_separator(path[start - 1])) {
    --start;
  }
  return path.substr(start);
}

std::string svg_name_beside(const std::string &data_file) {
  const std::size_t part = data_file.size() - last_name_part(data_file).size();
  // rfind searches the whole path, so the dot may stand in a directory name. In "data.d/kilder"
  // the last part starts at 7 and the dot is at 4, so .svg is added to the end instead of cutting
  // the path at the dot.
  const std::size_t dot = data_file.rfind('.');
  // A dot that begins the last part (".kld") leaves no name before it.
  if (dot == std::string::npos || dot <= part) {
    return data_file + ".svg";
  }
  return data_file.substr(0, dot) + ".svg";
}

std::string help_text() {
  // Danish letters are spelled as their UTF-8 bytes. A hex escape takes in every hex digit that
  // follows it, so a letter a to f or a digit straight after one needs a new literal. The defaults
  // named here repeat those of Options and must change with them.
  return "Brug: kildekort [valg] FIL.kld\n"
         "\n"
         "L\xC3\xA6ser punktkilderne i FIL.kld, skriver for hvert stof "
         "antallet "
         "af kilder,\n"
         "summen af emission og det emissionsv\xC3\xA6gtede tyngdepunkt, og "
         "tegner et kort\n"
         "over kilderne.\n"
         "\n"
         "Valg:\n"
         "  --svg FIL       kortet skrives i FIL (ellers FIL.svg ved siden af "
         "datafilen)\n"
         "  --geojson FIL   kilder og tyngdepunkter som GeoJSON til GIS\n"
         "  --csv FIL       kilderne som CSV\n"
         "  --stof N        stoffet hvis emission giver cirklernes "
         "st\xC3\xB8rrelse "
         "(standard 1)\n"
         "  --epsg KODE     koordinatsystemet i GeoJSON-filen (standard 25832, "
         "ETRS89 / UTM 32N)\n"
         "  --help          viser denne tekst\n"
         "  --version       viser programmets version\n"
         "\n"
         "Afslutningsstatus: 0 f\xC3\xA6rdig, 1 datafilen kan ikke "
         "l\xC3\xA6ses "
         "eller indeholder en fejl,\n"
         "2 forkert kommandolinje.\n";
}

ParsedCommandLine parse_command_line(const std::vector<std::string> &args) {
  ParsedCommandLine parsed;
  Options &o = parsed.options;
  std::vector<std::string> files;
  // Keeps the first fault; parsing goes on after it, and later ones are dropped.
  auto fault = [&parsed](std::string text) {
    if (parsed.fault.empty()) {
      parsed.fault = std::move(text);
    }
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string &a = args[i];
    if (a == "--help") {
      o.help = true;
      continue;
    }
    if (a == "--version") {
      o.version = true;
      continue;
    }
    const bool takes_value = a == "--svg" || a == "--geojson" || a == "--csv" ||
                             a == "--stof" || a == "--epsg";
    if (takes_value) {
      if (i + 1 == args.size()) {
        fault("valget " + a + " mangler sin v\xC3\xA6rdi");
        continue;
      }
      // The next argument is the value whatever it looks like: "--svg --help" names a file
      // "--help" and does not ask for help.
      const std::string &value = args[++i];
      if (a == "--stof") {
        const auto n = positive_number(value, 1000000);
        if (!n) {
          fault("--stof skal efterf\xC3\xB8lges af et stofnummer fra 1: " +
                value);
        } else {
          o.substance = static_cast<std::size_t>(*n);
          o.substance_given = true;
        }
      } else if (a == "--epsg") {
        // The limit is the largest 32-bit unsigned value, so the cast below loses nothing where
        // unsigned has 32 bits.
        const auto n = positive_number(value, 4294967295ULL);
        if (!n) {
          fault("--epsg skal efterf\xC3\xB8lges af en EPSG-kode (et positivt "
                "heltal): " +
                value);
        } else {
          o.epsg = static_cast<unsigned>(*n);
        }
      } else if (value.empty()) {
        fault("valget " + a + " har et tomt filnavn");
      } else if (a == "--svg") {
        o.svg_file = value;
        o.svg_given = true;
      } else if (a == "--geojson") {
        o.geojson_file = value;
      } else {
        o.csv_file = value;
      }
      continue;
    }
    // A lone "-" is no option and counts as a file name, as does an empty argument.
    if (a.size() > 1 && a[0] == '-') {
      fault("ukendt valg: " + a);
      continue;
    }
    files.push_back(a);
  }
  if (files.empty()) {
    fault("datafilen mangler");
  } else if (files.size() > 1) {
    fault("kun \xC3\xA9n datafil, ikke ogs\xC3\xA5 " + files[1]);
  } else if (files[0].find_first_not_of(' ') == std::string::npos) {
    fault("datafilens navn er tomt");
  } else {
    o.data_file = files[0];
    // Decided after the loop, because --svg may stand before or after the data file.
    if (!o.svg_given) {
      o.svg_file = svg_name_beside(o.data_file);
    }
  }
  // Clearing comes after all checks, so "--help" alone is no fault although the data file is
  // missing; data_file is then empty.
  if (o.help || o.version) {
    parsed.fault.clear();
  }
  return parsed;
}

} // namespace kildekort
