#include "platform/file_dialog.h"
#include "platform/qt_platform.h"
#include "support/recording_platform.h"
#include "support/test_util.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <stdexcept>

using namespace pw;
using pw::test::activeModal;
using pw::test::whenIdle;

Q_DECLARE_METATYPE(pw::Message)
Q_DECLARE_METATYPE(pw::MsgAnswer)
Q_DECLARE_METATYPE(pw::FileDialogKind)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// How the test answers a message box.
enum class Press { Ok, Yes, No, Cancel, Enter, Escape, CloseWindow };

QString answerName(MsgAnswer a) {
    switch (a) {
    case MsgAnswer::Ok:
        return QStringLiteral("Ok");
    case MsgAnswer::Yes:
        return QStringLiteral("Yes");
    case MsgAnswer::No:
        return QStringLiteral("No");
    case MsgAnswer::Cancel:
        return QStringLiteral("Cancel");
    }
    return QStringLiteral("?");
}

// What a real message box showed, taken while it was open.
struct SeenBox {
    bool found = false;
    QString text, title, informativeText;
    Qt::TextFormat textFormat = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

} // namespace

Q_DECLARE_METATYPE(Press)

class TestPlatform : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileDialogKeepsOrReplacesFileName_data();
    void fileDialogKeepsOrReplacesFileName();
    void fileDialogStartsFromCurrentName();
    void printerDialogReportsTheAnswer_data();
    void printerDialogReportsTheAnswer();

    void qtFileDialog_data();
    void qtFileDialog();

    void qtMessageBox_data();
    void qtMessageBox();

    void clipboardRoundTrip_data();
    void clipboardRoundTrip();
    void clipboardWithoutTextReadsEmpty();

    void waitCursorNestsAndRestores();
    void waitCursorRestoredWhenLeftByException();
    void programFolderHasNoTrailingSeparator();
    void endProgramSkipsCloseHandling();
};

void TestPlatform::fileDialogKeepsOrReplacesFileName_data() {
    QTest::addColumn<FileDialogKind>("kind");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("defaultExt");
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("expected");

    const auto open = FileDialogKind::Open;
    const auto save = FileDialogKind::Save;
    const std::optional<QString> cancel;
    const QString none;

    QTest::newRow("open cancelled right after load")
        << open << none << none << cancel << false << none;
    QTest::newRow("save cancelled keeps the name")
        << save << QStringLiteral("/w/a.html") << QStringLiteral("html") << cancel << false
        << QStringLiteral("/w/a.html");
    QTest::newRow("open confirmed replaces the name")
        << open << QStringLiteral("/w/a.html") << none
        << std::optional<QString>(QStringLiteral("/w/b.htm")) << true << QStringLiteral("/w/b.htm");
    QTest::newRow("no default extension set")
        << save << none << none << std::optional<QString>(QStringLiteral("/w/page")) << true
        << QStringLiteral("/w/page");
    QTest::newRow("default extension added to a bare name")
        << save << none << QStringLiteral("html")
        << std::optional<QString>(QStringLiteral("/w/page")) << true
        << QStringLiteral("/w/page.html");
    QTest::newRow("default extension also on open")
        << open << none << QStringLiteral("txt")
        << std::optional<QString>(QStringLiteral("/w/details")) << true
        << QStringLiteral("/w/details.txt");
    QTest::newRow("own extension kept") << save << none << QStringLiteral("html")
                                        << std::optional<QString>(QStringLiteral("/w/page.htm"))
                                        << true << QStringLiteral("/w/page.htm");
    QTest::newRow("point in the folder name only")
        << save << none << QStringLiteral("html")
        << std::optional<QString>(QStringLiteral("/w/site.v2/page")) << true
        << QStringLiteral("/w/site.v2/page.html");
}

void TestPlatform::fileDialogKeepsOrReplacesFileName() {
    QFETCH(FileDialogKind, kind);
    QFETCH(QString, fileName);
    QFETCH(QString, defaultExt);
    QFETCH(std::optional<QString>, answer);
    QFETCH(bool, confirmed);
    QFETCH(QString, expected);
    pw::test::RecordingPlatform desktop;
    desktop.fileAnswers << answer;
    FileDialog dlgOpen(desktop.platform(), nullptr);
    dlgOpen.FileName = fileName;
    dlgOpen.DefaultExt = defaultExt;

    const bool result = kind == FileDialogKind::Open ? dlgOpen.ShowOpen() : dlgOpen.ShowSave();

    QCOMPARE(result, confirmed);
    QCOMPARE(dlgOpen.FileName, expected);
    QCOMPARE(desktop.dialogs.size(), 1);
    QCOMPARE(desktop.dialogs[0].kind, kind);
    QCOMPARE(desktop.dialogs[0].startName, fileName);
    QCOMPARE(desktop.dialogs[0].defaultExt, defaultExt);
}

