#include "editor/EditorControls.h"
#include "editor/ItemListBox.h"
#include "editor/NewLauncherWin.h"
#include "launcher/LauncherApp.h"
#include "launcher/LauncherWin.h"
#include "launcher/LauncherWinArr.h"
#include "launcher/LauncherWinRow.h"
#include "platform/Colours.h"
#include "platform/Database.h"
#include "platform/Framework.h"
#include "platform/Transparency.h"
#include "shared/Captions.h"
#include "shared/DialogSupport.h"
#include "shared/GlobalModule.h"
#include "store/IconHelpers.h"
#include "store/IconSizes.h"
#include "store/LauncherDatabase.h"
#include "store/LauncherRows.h"
#include "store/LauncherStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

namespace {
// A new window's width, and the title size every window the editor saves gets.
constexpr int kNewWindowWidth = 400;
constexpr int kEditorTitleTextSize = 14;

constexpr Caption kNoName{"Please Enter New Launcher Window Name",
                          "새로운 런쳐윈도우의 이름을 넣으세요."};
constexpr Caption kAddError{"Add LauncherWin to Database Error~!",
                            "새로운 런쳐 윈도우 생성중 데이타베이스 에러~!"};
constexpr Caption kEditError{"Edit Launcher Win Info Error~!",
                             "런쳐윈도우 정보 수정중 쿼리 및 데이타베이스 에러~!"};
constexpr Caption kDeleteItemsError{"Delete Launcher ITem Error~!",
                                    "아이템 등록 중 기존 정보 삭제시 데이타베이스 에러~!"};

QSize mainScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

// The window's row as the form gives it; its number and place are set by the save.
LauncherWinRow formRow(const NewLauncherWin& form) {
    LauncherWinRow row;
    row.LauncherWinName = form.NameField->text().trimmed();
    row.IconSize = form.SelectedIconSize();
    row.ViewName = form.ViewNameCheckbox->isChecked();
    // An empty window always shows its band and panel: there is nothing else to see.
    const bool empty = form.AppListBox->ListCount() == 0;
    row.ViewTitleMenu = empty || form.ViewTitleMenuCheckbox->isChecked();
    row.ViewBackPanel = empty || form.ViewBackpanelCheckbox->isChecked();
    row.TitleTextSize = kEditorTitleTextSize;
    row.TransparentValue = RealToInt(Val(form.TransValuePopupMenu->currentText()));
    row.WinColor = Color2IntegerMBS(form.ColorRectangle->FillColor());
    return row;
}

// An item's row as it is saved (the store numbers it).
LauncherListRow itemRow(IconHelpers& icons, const AppListClass& item) {
    const FolderItem f = item.f.isNull() ? FolderItem(item.AppPath) : item.f;
    // A file that is not there (a volume not mounted) keeps the name and icon it had:
    // taking them from the missing file would replace them by its bare file name and a
    // generic icon.
    const bool present = f.Exists();
    const FolderItem stored(item.AppPath);
    const MaskedPicture made =
        present ? icons.GetIconAndMaskMethod(stored, StoredIconSize) : MaskedPicture();
    const StoredPicture icon = present ? icons.Compressed(made.image) : item.Icon;
    const StoredPicture mask = present ? icons.Compressed(made.mask) : item.IconMask;
    LauncherListRow row;
    row.AppName = present ? f.DisplayName() : item.AppName;
    row.AppPath = item.AppPath;
    row.Icon = GlobalModule::StoredIconText(icon);
    row.IconMask = GlobalModule::StoredIconText(mask);
    return row;
}

// The saved window on screen: a new one joins the list, an edited one takes its new
// settings and items.
void showSavedWindow(LauncherApp& context, Database& db, const LauncherWinRow& row, bool isNew) {
    if (isNew) {
        auto win = std::make_unique<LauncherWin>(context);
        FillFromRow(*win, row);
        win->setLeft(qint32(row.Left));
        win->setTop(qint32(row.Top));
        win->setWidth(qint32(row.Width));
        win->SpaceForIconSizeValueSelectMethod();
        win->LoadAppListMethod(db);
        SetTransparencyMBS(win.get(), win->TransparentValue());
        win->KeepStoredPlace(QPoint(qint32(row.Left), qint32(row.Top)), qint32(row.Width));
        GlobalModule::AddLauncherWin(std::move(win));
        return;
    }
    for (const auto& w : context.LauncherWinArr) {
        if (w->LauncherWinUID() != row.LauncherWinUID)
            continue;
        FillFromRow(*w, row);
        SetTransparencyMBS(w.get(), w->TransparentValue());
        w->LoadAppListMethod(db);
        break;
    }
}
} // namespace

qint64 NewLauncherWin::GetMaxLauncherWinUIDMethod(Database& db) {
    return LauncherStore::NextWindowNumber(db);
}

void NewLauncherWin::NewMethod() {
    if (!EditValue)
        return;
    Database* db = GlobalModule::DBConnectMethod(m_context);
    if (!db)
        return;

    LauncherWinRow row = formRow(*this);
    if (row.LauncherWinName.isEmpty()) {
        GlobalModule::MsgBox(m_context, kNoName.text(m_context));
        NameField->setFocus();
        return;
    }
    const bool isNew = Status == EditorStatus::New;
    if (isNew) {
        const QPoint origin = NewWindowOrigin(mainScreenSize());
        row.Left = origin.x();
        row.Top = origin.y();
        row.Width = kNewWindowWidth;
    } else {
        row.LauncherWinUID = EditLauncherWinUID;
    }

    const AppListArray& items = m_items->items();
    size_t next = 0;
    const LauncherStore::Outcome saved =
        LauncherStore::SaveWindow(*db, row, isNew, [&]() -> std::optional<LauncherListRow> {
            if (next == items.size())
                return std::nullopt;
            return itemRow(m_context.icons(), *items[next++]);
        });
    for (const QString& name : saved.refused)
        GlobalModule::MsgBox(m_context, name + QStringLiteral(" add error~!"));
    if (!saved) {
        // Nothing of the change is stored: the dialog stays open with the form as it is.
        switch (saved.failed) {
        case LauncherStore::Step::Number:
            GlobalModule::MsgBox(m_context, QStringLiteral("Get Max UID Error~!"));
            break;
        case LauncherStore::Step::RemoveItems:
            GlobalModule::MsgBox(m_context, kDeleteItemsError.text(m_context));
            break;
        default:
            GlobalModule::MsgBox(m_context,
                                 isNew ? kAddError.text(m_context) : kEditError.text(m_context));
            break;
        }
        return;
    }

    showSavedWindow(m_context, *db, row, isNew);
    close();
}
