// SPDX-License-Identifier: GPL-3.0-or-later
// The save fault matrix through the windows: Save HTML in the code window, Save in the page
// details window and OK in the Settings dialog, each under real faults. A failed save must
// leave the old file byte for byte, show the file error message with the system's reason,
// leave the window as it was before the command and leave no temporary file; a save that can
// succeed must keep a symbolic link a link and the file's permission bits; in a folder the
// user may not write, a writable file is saved in place.
//
// Faults a test cannot bring on itself (a file-size limit, a failing fdatasync or rename, a
// read-only folder for a user other than root) strike a child process that builds the same
// window; the others run here, on the real windows.

#include "core/app_texts.h"
#include "fault_child.h"
#include "support/test_util.h"
#include "window_scenario.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace pw;
using namespace pw::test;

namespace {

enum class Fault {
    FileSizeLimit,
    FdatasyncFails,
    RenameFails,
    TargetIsFolder,
    FolderMissing,
    ReadOnlyFolder,
    Symlink,
    PermissionBits,
};

enum class Where { InProcess, Child, ChildAsNobody };

struct FaultCase {
    const char* name;
    Fault fault;
    bool saves;
    const char* reason; // what the message's detail must name
    const char* shim;   // the shim's PW_FAULT, or null
    Where where;
};

const FaultCase kFaults[] = {
    {"file-size limit mid-write", Fault::FileSizeLimit, false, "File too large", nullptr,
     Where::Child},
    {"fdatasync EIO", Fault::FdatasyncFails, false, "Input/output error", "fdatasync",
     Where::Child},
    {"rename EIO", Fault::RenameFails, false, "Input/output error", "rename", Where::Child},
    {"target is a folder", Fault::TargetIsFolder, false, "it is a folder", nullptr,
     Where::InProcess},
    {"target's folder missing", Fault::FolderMissing, false, "No such file or directory", nullptr,
     Where::InProcess},
    {"read-only folder, writable file", Fault::ReadOnlyFolder, true, "", nullptr,
     Where::ChildAsNobody},
    {"target is a symlink", Fault::Symlink, true, "", nullptr, Where::InProcess},
    {"permission bits kept", Fault::PermissionBits, true, "", nullptr, Where::InProcess},
};

const char* fileNameFor(Window window) {
    switch (window) {
    case Window::Code:
        return "page.html";
    case Window::Details:
        return "page.txt";
    default:
        return "settings.txt";
    }
}

mode_t modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

ino_t inodeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_ino;
}

bool setMode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool giveToNobody(const QString& path) {
    return ::geteuid() != 0 ||
           ::lchown(QFile::encodeName(path).constData(), kNobodyId, kNobodyId) == 0;
}

void addFaultRows() {
    QTest::addColumn<int>("faultIndex");
    for (int f = 0; f < int(std::size(kFaults)); ++f)
        QTest::newRow(kFaults[f].name) << f;
}

} // namespace

class TestWindowSaveFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveHtml_data() { addFaultRows(); }
    void saveHtml() { runCase(Window::Code); }
    void savePageDetails_data() { addFaultRows(); }
    void savePageDetails() { runCase(Window::Details); }
    void saveSettings_data() { addFaultRows(); }
    void saveSettings() { runCase(Window::Settings); }

private:
    void runCase(Window window);
};

