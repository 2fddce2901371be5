#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace dm {

// Every file the program writes is first written under a hidden name beside
// its target, of exactly this shape:
//   .NAME.dotmason-HOST-PID-N.tmp
// NAME: the target's name (its first 100 bytes, within the name length limit),
// HOST: 8 hexadecimal digits standing for this machine, PID: the writing
// process, N: a number that tells one process's files apart.
std::string temporaryNameBeside(const std::string& target);

// The process of this machine that wrote a file of that shape, or nothing for
// any other name (a user's "logo.bmp.backup", another machine's temporary).
std::optional<pid_t> temporaryWriter(std::string_view fileName);

// Removes the files of that shape in the folder ("" for the current one)
// whose writing process no longer runs: what a killed run left behind. A live
// run's files stay, and so does every other file. Each folder is swept once
// a process.
void removeStaleTemporaries(const std::string& folder);

} // namespace dm
