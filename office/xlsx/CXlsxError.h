#pragma once

#include <stdexcept>
#include <string>

// What the workbook engine throws where the object model raised an error: a
// file that cannot be read or written, a bad address, a sheet that does not
// exist. The text names the file, part or address concerned.
class CXlsxError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;

    // Memory ran out while `file` was read or written: a file made to hurt
    // the reader, or a machine short of memory, ends in this error like any
    // other unreadable file.
    static CXlsxError OutOfMemory(const std::string& file)
    {
        return CXlsxError(file + ": there is not enough memory to read or write the workbook");
    }
};
