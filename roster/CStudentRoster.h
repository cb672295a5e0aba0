#pragma once

#include <optional>
#include <string>
#include <vector>

class CAdoDatabase;

// The student rows and class memberships behind the Add Students pages and
// the Student Profiles dialog. A student's group and device number belong to
// the membership, so one student may have other numbers in another class.
// Writers of several rows are one transaction.
class CStudentRoster
{
public:
    static constexpr int kMaxClassSize = 400;

    struct Entry
    {
        int studentNo = 0;
        std::string id;
        std::string name;
        int deviceNo = 0;
    };

    // The profile columns of a STUDENT row.
    struct Profile
    {
        std::string id, name, address, remarks, email, phone, duty;
        int sex = 0;           // 1 male, 2 female, 0 none
        std::string birthDate; // any form the date layer reads; "" for none
    };

    // Every student by ID; false when the query fails.
    static bool ReadRoster(CAdoDatabase& db, std::vector<Entry>& roster);
    // The class's members by ID.
    static bool ReadMembers(CAdoDatabase& db, int classNo, std::vector<Entry>& members);
    // Members of the class; nothing when the query fails.
    static std::optional<long> ClassSize(CAdoDatabase& db, int classNo);
    // STUDENT_NO of the student with that ID (the database's comparison):
    // -1 when there is none, nothing when the query fails.
    static std::optional<int> FindStudent(CAdoDatabase& db, const std::string& id);
    static std::optional<bool> IsMember(CAdoDatabase& db, int studentNo, int classNo);

    // Makes the listed students members: the k-th gets device number
    // largest + k whether or not an earlier one was skipped; students not
    // found (-1) or already members are skipped; the class stops taking
    // students at 400. false when the database failed (nothing added).
    static bool AddMembers(CAdoDatabase& db, int classNo, const std::vector<int>& studentNos);
    // Removes the memberships only.
    static bool RemoveMembers(CAdoDatabase& db, int classNo, const std::vector<int>& studentNos);

    enum class AddResult
    {
        Added,
        ClassFull,
        AlreadyMember, // nothing written
        Failed,        // nothing written
    };
    // Writes a new student (when `profile` is given) and its membership in
    // one step; a student already in the class gets no second membership.
    // `groupNo` empty leaves GROUP_NO unwritten, as the Add New page does.
    static AddResult AddToClass(CAdoDatabase& db, int classNo,
                                const std::optional<Profile>& profile,
                                const std::string& existingId, int deviceNo,
                                std::optional<int> groupNo);
    // Writes the profile over the student `oldId` and the group and device
    // number of its membership in the class; false when it failed.
    static bool UpdateStudent(CAdoDatabase& db, int classNo, const std::string& oldId,
                              const Profile& profile, int groupNo, int deviceNo);
    // Activity records (answers or attendance) of the student; nothing when
    // a query fails.
    static std::optional<bool> HasActivityRecords(CAdoDatabase& db, int studentNo);
    // Deletes the student with every membership.
    static bool DeleteStudent(CAdoDatabase& db, int studentNo);
};
