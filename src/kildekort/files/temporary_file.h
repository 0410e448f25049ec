// The temporary beside an output while it is written, kept where a handler
// that ends the run can remove it: its name in storage of its own and
// whether it exists, so that removing it allocates nothing and is safe in a
// signal handler.
#pragma once

#include <array>
#include <csignal>
#include <cstddef>
#include <string_view>

namespace kildekort {

class TemporaryFile {
public:
  // The longest name a temporary may have.
  static constexpr std::size_t longest_name = 4200;

  // Keeps the name of a temporary about to be created; false when it is
  // longer than longest_name.
  bool name(std::string_view name);
  // The name kept, as the platform layer takes it.
  const char *name() const { return name_.data(); }

  // The temporary now exists, or no longer does (it is renamed or removed).
  void set_exists(bool exists) { exists_ = exists ? 1 : 0; }
  bool exists() const { return exists_ != 0; }

  // Removes the temporary when it exists; what a handler that ends the run
  // calls.
  void remove() noexcept;

private:
  std::array<char, longest_name + 1> name_{};
  volatile std::sig_atomic_t exists_{0};
};

} // namespace kildekort
