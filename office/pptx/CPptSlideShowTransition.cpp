/*
 * Reads and writes a slide's transition directly in its XML, keeping no copy of the values.
 * Getters go through Find, which changes nothing; when it gives a null node, reading that yields
 * the defaults. Setters call Make to get a plain p:transition, edit it and end with Tidy, which
 * removes the element if nothing is left in it and marks the slide as changed. Arguments are
 * checked before Make, so a rejected value leaves the XML as it was.
 */
#include "office/pptx/CPptSlideShowTransition.h"

#include "office/pptx/CPptError.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSoundEffect.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// The effects the engine names, with their element and its attributes.
struct EffectMarkup
{
    int effect;
    const char* element;
    const char* attribute;
    const char* value;
};
// SetEntryEffect searches this table, while GetEntryEffect maps names back in its own branches; a
// new effect needs both. Plain fade is the smooth one, and fade with thruBlk is kEffectFade.
const EffectMarkup kEffects[] = {
    {CPptSlideShowTransition::kEffectCut, "p:cut", nullptr, nullptr},
    {CPptSlideShowTransition::kEffectCutThroughBlack, "p:cut", "thruBlk", "1"},
    {CPptSlideShowTransition::kEffectRandom, "p:random", nullptr, nullptr},
    {CPptSlideShowTransition::kEffectBlindsHorizontal, "p:blinds", "dir", "horz"},
    {CPptSlideShowTransition::kEffectBlindsVertical, "p:blinds", "dir", "vert"},
    {CPptSlideShowTransition::kEffectCheckerboardAcross, "p:checker", "dir", "horz"},
    {CPptSlideShowTransition::kEffectCheckerboardDown, "p:checker", "dir", "vert"},
    {CPptSlideShowTransition::kEffectDissolve, "p:dissolve", nullptr, nullptr},
    {CPptSlideShowTransition::kEffectFade, "p:fade", "thruBlk", "1"},
    {CPptSlideShowTransition::kEffectFadeSmoothly, "p:fade", nullptr, nullptr},
};

// Tells the effect by exclusion: any element other than the sound action and the extension list
// counts, including effects missing from the table. Those can then be reported as mixed and
// removed when another effect is set.
bool IsEffectElement(pugi::xml_node node)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), "p:sndAc") != 0 &&
           std::strcmp(node.name(), "p:extLst") != 0;
}

// Attribute defaults written by other programs count as absent.
std::string AttributeOr(pugi::xml_node node, const char* name, const char* fallback)
{
    pugi::xml_attribute a = node.attribute(name);
    return a ? a.value() : fallback;
}

} // namespace

// Looks for a plain transition first, then in each alternate content block, preferring the
// fallback to the choices. Alternate content without a transition is passed over, as it may wrap
// something else.
pugi::xml_node CPptSlideShowTransition::Find() const
{
    m_slide->CheckAlive();
    pugi::xml_node sld = m_slide->Doc().child("p:sld");
    if (pugi::xml_node plain = sld.child("p:transition"))
        return plain;
    // Newer writers wrap the transition in alternate content; its fallback
    // holds the markup every reader understands.
    for (pugi::xml_node alt : sld.children("mc:AlternateContent"))
    {
        if (pugi::xml_node t = alt.child("mc:Fallback").child("p:transition"))
            return t;
        for (pugi::xml_node choice : alt.children("mc:Choice"))
            if (pugi::xml_node t = choice.child("p:transition"))
                return t;
    }
    return {};
}

// Returns a transition that is a direct child of p:sld, unwrapping or creating one as needed. A
// new one is empty, so callers must finish with Tidy or a bare element stays behind.
pugi::xml_node CPptSlideShowTransition::Make() const
{
    pugi::xml_node sld = m_slide->Doc().child("p:sld");
    if (pugi::xml_node plain = sld.child("p:transition"))
        return plain;
    // A wrapped transition becomes a plain one holding the fallback's
    // markup, so what we write is what every reader plays.
    pugi::xml_node wrapped;
    // The found transition sits two levels down, inside a fallback or choice, so its grandparent
    // is the block to replace.
    for (pugi::xml_node alt : sld.children("mc:AlternateContent"))
        if (Find().parent().parent() == alt)
            wrapped = alt;
    pugi::xml_node transition;
    if (wrapped)
    {
        // The copy has to come before the removal, because the source node lives inside the
        // wrapper. The choices and their markup go with it.
        transition = sld.insert_copy_before(Find(), wrapped);
        sld.remove_child(wrapped);
        return transition;
    }
    // Schema order: cSld, clrMapOvr, transition, timing, extLst.
    pugi::xml_node after = sld.child("p:clrMapOvr");
    // Without a clrMapOvr the transition goes straight after cSld, which keeps it ahead of timing.
    if (!after)
        after = sld.child("p:cSld");
    return after ? sld.insert_child_after("p:transition", after) : sld.append_child("p:transition");
}

void CPptSlideShowTransition::Tidy(pugi::xml_node transition) const
{
    // A transition that says nothing is left out of the file.
    if (!transition.first_attribute() && !transition.first_child())
        transition.parent().remove_child(transition);
    m_slide->Touch();
}

