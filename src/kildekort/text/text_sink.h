// Text that a writer builds and hands on in chunks, so that a map of many
// sources never sits whole in memory.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kildekort {

class TextSink {
public:
  // Takes a chunk of text; false when it could not be written.
  using Drain = std::function<bool(std::string_view)>;

  // Without a drain the sink keeps all the text (text()).
  explicit TextSink(Drain drain = {}) : drain_(std::move(drain)) {}

  // Where the writer appends; call hand_on() between pieces.
  std::string &out() { return text_; }
  // Hands the text on once a chunk is full.
  void hand_on() {
    if (drain_ && text_.size() >= chunk_bytes) {
      drain_now();
    }
  }
  // Hands on the rest; false when any chunk could not be written.
  bool finish() {
    if (drain_ && !text_.empty()) {
      drain_now();
    }
    return ok_;
  }
  // The text kept by a sink without a drain.
  const std::string &text() const { return text_; }

  static constexpr std::size_t chunk_bytes = 64 * 1024;

private:
  void drain_now() {
    ok_ = drain_(text_) && ok_;
    text_.clear();
  }

  Drain drain_;
  std::string text_;
  bool ok_{true};
};

} // namespace kildekort
