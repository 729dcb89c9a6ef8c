// The system code page on a POSIX system follows the environment's locale.

#include "vcl/code_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The choice is made once per process, so each case runs in a child process
// of its own, started afresh, with the environment set for it.
TEST(SystemCodePage, FollowsTheEnvironment)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"C", "", "", "windows-1251"},
        {"", "", "", "windows-1251"},
        {"C.UTF-8", "", "", "UTF-8"},
        {"xx_XX.KOI8-R", "", "", "KOI8-R"},  // not installed: the name tells
        {"", "xx_XX.KOI8-U", "xx_XX.UTF-8", "KOI8-U"},
        {"", "", "xx_XX.ISO-8859-5@x", "ISO-8859-5"},
        {"xx_XX", "", "", "windows-1251"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll) + " / " + c.lcCtype + " / " + c.lang);
        EXPECT_EXIT(
            {
                setenv("LC_ALL", c.lcAll, 1);
                setenv("LC_CTYPE", c.lcCtype, 1);
                setenv("LANG", c.lang, 1);
                std::fprintf(stderr, "[%s]", std::string(SystemCodePage().Name()).c_str());
                std::fflush(stderr);
                std::_Exit(&SystemCodePage() == &SystemCodePage() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), std::string("\\[") + c.expected + "\\]");
    }
}

}  // namespace
