#pragma once

class CPptPresentation;

// Brings a quiz presentation into the form the question reader and the run
// window read before an activity runs: every slide gets its hidden property
// boxes (values of the older slide tags copied in) and loses its transition.
// Changes are made to the open presentation; nothing is saved. Engine errors
// (CPptError) reach the caller.
class CSlidePreparation
{
public:
    static void PrepareQuizSlides(CPptPresentation& presentation);
    // Ends every slide show the presentation engine is showing.
    static void EndRunningSlideShows();
};
