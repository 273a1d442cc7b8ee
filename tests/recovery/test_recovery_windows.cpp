// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy follows the real windows (offscreen): a change writes it within the
// delay; saving, or throwing the changes away, removes it.

#include "core/recovery/recovery_store.h"
#include "gui/code_window/code_window.h"
#include "gui/page_details/page_details_window.h"
#include "gui/platform/qt_platform.h"
#include "gui/recovery/recovery_controller.h"
#include "support/code_window_probe.h"
#include "support/recording_platform.h"
#include "support/test_util.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace pw;
using namespace pw::test;

namespace {

// The controller waits this long after a change before writing the copy.
constexpr int kDelayMs = 300;
// The copy must be there within the delay; the rest is the test machine's slack.
constexpr int kWithinMs = kDelayMs + 700;

// None keeps the typed text. Save saves through the menu. No answers No to the question after New.
// Exit leaves through Exit for the page, or by closing the code window, answering No.
enum class Ending { None, Save, No, Exit };
enum class Where { Page, Code };

} // namespace

// Lets the rows carry these enums and MsgAnswer through QFETCH.
Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(Where)
Q_DECLARE_METATYPE(pw::MsgAnswer)

class TestRecoveryWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copyFollowsTheWindows_data();
    void copyFollowsTheWindows();
    void unwritableFolderIsNoticedOnce_data();
    void unwritableFolderIsNoticedOnce();
    void recoverQuestionInTheRealBox_data();
    void recoverQuestionInTheRealBox();
};

void TestRecoveryWindows::copyFollowsTheWindows_data() {
    QTest::addColumn<Where>("where");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<bool>("copyKept");
    // Only the rows that merely type expect the copy to stay after the row ends.
    QTest::newRow("page typed") << Where::Page << Ending::None << true;
    QTest::newRow("page saved") << Where::Page << Ending::Save << false;
    QTest::newRow("page, New, No") << Where::Page << Ending::No << false;
    QTest::newRow("page, Exit, No") << Where::Page << Ending::Exit << false;
    QTest::newRow("code typed") << Where::Code << Ending::None << true;
    QTest::newRow("code saved") << Where::Code << Ending::Save << false;
    QTest::newRow("code, New HTML, No") << Where::Code << Ending::No << false;
    QTest::newRow("code, Close, No") << Where::Code << Ending::Exit << false;
}

void TestRecoveryWindows::copyFollowsTheWindows() {
    QFETCH(Where, where);
    QFETCH(Ending, ending);
    QFETCH(bool, copyKept);
    QTemporaryDir dir;
    RecordingPlatform desktop;
    PageDetailsWindow window(desktop.platform(), SettingsFiles(dir.filePath(QStringLiteral("s"))));
    // The copy path is fixed per place, so it is known before anything is typed.
    RecoveryPlace place(dir.path());
    RecoveryController recovery(window, place, desktop.platform(), kDelayMs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString copyPath = place.copyPath();
    const QString saved = dir.filePath(QStringLiteral("saved.html"));

    // Types, checks the copy holds what was typed, then ends as the row says.
    const auto typeAndEnd = [&](QWidget& target, QWidget& commands) {
        QVERIFY(QTest::qWaitForWindowActive(&target));
        QTest::keyClicks(target.focusWidget(), QStringLiteral("typed"));
        // The copy must appear within the delay plus slack, or the row fails here.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copyPath), kWithinMs);
        const Result<RecoveryCopy> copy = EarlierCopies::read(copyPath);
        QVERIFY2(copy.ok(), qPrintable(copy.errorText()));
        if (where == Where::Page) {
            // Page typing lands in the title and must leave no code part in the copy.
            QVERIFY(copy->page.modified);
            QVERIFY(copy->page.details.title.contains(QStringLiteral("typed")));
            QVERIFY(!copy->code);
        } else {
            QVERIFY(copy->code && copy->code->modified);
            QVERIFY(copy->code->text.contains("typed"));
        }
        // The target is the page window only in Page rows, and this decides which menu's commands
        // are run.
        const bool page = &target == &window;
        switch (ending) {
        case Ending::None:
            break;
        case Ending::Save:
            // Queued so that the save dialog returns this path with no user involved.
            desktop.fileAnswers << saved;
            runCommand(commands, page ? QStringLiteral("mnuTextFileItem2")
                                      : QStringLiteral("mnuHTMLFileItem2"));
            break;
        case Ending::No:
            // Queued as the answer to the question about the unsaved changes.
            desktop.answers << MsgAnswer::No;
            runCommand(commands, page ? QStringLiteral("mnuTextFileItem0")
                                      : QStringLiteral("mnuHTMLFileItem0"));
            break;
        case Ending::Exit:
            desktop.answers << MsgAnswer::No;
            if (page) {
                runCommand(commands, QStringLiteral("mnuTextFileItem5"));
                recovery.endNormally(); // as the program does once its loop has ended
            } else {
                target.close();
            }
            break;
        }
        // Removal of the copy must follow the ending within the same time as writing did.
        if (!copyKept)
            QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(copyPath), kWithinMs);
    };

    if (where == Where::Page) {
        typeAndEnd(window, window);
    } else {
        // The click below opens the code window modally and blocks until it closes, so this
        // handler is registered before the click.
        whenIdle([&] {
            auto* code = qobject_cast<CodeWindow*>(QApplication::activeModalWidget());
            QVERIFY(code);
            // A fresh page in a fresh window: nothing unsaved but the code window's text.
            setCodeModified(*code, false);
            typeAndEnd(*code, *code);
            // The ending may already have closed the window. If it is still shown, it is closed
            // with No so that the click can return.
            const QPointer<CodeWindow> open = code;
            if (open && open->isVisible()) {
                desktop.answers << MsgAnswer::No;
                open->close();
            }
        });
        window.findChild<QPushButton*>(QStringLiteral("cmdHTML"))->click();
    }
    QCOMPARE(QFile::exists(copyPath), copyKept && !QTest::currentTestFailed());
    // The ending's question must have been answered by the queued reply.
    QCOMPARE(desktop.unscriptedMessages, 0);
}

