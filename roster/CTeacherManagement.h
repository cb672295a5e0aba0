#pragma once

#include <string>

class CAdoDatabase;

// The rules and rows of the teacher profile pages: names are 1 to 32
// characters without apostrophes or blanks at the ends and unique by the
// database's comparison; a teacher with activity records is never deleted.
class CTeacherManagement
{
public:
    struct Profile
    {
        int teacherNo = -1;
        std::string name, title, address, phone;
        int sex = 0;                       // 1 male, 2 female, 0 none
        std::string age, workTime, salary; // kept as stored
    };

    // 0 when done, else the string to show (105 for a database failure).
    struct Outcome
    {
        unsigned message = 0;
        int teacherNo = -1;
        bool Ok() const { return message == 0; }
    };

    static Outcome AddTeacher(CAdoDatabase& db, const Profile& profile);
    // false when the query fails; `found` tells whether a row had the name.
    static bool Load(CAdoDatabase& db, const std::string& name, Profile& profile, bool& found);
    static bool LoadByNumber(CAdoDatabase& db, int teacherNo, Profile& profile, bool& found);
    // Writes the profile to the teacher `oldName` (number `currentNo`); an
    // empty new name keeps the name. A new name that another teacher has is
    // refused (61); one under which the database finds this teacher's own row
    // writes the other fields and keeps the stored name.
    static Outcome Update(CAdoDatabase& db, const std::string& oldName, int currentNo,
                          const std::string& newName, const Profile& fields);
    static Outcome DeleteTeacher(CAdoDatabase& db, int teacherNo);
};
