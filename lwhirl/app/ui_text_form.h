#pragma once
// Texts between the program and Qt. The string table is plain ASCII and paths are UTF-8, so
// both go to QString as UTF-8; the engine's own 8-bit text is converted where it is shown.
// Message texts write their line breaks as "\r".
#include <QString>
#include <string>
#include <string_view>

namespace lwhirl {

inline QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }
inline std::string S(const QString& text) { return text.toStdString(); }
inline QString MessageLines(std::string_view text) {
  QString lines = Q(text);
  lines.replace("\r\n", "\n");
  lines.replace('\r', '\n');
  return lines;
}

}  // namespace lwhirl
