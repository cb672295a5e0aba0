#pragma once

#include <string>

class CAdoDatabase;

// The rules of the Edit Class pages: class names are 1 to 32 characters
// without apostrophes or blanks at the ends, and unique without regard to
// letter case; a class with members cannot be deleted.
class CClassEditing
{
public:
    // What an operation did: 0 when it was done, else the string to show
    // (105 for a database failure).
    struct Outcome
    {
        unsigned message = 0;
        int classNo = -1; // the class added
        bool Ok() const { return message == 0; }
    };

    static Outcome AddClass(CAdoDatabase& db, const std::string& name);
    static Outcome DeleteClass(CAdoDatabase& db, int classNo);
    static Outcome RenameClass(CAdoDatabase& db, const std::string& oldName,
                               const std::string& newName);
};