int CPptSlideShowTransition::GetEntryEffect() const
{
    pugi::xml_node element;
    // The first effect element decides. On a null node the loop has no children to visit, and the
    // result is kEffectNone.
    for (pugi::xml_node child : Find().children())
        if (IsEffectElement(child))
        {
            element = child;
            break;
        }
    if (!element)
        return kEffectNone;
    const std::string name = element.name();
    const std::string black = AttributeOr(element, "thruBlk", "0");
    const bool throughBlack = black == "1" || black == "true";
    // A missing dir reads as horizontal, so a bare p:blinds gives kEffectBlindsHorizontal.
    const bool vertical = AttributeOr(element, "dir", "horz") == "vert";
    if (name == "p:cut")
        return throughBlack ? kEffectCutThroughBlack : kEffectCut;
    if (name == "p:fade")
        return throughBlack ? kEffectFade : kEffectFadeSmoothly;
    if (name == "p:random")
        return kEffectRandom;
    if (name == "p:dissolve")
        return kEffectDissolve;
    if (name == "p:blinds")
        return vertical ? kEffectBlindsVertical : kEffectBlindsHorizontal;
    if (name == "p:checker")
        return vertical ? kEffectCheckerboardDown : kEffectCheckerboardAcross;
    // An effect is present but has no constant here, which differs from having none.
    return kEffectMixed;
}

void CPptSlideShowTransition::SetEntryEffect(int effect) const
{
    const EffectMarkup* markup = nullptr;
    for (const EffectMarkup& e : kEffects)
        if (e.effect == effect)
            markup = &e;
    // kEffectNone has no table entry and passes with markup still null, so the old effect is
    // removed and none is added.
    if (effect != kEffectNone && !markup)
        throw CPptError("SlideShowTransition.EntryEffect: unsupported effect " +
                        std::to_string(effect));
    pugi::xml_node t = Make();
    for (pugi::xml_node child = t.first_child(); child;)
    {
        // The next sibling is taken first, because removing the child ends its links.
        pugi::xml_node next = child.next_sibling();
        if (IsEffectElement(child))
            t.remove_child(child);
        child = next;
    }
    if (markup)
    {
        // Prepending puts the effect ahead of a sound action or extension list that was kept.
        pugi::xml_node element = t.prepend_child(markup->element);
        if (markup->attribute)
            element.append_attribute(markup->attribute) = markup->value;
    }
    Tidy(t);
}

int CPptSlideShowTransition::GetAdvanceOnClick() const
{
    // Clicking is on unless the attribute says "0", so a slide without a transition gives -1.
    return AttributeOr(Find(), "advClick", "1") == "0" ? 0 : -1;
}

void CPptSlideShowTransition::SetAdvanceOnClick(int onClick) const
{
    pugi::xml_node t = Make();
    t.remove_attribute("advClick");
    // Only "off" is written; "on" is the default, and leaving it out lets Tidy drop an otherwise
    // empty transition.
    if (onClick == 0)
        t.append_attribute("advClick") = "0";
    Tidy(t);
}

// The presence of advTm is the switch, whatever its value, so a time of 0 still counts as on.
int CPptSlideShowTransition::GetAdvanceOnTime() const
{
    return Find().attribute("advTm") ? -1 : 0;
}

void CPptSlideShowTransition::SetAdvanceOnTime(int onTime) const
{
    pugi::xml_node t = Make();
    // Switching off discards the stored time. Switching on keeps an existing time and otherwise
    // starts at 0.
    if (onTime == 0)
        t.remove_attribute("advTm");
    else if (!t.attribute("advTm"))
        t.append_attribute("advTm") = "0";
    Tidy(t);
}

double CPptSlideShowTransition::GetAdvanceTime() const
{
    // The attribute holds milliseconds: "1500" gives 1.5. A missing one reads as empty text and
    // gives 0.
    return std::strtol(Find().attribute("advTm").value(), nullptr, 10) / 1000.0;
}

void CPptSlideShowTransition::SetAdvanceTime(double seconds) const
{
    // The limit is one day. NaN needs the isfinite test, as it would pass both comparisons.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 86400)
        throw CPptError("SlideShowTransition.AdvanceTime: out of range");
    pugi::xml_node t = Make();
    pugi::xml_attribute a = t.attribute("advTm");
    if (!a)
        a = t.append_attribute("advTm");
    // Rounded to whole milliseconds, so 2.5 is stored as "2500". Writing the attribute also turns
    // advance on time on, even for 0 seconds.
    a = std::to_string(std::lround(seconds * 1000)).c_str();
    Tidy(t);
}

int CPptSlideShowTransition::GetSoundType() const
{
    pugi::xml_node sound = Find().child("p:sndAc");
    if (sound.child("p:stSnd"))
        return 2;
    if (sound.child("p:endSnd"))
        return 1;
    return 0;
}

void CPptSlideShowTransition::SetSoundType(int type) const
{
    // Type 2 can be read back but not set here, since a starting sound needs a file.
    if (type == 2)
        throw CPptError("SoundEffect.Type: a sound file is set with ImportFromFile");
    if (type != 0 && type != 1)
        throw CPptError("SoundEffect.Type: unsupported type " + std::to_string(type));
    pugi::xml_node t = Make();
    // Any earlier sound action goes first, so type 0 ends with none and type 1 does not add a
    // second.
    t.remove_child("p:sndAc");
    if (type == 1)
    {
        // The sound action follows the effect element.
        pugi::xml_node sound = t.child("p:extLst")
                                   ? t.insert_child_before("p:sndAc", t.child("p:extLst"))
                                   : t.append_child("p:sndAc");
        sound.append_child("p:endSnd");
    }
    Tidy(t);
}

CPptSoundEffect CPptSlideShowTransition::GetSoundEffect() const
{
    // The sound object is built from this transition object, not from the XML node.
    return CPptSoundEffect(*this);
}
