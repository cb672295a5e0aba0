/*
 * Sets up the common preview dialog with a by-class model and the six columns of its list.
 */
#include "reports/CClassResultPreviewDlg.h"

#include "app/CResponseApp.h"

// The model takes over the activity numbers and works on the application's database, which must
// exist by now because the pointer is dereferenced.
CClassResultPreviewDlg::CClassResultPreviewDlg(wxWindow* parent, std::vector<int> actNos)
    : CResultPreviewDlg(IDD, IDC_LIST, parent,
                        std::make_unique<CResultPreviewModel>(*theApp.GetDatabase(),
                                                              CResultPreviewModel::kByClass,
                                                              std::move(actNos)),
                        {{"No", 40},
                         {"Class Name", 150},
                         {"Test Title", 150},
                         {"Student ID", 90},
                         {"Student Name", 100},
                         {"Points", 60}})
{
}
