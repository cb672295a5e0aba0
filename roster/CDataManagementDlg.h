#pragma once

#include "ui/CIconDialog.h"

#include <string>

// "Data Management": backs up the database file, restores it from a backup
// and purges stored records. Opened for a logged-in administrator only.
class CDataManagementDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 270,
        IDC_BACKUP = 1362,
        IDC_RECOVER = 1363,
        IDC_PURGE_ACTIVITY = 1364,
        IDC_PURGE_ALL = 1365,
        IDC_OK = 1348,
    };
    static constexpr const char* kCaption = "Data Management";

    explicit CDataManagementDlg(wxWindow* parent = nullptr);

    void OnClickBackup();
    void OnClickRecover();
    void OnClickPurgeActivityRecords();
    void OnClickPurgeAllRecords();

    // The pause that lets the "Process..." title show; tests shorten it.
    int m_processPauseMs = 500;

private:
    void RunPurge(unsigned backupQuestion, unsigned confirmQuestion, unsigned doneMessage,
                  bool all);
    std::string DatabasePath() const;
};
