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

// `unit` `count` times, made by doubling: a flood of millions is quick.
std::string Repeat(const std::string& unit, size_t count);

} // namespace testing_support
