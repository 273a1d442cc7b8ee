// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start.h"
#include "gui/code_window/code_window.h"
#include "gui/dialogs/insert_dialog.h"
#include "gui/page_details/page_details_window.h"
#include "gui/settings/settings_dialog.h"
#include "support/form_invariants.h"
#include "support/recording_platform.h"

#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {

using pw::test::RecordingPlatform;

// Builds one of the program's windows the way the program does.
std::unique_ptr<QWidget> makeWindow(const QString& kind, pw::Platform& platform,
                                    const QString& settingsPath, QWidget* code) {
    if (kind == QLatin1String("frmHTML"))
        return std::make_unique<pw::PageDetailsWindow>(platform, settingsPath);
    if (kind == QLatin1String("frmHTMLCode"))
        return std::make_unique<pw::CodeWindow>(platform);
    if (kind == QLatin1String("frmSetting"))
        return std::make_unique<pw::SettingsDialog>(platform, settingsPath);
    // An insert dialog is opened over the code window.
    using Fragment = pw::InsertDialog::Fragment;
    const QStringList insertDialogs = {"frmText", "frmHyperlink", "frmPicturelink", "frmEMaillink"};
    const Fragment fragments[] = {Fragment::Text, Fragment::Hyperlink, Fragment::Picture,
                                  Fragment::EMail};
    if (const qsizetype i = insertDialogs.indexOf(kind); i >= 0)
        return std::make_unique<pw::InsertDialog>(platform, fragments[i], code);
    return nullptr;
}

// One of the program's windows, shown over a code window with a desktop double of its own.
struct ShownWindow {
    explicit ShownWindow(const QString& kind)
        : code(recording.platform()),
          window(makeWindow(kind, recording.platform(),
                            dir.filePath(QStringLiteral("settings.txt")), &code)) {
        window->show();
    }
    QTemporaryDir dir;
    RecordingPlatform recording;
    pw::CodeWindow code;
    std::unique_ptr<QWidget> window;
};

const pw::FormTable& formOf(const QString& kind) {
    using Fragment = pw::InsertDialog::Fragment;
    if (kind == QLatin1String("frmHTML"))
        return pw::PageDetailsWindow::formTable();
    if (kind == QLatin1String("frmSetting"))
        return pw::SettingsDialog::formTable();
    if (kind == QLatin1String("frmText"))
        return pw::InsertDialog::formTable(Fragment::Text);
    if (kind == QLatin1String("frmHyperlink"))
        return pw::InsertDialog::formTable(Fragment::Hyperlink);
    if (kind == QLatin1String("frmPicturelink"))
        return pw::InsertDialog::formTable(Fragment::Picture);
    return pw::InsertDialog::formTable(Fragment::EMail);
}

// Every control a screen reader announces, as "role: name", found through QAccessible.
void collectNames(QAccessibleInterface* node, QStringList* names) {
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child)
            continue;
        const QAccessible::Role role = child->role();
        if (role == QAccessible::EditableText || role == QAccessible::PushButton ||
            role == QAccessible::StaticText)
            names->append(
                QStringLiteral("%1: %2").arg(int(role)).arg(child->text(QAccessible::Name)));
        collectNames(child, names);
    }
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { pw::setUpApplication(); }

    // The desktop ties a running window to its launcher by the desktop file name, and the
    // settings fall back to a folder named after the application.
    void identityMatchesTheInstalledFiles() {
        QCOMPARE(QApplication::applicationName(), QStringLiteral("Pagewright"));
        QCOMPARE(QApplication::applicationVersion(), QStringLiteral(PAGEWRIGHT_VERSION));
        const QString launcher = QFileInfo(QStringLiteral(PW_DESKTOP_FILE)).fileName();
        QCOMPARE(QApplication::desktopFileName() + QStringLiteral(".desktop"), launcher);
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                    .endsWith(QStringLiteral("/Pagewright")));
    }

    // Each size a window manager draws is drawn for itself, so small icons stay crisp instead
    // of being scaled down. The larger sizes belong to the installed icon theme.
    void iconHasEverySize_data() {
        QTest::addColumn<int>("size");
        for (const int size : {16, 24, 32, 48, 64})
            QTest::addRow("%d px", size) << size;
    }
    void iconHasEverySize() {
        QFETCH(int, size);
        const QIcon icon = QApplication::windowIcon();
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                 "the icon resources are not linked into the program");
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // Transparent around the page, drawn in the middle.
        QCOMPARE(qAlpha(image.pixel(0, size - 1)), 0);
        QVERIFY(qAlpha(image.pixel(size / 2, size / 2)) > 0);
    }

    // A screen reader names each box for what it holds, even where two labels read the same
    // ("Description" for the hyperlink and for the e-mail link), and never twice in a window.
    void everyControlHasItsOwnAccessibleName_data() { everyWindowShowsTheIcon_data(); }
    void everyControlHasItsOwnAccessibleName() {
        QFETCH(QString, kind);
        const ShownWindow shown(kind);
        QVERIFY(QTest::qWaitForWindowExposed(shown.window.get()));
        QStringList names;
        collectNames(QAccessible::queryAccessibleInterface(shown.window.get()), &names);
        QVERIFY(!names.isEmpty());
        for (const QString& name : std::as_const(names)) {
            QVERIFY2(!name.endsWith(QStringLiteral(": ")),
                     qPrintable(kind + QStringLiteral(" has an unnamed control")));
            QVERIFY2(names.count(name) == 1, qPrintable(kind + QStringLiteral(" twice: ") + name));
        }
    }

    // At the user's font size (and, run again with QT_SCALE_FACTOR=2, on a high-density
    // screen) no caption is cut and no control hidden, also when the window is made as small
    // as it goes.
    void everyFormFitsTheUsersFont_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("points");
        for (const int points : {9, 11, 14})
            for (const char* kind : {"frmHTML", "frmSetting", "frmText", "frmHyperlink",
                                     "frmPicturelink", "frmEMaillink"})
                QTest::addRow("%s at %d pt", kind, points) << QString::fromLatin1(kind) << points;
    }
    void everyFormFitsTheUsersFont() {
        QFETCH(QString, kind);
        QFETCH(int, points);
        const QFont before = QApplication::font();
        QFont font = before;
        font.setPointSize(points);
        QApplication::setFont(font);
        const ShownWindow shown(kind);
        QVERIFY(QTest::qWaitForWindowExposed(shown.window.get()));
        shown.window->resize(1, 1);
        QCoreApplication::processEvents();
        const QStringList problems = pw::test::formProblems(shown.window.get(), formOf(kind));
        QApplication::setFont(before);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void everyWindowShowsTheIcon_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"frmHTML", "frmHTMLCode", "frmSetting", "frmText", "frmHyperlink",
                                 "frmPicturelink", "frmEMaillink"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void everyWindowShowsTheIcon() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        RecordingPlatform recording;
        recording.folder = dir.path();
        pw::CodeWindow code(recording.platform());
        const std::unique_ptr<QWidget> window = makeWindow(
            kind, recording.platform(), dir.filePath(QStringLiteral("settings.txt")), &code);
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // What the window system is given for the window's frame and task bar entry.
        const QIcon shown = window->windowHandle()->icon();
        QCOMPARE(shown.cacheKey(), QApplication::windowIcon().cacheKey());
        window->hide();
        QCOMPARE(recording.unscriptedMessages, 0);
    }
};

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
