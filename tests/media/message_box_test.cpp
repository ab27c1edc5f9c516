// Message boxes through the desktop's dialog programs: stand-in zenity and
// kdialog scripts, first on PATH, record the arguments they were given and
// answer with an exit code, so what the player's dialog would show is checked
// word for word, and no shell ever reads the text.
#include <gtest/gtest.h>

#include "media/media.h"
#include "support/e2e.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using e2e::ScopedEnv;

// A dialog program that writes each argument on a line of its own to NAME.args
// and leaves with the given exit code.
void WriteDialogProgram(const e2e::TempDir& dir, const std::string& name, int exit_code) {
    const std::string path = dir.file(name);
    e2e::WriteFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + dir.file(name + ".args") + "\"\nexit " +
                             std::to_string(exit_code) + "\n");
    chmod(path.c_str(), 0755);
}

std::string Lines(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += item + "\n";
    return text;
}

const char* const Caption = "ポルンカ!! ver.1.01";
const char* const Question = "フルスクリーンモードにしますか？";
// Quotes, a command substitution, a variable and spaces: a shell would change
// every one of them, so the recorded arguments prove none was involved.
const char* const Awkward = "セーブ \"save.dat\" に $(touch pwned) `id` $HOME と 'x' を書けません";

struct DialogCase {
    const char* what;
    int zenity_exit;  // -1: no zenity on PATH
    int kdialog_exit; // -1: no kdialog on PATH
    int answer;       // of the question
    const char* shown_by;
};

TEST(DialogPrograms, ShowTheTextsAsTheyAreAndTheirAnswerIsTaken) {
    const DialogCase cases[] = {
        {"zenity, yes", 0, -1, 1, "zenity"},
        {"zenity, no", 1, -1, 0, "zenity"},
        {"zenity, closed by its window's button (also 1)", 1, 0, 0, "zenity"},
        {"kdialog alone, yes", -1, 0, 1, "kdialog"},
        {"kdialog alone, no", -1, 1, 0, "kdialog"},
        {"a zenity that cannot show a box gives way to kdialog", 255, 0, 1, "kdialog"},
    };
    const std::vector<std::string> zenity_question = {"--question",
                                                      std::string("--title=") + Caption,
                                                      std::string("--text=") + Question,
                                                      "--no-markup",
                                                      "--ok-label=はい",
                                                      "--cancel-label=いいえ"};
    const std::vector<std::string> zenity_error = {"--error", std::string("--title=") + Caption,
                                                   std::string("--text=") + Awkward, "--no-markup"};
    const std::vector<std::string> kdialog_question = {"--title",     Caption, "--yesno",    Question,
                                                       "--yes-label", "はい",  "--no-label", "いいえ"};
    const std::vector<std::string> kdialog_error = {"--title", Caption, "--error", Awkward};

    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::TempDir bin;
        if (c.zenity_exit >= 0) WriteDialogProgram(bin, "zenity", c.zenity_exit);
        if (c.kdialog_exit >= 0) WriteDialogProgram(bin, "kdialog", c.kdialog_exit);
        ScopedEnv path("PATH", bin.path().c_str());
        ScopedEnv display("DISPLAY", ":97"); // a desktop session, as far as the game can tell
        MediaConfig config;                  // not headless, and no answer given on the command line
        ConfigureMedia(config);
        SetWindowCaption(Caption);

        EXPECT_EQ(AskQuestion(Question), c.answer);
        const std::string shown_by = c.shown_by;
        EXPECT_EQ(e2e::ReadFile(bin.file(shown_by + ".args")),
                  Lines(shown_by == "zenity" ? zenity_question : kdialog_question));

        ::testing::internal::CaptureStderr();
        ShowErrorBox(Awkward);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, std::string(Caption) + ": " + Awkward + "\n") << "the reason is on standard error too";
        EXPECT_EQ(e2e::ReadFile(bin.file(shown_by + ".args")),
                  Lines(shown_by == "zenity" ? zenity_error : kdialog_error));
        if (shown_by == "zenity") {
            EXPECT_FALSE(e2e::FileExists(bin.file("kdialog.args"))) << "one box, not two";
        }
    }
}

TEST(DialogPrograms, AreLeftAloneHeadlessEvenOnADesktop) {
    e2e::TempDir bin;
    WriteDialogProgram(bin, "zenity", 0);
    ScopedEnv path("PATH", bin.path().c_str());
    ScopedEnv display("DISPLAY", ":97");
    MediaConfig config;
    config.headless = true;
    ConfigureMedia(config);
    SetWindowCaption(Caption);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(AskQuestion(Question), 0) << "a headless question takes no";
    ShowErrorBox(Awkward);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string(Caption) + ": " + Question + "\n" + Caption + ": " + Awkward + "\n");
    EXPECT_FALSE(e2e::FileExists(bin.file("zenity.args")));
}

} // namespace
