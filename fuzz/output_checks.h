// Strict checks of what kildekort writes, for a fuzzer to trust: UTF-8 text,
// the XML of the map, the JSON of the GeoJSON file, the rows of the CSV
// file. Each check reads the whole document and returns the first fault it
// finds, with the byte where it stands; a good document gives no fault.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace output_checks {

// What is wrong with a document, and at which byte (from 0); what is empty
// for a good document.
struct Fault {
  std::size_t at{0};
  std::string what;
  bool found() const { return !what.empty(); }
};

namespace detail {

// One UTF-8 sequence: its length (0 when the bytes are not a well-formed
// sequence: overlong, a surrogate, beyond U+10FFFF, cut short or a stray
// continuation byte) and its code point.
//   "A" -> {1, U+0041}   "\xC3\xA6" -> {2, U+00E6}   "\xC0\x80" -> {0}
struct Decoded {
  std::size_t length{0};
  char32_t code{0};
};

inline Decoded decode_utf8(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned lead = byte(at);
  if (lead < 0x80) {
    return {1, lead};
  }
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    least = 0x10000;
  } else {
    return {};
  }
  if (text.size() - at < length) {
    return {};
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned next = byte(at + i);
    if ((next & 0xC0) != 0x80) {
      return {};
    }
    code = (code << 6) | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return {};
  }
  return {length, code};
}

