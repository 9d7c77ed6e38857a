/*
 * Drives FlashRun without a window or real timers: the tests call its tick methods by hand and
 * read back what it asked of a fake view and a fake shell. Prepare writes the configuration and
 * logo to a temporary medium, Run builds the object on the shared fakes, Start loads and shows the
 * logo, and the ticks then launch the command, change frames and end the program. Files must be in
 * place before Start. Tests that make several runs reset the fakes in between, because their
 * records would otherwise add up.
 */
#include "flash_run.h"

#include <QFileInfo>
#include <QImageReader>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "deck_fixture.h"

using namespace glimdeck;
using glimdeck_test::ConfigText;
using glimdeck_test::MediumTest;
using glimdeck_test::WriteBmp;
using glimdeck_test::WriteFile;

namespace {

struct ShownMessage {
  QString text, title;
  MessageIcon icon;
  MessageButtons buttons;
};

// Plays screen, window, desktop and user; records what the run asked of them.
class FakeView : public FlashView {
 public:
  QRect screen{0, 0, 1024, 768};
  std::vector<QString> pictures;  // file names shown, in order
  std::optional<QRect> placed;
  bool visible = false, ended = false;
  // -1 means the interval was never set, which differs from 0, the value that stops the frames.
  int flashInterval = -1, frameInterval = -1, processed = 0;
  // No value means no sound was requested, while an empty string means a request for the default
  // sound.
  std::optional<QString> sound;
  std::vector<ShownMessage> messages;
  std::deque<MessageAnswer> answers;
  std::function<void()> whileMessageOpen;

  QRect Screen() const override { return screen; }
  std::optional<QSize> ShowPicture(const QString& path) override {
    // The file is really decoded, so damaged pictures fail here as they would on screen. A failed
    // read is not recorded in pictures.
    const QImage image = QImageReader(path).read();
    if (image.isNull()) return std::nullopt;
    pictures.push_back(QFileInfo(path).fileName());
    return image.size();
  }
  void Place(const QRect& g) override { placed = g; }
  void ShowTopmost() override { visible = true; }
  void Hide() override { visible = false; }
  void SetFlashInterval(int ms) override { flashInterval = ms; }
  void SetFrameInterval(int ms) override { frameInterval = ms; }
  void ProcessPendingEvents() override { ++processed; }
  void PlaySound(const QString& path) override { sound = path; }
  MessageAnswer Message(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons) override {
    messages.push_back({text, title, icon, buttons});
    // Stands in for the event loop of an open message box, during which timers go on ticking. The
    // message is recorded first, so a nested call made from here is counted after it.
    if (whileMessageOpen) whileMessageOpen();
    // With no answer queued, an Ok box is confirmed and a question is declined, so a test has to
    // queue an answer to get a Yes.
    if (answers.empty()) return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    const MessageAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  void EndProgram() override { ended = true; }
};

// Opens what exists; `rule` overrides the answer.
class FakeShell : public Shell {
 public:
  std::vector<ShellRequest> requests;
  std::function<ShellResult(const ShellRequest&)> rule;
  ShellResult Open(const ShellRequest& r) override {
    requests.push_back(r);
    if (rule) return rule(r);
    // Addresses succeed without a check; other targets need an existing file.
    return r.IsAddress || QFileInfo::exists(r.Target) ? ShellResult::Ok : ShellResult::FileNotFound;
  }
};

class FlashRunTest : public MediumTest {
 protected:
  // A program folder "Cd" with a 100 x 50 logo and the given lines from line 3 on.
  void Prepare(const QList<QByteArray>& lines, const QString& folder = "Cd") {
    folder_ = folder;
    WriteFile(Folder("glimdeck.ini"), ConfigText(lines));
    WriteBmp(Folder("logo.bmp"), 100, 50);
  }
  QString Folder(const QString& name) const { return folder_.isEmpty() ? At(name) : At(folder_ + "/" + name); }
  // The run works on the fixture's own view and shell, so assigning a fresh FakeView or FakeShell
  // resets the records without breaking that link.
  FlashRun Run() { return FlashRun(MediumAt(folder_), view, shell); }
  // Ticks until the program ends (at most `limit`); gives the tick count then.
  static int TickToEnd(FlashRun& run, int limit = 1000) {
    while (!run.Ended() && run.Ticks() < limit) run.FlashTick();
    // If the program does not end, the limit comes back instead, so the comparison fails rather
    // than the test hanging.
    return run.Ticks();
  }
  FakeView view;
  FakeShell shell;
  QString folder_ = "Cd";
};

QList<QByteArray> Lines(const char* position, const char* delay, const char* moment, const char* command,
                        const char* argument = "", const char* viewer = "") {
  return {position, delay, moment, "10", "1", command, argument, viewer, "Install the viewer?\xb6Now?", "", "", "1"};
}

}  // namespace

TEST_F(FlashRunTest, MissingConfigurationShowsItsMessage) {
  WriteBmp(Folder("logo.bmp"), 10, 10);
  FlashRun run = Run();
  EXPECT_FALSE(run.Start());
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0].text, "Initialisation File \"glimdeck.ini\" is missing, Exiting...");
  EXPECT_EQ(view.messages[0].title, "Glimmerdeck");
  EXPECT_EQ(view.messages[0].icon, MessageIcon::None);
  EXPECT_TRUE(view.ended);
  EXPECT_FALSE(view.visible);
}

