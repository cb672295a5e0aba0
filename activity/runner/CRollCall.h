#pragma once

#include <string>
#include <vector>

class CActivityRunCore;

// Roll Call: one turn per Start in which every student who presses a key
// counts as present; Stop always leads to the results, and the last results
// before the save decide the attendance that is stored.
class CRollCall
{
public:
    struct Absentee
    {
        std::string id;
        std::string name;
    };
    // Who is present and who is not, by roster position 1..class size.
    struct Attendance
    {
        int classSize = 0;
        int present = 0;
        int absent = 0;
        std::vector<int> absentFlags; // entry 0 unused; 1 = absent
        std::vector<Absentee> absentees;

        // "%3.2f%" of the class; a class of nobody shows 0.00%.
        std::string PresentPercent() const;
        std::string AbsentPercent() const;
    };

    // MT310/MI150: the roster in device order (IDs and names by position
    // from 1) and the positions that pressed a key.
    static Attendance ByDevice(int classSize, const std::vector<std::string>& ids,
                               const std::vector<std::string>& names,
                               const std::vector<int>& presentPositions);
    // MT620: the roster in ID order (from 0); `isPresent` answers for an ID.
    template <typename Present>
    static Attendance ByLogin(int classSize, const std::vector<std::string>& ids,
                              const std::vector<std::string>& names, Present isPresent)
    {
        Attendance a = Empty(classSize);
        for (int j = 1; j <= a.classSize; ++j)
        {
            std::string id = At(ids, j - 1), name = At(names, j - 1);
            MarkPosition(a, j, isPresent(id), id, name);
        }
        return a;
    }

    // Posted to the open results when the teacher's remote asks for the
    // absentee list.
    static constexpr int WM_SHOW_ABSENTEES = 0x4D8;

    explicit CRollCall(CActivityRunCore& core) : m_core(core) {}

    // The Roll Call menu, Stop also at time-up.
    void OnStart();
    void OnStop();
    void OnResult();
    // Works out the attendance now (the results window shows it) and leaves
    // the counts in the session.
    void ComputeAttendance();

    Attendance m_attendance;

private:
    static Attendance Empty(int classSize);
    static std::string At(const std::vector<std::string>& list, int i);
    static void MarkPosition(Attendance& a, int j, bool present, const std::string& id,
                             const std::string& name);

    CActivityRunCore& m_core;
};
