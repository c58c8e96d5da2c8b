// The preferences dialog, the first-run language dialog and the about box.

#include "TestSupport.h"
#include "launcher/LauncherApp.h"

#include "app/App.h"
#include "launcher/LauncherWin.h"
#include "launcher/LauncherWinArr.h"
#include "settings/AboutWin.h"
#include "settings/PrefWin.h"
#include "settings/SelectYourLanguageWin.h"
#include "shared/AppMedia.h"
#include "shared/GlobalModule.h"
#include "store/PrefClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Empty when the file is missing or unreadable, so one expectation covers both absence and
// content.
QByteArray readPrefFile(const AppContext& context) {
    QFile f(PrefClass::filePath(context.environment()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool prefFileExists(const AppContext& context) {
    return QFile::exists(PrefClass::filePath(context.environment()));
}

// The preferences file as the format describes it, built here independently of PrefClass.
QByteArray prefBytes(bool command, bool option, bool control, bool shift, int transparency,
                     const char* language) {
    // For example prefBytes(false, true, true, false, 80, "english") gives 00 01 01 00 00 50 07
    // and the seven letters, 14 bytes; the length takes a single byte.
    QByteArray b;
    b.append(char(command)).append(char(option)).append(char(control)).append(char(shift));
    b.append(char(transparency >> 8)).append(char(transparency & 0xFF));
    b.append(char(qstrlen(language))).append(language);
    return b;
}

// A key pressed where the person's typing goes: the focused control, else the window.
void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    // Sending to the focused control lets default-button and shortcut handling run as it would for
    // real typing.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key, modifiers);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Preferences dialog

class PrefWinTest : public AppTest {
protected:
    // instance returns the dialog still open, or a new one once the last was closed.
    PrefWin* open() {
        PrefWin* w = PrefWin::instance(*context);
        w->Show();
        return w;
    }
};

TEST_F(PrefWinTest, OpensOnTheStoredSettingsAndOkStoresWhatItShows) {
    // Cases: 25 is no ten-percent row, so the pop-up opens on its first row, "80%", and OK stores
    // 80; "none" shows English and OK stores "english"; "KOREAN" shows Korean, so the language is
    // matched regardless of case, and it is stored lower-case.
    struct Case {
        int stored;
        const char* language;
        const char* row;
        bool korean;
        int saved;
        const char* savedLanguage;
    } cases[] = {
        {25, "none", "80%", false, 80, "english"}, // between the steps: first row
        {0, "english", " 0 %", false, 0, "english"},
        {50, "KOREAN", "50%", true, 50, "korean"},
        {80, "korean", "80%", true, 80, "korean"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The same PrefClass the dialog reads and OK writes; every field is reset each round
        // because the previous OK overwrote them.
        auto& pref = *context->MyPref;
        pref.CommandKeyValue = false;
        pref.OptionKeyValue = true;
        pref.ControlKeyValue = true;
        pref.ShiftKeyValue = false;
        pref.TransparentValue = c.stored;
        pref.Language = QString::fromLatin1(c.language);

        PrefWin* w = open();
        EXPECT_FALSE(w->CommandCheckbox->isChecked());
        EXPECT_TRUE(w->OptionCheckbox->isChecked());
        EXPECT_TRUE(w->ControlCheckbox->isChecked());
        EXPECT_FALSE(w->ShiftCheckbox->isChecked());
        EXPECT_EQ(w->TransValuePopupMenu->currentText(), QLatin1String(c.row));
        EXPECT_EQ(w->KoreanRadioButton->isChecked(), c.korean);
        EXPECT_EQ(w->EnglishRadioButton->isChecked(), !c.korean);
        EXPECT_EQ(w->OKButton->text(), QString::fromUtf8(c.korean ? "확  인" : "OK"));
        // Only OK writes the language a fresh dialog shows; opening alone does not.
        EXPECT_EQ(pref.Language, QString::fromLatin1(c.language));

        QTest::mouseClick(w->OKButton, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        // The file holds the flags as set above, untouched by the dialog, with the transparency
        // and language the dialog showed.
        EXPECT_EQ(readPrefFile(*context),
                  prefBytes(false, true, true, false, c.saved, c.savedLanguage));
        EXPECT_EQ(pref.TransparentValue, c.saved);
        EXPECT_EQ(pref.Language, QLatin1String(c.savedLanguage));
    }
}

TEST_F(PrefWinTest, OkStoresEditedControlsAllKeysOffIncluded) {
    PrefWin* w = open();
    // Clicking only the boxes that are checked turns every key off whatever the defaults are,
    // through the path a person's click takes.
    for (QCheckBox* box :
         {w->CommandCheckbox, w->OptionCheckbox, w->ShiftCheckbox, w->ControlCheckbox})
        if (box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton);
    // Rows run from 80% down in steps of 10, so row i is 80 − 10·i.
    w->TransValuePopupMenu->setCurrentIndex(8); // " 0 %"
    QTest::mouseClick(w->KoreanRadioButton, Qt::LeftButton);
    QTest::mouseClick(w->OKButton, Qt::LeftButton);

    // All four flags and both transparency bytes are zero, then length 6 and "korean": an all-off
    // setting is stored as such, not replaced by defaults.
    EXPECT_EQ(readPrefFile(*context), QByteArray("\x00\x00\x00\x00\x00\x00\x06"
                                                 "korean",
                                                 13));
    const auto& pref = *context->MyPref;
    EXPECT_FALSE(pref.CommandKeyValue || pref.OptionKeyValue || pref.ShiftKeyValue ||
                 pref.ControlKeyValue);
    EXPECT_EQ(pref.TransparentValue, 0);
    EXPECT_TRUE(desktop->messages.isEmpty());
}

TEST_F(PrefWinTest, LanguageButtonsSwitchAtOnceAndCancelKeepsTheFile) {
    const QByteArray stored("\x01\x01\x00\x00\x00\x14\x07"
                            "english",
                            14);
    // File and MyPref start in agreement, so afterwards any difference shows what Cancel kept in
    // memory and what it left on disk.
    writeFile(PrefClass::filePath(context->environment()), stored);
    context->MyPref->ReadPrefMethod(context->environment());

    PrefWin* w = open();
    const auto captions = [w] {
        return QStringList{w->LanguageGroupBox->title(), w->ActivateSettingGroupbox->title(),
                           w->TransparentText->text(), w->CancelButton->text(),
                           w->OKButton->text()};
    };
    const QStringList english{"Language", "Activation Key Setting", "Default Transparent", "Cancel",
                              "OK"};
    EXPECT_EQ(captions(), english);

    // A radio click writes MyPref.Language at once and relabels the group titles, the transparency
    // label and both buttons.
    QTest::mouseClick(w->KoreanRadioButton, Qt::LeftButton);
    EXPECT_EQ(context->MyPref->Language, QLatin1String("korean"));
    EXPECT_EQ(captions(),
              (QStringList{"언어설정", "동작키 설정", "윈도우의 기본 투명도", "취  소", "확  인"}));
    // Check boxes, radio buttons and pop-up rows keep their captions.
    EXPECT_EQ(w->CommandCheckbox->text(), QLatin1String("Command Key"));
    EXPECT_EQ(w->KoreanRadioButton->text(), QLatin1String("Korean"));
    EXPECT_EQ(w->TransValuePopupMenu->itemText(0), QLatin1String("80%"));

    QTest::mouseClick(w->EnglishRadioButton, Qt::LeftButton);
    EXPECT_EQ(captions(), english);
    EXPECT_EQ(context->MyPref->Language, QLatin1String("english"));

    QTest::mouseClick(w->KoreanRadioButton, Qt::LeftButton);
    QTest::mouseClick(w->CommandCheckbox, Qt::LeftButton);
    w->TransValuePopupMenu->setCurrentIndex(3);
    // Cancel leaves the file as stored and drops the key and transparency edits, but the language
    // chosen by radio button stays in MyPref because the click already wrote it.
    QTest::mouseClick(w->CancelButton, Qt::LeftButton);

    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(readPrefFile(*context), stored);
    EXPECT_EQ(context->MyPref->Language, QLatin1String("korean"));
    EXPECT_TRUE(context->MyPref->CommandKeyValue);
    EXPECT_EQ(context->MyPref->TransparentValue, 20);
}

TEST_F(PrefWinTest, ReturnIsOkAndEscapeIsCancel) {
    struct Case {
        Qt::Key key;
        bool saves;
    } cases[] = {{Qt::Key_Return, true}, {Qt::Key_Enter, true}, {Qt::Key_Escape, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        QFile::remove(PrefClass::filePath(context->environment()));
        PrefWin* w = open();
        // Focus on a check box, not a button, shows that Return and Enter act as OK from any
        // control.
        w->CommandCheckbox->setFocus();
        w->CommandCheckbox->setChecked(false);
        pressKey(w, c.key);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(prefFileExists(*context), c.saves);
        EXPECT_EQ(context->MyPref->CommandKeyValue, !c.saves);
        // OK stored false, so the flag is set back for the next round to start with Command on
        // again.
        context->MyPref->CommandKeyValue = true;
    }
}

TEST_F(PrefWinTest, EscapeClosesWithoutSavingWhateverControlHasTheFocus) {
    PrefWin* probe = open();
    QStringList controls;
    // A probe dialog supplies the names of every tab-focusable control, so each round can focus
    // the same control on a fresh dialog by name; the floor of eight keeps a nearly empty list
    // from passing.
    for (QWidget* c : probe->findChildren<QWidget*>())
        if (c->focusPolicy() & Qt::TabFocus)
            controls << c->objectName();
    probe->close();
    ASSERT_GE(controls.size(), 8);
    for (const QString& name : controls) {
        SCOPED_TRACE(name.toStdString());
        QFile::remove(PrefClass::filePath(context->environment()));
        PrefWin* w = open();
        QWidget* control = w->findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(prefFileExists(*context));
    }
}

TEST_F(PrefWinTest, SecondShowKeepsEditsAndReopenReadsAfresh) {
    PrefWin* w = open();
    w->CommandCheckbox->setChecked(false);
    w->TransValuePopupMenu->setCurrentIndex(3);
    // Changed after opening, so a dialog that reloaded on Show would read 10% instead of keeping
    // the edited 50%.
    context->MyPref->TransparentValue = 10;

    EXPECT_EQ(PrefWin::instance(*context), w);
    PrefWin::instance(*context)->Show();
    EXPECT_FALSE(w->CommandCheckbox->isChecked());
    EXPECT_EQ(w->TransValuePopupMenu->currentText(), QLatin1String("50%"));

    w->close(); // not deleted before the event loop runs
    // After a close, instance builds a new dialog that reads MyPref afresh: Command on and the 10%
    // set above, while nothing reached disk.
    PrefWin* fresh = PrefWin::instance(*context);
    EXPECT_NE(fresh, w);
    EXPECT_TRUE(fresh->CommandCheckbox->isChecked());
    EXPECT_EQ(fresh->TransValuePopupMenu->currentText(), QLatin1String("10%"));
    EXPECT_FALSE(prefFileExists(*context));
}

TEST_F(PrefWinTest, CloseWindowClosesWithoutSaving) {
    // App supplies the Close Window handling that Ctrl+W triggers, and waiting for activation
    // makes the key reach this dialog.
    App app(*context);
    PrefWin* w = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::mouseClick(w->KoreanRadioButton, Qt::LeftButton);
    w->ShiftCheckbox->setChecked(true);

    pressKey(w, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(prefFileExists(*context));
    EXPECT_FALSE(context->MyPref->ShiftKeyValue);
    // The Korean click already wrote the language into memory, so closing keeps it while the
    // unsaved Shift box is dropped.
    EXPECT_EQ(context->MyPref->Language, QLatin1String("korean"));
    EXPECT_FALSE(app.CloseFrontWindow()); // nothing left to close
}

TEST_F(PrefWinTest, DraggedByItsBody) {
    PrefWin* w = open();
    const QPoint start = w->pos();
    // The body's margin and the empty part of a group box both drag the dialog.
    struct Case {
        QWidget* on;
        QPoint press;
    } cases[] = {{w, {10, 10}}, {w->ActivateSettingGroupbox, {280, 60}}};
    for (const Case& c : cases) {
        const QPoint before = w->pos();
        // The dialog follows the pointer's screen movement. After the first move the widget lies
        // 30, 20 further on, so the local point c.press is where the pointer already is on screen
        // and the second move changes nothing.
        QTest::mousePress(c.on, Qt::LeftButton, {}, c.press);
        QTest::mouseMove(c.on, c.press + QPoint(30, 20));
        EXPECT_EQ(w->pos(), before + QPoint(30, 20));
        // The pointer is back over the point it pressed: nothing moves.
        QTest::mouseMove(c.on, c.press);
        EXPECT_EQ(w->pos(), before + QPoint(30, 20));
        QTest::mouseRelease(c.on, Qt::LeftButton, {}, c.press);
    }
    // Two drags of 30, 20 each add up to 60, 40 from where the dialog opened.
    EXPECT_EQ(w->pos(), start + QPoint(60, 40));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(PrefWinTest, FramelessTranslucentAndLaidOutAsDesigned) {
    context->MyPref->TransparentValue = 30;
    PrefWin* w = open();
    EXPECT_EQ(w->size(), QSize(381, 266));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(w->windowType(), Qt::Tool);
    EXPECT_TRUE(w->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_NEAR(w->windowOpacity(), 0.7, 0.01);
    // The body is painted opaque under the controls; the corner stays clear.
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(qAlpha(pixelAt(shot, 190, 215)), 255);
    EXPECT_EQ(qAlpha(pixelAt(shot, 0, 0)), 0);

    struct Case {
        QWidget* control;
        QRect geometry;
        const char* tooltip;
    } cases[] = {
        {w->ActivateSettingGroupbox, {38, 81, 304, 85}, ""},
        {w->CommandCheckbox, {50, 104, 120, 20}, "Super"},
        {w->OptionCheckbox, {191, 104, 120, 20}, "Alt"},
        {w->ShiftCheckbox, {50, 136, 120, 20}, "Shift"},
        {w->ControlCheckbox, {191, 136, 120, 20}, "Ctrl"},
        {w->OKButton, {196, 226, 80, 20}, ""},
        {w->CancelButton, {104, 226, 80, 20}, ""},
        {w->TransparentText, {50, 178, 150, 20}, ""},
        {w->TransValuePopupMenu, {205, 178, 116, 20}, ""},
        {w->LanguageGroupBox, {38, 14, 304, 55}, ""},
        {w->KoreanRadioButton, {50, 39, 100, 20}, ""},
        {w->EnglishRadioButton, {191, 39, 100, 20}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        // mapTo measures every control in dialog coordinates, including those inside a group box,
        // whose own geometry is relative to the box.
        EXPECT_EQ(QRect(c.control->mapTo(w, QPoint(0, 0)), c.control->size()), c.geometry);
        // An empty expected tooltip always matches, so only the four key boxes have theirs
        // checked.
        EXPECT_TRUE(c.control->toolTip().contains(QLatin1String(c.tooltip)));
    }
    EXPECT_EQ(w->OKButton->font().pixelSize(), 12);
    // Size 0 is the application's own size, not the group box's 12 pixels.
    EXPECT_EQ(w->CommandCheckbox->font(), QApplication::font());
    QStringList rows;
    for (int i = 0; i < w->TransValuePopupMenu->count(); ++i)
        rows << w->TransValuePopupMenu->itemText(i);
    EXPECT_EQ(rows, (QStringList{"80%", "70%", "60%", "50%", "40%", "30%", "20%", "10%", " 0 %"}));
}

TEST_F(PrefWinTest, UnwritableFileIsReportedAndTheSettingsStillApply) {
    writeFile(launcherDir(), "not a folder"); // the file cannot be created inside it
    PrefWin* w = open();
    w->TransValuePopupMenu->setCurrentIndex(1);
    QTest::mouseClick(w->OKButton, Qt::LeftButton);

    // The failure is reported once, yet the dialog closes and MyPref takes row 1, 70%, so the
    // setting applies for this run even though it is not on disk.
    EXPECT_EQ(desktop->messages, QStringList{"The preferences could not be saved."});
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(context->MyPref->TransparentValue, 70);
}

// ---------------------------------------------------------------------------------------------
// First-run language dialog

class SelectYourLanguageWinTest : public AppTest {
protected:
    // Each test starts as a first run with language "none" and records quitRequested statuses, so
    // a quit request can be told from a plain close.
    void SetUp() override {
        AppTest::SetUp();
        context->MyPref->Language = QStringLiteral("none");
        QObject::connect(context.get(), &AppContext::quitRequested,
                         [this](int status) { quits.push_back(status); });
    }
    SelectYourLanguageWin* open() {
        SelectYourLanguageWin* w = SelectYourLanguageWin::instance(*context);
        w->Show();
        return w;
    }
    std::vector<int> quits;
};

TEST_F(SelectYourLanguageWinTest, OkThanksThenSavesPlaysAndLoadsTheWindows) {
    struct Case {
        bool korean;
        bool byReturn;
        const char* thanks;
        QByteArray file;
    } cases[] = {
        {false, false, "Thank you for you selecting language~!",
         QByteArray("\x01\x01\x00\x00\x00\x14\x07"
                    "english",
                    14)},
        {true, true, "언어를 선택해 주셔서 감사합니다..^^;;",
         QByteArray("\x01\x01\x00\x00\x00\x14\x06"
                    "korean",
                    13)},
    };
    // One database serves both cases; clearing LauncherWinArr lets each case's load be counted on
    // its own.
    makeDatabase();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thanks);
        QFile::remove(PrefClass::filePath(context->environment()));
        context->LauncherWinArr.clear();
        desktop->messages.clear();
        desktop->sounds.clear();
        context->MyPref->Language = QStringLiteral("none");
        // The thanks come first, before anything is saved, played or loaded.
        bool firstAlone = false;
        // Runs as the thanks are shown and records whether at that moment no file, sound or window
        // exists yet, proving the order: thanks, then save, sound and load.
        desktop->onMessage = [&](const QString&) {
            firstAlone = !prefFileExists(*context) && desktop->sounds.empty() &&
                         context->LauncherWinArr.empty();
        };

        SelectYourLanguageWin* w = open();
        if (c.korean)
            QTest::mouseClick(w->KoreanRadioButton, Qt::LeftButton);
        if (c.byReturn)
            pressKey(w, Qt::Key_Return);
        else
            QTest::mouseClick(w->OKButton, Qt::LeftButton);

        EXPECT_EQ(desktop->messages, QStringList{QString::fromUtf8(c.thanks)});
        EXPECT_TRUE(firstAlone);
        // Flags and transparency are the defaults (Command and Option on, 0x14 is 20); only the
        // language part differs, 7 and "english" or 6 and "korean".
        EXPECT_EQ(readPrefFile(*context), c.file);
        ASSERT_EQ(desktop->sounds.size(), 1u);
        EXPECT_EQ(desktop->sounds[0], std::make_pair(AppMedia::Pop(*context).resource(), 100));
        EXPECT_EQ(context->LauncherWinArr.size(), 1u); // the default "apple" window
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(quits.empty());
    }
}

TEST_F(SelectYourLanguageWinTest, RadioButtonsSwitchTheTextsAtOnce) {
    SelectYourLanguageWin* w = open();
    const auto texts = [w] {
        return QStringList{w->windowTitle(), w->LanguageGroupBox->title(), w->CancelButton->text(),
                           w->OKButton->text()};
    };
    const QStringList english{"Select Your Language", "Language", "Cancel", "OK"};
    EXPECT_EQ(texts(), english);
    EXPECT_TRUE(w->EnglishRadioButton->isChecked());

    QTest::mouseClick(w->KoreanRadioButton, Qt::LeftButton);
    EXPECT_EQ(texts(), (QStringList{"언어를 선택해 주세요..^^;;", "언어선택", "취  소", "확  인"}));
    EXPECT_EQ(context->MyPref->Language, QLatin1String("korean"));
    EXPECT_EQ(w->KoreanRadioButton->text(), QLatin1String("Korean"));

    QTest::mouseClick(w->EnglishRadioButton, Qt::LeftButton);
    EXPECT_EQ(texts(), english);
    EXPECT_EQ(context->MyPref->Language, QLatin1String("english"));
    // The radio buttons change memory only; nothing reaches disk before OK.
    EXPECT_FALSE(prefFileExists(*context));
}

TEST_F(SelectYourLanguageWinTest, CancelAndEscapeQuitWithoutSaving) {
    makeDatabase();
    for (bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape);
        quits.clear();
        SelectYourLanguageWin* w = open();
        QTest::mouseClick(w->KoreanRadioButton, Qt::LeftButton);
        if (byEscape)
            pressKey(w, Qt::Key_Escape);
        else
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
        // Cancel and Escape alike ask to quit with status 0 and leave no file, window, message or
        // sound, even after a Korean click.
        EXPECT_EQ(quits, std::vector<int>{0});
        EXPECT_FALSE(prefFileExists(*context));
        EXPECT_TRUE(context->LauncherWinArr.empty());
        EXPECT_TRUE(desktop->messages.isEmpty());
        EXPECT_TRUE(desktop->sounds.empty());
        w->close(); // the event loop would have ended; here the next round starts afresh
    }
}

TEST_F(SelectYourLanguageWinTest, ClosedByItsCloseBoxDoesNothing) {
    makeDatabase();
    SelectYourLanguageWin* w = open();
    w->close();
    EXPECT_TRUE(quits.empty());
    EXPECT_FALSE(prefFileExists(*context));
    EXPECT_TRUE(context->LauncherWinArr.empty());
    EXPECT_TRUE(desktop->messages.isEmpty());
    // A close-box close discards the instance, so the next call builds a new dialog.
    EXPECT_NE(SelectYourLanguageWin::instance(*context), w);
}

TEST_F(SelectYourLanguageWinTest, UnwritableFileIsReportedAndTheWindowsStillLoad) {
    makeDatabase();
    // A file inside a folder at the preferences path keeps that folder non-empty, so the save
    // cannot replace it.
    writeFile(PrefClass::filePath(context->environment()) + QStringLiteral("/blocker"),
              "a folder where the file goes");
    SelectYourLanguageWin* w = open();
    QTest::mouseClick(w->OKButton, Qt::LeftButton);

    // Thanks first, then the failure; the windows still load because the failed save does not stop
    // the first run.
    ASSERT_EQ(desktop->messages.size(), 2);
    EXPECT_EQ(desktop->messages[0], QLatin1String("Thank you for you selecting language~!"));
    EXPECT_TRUE(
        desktop->messages[1].startsWith(QLatin1String("The preferences could not be saved")));
    EXPECT_EQ(context->LauncherWinArr.size(), 1u);
    EXPECT_FALSE(w->isVisible());
}

// ---------------------------------------------------------------------------------------------
// About box

class AboutWinTest : public AppTest {
protected:
    AboutWin* open() {
        AboutWin* w = AboutWin::instance(*context);
        w->Show();
        return w;
    }
};

TEST_F(AboutWinTest, ShowsPictureVersionAndTheLinksPlace) {
    AboutWin* w = open();
    EXPECT_EQ(w->size(), QSize(300, 289));
    EXPECT_EQ(w->MainImageCanvas->geometry(), QRect(86, 7, 128, 128));
    EXPECT_FALSE(w->MainImageCanvas->pixmap().isNull());
    EXPECT_EQ(w->VersionInfoText->text(), QLatin1String("Vondrelaskit ver 1.0"));
    // At 54, 196, 184 x 20, widened around its centre when the font needs more room.
    const QRect link = w->StaticText4->geometry();
    EXPECT_EQ(link.top(), 196);
    EXPECT_EQ(link.height(), 20);
    EXPECT_GE(link.width(), 184);
    EXPECT_NEAR(link.center().x(), QRect(54, 196, 184, 20).center().x(), 1);
    EXPECT_LE(w->StaticText4->fontMetrics().horizontalAdvance(AboutWin::authorPage()),
              link.width());
    EXPECT_GE(link.left(), 0);
    EXPECT_LE(link.right(), w->width() - 1);
    EXPECT_EQ(w->StaticText4->text(), AboutWin::authorPage());
    EXPECT_EQ(w->StaticText4->palette().color(QPalette::WindowText), QColor(0x20, 0x28, 0xA6));
    EXPECT_EQ(w->CancelButton->geometry(), QRect(106, 260, 80, 20));
}

TEST_F(AboutWinTest, WithNoAuthorsPageThereIsNoLinkToPress) {
    AboutWin* w = open();
    // No address that leads nowhere: the link's place is empty and a press opens nothing.
    EXPECT_TRUE(AboutWin::authorPage().isEmpty());
    EXPECT_TRUE(w->StaticText4->text().isEmpty());
    EXPECT_NE(w->StaticText4->cursor().shape(), Qt::PointingHandCursor);
    // Both a real press and a direct call to the handler are tried; false from the handler means
    // it acted on nothing, and no URL reaches the desktop.
    QTest::mousePress(w->StaticText4, Qt::LeftButton, {}, QPoint(90, 10));
    QTest::mouseRelease(w->StaticText4, Qt::LeftButton, {}, QPoint(90, 10));
    EXPECT_FALSE(w->StaticText4_MouseDown(90, 10));
    EXPECT_TRUE(desktop->urls.empty());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(AboutWinTest, ReturnAndEscapeLeaveItOpenCloseWindowClosesIt) {
    App app(*context);
    AboutWin* w = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->CancelButton->setFocus();
    // Each key goes both to the focused Cancel button and to the window itself, and neither path
    // may close the about box; only Close Window and a Cancel click do.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        pressKey(w, key);
        QTest::keyClick(w, key);
        EXPECT_TRUE(w->isVisible()) << int(key);
    }
    pressKey(w, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(w->isVisible());

    // A closed about box is not reused: the next call gives a new one.
    AboutWin* again = open();
    EXPECT_NE(again, w);
    QTest::mouseClick(again->CancelButton, Qt::LeftButton);
    EXPECT_FALSE(again->isVisible());
}

TEST_F(AboutWinTest, KoreanTitleAndButton) {
    struct Case {
        const char* language;
        const char* title;
        const char* button;
    } cases[] = {{"korean", "Vondrelaskit에 대해서...", "닫  기"},
                 {"english", "About Vondrelaskit", "Close"},
                 {"none", "About Vondrelaskit", "Close"}};
    // Only "korean" switches the title and button; "english" and "none" both get English, and the
    // version line is the same in every language.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        context->MyPref->Language = QString::fromLatin1(c.language);
        AboutWin* w = open();
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(w->CancelButton->text(), QString::fromUtf8(c.button));
        EXPECT_EQ(w->VersionInfoText->text(), QLatin1String("Vondrelaskit ver 1.0"));
        EXPECT_EQ(w->StaticText4->text(), AboutWin::authorPage());
        w->close();
    }
}
