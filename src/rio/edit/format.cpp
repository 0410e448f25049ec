// The walker over encoded formats.
#include "rio/edit/format.h"

namespace rio {

FormatItem next_format_item(const EncodedFormat &format,
                            std::size_t &position) {
  const unsigned char *b = format.bytes;
  // Nothing here compares position with format.size, so the caller must stop once it has been
  // handed close.
  FormatItem item{static_cast<FormatCode>(b[position++])};
  switch (item.code) {
  case FormatCode::literal: {
    std::size_t n =
        static_cast<std::size_t>(b[position] << 8 | b[position + 1]);
    // The view points into format.bytes, so the format must outlive the item.
    item.text = {reinterpret_cast<const char *>(b + position + 2), n};
    position += 2 + n;
    break;
  }
  case FormatCode::a_edit:
    item.width = b[position] << 8 | b[position + 1];
    position += 2;
    break;
  // Bytes FF FE give -1 * 256 + 254 = -2; read unsigned they would give 65534.
  case FormatCode::tab:
    // The high byte of a column is signed.
    item.width = static_cast<signed char>(b[position]) * 256 + b[position + 1];
    position += 2;
    break;
  case FormatCode::f_edit:
    item.width = b[position];
    item.digits = b[position + 1];
    position += 2;
    break;
  default:
    break;
  }
  return item;
}

} // namespace rio
