// Every kind of file the program saves, saved through the safe-write helper in a child process
// while a real fault strikes. A failed save must leave the old file byte for byte, report a
// clear reason and leave no temporary file; a save that can succeed must keep what the user
// set up (a symbolic link, permission bits).

#include "fault_child.h"
#include "support/test_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace pw::test;

namespace {

enum class Fault {
    FileSizeLimit,
    DiskFull,
    FdatasyncFails,
    RenameFails,
    LinkFails,
    TargetIsFolder,
    TargetIsFifo,
    TargetIsDevice,
    FolderMissing,
    ReadOnlyFolder,
    ReadOnlyFile,
    Symlink,
    DanglingSymlink,
    PermissionBits,
};

struct FaultCase {
    const char* name;
    Fault fault;
    bool saves;         // the save is expected to succeed
    const char* reason; // what the failure message must name (a pattern)
    const char* shim;   // the shim's PW_FAULT, or null when the fault needs no shim
    RunAs runAs;
};

const FaultCase kFaults[] = {
    {"file-size limit mid-write", Fault::FileSizeLimit, false, "File too large", nullptr,
     RunAs::Self},
    {"disk full mid-write", Fault::DiskFull, false, "No space left on device", "write:ENOSPC",
     RunAs::Self},
    {"fdatasync EIO", Fault::FdatasyncFails, false, "Input/output error", "fdatasync", RunAs::Self},
    {"rename EIO", Fault::RenameFails, false, "Input/output error", "rename", RunAs::Self},
    {"naming the temporary file EIO", Fault::LinkFails, false, "Input/output error", "linkat",
     RunAs::Self},
    {"target is a folder", Fault::TargetIsFolder, false, "it is a folder", nullptr, RunAs::Self},
    {"target is a FIFO", Fault::TargetIsFifo, false, "it is not a regular file", nullptr,
     RunAs::Self},
    {"target is a device", Fault::TargetIsDevice, false, "it is not a regular file", nullptr,
     RunAs::Self},
    {"target's folder missing", Fault::FolderMissing, false, "No such file or directory", nullptr,
     RunAs::Self},
    {"read-only folder", Fault::ReadOnlyFolder, false, "Permission denied", nullptr, RunAs::Nobody},
    {"read-only file", Fault::ReadOnlyFile, false, "Permission denied", nullptr, RunAs::Nobody},
    {"target is a symlink", Fault::Symlink, true, "", nullptr, RunAs::Self},
    {"target is a dangling symlink", Fault::DanglingSymlink, true, "", nullptr, RunAs::Self},
    {"permission bits kept", Fault::PermissionBits, true, "", nullptr, RunAs::Self},
};

struct Kind {
    const char* name;
    const char* fileName;
    QByteArray oldBytes;
    QByteArray newBytes;
};

QByteArray htmlPage(const QByteArray& title, int paragraphs) {
    QByteArray page = "<!DOCTYPE html>\r\n<HTML>\r\n<HEAD>\r\n\t<META charset=\"utf-8\">\r\n"
                      "\t<TITLE>" +
                      title + "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n";
    for (int i = 0; i < paragraphs; ++i)
        page += "<FONT SIZE=4><P>Caf\xC3\xA9 paragraph " + QByteArray::number(i) +
                " \xE2\x80\x94 some text</P>\r\n";
    return page + "</BODY>\r\n</HTML>\r\n";
}

QByteArray pageDetails(const QList<QByteArray>& fields) {
    QByteArray bytes;
    for (const QByteArray& field : fields)
        bytes += '"' + field + "\"\r\n";
    return bytes;
}

QByteArray settingsRecord(const QList<QByteArray>& fields) {
    QByteArray bytes;
    for (const QByteArray& field : fields)
        bytes += field.leftJustified(256, ' ', true);
    return bytes;
}

const QList<Kind>& kinds() {
    static const QList<Kind> list = {
        {"HTML file", "page.html", htmlPage("Old", 3), htmlPage("New", 700)},
        {"page details file", "page.txt",
         pageDetails({"My Page", "Welcome to \"my\" page", "big.jpg", "small.jpg", "Home",
                      "index.htm", "Write to me", ""}),
         pageDetails({"Caf\xC3\xA9", "Menu of the day", "", "menu.png", "Order", "order.htm",
                      "Ask us", "kitchen@example.org"})},
        {"settings file", "settings.txt", settingsRecord({"Old title", "", "", "", "", "", ""}),
         settingsRecord(
             {"Title", "pic.htm", "pic.jpg", "Links", "links.htm", "Mail us", "me@example.org"})},
    };
    return list;
}

mode_t modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

void setMode(const QString& path, mode_t mode) {
    QVERIFY2(::chmod(QFile::encodeName(path).constData(), mode) == 0, qPrintable(path));
}

mode_t fileTypeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & S_IFMT;
}

