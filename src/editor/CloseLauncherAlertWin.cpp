/*
 * Shows the one confirmation dialog before a launcher window is deleted. SingleDialog keeps one
 * instance per context. The caller fills SelfWin, the name, the UID and the item count, and then
 * DisplayInfoMethod builds the question and count texts, lets a long name break anywhere and grows
 * the dialog to fit the wrapped question. Delete asks LauncherStore to remove the window's stored
 * rows. Only when no step fails does it take the window out of the context's array, close it and
 * schedule its deletion. A failure shows a message and keeps the dialog open.
 */
#include "editor/CloseLauncherAlertWin.h"

#include "editor/EditorControls.h"
#include "launcher/LauncherApp.h"
#include "launcher/LauncherWin.h"
#include "launcher/LauncherWinArr.h"
#include "launcher/TempRunIconWin.h"
#include "platform/Database.h"
#include "platform/Framework.h"
#include "shared/AppMedia.h"
#include "shared/Captions.h"
#include "shared/DialogSupport.h"
#include "shared/GlobalModule.h"
#include "shared/SingleDialog.h"
#include "store/LauncherDatabase.h"
#include "store/LauncherStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {
constexpr Caption kTitle{"Caution", "삭제하기전에 확인하세요~!"};
constexpr Caption kDelete{"Delete", "확  인"};
} // namespace

namespace {
// A CR of the dialog's texts is a line break on screen.
QString onScreen(QString text) {
    // The parameter is a copy, so replace changes only that copy and returns it; "a\rb" becomes
    // "a\nb", which the word-wrapping label shows on two lines.
    return text.replace(QChar(13), QChar(10));
}

// A word wider than the label (a long name without spaces) may break anywhere: zero-width
// spaces between its letters, since the label breaks lines only between words.
QString breakableWords(const QString& text, const QLabel& label) {
    // Widths are measured in the label's own font against its current width, so the label must
    // already have its font and geometry, as InfoText has when this runs.
    const QFontMetrics metrics(label.font());
    QString out;
    QString word;
    // Moves the word gathered so far into out: unchanged when it fits, otherwise letter by letter
    // with a zero-width space after each letter but the last; a wide "ABC" becomes A, ZWSP, B,
    // ZWSP, C. No space follows a high surrogate that has a partner, so a surrogate pair is never
    // split.
    const auto flush = [&] {
        if (metrics.horizontalAdvance(word) <= label.width()) {
            out += word;
        } else {
            for (qsizetype i = 0; i < word.size(); ++i) {
                out += word[i];
                const bool pairStart = word[i].isHighSurrogate() && i + 1 < word.size();
                if (!pairStart && i + 1 < word.size())
                    out += QChar(0x200B);
            }
        }
        word.clear();
    };
    // Each whitespace character ends a word and is copied as it is, so the line feeds made by
    // onScreen still break lines.
    for (const QChar c : text) {
        if (c.isSpace()) {
            flush();
            out += c;
        } else {
            word += c;
        }
    }
    // The last word has no space after it and is flushed here.
    flush();
    return out;
}
} // namespace

CloseLauncherAlertWin* CloseLauncherAlertWin::instance(LauncherApp& context) {
    return SingleDialog<CloseLauncherAlertWin>::instance(context);
}

CloseLauncherAlertWin* CloseLauncherAlertWin::openInstance(LauncherApp& context) {
    return SingleDialog<CloseLauncherAlertWin>::openInstance(context);
}

// A dialog window with title, close and minimise buttons; WA_DeleteOnClose deletes it once closed,
// after closeEvent has told SingleDialog.
CloseLauncherAlertWin::CloseLauncherAlertWin(LauncherApp& context)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      m_context(context) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitle.English());
    // 300x266 is the base layout; FitTextsMethod adds to its height when the question wraps
    // further.
    setFixedSize(300, 266);

    Canvas1 = new PictureCanvas(AppMedia::CautionIcon(m_context), false, this);
    Canvas1->setGeometry(122, 46, 64, 64);

    // Buttons are not auto-default, so focus never makes one the default: Enter goes to Delete,
    // set below.
    const auto button = [this](const QString& text, const QRect& r) {
        auto* b = new QPushButton(text, this);
        b->setFont(PixelFont(12));
        b->setGeometry(r);
        b->setAutoDefault(false);
        return b;
    };
    DeleteButton = button(kDelete.English(), QRect(156, 226, 80, 20));
    DeleteButton->setDefault(true);
    connect(DeleteButton, &QPushButton::clicked, this, &CloseLauncherAlertWin::DeleteButton_Action);
    CancelButton = button(CommonCaptions::Cancel.English(), QRect(64, 226, 80, 20));
    connect(CancelButton, &QPushButton::clicked, this, &CloseLauncherAlertWin::CancelButton_Action);

    const auto label = [this](const QString& text, const QRect& r) {
        auto* l = new QLabel(text, this);
        // A window's name is shown as it is, never read as markup.
        l->setTextFormat(Qt::PlainText);
        l->setFont(PixelFont(12));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setWordWrap(true);
        l->setGeometry(r);
        return l;
    };
    InfoText = label(QStringLiteral("Dou you want to Delete This Launcher Window?"),
                     QRect(20, 122, 268, 38));
    CountText = label(QStringLiteral("Item Count"), QRect(20, 172, 260, 34));

    // Runs last in the constructor, since LocalizeMethod sets the texts of the buttons made above.
    Event_Open();
}

