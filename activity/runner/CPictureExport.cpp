/*
 * Builds a presentation from the captured pictures by opening the blank file, emptying it, adding
 * one slide per picture and saving it under the target name. The template and the target are
 * checked before anything is opened, and each has its own result. A picture that fails costs only
 * its own slide, while an engine error anywhere else ends the export with Failed and its text in
 * `error`.
 */
#include "activity/runner/CPictureExport.h"

#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CPptTextFrame.h"
#include "office/pptx/CPptTextRange.h"

#include <filesystem>

namespace
{
constexpr int kBlankLayout = 12;
// Edges, not sizes: the picture is 650 - 50 = 600 wide and 320 - 80 = 240 high, whatever its own
// proportions.
constexpr double kLeft = 50, kTop = 80, kRight = 650, kBottom = 320;
} // namespace

std::string CPictureExport::PicturePath(const std::string& captureDir, int number)
{
    return (std::filesystem::path(captureDir) / ("pic_" + std::to_string(number) + ".bmp"))
        .string();
}

CPictureExport::Result CPictureExport::Export(const std::string& blankFile,
                                              const std::string& target,
                                              const std::string& captureDir, int count,
                                              std::string& error)
{
    std::error_code ec;
    // The error_code overload reports a bad path as false where the other one would throw.
    if (!std::filesystem::is_regular_file(blankFile, ec))
        return Result::NoTemplate;
    auto app = CPptApplication::Connect();
    if (app->IsFileHeld(target))
        return Result::InUse;
    std::shared_ptr<CPptPresentation> deck;
    try
    {
        deck = app->GetPresentations().Open(blankFile, 0, -1, 0);
        CPptSlides slides = deck->GetSlides();
        // Deleting from the last slide down keeps the remaining indexes valid, since each deletion
        // renumbers the slides after it.
        for (int i = slides.GetCount(); i >= 1; --i)
            slides.Item(i)->Delete();
        // Each slide goes in at the front, which does no harm because they are all blank at this
        // point; the numbering matters only from the next loop on.
        for (int i = 0; i < count; ++i)
            slides.Add(1, kBlankLayout);
        for (int i = 1; i <= count; ++i)
        {
            CPptShapes shapes = slides.Item(i)->GetShapes();
            // This inner try keeps one unreadable picture from reaching the outer handler and
            // ending the whole export.
            try
            {
                shapes.AddPicture(PicturePath(captureDir, i), 0, -1, kLeft, kTop, kRight - kLeft,
                                  kBottom - kTop);
            }
            catch (const CPptError&)
            {
                // Keep the slide, so the slide numbers stay the question numbers.
                auto box = shapes.AddTextbox(1, kLeft, kTop, kRight - kLeft, kBottom - kTop);
                box->GetTextFrame().GetTextRange().SetText("Picture " + std::to_string(i) +
                                                           " is missing.");
            }
        }
        deck->SaveAs(target);
        deck->Close();
        return Result::Done;
    }
    catch (const CPptError& e)
    {
        error = e.what();
        // deck is still null when Open itself threw, and already closed when the error came after
        // Close.
        if (deck && !deck->IsClosed())
            deck->Close();
        return Result::Failed;
    }
}
