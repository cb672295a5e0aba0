#pragma once

// The "Settings" tab page of the main window: a bar of six buttons, each
// opening one tool dialog modally (audio, remote ID or channel, hardware
// test, data management, login setup, system information). The host
// settings and the data management sit behind the administrator gate; the
// main window shows a padlock on those two while nobody is logged in.

#include "ui/CGatedToolBar.h"
#include "ui/CSystemSetupRules.h"

class CFormsButton;
class CAppMessageEvent;

class CSystemSetupBar : public CGatedToolBar
{
public:
    static constexpr int IDD = 198;

    // Builds the page and runs the opening steps (tool tips, host label).
    explicit CSystemSetupBar(wxWindow* parent);

    // Relabels the host-settings button for theApp's host model; also bound
    // to WM_HOST_CHANGED.
    void OnHostChanged();

    void OnClickAudio();
    void OnClickChannel();
    void OnClickHardware();
    void OnClickDatabase();
    void OnClickLoginSet();
    void OnClickSystemInfo();

    // Runs the handler of the button an add-in command presses (41 to 46);
    // false for any other code. The add-in's own administrator gate runs
    // before this.
    bool PressAddinButton(int code);

    // While an administrator is logged in, gives the host-settings and data
    // management buttons back the pictures they had when the page opened.
    void RestoreAdminPictures();

    CFormsButton* GetButton(int id) const;
    CFormsButton* GetChannelButton() const { return m_pChannelButton; }
    CFormsButton* GetDatabaseButton() const { return m_pDatabaseButton; }
    int GetHostCode() const { return m_hostCode; }
    bool IsAdminLoggedIn() const { return m_bAdminLoggedIn; }

protected:
    // Shows `tool`'s dialog modally and destroys it afterwards.
    virtual void OpenTool(SetupTool tool);

private:
    void BuildControls();
    void OnButton(wxCommandEvent& event);
    void OnHostChangedMessage(CAppMessageEvent& event);
    bool AdminGate();
    void RunTool(SetupTool tool);

    CFormsButton* m_pChannelButton = nullptr;
    CFormsButton* m_pDatabaseButton = nullptr;
    int m_hostCode = CSystemSetupRules::kInitialHostCode;
    bool m_bAdminLoggedIn = false;
};
