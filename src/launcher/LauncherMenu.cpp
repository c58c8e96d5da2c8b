/*
 * Builds a launcher window's contextual menu and carries the chosen entry back to the window.
 * kActions pairs every LauncherAction with its caption, so one table both labels the menu and
 * turns a caption back into an action. ContextualMenuEntries fixes the order, and each toggle
 * offers whichever of View or Hide the current setting calls for; ContextualMenuCaptions and
 * Event_ConstructContextualMenu both walk that same list. A choice, given by caption or by action,
 * ends in Event_ContextualMenuAction(LauncherAction), which calls the window's own methods or
 * emits a signal for the layers above.
 */
#include "launcher/LauncherApp.h"
#include "launcher/LauncherWin.h"
#include "platform/Framework.h"
#include "settings/PrefWin.h"
#include "shared/Captions.h"
#include "shared/GlobalModule.h"
#include "store/LauncherRows.h"

#include <QMenu>

namespace {

// The caption is held by reference, so every entry must name a caption object that lives at least
// as long as kActions, as the named constants do.
struct ActionCaption {
    LauncherAction action;
    const Caption& caption;
};

// English text first, Korean second; the settings that toggle come in View and Hide pairs, each
// with its own caption.
constexpr Caption kViewTitle{"View Title&Menu", "제목&메뉴 아이콘 보기"};
constexpr Caption kHideTitle{"Hide Title&Menu", "제목&메뉴 아이콘 숨기기"};
constexpr Caption kHideName{"Hide Item Name", "아이템 이름 숨기기"};
constexpr Caption kHidePanel{"Hide BackPanel", "투명 배경 화면 숨기기"};
constexpr Caption kNew{"New Launcher Window", "신규 런쳐윈도우 생성"};
constexpr Caption kLaunch{"Launch", "실행하기"};
constexpr Caption kEdit{"Edit Launcher Window", "런쳐윈도우 설정 변경"};
constexpr Caption kPrefs{"Preferences", "환경설정"};
constexpr Caption kWider{"Increase Window Width", "사이즈 늘리기"};
constexpr Caption kNarrower{"Decrease Window Width", "사이즈 줄이기"};
constexpr Caption kClose{"Close", "닫      기"};
// Every action's caption, once: the menu is built from it, and a caption is mapped back to its
// action through it, in either language.
const ActionCaption kActions[] = {
    {LauncherAction::NewWindow, kNew},
    {LauncherAction::AddItem, CommonCaptions::AddNewItem},
    {LauncherAction::Launch, kLaunch},
    {LauncherAction::Reveal, CommonCaptions::RevealInFinder},
    {LauncherAction::ViewTitle, kViewTitle},
    {LauncherAction::ViewName, CommonCaptions::ViewItemName},
    {LauncherAction::ViewPanel, CommonCaptions::ViewBackPanel},
    {LauncherAction::HideTitle, kHideTitle},
    {LauncherAction::HideName, kHideName},
    {LauncherAction::HidePanel, kHidePanel},
    {LauncherAction::RemoveItem, CommonCaptions::RemoveItem},
    {LauncherAction::Edit, kEdit},
    {LauncherAction::Preferences, kPrefs},
    {LauncherAction::Wider, kWider},
    {LauncherAction::Narrower, kNarrower},
    {LauncherAction::Close, kClose},
};

// A linear search of kActions, which holds one row for each of the 16 LauncherAction values, so
// every action finds its caption.
const Caption& captionOf(LauncherAction action) {
    for (const ActionCaption& a : kActions)
        if (a.action == action)
            return a.caption;
    // Reached only by an action with no row in kActions: a new LauncherAction needs a row there
    // too.
    Q_UNREACHABLE();
}

} // namespace

void LauncherWin::EditLauncherWinMethod() {
    Q_EMIT editRequested();
}

void LauncherWin::CloseMethod() {
    Q_EMIT closeRequested();
}

