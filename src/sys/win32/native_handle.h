// A FileHandle holds the bits of a system handle.
#pragma once

#include <cstdint>

#include "sys/file.h"
#include "syscall.h"

namespace sys {

// Subtle: INVALID_HANDLE_VALUE has the bits of -1, the value of no file.
static_assert(sizeof(HANDLE) == sizeof(std::intptr_t));

inline HANDLE native_handle(FileHandle handle) {
  return reinterpret_cast<HANDLE>(handle.value);
}

inline FileHandle file_handle_of(HANDLE handle) {
  return {reinterpret_cast<std::intptr_t>(handle)};
}

} // namespace sys
