// Speed floor for reading a point-source file: 8192-byte reads, line feeds
// counted.
//
// The program reads its input in blocks of 8192 bytes with one read call each
// and looks at every byte at least once. This tool does the least work of that
// kind: the same block reads, and a count of line feeds (one memchr per line,
// which beat a plain byte loop at -O2 and matched it at -O3). Its time is the
// floor that the program's own time is compared with.
//
// Usage: floor FILE   (prints the number of line feeds in FILE)

#include <cerrno>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t block_size = 8192;

char block[block_size];

// Counts the line feeds in the bytes [begin, end).
std::uint64_t count_line_feeds(const char *begin, const char *end) {
  std::uint64_t count = 0;
  const char *p = begin;
  while (p < end) {
    const void *hit = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    if (hit == nullptr) {
      break;
    }
    ++count;
    p = static_cast<const char *>(hit) + 1;
  }
  return count;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: floor FILE\n");
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "floor: %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  std::uint64_t line_feeds = 0;
  for (;;) {
    const ssize_t got = read(fd, block, block_size);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      std::fprintf(stderr, "floor: %s: %s\n", argv[1], std::strerror(errno));
      close(fd);
      return 1;
    }
    if (got == 0) {
      break;
    }
    line_feeds += count_line_feeds(block, block + got);
  }
  close(fd);
  std::printf("%" PRIu64 "\n", line_feeds);
  return 0;
}
