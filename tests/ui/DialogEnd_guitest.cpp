// A dialog whose parent goes while its modal run is up: the run ends and the
// dialog, which its opener still holds, stays whole.
#include "ui/CIconDialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

namespace
{

// A dialog that runs its own loop, as the run window does.
class COwnLoopDialog : public CIconDialog
{
public:
    explicit COwnLoopDialog(wxWindow* parent) : CIconDialog(100, parent, "Own loop")
    {
        LockOnlyDuringModal({});
    }
};

} // namespace

TEST(DialogEnd, ParentDestroyedUnderTheModalRunEndsItAndLeavesTheDialog)
{
    struct Case
    {
        bool ownLoop;
        bool deleteAtOnce; // delete, or Destroy() that deletes at idle time
    };
    for (Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}})
    {
        SCOPED_TRACE(testing::Message()
                     << "own loop " << c.ownLoop << ", at once " << c.deleteAtOnce);
        auto* parent = new wxFrame(nullptr, wxID_ANY, "Parent");
        parent->Show();
        std::unique_ptr<CIconDialog> dialog =
            c.ownLoop ? std::make_unique<COwnLoopDialog>(parent)
                      : std::make_unique<CIconDialog>(100, parent, "Child");
        dialog->CallAfter(
            [parent, c]
            {
                if (c.deleteAtOnce)
                    delete parent;
                else
                    parent->Destroy();
            });
        EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
        EXPECT_EQ(dialog->GetParent(), nullptr);
        EXPECT_FALSE(dialog->IsModal());
        dialog.reset();
        wxTheApp->ProcessIdle();
    }
}
