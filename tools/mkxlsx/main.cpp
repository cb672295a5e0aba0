// Makes the shipped workbook templates from their descriptions:
//   bunto-mkxlsx INSTALL_DIR DESCRIPTION.xml...
#include "office/xlsx/CXlsxTemplateBuilder.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: bunto-mkxlsx INSTALL_DIR DESCRIPTION.xml...\n";
        return 2;
    }
    try
    {
        for (int i = 2; i < argc; ++i)
            CXlsxTemplateBuilder::BuildFile(argv[i], argv[1]);
    }
    catch (const std::exception& e)
    {
        std::cerr << "bunto-mkxlsx: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
