/*
 * Gives the launcher a Desktop backed by a real session: message boxes, file and colour choosers,
 * launching files, reading modifier keys and playing sounds. Every dialog goes through ask, which
 * shows it application-modal without a nested event loop, answers through a callback once it
 * finishes and then deletes it later. Messages wait in m_waiting and show one at a time: m_showing
 * blocks a second box, and each dismissal shows the next. m_open remembers the dialogs still alive
 * so the destructor can delete them without any answer running. Modifier state comes from the
 * ModifierTracker when one exists, otherwise from a fresh platform query on each call.
 */
#include "platform/Desktop.h"
#include "platform/DesktopEntry.h"
#include "platform/FolderItem.h"
#include "platform/ModifierTracker.h"

#include <QColorDialog>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QSoundEffect>

#include <deque>
#include <vector>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

namespace {

// An open-file dialog whose Open button also takes a folder (double-click still enters it).
class AnyItemDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    // A folder other than the one being browsed is taken as the answer and kept in chosen. For
    // example, with /home shown and /home/docs selected, chosen becomes /home/docs. Selecting the
    // shown folder itself, or a file, falls through to the base class behaviour.
    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && QFileInfo(files.first()).isDir() &&
            QFileInfo(files.first()).absoluteFilePath() !=
                QFileInfo(directory().absolutePath()).absoluteFilePath()) {
            chosen = files.first();
            done(QDialog::Accepted);
            return;
        }
        QFileDialog::accept();
    }

public:
    QString chosen;
};

// Takes ownership of the error: its message is copied before it is freed, and a null error still
// yields a text to show.
QString takeError(GError* error) {
    if (!error)
        return QStringLiteral("unknown error");
    QString text = QString::fromUtf8(error->message);
    g_error_free(error);
    return text;
}

// Picks one of three ways by what the path is: a regular file with a desktop-entry name starts
// that entry, a regular executable file is spawned directly, and anything else (a folder, a
// document) goes to its default handler as a file URI. Success returns a default LaunchResult.
LaunchResult launchWithGio(const QString& path) {
    const QByteArray native = NativePath(path);
    if (!FolderItem(path).Exists())
        return {false, QStringLiteral("not found")};
    const bool regular = IsRegularFile(path);
    GError* error = nullptr;
    // Made before the branches and released once after them, whichever branch ran.
    GAppLaunchContext* context = g_app_launch_context_new();
    bool ok = false;
    if (regular && isDesktopEntryName(FolderItem(path).Name())) {
        if (GDesktopAppInfo* app = g_desktop_app_info_new_from_filename(native.constData())) {
            ok = g_app_info_launch(G_APP_INFO(app), nullptr, context, &error);
            g_object_unref(app);
        } else {
            // An entry that cannot be parsed gets its own error, so the caller still reads a
            // reason.
            error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_INVALID_DATA,
                                        "not a valid application entry");
        }
    } else if (regular && ::access(native.constData(), X_OK) == 0) {
        // Run the program itself, never through a shell.
        QByteArray program = native;
        // argv[0] is the program's own path and nothing follows it; the null entry ends the list.
        char* argv[] = {program.data(), nullptr};
        ok = g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr,
                           &error);
    } else {
        // If the path cannot become a URI, the result is null, the error is set and ok stays
        // false.
        gchar* uri = g_filename_to_uri(native.constData(), nullptr, &error);
        if (uri) {
            ok = g_app_info_launch_default_for_uri(uri, context, &error);
            g_free(uri);
        }
    }
    g_object_unref(context);
    if (ok)
        return {};
    return {false, takeError(error)};
}

