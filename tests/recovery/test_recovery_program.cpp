// SPDX-License-Identifier: GPL-3.0-or-later
// The program in a child process (pw_recovery_child): endings that are not a click, recovery
// at the next start, two programs at once.

#include "core/recovery/recovery_store.h"
#include "support/test_util.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace pw;
using namespace pw::test;

// Lets recoveryAtStart_data put whole RecoveryCopy values in a test column and get them back with
// QFETCH.
Q_DECLARE_METATYPE(pw::RecoveryCopy)

namespace {

// The child with its data and settings in dir, no display, and the given arguments.
std::unique_ptr<QProcess> startChild(const QTemporaryDir& dir, const QStringList& args) {
    // start() does not wait for the child, so callers poll its log or wait for it to finish.
    // XDG_CONFIG_HOME under dir keeps the child's settings away from the real user's.
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    child->setProcessEnvironment(env);
    child->start(QStringLiteral(PW_RECOVERY_CHILD),
                 QStringList{QStringLiteral("--data"), dir.filePath(QStringLiteral("data"))} + args);
    return child;
}

// True only if the child ended within 30 s by itself with exit code 0. A child ended by an
// uncaught signal counts as a crash and fails here, so the signal rows also require the program to
// catch the signal and exit normally.
bool finished(QProcess& child) {
    return child.waitForFinished(30000) && child.exitStatus() == QProcess::NormalExit &&
           child.exitCode() == 0;
}

// Reads all of standard output at once, so call it only after the child has ended. Each "MESSAGE
// <text>" line gives the text after the 8-byte prefix, and other lines are dropped: "MESSAGE
// Recover them?" gives "Recover them?".
QStringList messagesOf(QProcess& child) {
    QStringList messages;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("MESSAGE "))
            messages << QString::fromUtf8(line.mid(8));
    return messages;
}

// The copies in the data folder, by run.
QStringList copiesIn(const QTemporaryDir& dir) {
    // Each run has its own folder under the recovery folder. A folder counts only if it holds a
    // file named copy, so folders without one are skipped.
    QStringList copies;
    const QDir folder(recoveryFolder(dir.filePath(QStringLiteral("data"))));
    for (const QString& run : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFile::exists(folder.filePath(run + QStringLiteral("/copy"))))
            copies << folder.filePath(run + QStringLiteral("/copy"));
    return copies;
}

// The md5 of the last text the child logged as on screen.
QByteArray lastLogged(const QString& log) {
    // trimmed() drops the final newline, so last() is the last whole line and not an empty one.
    // The md5 is the second space-separated field, as in "1234 <md5>", and a line with no space
    // gives empty bytes.
    const QList<QByteArray> lines = readBytes(log).trimmed().split('\n');
    return lines.last().split(' ').value(1);
}

// Lowercase hex, so it can be compared byte for byte with the md5s taken from the log.
QByteArray md5Hex(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

// The child's log so far; nothing before the child has made it.
QByteArray logSoFar(const QString& log) {
    // A log that cannot be opened yet reads as empty, so polling can start before the child
    // exists.
    QFile file(log);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Polls every 50 ms for up to 20 s until the log has at least that many complete lines. On timeout
// it returns false, so QVERIFY fails instead of hanging.
bool waitForLines(const QString& log, int lines) {
    for (int waited = 0; waited < 20000; waited += 50) {
        if (logSoFar(log).count('\n') >= lines)
            return true;
        QTest::qWait(50);
    }
    return false;
}

// Fields that a round trip could alter: a non-ASCII title, a file name with a space, Windows-1252
// encoding, a CRLF tail, and code text with CRLF line ends under a format that says Lf with no
// final line end.
RecoveryCopy plantedCopy(bool withCode, bool codeModified) {
    RecoveryCopy copy;
    copy.page.details.title = QStringLiteral("Caf\u00E9");
    copy.page.details.webText = QStringLiteral("Some text");
    copy.page.details.email = QStringLiteral("ann@example.org");
    copy.page.fileName = QStringLiteral("/tmp/page details.txt");
    copy.page.extra.format.encoding = FileEncoding::Windows1252;
    copy.page.extra.tail = "after\r\n";
    copy.page.modified = true;
    if (withCode) {
        TextFormat format;
        format.encoding = FileEncoding::Windows1252;
        format.lineEnd = LineEnd::Lf;
        format.endedWithLineEnd = false;
        copy.code = RecoveredCode{"<p>caf\xC3\xA9</p>\r\n<p>2</p>",
                                  QStringLiteral("/tmp/some page.html"), format, codeModified};
    }
    return copy;
}

} // namespace

// Each test uses its own QTemporaryDir, so no copies are shared between rows or tests.
class TestRecoveryProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endingsKeepOrRemoveTheCopy_data();
    void endingsKeepOrRemoveTheCopy();
    void recoveryAtStart_data();
    void recoveryAtStart();
    void twoProgramsKeepTheirOwnCopies();
};

