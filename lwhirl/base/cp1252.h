#pragma once
// Windows-1252, the 8-bit text of documents, INI files and containers, to and from Unicode.
#include <optional>
#include <string>
#include <string_view>

namespace lwhirl {

// The Unicode character of a Windows-1252 byte. The five bytes the code page leaves
// undefined map to the C1 controls of the same value, so every byte round-trips.
char32_t Cp1252ToUnicode(unsigned char byte);
// The Windows-1252 byte of a Unicode character, or nothing when the code page lacks it.
std::optional<unsigned char> UnicodeToCp1252(char32_t code);

std::string Cp1252ToUtf8(std::string_view text);
// Throws lwhirl::Error naming the first character that Windows-1252 cannot hold, or an
// invalid UTF-8 sequence; text is never silently altered.
std::string Utf8ToCp1252(std::string_view text);
// As above, but nothing instead of an error.
std::optional<std::string> TryUtf8ToCp1252(std::string_view text);

}  // namespace lwhirl
