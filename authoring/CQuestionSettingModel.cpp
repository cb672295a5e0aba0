/*
 * Keeps the editing rules for quiz questions and works out, without touching a window, which
 * controls a question shows. The questions live in m_questions as parallel arrays; callers pass
 * question numbers from 1, which IsValid checks before question - 1 is used as an index. Editing
 * methods change those arrays, and LayoutFor copies one question's type, options and answer,
 * together with m_modified, into a LayoutInput. ComputeLayout turns that input into control states
 * and reads nothing else, so both must run again after an edit for the window to match.
 */
#include "authoring/CQuestionSettingModel.h"

#include "office/package/TextCase.h"

#include <algorithm>
#include <cstdlib>

// In all four tables the index is the option letter counted from 0, so entry 2 belongs to C. The
// ids do not rise evenly (1061, 1062, then 1070 here), so code has to go through the tables,
// whereas the radio buttons are reached by adding to kNoCorrectRadio.
const int CQuestionSettingModel::kOptionEdits[10] = {1057, 1058, 1059, 1060, 1061,
                                                     1062, 1070, 1073, 1074, 1075};
const int CQuestionSettingModel::kLetterChecks[10] = {1163, 1164, 1165, 1167, 1170,
                                                      1171, 1366, 1294, 1296, 1299};
const int CQuestionSettingModel::kWeightEdits[10] = {1617, 1622, 1618, 1623, 1619,
                                                     1624, 1620, 1625, 1621, 1626};
const int CQuestionSettingModel::kWeightLabels[10] = {1636, 1635, 1633, 1634, 1632,
                                                      1631, 1629, 1630, 1628, 1627};

namespace
{

const char kNoCorrect[] = "nocorrect";
// Indexed by type code. The first four must stay equal to the texts in
// CQuestionSlideModel::TypeCodeOf, because a slide keeps the text and one not matched there reads
// back as code 4.
const char* const kModeTexts[] = {"Single Answer", "Multiple Answer", "Colze Test", "Short Answer",
                                  "Teaching Plan"};

bool IsNoCorrect(const std::string& answer)
{
    return EqualNoCase(answer, kNoCorrect);
}

} // namespace

CQuestionSettingModel::CQuestionSettingModel(int hostType, int setupMode)
    : m_questions(hostType), m_setupMode(setupMode)
{
}

// The order matters twice: entry i pairs with entry i of LongActivityNames, and ActivityList takes
// the first three as the modes it offers regardless of question type.
const std::vector<std::string>& CQuestionSettingModel::ShortActivityNames()
{
    static const std::vector<std::string> names = {"Normal Quiz", "Rush Quiz", "Elimination",
                                                   "Survey", "Vote"};
    return names;
}

const std::vector<std::string>& CQuestionSettingModel::LongActivityNames()
{
    static const std::vector<std::string> names = {
        "Testing ---> Normal Quiz", "Gaming ---> Rush Quiz", "Gaming ---> Elimination",
        "Ad-hoc ---> Survey", "Ad-hoc ---> Vote"};
    return names;
}

std::string CQuestionSettingModel::ShortActivityName(const std::string& longName)
{
    for (size_t i = 0; i < LongActivityNames().size(); ++i)
        if (EqualNoCase(longName, LongActivityNames()[i]))
            return ShortActivityNames()[i];
    return "";
}

// Finds the name and returns the long text at the same index. SetActivityMode relies on the empty
// result to leave the stored text alone when the name is unknown.
std::string CQuestionSettingModel::LongActivityName(const std::string& shortName)
{
    for (size_t i = 0; i < ShortActivityNames().size(); ++i)
        if (EqualNoCase(shortName, ShortActivityNames()[i]))
            return LongActivityNames()[i];
    return "";
}

std::vector<std::string> CQuestionSettingModel::ActivityList(const std::string& mode, int setupMode)
{
    std::vector<std::string> list(ShortActivityNames().begin(), ShortActivityNames().begin() + 3);
    if (mode == "Single Answer")
    {
        list.push_back("Survey");
        if (setupMode == 1)
            list.push_back("Vote");
    }
    return list;
}

