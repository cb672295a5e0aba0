#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace testing_support
{

// Runs `work` in a child process whose address space is capped, so a reader
// that inflates or builds without bound fails there instead of taking the
// machine; true when the child finished normally. The sanitizers reserve
// address space of their own, so the cap is left off under them.
bool WithinMemory(size_t megabytes, const std::function<void()>& work);

// How many times longer work takes in this build than in the program as
// shipped: the sanitizers' checks slow it about threefold. A test that holds
// work to the program's own time limit allows it this many times that.
double BuildSlowdown();

// `unit` `count` times, made by doubling: a flood of millions is quick.
std::string Repeat(const std::string& unit, size_t count);

} // namespace testing_support
