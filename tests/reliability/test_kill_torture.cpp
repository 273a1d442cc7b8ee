// A child saves A, B, A, B ... through the safe-write helper and is killed with SIGKILL at
// random moments. Whatever the moment, the file must afterwards be wholly A or wholly B.
//
// PW_TORTURE_KILLS (default 500) sets how many kills to make and PW_TORTURE_SECONDS
// (default 60) bounds the time they may take; a longer run sets both higher.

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
#include <memory>
#include <thread>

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

QStringList childArgs(const QString& target, const QString& a, const QString& b) {
    return {QStringLiteral("--via"),       QStringLiteral("helper"),
            QStringLiteral("--path"),      target,
            QStringLiteral("--data"),      a,
            QStringLiteral("--alternate"), b};
}

} // namespace

class TestKillTorture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void unkilledRunLeavesNoTemporaryFile();
    void killedSavesLeaveWholeFiles();

private:
    QTemporaryDir tmp_;
    QString work_, target_, pathA_, pathB_;
    QByteArray a_, b_;
    double secondsPerSave_ = 0;
};

void TestKillTorture::initTestCase() {
    QVERIFY(tmp_.isValid());
    work_ = tmp_.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work_));
    target_ = work_ + QStringLiteral("/page.html");
    pathA_ = tmp_.filePath(QStringLiteral("a.bin"));
    pathB_ = tmp_.filePath(QStringLiteral("b.bin"));
    a_ = pattern(64 * 1024, 1);
    b_ = pattern(1024 * 1024, 2);
    writeBytes(pathA_, a_);
    writeBytes(pathB_, b_);
}

// Also measures how long one save takes, which sets the span of the random kill moments.
void TestKillTorture::unkilledRunLeavesNoTemporaryFile() {
    constexpr int kSaves = 21;
    QElapsedTimer timer;
    timer.start();
    const ChildRun run = runFaultChild(childArgs(target_, pathA_, pathB_)
                                           << QStringLiteral("--count") << QString::number(kSaves),
                                       {});
    const double seconds = timer.nsecsElapsed() / 1e9;
    QVERIFY2(run.started && run.exitCode == 0, run.out + run.err);
    QCOMPARE(run.out.count("saved\n"), kSaves);
    QCOMPARE(readBytes(target_), a_); // the 21st save wrote A
    QCOMPARE(entriesOf(work_), QStringList{QStringLiteral("page.html")});
    secondsPerSave_ = seconds / kSaves;
    qInfo("unkilled run: %d saves in %.3f s, no temporary file left", kSaves, seconds);
}

void TestKillTorture::killedSavesLeaveWholeFiles() {
    const int wantedKills = envNumber("PW_TORTURE_KILLS", 500);
    const int boundSeconds = envNumber("PW_TORTURE_SECONDS", 60);
    // Kill moments spread over about two saves after the child is ready, so every step of a
    // save (writing, syncing, naming, renaming) is hit; on a slow disk the span shrinks so the
    // waiting alone takes at most half the time bound.
    const qint64 spanUs = qBound<qint64>(2000, qint64(secondsPerSave_ * 2 * 1e6),
                                         qint64(boundSeconds) * 1000000 / wantedKills);
    const QRegularExpression tempName(QStringLiteral("^page\\.html\\.[A-Za-z0-9]{6}$"));
    const QString targetName = QStringLiteral("page.html");
    const QByteArray hashA = sha256(a_);
    const QByteArray hashB = sha256(b_);

    QRandomGenerator random(QRandomGenerator::global()->generate());
    QElapsedTimer timer;
    timer.start();
    int kills = 0, wholeA = 0, wholeB = 0, torn = 0, staleTemps = 0, strangeFiles = 0;
    qint64 savesBeforeKill = 0;
    // The next children are started while the current one saves, so their start-up costs no
    // time; each waits for "go" before it touches the file.
    const QStringList args = childArgs(target_, pathA_, pathB_)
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

        const QByteArray hash = sha256(readBytes(target_));
        if (hash == hashA)
            ++wholeA;
        else if (hash == hashB)
            ++wholeB;
        else
            ++torn;
        for (const QString& name : entriesOf(work_)) {
            if (name == targetName)
                continue;
            if (tempName.match(name).hasMatch())
                ++staleTemps;
            else
                ++strangeFiles;
            QFile::remove(work_ + QLatin1Char('/') + name);
        }
    }
    for (const auto& spare : spares) { // the spare children end without saving
        spare->closeWriteChannel();
        spare->waitForFinished(10000);
    }
    const double seconds = timer.elapsed() / 1000.0;
    qInfo("kill torture: %d kills in %.1f s (kill moments spread over %lld us), %lld saves "
          "completed by the killed children; file afterwards wholly A %d times, wholly B %d "
          "times, torn %d times; stale temporary files %d, other stray files %d",
          kills, seconds, spanUs, savesBeforeKill, wholeA, wholeB, torn, staleTemps, strangeFiles);
    QCOMPARE(torn, 0);
    QCOMPARE(strangeFiles, 0);
    QVERIFY2(kills >= wantedKills, qPrintable(QStringLiteral("only %1 of %2 kills within %3 s")
                                                  .arg(kills)
                                                  .arg(wantedKills)
                                                  .arg(boundSeconds)));
}

QTEST_GUILESS_MAIN(TestKillTorture)
#include "test_kill_torture.moc"
