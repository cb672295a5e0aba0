#pragma once

class wxDialog;
class wxWindow;

// The modal runs open now (a dialog's ShowModal, a window's own loop, a
// message box, a file dialog), innermost last. The toolkit reports each one
// here, whoever opened it. Each run marks the session busy for its whole
// life, so the add-in's gate drops a command that arrives while it is up;
// and the window beneath a run (the one it was opened over) is not
// destroyed while the run is open.
class CModalRuns
{
public:
    static wxDialog* Innermost();
    // True when `window` is beneath a run that is still open: the window
    // asked to be destroyed stays until that run has ended and is then
    // destroyed. Its Destroy asks this first.
    static bool PutOffDestroy(wxWindow& window);
};
