#pragma once
// The flash screen's configuration file: fourteen lines of 8-bit text, one value a line.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace glimdeck {

inline constexpr const char* kProgramTitle = "Glimmerdeck";
inline constexpr const char* kConfigName = "glimdeck.ini";
inline constexpr const char* kLogoName = "logo.bmp";
inline constexpr const char* kSoundName = "start.wav";

struct DeckConfig {
  std::int16_t Position = 0;      // 1..4 the corners, anything else the middle
  std::int16_t FlashDelay = 0;    // tenths of a second
  std::int16_t LaunchMoment = 0;  // 0 at once, 1 half-way, 2 at the end, else never
  std::int16_t FrameDelay = 0;    // milliseconds; 0 means no animation
  std::int16_t LoopFrames = 0;    // 1 loops
  QString Command;
  QString Argument;
  QString ViewerPath;
  QString ViewerPrompt;  // line breaks as CR
  std::int16_t ShowMode = 3;
};

// Reads the file's bytes; values that are missing or do not convert keep their defaults.
DeckConfig ParseDeckConfig(const QByteArray& bytes);

// The file's 8-bit text (Windows-1252) as Unicode.
QString DecodeAnsi(const QByteArray& bytes);

// A decimal number rounded down, as a 16-bit value; 0 when the text is not a number.
std::int16_t ReadDecimal(QStringView text);
// A whole number as a 16-bit value; `fallback` when the text is not one.
std::int16_t ReadInteger(QStringView text, std::int16_t fallback);

// Replaces every "%CD%" in a command argument by the medium's root folder. "%CD%:" is the
// form written for a drive ("%CD%:\Docs\"); it takes the colon along and the backslashes of
// the path that follows (up to a blank, or within quotes up to the closing quote) become
// slashes, so the program gets a path it can open.
QString ReplaceCdToken(const QString& text, const QString& root);

}  // namespace glimdeck
