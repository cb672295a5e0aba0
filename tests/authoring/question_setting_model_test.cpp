// The question-setting editor's rules below its window: the layout table,
// answers, options, weights, adding and deleting questions, typed numbers and
// the working-copy names.
#include "authoring/CQuestionSettingModel.h"

#include <gtest/gtest.h>

using M = CQuestionSettingModel;

namespace
{

// Passed as the model's first constructor argument. The layout tests write the same values
// directly as hostFamily: 2 lets a question hold up to ten options, 1 stops at six and reads the
// type codes differently.
const int kTenOptionHost = 2;
const int kSixOptionHost = 1;

// A model of `count` questions with the given option counts and answers.
M Questions(int hostType, int setupMode, std::vector<int> options)
{
    // Resizing the question storage and setting m_questionCount are separate steps, and both are
    // done here before a test touches a question. Storage is indexed from 0, while the model's
    // methods take question numbers from 1, so options[0] belongs to question 1.
    M model(hostType, setupMode);
    model.m_questions.ResizeQuestions(static_cast<int>(options.size()));
    model.m_questions.m_questionCount = static_cast<int>(options.size());
    for (size_t i = 0; i < options.size(); ++i)
        model.m_questions.m_optionCounts[i] = options[i];
    return model;
}

// A control missing from the layout counts as hidden, but one that is listed without a shown value
// counts as visible. An entry that only sets a caption or an enabled state therefore still passes
// as shown.
bool Shown(const M::Layout& layout, int id)
{
    auto it = layout.controls.find(id);
    return it != layout.controls.end() && it->second.shown.value_or(true);
}

// Unlike Shown, an unset value counts as false here, so a control passes only when the layout
// explicitly enables it.
bool Enabled(const M::Layout& layout, int id)
{
    auto it = layout.controls.find(id);
    return it != layout.controls.end() && it->second.enabled.value_or(false);
}

// Returns "(none)" both for a control that is not listed and for one listed without a caption; a
// test expecting "(none)" does not tell the two apart.
std::string Caption(const M::Layout& layout, int id)
{
    auto it = layout.controls.find(id);
    return it == layout.controls.end() ? "(none)" : it->second.caption.value_or("(none)");
}

} // namespace

