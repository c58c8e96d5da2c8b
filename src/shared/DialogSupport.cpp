/*
 * Helpers that the dialogs share: key presses mapped to their default and cancel buttons, controls
 * placed in window coordinates, buttons made in one call, the rows of the transparency pop-ups
 * with the row of a given value, and the deletion of every open self-deleting window.
 */
#include "shared/DialogSupport.h"

#include "platform/Framework.h"
#include "store/PrefClass.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <iterator>

bool PressDialogButtonForKey(QKeyEvent* event, QAbstractButton* defaultButton,
                             QAbstractButton* cancelButton) {
    // Ctrl+Return and the like are somebody else's shortcuts.
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!defaultButton)
            return false;
        // click() emits clicked exactly as a mouse press would, so the button's own handler does
        // the work.
        defaultButton->click();
        return true;
    case Qt::Key_Escape:
        if (!cancelButton)
            return false;
        cancelButton->click();
        return true;
    default:
        return false;
    }
}

void PlaceControl(QWidget* control, int left, int top, int width, int height) {
    QWidget* parent = control->parentWidget();
    // A parent that is not a window is taken to sit at its position in the window: a group box at
    // (20, 14) turns a control given at (32, 39) into (12, 25) inside it.
    const QPoint origin = parent && !parent->isWindow() ? parent->pos() : QPoint();
    control->setGeometry(left - origin.x(), top - origin.y(), width, height);
}

QPushButton* DialogButton(QWidget* dialog, const QString& caption, const QString& objectName,
                          const QRect& place) {
    auto* button = new QPushButton(caption, dialog);
    button->setObjectName(objectName);
    button->setFont(PixelFont(12));
    PlaceControl(button, place.left(), place.top(), place.width(), place.height());
    return button;
}

namespace {
// The pop-ups offer the transparencies in steps of 10, the largest first.
constexpr int kTransparencyStep = 10;
} // namespace

QStringList TransparencyRows() {
    QStringList rows;
    // Row 0 is MaxTransparentValue and each row is 10 lower, down to 0, which is written with a
    // leading space.
    for (int value = MaxTransparentValue; value >= 0; value -= kTransparencyStep)
        rows << (value == 0 ? QStringLiteral(" 0 %") : QStringLiteral("%1%").arg(value));
    return rows;
}

int TransparencyRowOf(int transparentValue) {
    // Values that are out of range or off the steps of 10 match no row and give -1.
    if (transparentValue < 0 || transparentValue > MaxTransparentValue ||
        transparentValue % kTransparencyStep != 0)
        return -1;
    // The inverse of TransparencyRows: a value 20 below the maximum gives row 2.
    return (MaxTransparentValue - transparentValue) / kTransparencyStep;
}

void DeleteOpenDialogs() {
    // Gathered first behind guarded pointers: deleting one window may delete another, whose
    // pointer is then null and its delete does nothing.
    QList<QPointer<QWidget>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_DeleteOnClose))
            open << w;
    for (const QPointer<QWidget>& w : open)
        delete w.data();
}