TEST_F(FlashRunTest, MissingOrCorruptLogo) {
  WriteFile(Folder("glimdeck.ini"), ConfigText(Lines("0", "20", "0", "run.sh")));
  {
    FlashRun run = Run();
    EXPECT_FALSE(run.Start());  // silently, and nothing is launched
    EXPECT_TRUE(view.messages.empty());
    // Launch moment 0 would start the command on the first tick, so this tick shows that a failed
    // Start blocks the launch as well.
    run.FlashTick();
    EXPECT_TRUE(shell.requests.empty());
    EXPECT_TRUE(view.ended);
  }
  // A bad header, a header followed by 0xff bytes and an empty file all exist but cannot be
  // decoded. Unlike a missing logo, they bring up a message.
  for (const QByteArray& bytes : {QByteArray("BM garbage"), QByteArray("BM") + QByteArray(60, '\xff'), QByteArray()}) {
    view = FakeView();
    // The upper-case name also checks that the logo is found in any case, while the message keeps
    // the lower-case name.
    WriteFile(Folder("LOGO.BMP"), bytes);
    FlashRun run = Run();
    EXPECT_FALSE(run.Start());
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_TRUE(view.messages[0].text.startsWith("The flash image \"logo.bmp\" cannot be read"));
    EXPECT_FALSE(view.visible);
    EXPECT_TRUE(shell.requests.empty());
  }
}

TEST_F(FlashRunTest, WindowTakesTheLogosSizeAtThePositionsPlace) {
  struct Case {
    const char* code;
    QRect screen;
    QPoint expected;
  };
  // Codes 1 to 4 are the corners and other codes centre the window. On 1024 x 768 the right edge
  // gives 1024 - 100 = 924, the bottom 768 - 50 = 718, and the centre 924 / 2 = 462 and 718 / 2 =
  // 359. The screen's own origin is added: in the last case x is 100 + 924 = 1024 and y is 50 +
  // 718 = 768.
  const Case cases[] = {
      {"1", {0, 0, 1024, 768}, {0, 0}},        {"2", {0, 0, 1024, 768}, {924, 0}},
      {"3", {0, 0, 1024, 768}, {0, 718}},      {"4", {0, 0, 1024, 768}, {924, 718}},
      {"0", {0, 0, 1024, 768}, {462, 359}},    {"7", {0, 0, 1024, 768}, {462, 359}},
      {"0", {0, 0, 1025, 771}, {462, 360}},    // 462.5 and 360.5: halves to the even neighbour
      {"4.9", {100, 50, 1024, 768}, {1024, 768}},  // on a second screen; 4.9 reads as 4
  };
  for (const Case& c : cases) {
    view = FakeView();
    view.screen = c.screen;
    Prepare(Lines(c.code, "20", "1", "run.sh"));
    FlashRun run = Run();
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(view.placed, QRect(c.expected, QSize(100, 50))) << c.code;
    EXPECT_TRUE(view.visible);
    // The flash timer runs at 100 ms, so a flash delay of 20 lasts about two seconds.
    EXPECT_EQ(view.flashInterval, 100);
    EXPECT_EQ(view.frameInterval, -1);  // no frames, no animation
  }
}