// The position in this list is the entry SetQuestionMode receives. For host family 2 it equals the
// type code; for family 1, entry 1 is the teaching plan.
std::vector<std::string> CQuestionSettingModel::QuestionModeList(int hostFamily, int setupMode)
{
    if (hostFamily == 1)
        return setupMode == 1 ? std::vector<std::string>{"Single Answer", "Teaching Plan"}
                              : std::vector<std::string>{"Single Answer"};
    std::vector<std::string> list = {"Single Answer", "Multiple Answer", "Cloze Test",
                                     "Short Answer"};
    if (setupMode == 1)
        list.push_back("Teaching Plan");
    return list;
}

// Looks the edit box up in a table of inclusive ranges, so 250 points pass and 251 gives message
// 22. An id without a row is accepted whatever its text.
unsigned CQuestionSettingModel::RangeMessage(int editId, const std::string& text)
{
    struct Range
    {
        int id;
        long low, high;
        unsigned message;
    };
    static const Range ranges[] = {{kPoint, 1, 250, 22},
                                   {kTimeLimit, 1, 900, 57345},
                                   {kDeduction, 0, 250, 33},
                                   {kRushTime, 1, 240, 29}};
    if (text.empty())
        return 0;
    // Text without leading digits parses as 0, which is below each range except that of
    // kDeduction. A positive number too big for a long is capped by strtol at the largest long, so
    // it still counts as too high.
    long value = std::strtol(text.c_str(), nullptr, 10);
    for (const Range& range : ranges)
        if (range.id == editId)
            return value < range.low || value > range.high ? range.message : 0;
    return 0;
}

std::string CQuestionSettingModel::ToggleAnswerLetter(const std::string& answer, int letter,
                                                      bool checked)
{
    const char c = static_cast<char>('A' + letter);
    if (checked)
    {
        // The word nocorrect is replaced whole, since inserting a letter into it would mix the
        // two.
        if (IsNoCorrect(answer) || answer.empty())
            return std::string(1, c);
        std::string out = answer;
        if (out.find(c) != std::string::npos)
            return out;
        // Finds the first letter not below the new one and inserts before it: C added to "AD"
        // stops at D and gives "ACD". The result is in order only if the answer already was.
        size_t at = 0;
        while (at < out.size() && std::toupper(static_cast<unsigned char>(out[at])) < c)
            ++at;
        out.insert(out.begin() + at, c);
        return out;
    }
    std::string out;
    for (char a : answer)
        if (std::toupper(static_cast<unsigned char>(a)) != c)
            out += a;
    return out.empty() ? kNoCorrect : out;
}

// Drops the deleted letter and moves each later one down, because the options behind it close up.
// Deleting B (letter 1) from "ACD" gives "ABC"; deleting A from "A" gives nocorrect.
std::string CQuestionSettingModel::AnswerAfterOptionDeleted(const std::string& answer, int typeCode,
                                                            int letter)
{
    if (IsNoCorrect(answer))
        return answer;
    const char deleted = static_cast<char>('A' + letter);
    std::string out;
    for (char a : answer)
    {
        char u = static_cast<char>(std::toupper(static_cast<unsigned char>(a)));
        if (u == deleted)
            continue;
        out += u > deleted && u <= 'J' ? static_cast<char>(u - 1) : a;
    }
    // Only lettered answers take the shifted result: a single answer of one character here, a
    // multiple answer below. Other types get their answer back untouched, as its characters are
    // not option letters.
    if (typeCode == 0 && answer.size() == 1)
        return out.empty() ? kNoCorrect : out;
    if (typeCode == 1)
        return out.empty() ? kNoCorrect : out;
    return answer;
}

// Spreads the weights evenly from 10 for the first option to 0 for the last: five options get 10,
// 7.5, 5, 2.5 and 0. Entries from count on keep their old values, and a count of 0 writes nothing.
void CQuestionSettingModel::ResetWeights(std::array<double, 10>& weights, int count)
{
    // With one option, count - 1 would be a division by zero below.
    if (count == 1)
    {
        weights[0] = 10.0;
        return;
    }
    for (int i = 0; i < count && i < 10; ++i)
        weights[i] = i < count - 1 ? 10.0 - i * 10.0 / (count - 1) : 0.0;
}

// With counter 3, quiz.pptx becomes quiz3.pptx in tempDir. Only the path is built; no file is
// created or looked for.
std::filesystem::path CQuestionSettingModel::WorkingCopyPath(const std::filesystem::path& file,
                                                             const std::filesystem::path& tempDir,
                                                             int counter)
{
    return tempDir / (file.stem().string() + std::to_string(counter) + file.extension().string());
}

