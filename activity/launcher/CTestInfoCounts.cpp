/*
 * Totals the hidden property boxes of a presentation's slides into the members of one object.
 * CountQuestions resets the object and then takes each slide in turn, using the CPptError of a
 * missing box to divert the slide to the no-answer list. NoAnswerList turns that list into text,
 * so it is meaningful only after a count.
 */
#include "activity/launcher/CTestInfoCounts.h"

#include "activity/launcher/CQuestionReader.h"
#include "office/package/TextCase.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"

#include <cstdlib>

namespace
{

std::string BoxText(CPptShapes& shapes, const char* name)
{
    // Item raises CPptError for a missing box, which counts the slide as
    // unanswered below.
    return CQuestionReader::ShapeText(*shapes.Item(name));
}

} // namespace

int CTestInfoCounts::CountQuestions(CPptPresentation& presentation)
{
    *this = CTestInfoCounts();
    m_name = presentation.GetName();
    m_path = presentation.GetPath();
    CPptSlides slides = presentation.GetSlides();
    const int count = slides.GetCount();
    for (int n = 1; n <= count; ++n)
    {
        try
        {
            CPptShapes shapes = slides.Item(n)->GetShapes();
            // atoi yields 0 for text that does not start with a number, so an empty mark adds
            // nothing. Marks, times and levels of teaching-plan slides count too, because the mode
            // is tested later.
            m_totalMark += std::atoi(BoxText(shapes, "mark").c_str());
            m_totalTime += std::atoi(BoxText(shapes, "time").c_str());
            const std::string level = BoxText(shapes, "level");
            if (level == "Easy")
                ++m_easyCount;
            else if (level == "Normal")
                ++m_normalCount;
            else if (level == "Hard")
                ++m_hardCount;
            else
                ++m_otherCount;
            if (EqualNoCase(BoxText(shapes, "mode"), "Teaching Plan"))
            {
                ++m_teachingPlanCount;
                continue;
            }
            // The answer must match "nocorrect" exactly, unlike the mode, which is compared
            // without regard to case.
            if (BoxText(shapes, "answer") == "nocorrect")
            {
                ++m_noAnswerCount;
                m_noAnswerSlides.push_back(n);
            }
            else
                ++m_answeredCount;
            ++m_questionCount;
        }
        catch (const CPptError&)
        {
            ++m_noAnswerCount;
            ++m_otherCount;
            m_noAnswerSlides.push_back(n);
        }
    }
    return m_noAnswerCount;
}

std::string CTestInfoCounts::NoAnswerList() const
{
    std::string list;
    for (int n : m_noAnswerSlides)
        list += std::to_string(n) + ",";
    return list;
}