TEST_F(FlashRunTest, LaunchMomentAndEndFollowTheTicks) {
  struct Case {
    const char* moment;
    const char* delay;
    int launchTick;  // 0: never
    int endTick;
  };
  // The program ends on the first tick beyond the delay: 20 gives tick 21, and 0 or -3 gives tick
  // 1. Moment 0 launches on the first tick, moment 1 on the first tick beyond half the delay (15 /
  // 2 = 7.5, so tick 8), and moment 2 on the ending tick. Other moments launch nothing.
  const Case cases[] = {
      {"0", "20", 1, 21}, {"1", "20", 11, 21}, {"1", "15", 8, 16}, {"1", "0", 1, 1},
      {"2", "20", 21, 21}, {"3", "20", 0, 21}, {"-1", "5", 0, 6},   {"0", "-3", 1, 1},
  };
  for (const Case& c : cases) {
    view = FakeView();
    shell = FakeShell();
    Prepare(Lines("0", c.delay, c.moment, "run.sh"));
    WriteFile(Folder("run.sh"), "#!/bin/sh\n");
    FlashRun run = Run();
    ASSERT_TRUE(run.Start());
    int launchedAt = 0;
    while (!run.Ended() && run.Ticks() < 1000) {
      run.FlashTick();
      // Read right after the tick, so Ticks() is still the number of the tick that launched.
      if (!launchedAt && !shell.requests.empty()) launchedAt = run.Ticks();
    }
    EXPECT_EQ(launchedAt, c.launchTick) << c.moment << " " << c.delay;
    EXPECT_EQ(run.Ticks(), c.endTick) << c.moment << " " << c.delay;
    EXPECT_LE(shell.requests.size(), 1u);
    EXPECT_EQ(view.processed, 3);  // pending messages run three times before the end
    EXPECT_TRUE(view.ended);
  }
}

TEST_F(FlashRunTest, CommandFormsMapOntoTheMedium) {
  WriteFile(At("Docs/manual.pdf"), "%PDF");
  WriteFile(At("Cd/Docs/manual.pdf"), "%PDF");
  WriteFile(At("Cd/go"), "#!/bin/sh\n");
  struct Case {
    const char* folder;
    const char* command;
    QString target;
    QString workingFolder;
  };
  // A leading slash of either kind starts at the root of the medium, and a leading % starts in the
  // program folder, which is the root itself when the folder is empty. An empty workingFolder here
  // means that it is not compared.
  const Case cases[] = {
      {"Cd", "\\Docs\\manual.pdf", At("Docs/manual.pdf"), At("Docs")},
      {"Cd", "/Docs/manual.pdf", At("Docs/manual.pdf"), At("Docs")},
      {"Cd", "%Docs\\manual.pdf", At("Cd/Docs/manual.pdf"), At("Cd/Docs")},
      {"", "%Docs\\manual.pdf", At("Docs/manual.pdf"), At("Docs")},
      {"Cd", "E:\\Cd\\go", At("Cd/go"), At("Cd")},  // a short name that exists: no search
      {"Cd", "\\Setup\\manual.pdf", At("Cd/manual.pdf"), {}},  // the program folder is searched first
  };
  for (const Case& c : cases) {
    shell = FakeShell();
    view = FakeView();
    Prepare(Lines("0", "20", "0", c.command), c.folder);
    // The file is added just for the search case. Docs/manual.pdf exists on the medium as well, so
    // getting the copy in the program folder proves the order of the search.
    if (QString(c.command) == "\\Setup\\manual.pdf") WriteFile(Folder("manual.pdf"), "%PDF");
    FlashRun run = Run();
    ASSERT_TRUE(run.Start());
    run.FlashTick();
    ASSERT_EQ(shell.requests.size(), 1u) << c.command;
    const ShellRequest& r = shell.requests[0];
    EXPECT_EQ(r.Target, c.target) << c.command;
    if (!c.workingFolder.isEmpty()) {
      EXPECT_EQ(r.WorkingFolder, c.workingFolder) << c.command;
    }
    EXPECT_FALSE(r.IsAddress);
    EXPECT_TRUE(view.messages.empty()) << c.command;
  }
}