void CloseLauncherAlertWin::Event_Open() {
    LocalizeMethod();
    GlobalModule::BringMeFront(m_context);
}

void CloseLauncherAlertWin::LocalizeMethod() {
    setWindowTitle(kTitle.text(m_context));
    CancelButton->setText(CommonCaptions::Cancel.text(m_context));
    DeleteButton->setText(kDelete.text(m_context));
}

void CloseLauncherAlertWin::Show() {
    GlobalModule::ShowInFront(m_context, this);
}

void CloseLauncherAlertWin::DisplayInfoMethod() {
    // SelfWin is a QPointer: while the window lives its current name is shown, and once it is
    // deleted the name the caller copied into LauncherWinName.
    const QString name = SelfWin ? SelfWin->LauncherWinName() : LauncherWinName;
    // The CR marks where the question and the count break their line; onScreen turns it into a
    // line feed before the labels get the text.
    const QChar quote(34), cr(13);
    const QString n = QString::number(ItemCount);
    if (GlobalModule::IsKorean(m_context)) {
        m_info = quote + name + quote + cr + QStringLiteral("런쳐 윈도우를 삭제하겠습니까?");
        m_count = QStringLiteral("아이템 갯수") + cr + n + QStringLiteral(" 개의 아이템");
    } else {
        m_info = QStringLiteral("Dou you want to Delete ") + cr + quote + name + quote +
                 QStringLiteral(" Launcher Window?");
        m_count = QStringLiteral("Item Count") + cr + n + QStringLiteral(" items");
    }
    // Only the question holds the window's name, so only it gets breakable words; m_info and
    // m_count keep the CR form that InfoTextValue and CountTextValue return.
    InfoText->setText(breakableWords(onScreen(m_info), *InfoText));
    CountText->setText(onScreen(m_count));
    // Runs after the new texts are set, because it measures the height the new question needs.
    FitTextsMethod();
}

void CloseLauncherAlertWin::FitTextsMethod() {
    // The question wraps: a long name makes it, and the dialog below it, taller instead of
    // being cut. It never grows shorter than the layout.
    constexpr int kInfoHeight = 38, kCountTop = 172, kButtonsTop = 226, kHeight = 266;
    // For example, a question that wraps to 70 pixels gives extra 32: the count moves to 204, the
    // buttons to 258 and the dialog becomes 298 high. A question that fits in 38 gives 0 and the
    // base layout.
    const int extra = std::max(0, InfoText->heightForWidth(InfoText->width()) - kInfoHeight);
    InfoText->resize(InfoText->width(), kInfoHeight + extra);
    CountText->move(CountText->x(), kCountTop + extra);
    DeleteButton->move(DeleteButton->x(), kButtonsTop + extra);
    CancelButton->move(CancelButton->x(), kButtonsTop + extra);
    setFixedSize(width(), kHeight + extra);
}

void CloseLauncherAlertWin::DeleteButton_Action() {
    DeleteMethod();
}

void CloseLauncherAlertWin::CancelButton_Action() {
    close();
}

void CloseLauncherAlertWin::DeleteMethod() {
    // Without a database the method returns at once and the dialog stays open.
    Database* db = GlobalModule::DBConnectMethod(m_context);
    if (!db)
        return;
    // Nothing is deleted unless all is: the dialog stays open for another try.
    switch (LauncherStore(*db, DeleteLauncherWinUID).DeleteWindow().failed) {
    // The failed step picks the message: a failure at Begin or while removing items reports the
    // items, and any later step reports the window.
    case LauncherStore::Step::None:
        break;
    case LauncherStore::Step::Begin:
    case LauncherStore::Step::RemoveItems:
        GlobalModule::MsgBox(
            m_context, QStringLiteral("Error Occurred during deleting launcher window Items"));
        return;
    default:
        GlobalModule::MsgBox(m_context,
                             QStringLiteral("Error Occurred during deleting launcher window"));
        return;
    }

    auto& windows = m_context.LauncherWinArr;
    // Walks from the end; erasing at i leaves the indices still to visit unchanged, and break
    // stops at the first match found, the last in the array.
    for (size_t i = windows.size(); i-- > 0;) {
        if (windows[i]->LauncherWinUID() != DeleteLauncherWinUID)
            continue;
        // The window's temporary run-icon popup is closed before the window itself.
        if (TempRunIconWin* popup = windows[i]->myTempRunIconWin())
            popup->close();
        // The window may be the one whose menu runs this: it goes once the event is over.
        LauncherWin* w = windows[i].release();
        windows.erase(windows.begin() + std::ptrdiff_t(i));
        w->close();
        w->deleteLater();
        break;
    }
    // Reached only when every store step succeeded.
    close();
}

void CloseLauncherAlertWin::keyPressEvent(QKeyEvent* event) {
    if (!PressDialogButtonForKey(event, DeleteButton, CancelButton))
        QWidget::keyPressEvent(event);
}

void CloseLauncherAlertWin::closeEvent(QCloseEvent* event) {
    // SingleDialog forgets this instance so the next instance call builds a new dialog;
    // WA_DeleteOnClose then deletes the widget.
    event->accept();
    SingleDialog<CloseLauncherAlertWin>::closed(m_context, this);
}
