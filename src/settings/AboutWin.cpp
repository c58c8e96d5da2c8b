/*
 * Builds and runs the about box, a single plain top-level window with a picture, a version line, a
 * link label and a Close button. The constructor lays out every child at fixed coordinates and
 * ends with Event_Open, which relabels the title and button for the current language. A left press
 * on the link label is caught by eventFilter and handed to StaticText4_MouseDown, which opens
 * authorPage only when it is not empty. instance and closeEvent work with SingleDialog so that
 * only one box is open at a time.
 */
#include "settings/AboutWin.h"

#include "platform/Desktop.h"
#include "platform/Framework.h"
#include "shared/AppMedia.h"
#include "shared/Captions.h"
#include "shared/DialogSupport.h"
#include "shared/GlobalModule.h"
#include "shared/SingleDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace {
// Each caption has an English text and a second-language text; English() serves while building,
// and text(m_context) picks one in LocalizeMethod.
constexpr Caption kTitle{"About Vondrelaskit", "Vondrelaskit에 대해서..."};
constexpr Caption kClose{"Close", "닫  기"};
} // namespace

namespace {

// Makes a centred label in PixelFont(12) and sets its colour through the palette's WindowText
// role; the parent widget owns the new label.
QLabel* staticText(QWidget* parent, const char* name, const QString& text, QColor color) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(PixelFont(12));
    label->setAlignment(Qt::AlignCenter);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    return label;
}

} // namespace

AboutWin* AboutWin::instance(AppContext& context) {
    return SingleDialog<AboutWin>::instance(context);
}

QString AboutWin::authorPage() {
    // There is no author's page to point at: the box shows no link rather than an address
    // that leads nowhere.
    return QString();
}

// A plain window rather than a QDialog: a dialog would close on Escape.
AboutWin::AboutWin(AppContext& context)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      m_context(context) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The English title only holds until Event_Open, at the end of the constructor, puts in the
    // localized one.
    setWindowTitle(kTitle.English());
    setFixedSize(300, 289);
    setFont(PixelFont(12));

    MainImageCanvas = new QLabel(this);
    MainImageCanvas->setObjectName(QStringLiteral("MainImageCanvas"));
    MainImageCanvas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MainImageCanvas->setPixmap(QPixmap::fromImage(AppMedia::LauncherMainIcon(m_context)));
    // x = (300 - 128) / 2 = 86 centres the 128-pixel picture in the 300-pixel window.
    MainImageCanvas->setGeometry(86, 7, 128, 128);

    VersionInfoText =
        staticText(this, "VersionInfoText", QStringLiteral("Vondrelaskit ver 1.0"), Qt::black);
    VersionInfoText->setGeometry(0, 138, 300, 20);

    StaticText4 = staticText(this, "StaticText4", authorPage(), QColor(0x20, 0x28, 0xA6));
    // The address has 184 pixels; a wider font gets the room it needs, around the same
    // centre, rather than a clipped address.
    const int linkWidth =
        qMin(width(), qMax(184, StaticText4->fontMetrics().horizontalAdvance(authorPage()) + 8));
    // The centre is 54 + 92 = 146; with the empty page the advance is 0, qMax(184, 8) gives 184,
    // and the label spans x 54 to 238.
    StaticText4->setGeometry(54 + 92 - linkWidth / 2, 196, linkWidth, 20);
    // Only a non-empty page gets the hand cursor and the filter, so with no page a press on the
    // label does nothing.
    if (!authorPage().isEmpty()) {
        StaticText4->setCursor(Qt::PointingHandCursor);
        StaticText4->installEventFilter(this);
    }

    CancelButton = DialogButton(this, kClose.English(), QStringLiteral("CancelButton"),
                                QRect(106, 260, 80, 20));
    // Neither default nor cancel button: Return and Escape do not press it.
    CancelButton->setAutoDefault(false);
    CancelButton->setDefault(false);
    connect(CancelButton, &QPushButton::clicked, this, &AboutWin::CancelButton_Action);

    // With no primary screen the window keeps the position the window system gives it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    AddMenuHandlers();
    // LocalizeMethod sets the text of CancelButton, so Event_Open must come after the button is
    // made.
    Event_Open();
}

void AboutWin::Show() {
    GlobalModule::ShowInFront(m_context, this);
}

void AboutWin::AddMenuHandlers() {
    GlobalModule::AddCloseMenuHandler(m_context, this);
}

void AboutWin::Event_Open() {
    LocalizeMethod();
}

void AboutWin::LocalizeMethod() {
    setWindowTitle(kTitle.text(m_context));
    CancelButton->setText(kClose.text(m_context));
}

void AboutWin::CancelButton_Action() {
    close();
}

bool AboutWin::StaticText4_MouseDown(int, int) {
    // The result is not used: eventFilter swallows the press whatever this returns.
    if (!authorPage().isEmpty())
        m_context.desktop().openUrl(QUrl(authorPage()));
    return false;
}

bool AboutWin::_CloseMenu_Action() {
    close();
    return true;
}

bool AboutWin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StaticText4 && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QPoint at = mouse->position().toPoint();
            StaticText4_MouseDown(at.x(), at.y());
            return true; // the press is used up: no drag or release follows
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AboutWin::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Only an accepted close unregisters the box; if the close is refused, instance() keeps
    // returning this window.
    if (event->isAccepted())
        SingleDialog<AboutWin>::closed(m_context, this);
}