TEST_F(FlashRunTest, AddressesArgumentsAndShowMode) {
  Prepare(Lines("0", "20", "0", "https://example.org/a/b?c=d", "-d %CD%:\\Docs \"two words\""));
  FlashRun run = Run();
  ASSERT_TRUE(run.Start());
  run.FlashTick();
  ASSERT_EQ(shell.requests.size(), 1u);
  EXPECT_TRUE(shell.requests[0].IsAddress);
  EXPECT_EQ(shell.requests[0].Target, "https://example.org/a/b?c=d");
  // The token is expanded before the result is compared as separate arguments; quotes hold "two
  // words" together and are then removed.
  EXPECT_EQ(shell.requests[0].Arguments, QStringList({"-d", Root() + "/Docs", "two words"}));
  EXPECT_EQ(shell.requests[0].ShowMode, 1);

  // A file that ends after line 13 opens the command maximised.
  shell = FakeShell();
  WriteFile(Folder("glimdeck.ini"), ConfigText({"0", "20", "0", "10", "1", "mailto:a@b.c", "", "", "", "", ""}));
  FlashRun short13 = Run();
  ASSERT_TRUE(short13.Start());
  short13.FlashTick();
  ASSERT_EQ(shell.requests.size(), 1u);
  EXPECT_EQ(shell.requests[0].ShowMode, 3);

  // No command: the screen only shows.
  shell = FakeShell();
  Prepare(Lines("0", "3", "0", ""));
  FlashRun none = Run();
  ASSERT_TRUE(none.Start());
  // A delay of 3 ends on tick 4 whether or not there is a command.
  EXPECT_EQ(TickToEnd(none), 4);
  EXPECT_TRUE(shell.requests.empty());
}

TEST_F(FlashRunTest, PathSearchFindsTheCommandElsewhereOnTheMedium) {
  Prepare(Lines("0", "20", "0", "\\Setup\\setup.exe"));
  WriteFile(At("Tools/setup.exe"), "x");
  FlashRun run = Run();
  ASSERT_TRUE(run.Start());
  run.FlashTick();
  ASSERT_EQ(shell.requests.size(), 1u);
  EXPECT_EQ(shell.requests[0].Target, At("Tools/setup.exe"));
  // The working folder follows the file that was found, not the \Setup folder named in the
  // configuration.
  EXPECT_EQ(shell.requests[0].WorkingFolder, At("Tools"));
}

TEST_F(FlashRunTest, FileNotFoundEndsWithItsMessage) {
  Prepare(Lines("0", "20", "1", "\\Docs\\missing.pdf"));
  FlashRun run = Run();
  ASSERT_TRUE(run.Start());
  // Moment 1 with a delay of 20 launches on tick 11, and the failure ends the program on that same
  // tick instead of tick 21.
  EXPECT_EQ(TickToEnd(run), 11);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0].text, "Glimmerdeck cannot find the specified file:\r\n" + At("Docs/missing.pdf"));
  EXPECT_EQ(view.messages[0].title, "Glimmerdeck");
  EXPECT_EQ(view.messages[0].icon, MessageIcon::Stop);
  EXPECT_EQ(view.messages[0].buttons, MessageButtons::Ok);
  EXPECT_FALSE(view.visible);
}

