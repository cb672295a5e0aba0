#pragma once

#include <wx/log.h>

#include <string>
#include <vector>

namespace testing_support
{

// Catches what the toolkit reports as an error or a warning while the object
// lives. In the program each of them opens a message box; a test that stands
// for the program expects none.
class ToolkitComplaints : public wxLog
{
public:
    ToolkitComplaints() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ToolkitComplaints() override { wxLog::SetActiveTarget(m_previous); }
    ToolkitComplaints(const ToolkitComplaints&) = delete;
    ToolkitComplaints& operator=(const ToolkitComplaints&) = delete;

    // The texts, in order; empty when the toolkit said nothing.
    const std::vector<std::string>& Texts() const { return m_texts; }
    std::string First() const { return m_texts.empty() ? std::string() : m_texts.front(); }

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        if (level <= wxLOG_Warning)
            m_texts.push_back(text.utf8_string());
    }

private:
    wxLog* m_previous;
    std::vector<std::string> m_texts;
};

} // namespace testing_support