void TestPlatform::fileDialogStartsFromCurrentName() {
    // Each dialog starts from what the previous confirmed one chose.
    pw::test::RecordingPlatform desktop;
    desktop.fileAnswers << std::optional<QString>(QStringLiteral("/w/first.html"))
                        << std::optional<QString>() << std::optional<QString>();
    FileDialog dlgOpen(desktop.platform(), nullptr);
    QVERIFY(dlgOpen.ShowSave());
    QVERIFY(!dlgOpen.ShowOpen());
    QVERIFY(!dlgOpen.ShowSave());
    QCOMPARE(desktop.dialogs.size(), 3);
    QCOMPARE(desktop.dialogs[0].startName, QString());
    QCOMPARE(desktop.dialogs[1].startName, QStringLiteral("/w/first.html"));
    QCOMPARE(desktop.dialogs[2].startName, QStringLiteral("/w/first.html"));
    QCOMPARE(desktop.unscriptedDialogs, 0);
}

void TestPlatform::printerDialogReportsTheAnswer_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestPlatform::printerDialogReportsTheAnswer() {
    QFETCH(bool, answer);
    pw::test::RecordingPlatform desktop;
    desktop.printerAnswers << answer;
    FileDialog dlgOpen(desktop.platform(), nullptr);
    dlgOpen.FileName = QStringLiteral("/w/a.html");
    QCOMPARE(dlgOpen.ShowPrinter(), answer);
    QCOMPARE(desktop.printerDialogs, 1);
    QCOMPARE(dlgOpen.FileName, QStringLiteral("/w/a.html"));
    QVERIFY(desktop.dialogs.isEmpty());
}

void TestPlatform::qtFileDialog_data() {
    QTest::addColumn<FileDialogKind>("kind");
    QTest::addColumn<QString>("startName"); // in the test folder
    QTest::addColumn<QString>("defaultExt");
    QTest::addColumn<QString>("typed");  // empty: cancel
    QTest::addColumn<QString>("chosen"); // empty: nothing chosen

    const auto open = FileDialogKind::Open;
    const auto save = FileDialogKind::Save;
    const QString html = QStringLiteral("html");
    QTest::newRow("save cancelled")
        << save << QStringLiteral("old.html") << html << QString() << QString();
    QTest::newRow("save typed bare name") << save << QStringLiteral("old.html") << html
                                          << QStringLiteral("new") << QStringLiteral("new.html");
    QTest::newRow("save over an existing file asks nothing")
        << save << QStringLiteral("other.html") << html << QStringLiteral("old.html")
        << QStringLiteral("old.html");
    QTest::newRow("save without default extension")
        << save << QStringLiteral("old.html") << QString() << QStringLiteral("new")
        << QStringLiteral("new");
    QTest::newRow("open existing file") << open << QStringLiteral("old.html") << html
                                        << QStringLiteral("old.html") << QStringLiteral("old.html");
    QTest::newRow("open cancelled") << open << QString() << html << QString() << QString();
}

