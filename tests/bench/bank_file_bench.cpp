// Imports each question bank named on the command line as the program does:
// loaded, built into a presentation with the question template, saved, and
// the saved file opened again. Prints, for each, what came of it and how
// long it took; run it under /usr/bin/time -v for the peak memory.
//     bank_file_bench bank.xml [more.xml ...]
#include "authoring/CShippedPresentations.h"
#include "import/CPaperBuilder.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptSlides.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    using Clock = std::chrono::steady_clock;
    testing_support::TempDir dir;
    testing_support::ScriptedUi::Guard ui;
    const std::filesystem::path templ = dir / "Morva_model2.potx";
    CShippedPresentations::WriteOptionLayouts(templ);
    CPptAppDriver app;
    app.Connect();
    for (int i = 1; i < argc; ++i)
    {
        const auto start = Clock::now();
        std::string outcome;
        CPaperBuilder builder;
        builder.SetPresentation(app);
        if (!builder.LoadPaper(argv[i]))
            outcome = "not read";
        else if (builder.BuildPresentation(dir.Path().string(), templ.string()) != 0)
            outcome = "build failed";
        else
        {
            try
            {
                auto pres = app->GetActivePresentation();
                pres->SaveAs((dir / "bank.pptx").string());
                pres->Close();
                auto again = app->GetPresentations().Open((dir / "bank.pptx").string(), 0, 0, 0);
                outcome = "built, saved and reopened, " +
                          std::to_string(again->GetSlides().GetCount()) + " slides";
                again->Close();
            }
            catch (const CPptError& e)
            {
                outcome = std::string("save or reopen failed: ") + e.what();
            }
        }
        for (const auto& shown : ui->shown)
            outcome += "; told \"" + shown.text + "\"";
        ui->shown.clear();
        std::printf("%s: %s in %.2f s\n", argv[i], outcome.c_str(),
                    std::chrono::duration<double>(Clock::now() - start).count());
    }
    app->Quit();
    return 0;
}
