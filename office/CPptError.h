#pragma once

#include <stdexcept>
#include <string>

// The one error a failing call of the presentation engine raises: a closed
// presentation, a missing slide or shape, a file that cannot be read or
// written. Callers catch it where a failing call must not end the command.
class CPptError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
