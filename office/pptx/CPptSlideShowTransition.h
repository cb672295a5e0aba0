#pragma once

#include <pugixml.hpp>

#include <memory>

class CPptSlide;
class CPptSoundEffect;

// How one slide enters the slide show: its entry effect, whether a click or
// a time moves the show on, and its sound. The values live in the slide's
// transition markup, so they travel with the file and other programs play
// them the same way.
class CPptSlideShowTransition
{
public:
    // Entry effects as the callers set them; an effect the engine does not
    // name reads as kEffectMixed and is kept as it is.
    static constexpr int kEffectMixed = -2;
    static constexpr int kEffectNone = 0;
    static constexpr int kEffectCut = 257;
    static constexpr int kEffectCutThroughBlack = 258;
    static constexpr int kEffectRandom = 513;
    static constexpr int kEffectBlindsHorizontal = 769;
    static constexpr int kEffectBlindsVertical = 770;
    static constexpr int kEffectCheckerboardAcross = 1025;
    static constexpr int kEffectCheckerboardDown = 1026;
    static constexpr int kEffectDissolve = 1537;
    static constexpr int kEffectFade = 1793; // through black
    static constexpr int kEffectFadeSmoothly = 3849;

    explicit CPptSlideShowTransition(std::shared_ptr<CPptSlide> slide) : m_slide(std::move(slide))
    {
    }

    int GetEntryEffect() const;
    // Raises CPptError for an effect the engine cannot write.
    void SetEntryEffect(int effect) const;
    // -1 when a click moves the show on (the default), else 0.
    int GetAdvanceOnClick() const;
    void SetAdvanceOnClick(int onClick) const;
    // -1 when the show moves on after AdvanceTime, else 0.
    int GetAdvanceOnTime() const;
    // Switching it on keeps the time already set (0 seconds when none).
    void SetAdvanceOnTime(int onTime) const;
    // Seconds; setting a time also switches advancing on time on, as a time
    // has no place in the file without it.
    double GetAdvanceTime() const;
    void SetAdvanceTime(double seconds) const;

    // Sound types: 0 none, 1 stop the previous sound, 2 a sound file.
    int GetSoundType() const;
    // 0 and 1 can be set; 2 needs a file and raises CPptError.
    void SetSoundType(int type) const;
    CPptSoundEffect GetSoundEffect() const;

private:
    pugi::xml_node Find() const;
    pugi::xml_node Make() const;
    void Tidy(pugi::xml_node transition) const;

    std::shared_ptr<CPptSlide> m_slide;
};

// Callers of GetSoundEffect need the whole type.
#include "office/pptx/CPptSoundEffect.h"
