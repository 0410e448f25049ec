// The point-source files the tests of a whole run give the program, and the
// bytes it writes for them: its console output, its result file and the
// diagnostics of a run whose standard stream is missing.
#pragma once

#include <string>

#include "test_files.h"
#include "test_text.h"

namespace program_texts {

// A point-source file with one source at (500, 700), and one whose count
// cannot be read.
inline constexpr char valid_source[] = "1\r\nh\r\nh\r\nh\r\nh\r\nh\r\n"
                                       "1 'A' 500.0 700.0\r\n2.0\r\n1\r\n";
inline constexpr char failing_source[] = "5x kilder\nh\nh\nh\nh\nh\n";

inline constexpr char banner_and_prompt[] =
    "*****************************************\r\n"
    " Beregning af tyngdepunkt for emission\r\n"
    " fra punktkilder til Vindspred 5.03\r\n"
    " Placering v\xE6gtes med emission fra  \r\n"
    " stof nr. 1. \r\n"
    "                   Punktvaegten  dec 2026\r\n"
    "*****************************************\r\n"
    "\r\n"
    " Angiv navn p\xE5 fil med punktkildedata (*.kld-fil).\r\n"
    " Der m\xE5 ikke v\xE6re danske tegn i navnet.\r\n"
    " (Hvis programmet og kildedata ikke ligger i \r\n"
    "  samme direktorie skal sti ogs\xE5 angives i filnavn.\r\n"
    "  Kopier evt. programmet til direktoriet med data.)\r\n"
    " Skriv filnavn:";

// The console output of a run that ends at the prompt, and of a run on the
// valid source.
inline const std::string prompt_only = std::string{banner_and_prompt} + "\r\n";
inline const std::string full_output = std::string{banner_and_prompt} +
                                       "\r\n"
                                       "\r\n"
                                       " Resultat udskrives i fil: "
                                       "Punktvaegten.dat \r\n"
                                       " og her:\r\n"
                                       "\r\n"
                                       " Tyngdepunkt for emission:\r\n"
                                       " x:       500.0\r\n"
                                       " y:       700.0\r\n";

// The pause that ends every run, on standard error.
inline const std::string pause_text = "\r\nPress Enter to Continue.\r\n";

// The result file of the valid source read as p.kld.
inline const std::string result_of_valid_source =
    " Tyngdepunkt for emission.\r\n Filnavn:" + test_files::field_of("p.kld") +
    "\r\n x:       500.0\r\n y:       700.0\r\n";

// Diagnostics of a run with a standard stream missing or failing: the file
// name cannot be read from standard input, the count in the failing source
// cannot be read, standard output cannot be written.
inline const std::string name_unreadable =
    "An I/O error was detected (C library=fgets, unit= 5).\r\n" +
    pv_test::location(27);
inline const std::string count_unreadable =
    "Invalid decimal character x was detected (unit=10).\r\n"
    "(the relative position causing an error in a record = 1 )\r\n"
    "5x kilder\r\n"
    " ?\r\n" +
    pv_test::location(33);
inline const std::string output_unwritten =
    pause_text + "An I/O error was detected (C library=fwrite, unit= 6).\r\n" +
    pv_test::location(61);

} // namespace program_texts