inline void append_utf8(std::string &out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A character XML 1.0 allows in a document: no C0 control byte but TAB, LF
// and CR, no U+FFFE or U+FFFF.
inline bool is_xml_char(char32_t code) {
  return code == 0x9 || code == 0xA || code == 0xD ||
         (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || code >= 0x10000;
}

inline bool is_ascii_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

inline bool is_hex_digit(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A reader of one document, for the XML and JSON checks below: a cursor and
// the first fault found.
class Reader {
public:
  explicit Reader(std::string_view text) : text_(text) {}

protected:
  bool at_end() const { return at_ == text_.size(); }
  char peek() const { return at_end() ? '\0' : text_[at_]; }
  bool starts(std::string_view s) const {
    if (text_.size() - at_ < s.size()) {
      return false;
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (text_[at_ + i] != s[i]) {
        return false;
      }
    }
    return true;
  }
  // Takes s when the text goes on with it.
  bool take(std::string_view s) {
    if (!starts(s)) {
      return false;
    }
    at_ += s.size();
    return true;
  }
  // Records the fault at the cursor; false, for returning at once.
  bool fail(std::string_view what) {
    if (!fault_.found()) {
      fault_ = {at_, std::string{what}};
    }
    return false;
  }

  std::string_view text_;
  std::size_t at_{0};
  Fault fault_;
};

// Well-formed XML 1.0, in the forms the map is written in: an optional
// declaration (version 1.0, encoding UTF-8 if named), one root element,
// elements that nest and close, attributes quoted and each named once per
// element, character data, and the references &amp; &lt; &gt; &quot; &apos;
// and numeric ones to allowed characters. The map writes no comment,
// CDATA section, document type or processing instruction, so they are
// refused; names are ASCII, as the map's are.
class XmlChecker : Reader {
public:
  using Reader::Reader;

  Fault check() {
    for (at_ = 0; at_ < text_.size();) {
      const Decoded d = decode_utf8(text_, at_);
      if (d.length == 0) {
        fail("not UTF-8");
        return fault_;
      }
      // The map has no control character but TAB, LF and CR: neither what
      // XML refuses nor DEL and the C1 controls it allows.
      if (!is_xml_char(d.code) || (d.code >= 0x7F && d.code <= 0x9F)) {
        fail("a control byte or a character that XML does not allow");
        return fault_;
      }
      at_ += d.length;
    }
    at_ = 0;
    if (starts("<?xml") && !declaration()) {
      return fault_;
    }
    skip_space();
    if (peek() != '<') {
      fail("no root element");
      return fault_;
    }
    if (!elements()) {
      return fault_;
    }
    skip_space();
    if (!at_end()) {
      fail("more than whitespace after the root element");
    }
    return fault_;
  }

private:
  static bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
  }

  bool skip_space() {
    const std::size_t from = at_;
    while (is_space(peek())) {
      ++at_;
    }
    return at_ > from;
  }

  bool name(std::string_view &out) {
    const std::size_t from = at_;
    if (!is_ascii_letter(peek()) && peek() != '_' && peek() != ':') {
      return fail("a name expected");
    }
    while (is_ascii_letter(peek()) || is_digit(peek()) || peek() == '_' ||
           peek() == ':' || peek() == '-' || peek() == '.') {
      ++at_;
    }
    out = text_.substr(from, at_ - from);
    return true;
  }

  // A reference at '&', in character data or an attribute value.
  bool reference() {
    ++at_;
    if (take("#x")) {
      return numeric_reference(16);
    }
    if (take("#")) {
      return numeric_reference(10);
    }
    for (const std::string_view entity :
         {"amp;", "lt;", "gt;", "quot;", "apos;"}) {
      if (take(entity)) {
        return true;
      }
    }
    return fail("an & that is none of the five entities nor a character "
                "reference");
  }

  bool numeric_reference(unsigned base) {
    char32_t code = 0;
    std::size_t digits = 0;
    for (;; ++at_, ++digits) {
      const char c = peek();
      const bool digit = base == 16 ? is_hex_digit(c) : is_digit(c);
      if (!digit) {
        break;
      }
      const unsigned value = is_digit(c)
                                 ? static_cast<unsigned>(c - '0')
                                 : static_cast<unsigned>((c | 0x20) - 'a' + 10);
      code = std::min<char32_t>(code * base + value, 0x110000);
    }
    if (digits == 0 || !take(";")) {
      return fail("a character reference not of the form &#N; or &#xH;");
    }
    if (!is_xml_char(code) || code > 0x10FFFF) {
      return fail("a character reference to a character XML does not allow");
    }
    return true;
  }

  // A quoted value, after an '=': no '<', every '&' a reference.
  bool quoted_value() {
    const char quote = peek();
    if (quote != '"' && quote != '\'') {
      return fail("an attribute value not in quotes");
    }
    ++at_;
    for (;;) {
      const char c = peek();
      if (at_end()) {
        return fail("an attribute value not closed");
      }
      if (c == quote) {
        ++at_;
        return true;
      }
      if (c == '<') {
        return fail("a < in an attribute value");
      }
      if (c == '&') {
        if (!reference()) {
          return false;
        }
      } else {
        ++at_;
      }
    }
  }

  bool equals() {
    skip_space();
    if (!take("=")) {
      return fail("an = expected");
    }
    skip_space();
    return true;
  }

  // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, encoding and
  // standalone optional.
  bool declaration() {
    at_ += 5;
    std::string_view value;
    if (!skip_space() || !take("version") || !equals() ||
        !pseudo_value(value) || value != "1.0") {
      return fail("a declaration without version=\"1.0\"");
    }
    const bool spaced = skip_space();
    if (spaced && take("encoding")) {
      if (!equals() || !pseudo_value(value) || !same_letters(value, "utf-8")) {
        return fail("a declaration that names an encoding other than UTF-8");
      }
      skip_space();
    }
    if (take("standalone")) {
      if (!equals() || !pseudo_value(value) ||
          (value != "yes" && value != "no")) {
        return fail("a declaration whose standalone is neither yes nor no");
      }
      skip_space();
    }
    if (!take("?>")) {
      return fail("a declaration not closed by ?>");
    }
    return true;
  }

  bool pseudo_value(std::string_view &out) {
    const std::size_t from = at_ + 1;
    const char quote = peek();
    if (quote != '"' && quote != '\'') {
      return fail("a declaration value not in quotes");
    }
    const std::size_t end = text_.find(quote, from);
    if (end == std::string_view::npos) {
      return fail("a declaration value not closed");
    }
    out = text_.substr(from, end - from);
    at_ = end + 1;
    return true;
  }

  static bool same_letters(std::string_view value, std::string_view lower) {
    return std::equal(value.begin(), value.end(), lower.begin(), lower.end(),
                      [](char a, char b) {
                        return (is_ascii_letter(a) ? (a | 0x20) : a) == b;
                      });
  }

  // A start tag at '<': its name goes on the stack of open elements unless
  // it is an empty-element tag.
  bool start_tag(std::vector<std::string_view> &open) {
    ++at_;
    std::string_view element;
    if (!name(element)) {
      return false;
    }
    std::vector<std::string_view> attributes;
    for (;;) {
      const bool spaced = skip_space();
      if (take("/>")) {
        return true;
      }
      if (take(">")) {
        open.push_back(element);
        return true;
      }
      if (!spaced) {
        return fail("no whitespace before an attribute");
      }
      std::string_view attribute;
      if (!name(attribute)) {
        return false;
      }
      if (std::find(attributes.begin(), attributes.end(), attribute) !=
          attributes.end()) {
        return fail("an attribute named twice in one element");
      }
      attributes.push_back(attribute);
      if (!equals() || !quoted_value()) {
        return false;
      }
    }
  }

  bool end_tag(std::vector<std::string_view> &open) {
    at_ += 2;
    std::string_view element;
    if (!name(element)) {
      return false;
    }
    skip_space();
    if (!take(">")) {
      return fail("an end tag not closed by >");
    }
    if (element != open.back()) {
      return fail("an end tag that does not close the open element");
    }
    open.pop_back();
    return true;
  }

  // The root element and everything in it, at its '<'.
  bool elements() {
    std::vector<std::string_view> open;
    if (!start_tag(open)) {
      return false;
    }
    while (!open.empty()) {
      if (at_end()) {
        return fail("the document ends inside an element");
      }
      const char c = text_[at_];
      bool ok = true;
      if (c == '<') {
        const char next = at_ + 1 < text_.size() ? text_[at_ + 1] : '\0';
        if (next == '/') {
          ok = end_tag(open);
        } else if (next == '!' || next == '?') {
          ok = fail("a comment, CDATA section, document type or processing "
                    "instruction");
        } else {
          ok = start_tag(open);
        }
      } else if (c == '&') {
        ok = reference();
      } else if (c == ']' && starts("]]>")) {
        ok = fail("]]> in character data");
      } else {
        ++at_;
      }
      if (!ok) {
        return false;
      }
    }
    return true;
  }
};

// JSON by RFC 8259 (no NaN or infinity, numbers in the JSON grammar, strings
// in valid UTF-8 with their escapes, a surrogate escape only in a pair,
// member names unique in their object), nested at most 64 deep; and beyond
// the syntax, an object with "type": "FeatureCollection" and "features", an
// array of objects.
class GeoJsonChecker : Reader {
public:
  using Reader::Reader;

  Fault check() {
    skip_space();
    if (peek() != '{') {
      fail("not an object");
      return fault_;
    }
    if (value(0, nullptr, true) == Kind::none) {
      return fault_;
    }
    skip_space();
    if (!at_end()) {
      fail("more than whitespace after the value");
      return fault_;
    }
    if (!saw_collection_) {
      at_ = 0;
      fail("no \"type\": \"FeatureCollection\"");
    } else if (!saw_features_) {
      at_ = 0;
      fail("no \"features\"");
    }
    return fault_;
  }

private:
  enum class Kind { none, literal, number, string, array, object };

  static constexpr int deepest = 64;

  void skip_space() {
    while (peek() == ' ' || peek() == '\t' || peek() == '\n' ||
           peek() == '\r') {
      ++at_;
    }
  }

  // A value at the cursor; none (with the fault) when it is not one. A
  // string is decoded into decoded when that is given; top says the value
  // is the document's.
  Kind value(int depth, std::string *decoded, bool top = false) {
    if (depth > deepest) {
      fail("nested more than 64 deep");
      return Kind::none;
    }
    const char c = peek();
    if (c == '{') {
      return object(depth, top) ? Kind::object : Kind::none;
    }
    if (c == '[') {
      return array(depth, false) ? Kind::array : Kind::none;
    }
    if (c == '"') {
      return string(decoded) ? Kind::string : Kind::none;
    }
    if (c == '-' || is_digit(c)) {
      return number() ? Kind::number : Kind::none;
    }
    if ((c == 't' && take("true")) || (c == 'f' && take("false")) ||
        (c == 'n' && take("null"))) {
      return Kind::literal;
    }
    fail("not a JSON value");
    return Kind::none;
  }

  bool object(int depth, bool top) {
    ++at_;
    skip_space();
    if (take("}")) {
      return true;
    }
    std::vector<std::string> names;
    for (;;) {
      std::string member;
      if (peek() != '"') {
        return fail("a member name expected");
      }
      if (!string(&member)) {
        return false;
      }
      if (std::find(names.begin(), names.end(), member) != names.end()) {
        return fail("a member named twice in one object");
      }
      skip_space();
      if (!take(":")) {
        return fail("a : expected");
      }
      skip_space();
      if (top && member == "type") {
        std::string type;
        if (value(depth + 1, &type) != Kind::string ||
            type != "FeatureCollection") {
          return fail("the type is not \"FeatureCollection\"");
        }
        saw_collection_ = true;
      } else if (top && member == "features") {
        if (peek() != '[') {
          return fail("the features are not an array");
        }
        if (!array(depth + 1, true)) {
          return false;
        }
        saw_features_ = true;
      } else if (value(depth + 1, nullptr) == Kind::none) {
        return false;
      }
      names.push_back(std::move(member));
      skip_space();
      if (take("}")) {
        return true;
      }
      if (!take(",")) {
        return fail("a , or } expected");
      }
      skip_space();
    }
  }

  bool array(int depth, bool of_objects) {
    ++at_;
    skip_space();
    if (take("]")) {
      return true;
    }
    for (;;) {
      const std::size_t element = at_;
      const Kind kind = value(depth + 1, nullptr);
      if (kind == Kind::none) {
        return false;
      }
      if (of_objects && kind != Kind::object) {
        at_ = element;
        return fail("a feature that is not an object");
      }
      skip_space();
      if (take("]")) {
        return true;
      }
      if (!take(",")) {
        return fail("a , or ] expected");
      }
      skip_space();
    }
  }

  // Four hexadecimal digits after \u.
  bool hex4(char32_t &code) {
    code = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      const char c = peek();
      if (!is_hex_digit(c)) {
        return fail("a \\u escape without four hexadecimal digits");
      }
      code = code * 16 + static_cast<char32_t>(
                             is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return true;
  }

  bool string(std::string *decoded) {
    ++at_;
    for (;;) {
      if (at_end()) {
        return fail("a string not closed");
      }
      const auto c = static_cast<unsigned char>(peek());
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20 || c == 0x7F) {
        return fail("a control byte in a string");
      }
      if (c == '\\') {
        if (!escape(decoded)) {
          return false;
        }
        continue;
      }
      const Decoded d = decode_utf8(text_, at_);
      if (d.length == 0) {
        return fail("a string not in UTF-8");
      }
      if (decoded != nullptr) {
        decoded->append(text_.substr(at_, d.length));
      }
      at_ += d.length;
    }
  }

  bool escape(std::string *decoded) {
    ++at_;
    const char c = peek();
    constexpr std::string_view simple = "\"\\/bfnrt";
    constexpr std::string_view meaning = "\"\\/\b\f\n\r\t";
    if (const std::size_t i = simple.find(c); i != std::string_view::npos) {
      ++at_;
      if (decoded != nullptr) {
        *decoded += meaning[i];
      }
      return true;
    }
    if (!take("u")) {
      return fail("an escape that JSON does not have");
    }
    char32_t code = 0;
    if (!hex4(code)) {
      return false;
    }
    if (code >= 0xDC00 && code <= 0xDFFF) {
      return fail("a low surrogate escape without its high one");
    }
    if (code >= 0xD800 && code <= 0xDBFF) {
      char32_t low = 0;
      if (!take("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) {
        return fail("a high surrogate escape without its low one");
      }
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    if (decoded != nullptr) {
      append_utf8(*decoded, code);
    }
    return true;
  }

  bool digits() {
    if (!is_digit(peek())) {
      return fail("a digit expected in a number");
    }
    while (is_digit(peek())) {
      ++at_;
    }
    return true;
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  bool number() {
    take("-");
    if (!take("0") && !digits()) {
      return false;
    }
    if (take(".") && !digits()) {
      return false;
    }
    if (take("e") || take("E")) {
      if (!take("+")) {
        take("-");
      }
      return digits();
    }
    return true;
  }

  bool saw_collection_{false};
  bool saw_features_{false};
};

} // namespace detail

// The first byte that is not part of well-formed UTF-8.
inline Fault utf8_fault(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const detail::Decoded d = detail::decode_utf8(text, at);
    if (d.length == 0) {
      return {at, "not UTF-8"};
    }
    at += d.length;
  }
  return {};
}

inline Fault xml_fault(std::string_view text) {
  return detail::XmlChecker{text}.check();
}

inline Fault geojson_fault(std::string_view text) {
  return detail::GeoJsonChecker{text}.check();
}

// Rows by RFC 4180, in UTF-8: each ended by CR LF (the last one too), fields
// separated by commas, a field either quoted (a quote inside doubled; commas,
// CR and LF allowed) or without a quote, comma, CR or LF; every row with as
// many fields as the first, the header.
inline Fault csv_fault(std::string_view text) {
  if (Fault f = utf8_fault(text); f.found()) {
    return f;
  }
  if (text.empty()) {
    return {0, "no header"};
  }
  std::size_t at = 0;
  std::size_t header_fields = 0;
  for (std::size_t row = 0; at < text.size(); ++row) {
    const std::size_t row_start = at;
    std::size_t fields = 1;
    for (;;) {
      if (text[at] == '"') {
        for (++at;; ++at) {
          if (at == text.size()) {
            return {at, "a quoted field not closed"};
          }
          if (text[at] == '"') {
            if (at + 1 < text.size() && text[at + 1] == '"') {
              ++at;
              continue;
            }
            ++at;
            break;
          }
        }
      } else {
        while (at < text.size() && text[at] != ',' && text[at] != '"' &&
               text[at] != '\r' && text[at] != '\n') {
          ++at;
        }
      }
      if (at == text.size()) {
        return {at, "the last row does not end with CR LF"};
      }
      if (text[at] == ',') {
        ++at;
        ++fields;
        continue;
      }
      if (text.substr(at).starts_with("\r\n")) {
        at += 2;
        break;
      }
      return {at, "a field followed by neither a comma nor CR LF"};
    }
    if (row == 0) {
      header_fields = fields;
    } else if (fields != header_fields) {
      return {row_start, "row " + std::to_string(row) + " has " +
                             std::to_string(fields) + " fields, the header " +
                             std::to_string(header_fields)};
    }
  }
  return {};
}

} // namespace output_checks
