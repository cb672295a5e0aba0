#pragma once

#include "office/pptx/CPptSlideShowTransition.h"

// The sound of a slide's transition (SlideShowTransition.SoundEffect).
class CPptSoundEffect
{
public:
    explicit CPptSoundEffect(CPptSlideShowTransition transition) : m_transition(transition) {}

    // 0 none, 1 stop the previous sound, 2 a sound file.
    int GetType() const { return m_transition.GetSoundType(); }
    void SetType(int type) const { m_transition.SetSoundType(type); }

private:
    CPptSlideShowTransition m_transition;
};
