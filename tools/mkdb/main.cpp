// bunto-mkdb SCHEMA.sql TARGET.db: makes the database file that ships in the
// install folder. The administrator's password is the setting AdminPassword
// (its default unless the settings file in BUNTO_CONFIG says otherwise).

#include "app/db/CDatabaseBuilder.h"

#include <wx/init.h>

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: bunto-mkdb SCHEMA.sql TARGET.db\n";
        return 2;
    }
    wxInitializer wx; // the settings file is read through wx
    std::ifstream in(argv[1]);
    if (!in)
    {
        std::cerr << "bunto-mkdb: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream schema;
    schema << in.rdbuf();
    std::string error;
    if (!CDatabaseBuilder::Create(argv[2], schema.str(), CDatabaseBuilder::kAdminUser,
                                  CDatabaseBuilder::ShippedAdminPassword(), error))
    {
        std::cerr << "bunto-mkdb: " << error << "\n";
        return 1;
    }
    return 0;
}