// The signal rows vary the window typed into and the signal. The row with 0 ends through the
// program's Exit command, with the changes refused.
void TestRecoveryProgram::endingsKeepOrRemoveTheCopy_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("signalNumber"); // 0: Exit, No
    QTest::newRow("page, SIGTERM") << QStringLiteral("page") << SIGTERM;
    QTest::newRow("page, SIGHUP") << QStringLiteral("page") << SIGHUP;
    QTest::newRow("code, SIGTERM") << QStringLiteral("code") << SIGTERM;
    QTest::newRow("code, SIGINT") << QStringLiteral("code") << SIGINT;
    QTest::newRow("page, Exit, No") << QStringLiteral("page") << 0;
}

void TestRecoveryProgram::endingsKeepOrRemoveTheCopy() {
    QFETCH(QString, where);
    QFETCH(int, signalNumber);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("log"));
    QStringList args{QStringLiteral("--type"), where, QStringLiteral("--interval"),
                     QStringLiteral("10"), QStringLiteral("--log"), log};
    // Without a signal, the child is given a count and --exit so that it ends by itself.
    if (signalNumber == 0)
        args << QStringLiteral("--count") << QStringLiteral("20") << QStringLiteral("--exit");
    const std::unique_ptr<QProcess> child = startChild(dir, args);
    // Ten logged texts show that typing has begun before any signal is sent.
    QVERIFY(waitForLines(log, 10));
    if (signalNumber != 0)
        ::kill(pid_t(child->processId()), signalNumber);
    QVERIFY2(finished(*child), child->readAllStandardError().constData());
    const QStringList copies = copiesIn(dir);
    // A signal leaves exactly one copy, and Exit with No leaves none: "code, SIGINT" expects 1 and
    // "page, Exit, No" expects 0.
    QCOMPARE(copies.size(), signalNumber ? 1 : 0);
    if (!signalNumber)
        return;
    // The copy holds the very last text on screen: it is written as the program ends.
    const Result<RecoveryCopy> copy = EarlierCopies::read(copies.first());
    QVERIFY2(copy.ok(), qPrintable(copy.errorText()));
    const QByteArray text =
        where == QLatin1String("page") ? copy->page.details.title.toUtf8() : copy->code->text;
    QCOMPARE(md5Hex(text), lastLogged(log));
    // Ending by a signal raises no message.
    QCOMPARE(messagesOf(*child), QStringList());
}

void TestRecoveryProgram::recoveryAtStart_data() {
    // The answer is how the child replies to the recovery question. damaged cuts the planted file
    // short.
    QTest::addColumn<RecoveryCopy>("planted");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("page, Recover") << plantedCopy(false, false) << QStringLiteral("recover") << false;
    QTest::newRow("page and code, Recover")
        << plantedCopy(true, true) << QStringLiteral("recover") << false;
    QTest::newRow("page and unmodified code, Recover")
        << plantedCopy(true, false) << QStringLiteral("recover") << false;
    QTest::newRow("Discard") << plantedCopy(true, true) << QStringLiteral("discard") << false;
    QTest::newRow("question closed") << plantedCopy(true, true) << QStringLiteral("close") << false;
    QTest::newRow("damaged") << plantedCopy(true, true) << QStringLiteral("recover") << true;
}

