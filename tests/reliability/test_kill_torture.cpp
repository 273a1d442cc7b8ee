// SPDX-License-Identifier: GPL-3.0-or-later
// A child saves A, B, A, B ... through the safe-write helper and is killed with SIGKILL at
// random moments. Whatever the moment, the file must afterwards be wholly A or wholly B. Both
// ways of saving are tortured: the replace, and the write in place (here forced by a second
// hard link), after which a torn file must be restored whole from the backup the save left.
//
// PW_TORTURE_KILLS (default 500) sets how many kills to make and PW_TORTURE_SECONDS
// (default 60) bounds the time they may take; a longer run sets both higher.

#include "core/io/file_io.h"
#include "fault_child.h"
#include "support/test_util.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <thread>
#include <unistd.h>

using namespace pw::test;

namespace {

int envNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Contents that differ from the first byte on and are no prefix of each other.
QByteArray pattern(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    bytes[0] = char('A' + seed);
    return bytes;
}

// The bytes go to the helper 4 KiB at a time, as the code window's Save gives them: written in
// place, the file stays torn for the whole of the write, not for one system call.
QStringList childArgs(const QString& target, const QString& a, const QString& b) {
    return {QStringLiteral("--via"),       QStringLiteral("helper"),
            QStringLiteral("--path"),      target,
            QStringLiteral("--data"),      a,
            QStringLiteral("--alternate"), b,
            QStringLiteral("--pieces"),    QStringLiteral("4096")};
}

} // namespace

class TestKillTorture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void unkilledRunLeavesNoTemporaryFile_data() { addWays(); }
    void unkilledRunLeavesNoTemporaryFile();
    void killedSavesLeaveWholeFiles_data() { addWays(); }
    void killedSavesLeaveWholeFiles();

private:
    static void addWays();
    // The folder saved into for each way of saving.
    QString workFor(bool inPlace) const {
        return tmp_.filePath(inPlace ? QStringLiteral("in-place") : QStringLiteral("work"));
    }
    QString targetFor(bool inPlace) const { return workFor(inPlace) + QStringLiteral("/page.html"); }

    QTemporaryDir tmp_;
    QString pathA_, pathB_;
    QByteArray a_, b_;
    std::map<bool, double> secondsPerSave_;
};

void TestKillTorture::addWays() {
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("replace") << false;
    QTest::newRow("in place") << true;
}

void TestKillTorture::initTestCase() {
    QVERIFY(tmp_.isValid());
    pathA_ = tmp_.filePath(QStringLiteral("a.bin"));
    pathB_ = tmp_.filePath(QStringLiteral("b.bin"));
    a_ = pattern(64 * 1024, 1);
    b_ = pattern(1024 * 1024, 2);
    writeBytes(pathA_, a_);
    writeBytes(pathB_, b_);
    for (const bool inPlace : {false, true})
        QVERIFY(QDir().mkpath(workFor(inPlace)));
    // A second name outside the folder makes every save of the file a write in place.
    writeBytes(targetFor(true), a_);
    QCOMPARE(::link(QFile::encodeName(targetFor(true)).constData(),
                    QFile::encodeName(tmp_.filePath(QStringLiteral("other-name"))).constData()),
             0);
}

// Also measures how long one save takes, which sets the span of the random kill moments.
void TestKillTorture::unkilledRunLeavesNoTemporaryFile() {
    QFETCH(bool, inPlace);
    constexpr int kSaves = 21;
    QElapsedTimer timer;
    timer.start();
    const ChildRun run = runFaultChild(childArgs(targetFor(inPlace), pathA_, pathB_)
                                           << QStringLiteral("--count") << QString::number(kSaves),
                                       {});
    const double seconds = timer.nsecsElapsed() / 1e9;
    QVERIFY2(run.started && run.exitCode == 0, run.out + run.err);
    QCOMPARE(run.out.count("saved\n"), kSaves);
    QCOMPARE(readBytes(targetFor(inPlace)), a_); // the 21st save wrote A
    QCOMPARE(entriesOf(workFor(inPlace)), QStringList{QStringLiteral("page.html")});
    if (inPlace)
        QCOMPARE(readBytes(tmp_.filePath(QStringLiteral("other-name"))), a_);
    secondsPerSave_[inPlace] = seconds / kSaves;
    qInfo("unkilled run: %d saves in %.3f s, no temporary file left", kSaves, seconds);
}

