/*
 * Asks on first run which language the interface should use, then either starts the launcher or
 * quits. A click on either radio button writes the choice into MyPref at once and re-labels the
 * dialog in that language. OK writes the checked language again and shows a thank-you box; only
 * when that box is dismissed does FinishChoiceMethod save the preferences, play the pop sound,
 * request the launcher windows and close the dialog. Cancel and Escape request a quit instead.
 * Closing the dialog frees its SingleDialog slot, so the next instance call builds a new one.
 */
#include "settings/SelectYourLanguageWin.h"

#include "platform/Framework.h"
#include "shared/AppMedia.h"
#include "shared/Captions.h"
#include "shared/DialogSupport.h"
#include "shared/GlobalModule.h"
#include "shared/SingleDialog.h"
#include "store/PrefClass.h"

#include <QCloseEvent>

#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace {
// The dialog's own captions; LocalizeMethod switches each one to the context's language, and the
// constructor starts from the English spellings.
constexpr Caption kTitle{"Select Your Language", "언어를 선택해 주세요..^^;;"};
constexpr Caption kLanguage{"Language", "언어선택"};
constexpr Caption kNotSaved{
    "The preferences could not be saved. The language will be asked "
    "again at the next start.",
    "환경설정을 저장하지 못했습니다. 다음에 시작할 때 언어를 다시 묻습니다."};
} // namespace

SelectYourLanguageWin* SelectYourLanguageWin::instance(AppContext& context) {
    return SingleDialog<SelectYourLanguageWin>::instance(context);
}

SelectYourLanguageWin::SelectYourLanguageWin(AppContext& context)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      m_context(context) {
    // The dialog deletes itself once closed; SingleDialog forgets it in closeEvent and never
    // deletes an open one itself.
    setAttribute(Qt::WA_DeleteOnClose);
    // Nothing else is to be used before the question is answered.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(kTitle.English());
    setFixedSize(275, 131);
    setFont(PixelFont(12));

    LanguageGroupBox = new QGroupBox(kLanguage.English(), this);
    LanguageGroupBox->setObjectName(QStringLiteral("LanguageGroupBox"));
    LanguageGroupBox->setFont(PixelFont(11));
    // PlaceControl takes window coordinates, so the group box at (20, 14) is placed as given,
    // being a child of the window itself.
    PlaceControl(LanguageGroupBox, 20, 14, 224, 55);

    KoreanRadioButton = new QRadioButton(QStringLiteral("Korean"), LanguageGroupBox);
    KoreanRadioButton->setObjectName(QStringLiteral("KoreanRadioButton"));
    KoreanRadioButton->setFont(PixelFont(12));
    // Given in window coordinates inside a group box at (20, 14), PlaceControl places this button
    // at (12, 25) within the box.
    PlaceControl(KoreanRadioButton, 32, 39, 100, 20);
    connect(KoreanRadioButton, &QRadioButton::clicked, this,
            &SelectYourLanguageWin::KoreanRadioButton_Action);

    EnglishRadioButton = new QRadioButton(QStringLiteral("English"), LanguageGroupBox);
    EnglishRadioButton->setObjectName(QStringLiteral("EnglishRadioButton"));
    EnglishRadioButton->setFont(PixelFont(12));
    // English is the starting choice, so OK with no click saves "english".
    EnglishRadioButton->setChecked(true);
    PlaceControl(EnglishRadioButton, 144, 39, 90, 20);
    connect(EnglishRadioButton, &QRadioButton::clicked, this,
            &SelectYourLanguageWin::EnglishRadioButton_Action);

    OKButton = DialogButton(this, CommonCaptions::OK.English(), QStringLiteral("OKButton"),
                            QRect(138, 91, 80, 20));
    // As the default button, OK is also what Return and Enter press through keyPressEvent.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &SelectYourLanguageWin::OKButton_Action);

    CancelButton = DialogButton(this, CommonCaptions::Cancel.English(),
                                QStringLiteral("CancelButton"), QRect(46, 91, 80, 20));
    connect(CancelButton, &QPushButton::clicked, this, &SelectYourLanguageWin::CancelButton_Action);

    setTabOrder(KoreanRadioButton, EnglishRadioButton);
    setTabOrder(EnglishRadioButton, CancelButton);
    setTabOrder(CancelButton, OKButton);

    // Centred on the primary screen's usable area; without a primary screen the window keeps its
    // default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Adds no Close Window handler, so that menu command leaves this dialog open.
    AddMenuHandlers();
}

