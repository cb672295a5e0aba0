#pragma once

// Notices the toolkit's own window of a wx window being torn down by
// someone else (another program destroying it on the display), which the
// toolkit reports to no wx handler. Watching stops with the object.

#include <functional>

class wxWindow;

class CNativeWindowWatch
{
public:
    CNativeWindowWatch(wxWindow& window, std::function<void()> onGone);
    ~CNativeWindowWatch();
    CNativeWindowWatch(const CNativeWindowWatch&) = delete;
    CNativeWindowWatch& operator=(const CNativeWindowWatch&) = delete;

    bool IsWatching() const { return m_handler != 0; }

private:
    static void OnUnrealize(void* widget, void* self);

    void* m_widget = nullptr;
    unsigned long m_handler = 0;
    std::function<void()> m_onGone;
};
