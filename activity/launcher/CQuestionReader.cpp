/*
 * Walks the slides of a presentation and fills the session's question data from shapes found by
 * name. ReadQuestions decides whether a slide is a question, lets ReadSlideOptions try the layout
 * with all options in one box, and otherwise collects one shape per option. Two numbers run side
 * by side from 1: i is the slide and q the question, and q falls behind when teaching slides are
 * skipped. Some session lists go by i and others by q, so mixing them shifts data. The
 * presentation changes too: a slide without a mode shape gets one.
 */
#include "activity/launcher/CQuestionReader.h"

#include "activity/launcher/CActivityModes.h"
#include "app/CQuizSession.h"
#include "office/package/TextCase.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CPptTextFrame.h"
#include "office/pptx/CPptTextRange.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

// Teaching slides are no questions in these modes; in the others they are
// read as questions of type 4.
const char* const kModesSkippingTeaching[] = {
    CActivityModes::kPaperQuiz,   CActivityModes::kHomework,   CActivityModes::kMultipleMode,
    CActivityModes::kSurvey,      CActivityModes::kNormalQuiz, CActivityModes::kRushQuiz,
    CActivityModes::kElimination,
};

// This text is written into new mode shapes, compared with existing ones and listed as type 4; one
// constant keeps the three in step.
constexpr const char* kTeachingPlan = "Teaching Plan";

bool SkipsTeaching(const std::string& mode)
{
    return std::any_of(std::begin(kModesSkippingTeaching), std::end(kModesSkippingTeaching),
                       [&](const char* text) { return CActivityModes::Is(mode, text); });
}

std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    const size_t from = text.find_first_not_of(blanks);
    if (from == std::string::npos)
        return "";
    return text.substr(from, text.find_last_not_of(blanks) - from + 1);
}

// 1 true-like, 0 false-like, -1 neither.
int TruthOf(const std::string& option)
{
    // The first two characters are the letter and the dot: "A.True\n" is cut to "True" and gives
    // 1. An option of two characters or fewer gives -1.
    return CQuestionReader::WordTruth(Trim(option.size() > 2 ? option.substr(2) : ""));
}

// The letter of "OptionA" .. "OptionJ" (or "SurveyA" ..) as 0 .. 9, else -1.
int LetterIndex(const std::string& name, const char* prefix, bool anyCase)
{
    const size_t n = std::strlen(prefix);
    // The name must be the prefix plus exactly one character, so "Option" itself gives -1 while
    // "OptionC" gives 2.
    if (name.size() != n + 1)
        return -1;
    const std::string head = name.substr(0, n);
    if (anyCase ? !EqualNoCase(head, prefix) : head != prefix)
        return -1;
    char letter = name[n];
    if (anyCase)
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return letter >= 'A' && letter <= 'J' ? letter - 'A' : -1;
}

int TypeCode(const std::string& text)
{
    // The position in this list is the type number, so "Short Answer" is 3. The spellings are
    // matched against the text on the slides, so changing one would leave slides that use it
    // without a type.
    static const char* const names[] = {"Single Answer", "Multiple Answer", "Colze Test",
                                        "Short Answer", kTeachingPlan};
    for (int code = 0; code < 5; ++code)
        if (EqualNoCase(text, names[code]))
            return code;
    return -1;
}

} // namespace

std::string CQuestionReader::ShapeText(CPptShape& shape)
{
    if (!shape.GetHasTextFrame())
        return "";
    return shape.GetTextFrame().GetTextRange().GetText();
}

int CQuestionReader::WordTruth(const std::string& word)
{
    const std::string upper = ToUpperAscii(word);
    if (upper == "TRUE" || upper == "YES" || upper == "T" || upper == "Y")
        return 1;
    if (upper == "FALSE" || upper == "NO" || upper == "F" || upper == "N")
        return 0;
    return -1;
}