void SelectYourLanguageWin::Show() {
    GlobalModule::ShowInFront(m_context, this);
}

void SelectYourLanguageWin::KoreanRadioButton_Action() {
    // The preference changes before any save, so the relabelled captions follow the new language
    // even if the dialog is later cancelled.
    m_context.MyPref->Language = QStringLiteral("korean");
    LocalizeMethod();
}

void SelectYourLanguageWin::EnglishRadioButton_Action() {
    m_context.MyPref->Language = QStringLiteral("english");
    LocalizeMethod();
}

void SelectYourLanguageWin::OKButton_Action() {
    // Until the thanks are dismissed the dialog stays; a second OK meanwhile must not load
    // the launcher windows twice.
    if (m_choosing)
        return;
    m_choosing = true;
    PrefClass& pref = *m_context.MyPref;
    // The saved language comes from the checked button, not from the last click, so Tab and
    // arrow-key changes count too.
    const bool korean = KoreanRadioButton->isChecked();
    pref.Language = korean ? QStringLiteral("korean") : QStringLiteral("english");
    // Nothing is saved before the person has dismissed the thanks.
    GlobalModule::MsgBox(m_context,
                         korean ? QStringLiteral("언어를 선택해 주셔서 감사합니다..^^;;")
                                : QStringLiteral("Thank you for you selecting language~!"),
                         [self = QPointer<SelectYourLanguageWin>(this)] {
                             // The dialog may be closed by its close box, and then deleted, while
                             // the thanks are still showing; the guarded pointer is then null and
                             // nothing is saved or loaded.
                             if (self)
                                 self->FinishChoiceMethod();
                         });
}

void SelectYourLanguageWin::FinishChoiceMethod() {
    // A failed save does not stop the start: the warning is shown and the launcher still loads.
    const bool saved = m_context.MyPref->SavePrefMethod(m_context.environment());
    // The launcher still starts, but the person must know the question comes back.
    if (!saved)
        GlobalModule::MsgBox(m_context, kNotSaved.text(m_context));
    Sound& pop = AppMedia::Pop(m_context);
    // The Sound object is shared within the context, so the volume is set right before this play.
    pop.Volume = 100;
    pop.Play(m_context.desktop());
    // Only emits the context's request; start-up, which connects it, builds the windows.
    GlobalModule::LoadLauncherWindows(m_context);
    // Goes through closeEvent, which frees the single-dialog slot, and then WA_DeleteOnClose
    // deletes the dialog.
    close();
}

void SelectYourLanguageWin::CancelButton_Action() {
    // Exit status 0, with nothing saved, so the language question appears again at the next start.
    GlobalModule::Quit(m_context, 0);
}

void SelectYourLanguageWin::LocalizeMethod() {
    setWindowTitle(kTitle.text(m_context));
    LanguageGroupBox->setTitle(kLanguage.text(m_context));
    // The buttons take the shared OK and Cancel captions from CommonCaptions rather than this
    // file's table.
    CancelButton->setText(CommonCaptions::Cancel.text(m_context));
    OKButton->setText(CommonCaptions::OK.text(m_context));
}

void SelectYourLanguageWin::keyPressEvent(QKeyEvent* event) {
    // Return and Enter press OK and Escape presses Cancel, so Escape quits the application; all
    // other keys go to the base class.
    if (!PressDialogButtonForKey(event, OKButton, CancelButton))
        QWidget::keyPressEvent(event);
}

void SelectYourLanguageWin::closeEvent(QCloseEvent* event) {
    // Closed by its close box: nothing saved, nothing loaded; the next start asks again.
    QWidget::closeEvent(event);
    // The slot is freed only for an accepted close, so a close that was refused keeps this dialog
    // as the open one.
    if (event->isAccepted())
        SingleDialog<SelectYourLanguageWin>::closed(m_context, this);
}
