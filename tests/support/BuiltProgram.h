#pragma once

#include <string>

#include <sys/types.h>

// The built program started as a user starts it: a process of its own, with
// this test's environment (its config file and runtime folder), on the test
// display.
namespace testing_support
{

// Starts `bunto` from the build's program folder; its process id, or -1.
pid_t StartBuiltProgram();

// Waits up to `seconds` for `pid` to end. Its exit status; 128 + the signal
// when a signal ended it (139: a segmentation fault), as a shell reports it;
// -1 when it did not end in time (it is killed then).
int WaitForExit(pid_t pid, int seconds);

// The titles of the windows `pid` shows on the display now, one a line.
std::string ShownWindowNames(pid_t pid);
// The X id of a window `pid` shows with the title `name`, 0 when none.
unsigned long ShownWindow(pid_t pid, const std::string& name);
// Asks the window manager to close `window`, as a click on its close box does.
bool CloseByManager(unsigned long window);

} // namespace testing_support
