#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dm::test {

// Permission bits do not bind root, so a test of them runs its body as an
// unprivileged user: right here when the tests already run as one; as root, in
// a child process that first hands the directory to the account "nobody" and
// takes that account. Failures in the child fail the test; only when the
// tests run as root on a machine without that account is the test skipped.
//
// asRoot, when given, runs in the child before root is given up, in a mount
// namespace of the child's own: a file system it mounts is gone with the child.
// Where the tests do not run as root the test is skipped if it needs asRoot.
inline void runUnprivileged(const std::filesystem::path& dir, const std::function<void()>& body,
                            const std::function<void()>& asRoot = {}) {
    if (::geteuid() != 0) {
        if (asRoot)
            GTEST_SKIP() << "this test mounts a small file system, which needs root";
        body();
        return;
    }
    const passwd* account = ::getpwnam("nobody");
    if (account == nullptr)
        GTEST_SKIP() << "the tests run as root and there is no account \"nobody\" to check "
                        "permissions with";
    const uid_t uid = account->pw_uid;
    const gid_t gid = account->pw_gid;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        const auto quit = [](int code) {
            std::fflush(nullptr);
            ::_exit(code);
        };
        if (asRoot) {
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                std::perror("private mount namespace");
                quit(2);
            }
            asRoot();
        }
        std::error_code ignored;
        ::lchown(dir.c_str(), uid, gid);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ignored))
            ::lchown(entry.path().c_str(), uid, gid);
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
            std::perror("giving up root");
            quit(2);
        }
        try {
            body();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "exception: " << error.what();
        }
        quit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part run as \"nobody\" failed (its messages are above)";
}

} // namespace dm::test