// The list holds 21 entries in both languages, with the same actions and separators.
std::vector<std::optional<LauncherAction>> LauncherWin::ContextualMenuEntries() const {
    using A = LauncherAction;
    // An empty optional stands for a separator.
    const std::optional<A> separator;
    // Each toggle offers the opposite of the current state: with names shown, the menu offers
    // HideName.
    const A title = ViewTitleMenu() ? A::HideTitle : A::ViewTitle;
    const A names = ViewName() ? A::HideName : A::ViewName;
    const A panel = ViewBackPanel() ? A::HidePanel : A::ViewPanel;
    // The two languages order the middle of the menu differently.
    if (GlobalModule::IsKorean(m_context))
        return {A::NewWindow,   separator, A::AddItem,  separator, A::Launch,     A::Reveal,
                separator,      title,     names,       panel,     separator,     A::Edit,
                separator,      A::Wider,  A::Narrower, separator, A::RemoveItem, separator,
                A::Preferences, separator, A::Close};
    // English puts Wider and Narrower straight after the toggles and Edit after RemoveItem; Korean
    // puts Edit before the size actions.
    return {A::NewWindow,  separator, A::AddItem, separator, A::Launch,      A::Reveal,   separator,
            title,         names,     panel,      separator, A::Wider,       A::Narrower, separator,
            A::RemoveItem, separator, A::Edit,    separator, A::Preferences, separator,   A::Close};
}

// The captions follow ContextualMenuEntries index for index; here "&" stays as written, unlike the
// QMenu's labels.
QStringList LauncherWin::ContextualMenuCaptions() const {
    QStringList out;
    for (const std::optional<LauncherAction>& entry : ContextualMenuEntries())
        out << (entry ? captionOf(*entry).text(m_context) : QStringLiteral("-"));
    return out;
}

// Each action carries its LauncherAction as int data, so the chosen QAction can be mapped back
// without matching its text.
void LauncherWin::Event_ConstructContextualMenu(QMenu* base) {
    for (const std::optional<LauncherAction>& entry : ContextualMenuEntries()) {
        if (!entry) {
            base->addSeparator();
            continue;
        }
        // "&" is part of the caption, not an access key.
        base->addAction(
                captionOf(*entry).text(m_context).replace(QLatin1Char('&'), QLatin1String("&&")))
            ->setData(int(*entry));
    }
}

// Returns the first row whose caption matches, or nothing when none does.
std::optional<LauncherAction> LauncherWin::ActionForCaption(const QString& caption) {
    for (const ActionCaption& a : kActions)
        if (a.caption.matches(caption))
            return a.action;
    return std::nullopt;
}

// Returns true whether or not the caption named an action.
bool LauncherWin::Event_ContextualMenuAction(const QString& caption) {
    if (const std::optional<LauncherAction> action = ActionForCaption(caption))
        Event_ContextualMenuAction(*action);
    return true;
}

void LauncherWin::Event_ContextualMenuAction(LauncherAction action) {
    switch (action) {
    case LauncherAction::NewWindow:
        GlobalModule::BringMeFront(m_context);
        Q_EMIT newWindowRequested();
        break;
    case LauncherAction::AddItem:
        AddItemMethod();
        break;
    case LauncherAction::Launch:
        // The same launch as a click on the selected item.
        LaunchItemMethod(m_currSelAppIndex);
        break;
    case LauncherAction::Reveal:
        RevealInFinderMethod();
        break;
    // View and Hide share one case: the value written is true only for the View action, so
    // HideTitle writes false to the ViewTitleMenu column.
    case LauncherAction::ViewTitle:
    case LauncherAction::HideTitle:
        UPdateViewInfoMethod(LauncherWinColumn::ViewTitleMenu, action == LauncherAction::ViewTitle);
        break;
    case LauncherAction::ViewName:
    case LauncherAction::HideName:
        UPdateViewInfoMethod(LauncherWinColumn::ViewName, action == LauncherAction::ViewName);
        break;
    case LauncherAction::ViewPanel:
    case LauncherAction::HidePanel:
        UPdateViewInfoMethod(LauncherWinColumn::ViewBackPanel, action == LauncherAction::ViewPanel);
        break;
    case LauncherAction::RemoveItem:
        RemoveItemMethod();
        break;
    case LauncherAction::Edit:
        EditLauncherWinMethod();
        break;
    case LauncherAction::Preferences:
        // The preferences window is the one PrefWin keeps for this context, not one made for each
        // window.
        PrefWin::instance(m_context)->Show();
        break;
    case LauncherAction::Wider:
        ResizePlusMinusWinMethod(ResizeDirection::Plus);
        break;
    case LauncherAction::Narrower:
        ResizePlusMinusWinMethod(ResizeDirection::Minus);
        break;
    case LauncherAction::Close:
        CloseMethod();
        break;
    }
}
