/*
 * Converts text between UTF-8 and Windows-1252, going through one Unicode code point at a time.
 * Towards UTF-8 every byte has a result. The other way is strict: the first invalid sequence or
 * unsupported character rejects the whole text, which Utf8ToCp1252 reports by throwing and
 * TryUtf8ToCp1252 by an empty optional.
 */
#include "base/cp1252.h"

#include <array>
#include <cstdio>

#include "base/error.h"

namespace lwhirl {

namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // The code's bits are split 4, 6 and 6: the euro sign 0x20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i], advancing i; nothing for an invalid one.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& i) {
  // The caller must ensure i < text.size(), as the first byte is read unchecked. The cast keeps
  // bytes from 0x80 up from turning negative where char is signed.
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b0 = byte(i);
  int length;
  char32_t code;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    code = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    code = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    code = b0 & 0x07;
  } else {
    // Reached by a continuation byte in first place (0x80 to 0xBF) and by 0xF8 and above.
    return std::nullopt;
  }
  if (i + length > text.size()) return std::nullopt;
  for (int k = 1; k < length; ++k) {
    unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (b & 0x3F);
  }
  // Indexed by sequence length, this is the smallest code that needs that many bytes. It rejects
  // overlong forms: C0 80 decodes to 0, below 0x80. Surrogates and codes above 0x10FFFF are
  // refused too.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kMin[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  // i moves only on success, so after a failure it still points at the offending sequence.
  i += length;
  return code;
}

std::optional<std::string> Convert(std::string_view text, std::string* problem) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t start = i;
    std::optional<char32_t> code = DecodeUtf8(text, i);
    if (!code) {
      if (problem) *problem = "The text is not valid UTF-8";
      return std::nullopt;
    }
    std::optional<unsigned char> byte = UnicodeToCp1252(*code);
    if (!byte) {
      if (problem) {
        char hex[16];
        // i is already past the character here, so start to i spans exactly its UTF-8 bytes for
        // the message.
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(*code));
        *problem = "The character \"" + std::string(text.substr(start, i - start)) + "\" (" + hex +
                   ") cannot be stored; only Western European characters (Windows-1252) are supported";
      }
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
  }
  return out;
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
  return byte;
}

std::optional<unsigned char> UnicodeToCp1252(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<unsigned char>(code);
  // The five bytes that kHigh maps to themselves, such as 0x81, are found here as well, so each of
  // the 256 bytes survives a round trip. U+0080 is not in the table and has no result.
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == code) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  // Only an estimate: a byte from 0x80 up grows to two or three, and the string still extends
  // itself when needed.
  out.reserve(text.size() + text.size() / 4);
  for (char c : text) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string problem;
  std::optional<std::string> out = Convert(text, &problem);
  if (!out) throw Error(problem);
  return *out;
}

std::optional<std::string> TryUtf8ToCp1252(std::string_view text) { return Convert(text, nullptr); }

}  // namespace lwhirl
