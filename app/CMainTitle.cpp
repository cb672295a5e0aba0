#include "app/CMainTitle.h"

#include "app/CQuizSession.h"
#include "host/CHostSelection.h"

const char* const CMainTitle::SEARCHING = CHostSelection::SEARCHING_TITLE;

namespace
{

constexpr char kClassMarker[] = " Class: ";

} // namespace

std::string CMainTitle::ForHost(int hostType)
{
    return CHostSelection::TitleFor(hostType);
}

std::string CMainTitle::WithClass(const std::string& title, const std::string& className)
{
    // The model part never holds the marker, so its first occurrence starts
    // the class part whatever the class name holds (")" or the marker too).
    const auto marker = title.find(kClassMarker);
    if (marker != std::string::npos)
        return title.substr(0, marker) + kClassMarker + className;
    // No class part yet: it follows the model part, which ends at ")". A
    // title without ")" keeps nothing of itself.
    const auto close = title.rfind(')');
    const std::string head =
        close == std::string::npos ? std::string() : title.substr(0, close + 1);
    return head + kClassMarker + className;
}

CMainTitle::ClassUpdate CMainTitle::ForClass(const std::string& title, int activeStudents,
                                             const std::string& className, int programState)
{
    ClassUpdate update;
    if (activeStudents != 0)
    {
        update.apply = true;
        update.buttonColor = kStateOnColor;
        update.title = WithClass(title, className);
        return update;
    }
    // While "Select A System", the login or the splash picture is up, the
    // dialog in front owns the title.
    if (programState == CQuizSession::STATE_SELECT_SYSTEM ||
        programState == CQuizSession::STATE_LOGIN || programState == CQuizSession::STATE_SPLASH)
        return update;
    update.apply = true;
    update.buttonColor = kDialogBackColor;
    update.title = WithClass(title, "");
    return update;
}