TEST_F(FlashRunTest, NoAssociationAndTheViewer) {
  WriteFile(At("Docs/a.xyz"), "x");
  // The .xyz file exists, but the rule reports that no program opens it. Other targets keep the
  // existence check, so a viewer installer can still succeed or be missing.
  auto noProgramForXyz = [](const ShellRequest& r) {
    if (r.Target.endsWith(".xyz")) return ShellResult::NoAssociation;
    return QFileInfo::exists(r.Target) ? ShellResult::Ok : ShellResult::FileNotFound;
  };

  // Without a viewer: the message, then the end.
  Prepare(Lines("0", "20", "0", "\\Docs\\a.xyz"));
  shell.rule = noProgramForXyz;
  {
    FlashRun run = Run();
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(TickToEnd(run), 1);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "You do not appear to have a program able to open the file:\r\n" + At("Docs/a.xyz"));
    EXPECT_EQ(view.messages[0].icon, MessageIcon::Exclamation);
  }

  // The user declines the viewer: hidden until the flash time is over.
  struct Case {
    const char* viewer;
    MessageAnswer answer;
    int requests;
    int endTick;
    const char* lastTitle;
  };
  WriteFile(At("Tools/setup.exe"), "x");
  // Declining or starting the installer leaves the flash to run out on tick 21, while an installer
  // that is not found ends the program on tick 1. "Viewer Installed" is not the title of an
  // expected box: it selects the branch below that allows no message after the question.
  const Case cases[] = {
      {"\\Viewer\\setup.exe", MessageAnswer::No, 1, 21, "Viewer Not Installed"},
      {"\\Viewer\\setup.exe", MessageAnswer::Yes, 2, 21, "Viewer Installed"},  // found at \Tools
      {"/Viewer/absent.exe", MessageAnswer::Yes, 2, 1, "Viewer Not Found"},
  };
  for (const Case& c : cases) {
    view = FakeView();
    shell = FakeShell();
    shell.rule = noProgramForXyz;
    // The one queued answer goes to the viewer question. A later box gets the fake's default
    // answer.
    view.answers = {c.answer};
    Prepare(Lines("0", "20", "0", "\\Docs\\a.xyz", "-q", c.viewer));
    FlashRun run = Run();
    ASSERT_TRUE(run.Start());
    run.FlashTick();
    EXPECT_FALSE(view.visible) << c.viewer;
    ASSERT_GE(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "Install the viewer?\rNow?");
    EXPECT_EQ(view.messages[0].title, "Viewer Not Installed");
    EXPECT_EQ(view.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(view.messages[0].buttons, MessageButtons::YesNo);
    ASSERT_EQ(shell.requests.size(), static_cast<std::size_t>(c.requests)) << c.viewer;
    if (c.requests == 2) {
      // The command was configured with -q, which must not be passed on to the viewer's installer.
      EXPECT_TRUE(shell.requests[1].Arguments.isEmpty());
      EXPECT_EQ(shell.requests[1].ShowMode, 1);
    }
    if (QString(c.lastTitle) == "Viewer Installed") {
      EXPECT_EQ(shell.requests[1].Target, At("Tools/setup.exe"));
      EXPECT_EQ(view.messages.size(), 1u);
    } else {
      EXPECT_EQ(view.messages.back().title, c.lastTitle);
    }
    if (QString(c.lastTitle) == "Viewer Not Found") {
      EXPECT_EQ(view.messages.back().text, "The Viewer Installation file was not found:\r\r" + At("Viewer/absent.exe"));
      EXPECT_TRUE(view.ended);
    }
    // In the not-found case the run has already ended, so no further tick is made and the count is
    // still 1.
    EXPECT_EQ(TickToEnd(run), c.endTick) << c.viewer;
  }
}

TEST_F(FlashRunTest, TicksDuringAMessageBoxNeverLaunchTwice) {
  for (const char* moment : {"0", "1", "2"}) {
    view = FakeView();
    shell = FakeShell();
    Prepare(Lines("0", "4", moment, "\\missing.pdf"));
    FlashRun run = Run();
    ASSERT_TRUE(run.Start());
    // Fifty ticks pass the ending tick of 5 while the box is open, so a run that did not guard
    // against re-entry would launch or report again. The hook refers to this turn's run; resetting
    // view at the top of the loop drops it before the next run is made.
    view.whileMessageOpen = [&] {
      for (int i = 0; i < 50; ++i) run.FlashTick();
    };
    TickToEnd(run);
    EXPECT_EQ(shell.requests.size(), 1u) << moment;
    EXPECT_EQ(view.messages.size(), 1u) << moment;
    EXPECT_TRUE(view.ended);
  }
}

