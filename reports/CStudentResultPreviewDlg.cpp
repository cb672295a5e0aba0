/*
 * Sets up the preview list for one student by giving the shared preview dialog a by-student model
 * and the eight columns with their widths.
 */
#include "reports/CStudentResultPreviewDlg.h"

#include "app/CResponseApp.h"

// The base takes over the new model. theApp's database pointer is dereferenced for it, so the
// database must exist before this dialog is created.
CStudentResultPreviewDlg::CStudentResultPreviewDlg(wxWindow* parent, std::vector<int> actNos,
                                                   const std::string& studentId)
    : CResultPreviewDlg(IDD, IDC_LIST, parent,
                        std::make_unique<CResultPreviewModel>(*theApp.GetDatabase(),
                                                              CResultPreviewModel::kByStudent,
                                                              std::move(actNos), studentId),
                        {{"No", 40},
                         {"Student ID", 120},
                         {"Student Name", 120},
                         {"Test Title", 150},
                         {"Test No", 60},
                         {"Answer Time", 100},
                         {"Answer", 65},
                         {"Points", 60}})
{
}
