#include "launcher/CheckVisibleTimerWin.h"

#include "launcher/LauncherApp.h"
#include "launcher/LauncherWin.h"
#include "launcher/LauncherWinArr.h"
#include "shared/GlobalModule.h"
#include "store/PrefClass.h"

CheckVisibleTimerWin::CheckVisibleTimerWin(LauncherApp& context) : m_context(context) {
    EventCheckTimer.setInterval(100);
    EventCheckTimer.setSingleShot(false);
    connect(&EventCheckTimer, &QTimer::timeout, this,
            &CheckVisibleTimerWin::EventCheckTimer_Action);
}

void CheckVisibleTimerWin::Show() {
    m_shown = true;
    EventCheckTimer.start();
    // A change of the held keys is acted on at once; the tick stays as the upper bound.
    disconnect(m_keysChanged);
    m_keysChanged = connect(&m_context.desktop(), &Desktop::modifiersChanged, this,
                            &CheckVisibleTimerWin::EventCheckTimer_Action);
}

void CheckVisibleTimerWin::Stop() {
    m_shown = false;
    EventCheckTimer.stop();
    disconnect(m_keysChanged);
}

void CheckVisibleTimerWin::EventCheckTimer_Action() {
    OpenShowLauncherWinMethod(KeystrokCheckMethod() ? ShowHide::Show : ShowHide::Hide);
    if (m_shown)
        RestOrTick();
}

void CheckVisibleTimerWin::RestOrTick() {
    Desktop& desktop = m_context.desktop();
    // With nothing held every tick would only hide what is already hidden.
    if (desktop.modifierChangesAnnounced() && desktop.modifiers() == HeldModifiers{})
        EventCheckTimer.stop();
    else if (!EventCheckTimer.isActive())
        EventCheckTimer.start();
}

void CheckVisibleTimerWin::LauncherWinShown() {
    // Shown while resting (a window just saved, a new one): it goes at the next tick.
    if (m_shown && !EventCheckTimer.isActive())
        EventCheckTimer.start();
}

bool CheckVisibleTimerWin::ActivationMatches(const PrefClass& pref, const HeldModifiers& held) {
    const HeldModifiers wanted{pref.CommandKeyValue, pref.OptionKeyValue, pref.ControlKeyValue,
                               pref.ShiftKeyValue};
    if (!wanted.command && !wanted.option && !wanted.control && !wanted.shift)
        return false;
    return wanted == held;
}

bool CheckVisibleTimerWin::KeystrokCheckMethod() {
    const PrefClass* pref = m_context.MyPref.get();
    if (!pref)
        return false;
    // With no flag set nothing can match: the keys are not even read.
    if (!pref->CommandKeyValue && !pref->OptionKeyValue && !pref->ControlKeyValue &&
        !pref->ShiftKeyValue)
        return false;
    return ActivationMatches(*pref, m_context.desktop().modifiers());
}

void CheckVisibleTimerWin::OpenShowLauncherWinMethod(const QString& s) {
    auto& windows = m_context.LauncherWinArr;
    const bool show = s == ShowHide::Show;
    if (!show && s != ShowHide::Hide)
        return;
    // Last to first. Showing a shown window or hiding a hidden one does nothing at all.
    if (show) {
        // Shown together: the windows on the screen at once, not one after another.
        std::vector<ImageWindow*> shown;
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            shown.push_back(it->get());
        ImageWindow::ShowTogether(m_context.windowSystem(), shown);
        return;
    }
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->setVisible(false);
}
