#include "ui/CNativeWindowWatch.h"

#include <wx/window.h>

#include <dlfcn.h>

namespace
{

// The toolkit's signal calls, found in the process at run time: the
// program links the toolkit only through wx and builds without its headers.
using ConnectFn = unsigned long (*)(void* instance, const char* signal, void (*handler)(),
                                    void* data, void* destroyData, int flags);
using DisconnectFn = void (*)(void* instance, unsigned long handler);

template <typename Fn> Fn Find(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

} // namespace

CNativeWindowWatch::CNativeWindowWatch(wxWindow& window, std::function<void()> onGone)
    : m_widget(window.GetHandle()), m_onGone(std::move(onGone))
{
    static const ConnectFn connect = Find<ConnectFn>("g_signal_connect_data");
    if (m_widget && connect)
        m_handler = connect(m_widget, "unrealize", reinterpret_cast<void (*)()>(&OnUnrealize), this,
                            nullptr, 0);
}

CNativeWindowWatch::~CNativeWindowWatch()
{
    static const DisconnectFn disconnect = Find<DisconnectFn>("g_signal_handler_disconnect");
    if (m_handler && disconnect)
        disconnect(m_widget, m_handler);
}

void CNativeWindowWatch::OnUnrealize(void*, void* self)
{
    auto* watch = static_cast<CNativeWindowWatch*>(self);
    // Once gone, the widget cannot be disconnected from any more.
    watch->m_handler = 0;
    if (watch->m_onGone)
        watch->m_onGone();
}
