#pragma once

namespace dm {

// The stop of a command-line program: SIGINT and SIGTERM (and requestStop)
// make a pipe readable, so a loop that waits on its line waits on the stop
// too. Gives the pipe's read end; throws dm::Error when no pipe can be made.
int stopOnSignals();
void requestStop();

// Qt ends the process when it finds no display: a program that would show a
// window says what to do instead (dm::Error).
void checkDisplayFor(bool window);

} // namespace dm
