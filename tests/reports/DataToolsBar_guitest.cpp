/*
 * Clicks the buttons of the data tools page on a recording subclass, which notes a login or a tool
 * instead of showing its window. The fixture puts the app and session globals into a known state
 * before the page is built. A click runs to its end before it returns, so the tests then read what
 * was recorded, and check that the busy mark and the top-most flag of the main window are back.
 */
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "reports/CDataToolsBar.h"
#include "tests/ui/FrameTest.h"
#include "ui/CFormsButton.h"
#include "ui/CResBitmaps.h"

#include <gtest/gtest.h>

namespace
{

// Records the tools the page would open; its login succeeds as the test says.
class RecordingToolsBar : public CDataToolsBar
{
public:
    using CDataToolsBar::CDataToolsBar;

    struct Opened
    {
        Tool tool;
        int busy;
        bool mainOnTop;
    };
    bool loginSucceeds = false;
    int loginsShown = 0;
    std::vector<Opened> opened;

protected:
    void ShowLogin() override
    {
        ++loginsShown;
        theApp.SetAdminLoggedIn(loginSucceeds);
    }
    void OpenTool(Tool tool) override
    {
        // Busy and top-most are copied here because the page has put both back by the time the
        // click returns.
        opened.push_back({tool, g_quizSession.m_busy, theApp.m_pMainWnd->HasFlag(wxSTAY_ON_TOP)});
    }
};

class DataToolsBarTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The frame starts top-most, so a tool that takes the flag away, and its return
        // afterwards, can both be seen.
        m_frame->SetWindowStyleFlag(m_frame->GetWindowStyleFlag() | wxSTAY_ON_TOP);
        theApp.m_pMainWnd = m_frame;
        theApp.SetAdminLoggedIn(false);
        g_quizSession.m_busy = 0;
        m_page = new RecordingToolsBar(m_frame);
        m_frame->Layout();
    }
    void TearDown() override
    {
        theApp.m_pMainWnd = nullptr;
        theApp.SetAdminLoggedIn(false);
        FrameTest::TearDown();
    }
    RecordingToolsBar* m_page = nullptr;
};

using Tool = CDataToolsBar::Tool;

} // namespace

TEST_F(DataToolsBarTest, ButtonsCaptionsAndTips)
{
    const std::pair<int, const char*> buttons[] = {
        {CDataToolsBar::IDC_ASSIGN_WEIGHT, "Assign Weight"},
        {CDataToolsBar::IDC_MERGE, "Merge"},
        {CDataToolsBar::IDC_GRADING, "Grading"},
        {CDataToolsBar::IDC_REPORTS, "Reports"},
        {CDataToolsBar::IDC_XML_IMPORT, "XML Import"},
    };
    for (const auto& [id, caption] : buttons)
    {
        CFormsButton* button = m_page->GetButton(id);
        ASSERT_NE(button, nullptr) << caption;
        EXPECT_EQ(button->GetCaption(), caption);
    }
    EXPECT_EQ(m_page->GetButton(CDataToolsBar::IDC_XML_IMPORT)->GetToolTipText(), "Xml Import");
}

TEST_F(DataToolsBarTest, LoginGateOfEveryButton)
{
    struct Case
    {
        int id;
        bool loggedIn, loginSucceeds;
        int logins;
        std::vector<Tool> opened;
        bool mainOnTop; // while the tool is open
    } cases[] = {
        {CDataToolsBar::IDC_ASSIGN_WEIGHT, false, false, 1, {}, true}, // login cancelled
        {CDataToolsBar::IDC_MERGE, false, true, 1, {Tool::Merge}, false},
        {CDataToolsBar::IDC_GRADING, true, false, 0, {Tool::AnswerSheetMatch}, true},
        {CDataToolsBar::IDC_REPORTS, false, false, 0, {Tool::Reports}, false}, // open to all
        {CDataToolsBar::IDC_XML_IMPORT, true, false, 0, {}, true},             // does nothing
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        theApp.SetAdminLoggedIn(c.loggedIn);
        m_page->loginSucceeds = c.loginSucceeds;
        // One page serves all the cases and the recorder only adds up, so the counts start afresh
        // for each.
        m_page->loginsShown = 0;
        m_page->opened.clear();
        wxCommandEvent click(wxEVT_BUTTON, c.id);
        click.SetEventObject(m_page->GetButton(c.id));
        m_page->GetButton(c.id)->ProcessWindowEvent(click);
        EXPECT_EQ(m_page->loginsShown, c.logins);
        std::vector<Tool> tools;
        for (const auto& o : m_page->opened)
        {
            // Where no tool opens, this loop has no turns, so the mainOnTop given for those cases
            // is not compared.
            tools.push_back(o.tool);
            EXPECT_EQ(o.busy, 1);
            EXPECT_EQ(o.mainOnTop, c.mainOnTop);
        }
        EXPECT_EQ(tools, c.opened);
        EXPECT_EQ(g_quizSession.m_busy, 0);
        EXPECT_TRUE(m_frame->HasFlag(wxSTAY_ON_TOP)); // top-most again afterwards
    }
}

TEST_F(DataToolsBarTest, LoginRestoresPicturesAndAddinCodes)
{
    CFormsButton* merge = m_page->GetButton(CDataToolsBar::IDC_MERGE);
    const wxBitmap own = merge->GetPicture();
    merge->SetPicture(CResBitmaps::Load(IDB_PADLOCK)); // as the main window shows it
    m_page->loginSucceeds = true;
    // Pressing by code goes through the same login as a click, and its success replaces the
    // padlock with the button's own picture.
    EXPECT_TRUE(m_page->PressAddinButton(52));
    EXPECT_TRUE(merge->GetPicture().IsSameAs(own));
    m_page->opened.clear();
    // The result tells whether the page knows the code, not whether a tool opened: 54 is known and
    // opens nothing, 56 is unknown.
    EXPECT_TRUE(m_page->PressAddinButton(54));
    EXPECT_TRUE(m_page->opened.empty());
    EXPECT_TRUE(m_page->PressAddinButton(55));
    ASSERT_EQ(m_page->opened.size(), 1u);
    EXPECT_EQ(m_page->opened[0].tool, Tool::Reports);
    EXPECT_FALSE(m_page->PressAddinButton(56));
}

TEST_F(DataToolsBarTest, EscStopsAtThePage)
{
    // Both keys are sent to the page, and Return arriving at the frame shows that Esc alone is
    // held back.
    EXPECT_EQ(KeysReachingFrame(m_page, {WXK_ESCAPE, WXK_RETURN}), std::vector<int>{WXK_RETURN});
}
