// SPDX-License-Identifier: GPL-3.0-or-later
// Children type into the code window and are killed with SIGKILL at random moments. After
// each kill the copy left behind must read back whole (never torn or mixed), and its text must
// be one the child had on screen no more than 2 s before the kill; a child that had unsaved
// text for longer than its delay (and the write's time) must have left a copy.
//
// The children write their copy 200 ms after a change instead of the program's 1.5 s, so that
// most kills find one without each child running for seconds. PW_TORTURE_KILLS (default 200)
// sets how many kills to make (80 in the sanitizer build, where children start several times
// slower), PW_TORTURE_SECONDS (default 60) bounds the time they may take.

#include "core/recovery/recovery_store.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <memory>

using namespace pw;

namespace {

constexpr qint64 kOnScreenWithinMs = 2000;
constexpr int kChildDelayMs = 200;
// Unsaved text on screen this long must have a copy: the child's delay and the write's time.
constexpr qint64 kCopyDueMs = kChildDelayMs + 500;
constexpr int kParallel = 4;
#ifdef PW_TORTURE_DEFAULT_KILLS
constexpr int kDefaultKills = PW_TORTURE_DEFAULT_KILLS;
#else
constexpr int kDefaultKills = 200;
#endif

int envNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

struct Logged {
    qint64 at;
    QByteArray md5;
};

QList<Logged> readLog(const QString& path) {
    QFile file(path);
    QList<Logged> lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2 && parts[1].size() == 32)
            lines.append({parts[0].toLongLong(), parts[1]});
    }
    return lines;
}

struct Slot {
    std::unique_ptr<QProcess> child;
    std::unique_ptr<QTemporaryDir> dir;
    qint64 killAt = 0;
};

} // namespace

class TestRecoveryTorture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedTypingLeavesARecentWholeCopy();

private:
    void start(Slot& slot);
    void judge(Slot& slot, qint64 killedAt);

    int withCopy_ = 0;
    int withoutCopy_ = 0;
    qint64 oldest_ = 0;
};

void TestRecoveryTorture::start(Slot& slot) {
    slot.dir = std::make_unique<QTemporaryDir>();
    slot.child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), slot.dir->filePath(QStringLiteral("config")));
    slot.child->setProcessEnvironment(env);
    slot.child->setStandardOutputFile(QProcess::nullDevice());
    slot.child->setStandardErrorFile(QProcess::nullDevice());
    slot.child->start(QStringLiteral(PW_RECOVERY_CHILD),
                      {QStringLiteral("--data"), slot.dir->filePath(QStringLiteral("data")),
                       QStringLiteral("--type"), QStringLiteral("code"),
                       QStringLiteral("--interval"), QStringLiteral("5"),
                       QStringLiteral("--delay"), QString::number(kChildDelayMs),
                       QStringLiteral("--log"), slot.dir->filePath(QStringLiteral("log"))});
    slot.killAt = 0;
}

void TestRecoveryTorture::judge(Slot& slot, qint64 killedAt) {
    const QList<Logged> log = readLog(slot.dir->filePath(QStringLiteral("log")));
    QVERIFY(!log.isEmpty());
    const QDir folder(recoveryFolder(slot.dir->filePath(QStringLiteral("data"))));
    QStringList copies;
    for (const QString& run : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFile::exists(folder.filePath(run + QStringLiteral("/copy"))))
            copies << folder.filePath(run + QStringLiteral("/copy"));
    QVERIFY(copies.size() <= 1);
    if (copies.isEmpty()) {
        ++withoutCopy_;
        QVERIFY2(killedAt - log.first().at < kCopyDueMs,
                 qPrintable(QStringLiteral("no copy after %1 ms of unsaved text")
                                .arg(killedAt - log.first().at)));
        return;
    }
    ++withCopy_;
    const Result<RecoveryCopy> copy = EarlierCopies::read(copies.first());
    QVERIFY2(copy.ok(), qPrintable(copy.errorText()));
    QVERIFY(copy->code.has_value());
    const QByteArray md5 = QCryptographicHash::hash(copy->code->text, QCryptographicHash::Md5).toHex();
    // The last time this text was put on screen, and until when it stayed there.
    for (qsizetype i = log.size() - 1; i >= 0; --i) {
        if (log[i].md5 != md5)
            continue;
        const qint64 until = i + 1 < log.size() ? log[i + 1].at : killedAt;
        oldest_ = qMax(oldest_, killedAt - until);
        QVERIFY2(killedAt - until <= kOnScreenWithinMs,
                 qPrintable(QStringLiteral("the copy's text left the screen %1 ms before the kill")
                                .arg(killedAt - until)));
        return;
    }
    QFAIL("the copy holds a text that was never on screen");
}

void TestRecoveryTorture::killedTypingLeavesARecentWholeCopy() {
    const int kills = envNumber("PW_TORTURE_KILLS", kDefaultKills);
    const qint64 boundMs = qint64(envNumber("PW_TORTURE_SECONDS", 60)) * 1000;
    QRandomGenerator random(QRandomGenerator::global()->generate());
    Slot running[kParallel];
    QElapsedTimer elapsed;
    elapsed.start();
    int made = 0;
    while (made < kills && elapsed.elapsed() < boundMs) {
        for (Slot& slot : running) {
            if (!slot.child) {
                start(slot);
                continue;
            }
            if (slot.killAt == 0) {
                // Typing has begun once the code window logged its first text.
                if (!readLog(slot.dir->filePath(QStringLiteral("log"))).isEmpty())
                    slot.killAt = QDateTime::currentMSecsSinceEpoch() + random.bounded(1200);
                else
                    QVERIFY2(slot.child->state() != QProcess::NotRunning, "the child ended");
                continue;
            }
            if (QDateTime::currentMSecsSinceEpoch() < slot.killAt)
                continue;
            const qint64 killedAt = QDateTime::currentMSecsSinceEpoch();
            ::kill(pid_t(slot.child->processId()), SIGKILL);
            QVERIFY(slot.child->waitForFinished(10000));
            ++made;
            judge(slot, killedAt);
            if (QTest::currentTestFailed())
                return;
            slot.child.reset();
        }
        QThread::msleep(5);
    }
    for (Slot& slot : running)
        if (slot.child) {
            slot.child->kill();
            slot.child->waitForFinished();
        }
    qInfo("%d kills in %lld ms: %d copies read back whole, %d kills before the first copy; "
          "oldest text %lld ms off screen",
          made, elapsed.elapsed(), withCopy_, withoutCopy_, oldest_);
    QVERIFY2(made >= kills, "too few kills in the time allowed");
}

QTEST_GUILESS_MAIN(TestRecoveryTorture)
#include "test_recovery_torture.moc"
