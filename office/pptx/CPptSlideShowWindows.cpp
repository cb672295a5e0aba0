/*
 * Gives counted, 1-based access to the application's list of running shows, checking before each
 * read that the application still runs; CPptSlideShowView::Exit takes ended shows off that list.
 */
#include "office/pptx/CPptSlideShowWindows.h"

#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"

int CPptSlideShowWindows::GetCount() const
{
    m_app->CheckRunning();
    return static_cast<int>(m_app->ShowWindows().size());
}

std::shared_ptr<CPptSlideShowWindow> CPptSlideShowWindows::Item(int index) const
{
    m_app->CheckRunning();
    auto& list = m_app->ShowWindows();
    if (index < 1 || index > static_cast<int>(list.size()))
        throw CPptError("No slide show is running.");
    return list[index - 1];
}