TEST(QuestionSettingLayout, ControlStatesFollowFamilyTypeActivityModeAndOptionCount)
{
    struct Case
    {
        const char* why;
        int family, setupMode, type;
        const char* activity;
        int options;
        bool point, difficulty, rush, questionMode, addOption, deleteOption, letters, answerText;
        int radiosShown;  // 1419 .. 1419 + k shown
        int checksShown;  // letter check boxes shown
        int weightsShown; // weight edits shown
        const char* titleCaption;
    };
    const char* normal = "Testing ---> Normal Quiz";
    // Each row changes only a few inputs against the first one, so a failing column points at the
    // rule involved. The vote row is written in lower case and must still be recognised, which
    // pins the activity match as case-insensitive.
    const Case cases[] = {
        {"single answer, four options", 2, 1, 0, normal, 4, true, true, true, true, true, true,
         true, false, 5, 0, 0, "Question Title"},
        {"single answer in the answer sheet: options not typed", 2, 2, 0, normal, 4, true, true,
         true, true, true, true, false, false, 5, 0, 0, "Description"},
        {"the ten-option list is full", 2, 1, 0, normal, 10, true, true, true, true, false, true,
         true, false, 11, 0, 0, "Question Title"},
        {"no options: nothing to delete", 2, 1, 0, normal, 0, true, true, true, true, true, false,
         false, false, 1, 0, 0, "Question Title"},
        {"multiple answer shows letter boxes", 2, 1, 1, normal, 3, true, true, true, true, true,
         true, true, false, 0, 3, 0, "Question Title"},
        {"cloze test types its answer", 2, 1, 2, normal, 4, true, true, true, true, false, false,
         false, true, 0, 0, 0, "Question Title"},
        {"teaching plan has no settings", 2, 1, 4, normal, 0, false, false, false, true, false,
         false, false, false, 0, 0, 0, "Question Title"},
        {"six-option host: every other type is a teaching plan", 1, 1, 1, normal, 4, false, false,
         false, true, false, false, false, false, 0, 0, 0, "Question Title"},
        {"survey: weights instead of answers", 2, 1, 0, "Ad-hoc ---> Survey", 4, false, false,
         false, false, true, true, true, false, 0, 0, 4, "Survey Title"},
        {"vote: no answer, no points", 2, 1, 0, "ad-hoc ---> vote", 3, false, false, false, false,
         true, true, true, false, 0, 0, 0, "Vote Title"},
    };
    for (const Case& c : cases)
    {
        // Adds the row's description to every failure in this pass of the loop, since the
        // expectations below do not say which case they belong to.
        SCOPED_TRACE(c.why);
        // A fresh input for each row; question count, position and modified flag keep their
        // defaults because this table does not depend on them.
        M::LayoutInput in;
        in.hostFamily = c.family;
        in.setupMode = c.setupMode;
        in.typeCode = c.type;
        in.activityMode = c.activity;
        in.optionCount = c.options;
        M::Layout layout = M::ComputeLayout(in);
        EXPECT_EQ(Enabled(layout, M::kPoint), c.point);
        EXPECT_EQ(Enabled(layout, M::kLevelEasy), c.difficulty);
        EXPECT_EQ(Enabled(layout, M::kSameLevel), c.difficulty);
        EXPECT_EQ(Enabled(layout, M::kDeduction), c.rush);
        EXPECT_EQ(Enabled(layout, M::kSameRush), c.rush);
        EXPECT_EQ(Enabled(layout, M::kQuestionMode), c.questionMode);
        EXPECT_EQ(Enabled(layout, M::kAddOption), c.addOption);
        EXPECT_EQ(Enabled(layout, M::kDeleteOption), c.deleteOption);
        EXPECT_EQ(Enabled(layout, M::kOptionLetters), c.letters);
        EXPECT_EQ(Shown(layout, M::kAnswerText), c.answerText);
        int radios = 0, checks = 0, weights = 0;
        // Runs to 10 inclusive because offset 0 is the "no correct" radio and offsets 1 to 10 are
        // the options. That is why four options expect five radios, and no options still expect
        // one.
        for (int k = 0; k <= 10; ++k)
            radios += Shown(layout, M::kNoCorrectRadio + k);
        // The letter boxes and weight edits are looked up through tables indexed from 0, with no
        // "no correct" entry, so here the number shown equals the number of options: three for the
        // multiple answer row, four for the survey.
        for (int k = 0; k < 10; ++k)
        {
            checks += Shown(layout, M::kLetterChecks[k]);
            weights += Shown(layout, M::kWeightEdits[k]);
        }
        EXPECT_EQ(radios, c.radiosShown);
        EXPECT_EQ(checks, c.checksShown);
        EXPECT_EQ(weights, c.weightsShown);
        EXPECT_EQ(Caption(layout, M::kTitleGroup), c.titleCaption);
    }
}

TEST(QuestionSettingLayout, NavigationAndSaveFollowPositionAndChanges)
{
    struct Case
    {
        int count, current;
        bool modified, prev, next;
    };
    // Positions count from 1: previous needs current above 1 and next needs current below count.
    // Save depends on modified alone, so the middle row has both arrows on and save off.
    const Case cases[] = {
        {1, 1, false, false, false}, // one question: both off
        {3, 1, true, false, true},   // first
        {3, 2, false, true, true},   // middle
        {3, 3, true, true, false},   // last
    };
    for (const Case& c : cases)
    {
        M::LayoutInput in;
        in.questionCount = c.count;
        in.currentQuestion = c.current;
        in.modified = c.modified;
        M::Layout layout = M::ComputeLayout(in);
        EXPECT_EQ(Enabled(layout, M::kPrev), c.prev) << c.count << "/" << c.current;
        EXPECT_EQ(Enabled(layout, M::kNext), c.next) << c.count << "/" << c.current;
        EXPECT_EQ(Enabled(layout, M::kSave), c.modified);
    }
}