void TestWindowSaveFaults::runCase(Window window) {
    QFETCH(int, faultIndex);
    const FaultCase& fc = kFaults[faultIndex];
    if (fc.shim && faultShimPath().isEmpty())
        QSKIP("the fault shim is not built with sanitizers; the plain build runs this case");
    QString whyNot;
    if (fc.where == Where::ChildAsNobody && !canRunAsNobody(&whyNot))
        QSKIP(qPrintable(whyNot));

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString base = QFileInfo(tmp.path()).canonicalFilePath();
    QVERIFY(setMode(base, 0755)); // reachable by nobody
    const QString work = base + QStringLiteral("/work");
    const QString real = base + QStringLiteral("/real");
    const QString bin = base + QStringLiteral("/bin");
    const QString pageSettings = base + QStringLiteral("/page-settings.txt");
    // The per-user cache folder, where a save that writes in place keeps its backup when the
    // file's own folder takes none.
    const QString cache = base + QStringLiteral("/cache");
    QVERIFY(QDir().mkpath(work) && QDir().mkpath(real) && QDir().mkpath(bin) &&
            QDir().mkpath(cache) && giveToNobody(cache));
    writeBytes(pageSettings, {});
    QVERIFY(setMode(pageSettings, 0644));
    const QByteArray oldBytes = oldFileBytes(window);
    const QString fileName = QLatin1String(fileNameFor(window));

    QString target = work + QLatin1Char('/') + fileName;
    QString holder = target; // where the old bytes live
    switch (fc.fault) {
    case Fault::TargetIsFolder:
        QVERIFY(QDir().mkpath(target));
        holder = target + QStringLiteral("/inside.bin");
        writeBytes(holder, oldBytes);
        break;
    case Fault::FolderMissing:
        target = base + QStringLiteral("/missing/") + fileName;
        holder.clear();
        break;
    case Fault::Symlink:
        holder = real + QLatin1Char('/') + fileName;
        writeBytes(holder, oldBytes);
        QVERIFY(setMode(holder, 0640));
        QVERIFY(QFile::link(QStringLiteral("../real/") + fileName, target));
        break;
    default:
        writeBytes(target, oldBytes);
        QVERIFY(setMode(target, fc.fault == Fault::PermissionBits ? 0740 : 0644));
        break;
    }
    if (fc.fault == Fault::ReadOnlyFolder) {
        QVERIFY(giveToNobody(work) && giveToNobody(target));
        QVERIFY(setMode(work, 0555));
    }
    struct RestoreWork { // an unprivileged run could not clean up a read-only folder
        QString path;
        ~RestoreWork() { ::chmod(QFile::encodeName(path).constData(), 0755); }
    } restoreWork{work};

    const QStringList baseBefore = entriesOf(base);
    const QStringList workBefore = entriesOf(work);
    const QStringList realBefore = entriesOf(real);
    const bool hadFile = !holder.isEmpty();
    const QByteArray oldHash = hadFile ? sha256(readBytes(holder)) : QByteArray();
    const mode_t oldMode = hadFile ? modeOf(holder) : 0;
    const ino_t oldInode = hadFile ? inodeOf(holder) : 0;

    CommandOutcome outcome;
    if (fc.where == Where::InProcess) {
        outcome = runSave(window, target, pageSettings);
    } else {
        QStringList args = {QStringLiteral("--command"),  QStringLiteral("save"),
                            QStringLiteral("--window"),   windowName(window),
                            QStringLiteral("--path"),     target,
                            QStringLiteral("--settings"), pageSettings};
        if (fc.fault == Fault::FileSizeLimit)
            args << QStringLiteral("--fsize-limit")
                 << QString::number(expectedSavedBytes(window, oldBytes).size() / 2);
        QProcessEnvironment env;
        env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
        if (fc.shim) {
            env.insert(QStringLiteral("LD_PRELOAD"), faultShimPath());
            env.insert(QStringLiteral("PW_FAULT"), QString::fromLatin1(fc.shim));
            env.insert(QStringLiteral("PW_FAULT_PREFIX"), base + QLatin1Char('/'));
        }
        const RunAs runAs = fc.where == Where::ChildAsNobody ? RunAs::Nobody : RunAs::Self;
        const ChildRun run = runFaultChild(args, env, runAs, bin, windowChildPath());
        const QByteArray said = "child said: " + run.out + run.err;
        QVERIFY2(run.started && run.exitCode == 0, said.constData());
        QVERIFY2(CommandOutcome::fromJson(run.out, &outcome), said.constData());
    }
    QVERIFY2(outcome.setupError.isEmpty(), qPrintable(outcome.setupError));
    QCOMPARE(outcome.unscripted, 0);
    const auto stateText = [&] {
        return QStringLiteral("before %1\nafter  %2")
            .arg(outcome.before.describe(), outcome.after.describe());
    };

    if (fc.saves) {
        QCOMPARE(readBytes(holder), expectedSavedBytes(window, oldBytes));
        QCOMPARE(modeOf(holder), oldMode);
        if (fc.fault == Fault::ReadOnlyFolder) // written in place: the very same file
            QCOMPARE(inodeOf(holder), oldInode);
        QVERIFY2(QFileInfo(target).isSymLink() == (fc.fault == Fault::Symlink),
                 "the link was replaced by a file");
        QCOMPARE(outcome.after.fields, outcome.before.fields);
        QCOMPARE(outcome.after.fileName, target);
        if (window == Window::Settings) {
            QVERIFY(outcome.messages.isEmpty());
            QVERIFY(outcome.after.accepted);
            QCOMPARE(outcome.after.applied, 1);
        } else {
            QCOMPARE(outcome.messages.size(), 1);
            QVERIFY2(outcome.messages[0].text.startsWith(QStringLiteral("Saved")) &&
                         outcome.messages[0].text.endsWith(target),
                     qPrintable(outcome.messages[0].text));
            QVERIFY(!outcome.after.modified);
            QCOMPARE(outcome.after.title, windowTitleFor(target));
        }
    } else {
        QCOMPARE(outcome.messages.size(), 1);
        const ShownMessage& shown = outcome.messages[0];
        QCOMPARE(shown.text, fileErrorText());
        QCOMPARE(shown.title, fileErrorTitle());
        QVERIFY2(shown.detail.contains(QLatin1String(fc.reason)), qPrintable(shown.detail));
        qInfo("%s", qPrintable(shown.detail));
        QVERIFY2(outcome.after == outcome.before, qPrintable(stateText()));
        QVERIFY(!outcome.after.accepted && outcome.after.applied == 0);
        if (window != Window::Settings)
            QVERIFY2(outcome.after.modified, "an unsaved page counts as saved");
        if (hadFile) {
            QCOMPARE(sha256(readBytes(holder)), oldHash);
            QCOMPARE(modeOf(holder), oldMode);
        } else {
            QVERIFY2(!QFileInfo::exists(QFileInfo(target).absolutePath()),
                     "a missing folder was created");
        }
    }
    // No temporary file anywhere the save could have put one.
    QCOMPARE(entriesOf(base), baseBefore);
    QCOMPARE(entriesOf(work), workBefore);
    QCOMPARE(entriesOf(real), realBefore);
    QDirIterator backups(cache, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QVERIFY2(!backups.hasNext(), "a backup copy was left in the cache folder");
    if (fc.fault == Fault::TargetIsFolder)
        QCOMPARE(entriesOf(target), QStringList{QStringLiteral("inside.bin")});
}

QTEST_MAIN(TestWindowSaveFaults)
#include "test_window_save_faults.moc"
