/*
 * Gives a quiz its test identity: hidden boxes on slide 1 hold a number that stays with the
 * presentation, while the TITLE_ID table gains a fresh row on each start. PrepareTestId is the
 * full path: it checks slide 1, lets AddTitleBoxes create the boxes if "ID" is missing, then calls
 * NewTestId, which copies the box number, the new row number and the file's title into the
 * session. NextTitleId must come before AddTitleRow, since the row is written under the number it
 * returned.
 */
#include "activity/launcher/CTestTitleNumbers.h"

#include "activity/launcher/CQuestionReader.h"
#include "app/CQuizSession.h"
#include "app/db/CAdoDatabase.h"
#include "office/package/TextCase.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CPptTextFrame.h"
#include "office/pptx/CPptTextRange.h"
#include "res/StringTable.h"
#include "ui/CUiService.h"

#include <filesystem>

#include <wx/defs.h>

namespace
{

// The box is made invisible as well as named, because later lookups go by name and the slide show
// must not display it.
void AddBox(CPptShapes& shapes, const char* name, double top, const std::string& text)
{
    auto box = shapes.AddTextbox(1, 10, top, 100, 36);
    box->SetName(name);
    box->SetVisible(0);
    box->GetTextFrame().GetTextRange().SetText(text);
}

} // namespace

// 0 doubles as the failure value, so callers test for a number above 0 before writing a row. With
// 41 as the largest TitleID the result is 42.
int CTestTitleNumbers::NextTitleId(CAdoDatabase& db)
{
    if (!db.OpenSql("SELECT Max(TitleID) As MaxID FROM [TITLE_ID]"))
        return 0;
    const int next = db.GetInt("MaxID") + 1;
    db.CloseRecordset();
    return next;
}

bool CTestTitleNumbers::AddTitleRow(CAdoDatabase& db, int titleId, const std::string& title)
{
    if (!db.OpenSql("select * from TITLE_ID"))
        return false;
    db.AddNew();
    db.SetInt("TitleID", titleId);
    db.SetString("TestTitle", title);
    const bool written = db.Update();
    db.CloseRecordset();
    return written;
}

bool CTestTitleNumbers::AddTitleBoxes(CPptSlide& slide, CAdoDatabase& db)
{
    const int id = NextTitleId(db);
    if (id <= 0)
    {
        CUiService::MessageId(IDS_CANNOT_OPEN_RECORDSET, wxOK | wxICON_INFORMATION);
        return false;
    }
    CPptShapes shapes = slide.GetShapes();
    AddBox(shapes, "ID", 10, std::to_string(id));
    AddBox(shapes, "Title", 30, "null");
    AddBox(shapes, "Memo", 50, "null");
    AddTitleRow(db, id, "null");
    return true;
}

// For C:/quizzes/Unit3.pptx the title is "Unit3". A row that cannot be numbered or written leaves
// m_titleIdText empty, but the title and the box number still reach the session.
void CTestTitleNumbers::NewTestId(CPptSlide& slide, const std::string& quizPath, CAdoDatabase& db,
                                  CQuizSession& session)
{
    const std::string title = std::filesystem::path(quizPath).stem().string();
    std::string idText;
    if (auto box = slide.GetShapes().Find("ID"))
        idText = CQuestionReader::ShapeText(*box);
    std::string rowText;
    if (const int next = NextTitleId(db); next > 0 && AddTitleRow(db, next, title))
        rowText = std::to_string(next);
    session.m_testId = idText;
    session.m_testTitle = title;
    session.m_titleIdText = rowText;
    session.m_titleText = title;
    session.m_testTitleCopy = title;
}

void CTestTitleNumbers::PrepareTestId(CPptPresentation& presentation, const std::string& quizPath,
                                      CAdoDatabase& db, CQuizSession& session)
{
    CPptSlides slides = presentation.GetSlides();
    if (slides.GetCount() < 1)
        return;
    auto first = slides.Item(1);
    CPptShapes shapes = first->GetShapes();
    if (shapes.GetCount() == 0)
        return;
    // A first start takes two numbers: if the largest is 7, the boxes get 8 and NewTestId then
    // adds row 9, so m_testId is "8" and m_titleIdText "9".
    if (!shapes.Find("ID"))
        AddTitleBoxes(*first, db);
    NewTestId(*first, quizPath, db, session);
}