TEST(QuestionSettingLayout, SixOptionHostsMarkTheSixthOptionForPaperQuizzes)
{
    M::LayoutInput in;
    in.hostFamily = 1;
    in.optionCount = 6;
    // Offset 6 is the sixth option, F, because offset 0 is taken by the "no correct" radio.
    EXPECT_EQ(Caption(M::ComputeLayout(in), M::kNoCorrectRadio + 6),
              "F  (Not Valid For Paper Quiz Mode)");
    // Only the family changes, so the caption's disappearance is due to the host and not to the
    // option count.
    in.hostFamily = 2;
    EXPECT_EQ(Caption(M::ComputeLayout(in), M::kNoCorrectRadio + 6), "(none)");
}

TEST(QuestionSettingNumbers, TypedNumbersOutsideTheirRangeNameTheirMessage)
{
    struct Case
    {
        int edit;
        const char* text;
        unsigned message;
    };
    // The rows sit on the edges of each range. Points reject 0 and 251 but take 250, while a
    // deduction may be 0. A message of 0 means the text is accepted.
    const Case cases[] = {
        {M::kPoint, "251", 22},    {M::kPoint, "0", 22},       {M::kPoint, "250", 0},
        {M::kDeduction, "0", 0},   {M::kDeduction, "251", 33}, {M::kTimeLimit, "901", 57345},
        {M::kTimeLimit, "900", 0}, {M::kRushTime, "241", 29},  {M::kRushTime, "0", 29},
        {M::kPoint, "", 0}, // empty is the required-field check's business
    };
    for (const Case& c : cases)
        EXPECT_EQ(M::RangeMessage(c.edit, c.text), c.message) << c.edit << " " << c.text;
}

TEST(QuestionSettingAnswers, MultipleAnswerLettersStayInOrder)
{
    // "nocorrect" is a whole-word marker for an empty answer, not a string of letters. The first
    // ticked letter must replace it rather than be added to it.
    std::string answer = "nocorrect";
    answer = M::ToggleAnswerLetter(answer, 2, true); // C
    EXPECT_EQ(answer, "C");
    answer = M::ToggleAnswerLetter(answer, 0, true); // A
    EXPECT_EQ(answer, "AC");
    answer = M::ToggleAnswerLetter(answer, 1, true); // B
    EXPECT_EQ(answer, "ABC");
    // Removes B, A, then C, so the answer goes from "ABC" to "AC" to "C"; clearing the last letter
    // must bring the marker back instead of leaving an empty string.
    answer = M::ToggleAnswerLetter(answer, 1, false);
    answer = M::ToggleAnswerLetter(answer, 0, false);
    answer = M::ToggleAnswerLetter(answer, 2, false);
    EXPECT_EQ(answer, "nocorrect");
}

TEST(QuestionSettingAnswers, StoredAnswersThatDoNotFitBecomeNoCorrect)
{
    struct Case
    {
        int type;
        const char* stored;
        const char* after;
        std::vector<int> checked;
        bool changed; // a change the teacher did not make
    };
    // The checked positions use 0 for "no correct" and 1 upward for the letters, so "bd" gives 2
    // and 4. The flag is true only for the rows where a letter lies beyond the four options: "AB"
    // and "" are also replaced for a single answer, yet report false. Multiple answers keep their
    // lower case.
    const Case cases[] = {
        {0, "c", "C", {3}, false},                 // a letter is upper-cased
        {0, "AB", "nocorrect", {0}, false},        // two letters cannot be a single answer
        {0, "", "nocorrect", {0}, false},          // nor none
        {0, "E", "nocorrect", {0}, true},          // beyond the four options
        {0, "NoCorrect", "NoCorrect", {0}, false}, // any case
        {1, "bd", "bd", {2, 4}, false},
        {1, "AF", "nocorrect", {0}, true},
        {1, "", "", {}, false}, // an empty answer checks nothing
    };
    for (const Case& c : cases)
    {
        // NormalizeAnswer rewrites the stored answer in place, so each row needs its own model.
        M model = Questions(kTenOptionHost, 1, {4});
        model.m_questions.m_questionTypes[0] = c.type;
        model.m_questions.m_properties[0].m_answer = c.stored;
        std::vector<int> checked;
        EXPECT_EQ(model.NormalizeAnswer(1, checked), c.changed) << c.stored;
        EXPECT_EQ(model.m_questions.m_properties[0].m_answer, c.after) << c.stored;
        EXPECT_EQ(checked, c.checked) << c.stored;
    }
}