// The cap also bounds the letters NormalizeAnswer accepts and DeleteOption takes.
int CQuestionSettingModel::ShownOptions(int question) const
{
    if (!IsValid(question))
        return 0;
    return std::min(MaxOptions(), m_questions.m_optionCounts[question - 1]);
}

// For an invalid number the question fields keep the LayoutInput defaults, so ComputeLayout can
// still run when there are no questions.
CQuestionSettingModel::LayoutInput CQuestionSettingModel::LayoutFor(int question) const
{
    LayoutInput in;
    in.hostFamily = HostFamily();
    in.setupMode = m_setupMode;
    in.questionCount = m_questions.m_questionCount;
    in.currentQuestion = question;
    in.modified = m_modified;
    if (IsValid(question))
    {
        in.typeCode = m_questions.m_questionTypes[question - 1];
        in.activityMode = m_questions.m_properties[question - 1].m_activityMode;
        in.optionCount = ShownOptions(question);
        in.answer = m_questions.m_properties[question - 1].m_answer;
    }
    return in;
}

std::vector<int> CQuestionSettingModel::EditControls()
{
    std::vector<int> ids(std::begin(kOptionEdits), std::end(kOptionEdits));
    for (int id = kNoCorrectRadio; id <= kNoCorrectRadio + 10; ++id)
        ids.push_back(id);
    ids.push_back(kNoCorrectCheck);
    ids.insert(ids.end(), std::begin(kLetterChecks), std::end(kLetterChecks));
    for (int id :
         {kAnswerText,   kTitle,     kOptionLetters, kDeleteOption,  kAddOption,      kPrev,
          kSave,         kNext,      kQuestionNo,    kAddQuestion,   kDeleteQuestion, kQuestionMode,
          kActivityMode, kPoint,     kTimeLimit,     kSamePointTime, kSameLevel,      kSameRush,
          kLevelOther,   kLevelEasy, kLevelNormal,   kLevelHard,     kDeduction,      kRushTime})
        ids.push_back(id);
    return ids;
}

