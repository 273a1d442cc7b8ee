// SPDX-License-Identifier: GPL-3.0-or-later
// Paste under X11 when another program holds the clipboard and never answers (a hung
// program), or when nobody holds it. The code window runs with the real clipboard on a virtual
// X display (xvfb-run), in a child: this program, run with PW_CLIPBOARD_CHILD set to the case.
// A second connection to the X server plays the other program: it takes the clipboard and
// then reads none of its requests. Paste must come back within about a second, keep the
// selection, and the window's event loop must keep running meanwhile.

#include "code_window_fixture.h"
#include "gui/platform/qt_platform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <xcb/xcb.h>

using namespace pw;
using namespace pw::test;

class TestClipboardOwner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paste_data();
    void paste();
};

void TestClipboardOwner::paste_data() {
    QTest::addColumn<QString>("owner");
    QTest::newRow("an owner that never answers") << "hung";
    QTest::newRow("no owner") << "none";
}

void TestClipboardOwner::paste() {
    QFETCH(QString, owner);
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
        QSKIP("xvfb-run (Debian package xvfb) is needed for a virtual X display");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PW_CLIPBOARD_CHILD"), owner);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(env);
    child.start(xvfbRun, {QStringLiteral("-a"), QCoreApplication::applicationFilePath()});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray said = child.readAllStandardOutput().trimmed();
    const QByteArray all = said + '\n' + child.readAllStandardError();
    qInfo("%s", said.constData());
    // "<text after Paste> <milliseconds> <timer ticks meanwhile>"
    const QList<QByteArray> parts = said.split(' ');
    QVERIFY2(parts.size() == 3, all.constData());
    QCOMPARE(parts[0], QByteArray("a[bc]d"));
    QVERIFY2(parts[1].toInt() < 2000, all.constData());
    if (owner == QLatin1String("hung")) // the loop ran: a 50 ms timer ticked repeatedly
        QVERIFY2(parts[2].toInt() >= 5, all.constData());
}

namespace {

int clipboardChild(const QByteArray& owner) {
    // The other program: its own connection, which takes the clipboard and never reads.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(other))
        return std::puts("cannot connect to the X server"), 1;
    if (owner == "hung") {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
        const xcb_window_t window = xcb_generate_id(other);
        xcb_create_window(other, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(other, xcb_intern_atom(other, 0, 9, "CLIPBOARD"), nullptr);
        xcb_set_selection_owner(other, window, atom->atom, XCB_CURRENT_TIME);
        std::free(atom);
        // A round trip, so the server has made it the owner before Paste asks.
        std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    }

    QtClipboard clipboard;
    CodeWindowFixture f(&clipboard);
    f.w.show();
    setMarkedText(f, QStringLiteral("a[bc]d"));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(50);
    QElapsedTimer timer;
    timer.start();
    f.trigger(QStringLiteral("mnuEditItem2"));
    const qint64 elapsed = timer.elapsed();
    std::printf("%s %lld %d\n", qPrintable(markedText(f)), static_cast<long long>(elapsed), ticks);
    std::fflush(stdout);
    xcb_disconnect(other);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const QByteArray owner = qgetenv("PW_CLIPBOARD_CHILD");
    QApplication app(argc, argv);
    if (!owner.isEmpty())
        return clipboardChild(owner);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestClipboardOwner test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_clipboard_owner.moc"