TEST(QuestionSettingOptions, DeletingAnOptionMovesTextsAndTheAnswer)
{
    struct Case
    {
        int type;
        const char* answer;
        int deleted; // 0 "A"
        const char* after;
    };
    // In the "ABD" row, deleting B drops that letter and moves D down to C, which gives "AC". The
    // last row deletes option A while the answer is "nocorrect": the marker must pass through
    // whole, not be treated as letters.
    const Case cases[] = {
        {0, "D", 1, "C"},         // after the deleted letter: moves down
        {0, "B", 1, "nocorrect"}, // the answer's own option
        {0, "A", 1, "A"},         // before it: stays
        {1, "ABD", 1, "AC"},      {1, "B", 1, "nocorrect"}, {1, "nocorrect", 0, "nocorrect"},
    };
    for (const Case& c : cases)
    {
        M model = Questions(kTenOptionHost, 1, {4});
        model.m_questions.m_questionTypes[0] = c.type;
        model.m_questions.m_properties[0].m_answer = c.answer;
        model.m_questions.m_optionTexts[0] = {"a", "b", "c", "d"};
        // Stops the test on failure, because the checks below only mean something once the option
        // is gone.
        ASSERT_TRUE(model.DeleteOption(1, c.deleted));
        EXPECT_EQ(model.m_questions.m_properties[0].m_answer, c.after) << c.answer;
        EXPECT_EQ(model.m_questions.m_optionCounts[0], 3);
        EXPECT_EQ(model.m_questions.m_optionsChanged[0], 1);
        // Four texts shift into three slots, so the vacated fourth one must be emptied, or the old
        // text would still be there for a later option.
        EXPECT_EQ(model.m_questions.m_optionTexts[0][3], "");
    }
    M model = Questions(kTenOptionHost, 1, {4});
    model.m_questions.m_optionTexts[0] = {"a", "b", "c", "d"};
    model.DeleteOption(1, 1);
    EXPECT_EQ(model.m_questions.m_optionTexts[0][1], "c");
    EXPECT_EQ(model.m_questions.m_optionTexts[0][2], "d");
    // The first deletion left three options, so index 3, valid a moment ago, is now one past the
    // last and must be refused.
    EXPECT_FALSE(model.DeleteOption(1, 3)) << "beyond the count";
}

TEST(QuestionSettingOptions, OptionCountChangesResetTheSurveyWeights)
{
    M model = Questions(kTenOptionHost, 1, {3});
    model.SetActivityMode(1, "Survey");
    EXPECT_TRUE(model.IsSurvey(1));
    EXPECT_EQ(model.m_questions.m_shapeFlags[0].m_isSurvey, 1);
    // Going from three to four options spreads the weights again in equal steps from 10 down to 0.
    // The step is 10 / (4 - 1), about 3.3333, hence 10, 6.6667, 3.3333 and 0.
    ASSERT_TRUE(model.AddOption(1));
    const auto& w = model.m_questions.m_surveyWeights[0];
    EXPECT_NEAR(w[0], 10.0, 1e-9);
    EXPECT_NEAR(w[1], 6.6667, 1e-3);
    EXPECT_NEAR(w[2], 3.3333, 1e-3);
    EXPECT_NEAR(w[3], 0.0, 1e-9);

    // With a single option there is no step to compute, since count - 1 is 0, and the one weight
    // is simply 10. The 7 is a marker showing that the slot after it is not written.
    std::array<double, 10> one{};
    one[1] = 7;
    M::ResetWeights(one, 1);
    EXPECT_EQ(one[0], 10.0);
    EXPECT_EQ(one[1], 7.0) << "slots beyond the count keep their values";

    M six = Questions(kSixOptionHost, 1, {6});
    EXPECT_FALSE(six.AddOption(1)) << "six-option hosts stop at six";
}

