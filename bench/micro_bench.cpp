// Micro-benchmarks of the pieces on the hot path of reading a large
// point-source file: one source block through free-format input, real
// conversion (full and plain paths), skipping the rest of a long record,
// and F12.1 editing.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <unistd.h>

#include "rio/edit/edit_output.h"
#include "rio/edit/formatted_io.h"
#include "rio/list/free_input.h"
#include "rio/number/plain_number.h"
#include "rio/number/real_convert.h"
#include "rio/number/real_scan.h"
#include "rio/unit/records.h"
#include "rio/unit/unit.h"

namespace {

constexpr std::int32_t source_unit = 10;

// A realistic source block: record A with a quoted name, two coordinates and
// further values; record B with ten emissions in mixed spellings; record C.
std::string source_block(int k) {
  char text[512];
  int length = std::snprintf(
      text, sizeof text,
      "%d 'KILDE %d' %d.%02d %d.%d 45.0 1.2 85.0 9.5\r\n"
      "1.234E-02 0.5 12 3.5e+01 1.5D-3 .25 4.75 0.0 2.2E+00 17\r\n"
      "1 1.0 0.95\r\n",
      k, k % 1000, 440000 + (k * 7919) % 460000, k % 100,
      6040000 + (k * 104729) % 360000, k % 10);
  return {text, static_cast<std::size_t>(length)};
}

// A file of many blocks in a scratch directory, connected to unit 10.
class SourceFile {
public:
  explicit SourceFile(int blocks) {
    dir_ = std::filesystem::temp_directory_path() /
           ("pv-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "bench.kld").string();
    std::FILE *out = std::fopen(path_.c_str(), "wb");
    for (int k = 1; k <= blocks; ++k) {
      std::string block = source_block(k);
      bytes_ += block.size();
      std::fwrite(block.data(), 1, block.size(), out);
    }
    std::fclose(out);
  }
  ~SourceFile() { std::filesystem::remove_all(dir_); }
  void connect() const { rio::connect_unit(source_unit, path_, "old", 32); }
  void disconnect() const { rio::disconnect_unit(source_unit, 43); }
  std::size_t bytes() const { return bytes_; }

private:
  std::filesystem::path dir_;
  std::string path_;
  std::size_t bytes_{0};
};

void read_source_blocks(benchmark::State &state) {
  constexpr int blocks = 20000;
  SourceFile file{blocks};
  constexpr rio::EncodedFormat skip_record = rio::encode_format({rio::tab(2)});
  std::int32_t inr = 0;
  char ch8[8];
  float x = 0;
  float y = 0;
  float q = 0;
  for (auto _ : state) {
    file.connect();
    for (int k = 0; k < blocks; ++k) {
      rio::FreeRead a = rio::begin_free_read(source_unit, 36);
      rio::read_free_items(a, rio::integer_item(inr), rio::character_item(ch8),
                           rio::real_item(x), rio::real_item(y));
      rio::FreeRead b = rio::begin_free_read(source_unit, 37);
      rio::read_free_items(b, rio::real_item(q));
      rio::begin_formatted(source_unit, rio::Direction::input, skip_record,
                           false, 38);
      benchmark::DoNotOptimize(x + y + q);
    }
    file.disconnect();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(file.bytes()));
}
BENCHMARK(read_source_blocks)->Unit(benchmark::kMillisecond);

// Typical spellings of coordinates and emissions.
const char *const real_texts[] = {"575123.45", "6223456.7", "1.234E-02", "0.5",
                                  "12",        "3.5e+01",   "1.5D-3",    ".25",
                                  "4.75",      "440017.03"};
constexpr std::int64_t real_text_count = std::size(real_texts);

std::int64_t real_text_bytes() {
  std::int64_t bytes = 0;
  for (const char *t : real_texts) {
    bytes += static_cast<std::int64_t>(std::char_traits<char>::length(t));
  }
  return bytes;
}

// The full path: the state-table scan, then the conversion.
void convert_reals(benchmark::State &state) {
  for (auto _ : state) {
    for (const char *t : real_texts) {
      rio::RealScan scan = rio::scan_real(t, std::char_traits<char>::length(t));
      benchmark::DoNotOptimize(rio::convert_real(scan));
    }
  }
  state.SetItemsProcessed(state.iterations() * real_text_count);
  state.SetBytesProcessed(state.iterations() * real_text_bytes());
}
BENCHMARK(convert_reals);

// The path free-format input takes for these spellings; each text lies in
// a record followed by at least sixteen more bytes, as in a transfer buffer.
void convert_plain_reals(benchmark::State &state) {
  std::array<std::array<char, 32>, real_text_count> records{};
  for (std::size_t k = 0; k < records.size(); ++k) {
    records[k].fill(' ');
    std::memcpy(records[k].data(), real_texts[k],
                std::char_traits<char>::length(real_texts[k]));
  }
  for (auto _ : state) {
    for (std::size_t k = 0; k < records.size(); ++k) {
      std::uint32_t bits = 0;
      benchmark::DoNotOptimize(rio::convert_plain_real(
          records[k].data(), std::char_traits<char>::length(real_texts[k]),
          bits));
      benchmark::DoNotOptimize(bits);
    }
  }
  state.SetItemsProcessed(state.iterations() * real_text_count);
  state.SetBytesProcessed(state.iterations() * real_text_bytes());
}
BENCHMARK(convert_plain_reals);

// The rest of long records skipped: every record holds one value and then
// thousands of bytes that finish_record passes over.
void finish_long_records(benchmark::State &state) {
  constexpr int records = 2000;
  std::string rest(4000, ' ');
  for (std::size_t i = 0; i < rest.size(); i += 7) {
    rest[i] = '9';
  }
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("pv-bench-long-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "long.kld").string();
  std::FILE *out = std::fopen(path.c_str(), "wb");
  for (int k = 0; k < records; ++k) {
    std::fprintf(out, "1%s\r\n", rest.c_str());
  }
  std::fclose(out);
  float q = 0;
  for (auto _ : state) {
    rio::connect_unit(source_unit, path, "old", 32);
    for (int k = 0; k < records; ++k) {
      rio::FreeRead b = rio::begin_free_read(source_unit, 37);
      rio::read_free_items(b, rio::real_item(q));
    }
    rio::disconnect_unit(source_unit, 43);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          records * static_cast<std::int64_t>(rest.size() + 3));
  std::filesystem::remove_all(dir);
}
BENCHMARK(finish_long_records)->Unit(benchmark::kMillisecond);

void edit_f12_1(benchmark::State &state) {
  static const float values[] = {575179.7F, 6223521.5F, -7.25F,       0.05F,
                                 42.25F,    1.0E10F,    123456789.0F, 999.95F};
  char field[12];
  for (auto _ : state) {
    for (float v : values) {
      rio::edit_f(field, 12, 1, v);
      benchmark::DoNotOptimize(field);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 8);
}
BENCHMARK(edit_f12_1);

} // namespace

BENCHMARK_MAIN();
