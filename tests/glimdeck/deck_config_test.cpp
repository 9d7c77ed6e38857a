/*
 * Feeds configuration text to ParseDeckConfig and compares the resulting fields, then checks the
 * helpers that read numbers and expand the %CD% token. ConfigText puts two fixed header lines
 * before its list, so list entry n, counted from 0, is line n + 3 of the file. A field is found by
 * its line position alone, which is why the empty entries in the lists matter.
 */
#include "deck_config.h"

#include <gtest/gtest.h>

#include "deck_fixture.h"

using glimdeck::DeckConfig;
using glimdeck::ParseDeckConfig;
using glimdeck_test::ConfigText;

TEST(DeckConfig, ReadsEveryUsedLineOfTheWizardsFile) {
  const QByteArray text = ConfigText({"4", "25", "1", "80", "1", "\\Docs\\manual.pdf", "-x %CD%", "\\Viewer\\setup.exe",
                                      "Install\xb6now? \x80", "", "", "2", "", ""});
  const DeckConfig c = ParseDeckConfig(text);
  EXPECT_EQ(c.Position, 4);
  EXPECT_EQ(c.FlashDelay, 25);
  EXPECT_EQ(c.LaunchMoment, 1);
  EXPECT_EQ(c.FrameDelay, 80);
  EXPECT_EQ(c.LoopFrames, 1);
  EXPECT_EQ(c.Command, "\\Docs\\manual.pdf");
  EXPECT_EQ(c.Argument, "-x %CD%");
  EXPECT_EQ(c.ViewerPath, "\\Viewer\\setup.exe");
  EXPECT_EQ(c.ViewerPrompt, QString::fromUtf8("Install\rnow? €"));
  EXPECT_EQ(c.ShowMode, 2);
}

TEST(DeckConfig, LineEndsAndShortFiles) {
  QByteArray lf = ConfigText({"2", "30", "0", "10", "0", "go", "", "", "", "", "", "1"});
  lf.replace("\r\n", "\n");
  EXPECT_EQ(ParseDeckConfig(lf).Position, 2);
  EXPECT_EQ(ParseDeckConfig(lf).Command, "go");
  EXPECT_EQ(ParseDeckConfig(lf).ShowMode, 1);

  // The file ends after line 13: maximised.
  const DeckConfig thirteen = ParseDeckConfig(ConfigText({"1", "20", "1", "10", "1", "go", "", "", "", "", ""}));
  EXPECT_EQ(thirteen.ShowMode, 3);
  EXPECT_EQ(thirteen.Command, "go");

  // Ending earlier leaves the values that were not there at their defaults.
  const DeckConfig five = ParseDeckConfig(ConfigText({"3", "7", "2"}));
  EXPECT_EQ(five.LaunchMoment, 2);
  EXPECT_EQ(five.FrameDelay, 0);
  EXPECT_TRUE(five.Command.isEmpty());
  EXPECT_EQ(five.ShowMode, 3);

  // Lines after line 14 are read past.
  const DeckConfig longer = ParseDeckConfig(ConfigText({"0", "20", "1", "10", "1", "go", "", "", "", "", "", "1", "junk", "9"}) +
                                            QByteArray(5000, '\n'));
  EXPECT_EQ(longer.ShowMode, 1);
  EXPECT_TRUE(ParseDeckConfig(QByteArray()).Command.isEmpty());
}

// Decimals are rounded towards minus infinity, so -1.5 gives -2, and then wrap to sixteen bits:
// 70000 - 65536 = 4464. ReadInteger takes plain whole numbers and answers the rest, 7.9 and 1e3
// included, with the fallback.
TEST(DeckConfig, NumbersAreRoundedDownSixteenBitValues) {
  struct Case {
    const char* text;
    int decimal;  // lines 3 to 6
    int integer;  // lines 7 and 14 (fallback -1)
  };
  const Case cases[] = {
      {"20", 20, 20},      {" 15 ", 15, 15},   {"7.9", 7, -1},        {"-1.5", -2, -1},     {"abc", 0, -1},
      {"", 0, -1},         {"2s", 0, -1},      {"70000", 4464, 4464}, {"-32768", -32768, -32768},
      {"1e3", 1000, -1},   {"+5", 5, 5},       {"1e300", 0, -1},      {"nan", 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(glimdeck::ReadDecimal(QString::fromLatin1(c.text)), c.decimal) << c.text;
    EXPECT_EQ(glimdeck::ReadInteger(QString::fromLatin1(c.text), -1), c.integer) << c.text;
  }
}

TEST(DeckConfig, GarbageGivesDefaultsWithoutFailing) {
  QByteArray garbage;
  // One long line of binary bytes (no line end): nothing past line 1 exists.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>(((i * 7919) % 255) + 1 == '\n' ? 'x' : ((i * 7919) % 255) + 1);
  const DeckConfig c = ParseDeckConfig(garbage);
  EXPECT_EQ(c.Position, 0);
  EXPECT_TRUE(c.Command.isEmpty());
  EXPECT_EQ(c.ShowMode, 3);
  const DeckConfig text = ParseDeckConfig("x\ny\nmiddle\nlong\nsoon\nfast\nyes\n");
  EXPECT_EQ(text.Position, 0);
  EXPECT_EQ(text.FlashDelay, 0);
  EXPECT_EQ(text.LaunchMoment, 0);
  EXPECT_EQ(text.FrameDelay, 0);
  EXPECT_EQ(text.LoopFrames, 0);
}

// A colon after the token is dropped, and backslashes in the path behind it become slashes up to
// the next space, or up to the closing quote if the path is quoted. A root of "/" must not double
// the slash, and a root that itself contains %CD% is not expanded again.
TEST(DeckConfig, CdTokenBecomesTheMediumRoot) {
  struct Case {
    const char* root;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"/media/cd", "%CD%", "/media/cd"},
      {"/media/cd", "-f %CD%", "-f /media/cd"},
      {"/media/cd", "%CD%:\\Docs\\%CD%", "/media/cd/Docs//media/cd"},
      {"/media/cd", "%CD%:\\My Path\\x", "/media/cd/My Path\\x"},
      {"/media/cd", "\"%CD%:\\a b\\c\" %CD%:", "\"/media/cd/a b/c\" /media/cd"},
      {"/", "%CD%:\\Docs\\", "/Docs/"},
      {"/", "%CD%", "/"},
      {"/", "%CD%:", "/"},
      {"/media/%CD%", "%CD%%CD%", "/media/%CD%/media/%CD%"},
      {"/m", "no token", "no token"},
      {"/m", "%cd%", "%cd%"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(glimdeck::ReplaceCdToken(QString::fromLatin1(c.text), QString::fromLatin1(c.root)), c.expected) << c.text;
}