// As root, hands a path to nobody so that only the permission bits decide; an unprivileged
// run owns its files already.
void giveToNobody(const QString& path) {
    if (::geteuid() == 0)
        QVERIFY2(::lchown(QFile::encodeName(path).constData(), kNobodyId, kNobodyId) == 0,
                 qPrintable(path));
}

} // namespace

class TestSaveFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void save_data();
    void save();
    void unfaultedSaveLeavesOnlyTheFile();
};

void TestSaveFaults::save_data() {
    QTest::addColumn<int>("faultIndex");
    QTest::addColumn<int>("kindIndex");
    for (int f = 0; f < int(std::size(kFaults)); ++f) {
        for (int k = 0; k < kinds().size(); ++k)
            QTest::addRow("%s, %s", kFaults[f].name, kinds()[k].name) << f << k;
    }
}

void TestSaveFaults::save() {
    QFETCH(int, faultIndex);
    QFETCH(int, kindIndex);
    const FaultCase& fc = kFaults[faultIndex];
    const Kind& kind = kinds()[kindIndex];
    if (fc.shim && faultShimPath().isEmpty())
        QSKIP("the fault shim is not built with sanitizers; the plain build runs this case");
    QString whyNot;
    if (fc.runAs == RunAs::Nobody && !canRunAsNobody(&whyNot))
        QSKIP(qPrintable(whyNot));

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString base = QFileInfo(tmp.path()).canonicalFilePath();
    setMode(base, 0755); // reachable by nobody
    const QString work = base + QStringLiteral("/work");
    const QString real = base + QStringLiteral("/real");
    const QString bin = base + QStringLiteral("/bin");
    const QString data = base + QStringLiteral("/new.bin");
    QVERIFY(QDir().mkpath(work) && QDir().mkpath(bin));
    writeBytes(data, kind.newBytes);
    setMode(data, 0644);

    QString target = work + QLatin1Char('/') + QLatin1String(kind.fileName);
    QString holder = target; // where the old bytes live
    switch (fc.fault) {
    case Fault::TargetIsFolder:
        QVERIFY(QDir().mkpath(target));
        holder = target + QStringLiteral("/inside.bin");
        writeBytes(holder, kind.oldBytes);
        break;
    case Fault::TargetIsFifo:
        QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0644) == 0);
        break;
    case Fault::TargetIsDevice:
        // The null device's numbers, in the test's own folder: a fault must not reach /dev.
        if (::mknod(QFile::encodeName(target).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("cannot create a device node here (it takes root)");
        break;
    case Fault::FolderMissing:
        target = base + QStringLiteral("/missing/") + QLatin1String(kind.fileName);
        holder.clear();
        break;
    case Fault::Symlink:
    case Fault::DanglingSymlink:
        QVERIFY(QDir().mkpath(real));
        holder = real + QLatin1Char('/') + QLatin1String(kind.fileName);
        if (fc.fault == Fault::Symlink) {
            writeBytes(holder, kind.oldBytes);
            setMode(holder, 0640);
        }
        QVERIFY(QFile::link(QStringLiteral("../real/") + QLatin1String(kind.fileName), target));
        break;
    default:
        writeBytes(target, kind.oldBytes);
        break;
    }
    if (fc.fault == Fault::PermissionBits)
        setMode(target, 0740);
    if (fc.fault == Fault::ReadOnlyFolder || fc.fault == Fault::ReadOnlyFile) {
        giveToNobody(work);
        giveToNobody(target);
        setMode(target, fc.fault == Fault::ReadOnlyFile ? 0444 : 0644);
        setMode(work, fc.fault == Fault::ReadOnlyFolder ? 0555 : 0755);
    }
    // An unprivileged run could not clean up a folder it made read-only.
    struct RestoreWork {
        QString path;
        ~RestoreWork() { ::chmod(QFile::encodeName(path).constData(), 0755); }
    } restoreWork{work};

    const QStringList baseBefore = entriesOf(base);
    const QStringList workBefore = entriesOf(work);
    const QStringList realBefore = entriesOf(real);
    const mode_t oldType = fileTypeOf(target);
    const bool hadFile = QFileInfo(holder).isFile();
    const QByteArray oldHash = hadFile ? sha256(readBytes(holder)) : QByteArray();
    const mode_t oldMode = hadFile ? modeOf(holder) : 0;

    QStringList args = {QStringLiteral("--via"),  QStringLiteral("helper"),
                        QStringLiteral("--path"), target,
                        QStringLiteral("--data"), data};
    if (fc.fault == Fault::FileSizeLimit)
        args << QStringLiteral("--fsize-limit") << QString::number(kind.newBytes.size() / 2);
    QProcessEnvironment env;
    if (fc.shim) {
        env.insert(QStringLiteral("LD_PRELOAD"), faultShimPath());
        env.insert(QStringLiteral("PW_FAULT"), QString::fromLatin1(fc.shim));
        env.insert(QStringLiteral("PW_FAULT_PREFIX"), base + QLatin1Char('/'));
    }
    const ChildRun run = runFaultChild(args, env, fc.runAs, bin);
    QVERIFY2(run.started, "the child did not start");
    const QByteArray said = "child said: " + run.out + run.err;

    if (fc.saves) {
        QVERIFY2(run.ok(), said.constData());
        QCOMPARE(sha256(readBytes(holder)), sha256(kind.newBytes));
        if (hadFile)
            QCOMPARE(modeOf(holder), oldMode);
        if (fc.fault == Fault::Symlink || fc.fault == Fault::DanglingSymlink) {
            QVERIFY2(QFileInfo(target).isSymLink(), "the link was replaced by a file");
            QCOMPARE(QFileInfo(target).canonicalFilePath(), holder);
        }
    } else {
        QCOMPARE(run.exitCode, 1);
        const QString message = run.failure();
        QVERIFY2(message.startsWith(QStringLiteral("Could not save")), said.constData());
        QVERIFY2(message.contains(QDir::toNativeSeparators(target)), said.constData());
        QVERIFY2(message.contains(QRegularExpression(QLatin1String(fc.reason))), said.constData());
        qInfo("%s", qPrintable(message));
        if (holder.isEmpty()) {
            QVERIFY2(!QFileInfo::exists(QFileInfo(target).absolutePath()),
                     "a missing folder was created");
        } else if (!hadFile) { // a FIFO or device: reading it could block
            QCOMPARE(fileTypeOf(target), oldType);
        } else {
            QCOMPARE(sha256(readBytes(holder)), oldHash);
            QCOMPARE(modeOf(holder), oldMode);
        }
        if (fc.fault == Fault::TargetIsFolder)
            QVERIFY(QFileInfo(target).isDir());
    }
    // No temporary file anywhere the save could have put one.
    QCOMPARE(entriesOf(base), baseBefore);
    QCOMPARE(entriesOf(work), workBefore);
    QStringList realExpected = realBefore;
    if (fc.fault == Fault::DanglingSymlink)
        realExpected << QLatin1String(kind.fileName); // the link's target came into being
    QCOMPARE(entriesOf(real), realExpected);
}

// The baseline for the matrix: without a fault the same child saves and leaves nothing else.
void TestSaveFaults::unfaultedSaveLeavesOnlyTheFile() {
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString work = tmp.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    const QString target = work + QStringLiteral("/page.html");
    const QString data = tmp.filePath(QStringLiteral("new.bin"));
    const QByteArray bytes = htmlPage("Fresh", 50);
    writeBytes(data, bytes);
    for (int round = 0; round < 2; ++round) { // a new file, then replacing it
        const ChildRun run =
            runFaultChild({QStringLiteral("--via"), QStringLiteral("helper"),
                           QStringLiteral("--path"), target, QStringLiteral("--data"), data},
                          {});
        QVERIFY2(run.ok(), run.out + run.err);
        QCOMPARE(readBytes(target), bytes);
        QCOMPARE(entriesOf(work), QStringList{QStringLiteral("page.html")});
    }
}

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "test_save_faults.moc"
