/*
 * Moves a quiz's test number, title and memo between a Values record and the quiz file, either as
 * named hidden boxes on slide 1 or as cells in row 2 of the first sheet. Both slide methods go
 * through EnsureBox, so a missing box is created on first use, during reading as well as writing.
 * The read methods fill the number and memo but leave the title alone.
 */
#include "activity/launcher/CTestTitleStore.h"

#include "activity/launcher/CQuestionReader.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CPptTextFrame.h"
#include "office/pptx/CPptTextRange.h"
#include "reports/CExcelWorkbook.h"

#include <algorithm>

namespace
{

struct Box
{
    const char* name;
    double top;
    const char* text;
};
// The order is relied on: ReadSlideBoxes takes the memo box by index 2, and WriteSlideBoxes pairs
// these entries with its texts by position.
const Box kTitleBoxes[] = {{"ID", 10, ""}, {"Title", 30, "Null"}, {"Memo", 50, "Null"}};

// An existing box is returned with its text untouched; the default text goes only into a new one.
std::shared_ptr<CPptShape> EnsureBox(CPptShapes& shapes, const Box& box)
{
    if (auto shape = shapes.Find(box.name))
        return shape;
    auto shape = shapes.AddTextbox(1, 10, box.top, 100, 36);
    shape->SetName(box.name);
    shape->SetVisible(0);
    shape->GetTextFrame().GetTextRange().SetText(box.text);
    return shape;
}

} // namespace

// Sizes are counted in bytes, so non-ASCII text in UTF-8 uses up the limit faster. Lengths of 100,
// 100 and 56 make 256 and still fit; one more is too long.
bool CTestTitleStore::TooLong(const Values& values)
{
    return values.testId.size() + values.title.size() + values.memo.size() > MAX_TOTAL;
}

CTestTitleStore::Values CTestTitleStore::ReadSlideBoxes(CPptPresentation& presentation)
{
    Values values;
    CPptSlides slides = presentation.GetSlides();
    if (slides.GetCount() < 1)
        return values;
    CPptShapes shapes = slides.Item(1)->GetShapes();
    if (shapes.GetCount() == 0)
        return values;
    // "ID" missing: the three boxes; "ID" present: only "Memo" if missing.
    if (!shapes.Find("ID"))
        for (const Box& box : kTitleBoxes)
            EnsureBox(shapes, box);
    values.memo = CQuestionReader::ShapeText(*EnsureBox(shapes, kTitleBoxes[2]));
    // "ID" is certain to exist here: it was either found above or created by the loop.
    values.testId = CQuestionReader::ShapeText(*shapes.Find("ID"));
    return values;
}

// Slide 1 must exist, as there is no count check here like the one in ReadSlideBoxes.
void CTestTitleStore::WriteSlideBoxes(CPptPresentation& presentation, const Values& values)
{
    CPptShapes shapes = presentation.GetSlides().Item(1)->GetShapes();
    const std::string* texts[3] = {&values.testId, &values.title, &values.memo};
    for (int i = 0; i < 3; ++i)
        EnsureBox(shapes, kTitleBoxes[i])->GetTextFrame().GetTextRange().SetText(*texts[i]);
    presentation.Save();
}

// On failure values is left as the caller passed it.
bool CTestTitleStore::ReadSheetCells(const std::string& path, Values& values)
{
    CExcelWorkbook workbook;
    if (!workbook.Open(path) || !workbook.SelectSheet(1))
        return false;
    values.testId = workbook.GetCellText(2, 2);
    values.memo = workbook.GetCellText(2, 4);
    return true;
}

bool CTestTitleStore::WriteSheetCells(const std::string& path, const Values& values)
{
    CExcelWorkbook workbook;
    if (!workbook.Open(path) || !workbook.SelectSheet(1))
        return false;
    workbook.SetCellText(2, 2, values.testId);
    workbook.SetCellText(2, 3, values.title);
    workbook.SetCellText(2, 4, values.memo);
    return workbook.SaveAs(path);
}
