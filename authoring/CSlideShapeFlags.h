#pragma once

// Which of the named shapes of a question slide were found when the slide
// was read (1 found, 0 not), and what reading and repairing noticed.
class CSlideShapeFlags
{
public:
    int m_hasTitle = 0;
    int m_hasMode = 0;
    int m_hasMark = 0;
    int m_hasTime = 0;
    int m_hasLevel = 0;
    int m_hasDeduceMark = 0;
    int m_hasRushTime = 0;
    int m_hasAnswer = 0;
    int m_hasOptionBox = 0; // one "Option" box holds every option
    int m_optionsRenumbered = 0;
    int m_fromLegacyTags = 0;
    int m_hasActivityMode = 0;
    int m_isSurvey = 0; // the activity mode is "Ad-hoc ---> Survey"
    int m_hasSurveyBoxes = 0;
};
