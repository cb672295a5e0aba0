/*
 * Looks up, opens and creates presentations on top of the list the application keeps. Open and Add
 * follow one path: build the presentation from a package, give it a file or an untitled name, add
 * it to the list, make its window if wanted, then fire the event, so handlers find it listed and
 * complete.
 */
#include "office/pptx/CPptPresentations.h"

#include "office/package/COfficeXml.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptBlankParts.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"

int CPptPresentations::GetCount() const
{
    m_app->CheckRunning();
    return static_cast<int>(m_app->Presentations().size());
}

std::shared_ptr<CPptPresentation> CPptPresentations::Item(int index) const
{
    m_app->CheckRunning();
    const auto& list = m_app->Presentations();
    if (index < 1 || index > static_cast<int>(list.size()))
        throw CPptError("Presentations.Item: index out of range.");
    return list[index - 1];
}

// The first match in list order wins, on either the short name or the full path.
std::shared_ptr<CPptPresentation> CPptPresentations::Item(const std::string& name) const
{
    m_app->CheckRunning();
    for (const auto& presentation : m_app->Presentations())
        if (EqualNoCase(presentation->GetName(), name) ||
            EqualNoCase(presentation->GetFullName(), name))
            return presentation;
    throw CPptError("Presentations.Item: no presentation named " + name);
}

std::shared_ptr<CPptPresentation> CPptPresentations::Open(const std::string& fileName, int readOnly,
                                                          int untitled, int withWindow) const
{
    m_app->CheckRunning();
    // Loading comes before anything is registered, so a file that raises here leaves the list and
    // the untitled numbering as they were.
    COpcPackage package = COpcPackage::Load(fileName);
    std::shared_ptr<CPptPresentation> presentation =
        CPptPresentation::Create(m_app, std::move(package));
    // An untitled copy has no file to protect, so readOnly has no effect on it.
    if (untitled)
        presentation->MakeUntitled(m_app->NextUntitledNumber());
    else
        presentation->SetFile(fileName, readOnly != 0);
    m_app->AddPresentation(presentation);
    if (withWindow)
        presentation->MakeWindow();
    m_app->FirePresentationOpen(presentation);
    return presentation;
}

std::shared_ptr<CPptPresentation> CPptPresentations::Add(int withWindow) const
{
    m_app->CheckRunning();
    std::shared_ptr<CPptPresentation> presentation =
        CPptPresentation::Create(m_app, COpcPackage::FromParts(CPptBlankParts::Parts()));
    presentation->MakeUntitled(m_app->NextUntitledNumber());
    m_app->AddPresentation(presentation);
    if (withWindow)
        presentation->MakeWindow();
    m_app->FireNewPresentation(presentation);
    return presentation;
}
