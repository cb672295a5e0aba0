#pragma once

#include "office/package/COpcPackage.h"
#include "office/pptx/CPptSlides.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CPptApplication;
class CPptDocumentWindow;
class CPptSlide;
class CPptSlideShowSettings;

// One open presentation: its package, its slides in order, its file and
// whether it changed since it was last saved. A closed presentation keeps its
// handle alive, but every call on it raises CPptError.
class CPptPresentation : public std::enable_shared_from_this<CPptPresentation>
{
public:
    CPptSlides GetSlides();
    // File name with extension ("Presentation1" for one never saved).
    std::string GetName() const;
    // Folder without a trailing separator; empty for one never saved.
    std::string GetPath() const;
    // Full path; the name alone for one never saved.
    std::string GetFullName() const;
    // -1 when nothing changed since the last save, else 0.
    int GetSaved() const;
    void SetSaved(int saved);
    // -1 when opened read-only (Save is refused), else 0.
    int GetReadOnly() const;
    void Save();
    // fileFormat and embedFonts are accepted as the callers pass them; a
    // name ending in ".potx" is written as a template.
    void SaveAs(const std::string& fileName, int fileFormat = 11, int embedFonts = -2);
    void Close();
    // Whether another program wrote the file since this presentation last
    // read or wrote it; false for one without a file.
    bool FileChangedOutside() const;
    // The file as it is now counts as this presentation's own (the teacher
    // chose to keep the slides shown over the other program's).
    void AcceptFileAsIs();
    // Reads the slides again from the file, dropping every change since the
    // last save; the presentation and its window stay. Slides taken from it
    // before are stale afterwards. A file that cannot be read raises
    // CPptError and changes nothing.
    void Revert();
    std::shared_ptr<CPptSlideShowSettings> GetSlideShowSettings();
    std::shared_ptr<CPptApplication> GetApplication() const;
    bool IsClosed() const { return m_closed; }
    bool HasWindow() const { return m_window != nullptr; }
    std::shared_ptr<CPptDocumentWindow> GetWindow() const { return m_window; }
    double GetSlideWidth();
    double GetSlideHeight();

    // Engine-internal from here on.
    static std::shared_ptr<CPptPresentation> Create(const std::shared_ptr<CPptApplication>& app,
                                                    COpcPackage package);
    void CheckOpen() const;
    void Touch()
    {
        m_saved = false;
        ++m_revision;
    }
    // Counts changes, so laid-out text can be kept until the next one.
    unsigned long long Revision() const { return m_revision; }
    COpcPackage& Package() { return m_package; }
    const std::string& MainPart() const { return m_mainPart; }
    std::vector<std::shared_ptr<CPptSlide>>& SlideList() { return m_slides; }
    int IndexOf(const CPptSlide* slide) const;
    void SetFile(const std::filesystem::path& path, bool readOnly);
    void MakeUntitled(int number);
    void MakeWindow();
    // Slide operations behind CPptSlides.
    std::shared_ptr<CPptSlide> AddSlide(int index, int layout);
    int InsertSlidesFrom(const std::filesystem::path& file, int index, int first, int last);
    void DeleteSlide(const std::shared_ptr<CPptSlide>& slide);
    void MoveSlide(const std::shared_ptr<CPptSlide>& slide, int toPos);
    std::string UniqueSlideName() const;
    bool SlideNameUsed(const std::string& name, const CPptSlide* except) const;
    // The layout parts of the first master, in master order.
    std::vector<std::string> LayoutParts();
    std::string MasterPart();
    // Copies one slide of another package in after position `after` (0 =
    // first); returns the new slide.
    std::shared_ptr<CPptSlide> CopySlide(COpcPackage& source, const std::string& sourcePart,
                                         const std::string& sourceName, int after);

private:
    CPptPresentation() = default;
    void Load();
    pugi::xml_node SlideIdList();
    std::shared_ptr<CPptSlide> RegisterSlide(const std::string& part, int after);
    std::string LayoutFor(int layout);
    // Drops media no relationship uses, after pointing the users of
    // identical copies at one of them.
    void RemoveUnusedMedia();
    void WriteTo(const std::filesystem::path& path);

    std::weak_ptr<CPptApplication> m_app;
    COpcPackage m_package;
    // The file slides were last inserted from, read once: an import inserts
    // one slide at a time from the same model. It is read again when the
    // file's time or size changes.
    struct InsertSource
    {
        std::filesystem::path file;
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        COpcPackage package;
    };
    std::unique_ptr<InsertSource> m_insertSource;
    std::string m_mainPart;
    std::vector<std::shared_ptr<CPptSlide>> m_slides;
    std::shared_ptr<CPptDocumentWindow> m_window;
    std::shared_ptr<CPptSlideShowSettings> m_showSettings;
    std::filesystem::path m_file;
    std::filesystem::file_time_type m_fileTime{};
    std::string m_untitledName;
    unsigned long long m_revision = 0;
    // Where the search for a free "SlideN" starts (see UniqueSlideName).
    mutable int m_nextSlideName = 1;
    bool m_readOnly = false;
    bool m_saved = true;
    bool m_closed = false;
    bool m_closing = false;
};
