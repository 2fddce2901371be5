/*
 * Checks what ErrorGuard does with exceptions thrown by the action it runs. Expected errors become
 * text in the error box, while any other exception counts as a bug and is either reported or ends
 * the process, as the global bug response says.
 */
#include "ui/window/ErrorGuard.h"
#include "tests/support/ui/FakeDialogs.h"

#include "base/Error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

class ErrorGuardTest : public ::testing::Test {
protected:
    // The response is shared by the whole process, so a test that chose Report must not leave it
    // set.
    void TearDown() override { setBugResponse(BugResponse::Abort); }

    // Declared before guard, which is constructed with it.
    FakeDialogs dialogs;
    ErrorGuard guard{dialogs, nullptr};
};

TEST_F(ErrorGuardTest, ExpectedErrorsShowTheirTextInTheErrorBox) {
    const struct {
        const char* kind;
        std::function<void()> fault;
        QString shown;
    } cases[] = {
        {"the program's own", [] { throw dm::Error("Com Port not open!"); }, "Com Port not open!"},
        {"no memory", [] { throw std::bad_alloc(); }, "Not enough memory."},
        {"a refused system call",
         [] {
             // The standard library appends the system's own text to the given message.
             throw std::system_error(std::make_error_code(std::errc::no_space_on_device),
                                     "Cannot write logo.bmp");
         },
         "Cannot write logo.bmp: No space left on device."},
    };
    for (const auto& c : cases) {
        dialogs.errors.clear();
        bool after = false;
        guard.run([&] {
            c.fault();
            // Reached only if the fault did not throw.
            after = true;
        });
        EXPECT_EQ(dialogs.errors, QStringList{c.shown}) << c.kind;
        EXPECT_FALSE(after) << c.kind;
    }
}

TEST_F(ErrorGuardTest, ABugIsReportedAsAnInternalErrorInReleaseBuilds) {
    setBugResponse(BugResponse::Report);
    testing::internal::CaptureStderr();
    guard.run([] { throw std::out_of_range("vector::_M_range_check"); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Internal error: vector::_M_range_check\n");
    EXPECT_EQ(dialogs.errors, QStringList{"Internal error: vector::_M_range_check"});
}

TEST_F(ErrorGuardTest, ABugStopsDebugAndTestRuns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setBugResponse(BugResponse::Abort);
    // Runs in a child process, so the abort does not end the test run.
    EXPECT_DEATH(guard.run([] { throw std::logic_error("no tool chosen"); }),
                 "Internal error: no tool chosen");
    EXPECT_DEATH(guard.run([] { throw 42; }), "Internal error: an exception of unknown type");
}

} // namespace
