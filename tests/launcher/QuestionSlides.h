/*
 * Gives the launcher's tests their input and a way to look at the result. MakeDeck opens a new
 * presentation in the shared application and fills it from plain lists, with Question supplying
 * the boxes of an ordinary question slide. After the code under test has run, BoxText reads a box
 * back by name. The decks stay open until a test closes them or quits the application, while
 * SavePaperSheet leaves only a file behind.
 */
#pragma once

// Quizzes made with the engines for the launcher's tests: presentations,
// each slide a list of (shape name, text) boxes, and a small answer sheet.
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CPptTextFrame.h"
#include "office/pptx/CPptTextRange.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"

#include <string>
#include <utility>
#include <vector>

using SlideBoxes = std::vector<std::pair<std::string, std::string>>;

inline std::shared_ptr<CPptPresentation> MakeDeck(const std::vector<SlideBoxes>& slides)
{
    auto pres = CPptApplication::Connect()->GetPresentations().Add(0);
    int index = 1;
    for (const SlideBoxes& boxes : slides)
    {
        // Slide numbers start at 1. The slide brings no shapes of its own, so it holds exactly the
        // boxes listed, and an empty list gives an empty slide.
        auto slide = pres->GetSlides().Add(index++, 12);
        for (const auto& [name, text] : boxes)
        {
            auto box = slide->GetShapes().AddTextbox(1, 10, 10, 100, 36);
            box->SetName(name);
            box->GetTextFrame().GetTextRange().SetText(text);
        }
    }
    return pres;
}

inline SlideBoxes Question(const std::string& title, const std::string& mode = "Single Answer",
                           const std::string& answer = "A")
{
    return {{"Qu_Title", title}, {"OptionA", "Yes"}, {"OptionB", "No"}, {"mode", mode},
            {"answer", answer},  {"mark", "5"},      {"time", "20"}};
}

inline std::string BoxText(const std::shared_ptr<CPptSlide>& slide, const std::string& name)
{
    auto shape = slide->GetShapes().Find(name);
    // "<missing>" keeps an absent box apart from one that is there but empty.
    return shape ? shape->GetTextFrame().GetTextRange().GetText() : "<missing>";
}

// A small answer sheet at `path`: test 5 "Paper", one question with the answer A.
inline void SavePaperSheet(const std::string& path)
{
    CXlsxWorkbook book(nullptr, 2);
    book.Worksheets(1).SetName("MAIN");
    book.Worksheets(1).Cells(1, 2).SetValue("TestID");
    book.Worksheets(1).Cells(1, 3).SetValue("TestTitle");
    book.Worksheets(1).Cells(2, 2).SetValue("5");
    book.Worksheets(1).Cells(2, 3).SetValue("Paper");
    CXlsxWorksheet& rows = book.Worksheets(2);
    rows.SetName("AnswerSheet");
    rows.Cells(1, 1).SetValue("Title");
    rows.Cells(1, 2).SetValue("Answer");
    rows.Cells(2, 1).SetValue("Q1");
    rows.Cells(2, 2).SetValue("A");
    book.SaveAs(path);
}
