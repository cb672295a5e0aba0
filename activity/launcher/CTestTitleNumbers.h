#pragma once

#include <string>

class CAdoDatabase;
class CPptPresentation;
class CPptSlide;
class CQuizSession;

// The test identity of a run: the hidden "ID", "Title" and "Memo" boxes on
// a quiz's first slide and one TITLE_ID row per start. Rows are numbered one
// above the largest number in the table, so numbers freed by deletions are
// never taken twice. No window is involved; failures are reported through
// the ui service.
class CTestTitleNumbers
{
public:
    // Finds or adds the boxes of slide 1, then adds this start's row and
    // fills the session's test members.
    static void PrepareTestId(CPptPresentation& presentation, const std::string& quizPath,
                              CAdoDatabase& db, CQuizSession& session);
    // Adds a TITLE_ID row and the three boxes; false (after string 105) when
    // the table cannot be opened.
    static bool AddTitleBoxes(CPptSlide& slide, CAdoDatabase& db);
    // Adds the row of this start and fills m_testId, m_testTitle,
    // m_titleIdText, m_titleText and m_testTitleCopy.
    static void NewTestId(CPptSlide& slide, const std::string& quizPath, CAdoDatabase& db,
                          CQuizSession& session);

    // The number of a new row: the largest TitleID + 1 (1 for an empty
    // table); 0 when the table cannot be read.
    static int NextTitleId(CAdoDatabase& db);
    // Adds the row (TitleID, TestTitle); false when it could not be written.
    static bool AddTitleRow(CAdoDatabase& db, int titleId, const std::string& title);
};