void TestPlatform::qtFileDialog() {
    QFETCH(FileDialogKind, kind);
    QFETCH(QString, startName);
    QFETCH(QString, defaultExt);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    pw::test::writeBytes(dir.filePath(QStringLiteral("old.html")), "x");
    const QString start = startName.isEmpty() ? QString() : dir.filePath(startName);

    struct Seen {
        bool found = false;
        QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
        QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
        bool confirmOverwrite = true;
        bool listed = false, active = false;
        QString defaultSuffix, directory;
        QStringList filters, selected;
    } seen;
    whenIdle([&] {
        auto* dialog = qobject_cast<QFileDialog*>(activeModal());
        if (!dialog)
            return;
        seen.found = true;
        seen.acceptMode = dialog->acceptMode();
        seen.fileMode = dialog->fileMode();
        seen.confirmOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        seen.defaultSuffix = dialog->defaultSuffix();
        seen.directory = dialog->directory().absolutePath();
        seen.filters = dialog->nameFilters();
        seen.selected = dialog->selectedFiles();
        if (typed.isEmpty()) {
            dialog->reject();
            return;
        }
        // The folder is listed in the background; a user types once it is shown, and a late
        // listing would otherwise select the start file over the typed name.
        seen.listed = QTest::qWaitFor([dialog] {
            auto* model = dialog->findChild<QFileSystemModel*>();
            return model && model->rowCount(model->index(dialog->directory().absolutePath())) > 0;
        });
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (nameBox) {
            // Typing only takes over from the listed selection in a focused name box.
            dialog->activateWindow();
            seen.active = QTest::qWaitForWindowActive(dialog);
            nameBox->setFocus();
            nameBox->selectAll();
            QTest::keyClicks(nameBox, typed);
        }
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept(), which checks the name
    });

    QtFileDialogs dialogs;
    const auto result = dialogs.askFileName(nullptr, kind, start, defaultExt);

    QVERIFY(seen.found);
    if (!typed.isEmpty()) {
        QVERIFY(seen.listed);
        QVERIFY(seen.active);
    }
    QCOMPARE(seen.acceptMode,
             kind == FileDialogKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(seen.fileMode,
             kind == FileDialogKind::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QVERIFY(!seen.confirmOverwrite);
    QCOMPARE(seen.defaultSuffix, defaultExt);
    QCOMPARE(seen.filters, QStringList{QFileDialog::tr("All Files (*)")});
    if (!start.isEmpty()) {
        QCOMPARE(seen.directory, QFileInfo(start).absolutePath());
        QCOMPARE(seen.selected, QStringList{start});
    }
    if (chosen.isEmpty())
        QVERIFY(!result.has_value());
    else
        QCOMPARE(result.value_or(QStringLiteral("(nothing)")),
                 QDir(seen.directory).filePath(chosen));
}

void TestPlatform::qtMessageBox_data() {
    QTest::addColumn<Message>("message");
    QTest::addColumn<Press>("press");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QMessageBox::Icon>("icon");

    const Message saved = Message::ok(QStringLiteral("Saved HTML Text to /w/a.html"));
    const Message failed =
        Message::ok(QStringLiteral("There was a file error."), QStringLiteral("File Error"),
                    MsgIcon::Information, QStringLiteral("No space left on device"));
    const Message question =
        Message::yesNoCancel(QStringLiteral("Save HTML file before exiting?"), QString());
    const Message titled = Message::yesNoCancel(QStringLiteral("Save changes?"),
                                                QStringLiteral("Pagewright - Settings"));
    const Message yesCancel =
        Message::yesCancel(QStringLiteral("Save it as UTF-8 instead?"), QString());
    const Message markup =
        Message::ok(QStringLiteral("<b>not bold</b> & <i>/w/x.html</i>"), QStringLiteral("Plain"),
                    MsgIcon::Question, QStringLiteral("<p>reason</p>"));

    const QString app = QStringLiteral("Pagewright");
    QTest::newRow("ok, no title") << saved << Press::Ok << MsgAnswer::Ok << app
                                  << QMessageBox::NoIcon;
    QTest::newRow("ok by Enter") << saved << Press::Enter << MsgAnswer::Ok << app
                                 << QMessageBox::NoIcon;
    QTest::newRow("ok box escaped")
        << saved << Press::Escape << MsgAnswer::Ok << app << QMessageBox::NoIcon;
    QTest::newRow("ok with detail and icon")
        << failed << Press::Ok << MsgAnswer::Ok << QStringLiteral("File Error")
        << QMessageBox::Information;
    QTest::newRow("markup shown as typed")
        << markup << Press::Ok << MsgAnswer::Ok << QStringLiteral("Plain") << QMessageBox::Question;
    QTest::newRow("yes") << question << Press::Yes << MsgAnswer::Yes << app
                         << QMessageBox::Question;
    QTest::newRow("no") << question << Press::No << MsgAnswer::No << app << QMessageBox::Question;
    QTest::newRow("cancel") << question << Press::Cancel << MsgAnswer::Cancel << app
                            << QMessageBox::Question;
    QTest::newRow("Enter presses Yes")
        << titled << Press::Enter << MsgAnswer::Yes << QStringLiteral("Pagewright - Settings")
        << QMessageBox::Question;
    QTest::newRow("Escape is Cancel")
        << question << Press::Escape << MsgAnswer::Cancel << app << QMessageBox::Question;
    QTest::newRow("closing the window is Cancel")
        << question << Press::CloseWindow << MsgAnswer::Cancel << app << QMessageBox::Question;
    QTest::newRow("yes or cancel: Enter is Yes")
        << yesCancel << Press::Enter << MsgAnswer::Yes << app << QMessageBox::Question;
    QTest::newRow("yes or cancel: Escape is Cancel")
        << yesCancel << Press::Escape << MsgAnswer::Cancel << app << QMessageBox::Question;
    QTest::newRow("yes or cancel: closing is Cancel")
        << yesCancel << Press::CloseWindow << MsgAnswer::Cancel << app << QMessageBox::Question;
}

void TestPlatform::qtMessageBox() {
    QFETCH(Message, message);
    QFETCH(Press, press);
    QFETCH(MsgAnswer, answer);
    QFETCH(QString, title);
    QFETCH(QMessageBox::Icon, icon);

    SeenBox seen;
    whenIdle([&] {
        auto* box = qobject_cast<QMessageBox*>(activeModal());
        if (!box)
            return;
        seen.found = true;
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.informativeText = box->informativeText();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            seen.textFormat = label->textFormat();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
            label && label->textFormat() != Qt::PlainText)
            seen.textFormat = label->textFormat();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.defaultButton = box->standardButton(box->defaultButton());
        switch (press) {
        case Press::Ok:
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            break;
        case Press::Yes:
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            break;
        case Press::No:
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
            break;
        case Press::Cancel:
            QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
            break;
        case Press::Enter:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case Press::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case Press::CloseWindow:
            box->close();
            break;
        }
    });

    QtMessageBoxes boxes;
    const MsgAnswer result = boxes.show(nullptr, message);

    QVERIFY2(seen.found, "no message box was open");
    QCOMPARE(answerName(result), answerName(answer));
    QCOMPARE(seen.text, message.text);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.informativeText, message.detail);
    QCOMPARE(seen.textFormat, Qt::PlainText);
    QCOMPARE(seen.icon, icon);
    if (message.buttons == MsgButtons::YesNoCancel) {
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(seen.defaultButton, QMessageBox::Yes);
    } else if (message.buttons == MsgButtons::YesCancel) {
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::Cancel);
        QCOMPARE(seen.defaultButton, QMessageBox::Yes);
    } else {
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen.defaultButton, QMessageBox::Ok);
    }
    QVERIFY(!activeModal());
}

