// The 8192-byte transfer buffer of an open unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace rio {

inline constexpr std::size_t transfer_buffer_size = 8192;

// Bytes after the buffer that may be read but are never filled, so that the
// bytes of a record anywhere in the buffer can be classified a word at a
// time from any of them (free-format input checks that this suffices).
inline constexpr std::size_t transfer_buffer_slack = 64;

// Storage for a transfer buffer and its slack, every byte zero.
inline std::unique_ptr<char[]> allocate_transfer_buffer() {
  return std::make_unique<char[]>(transfer_buffer_size + transfer_buffer_slack);
}

struct TransferBuffer {
  std::unique_ptr<char[]> data; // from allocate_transfer_buffer while open
  std::size_t valid{0};         // bytes of file content, or output not written
  std::size_t cursor{0};        // next byte to examine (input)
  bool dirty{false};            // holds output not yet written
  bool end_of_file{false};      // a fill delivered no byte
  std::int64_t file_offset{0};  // output: offset in the file of data[0]
  // Bit i set when data[i] is a CR or LF; made once per fill of a file's
  // buffer, so that finding the end of a record is a look-up.
  std::uint64_t line_ends[transfer_buffer_size / 64]{};
};

} // namespace rio
