// SPDX-License-Identifier: GPL-3.0-or-later
// View in Browser with the recording desktop: which file the browser gets, with which bytes.
#include "core/io/file_io.h"
#include "core/text/editor_text.h"
#include "gui/editor/browser_preview.h"
#include "support/recording_platform.h"
#include "support/test_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pw;
using pw::test::RecordingPlatform;

namespace {

// The page's text as the editor holds it (UTF-8, the file's own line ends), stored as the page
// was: Windows-1252 with CR LF, so the bytes Save writes differ from the editor's own.
const QByteArray kText("<P>Caf\xc3\xa9 <IMG SRC=\"pic.png\"></P>\r\n</BODY>");

// The page's stored form, Windows-1252 with CR LF. saveBytes builds from it, so the preview and
// the reference file get the same conversion of kText.
TextFormat pageFormat() {
    TextFormat format;
    format.encoding = FileEncoding::Windows1252;
    format.lineEnd = LineEnd::CrLf;
    return format;
}

// What Save writes for the text, made as Save makes it.
BytesProducer saveBytes() {
    // Each call of the producer builds a new EditorFileBytes over kText, so every consumer reads
    // the text from its beginning. preview->show is given a fresh producer on each call, and
    // savedBytes uses one more. The shared_ptr keeps the converter alive for as long as any copy
    // of the BytesSource lambda exists.
    return [] {
        auto bytes = std::make_shared<EditorFileBytes>(kText, pageFormat(), LineEnd::CrLf);
        return BytesSource([bytes] { return bytes->next(); });
    };
}

// Writes the reference through writeFileSafely, as Save does, into the test's own folder beside
// "site", then reads it back and deletes it. It must run before the file-size limit is lowered;
// otherwise the write fails and qFatal ends the run.
QByteArray savedBytes(const QString& folder) {
    const QString path = folder + QStringLiteral("/reference.html");
    if (!writeFileSafely(path, saveBytes()()))
        qFatal("cannot write the reference file");
    const QByteArray bytes = test::readBytes(path);
    QFile::remove(path);
    return bytes;
}

} // namespace

// runtime_ is the folder that XDG_RUNTIME_DIR names for every row, so copies made there can be
// found and counted.
class TestBrowserPreview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void preview_data();
    void preview();

private:
    QTemporaryDir runtime_;
};

void TestBrowserPreview::initTestCase() {
    QVERIFY(runtime_.isValid());
    // Mode 0700, owner only, as the XDG base directory rules require of a runtime folder, is set
    // before the variable points at it.
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
}

// Where the browser's file is expected: Page is the saved file itself, Beside a hidden copy in the
// page's folder, Runtime a copy in the runtime folder, and Nothing means no file is opened.
enum class Shown { Page, Beside, Runtime, Nothing };

void TestBrowserPreview::preview_data() {
    QTest::addColumn<QString>("page");   // "saved", "missing" (file gone), "untitled"
    QTest::addColumn<QString>("folder"); // "writable", "read-only", "gone"
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("browserStarts");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("message"); // a word of the one message expected; empty: none

    QTest::newRow("saved, unmodified: the file itself")
        << "saved"
        << "writable" << false << true << int(Shown::Page) << "";
    QTest::newRow("modified: a copy beside the page")
        << "saved"
        << "writable" << true << true << int(Shown::Beside) << "";
    QTest::newRow("file gone: a copy beside it")
        << "missing"
        << "writable" << false << true << int(Shown::Beside) << "";
    QTest::newRow("never saved: the runtime folder")
        << "untitled"
        << "writable" << true << true << int(Shown::Runtime) << "relative";
    QTest::newRow("read-only folder: the runtime folder")
        << "saved"
        << "read-only" << true << true << int(Shown::Runtime) << "relative";
    QTest::newRow("folder gone: the runtime folder")
        << "missing"
        << "gone" << true << true << int(Shown::Runtime) << "relative";
    QTest::newRow("no browser, saved")
        << "saved"
        << "writable" << false << false << int(Shown::Page) << "No browser";
    QTest::newRow("no browser, copy")
        << "saved"
        << "writable" << true << false << int(Shown::Beside) << "No browser";
    // The folder is writable, yet every write fails: preview() lowers the file-size limit for this
    // row.
    QTest::newRow("nowhere to write")
        << "saved"
        << "writable" << true << true << int(Shown::Nothing) << "could not be written";
}