TEST(QuestionSettingQuestions, AddingAndDeletingMoveTheCurrentQuestion)
{
    M sheet = Questions(kTenOptionHost, 2, {4, 4});
    // The mark serves as a tag on the second question, so the test can find it again after the
    // insertion.
    sheet.m_questions.m_properties[1].m_mark = "5";
    sheet.m_currentQuestion = 1;
    // The new question goes in right after the current one and becomes current: question 1 stays,
    // the new one is number 2, and the tagged one moves to index 2.
    sheet.AddQuestion();
    EXPECT_EQ(sheet.m_questions.m_questionCount, 3);
    EXPECT_EQ(sheet.m_currentQuestion, 2);
    EXPECT_EQ(sheet.m_questions.m_optionCounts[1], 4) << "answer-sheet questions get four options";
    EXPECT_EQ(sheet.m_questions.m_surveyWeights[1][0], 10.0);
    EXPECT_EQ(sheet.m_questions.m_properties[2].m_mark, "5") << "the old second moved to third";

    M slides = Questions(kTenOptionHost, 1, {4});
    slides.AddQuestion();
    EXPECT_EQ(slides.m_questions.m_optionCounts[1], 0) << "slides read their options";

    // Deleting the first question leaves the position at 1, as there is nothing before it.
    // Deleting the last one, below, steps back from 2 to 1 so that the position stays within the
    // count.
    sheet.m_currentQuestion = 1;
    sheet.DeleteQuestion();
    EXPECT_EQ(sheet.m_currentQuestion, 1) << "deleting the first shows the new first";
    EXPECT_EQ(sheet.m_questions.m_questionCount, 2);
    sheet.m_currentQuestion = 2;
    sheet.DeleteQuestion();
    EXPECT_EQ(sheet.m_currentQuestion, 1);
    // The only remaining question can be deleted too, which leaves a model with no questions.
    sheet.DeleteQuestion();
    EXPECT_EQ(sheet.m_questions.m_questionCount, 0);
}

TEST(QuestionSettingQuestions, QuestionModeEntriesGiveTheTypeCode)
{
    // The same type code depends on the host: 1 is a teaching plan here, but multiple answer on a
    // ten-option host, so a code cannot be read without the host type.
    M six = Questions(kSixOptionHost, 1, {4});
    six.SetQuestionMode(1, 1);
    EXPECT_EQ(six.m_questions.m_properties[0].m_mode, "Teaching Plan");
    EXPECT_EQ(six.m_questions.m_questionTypes[0], 1) << "the entry is the code";
    EXPECT_EQ(six.QuestionModeEntry(1), 1);

    M ten = Questions(kTenOptionHost, 2, {4});
    ten.SetQuestionMode(1, 2);
    EXPECT_EQ(ten.m_questions.m_properties[0].m_mode, "Colze Test");
    // Writes the teaching plan code directly, bypassing SetQuestionMode, to check that a stored
    // type with no entry in this setup mode falls back to the first entry.
    ten.m_questions.m_questionTypes[0] = 4;
    EXPECT_EQ(ten.QuestionModeEntry(1), 0) << "the answer sheet has no teaching plans";
    EXPECT_EQ(M::ActivityList("Multiple Answer", 1).size(), 3u);
    EXPECT_EQ(M::ActivityList("Single Answer", 2).back(), "Survey");
}

TEST(QuestionSettingFiles, WorkingCopiesAreNumberedInTheTemporaryFolder)
{
    // The number goes between the base name and the extension, so "unit1" with copy 1 becomes
    // "unit11.pptx". The source folder is dropped.
    EXPECT_EQ(M::WorkingCopyPath("/home/t/unit1.pptx", "/tmp", 1), "/tmp/unit11.pptx");
    EXPECT_EQ(M::WorkingCopyPath("/home/t/unit1.pptx", "/tmp", 2), "/tmp/unit12.pptx");
    // The dot in the folder "b.c" must not be taken for the start of an extension. The file itself
    // has none, so the number simply ends the name.
    EXPECT_EQ(M::WorkingCopyPath("/a/b.c/quiz", "/tmp", 3), "/tmp/quiz3");
}
