#include "deck_config.h"

#include <QList>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <string>

namespace glimdeck {

namespace {

// Assignment to a 16-bit variable keeps the low 16 bits.
std::int16_t Wrap16(long long v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF)); }

std::string Trimmed(QStringView text) { return text.trimmed().toString().toStdString(); }

}  // namespace

QString DecodeAnsi(const QByteArray& bytes) {
  QStringDecoder decoder("windows-1252");
  if (!decoder.isValid()) return QString::fromLatin1(bytes);
  return decoder.decode(bytes);
}

std::int16_t ReadDecimal(QStringView text) {
  const std::string s = Trimmed(text);
  if (s.empty()) return 0;
  const char* first = s.data();
  if (*first == '+') ++first;
  double v = 0;
  auto [end, ec] = std::from_chars(first, s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return 0;
  v = std::floor(v);
  if (std::fabs(v) > 9.0e18) return 0;
  return Wrap16(static_cast<long long>(v));
}

std::int16_t ReadInteger(QStringView text, std::int16_t fallback) {
  const std::string s = Trimmed(text);
  const char* first = s.data();
  if (!s.empty() && *first == '+') ++first;
  long long v = 0;
  auto [end, ec] = std::from_chars(first, s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return fallback;
  return Wrap16(v);
}

DeckConfig ParseDeckConfig(const QByteArray& bytes) {
  QList<QByteArray> lines = bytes.split('\n');
  // split() leaves one empty piece after a final line end; it is no line of its own.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  for (QByteArray& line : lines)
    if (line.endsWith('\r')) line.chop(1);

  DeckConfig c;
  auto line = [&](int number) -> const QByteArray* { return number <= lines.size() ? &lines[number - 1] : nullptr; };
  auto text = [&](int number) { const QByteArray* l = line(number); return l ? DecodeAnsi(*l) : QString(); };

  if (line(3)) c.Position = ReadDecimal(text(3));
  if (line(4)) c.FlashDelay = ReadDecimal(text(4));
  if (line(5)) c.LaunchMoment = ReadDecimal(text(5));
  if (line(6)) c.FrameDelay = ReadDecimal(text(6));
  if (line(7)) c.LoopFrames = ReadInteger(text(7), 0);
  c.Command = text(8);
  c.Argument = text(9);
  c.ViewerPath = text(10);
  c.ViewerPrompt = text(11);
  c.ViewerPrompt.replace(QChar(0xB6), QChar('\r'));
  if (line(14)) c.ShowMode = ReadInteger(text(14), 3);
  return c;
}

QString ReplaceCdToken(const QString& text, const QString& root) {
  static const QString token = QStringLiteral("%CD%");
  // "%CD%:" joins a path after it; a root of "/" must not give "//Docs".
  const QString drive = root == QStringLiteral("/") ? QString() : root;
  QString out;
  qsizetype i = 0;
  // One pass from left to right: a root that itself contains the token cannot loop.
  while (i < text.size()) {
    const qsizetype at = text.indexOf(token, i);
    if (at < 0) {
      out += text.mid(i);
      break;
    }
    out += text.mid(i, at - i);
    i = at + token.size();
    if (i < text.size() && text[i] == QChar(':')) {
      ++i;
      out += drive;
      // The path runs to the next blank, or inside quotes to the closing quote.
      const bool quoted = text.left(at).count(QChar('"')) % 2 == 1;
      qsizetype end = i;
      while (end < text.size() && text[end] != QChar('"') && (quoted || !text[end].isSpace()) &&
             !QStringView(text).mid(end).startsWith(token))
        ++end;
      QString path = text.mid(i, end - i);
      path.replace(QChar('\\'), QChar('/'));
      if (drive.isEmpty() && !path.startsWith(QChar('/'))) path.prepend(QChar('/'));
      out += path;
      i = end;
    } else {
      out += root;
    }
  }
  return out;
}

}  // namespace glimdeck
