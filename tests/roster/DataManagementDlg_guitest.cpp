/*
 * Calls the click handlers of CDataManagementDlg directly and checks the messages shown, the files
 * written and the rows left. The fixture points theApp at the test database and folder, which is
 * how the dialog finds them. Answers to file and message boxes are queued in m_ui and must be
 * there before a handler is called. Afterwards the tests read the recorded requests and texts and
 * count table rows.
 */
#include "tests/roster/RosterFixture.h"

#include "app/CResponseApp.h"
#include "roster/CDataManagementDlg.h"

#include <wx/app.h>

class DataManagementDlgTest : public RosterTest
{
protected:
    void SetUp() override
    {
        // Must come first: the lines below already use m_db, m_dir and AddClass.
        RosterTest::SetUp();
        theApp.m_pDatabase = &m_db;
        // The closing slash matters, because "Systems/Database/" is appended directly to this
        // path.
        theApp.m_installDir = m_dir.Path().string() + "/";
        AddClass(2, "Form", 2);
        Exec("INSERT INTO TEST (TEST_NO, TEST_TITLE) VALUES (1, 'Quiz')");
        m_dialog = new CDataManagementDlg();
        m_dialog->m_processPauseMs = 0;
    }
    void TearDown() override
    {
        // wxWidgets puts off deleting a destroyed dialog until idle time, so the ProcessIdle call
        // below is what frees it before the next test.
        m_dialog->Destroy();
        theApp.m_pDatabase = nullptr;
        wxTheApp->ProcessIdle();
    }

    // Taking the texts also empties the record, so each check sees just the messages since the
    // last call.
    std::vector<std::string> Shown() { return m_ui->TakeTexts(); }

    CDataManagementDlg* m_dialog = nullptr;
};

TEST_F(DataManagementDlgTest, BackupAndRecover)
{
    const std::string backup = (m_dir / "saved").string(); // the extension is added
    m_ui->fileAnswers = {backup};
    m_dialog->OnClickBackup();
    ASSERT_EQ(m_ui->fileRequests.size(), 1u);
    const auto& request = m_ui->fileRequests[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.defaultDir, theApp.m_installDir + "Systems/Database/");
    // rfind with position 0 is a prefix test. The rest of the name holds the date and changes from
    // day to day.
    EXPECT_EQ(request.defaultFile.rfind("DataBackup - ", 0), 0u);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Database backup successful."});
    ASSERT_TRUE(std::filesystem::exists(backup + ".bak"));

    // With the table emptied, the two classes counted below, the shipped one and "Form", can only
    // come from the backup.
    Exec("DELETE FROM CLASS");
    m_ui->fileAnswers = {backup + ".bak"};
    m_dialog->OnClickRecover();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Database recover successful."});
    EXPECT_EQ(Count("SELECT * FROM CLASS"), 2);

    // A failed recovery must leave the database open with its rows as they were.
    m_ui->fileAnswers = {(m_dir / "nothing.bak").string()};
    m_dialog->OnClickRecover();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Database recover unsuccessful."});
    EXPECT_TRUE(m_db.IsOpened());
    EXPECT_EQ(Count("SELECT * FROM CLASS"), 2);
}

TEST_F(DataManagementDlgTest, PurgeQuestions)
{
    // Yes to the backup, then the save dialog cancelled: the purge is still asked.
    m_ui->messageAnswers = {wxYES, wxNO};
    // No file answer is queued, which is what makes the save dialog count as cancelled.
    m_dialog->OnClickPurgeActivityRecords();
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"Backup database before purging all activity records?",
                                        "Are you sure to purge all activity records?"}));
    EXPECT_EQ(m_ui->fileRequests.size(), 1u);
    EXPECT_EQ(Count("SELECT * FROM TEST"), 1) << "No keeps the records";

    m_ui->messageAnswers = {wxNO, wxYES};
    m_dialog->OnClickPurgeActivityRecords();
    // The two questions are recorded too, so the result is the last text.
    EXPECT_EQ(Shown().back(), "Activity records in database purged successfully.");
    EXPECT_EQ(Count("SELECT * FROM TEST"), 0);
    EXPECT_EQ(Count("SELECT * FROM CLASS"), 2);
    EXPECT_EQ(m_dialog->GetTitle(), "Data Management");

    m_ui->messageAnswers = {wxNO, wxYES};
    m_dialog->OnClickPurgeAllRecords();
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"Backup database before purging all table records?",
                                        "Are you sure to purge all records?",
                                        "All records in database purged successfully."}));
    // The shipped rows numbered 0 stay.
    EXPECT_EQ(Count("SELECT * FROM CLASS WHERE CLASS_NO=0 AND CLASS_NAME='Free Class'"), 1);
    // Together with the check for class 0, a total of 1 proves that "Form" is gone.
    EXPECT_EQ(Count("SELECT * FROM CLASS"), 1);
    EXPECT_EQ(Count("SELECT * FROM SUBJECT WHERE SUBJECT_NO=0"), 1);
    EXPECT_EQ(Count("SELECT * FROM TEACHER WHERE TEACHER_NO=0"), 1);
}