class RealDesktop : public Desktop {
public:
    // The quit handler empties the queue, so no box shows afterwards and its dismissed callback
    // never runs.
    explicit RealDesktop(ModifierTracker* tracker) : m_tracker(tracker) {
        // Boxes not yet shown at quit are dropped with what they would have run.
        if (qApp)
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, this,
                             [this] { m_waiting.clear(); });
        if (m_tracker)
            QObject::connect(m_tracker, &ModifierTracker::changed, this,
                             &Desktop::modifiersChanged);
    }

    // The boxes and dialogs still open go with the desktop, answering no one.
    ~RealDesktop() override {
        // finished is disconnected before each delete, so no answer runs as its dialog goes.
        // Dialogs already gone read as null and are skipped.
        for (const QPointer<QDialog>& dialog : m_open) {
            if (!dialog)
                continue;
            QObject::disconnect(dialog.data(), &QDialog::finished, nullptr, nullptr);
            delete dialog.data();
        }
    }

    // Only a message entering an empty queue while no box shows schedules the display; the rest
    // wait for the dismissal chain. Three calls in a row: the first schedules showNextMessage, the
    // second and third only queue, and each dismissal shows the next.
    void messageBox(const QString& text, std::function<void()> dismissed) override {
        m_waiting.push_back({text, std::move(dismissed)});
        if (!m_showing && m_waiting.size() == 1)
            QMetaObject::invokeMethod(
                this, [this] { showNextMessage(); }, Qt::QueuedConnection);
    }

    void chooseItem(const QString& title, const QString& initialFolder,
                    std::function<void(std::optional<QString>)> answer) override {
        // No parent: ask gives the dialog its lifetime and deletes it once it has answered.
        auto* dialog = new AnyItemDialog(nullptr, title, initialFolder);
        // The accept override above only takes effect in Qt's own widget-based dialog.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setFileMode(QFileDialog::ExistingFile);
        ask(dialog, [dialog, answer = std::move(answer)](int result) {
            std::optional<QString> chosen;
            if (result == QDialog::Accepted) {
                const QStringList files = dialog->selectedFiles();
                // A folder taken by the accept override wins over the selection list.
                if (!dialog->chosen.isEmpty())
                    chosen = dialog->chosen;
                else if (!files.isEmpty())
                    chosen = files.first();
            }
            if (answer)
                answer(chosen);
        });
    }

    void chooseColor(const QColor& initial, const QString& prompt,
                     std::function<void(std::optional<QColor>)> answer) override {
        auto* dialog = new QColorDialog(initial);
        dialog->setWindowTitle(prompt);
        ask(dialog, [dialog, answer = std::move(answer)](int result) {
            std::optional<QColor> chosen;
            // An invalid colour counts as no answer, the same as a cancel.
            if (result == QDialog::Accepted && dialog->selectedColor().isValid())
                chosen = dialog->selectedColor();
            if (answer)
                answer(chosen);
        });
    }

    LaunchResult launch(const QString& path) override { return launchWithGio(path); }

    void openUrl(const QUrl& url) override { QDesktopServices::openUrl(url); }

    // With a tracker the state is the one XKB events keep; without one, each call asks the
    // platform again.
    HeldModifiers modifiers() override {
        if (m_tracker)
            return m_tracker->held();
        // Without X11 and XKB: ask the platform each time.
        const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
        return {m.testFlag(Qt::MetaModifier), m.testFlag(Qt::AltModifier),
                m.testFlag(Qt::ControlModifier), m.testFlag(Qt::ShiftModifier)};
    }

    // Callers can rely on modifiersChanged only when this is true.
    bool modifierChangesAnnounced() override { return m_tracker != nullptr; }

    QPoint pointerPos() override { return QCursor::pos(); }

    // One effect per resource, made on first use and owned by the desktop, then reused. Volume is
    // clamped to 0–100 and scaled: 150 gives 1.0 and 40 gives 0.4. A resource ":/click.wav"
    // becomes the URL "qrc:/click.wav".
    void playSound(const QString& resource, int volume) override {
        QSoundEffect*& effect = m_effects[resource];
        if (!effect) {
            effect = new QSoundEffect(this);
            effect->setSource(QUrl(QStringLiteral("qrc") + resource));
        }
        effect->setVolume(qBound(0, volume, 100) / 100.0);
        effect->play();
    }

private:
    // Shows a dialog made for one question, modal to the whole application like the boxes of
    // the desktop, without a nested event loop: its answer comes from the event loop, and the
    // dialog goes once answered.
    template <class Dialog, class Answer> void ask(Dialog* dialog, Answer answer) {
        // Pointers to dialogs already deleted are pruned first, so the list only holds live
        // dialogs.
        std::erase_if(m_open, [](const QPointer<QDialog>& open) { return !open; });
        m_open.emplace_back(dialog);
        dialog->setWindowModality(Qt::ApplicationModal);
        // The connection lives on the dialog itself, so the handler goes with it. deleteLater only
        // schedules the delete, so the answer can still read the dialog's selection.
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer](int result) {
            dialog->deleteLater();
            answer(result);
        });
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    }

    struct Message {
        QString text;
        std::function<void()> dismissed;
    };

    // Returns early while a box shows or the queue is empty, so one box is on screen at a time.
    void showNextMessage() {
        if (m_showing || m_waiting.empty() || !qApp)
            return;
        m_showing = true;
        Message next = std::move(m_waiting.front());
        m_waiting.pop_front();
        // Ownership leaves the unique_ptr here; the deleteLater in ask frees the box.
        QMessageBox* box = MakeMessageBox(next.text).release();
        // A box still open when the desktop goes answers no one.
        ask(box, [self = QPointer<RealDesktop>(this), dismissed = std::move(next.dismissed)](int) {
            if (!self)
                return;
            self->m_showing = false;
            if (dismissed)
                dismissed();
            // Dismissing one box is what shows the next waiting message.
            self->showNextMessage();
        });
    }

    ModifierTracker* m_tracker;
    std::vector<QPointer<QDialog>> m_open;
    QHash<QString, QSoundEffect*> m_effects;
    std::deque<Message> m_waiting;
    // True from the moment a box is taken from the queue until its answer arrives.
    bool m_showing = false;
};

} // namespace

// Builds a plain-text, top-most box; the caller owns it until it is released.
std::unique_ptr<QMessageBox> MakeMessageBox(const QString& text) {
    auto box = std::make_unique<QMessageBox>();
    // Messages carry names, paths and the engine's words: never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setWindowTitle(QStringLiteral("Vondrelaskit"));
    // Above the launcher windows, which stay on top: a message told while they show (a
    // launch refused) is read at once, not under them.
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    return box;
}

// The tracker may be null; the desktop then asks the platform for modifier state.
std::unique_ptr<Desktop> makeRealDesktop(ModifierTracker* tracker) {
    return std::make_unique<RealDesktop>(tracker);
}
