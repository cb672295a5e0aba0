/*
 * Reads and sets a shape's text layout through the a:bodyPr element of its text body. Getters ask
 * for the body with TextBody(false), while the setters and GetTextRange pass true because they
 * need one to work on.
 */
#include "office/pptx/CPptTextFrame.h"

#include "office/package/COfficeXml.h"
#include "office/pptx/CPptShape.h"

int CPptTextFrame::GetHasText() const
{
    m_shape->CheckAlive();
    pugi::xml_node body = m_shape->TextBody(false);
    // Looks for a run with at least one character; empty a:t elements do not count as text.
    for (pugi::xpath_node t : body.select_nodes(".//a:t"))
        if (*t.node().child_value())
            return -1;
    return 0;
}

CPptTextRange CPptTextFrame::GetTextRange() const
{
    m_shape->CheckAlive();
    pugi::xml_node body = m_shape->TextBody(true);
    return CPptTextRange(m_shape, body, 0, static_cast<size_t>(-1), true);
}

int CPptTextFrame::GetAutoSize() const
{
    m_shape->CheckAlive();
    // Only a:spAutoFit gives 1; shrinking the text to fit (a:normAutofit) reads as 0.
    return m_shape->TextBody(false).child("a:bodyPr").child("a:spAutoFit") ? 1 : 0;
}

void CPptTextFrame::SetAutoSize(int autoSize) const
{
    m_shape->CheckAlive();
    pugi::xml_node bodyPr = COfficeXml::Child(m_shape->TextBody(true), "a:bodyPr", true);
    // The format allows one fit element, so whichever is there goes before the new one is added.
    for (const char* fit : {"a:noAutofit", "a:normAutofit", "a:spAutoFit"})
        bodyPr.remove_child(fit);
    // The fit element comes before 3-D settings and extensions.
    pugi::xml_node before = bodyPr.child("a:scene3d");
    if (!before)
        before = bodyPr.child("a:sp3d");
    if (!before)
        before = bodyPr.child("a:flatTx");
    if (!before)
        before = bodyPr.child("a:extLst");
    const char* fit = autoSize ? "a:spAutoFit" : "a:noAutofit";
    if (before)
        bodyPr.insert_child_before(fit, before);
    else
        bodyPr.append_child(fit);
    m_shape->Touch();
}

int CPptTextFrame::GetWordWrap() const
{
    m_shape->CheckAlive();
    // A missing wrap attribute counts as wrapping, which is the format's default; only "none"
    // switches it off.
    return std::string(m_shape->TextBody(false).child("a:bodyPr").attribute("wrap").value()) ==
                   "none"
               ? 0
               : -1;
}

void CPptTextFrame::SetWordWrap(int wrap) const
{
    m_shape->CheckAlive();
    pugi::xml_node bodyPr = COfficeXml::Child(m_shape->TextBody(true), "a:bodyPr", true);
    if (!bodyPr.attribute("wrap"))
        bodyPr.append_attribute("wrap");
    bodyPr.attribute("wrap").set_value(wrap ? "square" : "none");
    m_shape->Touch();
}