// Works in three stages: question number and title, one branch for the kind of question, then the
// navigation and save buttons. A later call on the same field overwrites an earlier one. A branch
// has to set each field it depends on, since an unset one lets the previous question's state show
// through.
CQuestionSettingModel::Layout CQuestionSettingModel::ComputeLayout(const LayoutInput& in)
{
    Layout out;
    auto& c = out.controls;
    auto enable = [&](int id, bool on) { c[id].enabled = on; };
    auto show = [&](int id, bool on) { c[id].shown = on; };
    auto caption = [&](int id, const std::string& text) { c[id].caption = text; };
    auto enableAll = [&](std::initializer_list<int> ids, bool on)
    {
        for (int id : ids)
            enable(id, on);
    };
    auto showRange = [&](const int* ids, int count, int shownCount)
    {
        for (int k = 0; k < count; ++k)
            show(ids[k], k < shownCount);
    };
    const int maxOptions = in.hostFamily == 1 ? 6 : 10;
    // Bounded on both sides, so the table loops below stay within ten letters whatever count comes
    // in.
    const int n = std::min(maxOptions, std::max(0, in.optionCount));
    int t = in.typeCode;
    // Six-option hosts offer just Single Answer and Teaching Plan, so a positive code is laid out
    // as the latter. This covers both the 1 that SetQuestionMode stores and the 4 read from a
    // slide.
    if (in.hostFamily == 1 && t > 0)
        t = 4;
    const bool survey = EqualNoCase(in.activityMode, "Ad-hoc ---> Survey");
    const bool vote = EqualNoCase(in.activityMode, "Ad-hoc ---> Vote");
    const std::initializer_list<int> difficulty = {kLevelOther, kLevelEasy, kLevelNormal,
                                                   kLevelHard};
    auto hideRadios = [&]
    {
        for (int id = kNoCorrectRadio; id <= kNoCorrectRadio + 10; ++id)
            show(id, false);
    };
    auto hideChecks = [&]
    {
        show(kNoCorrectCheck, false);
        showRange(kLetterChecks, 10, 0);
    };
    auto hideSurvey = [&]
    {
        showRange(kWeightEdits, 10, 0);
        showRange(kWeightLabels, 10, 0);
    };
    auto optionEdits = [&](bool editable)
    {
        for (int k = 0; k < 10; ++k)
            enable(kOptionEdits[k], editable && k < n);
    };
    auto standardCaptions = [&]
    {
        caption(kTitleGroup, in.setupMode == 1 ? "Question Title" : "Description");
        caption(kOptionGroup, "Answer Option Setting");
        caption(kAnswerGroup, "Correct Answer Selection");
    };
    // The option controls of a question whose options the teacher sets.
    auto optionControls = [&]
    {
        // With an answer sheet (setup mode 2) the texts and the letter list are locked, yet
        // options can still be added and deleted, since their number decides which letters can be
        // chosen.
        optionEdits(in.setupMode == 1);
        enable(kOptionLetters, in.setupMode == 1 && n >= 1);
        enable(kAddOption, n < maxOptions);
        enable(kDeleteOption, n > 0);
    };
    auto settings = [&](bool on)
    {
        enableAll(difficulty, on);
        enableAll({kPoint, kTimeLimit, kDeduction, kRushTime, kSamePointTime, kSameLevel, kSameRush,
                   kActivityMode},
                  on);
    };

    enable(kQuestionNo, true);
    enable(kTitle, true);
    // Survey and vote are single-answer questions with a special activity, so both need type code
    // 0; with another code the activity text has no effect on the layout.
    if (t == 0 && survey)
    {
        enable(kQuestionMode, false);
        enable(kActivityMode, true);
        enable(kPoint, false);
        enableAll(difficulty, false);
        enableAll({kSameLevel, kDeduction, kRushTime, kSameRush}, false);
        caption(kTitleGroup, "Survey Title");
        caption(kOptionGroup, "Survey Option Setting");
        caption(kAnswerGroup, "Survey Weight Setting");
        caption(kNoCorrectRadio, "No weight setting");
        hideRadios();
        hideChecks();
        show(kAnswerText, false);
        showRange(kWeightEdits, 10, n);
        showRange(kWeightLabels, 10, n);
        optionEdits(in.setupMode == 1);
        if (in.setupMode == 1 && n == 0)
        {
            enable(kDeleteOption, false);
            enable(kAddOption, true);
        }
        else
        {
            enable(kOptionLetters, in.setupMode == 1);
            enable(kDeleteOption, n > 0);
            enable(kAddOption, n < maxOptions);
        }
    }
    else if (t == 0 && vote)
    {
        // A vote keeps its time limit while points, difficulty, deduction and rush time are off.
        // It has no answer to pick either, so radios, checks, answer text and weights are all
        // hidden.
        enableAll({kQuestionMode, kPoint}, false);
        enableAll({kActivityMode, kTimeLimit, kSamePointTime}, true);
        enableAll(difficulty, false);
        enableAll({kSameLevel, kDeduction, kRushTime, kSameRush}, false);
        caption(kTitleGroup, "Vote Title");
        caption(kOptionGroup, "Vote Option Setting");
        caption(kAnswerGroup, "");
        hideRadios();
        hideChecks();
        show(kAnswerText, false);
        hideSurvey();
        optionEdits(true);
        enable(kNoCorrectCheck, false);
        enable(kOptionLetters, n > 0);
        enable(kDeleteOption, n > 0);
        enable(kAddOption, n < maxOptions);
    }
    else if (t == 0)
    {
        standardCaptions();
        caption(kNoCorrectRadio, "No Correct Answer");
        hideSurvey();
        optionControls();
        show(kAnswerText, false);
        hideChecks();
        // Step 0 is the no-answer button, shown even without options; n = 4 shows 1419 to 1423 and
        // hides 1424 to 1429.
        for (int k = 0; k <= 10; ++k)
        {
            show(kNoCorrectRadio + k, k <= n);
            if (k <= n)
                enable(kNoCorrectRadio + k, true);
        }
        if (in.hostFamily == 1)
            caption(kNoCorrectRadio + 6, "F  (Not Valid For Paper Quiz Mode)");
        enable(kQuestionMode, true);
        settings(true);
    }
    else if (t == 1)
    {
        standardCaptions();
        enable(kQuestionMode, true);
        hideSurvey();
        optionControls();
        show(kNoCorrectCheck, true);
        // Disabled while the answer is nocorrect, so that state is left by checking a letter and
        // not by clearing this box.
        enable(kNoCorrectCheck, !IsNoCorrect(in.answer));
        show(kAnswerText, false);
        hideRadios();
        for (int k = 0; k < 10; ++k)
        {
            show(kLetterChecks[k], k < n);
            enable(kLetterChecks[k], true);
        }
        settings(true);
    }
    else
    {
        // These questions have no lettered options to edit. Codes 2 and 3 keep the answer text and
        // the settings; 4, the teaching plan, loses both.
        standardCaptions();
        enable(kQuestionMode, true);
        hideSurvey();
        optionEdits(false);
        out.clearLetterList = true;
        enableAll({kOptionLetters, kAddOption, kDeleteOption}, false);
        show(kAnswerText, t != 4);
        hideChecks();
        hideRadios();
        settings(t != 4);
    }

    // Of three questions, the first gets Next only and the last Previous only; one question or
    // none gets neither.
    if (in.questionCount <= 1)
        enableAll({kPrev, kNext}, false);
    else
    {
        enable(kPrev, in.currentQuestion > 1);
        enable(kNext, in.currentQuestion < in.questionCount);
    }
    enable(kSave, in.modified);
    return out;
}

