#pragma once

#include <string>

class CAdoDatabase;

// The rules of the Subject Management pages: subject names are 1 to 32
// characters without apostrophes or blanks at the ends and unique by the
// database's comparison; a subject used by an activity is never deleted.
class CSubjectManagement
{
public:
    // 0 when done, else the string to show (105 for a database failure).
    struct Outcome
    {
        unsigned message = 0;
        int subjectNo = -1; // the subject added
        bool Ok() const { return message == 0; }
    };

    static Outcome AddSubject(CAdoDatabase& db, const std::string& name);
    static Outcome RenameSubject(CAdoDatabase& db, const std::string& oldName,
                                 const std::string& newName);
    static Outcome DeleteSubject(CAdoDatabase& db, int subjectNo);
};
