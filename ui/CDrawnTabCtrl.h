#pragma once

// Common ground of the program's tab controls, which draw their own tabs: the
// tab items, their geometry, the selection and its event. A derived class
// paints. Pages may be attached: the control then shows the selected one in
// its page area; otherwise the owner shows its pages on wxEVT_TAB_SELCHANGE.

#include <wx/control.h>

#include <vector>

class wxImageList;

// Sent when the user selects another tab; GetInt() is the new tab.
wxDECLARE_EVENT(wxEVT_TAB_SELCHANGE, wxCommandEvent);

class CDrawnTabCtrl : public wxControl
{
public:
    CDrawnTabCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    int InsertItem(int index, const wxString& text, int image = -1);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    wxString GetItemText(int index) const;
    int GetItemImage(int index) const;

    int GetCurSel() const { return m_selected; }
    // Selects without sending the event (as a program call); returns the
    // previous selection, or -1 for an index out of range.
    int SetCurSel(int index);

    // Not owned: the owner keeps the list alive.
    void SetImageList(wxImageList* images);
    wxImageList* GetImageList() const { return m_images; }
    void SetMinTabWidth(int width);
    void SetPadding(const wxSize& padding);

    wxRect GetItemRect(int index) const;
    int HitTest(const wxPoint& point) const;
    int GetTabRowHeight() const;
    // The area below the tabs where pages go.
    wxRect GetPageRect() const;

    // Shows `page` in the page area while tab `index` is selected.
    void AttachPage(int index, wxWindow* page);

protected:
    virtual void PaintControl(wxDC& dc) = 0;
    wxSize DoGetBestSize() const override;

private:
    struct Item
    {
        wxString text;
        int image = -1;
        wxWindow* page = nullptr;
    };

    int TabWidth(const Item& item) const;
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void LayoutPages();

    std::vector<Item> m_items;
    int m_selected = -1;
    wxImageList* m_images = nullptr;
    int m_minTabWidth = 0;
    wxSize m_padding{6, 3};
};
