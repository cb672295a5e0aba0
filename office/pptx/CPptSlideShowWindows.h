#pragma once

#include <memory>

class CPptApplication;
class CPptSlideShowWindow;

// The running slide shows of the application.
class CPptSlideShowWindows
{
public:
    explicit CPptSlideShowWindows(std::shared_ptr<CPptApplication> app) : m_app(std::move(app)) {}

    int GetCount() const;
    // 1-based; raises CPptError when there is no such show.
    std::shared_ptr<CPptSlideShowWindow> Item(int index) const;

private:
    std::shared_ptr<CPptApplication> m_app;
};