// The code is the answer's letter followed by T or F for the truth of that option. "A.Yes" and
// "B.No" with answer "B" give "BF"; "A.No" and "B.Yes" with the same answer give "BT". It is empty
// unless one option is true-like and the other false-like.
std::string CQuestionReader::TrueFalseCode(const std::string& optionA, const std::string& optionB,
                                           const std::string& answer)
{
    const int a = TruthOf(optionA);
    const int b = TruthOf(optionB);
    if (a < 0 || b < 0 || a == b)
        return "";
    // A question without a correct answer has nothing to code.
    if (answer.empty() || answer == "nocorrect")
        return "";
    const char first = answer[0];
    const bool answerIsA = first == 'A';
    const char truth = a == 1 ? (answerIsA ? 'T' : 'F') : (answerIsA ? 'F' : 'T');
    return std::string{first, truth};
}

// True means that the slide has an "Option" box, even when nothing could be read from it; the
// caller then ignores separate title and option shapes.
bool CQuestionReader::ReadSlideOptions(CPptShapes& shapes, int question, int& count,
                                       CQuizSession& session)
{
    count = 0;
    std::shared_ptr<CPptShape> title, options;
    const int shapeCount = shapes.GetCount();
    for (int j = 1; j <= shapeCount; ++j)
    {
        auto shape = shapes.Item(j);
        const std::string name = shape->GetName();
        if (!title && EqualNoCase(name, "Qu_Title"))
            title = shape;
        if (!options && EqualNoCase(name, "Option"))
            options = shape;
    }
    if (!options)
        return false;
    if (!title || !CQuizSession::IsQuestionIndex(question))
        return true;
    session.m_questionTitles[question] = ShapeText(*title) + "\n";
    if (!options->GetHasTextFrame())
        return true;
    const CPptTextRange range = options->GetTextFrame().GetTextRange();
    const int paragraphs = range.CountParagraphs();
    for (int k = 1; k <= paragraphs; ++k)
    {
        const std::string text = range.Paragraphs(k).GetText();
        // The first empty paragraph ends the list: "Red", "Blue", "" gives two options, "A.Red"
        // and "B.Blue".
        if (text.empty())
            break;
        if (k > CQuizSession::OPTION_COUNT)
            continue; // read to find the end, not kept
        session.m_optionTexts[question][k - 1] =
            std::string(1, char('A' + k - 1)) + "." + text + "\n";
        ++count;
    }
    return true;
}

