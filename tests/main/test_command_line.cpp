// SPDX-License-Identifier: GPL-3.0-or-later
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// The program as a terminal user runs it: its answers to --help and --version, with no display
// to show a window on.
class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
};

void TestCommandLine::answersWithoutADisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("answer"); // a pattern the whole output must match
    const QString help = QStringLiteral("^Usage: \\S*pagewright \\[options\\]\\n"
                                        "Write simple web pages and edit their HTML\\.\\n"
                                        "[\\s\\S]*--help[\\s\\S]*--version[\\s\\S]*$");
    const QString version = QStringLiteral("^Pagewright %1\\n$")
                                .arg(QRegularExpression::escape(QStringLiteral(PAGEWRIGHT_VERSION)));
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << help;
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << help;
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << version;
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << version;
    QTest::newRow("a file and --version")
        << QStringList{QStringLiteral("page.html"), QStringLiteral("--version")} << version;
}

void TestCommandLine::answersWithoutADisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, answer);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(PW_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(30000));
    const QString said = QString::fromLocal8Bit(program.readAllStandardOutput());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
             qPrintable(said + QString::fromLocal8Bit(program.readAllStandardError())));
    QVERIFY2(QRegularExpression(answer).match(said).hasMatch(), qPrintable(said));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
