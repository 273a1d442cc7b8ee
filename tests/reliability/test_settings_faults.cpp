// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file where it is hard to use: read-only beside the program, in a folder the user
// may not write, unreadable, too large, or failing one read. Each case runs the whole round a
// user would (start, File > New, the Settings dialog and its OK) on the real windows and checks
// what the windows showed and which file OK wrote. Stored values that could be read are shown
// and kept; values that could not be read are reported by the file error and never replaced.
//
// Cases that need another user (root ignores permission bits) or an injected read error run
// in pw_window_child.

#include "core/app_texts.h"
#include "core/settings/settings_file.h"
#include "fault_child.h"
#include "support/test_util.h"
#include "window_scenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace pw;
using namespace pw::test;

namespace {

enum class Stored { Defaults, Oversized };
enum class Owner { Root, Runner }; // Runner: whoever runs the round
enum class Where { InProcess, Child, ChildAsNobody };
enum class Ok { WritesUserFile, Refused };

struct PlaceCase {
    const char* name;
    Stored stored;       // settings.txt beside the program
    mode_t mode;         // its permission bits
    Owner fileOwner;     // who owns it
    Owner folderOwner;   // who owns the program folder (mode 0755)
    Where where;
    const char* shim;    // the shim's PW_FAULT, or null
    bool dialogOnly;     // the fault is meant for the dialog's read
    const char* reason;  // the file error's reason; empty when the file reads
    Ok ok;
};

const PlaceCase kCases[] = {
    {"read-only file beside the program", Stored::Defaults, 0444, Owner::Root, Owner::Root,
     Where::ChildAsNobody, nullptr, false, "", Ok::WritesUserFile},
    {"writable file in a read-only program folder", Stored::Defaults, 0644, Owner::Runner,
     Owner::Root, Where::ChildAsNobody, nullptr, false, "", Ok::WritesUserFile},
    {"unreadable file", Stored::Defaults, 0600, Owner::Root, Owner::Root, Where::ChildAsNobody,
     nullptr, false, "Permission denied", Ok::Refused},
    {"file over the size cap", Stored::Oversized, 0644, Owner::Runner, Owner::Runner,
     Where::InProcess, nullptr, false, "larger than", Ok::Refused},
    {"read error, then OK", Stored::Defaults, 0644, Owner::Runner, Owner::Runner, Where::Child,
     "read@1", true, "Input/output error", Ok::Refused},
};

const QStringList kStored = {QStringLiteral("Admin title"), QStringLiteral("pic.htm"),
                             QStringLiteral("pic.jpg"),     QStringLiteral("Our links"),
                             QStringLiteral("links.htm"),   QStringLiteral("Write to us"),
                             QStringLiteral("admin@example.org")};

SettingsRecord recordOf(const QStringList& v) {
    return {v[0], {}, v[1], v[2], v[3], v[4], v[5], v[6]};
}

bool giveTo(const QString& path, Owner owner, bool runnerIsNobody) {
    if (::geteuid() != 0)
        return true; // an unprivileged run owns what it makes; root's cases need root
    const unsigned id = (owner == Owner::Runner && runnerIsNobody) ? kNobodyId : 0;
    return ::chown(QFile::encodeName(path).constData(), id, id) == 0;
}

// What a file is now: its bytes' hash, or its size for the sparse one.
QByteArray fingerprint(const QString& path, Stored stored) {
    if (!QFileInfo::exists(path))
        return "absent";
    if (stored == Stored::Oversized)
        return QByteArray::number(QFileInfo(path).size());
    return sha256(readBytes(path));
}

} // namespace

class TestSettingsFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void round_data();
    void round();
};

void TestSettingsFaults::round_data() {
    QTest::addColumn<int>("caseIndex");
    for (int i = 0; i < int(std::size(kCases)); ++i)
        QTest::newRow(kCases[i].name) << i;
}

