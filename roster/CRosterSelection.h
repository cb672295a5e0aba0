#pragma once

#include <string>
#include <vector>

// The working selection of the roster dialogs: which class, subject and
// teacher entry is selected in their drop-down lists, and the database
// numbers behind the entries in list order. It outlives every dialog, so a
// choice made in one roster dialog is found again in the next.
class CRosterSelection
{
public:
    CRosterSelection() = default;
    ~CRosterSelection();

    int GetClassIndex() const { return m_class.index; }
    int GetSubjectIndex() const { return m_subject.index; }
    int GetTeacherIndex() const { return m_teacher.index; }

    // Stored as given: callers pass a list position, -1 from an empty list.
    void SetClassIndex(int index) { m_class.index = index; }
    void SetSubjectIndex(int index) { m_subject.index = index; }
    void SetTeacherIndex(int index) { m_teacher.index = index; }

    // Selects the first entry holding `number`; returns the new index (-1 if absent).
    int SelectClassNo(int number) { return Select(m_class, number); }
    int SelectSubjectNo(int number) { return Select(m_subject, number); }
    int SelectTeacherNo(int number) { return Select(m_teacher, number); }

    // The number of the selected entry, -1 when the index is out of range.
    int GetClassNo() const { return GetNumberAt(m_class.numbers, m_class.index); }
    int GetSubjectNo() const { return GetNumberAt(m_subject.numbers, m_subject.index); }
    int GetTeacherNo() const { return GetNumberAt(m_teacher.numbers, m_teacher.index); }

    // Replace the numbers; the index is left alone.
    void SetClassNumbers(const std::vector<int>& numbers) { m_class.numbers = numbers; }
    void SetSubjectNumbers(const std::vector<int>& numbers) { m_subject.numbers = numbers; }
    void SetTeacherNumbers(const std::vector<int>& numbers) { m_teacher.numbers = numbers; }

    // Appends and selects: a number already present selects its first occurrence.
    void AddClassNo(int number) { Add(m_class, number); }
    void AddSubjectNo(int number) { Add(m_subject, number); }
    void AddTeacherNo(int number) { Add(m_teacher, number); }

    // Removes the first occurrence and selects the entry that took its
    // place, or the new last entry.
    void RemoveClassNo(int number) { Remove(m_class, number); }
    void RemoveSubjectNo(int number) { Remove(m_subject, number); }
    void RemoveTeacherNo(int number) { Remove(m_teacher, number); }

    std::string GetClassText() const { return m_class.text; }
    void SetClassText(const std::string& text) { m_class.text = text; }

    // Position of the first element equal to `number`, -1 when absent.
    static int FindNumber(const std::vector<int>& numbers, int number);
    // numbers[index], or -1 when index is out of range.
    static int GetNumberAt(const std::vector<int>& numbers, int index);

private:
    struct Block
    {
        std::string text;
        int index = -1;
        std::vector<int> numbers;
    };

    static int Select(Block& block, int number);
    static void Add(Block& block, int number);
    static void Remove(Block& block, int number);

    Block m_class;
    Block m_subject;
    Block m_teacher;
};

extern CRosterSelection g_rosterSelection;
