#pragma once

#include <string>
#include <vector>

class CAdoDatabase;
class CQuizSession;

// The rules and queries behind the Class Settings dialog: the class,
// subject and teacher lists, a class's students as the list shows them by
// host model, the participant limits checked on OK, and the commit of a
// choice into the quiz session.
class CClassSettings
{
public:
    enum ListKind
    {
        ClassList,
        SubjectList,
        TeacherList,
    };

    // Names and database numbers of one table, in row order.
    struct NameList
    {
        std::vector<std::string> names;
        std::vector<int> numbers;
    };

    // A choice as the dialog holds it when OK is clicked.
    struct Choice
    {
        int classNo = -1;
        int subjectNo = -1;
        int teacherNo = -1;
        std::string className;
        std::string subjectName;
        std::string teacherName;
        int studentCount = 0; // rows of the chosen class
        int participants = 0; // the participants edit
    };

    // The most devices an MI150 host serves.
    static constexpr int kMaxInfraredDevices = 100;

    // false when the record set could not be opened.
    static bool ReadList(CAdoDatabase& db, ListKind kind, NameList& list);

    // Headings and widths of the student list; MI150 lists show device
    // numbers, MT620 lists do not, and hosts not yet chosen show no list.
    static std::vector<std::string> StudentColumns(int hostType);
    static std::vector<int> StudentColumnWidths(int hostType);
    // The query of a class's students ("?" is the class number); empty when
    // the host type shows no list.
    static std::string StudentQuery(int hostType);
    // The rows of the class's students as column texts. false when the
    // record set could not be opened.
    static bool ReadStudents(CAdoDatabase& db, int hostType, int classNo,
                             std::vector<std::vector<std::string>>& rows);

    static bool IsInfraredHost(int hostType);
    // The participants value shown for a class of `studentCount` rows.
    static int ParticipantsShown(int hostType, int studentCount);
    // Only the class numbered 0 lets the teacher type how many devices take part.
    static bool ParticipantsEditable(int classNo) { return classNo == 0; }

    // The checks of OK: 0 when the choice may be committed, else the
    // number of the string to show.
    static unsigned CheckParticipants(CAdoDatabase& db, int hostType, int classNo,
                                      int participants);

    // Writes the choice into `session` all at once, with a new session byte.
    static void Commit(const Choice& choice, CQuizSession& session);
};
