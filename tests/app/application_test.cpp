// The application object's rules: the title, the error box and the
// start-up failure box.

#include "app/qt/application_title.h"
#include "app/error_text.h"
#include "app/qt/error_box.h"
#include "support/modal.h"
#include "vcl/application.h"
#include "vcl/exceptions.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include <filesystem>

// ApplicationTitleFromPath keeps the file name up to its first full stop, leaves the first
// character as it is and lowers the rest: "TextTool.EXE" gives "Texttool", "my.editor.exe" gives
// "my", and ".hidden" gives "" because the stop comes first; Cyrillic and accented letters are
// lowered too.
TEST(ApplicationTitle, IsTheExecutablesNameUpToItsFirstFullStopInLowerCase)
{
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/opt/Work/TextTool.EXE", "Texttool"},
        {"/d/x/my.editor.exe", "my"},
        {"/usr/bin/listok", "listok"},
        {"/usr/bin/LISTOK", "Listok"},
        {"/home/u/Notes.v2.tar.gz", "Notes"},
        {"/home/u/ЛИСТОК.bin", "Листок"},
        {"/home/u/éCRIT", "écrit"},
        {"/home/u/.hidden", ""},
        {"relative/Name", "Name"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationTitleFromPath(c.path), c.title) << c.path;
}

TEST(ApplicationTitle, ComesFromTheRunningExecutable)
{
    // The expected path has every symbolic link resolved, so ExecutablePath must give the
    // canonical path and not just the link.
    EXPECT_EQ(ExecutablePath(), std::filesystem::canonical("/proc/self/exe").string());
}

// By byte value '?' (0x3F) and ':' (0x3A) sort after '.' (0x2E) and get a stop, while '!', ')',
// ',', '-' and a space sort before it and don't; '.' itself adds nothing, an empty message stays
// empty, and a Cyrillic last letter gets a stop.
TEST(ErrorBoxText, AddsAFullStopOnlyAfterCharactersSortingAfterIt)
{
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Stream write error", "Stream write error."},
        {"Error 42", "Error 42."},
        {"Really?", "Really?."},
        {"Cause:", "Cause:."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"(see above)", "(see above)"},
        {"a,", "a,"},
        {"a-", "a-"},
        {"Cannot open file \"x\". ", "Cannot open file \"x\". "},
        {"", ""},
        {"Нет доступа", "Нет доступа."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorBoxText(c.message), c.shown) << '"' << c.message << '"';
}

TEST(ErrorBox, ShowsTheMessageUnderTheApplicationTitleWithAStopIconAndOneButton)
{
    TApplication application;
    application.SetTitle("Texttool");
    WithModal<QMessageBox>(
        [](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), "Texttool");
            EXPECT_EQ(box.text(), "Stream write error.");
            EXPECT_EQ(box.icon(), QMessageBox::Critical);
            EXPECT_EQ(box.buttons().size(), 1);
            EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
            // Pressing OK ends the modal box, so ShowErrorBox can return and WithModal can finish.
            box.button(QMessageBox::Ok)->click();
        },
        [] { ShowErrorBox(std::make_exception_ptr(EWriteError("Stream write error"))); });
}

// The shape is the class name, the module name, the offset as eight upper-case hex digits, CR LF,
// then the message with the error-box stop rule and a closing CR LF.
TEST(StartupFailure, NamesClassModuleOffsetAndMessage)
{
    const EFOpenError error("Cannot open file \"/x\". Permission denied");
    const std::string text = StartupFailureText(std::make_exception_ptr(error), "listok");
    char offset[32];
    std::snprintf(offset, sizeof offset, "%08llX", static_cast<unsigned long long>(error.ModuleOffset()));
    // A zero offset fails here, so the offset has to be a real one.
    EXPECT_NE(error.ModuleOffset(), 0u);
    EXPECT_EQ(text, std::string("Exception EFOpenError in module listok at ") + offset +
                        ".\r\nCannot open file \"/x\". Permission denied.\r\n");
    // "Bad form." already ends in a stop, so no second one is added.
    const std::string stopped = StartupFailureText(std::make_exception_ptr(EFormError("Bad form.")), "listok");
    EXPECT_TRUE(stopped.ends_with(".\r\nBad form.\r\n")) << stopped;
}
