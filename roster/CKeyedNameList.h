#pragma once

#include <string>
#include <vector>

// Numbers with a name and a second text each, looked up by name without
// regard to letter case; the From Roster page keeps its students in one,
// keyed by student ID.
class CKeyedNameList
{
public:
    virtual ~CKeyedNameList() = default;

    void Clear();
    bool Add(int number, const std::string& name, const std::string& second);
    // The number of the first entry named `name` (any case); `number` is
    // left alone when there is none.
    bool FindByName(const std::string& name, int& number) const;
    std::size_t GetCount() const { return m_numbers.size(); }

private:
    std::vector<int> m_numbers;
    std::vector<std::string> m_names;
    std::vector<std::string> m_seconds;
};