void TestKillTorture::killedSavesLeaveWholeFiles() {
    QFETCH(bool, inPlace);
    const QString work = workFor(inPlace);
    const QString target = targetFor(inPlace);
    const int wantedKills = envNumber("PW_TORTURE_KILLS", 500);
    const int boundSeconds = envNumber("PW_TORTURE_SECONDS", 60);
    // Kill moments spread over about two saves after the child is ready, so every step of a
    // save (writing, syncing, naming, renaming; the backup and its removal) is hit; on a slow
    // disk the span shrinks so the waiting alone takes at most half the time bound.
    const qint64 spanUs = qBound<qint64>(2000, qint64(secondsPerSave_[inPlace] * 2 * 1e6),
                                         qint64(boundSeconds) * 1000000 / wantedKills);
    const QRegularExpression tempName(QStringLiteral("^\\.pw-[A-Za-z0-9]{8}$"));
    const QString targetName = QStringLiteral("page.html");
    const QString backupName = QStringLiteral(".page.html.pw-backup");
    const QByteArray hashA = sha256(a_);
    const QByteArray hashB = sha256(b_);

    QRandomGenerator random(QRandomGenerator::global()->generate());
    QElapsedTimer timer;
    timer.start();
    int kills = 0, wholeA = 0, wholeB = 0, torn = 0, staleTemps = 0, strangeFiles = 0;
    int tornBeforeRestore = 0, restores = 0, backupsLeft = 0;
    qint64 savesBeforeKill = 0;
    // The next children are started while the current one saves, so their start-up costs no
    // time; each waits for "go" before it touches the file.
    const QStringList args = childArgs(target, pathA_, pathB_)
                             << QStringLiteral("--await-go") << QStringLiteral("1");
    auto startChild = [&args] {
        auto child = std::make_unique<QProcess>();
        child->start(faultChildPath(), args);
        return child;
    };
    constexpr int kSpares = 3;
    std::deque<std::unique_ptr<QProcess>> spares;
    while (spares.size() < kSpares)
        spares.push_back(startChild());
    while (kills < wantedKills && timer.elapsed() < boundSeconds * 1000) {
        const std::unique_ptr<QProcess> child = std::move(spares.front());
        spares.pop_front();
        QVERIFY2(child->waitForStarted(10000), "the child did not start");
        child->write("go\n");
        // Wait for "ready" so the kill falls among saves, not into the program's start.
        while (!child->canReadLine() && child->state() == QProcess::Running)
            child->waitForReadyRead(10000);
        QVERIFY2(child->readLine() == "ready\n", child->readAllStandardError());
        spares.push_back(startChild());
        std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(spanUs)));
        child->kill();
        child->waitForFinished(10000);
        QVERIFY2(child->exitStatus() == QProcess::CrashExit, "the child ended before the kill");
        ++kills;
        savesBeforeKill += child->readAllStandardOutput().count("saved\n");

        // A backup left behind marks an interrupted save; the program puts it back.
        QByteArray hash = sha256(readBytes(target));
        if (hash != hashA && hash != hashB)
            ++tornBeforeRestore;
        if (!pw::interruptedSaveBackup(target).isEmpty()) {
            ++backupsLeft;
            const pw::Result<void> restored = pw::restoreInterruptedSave(target);
            QVERIFY2(restored.ok(), qPrintable(restored.errorText()));
            ++restores;
            hash = sha256(readBytes(target));
        }
        if (hash == hashA)
            ++wholeA;
        else if (hash == hashB)
            ++wholeB;
        else
            ++torn;
        for (const QString& name : entriesOf(work)) {
            if (name == targetName)
                continue;
            if (tempName.match(name).hasMatch())
                ++staleTemps;
            else
                ++strangeFiles; // a backup restore did not remove among them
            QFile::remove(work + QLatin1Char('/') + name);
        }
    }
    for (const auto& spare : spares) { // the spare children end without saving
        spare->closeWriteChannel();
        spare->waitForFinished(10000);
    }
    const double seconds = timer.elapsed() / 1000.0;
    qInfo("kill torture (%s): %d kills in %.1f s (kill moments spread over %lld us), %lld saves "
          "completed by the killed children; torn by the kill %d times, backups left %d, "
          "restored %d times; file afterwards wholly A %d times, wholly B %d times, torn %d "
          "times; stale temporary files %d, other stray files %d",
          inPlace ? "in place" : "replace", kills, seconds, spanUs, savesBeforeKill,
          tornBeforeRestore, backupsLeft, restores, wholeA, wholeB, torn, staleTemps,
          strangeFiles);
    QCOMPARE(torn, 0);
    QCOMPARE(strangeFiles, 0);
    if (!inPlace)
        QCOMPARE(tornBeforeRestore, 0); // a replace never tears the file at all
    else
        QCOMPARE(staleTemps, 0); // the backup is named only once it is whole
    if (inPlace) // the second name is the same file, so it is whole as well
        QVERIFY(sha256(readBytes(tmp_.filePath(QStringLiteral("other-name")))) ==
                sha256(readBytes(target)));
    QVERIFY2(kills >= wantedKills, qPrintable(QStringLiteral("only %1 of %2 kills within %3 s")
                                                  .arg(kills)
                                                  .arg(wantedKills)
                                                  .arg(boundSeconds)));
}

QTEST_GUILESS_MAIN(TestKillTorture)
#include "test_kill_torture.moc"