// For type 0 checked receives exactly one entry, for type 1 one per letter or a single 0, and for
// other types it stays empty because their answer is text.
bool CQuestionSettingModel::NormalizeAnswer(int question, std::vector<int>& checked)
{
    checked.clear();
    if (!IsValid(question))
        return false;
    std::string& answer = m_questions.m_properties[question - 1].m_answer;
    const int type = m_questions.m_questionTypes[question - 1];
    // With no options this is the character before A, so no letter fits.
    const char last = static_cast<char>('A' + ShownOptions(question) - 1);
    auto fits = [&](char a)
    {
        char u = static_cast<char>(std::toupper(static_cast<unsigned char>(a)));
        return u >= 'A' && u <= last;
    };
    if (type == 0)
    {
        if (IsNoCorrect(answer) || answer.size() != 1)
        {
            // Two letters or none cannot be a single answer.
            if (!IsNoCorrect(answer))
                answer = kNoCorrect;
            checked.push_back(0);
            return false;
        }
        if (fits(answer[0]))
        {
            // The subtraction needs a capital: "c" becomes "C" and gives 3.
            answer = ToUpperAscii(answer);
            checked.push_back(answer[0] - 'A' + 1);
            return false;
        }
        answer = kNoCorrect;
        checked.push_back(0);
        return true;
    }
    if (type == 1)
    {
        if (IsNoCorrect(answer))
        {
            checked.push_back(0);
            return false;
        }
        // One letter out of range discards the whole answer: "AE" with four options becomes
        // nocorrect.
        if (std::all_of(answer.begin(), answer.end(), fits))
        {
            for (char a : answer)
                checked.push_back(std::toupper(static_cast<unsigned char>(a)) - 'A' + 1);
            return false;
        }
        answer = kNoCorrect;
        checked.push_back(0);
        return true;
    }
    return false;
}

void CQuestionSettingModel::SetQuestionMode(int question, int entry)
{
    if (!IsValid(question))
        return;
    // Family 1 has two entries, so anything but 0 picks the teaching plan text at index 4. For
    // family 2 the clamp keeps the index inside the array.
    const char* mode = HostFamily() == 1 ? (entry == 0 ? kModeTexts[0] : kModeTexts[4])
                                         : kModeTexts[std::clamp(entry, 0, 4)];
    m_questions.m_properties[question - 1].m_mode = mode;
    // The code is the entry, as the slide format hides option shapes by it.
    m_questions.m_questionTypes[question - 1] = entry;
    m_modified = true;
}

int CQuestionSettingModel::QuestionModeEntry(int question) const
{
    if (!IsValid(question))
        return 0;
    int type = m_questions.m_questionTypes[question - 1];
    if (HostFamily() == 1)
        return m_setupMode == 1 && type > 0 ? 1 : 0;
    // The answer-sheet list has no teaching plan entry, so code 4 falls back to Single Answer.
    if (m_setupMode == 2 && (type < 0 || type > 3))
        return 0;
    return std::clamp(type, 0, 4);
}

