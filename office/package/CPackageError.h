#pragma once

#include <stdexcept>
#include <string>

// What the package of parsed parts throws: a file that is not a package, a
// missing or malformed part, memory run out while reading. The presentation
// engine raises the same error for its own failing calls (see CPptError), so
// its callers catch one type.
class CPackageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