CQuestionReader::Result CQuestionReader::ReadQuestions(CPptPresentation& presentation,
                                                       CQuizSession& session)
{
    Result result;
    CPptSlides slides = presentation.GetSlides();
    const int n = slides.GetCount();
    session.m_loadedQuestions = n;
    // One entry more than there are slides, since these lists are indexed by the slide number from
    // 1. resize keeps entries already there and fills just the new ones.
    session.m_questionTypeList.resize(static_cast<size_t>(n) + 1, 0);
    session.m_questionModes.resize(static_cast<size_t>(n) + 1, "");
    if (session.m_surveyValues.size() < static_cast<size_t>(n) + 1)
        session.m_surveyValues.resize(static_cast<size_t>(n) + 1, CQuizSession::OptionValues{});
    // The codes are indexed by question: a list left from an earlier quiz
    // would shift them.
    session.m_questionTexts.clear();
    const bool skipTeaching = SkipsTeaching(session.m_activityMode);

    int q = 0;
    for (int i = 1; i <= n; ++i)
    {
        auto slide = slides.Item(i);
        CPptShapes shapes = slide->GetShapes();
        if (CQuizSession::IsQuestionIndex(q + 1))
            session.m_remoteTexts[q + 1].clear();

        auto modeBox = shapes.Find("mode");
        if (!modeBox)
        {
            const bool hasOptions = shapes.Find("OptionA") || shapes.Find("Option");
            // The new shape is hidden, and it is added before the shapes are counted, so the loop
            // below reads the type from it as from any other mode shape.
            modeBox = shapes.AddShape(1, 138, 222, 366, 36);
            modeBox->SetVisible(0);
            modeBox->SetName("mode");
            modeBox->GetTextFrame().GetTextRange().SetText(hasOptions ? "Single Answer"
                                                                      : kTeachingPlan);
        }
        if (skipTeaching && EqualNoCase(ShapeText(*modeBox), kTeachingPlan))
        {
            // The slide keeps its entry in the list by slide, but q does not move, so the next
            // question follows without a gap in the numbers.
            session.m_questionTypeList[i] = 4;
            continue;
        }
        if (!CQuizSession::IsQuestionIndex(q + 1))
        {
            // The session holds 200 questions; later question slides are left.
            result.cut = true;
            break;
        }
        ++q;

        int count = 0;
        const bool oneBox = ReadSlideOptions(shapes, q, count, session);
        const int shapeCount = shapes.GetCount();
        // The mode and survey values are stored by slide i, the title, options, answer, points and
        // times by question q: "SurveyB" on slide 5 goes to m_surveyValues[5][1]. Text that does
        // not start with a number is stored as 0 in the numeric fields.
        for (int j = 1; j <= shapeCount; ++j)
        {
            auto shape = shapes.Item(j);
            const std::string name = shape->GetName();
            if (!oneBox && name == "Qu_Title")
            {
                session.m_questionTitles[q] = ShapeText(*shape) + "\n";
                continue;
            }
            if (const int k = LetterIndex(name, "Option", false); !oneBox && k >= 0)
            {
                std::string& option = session.m_optionTexts[q][k];
                option = std::string(1, char('A' + k)) + "." + ShapeText(*shape);
                // For k = 0 the tested text is the one just written, so option A always ends in a
                // newline; the other letters get one when option A has text.
                if (!session.m_optionTexts[q][0].empty())
                    option += "\n";
                ++count;
                continue;
            }
            if (name == "answer")
                session.m_correctAnswers[q] = ShapeText(*shape);
            else if (name == "mode")
            {
                const std::string text = ShapeText(*shape);
                const int code = TypeCode(text);
                if (code >= 0)
                    session.m_questionTypes[q] = code;
                if (code >= 0 && code < 4)
                    session.m_questionTypeList[i] = code;
                // A teaching slide read as a question uses up a q but is not counted: question,
                // teaching, question gives q = 3 and questionCounter = 2.
                if (text != kTeachingPlan)
                    ++result.questionCounter;
            }
            else if (name == "mark")
                session.m_questionPoints[q] = std::atoi(ShapeText(*shape).c_str());
            else if (name == "deducemark")
                session.m_rushDeductions[q] = std::atoi(ShapeText(*shape).c_str());
            else if (name == "time")
                session.m_questionTimes[q] = std::atoi(ShapeText(*shape).c_str());
            else if (name == "activity_mode")
                session.m_questionModes[i] = ShapeText(*shape);
            else if (const int s = LetterIndex(name, "Survey", true); s >= 0)
                session.m_surveyValues[i][s] =
                    static_cast<float>(std::atof(ShapeText(*shape).c_str()));
        }
        session.m_optionCount[q] = count;

        std::string remote = session.m_questionTitles[q];
        // Type 2 sends the title alone. The other types add the first six options, although
        // letters up to J may be stored.
        if (session.m_questionTypes[q] != 2)
            for (int k = 0; k < 6; ++k)
                remote += session.m_optionTexts[q][k];
        session.m_remoteTexts[q] = remote;
        session.m_loadedAnswers[q] = session.m_correctAnswers[q] + "\xEE";

        std::string code;
        if (session.m_questionTypes[q] == 0 && count == 2)
            code = TrueFalseCode(session.m_optionTexts[q][0], session.m_optionTexts[q][1],
                                 session.m_correctAnswers[q]);
        // Pushed for each question, empty codes included, so that the code of question q stays at
        // position q - 1.
        session.m_questionTexts.push_back(code);
    }

    const bool long_ = CActivityModes::Is(session.m_activityMode, CActivityModes::kPaperQuiz) ||
                       CActivityModes::Is(session.m_activityMode, CActivityModes::kHomework);
    // The count is capped at 200 for a paper quiz or homework and at 99 otherwise: 120 counted
    // questions become 99 in a normal quiz, while the data read for the rest stays in the session.
    session.m_questionCount = std::min(result.questionCounter, long_ ? 200 : 99);
    session.m_itemCount = session.m_questionCount;
    return result;
}