TEST_F(FlashRunTest, FramesRunOnceOrLoop) {
  auto shownAfter = [&](const char* loop, int frameTicks) {
    view = FakeView();
    WriteFile(Folder("glimdeck.ini"), ConfigText({"0", "20", "3", "40", loop, "", "", "", "", "", "", "1"}));
    FlashRun run = Run();
    EXPECT_TRUE(run.Start());
    EXPECT_EQ(view.frameInterval, 40);
    // Start has already shown logo.bmp, so n frame ticks can give at most n + 1 pictures.
    for (int i = 0; i < frameTicks; ++i) run.FrameTick();
    return view.pictures;
  };
  Prepare({});
  WriteBmp(Folder("logo1.bmp"), 100, 50, Qt::green);
  WriteBmp(Folder("Logo2.BMP"), 120, 60, Qt::blue);  // larger: cut off by the window
  using V = std::vector<QString>;
  // Two ticks reach the last frame and stop the animation; the other three must add nothing.
  EXPECT_EQ(shownAfter("0", 5), V({"logo.bmp", "logo1.bmp", "Logo2.BMP"}));
  EXPECT_EQ(view.frameInterval, 0);  // stopped on the last one
  EXPECT_EQ(view.placed->size(), QSize(100, 50));
  // Seven ticks after the first picture make eight entries. Ticks 3 and 6 return to logo.bmp,
  // which gives the two rounds of event processing checked below.
  EXPECT_EQ(shownAfter("1", 7), V({"logo.bmp", "logo1.bmp", "Logo2.BMP", "logo.bmp", "logo1.bmp", "Logo2.BMP", "logo.bmp",
                                   "logo1.bmp"}));
  EXPECT_EQ(view.frameInterval, 40);
  EXPECT_EQ(view.processed, 2);  // once at each return to logo.bmp

  // A frame that cannot be read keeps the previous picture.
  WriteFile(Folder("logo1.bmp"), "not a picture");
  // The unreadable logo1.bmp still uses up its tick, so Logo2.BMP comes on the second one.
  EXPECT_EQ(shownAfter("0", 3), V({"logo.bmp", "Logo2.BMP"}));

  // logo2 without logo1: no frames.
  QFile::remove(Folder("logo1.bmp"));
  view = FakeView();
  FlashRun run = Run();
  ASSERT_TRUE(run.Start());
  // The configuration still asks for a frame delay of 40, so the untouched -1 is due to the
  // missing first frame.
  EXPECT_EQ(view.frameInterval, -1);
}

TEST_F(FlashRunTest, StartSoundOrTheDefaultOne) {
  Prepare(Lines("0", "20", "3", ""));
  {
    FlashRun run = Run();
    ASSERT_TRUE(run.Start());
    // The optional must hold an empty string: with no sound request at all it would be unset and
    // the comparison would fail.
    EXPECT_EQ(view.sound, QString());  // missing: the default sound
  }
  WriteFile(Folder("START.WAV"), "RIFF");
  FlashRun run = Run();
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(view.sound, Folder("START.WAV"));
}

TEST_F(FlashRunTest, OneCharacterFolderAndGarbageConfiguration) {
  Prepare(Lines("2", "5", "3", ""), "Cd/x");
  FlashRun run = Run();
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(run.Config().Position, 2);
  EXPECT_EQ(run.Media().ProgramFolder(), At("Cd/x"));

  QByteArray garbage;
  // 131 is odd, so the bytes run through all 256 values in each round, zero and line feed
  // included. The data therefore has several lines, none of them a readable number.
  for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 131) % 256);
  WriteFile(Folder("glimdeck.ini"), garbage);
  view = FakeView();
  FlashRun bad = Run();
  ASSERT_TRUE(bad.Start());
  // A delay that cannot be read counts as 0, so the run should end well within the default limit
  // of 1000 ticks.
  TickToEnd(bad);
  EXPECT_TRUE(bad.Ended());
}
