// bunto-metafile: draws one metafile for the program, which starts it with
// a socket as its input and output (office/drawing/CMetafileHelper).
#include "office/drawing/CMetafileHelper.h"

#include <unistd.h>

// Under the address sanitizer: a failed allocation is the library's to
// handle, the libraries' leaks are not looked for, and freed memory is
// kept back little, so that the resident size watched stays the picture's.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:detect_leaks=0:quarantine_size_mb=16";
}

int main()
{
    // Nothing is left to do once the answer is written.
    _exit(CMetafileHelper::Serve(0, 1));
}