void TestRecoveryWindows::unwritableFolderIsNoticedOnce_data() {
    // A plain file stands where a folder has to be created, so writing the copy cannot succeed.
    QTest::addColumn<QString>("fileInTheWay"); // a file where a folder must go
    QTest::newRow("data folder") << QStringLiteral("data");
    QTest::newRow("recovery folder") << QStringLiteral("data/recovery");
}

void TestRecoveryWindows::unwritableFolderIsNoticedOnce() {
    QFETCH(QString, fileInTheWay);
    QTemporaryDir dir;
    // The parent is made first so that the file can be written at data/recovery.
    QDir().mkpath(QFileInfo(dir.filePath(fileInTheWay)).path());
    writeBytes(dir.filePath(fileInTheWay), "x");
    RecordingPlatform desktop;
    PageDetailsWindow window(desktop.platform(), SettingsFiles(dir.filePath(QStringLiteral("s"))));
    RecoveryPlace place(dir.filePath(QStringLiteral("data")));
    RecoveryController recovery(window, place, desktop.platform(), kDelayMs);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QLineEdit* title = pageDetailsBoxes(&window).first();
    // Three edits, each followed by a full wait, give the controller three chances to write, and
    // all of them fail.
    for (const char* typed : {"one", "two", "three"}) {
        title->setFocus();
        QTest::keyClicks(title, QLatin1String(typed));
        QTest::qWait(kWithinMs);
    }
    // Three failed writes still yield a single message.
    QCOMPARE(desktop.messages.size(), 1);
    QVERIFY(desktop.messages.first().message.detail.contains(QStringLiteral("recovery")));
    // The window goes on working: typing still lands.
    QVERIFY(title->text().endsWith(QStringLiteral("three")));
}

void TestRecoveryWindows::recoverQuestionInTheRealBox_data() {
    QTest::addColumn<bool>("closeFirst");
    QTest::addColumn<QString>("button");
    QTest::addColumn<MsgAnswer>("answer");
    // Recover maps to Yes and Discard to No.
    QTest::newRow("Recover") << false << QStringLiteral("&Recover") << MsgAnswer::Yes;
    QTest::newRow("Discard") << false << QStringLiteral("&Discard") << MsgAnswer::No;
    // Closing the box is no answer: it stays until one of the two is chosen.
    QTest::newRow("closed, then Discard") << true << QStringLiteral("&Discard") << MsgAnswer::No;
}

void TestRecoveryWindows::recoverQuestionInTheRealBox() {
    QFETCH(bool, closeFirst);
    QFETCH(QString, button);
    QFETCH(MsgAnswer, answer);
    // QtPlatform shows a real QMessageBox instead of a recorded one.
    QtPlatform qt;
    QStringList buttons;
    // show() below blocks in the box, so this handler finds the box and acts on it from inside
    // that loop.
    whenIdle([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (closeFirst) {
            // Both the close request and Escape are tried, and neither may dismiss the box.
            box->close();
            QTest::keyClick(box, Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
        // Read before clicking, since the click itself closes the box.
        const bool stillShown = box->isVisible();
        // Every button text is collected, so the box must have exactly the two expected buttons.
        for (QAbstractButton* shown : box->buttons()) {
            buttons << shown->text();
            if (shown->text() == button)
                shown->click();
        }
        QVERIFY(stillShown);
    });
    const MsgAnswer got = qt.platform().messages.show(
        nullptr, {QStringLiteral("Recover them?"), {}, MsgButtons::RecoverDiscard,
                  MsgIcon::Question, {}});
    QCOMPARE(got, answer);
    buttons.sort();
    // Sorted, "&Discard" comes before "&Recover".
    QCOMPARE(buttons, QStringList({QStringLiteral("&Discard"), QStringLiteral("&Recover")}));
}

// The message box needs a full QApplication, unlike the GUI-less tests.
QTEST_MAIN(TestRecoveryWindows)
#include "test_recovery_windows.moc"
