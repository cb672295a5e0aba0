// Writes the presentations and templates the program ships into an install
// folder: bunto-mkpptx INSTALL_DIR
#include "authoring/CShippedPresentations.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s INSTALL_DIR\n", argv[0]);
        return 2;
    }
    try
    {
        CShippedPresentations::WriteAll(argv[1]);
        CPptApplication::Connect()->Quit();
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "bunto-mkpptx: %s\n", error.what());
        return 1;
    }
    return 0;
}