void TestBrowserPreview::preview() {
    QFETCH(QString, page);
    QFETCH(QString, folder);
    QFETCH(bool, modified);
    QFETCH(bool, browserStarts);
    QFETCH(int, shown);
    QFETCH(QString, message);

    if (folder == QLatin1String("read-only") && ::geteuid() == 0)
        QSKIP("root writes into any folder; the folder-gone row covers the same path");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pageFolder = dir.filePath(QStringLiteral("site"));
    QVERIFY(QDir().mkpath(pageFolder));
    const QString pageFile = pageFolder + QStringLiteral("/index.html");
    // These bytes differ from what Save writes for kText. A Page row therefore proves that the
    // browser got the file on disk and not the editor's text.
    const QByteArray onDisk = "<P>saved</P>\r\n";
    if (page == QLatin1String("saved"))
        test::writeBytes(pageFile, onDisk);
    if (folder == QLatin1String("read-only"))
        QFile::setPermissions(pageFolder, QFile::ReadOwner | QFile::ExeOwner);
    if (folder == QLatin1String("gone"))
        QVERIFY(QDir(pageFolder).removeRecursively());
    const QString fileName = page == QLatin1String("untitled") ? QString() : pageFile;
    // Page rows expect the untouched disk bytes. Every other row expects the converted text,
    // Windows-1252 with CR LF.
    const QByteArray expected = Shown(shown) == Shown::Page ? onDisk : savedBytes(dir.path());
    // Every write fails, even as root: no file may grow past one byte.
    rlimit limit{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    // The whole limit is kept, so the guard below restores the hard limit as well as the soft one.
    const rlimit unlimited = limit;
    if (Shown(shown) == Shown::Nothing) {
        ::signal(SIGXFSZ, SIG_IGN);
        limit.rlim_cur = 1;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    // The guard runs on every exit from this function, including the early return of the Nothing
    // row, so later rows write normally.
    const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_FSIZE, &unlimited); });

    RecordingPlatform recording;
    recording.openUrlAnswer = browserStarts;
    // Held in a unique_ptr so reset() can destroy the preview mid-test and show that its copies go
    // with it.
    auto preview = std::make_unique<BrowserPreview>(recording.platform(), nullptr);
    // Twice, as the user previews again after an edit: the same file each time, the message
    // about the runtime folder once.
    preview->show(fileName, modified, saveBytes());
    preview->show(fileName, modified, saveBytes());

    if (Shown(shown) == Shown::Nothing) {
        QCOMPARE(recording.openedUrls.size(), 0);
        const QStringList texts = recording.messageTexts();
        // One message for each of the two calls of show, since no write ever succeeds.
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts.first().contains(message), qPrintable(texts.first()));
        QVERIFY(!recording.messages.first().message.detail.isEmpty());
        preview.reset();
        // Even a failed write leaves nothing behind in the runtime folder once the preview is
        // gone.
        QCOMPARE(QDir(runtime_.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        return;
    }
    QCOMPARE(recording.openedUrls.size(), 2);
    const QUrl url = recording.openedUrls[0].url;
    QCOMPARE(recording.openedUrls[1].url, url);
    QVERIFY(url.isLocalFile());
    const QString opened = url.toLocalFile();
    // The bytes recorded with each opening must match, so the second preview after an edit does
    // not get stale content.
    QCOMPARE(recording.openedUrls[0].bytes, std::optional<QByteArray>(expected));
    QCOMPARE(recording.openedUrls[1].bytes, std::optional<QByteArray>(expected));
    switch (Shown(shown)) {
    case Shown::Nothing:
        break;
    case Shown::Page:
        QCOMPARE(opened, pageFile);
        break;
    case Shown::Beside:
        QCOMPARE(QFileInfo(opened).absolutePath(), pageFolder);
        // Checked through QFileInfo::isHidden; on Unix that means a name starting with a dot.
        QVERIFY2(QFileInfo(opened).isHidden(), qPrintable(opened));
        break;
    case Shown::Runtime: {
        QCOMPARE(QFileInfo(opened).absolutePath(), runtime_.path());
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(opened).constData(), &info), 0);
        // Only the owner may read or write the copy in the shared runtime folder.
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
        break;
    }
    }
    const QStringList texts = recording.messageTexts();
    if (message.isEmpty()) {
        QVERIFY2(texts.isEmpty(), qPrintable(texts.join(QLatin1Char('\n'))));
    } else {
        // A failure to start the browser is told each time; the runtime folder once.
        QCOMPARE(texts.size(), browserStarts ? 1 : 2);
        for (const QString& text : texts)
            QVERIFY2(text.contains(message), qPrintable(text));
    }
    QCOMPARE(recording.waitCursor, false);

    // The copy goes with the window; the page stays.
    preview.reset();
    // After reset only the Page row's file still exists; a copy is removed whether it was beside
    // the page or in the runtime folder.
    QCOMPARE(QFileInfo::exists(opened), Shown(shown) == Shown::Page);
    QCOMPARE(QDir(runtime_.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // In the "gone" row the folder no longer exists, so it has no listing. Elsewhere it must hold
    // only the page itself, or nothing when the page is missing.
    if (folder != QLatin1String("gone"))
        QCOMPARE(QDir(pageFolder).entryList(QDir::Files | QDir::Hidden),
                 page == QLatin1String("saved") ? QStringList{QStringLiteral("index.html")}
                                                : QStringList{});
    // Gives write access back after the read-only row so QTemporaryDir can delete the folder.
    QFile::setPermissions(pageFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_MAIN(TestBrowserPreview)
#include "test_browser_preview.moc"