void TestPlatform::clipboardRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("one line") << QStringLiteral("<P>Hello</P>");
    QTest::newRow("lines and tabs") << QStringLiteral("<HTML>\r\n\t<BODY>\r\n</HTML>");
    QTest::newRow("beyond ASCII") << QStringLiteral(u"caf\u00E9 \u20AC \U0001F600");
    QTest::newRow("blanks only") << QStringLiteral("   ");
}

void TestPlatform::clipboardRoundTrip() {
    QFETCH(QString, text);
    QtClipboard clipboard;
    clipboard.setText(text);
    QCOMPARE(clipboard.text(), text);
    clipboard.clear();
    QCOMPARE(clipboard.text(), QString());
}

void TestPlatform::clipboardWithoutTextReadsEmpty() {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/octet-stream"), "\x01\x02");
    QGuiApplication::clipboard()->setMimeData(data);
    QtClipboard clipboard;
    QCOMPARE(clipboard.text(), QString());
}

void TestPlatform::waitCursorNestsAndRestores() {
    QtDesktop desktop;
    QVERIFY(!QApplication::overrideCursor());
    {
        WaitCursor outer(desktop);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            WaitCursor inner(desktop);
            inner.restore();
            QVERIFY(QApplication::overrideCursor()); // the outer one still holds
        }
        outer.restore();
        QVERIFY(!QApplication::overrideCursor());
    }
    // A stray "off" must not take away a cursor someone else set.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    desktop.setWaitCursor(false);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QApplication::restoreOverrideCursor();
    QVERIFY(!QApplication::overrideCursor());
}

void TestPlatform::waitCursorRestoredWhenLeftByException() {
    QtDesktop desktop;
    try {
        WaitCursor busy(desktop);
        throw std::runtime_error("disk vanished");
    } catch (const std::runtime_error&) {
    }
    QVERIFY(!QApplication::overrideCursor());
}

void TestPlatform::programFolderHasNoTrailingSeparator() {
    QtDesktop desktop;
    const QString folder = desktop.programFolder();
    QVERIFY(!folder.isEmpty());
    QVERIFY(!folder.endsWith(QLatin1Char('/')));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(QFileInfo(folder).canonicalFilePath(),
             QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath());
}

namespace {
class CountingWindow : public QWidget {
public:
    int closeEvents = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closeEvents;
        QWidget::closeEvent(event);
    }
};
} // namespace

void TestPlatform::endProgramSkipsCloseHandling() {
    // Ended from inside a modal dialog: both loops end, no window is asked to close, and
    // every window is gone from the screen.
    CountingWindow main;
    main.show();
    QtDesktop desktop;
    bool dialogReturned = false;
    bool dialogWasOpen = false;
    whenIdle([&] {
        QDialog dialog(&main);
        whenIdle([&] {
            dialogWasOpen = activeModal() == &dialog;
            desktop.endProgram();
        });
        dialog.exec();
        dialogReturned = true;
    });
    const int code = QApplication::exec();
    QCOMPARE(code, 0);
    QVERIFY(dialogWasOpen);
    QVERIFY(dialogReturned);
    QCOMPARE(main.closeEvents, 0);
    QVERIFY(!main.isVisible());
}

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