void CQuestionSettingModel::SetActivityMode(int question, const std::string& shortName)
{
    if (!IsValid(question))
        return;
    size_t i = question - 1;
    m_modified = true;
    bool survey = shortName == "Survey";
    // WriteSlideProperties writes the weights only while this flag is set, so it has to follow the
    // mode both ways.
    m_questions.m_shapeFlags[i].m_isSurvey = survey ? 1 : 0;
    std::string longName = LongActivityName(shortName);
    if (!longName.empty())
        m_questions.m_properties[i].m_activityMode = longName;
    if (survey)
        ResetWeights(m_questions.m_surveyWeights[i], ShownOptions(question));
}

bool CQuestionSettingModel::IsSurvey(int question) const
{
    return IsValid(question) &&
           EqualNoCase(m_questions.m_properties[question - 1].m_activityMode, "Ad-hoc ---> Survey");
}

bool CQuestionSettingModel::IsVote(int question) const
{
    return IsValid(question) &&
           EqualNoCase(m_questions.m_properties[question - 1].m_activityMode, "Ad-hoc ---> Vote");
}

bool CQuestionSettingModel::AddOption(int question)
{
    if (!IsValid(question))
        return false;
    size_t i = question - 1;
    int& count = m_questions.m_optionCounts[i];
    if (count >= MaxOptions())
        return false;
    ++count;
    // Makes the next write rebuild the option shapes on a slide that uses lettered boxes instead
    // of one Option box.
    m_questions.m_optionsChanged[i] = 1;
    // The scale depends on the count, so weights entered by hand are replaced too.
    ResetWeights(m_questions.m_surveyWeights[i], count);
    m_modified = true;
    return true;
}

bool CQuestionSettingModel::DeleteOption(int question, int letter)
{
    if (!IsValid(question) || letter < 0 || letter >= ShownOptions(question))
        return false;
    size_t i = question - 1;
    auto& texts = m_questions.m_optionTexts[i];
    // Closes the gap: deleting B of A to D moves C to B and D to C. Stopping at 8 keeps k + 1
    // inside the ten texts, and the last is cleared so that it does not stay behind as a
    // duplicate.
    for (int k = letter; k < 9; ++k)
        texts[k] = texts[k + 1];
    texts[9].clear();
    int& count = m_questions.m_optionCounts[i];
    --count;
    m_questions.m_optionsChanged[i] = 1;
    ResetWeights(m_questions.m_surveyWeights[i], count);
    std::string& answer = m_questions.m_properties[i].m_answer;
    answer = AnswerAfterOptionDeleted(answer, m_questions.m_questionTypes[i], letter);
    m_modified = true;
    return true;
}

void CQuestionSettingModel::AddQuestion()
{
    // Without a valid current question the new one goes to the end; in an empty set after is 0 and
    // the new question becomes number 1.
    int after = IsValid(m_currentQuestion) ? m_currentQuestion : m_questions.m_questionCount;
    m_questions.InsertQuestion(after);
    m_currentQuestion = after + 1;
    // The number of the question in front is also the 0-based index of the new one, so these
    // writes must follow the insertion.
    m_questions.m_questionTypes[after] = 0;
    m_questions.m_optionCounts[after] = m_setupMode == 2 ? 4 : 0;
    m_modified = true;
}

void CQuestionSettingModel::DeleteQuestion()
{
    if (!IsValid(m_currentQuestion))
        return;
    m_questions.RemoveQuestion(m_currentQuestion);
    // Deleting 3 selects 2; deleting 1 keeps 1, which is then the former 2. If none is left the
    // number stays 1, which IsValid rejects.
    m_currentQuestion = std::max(1, m_currentQuestion - 1);
}

// Stores the texts as passed for all questions, not just the current one; the range test is the
// separate call to RangeMessage. With timeOnly each question keeps its own mark.
void CQuestionSettingModel::ApplyPointTime(const std::string& point, const std::string& time,
                                           bool timeOnly)
{
    for (CQuestionProperties& props : m_questions.m_properties)
    {
        if (!timeOnly)
            props.m_mark = point;
        props.m_time = time;
    }
    m_modified = true;
}

void CQuestionSettingModel::ApplyLevel(const std::string& level)
{
    for (CQuestionProperties& props : m_questions.m_properties)
        props.m_level = level;
    m_modified = true;
}

void CQuestionSettingModel::ApplyRush(const std::string& deduction, const std::string& rushTime)
{
    for (CQuestionProperties& props : m_questions.m_properties)
    {
        props.m_deduceMark = deduction;
        props.m_rushTime = rushTime;
    }
    m_modified = true;
}