void TestSettingsFaults::round() {
    QFETCH(int, caseIndex);
    const PlaceCase& pc = kCases[caseIndex];
    if (pc.shim && faultShimPath().isEmpty())
        QSKIP("the fault shim is not built with sanitizers; the plain build runs this case");
    QString whyNot;
    if (pc.where == Where::ChildAsNobody && !canRunAsNobody(&whyNot))
        QSKIP(qPrintable(whyNot));
    const bool asNobody = pc.where == Where::ChildAsNobody;
    if (::geteuid() != 0 && (pc.fileOwner == Owner::Root || pc.folderOwner == Owner::Root))
        QSKIP("a file of another user needs root to arrange");

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString base = QFileInfo(tmp.path()).canonicalFilePath();
    QVERIFY(::chmod(QFile::encodeName(base).constData(), 0755) == 0); // reachable by nobody
    const QString program = base + QStringLiteral("/program");
    const QString home = base + QStringLiteral("/home");
    const QString bin = base + QStringLiteral("/bin");
    QVERIFY(QDir().mkpath(program) && QDir().mkpath(home) && QDir().mkpath(bin));
    QVERIFY(giveTo(home, Owner::Runner, asNobody));
    QVERIFY(giveTo(program, pc.folderOwner, asNobody));
    const QString programFile = program + QStringLiteral("/settings.txt");
    const QString userFile = home + QStringLiteral("/.config/Pagewright/settings.txt");

    const QByteArray storedBytes = encodeSettings(recordOf(kStored), "TAIL");
    if (pc.stored == Stored::Oversized) {
        QFile big(programFile);
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(::ftruncate(big.handle(), kMaxReadBytes + 1) == 0);
    } else {
        writeBytes(programFile, storedBytes);
    }
    QVERIFY(giveTo(programFile, pc.fileOwner, asNobody));
    QVERIFY(::chmod(QFile::encodeName(programFile).constData(), pc.mode) == 0);
    const QByteArray programBefore = fingerprint(programFile, pc.stored);

    SettingsRound round;
    if (pc.where == Where::InProcess) {
        round = runSettingsRound(userFile, programFile, pc.dialogOnly);
    } else {
        QStringList args = {QStringLiteral("--command"), QStringLiteral("settings"),
                            QStringLiteral("--user"),    userFile,
                            QStringLiteral("--program"), programFile};
        if (pc.dialogOnly)
            args << QStringLiteral("--dialog-only") << QStringLiteral("1");
        QProcessEnvironment env;
        if (pc.shim) {
            env.insert(QStringLiteral("LD_PRELOAD"), faultShimPath());
            env.insert(QStringLiteral("PW_FAULT"), QString::fromLatin1(pc.shim));
            env.insert(QStringLiteral("PW_FAULT_PREFIX"), base + QLatin1Char('/'));
        }
        const ChildRun run = runFaultChild(args, env, asNobody ? RunAs::Nobody : RunAs::Self, bin,
                                           windowChildPath());
        const QByteArray said = "child said: " + run.out + run.err;
        QVERIFY2(run.started && run.exitCode == 0, said.constData());
        QVERIFY2(SettingsRound::fromJson(run.out, &round), said.constData());
    }

    const QString reason = QString::fromLatin1(pc.reason);
    const QStringList shown = reason.isEmpty() ? kStored : QStringList(7);
    QCOMPARE(round.steps.size(), pc.dialogOnly ? 2 : 4);
    for (const SettingsStep& step : round.steps) {
        const QByteArray where = step.name.toUtf8();
        if (step.name == QLatin1String("ok")) {
            QCOMPARE(step.fields, typedSettings());
            continue;
        }
        QVERIFY2(step.fields == shown, where + ": " + step.fields.join(QLatin1Char('|')).toUtf8());
        // The fault of the round-with-the-shim strikes one read; the others read fine.
        if (reason.isEmpty()) {
            QVERIFY2(step.messages.isEmpty(), where + ": " + step.messages.value(0).detail.toUtf8());
            continue;
        }
        QCOMPARE(step.messages.size(), 1);
        QCOMPARE(step.messages[0].text, fileErrorText());
        QCOMPARE(step.messages[0].title, fileErrorTitle());
        QVERIFY2(step.messages[0].detail.contains(reason), qPrintable(step.messages[0].detail));
    }

    const SettingsStep& ok = round.steps.last();
    QCOMPARE(fingerprint(programFile, pc.stored), programBefore);
    if (pc.ok == Ok::WritesUserFile) {
        QVERIFY2(ok.messages.isEmpty(), qPrintable(ok.messages.value(0).detail));
        QVERIFY(round.accepted);
        QCOMPARE(round.applied, 1);
        // The bytes after the record go with the values.
        QCOMPARE(readBytes(userFile), encodeSettings(recordOf(typedSettings()), storedBytes));
    } else {
        QCOMPARE(ok.messages.size(), 1);
        QCOMPARE(ok.messages[0].text, fileErrorText());
        QVERIFY2(ok.messages[0].detail.contains(reason), qPrintable(ok.messages[0].detail));
        QVERIFY(!round.accepted);
        QCOMPARE(round.applied, 0);
        QVERIFY(!QFileInfo::exists(userFile));
    }
    QCOMPARE(entriesOf(program), QStringList{QStringLiteral("settings.txt")});
}

QTEST_MAIN(TestSettingsFaults)
#include "test_settings_faults.moc"