void TestRecoveryProgram::recoveryAtStart() {
    QFETCH(RecoveryCopy, planted);
    QFETCH(QString, answer);
    QFETCH(bool, damaged);
    QTemporaryDir dir;
    QString plantedFile;
    {
        // The earlier run's place exists only in this block, so it is gone before the child
        // starts, and the copy it wrote is left behind as an earlier run's.
        RecoveryPlace earlierRun(dir.filePath(QStringLiteral("data")));
        QVERIFY(earlierRun.write(planted).ok());
        plantedFile = earlierRun.copyPath();
    }
    QByteArray plantedBytes = readBytes(plantedFile);
    if (damaged) {
        // Dropping the last 10 bytes leaves a truncated file, which the child must report as
        // damaged.
        plantedBytes.chop(10);
        writeBytes(plantedFile, plantedBytes);
    }
    const QString dump = dir.filePath(QStringLiteral("dump"));
    const std::unique_ptr<QProcess> child =
        startChild(dir, {QStringLiteral("--answer"), answer, QStringLiteral("--dump"), dump});
    QVERIFY2(finished(*child), child->readAllStandardError().constData());
    const QStringList messages = messagesOf(*child);
    const Result<RecoveryCopy> shown = decodeRecoveryCopy(readBytes(dump));
    QVERIFY2(shown.ok(), qPrintable(shown.errorText()));

    // Only Recover on an intact copy brings the text back. Discard, close and a damaged file all
    // start with an empty page and no code.
    const bool recovered = answer == QLatin1String("recover") && !damaged;
    if (recovered) {
        // Exactly what was there, and the copy now this run's (gone with its normal exit).
        QCOMPARE(encodeRecoveryCopy(*shown), encodeRecoveryCopy(planted));
        QVERIFY(copiesIn(dir).isEmpty());
    } else {
        // A default PageDetails is the empty page of a fresh start.
        QCOMPARE(shown->page.details, PageDetails());
        QVERIFY(!shown->code);
    }
    if (damaged) {
        // Reported with the file error and its reason, and kept as it was.
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().contains(QStringLiteral("damaged")));
        QCOMPARE(readBytes(plantedFile), plantedBytes);
        return;
    }
    QCOMPARE(messages.size(), 1); // the one question
    // Discard leaves exactly one run folder under discarded. Every other answer leaves none there.
    const QDir discarded(recoveryFolder(dir.filePath(QStringLiteral("data"))) +
                         QStringLiteral("/discarded"));
    QCOMPARE(discarded.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
             answer == QLatin1String("discard") ? 1 : 0);
    // The planted file survives only a closed question. Recover took it over and removed it at
    // exit, and Discard removed it from its place.
    QCOMPARE(QFile::exists(plantedFile), answer == QLatin1String("close"));
}

void TestRecoveryProgram::twoProgramsKeepTheirOwnCopies() {
    QTemporaryDir dir;
    const QString logA = dir.filePath(QStringLiteral("a"));
    const QString logB = dir.filePath(QStringLiteral("b"));
    // Both children share one data folder, so each must tell its own copy from the other's.
    const auto typing = [&](const QString& log) {
        return startChild(dir, {QStringLiteral("--type"), QStringLiteral("page"),
                                QStringLiteral("--interval"), QStringLiteral("10"),
                                QStringLiteral("--delay"), QStringLiteral("100"),
                                QStringLiteral("--answer"), QStringLiteral("recover"),
                                QStringLiteral("--log"), log});
    };
    const std::unique_ptr<QProcess> a = typing(logA);
    QVERIFY(waitForLines(logA, 10));
    // Waits up to 5 s for A's copy, so that B starts while a live run's copy already exists.
    QTRY_COMPARE_WITH_TIMEOUT(copiesIn(dir).size(), 1, 5000);
    // B starts while A runs with a copy: A's copy is not B's to offer.
    const std::unique_ptr<QProcess> b = typing(logB);
    QVERIFY(waitForLines(logB, 10));
    // Two copies means B wrote its own instead of taking over A's.
    QTRY_COMPARE_WITH_TIMEOUT(copiesIn(dir).size(), 2, 5000);
    ::kill(pid_t(a->processId()), SIGTERM);
    ::kill(pid_t(b->processId()), SIGTERM);
    QVERIFY(finished(*a));
    QVERIFY(finished(*b));
    // Although B was told to answer recover, it raised no question about A's copy.
    QCOMPARE(messagesOf(*b), QStringList());
    QStringList lastTexts;
    for (const QString& file : copiesIn(dir)) {
        const Result<RecoveryCopy> copy = EarlierCopies::read(file);
        QVERIFY(copy.ok());
        // Each copy's title md5 is collected, and the order of copies does not matter.
        lastTexts << QString::fromLatin1(md5Hex(copy->page.details.title.toUtf8()));
    }
    // Sorting both lists pairs each copy with its log without knowing which run wrote which copy.
    lastTexts.sort();
    QStringList logged{QString::fromLatin1(lastLogged(logA)), QString::fromLatin1(lastLogged(logB))};
    logged.sort();
    QCOMPARE(lastTexts, logged);
}

// This process shows no widgets. The children run their windows offscreen.
QTEST_GUILESS_MAIN(TestRecoveryProgram)
#include "test_recovery_program.moc"
