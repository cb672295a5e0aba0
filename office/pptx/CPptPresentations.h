#pragma once

#include <memory>
#include <string>

class CPptApplication;
class CPptPresentation;

// The open presentations of the application, in opening order.
class CPptPresentations
{
public:
    explicit CPptPresentations(std::shared_ptr<CPptApplication> app) : m_app(std::move(app)) {}

    int GetCount() const;
    // 1-based; raises CPptError outside 1..Count.
    std::shared_ptr<CPptPresentation> Item(int index) const;
    // By name or full name, without regard to case.
    std::shared_ptr<CPptPresentation> Item(const std::string& name) const;
    // Opens a file. readOnly: Save is refused; untitled: a copy without a
    // file name; withWindow: it gets a document window and becomes active.
    std::shared_ptr<CPptPresentation> Open(const std::string& fileName, int readOnly = 0,
                                           int untitled = 0, int withWindow = -1) const;
    // A new, empty presentation; fires NewPresentation before it returns.
    std::shared_ptr<CPptPresentation> Add(int withWindow = -1) const;

private:
    std::shared_ptr<CPptApplication> m_app;
};
