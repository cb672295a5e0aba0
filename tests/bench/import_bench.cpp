// Imports a question bank of 200 questions, every one with a picture in its
// text or in its options, and prints how long reading and building took;
// then prints how long counting and walking the lines of one text run of
// 50,000 characters takes. The processor time of the import is printed too:
// on a busy machine it moves less than the time on the clock.
#include "app/HeapPolicy.h"
#include "authoring/CShippedPresentations.h"
#include "import/CPaperBuilder.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"
#include "tests/import/BankXml.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

// Writes a generated question bank and a template into a temporary directory, then times a paper
// builder loading the bank and building slides from it in the connected presentation application.
// The resulting active presentation is saved, and it also hosts the second measurement, a text box
// holding one very long run whose lines are counted and fetched one at a time. The bank and
// template have to exist before the clocks start, and the builder is given the application before
// it loads or builds.
int main(int, char** argv)
{
    UseHugePagesForHeap(argv); // as the program starts
    KeepFreedMemoryForReuse();
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b)
    { return std::chrono::duration<double, std::milli>(b - a).count(); };
    using namespace bank_test;
    testing_support::TempDir dir;
    testing_support::ScriptedUi::Guard ui;
    constexpr int kQuestions = 200;

    std::string body;
    for (int i = 0; i < kQuestions; ++i)
    {
        // Questions vary by index: all 200 have a picture in the text, 67 (i % 3 == 0) have one in
        // the first option too, and 20 (i % 10 == 0) end with a table. When i % 3 is 2 the choices
        // stay as Question sets them.
        Question q;
        q.text = "<p>Question " + std::to_string(i) + " about the picture</p>" +
                 Picture(120 + i % 50, 90, 120);
        if (i % 3 == 0)
            q.choices = {"<p>" + PictureData(64, 40) + "</p>", "two", "three", "four"};
        else if (i % 3 == 1)
            q.choices = {"one", "two"};
        if (i % 10 == 0)
            q.text += "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>";
        body += QuestionXml(q);
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadPaper reads it.
    std::ofstream(dir / "bank.xml") << Bank(body);
    const std::filesystem::path templ = dir / "Morva_model2.potx";
    CShippedPresentations::WriteOptionLayouts(templ);
    CPptAppDriver app;
    app.Connect();

    // Counts the processor time of all the process's threads, so it can exceed the clock time when
    // work runs in parallel.
    auto cpuMs = []
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    const double cpuStart = cpuMs();
    const auto start = Clock::now();
    CPaperBuilder builder;
    builder.SetPresentation(app);
    if (!builder.LoadPaper((dir / "bank.xml").string()))
        return 1;
    const auto loaded = Clock::now();
    // The result is only printed; a failed build does not stop the run here.
    int result = builder.BuildPresentation(dir.Path().string(), templ.string());
    const auto built = Clock::now();
    const double cpuBuilt = cpuMs();
    auto pres = app->GetActivePresentation();
    pres->SaveAs((dir / "bank.pptx").string());
    const auto saved = Clock::now();
    // The total runs from start to built, as does the processor time; saving is reported apart and
    // not included in either.
    std::printf("import of %d questions with pictures: load %.1f ms, build %.1f ms (result %d, "
                "%d slides), save %.1f ms; total %.1f ms (target under 200 ms), processor "
                "%.1f ms\n",
                kQuestions, ms(start, loaded), ms(loaded, built), result,
                pres->GetSlides().GetCount(), ms(built, saved), ms(start, built),
                cpuBuilt - cpuStart);

    auto slide = pres->GetSlides().Add(pres->GetSlides().GetCount() + 1, 12);
    auto box = slide->GetShapes().AddTextbox(1, 50, 50, 600, 400);
    std::string run;
    // Nine characters are added per pass, so the loop ends at 50,004 and the resize cuts the run
    // to exactly 50,000.
    while (run.size() < 50000)
        run += "abcdefgh ";
    run.resize(50000);
    const auto textStart = Clock::now();
    CPptTextRange text = box->GetTextFrame().GetTextRange();
    text.SetText(run);
    int lines = text.CountLines();
    size_t walked = 0;
    // Lines are numbered from 1. The summed lengths are printed beside the run's size so the two
    // can be compared.
    for (int l = 1; l <= lines; ++l)
        walked += static_cast<size_t>(text.Lines(l).GetLength());
    const auto textEnd = Clock::now();
    std::printf("one run of %zu characters: %d lines counted and walked (%zu characters) in "
                "%.1f ms\n",
                run.size(), lines, walked, ms(textStart, textEnd));
    app->Quit();
    return 0;
}
