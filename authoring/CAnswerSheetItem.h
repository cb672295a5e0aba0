/*
 * Holds the data of one question behind virtual getters and setters, most of them plain access to
 * a field. SetHostType also sets the option count, so the order of those calls matters. Option
 * texts and pictures are separate lists addressed by index, and Release ends the object's life.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One question row of an answer-sheet workbook held in memory: the answer
// key, points and option count that the answer-sheet match writes into the
// database. Owned through a pointer array and freed with Release.
class CAnswerSheetItem
{
public:
    CAnswerSheetItem() = default;
    virtual ~CAnswerSheetItem() = default;

    // Like the other int setters, returns the value just stored.
    virtual int SetOptionCount(int count) { return m_optionCount = count; }
    virtual int GetOptionCount() { return m_optionCount; }
    virtual int SetGroupPoint(int point) { return m_groupPoint = point; }
    virtual int GetGroupPoint() { return m_groupPoint; }
    virtual int SetRushDeductionPoint(int point) { return m_rushDeductionPoint = point; }
    virtual int GetRushDeductionPoint() { return m_rushDeductionPoint; }
    virtual int SetLevel(int level) { return m_level = level; }
    virtual int GetLevel() { return m_level; }
    virtual int SetTimeLimit(int seconds) { return m_timeLimit = seconds; }
    virtual int GetTimeLimit() { return m_timeLimit; }
    virtual int SetPoint(int point) { return m_point = point; }
    virtual int GetPoint() { return m_point; }
    virtual void SetActivityMode(const std::string& mode) { m_activityMode = mode; }
    virtual std::string GetActivityMode() { return m_activityMode; }
    virtual void SetOptionText(int index, const std::string& text);
    virtual void RemoveOptionText(int index);
    virtual std::string GetOptionText(int index);
    virtual void SetAnswer(const std::string& answer) { m_answer = answer; }
    virtual void SetOptionPicture(int index, const std::string& path);
    virtual void RemoveOptionPicture(int index);
    virtual std::string GetAnswer() { return m_answer; }
    virtual std::string GetOptionPicture(int index);
    // Shares m_optionCount with GetOptionCount and SetOptionCount, so a change through either pair
    // shows in both.
    virtual int GetNumberOfOptions() { return m_optionCount; }
    virtual int SetNumberOfOptions(int count) { return m_optionCount = count; }
    virtual void SetQuestionText(const std::string& text) { m_questionText = text; }
    virtual std::string GetQuestionText() { return m_questionText; }
    virtual void SetQuestionType(const std::string& type) { m_questionType = type; }
    virtual std::string GetQuestionType() { return m_questionType; }
    // Six options for host types 1, 5, 7 and 8, ten for the others.
    virtual int SetHostType(int hostType);
    virtual int GetHostType() { return m_hostType; }
    // Deletes the object itself, so it must have been created with new, and no pointer to it may
    // be used afterwards.
    virtual void Release() { delete this; }

    // 0 for an index outside the list.
    std::int32_t GetOptionWeight(int index) const;

private:
    int m_hostType = 0;
    std::string m_questionType;
    std::string m_questionText;
    int m_point = 10;
    int m_timeLimit = 30;
    int m_rushDeductionPoint = 10;
    int m_groupPoint = 10;
    int m_level = 0;
    // Stays 0 until SetHostType or one of the two count setters runs; adding option texts does not
    // raise it.
    int m_optionCount = 0;
    std::string m_activityMode;
    // Not tied to m_optionPictures: removing a text leaves the picture at that index, so a caller
    // dropping an option must remove both.
    std::vector<std::string> m_optionTexts;
    std::vector<std::string> m_optionPictures;
    std::vector<std::int32_t> m_optionWeights;
    std::string m_answer;
};
