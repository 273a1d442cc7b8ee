// SPDX-License-Identifier: GPL-3.0-or-later
// The File HTML menu of the code window: new, open, save, save as, print and close.

#include "code_window_fixture.h"
#include "core/text/text_encoding.h"
#include "support/test_util.h"

#include <QAction>
#include <QDir>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>

#include <functional>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace pw;
using namespace pw::test;

// Drives the code window's File HTML commands through CodeWindowFixture and checks what they leave
// behind: the bytes on disk, the window's text, modified flag and title, and what the recording
// platform saw (message boxes, file and printer dialogs, wait-cursor changes, opened URLs). Each
// test first scripts the platform's answers: f.rec.answers for message boxes, fileAnswers for file
// dialogs, replaceAnswers for the replace question and printerAnswers for the print dialog. It
// then triggers a menu item or a close path and compares the results. Data-driven tests pair a
// _data slot, which adds rows, with a body that fetches them by column name. Q_DECLARE_METATYPE
// lets MsgAnswer serve as such a column.
Q_DECLARE_METATYPE(pw::MsgAnswer)

namespace {

// Each expected message is compared as a whole with an entry of describeMessages, so it must match
// that form field for field, with four fields separated by " | ". This one is the question asked
// before New or Open throws away a modified text.
const QString kSaveFirst = QStringLiteral("Save HTML file? | Save File? | YesNoCancel | question");
// The question every close path asks (close button, Close item, reject(), done(), accept()) before
// the text is discarded.
const QString kExitQuestion =
    QStringLiteral("Save HTML file before exiting? | Save File? | YesNoCancel | question");
// The message that ends every failure in failuresAreReported; its detail field is checked
// separately for the reason.
const QString kFileError = QStringLiteral("There was a file error. | File Error | OK | none");
// What Open reports when the dialog's answer names nothing it can open: an empty name, a name with
// no file behind it, or a folder.
const QString kNotExisting = QStringLiteral("File Not Existing. | Pagewright | OK | none");

// The confirmation after a successful write. The path is inserted as given, so callers must pass
// the same full path the dialog answered, e.g. f.path("page.html"), not a bare file name.
QString saved(const QString& path) {
    return QStringLiteral("Saved HTML Text to %1 | Saved Text | OK | information").arg(path);
}

// An empty path, as after New with No or after a close, gives the Untitled title; any other path
// follows the product name in full.
QString titleFor(const QString& path) {
    return path.isEmpty() ? QStringLiteral("Pagewright - Untitled")
                          : QStringLiteral("Pagewright - ") + path;
}

// Everything in the folder, hidden files included, so a left-over temporary file shows.
QStringList folderContents(const QString& folder) {
    // Sorted by name, so a comparison with a literal list must give the names in that order, e.g.
    // "other.html" before "page". The dot entries are left out, so an empty folder gives an empty
    // list.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What a command must leave alone when it is cancelled or fails.
// The title names the current file.
struct WindowState {
    // Compared exactly, so a command that only appends or drops a line end still fails the
    // comparison.
    QString text;
    // Read from the fixture's own flag, not derived from the text, so a command that saves without
    // clearing it is caught.
    bool modified;
    QString title;
    // Taken before a command and compared after it by COMPARE_STATE. Tests that set up state with
    // holdFile take it only after that call.
    static WindowState of(const CodeWindowFixture& f) {
        return {f.w.text(), f.modified(), f.w.windowTitle()};
    }
};

// A macro rather than a function because QCOMPARE returns from the enclosing function on failure,
// and only the test slot itself may return. The do/while(false) makes it one statement, so it also
// works after an unbraced if. Each field is compared on its own, so a failure names the field that
// differs.
#define COMPARE_STATE(f, expected)                                                                 \
    do {                                                                                           \
        const WindowState now_ = WindowState::of(f);                                               \
        QCOMPARE(now_.text, (expected).text);                                                      \
        QCOMPARE(now_.modified, (expected).modified);                                              \
        QCOMPARE(now_.title, (expected).title);                                                    \
    } while (false)

// Lowers the largest file this process may write, so a save fails part-way.
class FileSizeLimit {
public:
    // The old limit is saved first so the destructor can put it back. SIGXFSZ is ignored because
    // by POSIX a write past the limit otherwise kills the process; ignored, the write fails with
    // an error the save must report. Only the soft limit is lowered, so restoring it later is
    // allowed.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit lasts exactly as long as the object, so failedSaveKeepsTheOldFile scopes it to the
    // one trigger and reads the file after it is lifted.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    // Zero-initialised before getrlimit fills it in; the destructor writes it back unchanged.
    rlimit old_{};
};

// A way a file may be stored: its lines, and the bytes a text of them has in that encoding.
struct StoredSample {
    // Used in the data row titles, e.g. "UTF-16 LE, LF, final line end".
    const char* name;
    // Joined by each line end in kLineEnds to make the stored text; the window shows them joined
    // by CR LF.
    QStringList lines;
    // Turns a whole text into the file's bytes, byte-order mark included, so the original, resaved
    // and edited columns are all built the same way.
    std::function<QByteArray(const QString&)> encode;
};

// Covers the charsets the tests do not build by hand. The charset is named as QStringEncoder
// expects it, e.g. "UTF-16LE" or "KOI8-R".
QByteArray encodedBy(const char* charset, const QString& text) {
    QStringEncoder encoder(charset);
    return encoder.encode(text);
}

// Windows-1252 by hand, for the characters the samples use: Latin-1 less 0x80..0x9F, where
// the code page has the euro sign and curly quotes, and the five bytes it leaves undefined.
QByteArray windows1252(const QString& text) {
    // Each QChar maps to exactly one byte, so the output has as many bytes as the text has UTF-16
    // units.
    QByteArray bytes;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x20AC:
            bytes += '\x80';
            break;
        case 0x201C:
            bytes += '\x93';
            break;
        case 0x201D:
            bytes += '\x94';
            break;
        // Truncating to the low byte is right only for U+0000..U+00FF: U+00E9 gives byte 0xE9, and
        // the sample's U+0081, U+008D, U+008F, U+0090 and U+009D come out as the same five byte
        // values. A sample character above U+00FF other than the three mapped above would come out
        // wrong, so the samples use no others.
        default:
            bytes += char(c.unicode());
        }
    }
    return bytes;
}

QList<StoredSample> htmlSamples() {
    // Builds an encoder that puts the given byte-order mark before the body encoded in charset.
    // The mark and charset are captured by value, so each sample keeps its own copy after this
    // function returns.
    const auto withMark = [](QByteArray mark, const char* charset) {
        return [mark, charset](const QString& text) { return mark + encodedBy(charset, text); };
    };
    // Covers UTF-8 with and without a mark, both UTF-16 byte orders, Windows-1252, and three
    // charsets that only a META tag inside the text names. The first UTF-8 line includes U+2028,
    // which must stay a character and not be treated as a line break.
    return {
        {"UTF-8",
         {QStringLiteral("<HTML>"), QStringLiteral(u"<P>Caf\u00E9 \u20AC \u65E5\u672C\u2028x</P>"),
          QStringLiteral("</HTML>")},
         [](const QString& text) { return text.toUtf8(); }},
        {"UTF-8 with byte-order mark",
         {QStringLiteral(u"<P>\u00E9</P>"), QStringLiteral("<P>x</P>")},
         withMark("\xEF\xBB\xBF", "UTF-8")},
        {"UTF-16 LE",
         {QStringLiteral(u"<P>\u00E9\u65E5</P>"), QStringLiteral("x")},
         withMark("\xFF\xFE", "UTF-16LE")},
        {"UTF-16 BE",
         {QStringLiteral(u"<P>\u00E9\u65E5</P>"), QStringLiteral("x")},
         withMark("\xFE\xFF", "UTF-16BE")},
        // The UTF-8 bytes of an "e" with acute accent in a file that is not UTF-8 are two
        // Windows-1252 characters, and stay those two bytes.
        {"Windows-1252",
         {QStringLiteral(u"<P>caf\u00E9 \u20AC \u201Cq\u201D</P>"),
          QStringLiteral(u"\u0081\u008D\u008F\u0090\u009D"), QStringLiteral(u"\u00C3\u00A9")},
         windows1252},
        {"ISO-8859-2 named by META charset",
         {QStringLiteral("<META charset=\"ISO-8859-2\">"),
          QStringLiteral(u"<P>\u0142\u0105\u00E9</P>")},
         [](const QString& text) { return encodedBy("ISO-8859-2", text); }},
        {"KOI8-R named by http-equiv",
         {QStringLiteral(
              "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=koi8-r\">"),
          QStringLiteral(u"<P>\u041F\u0440\u0438</P>")},
         [](const QString& text) { return encodedBy("KOI8-R", text); }},
        {"Shift_JIS named by META charset",
         {QStringLiteral("<meta charset=Shift_JIS>"), QStringLiteral(u"<P>\u65E5\u672C\u8A9E</P>")},
         [](const QString& text) { return encodedBy("Shift_JIS", text); }},
    };
}

// The three line ends every sample is stored with. The first member names the row and the second
// is joined between the lines.
const QList<QPair<const char*, QString>> kLineEnds = {
    {"CR LF", QStringLiteral("\r\n")}, {"LF", QStringLiteral("\n")}, {"CR", QStringLiteral("\r")}};

} // namespace

// QTest runs each private slot as a test, and runs a slot once per row when it has a matching
// _data slot. The order of the slots here is the order the tests run in.
class TestHtmlFileCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveWithoutFileName();
    void savedBytes_data();
    void savedBytes();
    void openSaveDoesNotGrowTheFile();
    void openDecodesTheFile_data();
    void openDecodesTheFile();
    void saveDialogAsksBeforeReplacingAnotherFile_data();
    void saveDialogAsksBeforeReplacingAnotherFile();
    void openSaveGivesTheSameBytes_data();
    void openSaveGivesTheSameBytes();
    void characterTheEncodingCannotHold_data();
    void characterTheEncodingCannotHold();
    void newTextIsUtf8WithCrLf_data();
    void newTextIsUtf8WithCrLf();
    void saveWithMissingCurrentFile_data();
    void saveWithMissingCurrentFile();
    void cancelledDialogCancels_data();
    void cancelledDialogCancels();
    void openNamingNoFile_data();
    void openNamingNoFile();
    void openOffersAnInterruptedSavesCopy_data();
    void openOffersAnInterruptedSavesCopy();
    void failuresAreReported_data();
    void failuresAreReported();
    void failedSaveKeepsTheOldFile();
    void defaultExtensionAfterFirstDialog();
    void defaultExtensionSetBy_data();
    void defaultExtensionSetBy();
    void saveFirst_data();
    void saveFirst();
    void newWhenNotModified();
    void untitledAfterNoForgetsTheFile();
    void print_data();
    void print();
    void closing_data();
    void closing();
    void closeYesThatCannotSave_data();
    void closeYesThatCannotSave();
    void cancelledCloseKeepsModified();
    void closeItemEndsShowModal();
};

// Save on a text that has no file name falls back to the Save dialog, starting from an empty name.
// It then adopts the chosen name for the title and for later dialogs.
void TestHtmlFileCommands::saveWithoutFileName() {
    CodeWindowFixture f;
    f.w.setText(QStringLiteral("<HTML>\r\n</HTML>"));
    const QString file = f.path(QStringLiteral("page.html"));
    f.rec.fileAnswers = {file};

    f.trigger(kSaveItem);

    QCOMPARE(f.rec.dialogs.size(), 1);
    QCOMPARE(f.rec.dialogs.at(0).kind, FileDialogKind::Save);
    QCOMPARE(f.rec.dialogs.at(0).startName, QString());
    // Save ends the last line with CR LF, so the file holds one more line end than the text.
    QCOMPARE(readBytes(file), QByteArray("<HTML>\r\n</HTML>\r\n"));
    QCOMPARE(f.w.windowTitle(), QStringLiteral("Pagewright - ") + file);
    QCOMPARE(describeMessages(f.rec), QStringList{saved(file)});
    QVERIFY(!f.modified());
    // The next dialog starts at the name just saved, which shows the file became current.
    const RecordingPlatform::AskedDialog next = f.nextDialog();
    QCOMPARE(next.startName, file);
    // The dialog that only fetches a missing name does not set the default extension.
    QCOMPARE(next.defaultExt, QString());
    // One change to show the wait cursor and one to hide it, and it is off at the end.
    // noMessageUnderWaitCursor checks that the Saved message came after it was hidden.
    QCOMPARE(f.rec.waitCursorChanges, 2);
    QVERIFY(!f.rec.waitCursor);
    QVERIFY(noMessageUnderWaitCursor(f.rec));
    QCOMPARE(f.rec.unscriptedMessages + f.rec.unscriptedDialogs, 0);
}

// Each row pairs a window text with the exact bytes Save As must write for it.
void TestHtmlFileCommands::savedBytes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Even an empty text is written as one line, so it still gets a line end.
    QTest::newRow("empty text") << "" << QByteArray("\r\n");
    QTest::newRow("one line") << "<P>" << QByteArray("<P>\r\n");
    // Each lone LF and each lone CR becomes CR LF, and the last line gets its own: "a\nb\rc" has
    // three lines, so three CR LF.
    QTest::newRow("lone LF and CR") << "a\nb\rc" << QByteArray("a\r\nb\r\nc\r\n");
    // A text ending in CR LF has an empty last line, and that line also gets a CR LF, so two
    // follow "x".
    QTest::newRow("ending with a line end") << "x\r\n" << QByteArray("x\r\n\r\n");
    QTest::newRow("non-ASCII in UTF-8") << QStringLiteral("Gr\u00FC\u00DFe \u20AC \u2713")
                                        << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                                      "e \xE2\x82\xAC "
                                                      "\xE2\x9C\x93\r\n");
    // The no-break space is written as its own UTF-8 sequence and is not turned into a plain
    // space.
    QTest::newRow("no-break space kept") << QStringLiteral("a\u00A0b")
                                         << QByteArray("a\xC2\xA0"
                                                       "b\r\n");
    // A large text is encoded in pieces and written in parts; nothing may change at their
    // boundaries, wherever they fall.
    QTest::newRow("several megabytes of lines")
        << QStringLiteral("<P>x</P>\n").repeated(400000)
        << QByteArray("<P>x</P>\r\n").repeated(400000) + "\r\n";
    // Each n puts the interesting spot at index n, next to the power of two n + 1 (16384, 32768,
    // 65536) named in the row. For n = 16383, the 'a's fill indices 0..16382, and the surrogate
    // pair's two halves sit at 16383 and 16384. A split at that count then falls inside the pair,
    // between the two line breaks, or next to a lone surrogate.
    for (const int n : {16383, 32767, 65535}) {
        const QString a(n, QLatin1Char('a'));
        const QByteArray aBytes(n, 'a');
        QTest::addRow("character outside the BMP across %d", n + 1)
            << a + QString::fromUcs4(U"\U0001F600") + QStringLiteral("\nz")
            << aBytes + QByteArray("\xF0\x9F\x98\x80\r\nz\r\n");
        QTest::addRow("line breaks on both sides of %d", n + 1)
            << a + QStringLiteral("\n\nb") << aBytes + QByteArray("\r\n\r\nb\r\n");
        // An unpaired surrogate (pasted from elsewhere) is written as the whole text's
        // encoding writes it.
        const QString lone = a + QChar(0xD800) + QStringLiteral("b\r\n") + QChar(0xDC00);
        QTest::addRow("unpaired surrogates, one before %d", n + 1)
            << lone << encodeText(lone) + QByteArray("\r\n");
    }
}

// Save As with one scripted name. The text is marked modified first, so clearing the flag is part
// of what the row checks.
void TestHtmlFileCommands::savedBytes() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    CodeWindowFixture f;
    f.w.setText(text);
    f.setModified(true);
    const QString file = f.path(QStringLiteral("page.html"));
    f.rec.fileAnswers = {file};
    f.trigger(kSaveAsItem);
    QCOMPARE(readBytes(file), bytes);
    QVERIFY(!f.modified());
    QCOMPARE(describeMessages(f.rec), QStringList{saved(file)});
}

// Four scripted names: one for Save As and one for each of the three Opens. Save uses the current
// name and asks nothing.
void TestHtmlFileCommands::openSaveDoesNotGrowTheFile() {
    CodeWindowFixture f;
    const QString file = f.path(QStringLiteral("page.html"));
    f.w.setText(QStringLiteral("<P>x</P>"));
    f.rec.fileAnswers = {file, file, file, file};
    f.trigger(kSaveAsItem);
    QCOMPARE(readBytes(file), QByteArray("<P>x</P>\r\n"));

    // Open drops the final line end that Save added, and Save puts it back. The file stays at
    // "<P>x</P>\r\n" instead of gaining an empty line each round. The text is unmodified after
    // each save, so Open asks no save-first question.
    for (int round = 0; round < 3; ++round) {
        f.trigger(kOpenItem);
        QCOMPARE(f.w.text(), QStringLiteral("<P>x</P>"));
        QVERIFY(!f.modified());
        f.trigger(kSaveItem);
        QCOMPARE(readBytes(file), QByteArray("<P>x</P>\r\n"));
    }
    QCOMPARE(f.rec.dialogs.size(), 4); // Save HTML asked for nothing
    QCOMPARE(f.rec.unscriptedMessages, 0);
}

// Each row gives a file's bytes and the text the window must show once it is opened.
void TestHtmlFileCommands::openDecodesTheFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The file's last line end is the one Save appends: it is not part of the text.
    QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                         "e\r\n")
                           << QStringLiteral("Gr\u00FC\u00DFe");
    // Bytes that are not UTF-8 are shown as Windows-1252: 0xE9 becomes U+00E9 and 0x80 becomes the
    // euro sign, and the final CR LF is dropped.
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9 \x80\r\n")
                                  << QStringLiteral("caf\u00E9 \u20AC");
    // Lone LF and CR are shown as CR LF. With no final line end, nothing is dropped and the last
    // line "c" stays whole.
    QTest::newRow("LF and CR line ends") << QByteArray("a\nb\rc") << "a\r\nb\r\nc";
    QTest::newRow("empty file") << QByteArray() << "";
    // A file holding only a line end opens as an empty text, the same as an empty file.
    QTest::newRow("only a line end") << QByteArray("\r\n") << "";
    // Only the last of two line ends is taken as the one Save appends; the other stays as an empty
    // last line.
    QTest::newRow("two line ends: one stays") << QByteArray("x\n\n") << "x\r\n";
    // The editor keeps every character but CR and LF as itself, so it is saved as it came.
    QTest::newRow("line separator kept") << QByteArray("a\xE2\x80\xA8"
                                                       "b")
                                         << QStringLiteral(u"a\u2028b");
    QTest::newRow("paragraph separator and noncharacters kept")
        << QByteArray("a\xE2\x80\xA9"
                      "b\xEF\xB7\x90"
                      "c\xEF\xB7\x91"
                      "d")
        << QStringLiteral(u"a\u2029b\uFDD0c\uFDD1d");
}

// The window holds an unmodified text, so Open asks no save-first question and its file dialog is
// the only one shown.
void TestHtmlFileCommands::openDecodesTheFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    CodeWindowFixture f;
    f.w.setText(QStringLiteral("before"));
    f.setModified(false);
    const QString file = f.path(QStringLiteral("page.html"));
    writeBytes(file, bytes);
    f.rec.fileAnswers = {file};

    f.trigger(kOpenItem);

    QCOMPARE(f.rec.dialogs.size(), 1);
    QCOMPARE(f.rec.dialogs.at(0).kind, FileDialogKind::Open);
    // The Open dialog itself has no default extension; Open sets it only after the dialog, as the
    // next dialog's "html" shows.
    QCOMPARE(f.rec.dialogs.at(0).defaultExt, QString());
    QCOMPARE(f.w.text(), text);
    QVERIFY(!f.modified());
    const RecordingPlatform::AskedDialog next = f.nextDialog();
    QCOMPARE(next.startName, file);
    QCOMPARE(f.w.windowTitle(), titleFor(file));
    QCOMPARE(next.defaultExt, QStringLiteral("html"));
    QVERIFY(f.rec.messages.isEmpty());
    QCOMPARE(f.rec.waitCursorChanges, 2);
    QVERIFY(!f.rec.waitCursor);
    // Opening reads the file and must leave its bytes exactly as written.
    QCOMPARE(readBytes(file), bytes);
}

// For each sample, line end and presence of a final line end, a row gives the stored bytes, the
// text shown, the bytes after a plain Save, and the bytes after a line is added and saved
// elsewhere. For example, UTF-8 with LF and no final end: resaved is the text plus LF, and edited
// is the last line, LF, the text and LF.
void TestHtmlFileCommands::openSaveGivesTheSameBytes_data() {
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("shown");      // the window's text once opened
    QTest::addColumn<QByteArray>("resaved"); // after Save with no edit
    QTest::addColumn<QByteArray>("edited");  // after a line is added and saved as another file
    for (const StoredSample& sample : htmlSamples()) {
        for (const auto& [endName, lineEnd] : kLineEnds) {
            const QString text = sample.lines.join(lineEnd);
            // The line the body inserts at the start, with the file's own line end after it: typed
            // line breaks must take the file's line end, not the editor's LF.
            const QString added = sample.lines.last() + lineEnd;
            for (const bool final : {true, false}) {
                QTest::addRow("%s, %s, %s", sample.name, endName,
                              final ? "final line end" : "no final line end")
                    << sample.encode(text + (final ? lineEnd : QString()))
                    << sample.lines.join(QStringLiteral("\r\n")) << sample.encode(text + lineEnd)
                    << sample.encode(added + text + lineEnd);
            }
        }
        // A file that mixes line ends keeps each of them; lines typed take the first one's.
        QString mixed = sample.lines.first();
        // Between line i-1 and line i the ends cycle LF, CR LF, CR. A two-line sample gets only
        // LF; a three-line sample gets LF, then CR LF.
        const QString ends[] = {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r")};
        for (qsizetype i = 1; i < sample.lines.size(); ++i)
            mixed += ends[(i - 1) % 3] + sample.lines.at(i);
        // A final CR LF is kept as it is. With no final end, Save appends LF, the first line end
        // in the file, and the inserted line also takes LF.
        for (const bool final : {true, false}) {
            QTest::addRow("%s, mixed, %s", sample.name,
                          final ? "final CR LF" : "no final line end")
                << sample.encode(mixed + (final ? QStringLiteral("\r\n") : QString()))
                << sample.lines.join(QStringLiteral("\r\n"))
                << sample.encode(mixed + (final ? QStringLiteral("\r\n") : QStringLiteral("\n")))
                << sample.encode(sample.lines.last() + QStringLiteral("\n") + mixed +
                                 (final ? QStringLiteral("\r\n") : QStringLiteral("\n")));
        }
    }
}

// The same file is opened, saved unchanged, viewed, edited at its start and saved as a copy. Each
// stage is checked against the row's bytes.
void TestHtmlFileCommands::openSaveGivesTheSameBytes() {
    QFETCH(QByteArray, original);
    QFETCH(QString, shown);
    QFETCH(QByteArray, resaved);
    QFETCH(QByteArray, edited);
    CodeWindowFixture f;
    const QString file = f.path(QStringLiteral("page.html"));
    const QString copy = f.path(QStringLiteral("copy.html"));
    writeBytes(file, original);
    f.rec.fileAnswers = {file, copy};

    f.trigger(kOpenItem);
    QCOMPARE(f.w.text(), shown);
    QVERIFY(!f.modified());
    f.trigger(kSaveItem);
    QCOMPARE(readBytes(file), resaved);
    // The browser shows the saved file itself, and an edited text as Save would write it.
    f.trigger(kViewItem);
    QCOMPARE(f.rec.openedUrls.value(0).url, QUrl::fromLocalFile(file));

    // An edit keeps the encoding and the line ends, through Save As too.
    f.editor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
    // Inserts the last shown line (the part after the final CR LF) with an LF; the saved bytes
    // must replace that LF with the file's line end.
    f.insert(shown.section(QStringLiteral("\r\n"), -1) + QStringLiteral("\n"));
    f.trigger(kViewItem);
    // Once the text is modified, View passes bytes rather than the file. value_or turns a missing
    // byte array into a readable mismatch instead of an empty one.
    QCOMPARE(f.rec.openedUrls.value(1).bytes.value_or("<no file>"), edited);
    f.trigger(kSaveAsItem);
    QCOMPARE(readBytes(copy), edited);
    // Save As writes only the copy; the original keeps the bytes of the earlier Save.
    QCOMPARE(readBytes(file), resaved);
    QCOMPARE(describeMessages(f.rec), (QStringList{saved(file), saved(copy)}));
}

// Each row opens a file in a one-byte charset and inserts two characters it has no byte for.
// Saving must then ask whether to switch to UTF-8.
void TestHtmlFileCommands::characterTheEncodingCannotHold_data() {
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("encodingName");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QByteArray>("saved"); // what the file holds afterwards
    const QByteArray cp1252("<P>caf\xE9</P>\n<P>\x80</P>\n");
    // On Yes the whole text is written as UTF-8, with the inserted characters first and the
    // original line ends. The META tag in the ISO-8859-2 row is written unchanged.
    const QByteArray cp1252AsUtf8(
        "\xE6\x97\xA5\xE6\x9C\xAC<P>caf\xC3\xA9</P>\n<P>\xE2\x82\xAC</P>\n");
    const QByteArray latin2("<meta charset=iso-8859-2><P>\xB3</P>\r");
    const QByteArray latin2AsUtf8(
        "\xE6\x97\xA5\xE6\x9C\xAC<meta charset=iso-8859-2><P>\xC5\x82</P>\r");
    QTest::newRow("Windows-1252, Yes: UTF-8, same line ends")
        << cp1252 << "Windows-1252" << MsgAnswer::Yes << cp1252AsUtf8;
    // On Cancel the file keeps its original bytes.
    QTest::newRow("Windows-1252, Cancel: nothing saved")
        << cp1252 << "Windows-1252" << MsgAnswer::Cancel << cp1252;
    QTest::newRow("named charset, Yes") << latin2 << "ISO-8859-2" << MsgAnswer::Yes << latin2AsUtf8;
    QTest::newRow("named charset, Cancel") << latin2 << "ISO-8859-2" << MsgAnswer::Cancel << latin2;
}

// The fetched byte array is named saved, which hides the helper of that name, so the helper is
// called as ::saved below.
void TestHtmlFileCommands::characterTheEncodingCannotHold() {
    QFETCH(QByteArray, original);
    QFETCH(QString, encodingName);
    QFETCH(MsgAnswer, answer);
    QFETCH(QByteArray, saved);
    CodeWindowFixture f;
    const QString file = f.path(QStringLiteral("page.html"));
    writeBytes(file, original);
    f.rec.fileAnswers = {file};
    f.trigger(kOpenItem);
    // Open leaves the caret at the start, so these characters precede the first line, as the
    // expected UTF-8 bytes show.
    f.insert(QStringLiteral(u"\u65E5\u672C")); // the caret is at the start
    f.rec.answers = {answer};

    f.trigger(kSaveItem);

    QCOMPARE(readBytes(file), saved);
    // Yes gives the question and then the Saved message; Cancel gives only the question.
    QCOMPARE(f.rec.messages.size(), answer == MsgAnswer::Yes ? 2 : 1);
    const Message& question = f.rec.messages.at(0).message;
    QCOMPARE(question.buttons, MsgButtons::YesCancel);
    // The question must name the file's encoding, UTF-8 and META. The failure output prints the
    // text it actually showed.
    QVERIFY2(question.text.contains(encodingName) &&
                 question.text.contains(QStringLiteral("UTF-8")) &&
                 question.text.contains(QStringLiteral("META")),
             qPrintable(question.text));
    QVERIFY(!f.rec.messages.at(0).waitCursorShown);
    // Only a save that happened clears the modified flag.
    QCOMPARE(f.modified(), answer != MsgAnswer::Yes);
    QCOMPARE(f.w.windowTitle(), titleFor(file));
    // A save that asks first, and one that is cancelled, both leave no temporary file beside the
    // page.
    QCOMPARE(folderContents(f.dir.path()), QStringList{QStringLiteral("page.html")});
    QVERIFY(!f.rec.waitCursor);

    // Saved as UTF-8, the page stays UTF-8: the next save asks nothing.
    if (answer == MsgAnswer::Yes) {
        f.rec.messages.clear();
        f.trigger(kSaveItem);
        QCOMPARE(describeMessages(f.rec), QStringList{::saved(file)});
        QCOMPARE(readBytes(file), saved);
    }
}

// After a file with its own encoding and line ends is opened, New must start over with UTF-8 and
// CR LF. The No answer is used only in the row where the text is modified.
void TestHtmlFileCommands::newTextIsUtf8WithCrLf_data() {
    QTest::addColumn<bool>("modified");
    QTest::newRow("New HTML") << false;
    QTest::newRow("New HTML, modified, No") << true;
}

void TestHtmlFileCommands::newTextIsUtf8WithCrLf() {
    QFETCH(bool, modified);
    CodeWindowFixture f;
    const QString file = f.path(QStringLiteral("old.html"));
    const QString fresh = f.path(QStringLiteral("new.html"));
    // CR line ends and a byte that is not UTF-8, so the file opens as Windows-1252 with CR, and
    // neither may carry over.
    writeBytes(file, "caf\xE9\rx\r");
    f.rec.fileAnswers = {file};
    f.trigger(kOpenItem);
    f.setModified(modified);
    f.rec.answers = {MsgAnswer::No};

    f.trigger(kNewItem);
    if (modified)
        f.trigger(kNewItem); // the first only asked; the text is now unmodified
    QCOMPARE(f.w.text(), QString());
    f.insert(QStringLiteral(u"\u00E9\nx"));
    f.rec.fileAnswers = {fresh};
    f.trigger(kSaveAsItem);
    // UTF-8 for U+00E9 and CR LF for each line end, not the old file's single byte and CR.
    QCOMPARE(readBytes(fresh), QByteArray("\xC3\xA9\r\nx\r\n"));
    QCOMPARE(readBytes(file), QByteArray("caf\xE9\rx\r"));
}

// Each row names the command, the current file, the scripted message and file answers, the replace
// answers, the names the replace question must ask about, and the file expected to hold "new".
void TestHtmlFileCommands::saveDialogAsksBeforeReplacingAnotherFile_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("holds"); // the current file: "page.html", "gone.html" or none
    QTest::addColumn<QList<MsgAnswer>>("answers");
    QTest::addColumn<QStringList>("typed"); // the Save dialog's answers in turn; "" cancels
    QTest::addColumn<QList<bool>>("replace");
    QTest::addColumn<QStringList>("asked"); // the names the Save dialog asked about
    QTest::addColumn<QString>("written");   // empty: nothing written

    using Answers = QList<MsgAnswer>;
    using Replace = QList<bool>;
    const QString page = QStringLiteral("page.html");
    const QString gone = QStringLiteral("gone.html");
    const QString other = QStringLiteral("other.html");
    QTest::newRow("Save HTML of the current file: no dialog, no question")
        << kSaveItem << page << Answers{} << QStringList{} << Replace{} << QStringList{} << page;
    QTest::newRow("Save As onto the current file: no question")
        << kSaveAsItem << page << Answers{} << QStringList{page} << Replace{} << QStringList{}
        << page;
    QTest::newRow("Save As onto another file: asked, replaced")
        << kSaveAsItem << page << Answers{} << QStringList{other} << Replace{true}
        << QStringList{other} << other;
    // "other" is typed without an extension; with the default extension set, the question is about
    // other.html. After the No, the empty second answer cancels the dialog.
    QTest::newRow("Save As, another file typed bare: declined, cancelled")
        << kSaveAsItem << page << Answers{} << QStringList{"other", ""} << Replace{false}
        << QStringList{other} << QString();
    QTest::newRow("Save As, declined, then a new name")
        << kSaveAsItem << page << Answers{} << QStringList{other, "new.html"} << Replace{false}
        << QStringList{other} << "new.html";
    // A text never saved has no current name, so Save shows the dialog, and choosing an existing
    // file asks before replacing it.
    QTest::newRow("Save HTML of a never-saved text onto another file: replaced")
        << kSaveItem << QString() << Answers{} << QStringList{other} << Replace{true}
        << QStringList{other} << other;
    // gone.html has no file on disk and the text is modified, so Save shows the dialog instead of
    // writing under the old name.
    QTest::newRow("Save HTML, missing current file: declined, cancelled")
        << kSaveItem << gone << Answers{} << QStringList{other, ""} << Replace{false}
        << QStringList{other} << QString();
    // Close's Yes saves first; declining the replace and cancelling the dialog leave the window as
    // it was.
    QTest::newRow("Close, Yes, missing current file: declined, cancelled")
        << kCloseItem << gone << Answers{MsgAnswer::Yes} << QStringList{other, ""} << Replace{false}
        << QStringList{other} << QString();
    QTest::newRow("Close, Yes, missing current file: replaced")
        << kCloseItem << gone << Answers{MsgAnswer::Yes} << QStringList{other} << Replace{true}
        << QStringList{other} << other;
    QTest::newRow("New HTML, Yes, never-saved text: replaced")
        << kNewItem << QString() << Answers{MsgAnswer::Yes} << QStringList{other} << Replace{true}
        << QStringList{other} << other;
}

// Both files start with old bytes longer than "new\r\n", so a write that did not truncate would
// leave old bytes behind and fail the comparison.
void TestHtmlFileCommands::saveDialogAsksBeforeReplacingAnotherFile() {
    QFETCH(QString, item);
    QFETCH(QString, holds);
    QFETCH(QList<MsgAnswer>, answers);
    QFETCH(QStringList, typed);
    QFETCH(QList<bool>, replace);
    QFETCH(QStringList, asked);
    QFETCH(QString, written);
    CodeWindowFixture f;
    const QByteArray old = "a much longer old content than the new one\r\n";
    writeBytes(f.path(QStringLiteral("page.html")), old);
    writeBytes(f.path(QStringLiteral("other.html")), old);
    // The text "new" is held as modified under the row's current file, or under no name when holds
    // is empty.
    f.holdFile(holds.isEmpty() ? QString() : f.path(holds), QStringLiteral("new"), true);
    f.nextDialog(); // as after an earlier dialog: the default extension is set
    const WindowState before = WindowState::of(f);
    f.rec.answers = answers;
    for (const QString& name : typed)
        f.rec.fileAnswers << (name.isEmpty() ? std::nullopt : std::optional(f.path(name)));
    f.rec.replaceAnswers = replace;

    f.trigger(item);

    QStringList seen;
    for (const auto& dialog : f.rec.dialogs) {
        // Every dialog starts at the current file's name, including a name whose file is missing.
        QCOMPARE(dialog.startName, holds.isEmpty() ? QString() : f.path(holds));
        for (const QString& name : dialog.replaceAsked)
            seen << QFileInfo(name).fileName();
    }
    QCOMPARE(seen, asked);
    // Every scripted file and replace answer was used, so the dialog asked as many times as the
    // row expects.
    QVERIFY(f.rec.fileAnswers.isEmpty() && f.rec.replaceAnswers.isEmpty());
    QCOMPARE(f.rec.unscriptedDialogs, 0);
    // Whichever file was not written keeps its old bytes.
    for (const char* name : {"page.html", "other.html"}) {
        if (written != QLatin1String(name))
            QCOMPARE(readBytes(f.path(QLatin1String(name))), old);
    }
    if (written.isEmpty()) {
        COMPARE_STATE(f, before);
        // Nothing written means no message beyond the scripted questions: the count equals the
        // scripted answers, one for Close or New and none for Save.
        QVERIFY(f.rec.messages.size() == answers.size());
    } else {
        // Exactly "new\r\n", which proves the longer old content was cut off.
        QCOMPARE(readBytes(f.path(written)), QByteArray("new\r\n"));
        // Closing forgets the name; the message says where the text went.
        QVERIFY(describeMessages(f.rec).contains(saved(f.path(written))));
        if (item != kCloseItem)
            QCOMPARE(f.w.windowTitle(), titleFor(f.path(written)));
        QVERIFY(!f.modified());
    }
}

// With a missing current file, a modified text goes through the Save dialog, while an unmodified
// one is written under its current name.
void TestHtmlFileCommands::saveWithMissingCurrentFile_data() {
    QTest::addColumn<bool>("modified");
    QTest::newRow("modified: the Save dialog asks for a name") << true;
    QTest::newRow("not modified: written under the current name") << false;
}

void TestHtmlFileCommands::saveWithMissingCurrentFile() {
    QFETCH(bool, modified);
    CodeWindowFixture f;
    const QString missing = f.path(QStringLiteral("gone.html"));
    const QString chosen = f.path(QStringLiteral("chosen.html"));
    f.holdFile(missing, QStringLiteral("text"), modified);
    f.rec.fileAnswers = {chosen};

    f.trigger(kSaveItem);

    // Only the modified row shows a dialog, and it starts from the missing name.
    const QString target = modified ? chosen : missing;
    QCOMPARE(f.rec.dialogs.size(), modified ? 1 : 0);
    if (modified)
        QCOMPARE(f.rec.dialogs.at(0).startName, missing);
    // Exactly one file is in the folder afterwards: the one the row expects to be written.
    QCOMPARE(folderContents(f.dir.path()), QStringList{QFileInfo(target).fileName()});
    QCOMPARE(readBytes(target), QByteArray("text\r\n"));
    QCOMPARE(f.w.windowTitle(), titleFor(target));
    // The default extension is set only when a Save dialog was shown.
    QCOMPARE(f.nextDialog().defaultExt, modified ? QStringLiteral("html") : QString());
    QVERIFY(!f.modified());
}

// One row per command whose dialog can be cancelled. The Open rows hold an unmodified text, so no
// save-first question comes before the dialog.
void TestHtmlFileCommands::cancelledDialogCancels_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("current"); // name of the current file in the folder, or ""
    QTest::addColumn<bool>("modified");
    QTest::newRow("Save HTML, no current name") << kSaveItem << "" << true;
    QTest::newRow("Save HTML, current file missing") << kSaveItem << "gone.html" << true;
    QTest::newRow("Save As HTML, with a current file") << kSaveAsItem << "page.html" << true;
    QTest::newRow("Save As HTML, no current name") << kSaveAsItem << "" << false;
    QTest::newRow("Open HTML, with a current file") << kOpenItem << "page.html" << false;
    QTest::newRow("Open HTML, no current name") << kOpenItem << "" << false;
    QTest::newRow("Print HTML") << kPrintItem << "page.html" << true;
}

void TestHtmlFileCommands::cancelledDialogCancels() {
    QFETCH(QString, item);
    QFETCH(QString, current);
    QFETCH(bool, modified);
    CodeWindowFixture f;
    const QString page = f.path(QStringLiteral("page.html"));
    writeBytes(page, "on disk\r\n");
    f.holdFile(current.isEmpty() ? QString() : f.path(current), QStringLiteral("edited"), modified);
    const WindowState before = WindowState::of(f);
    // nullopt cancels a file dialog and false cancels the print dialog. Each row meets exactly one
    // of the two.
    f.rec.fileAnswers = {std::nullopt};
    f.rec.printerAnswers = {false};

    f.trigger(item);

    // Exactly one dialog of either kind was shown: the one that was cancelled.
    QCOMPARE(f.rec.dialogs.size() + f.rec.printerDialogs, 1);
    COMPARE_STATE(f, before);
    QCOMPARE(folderContents(f.dir.path()), QStringList{QStringLiteral("page.html")});
    QCOMPARE(readBytes(page), QByteArray("on disk\r\n"));
    QVERIFY(f.rec.messages.isEmpty());
    // No print job was started or left half-built, and the wait cursor was never shown.
    QVERIFY(f.rec.jobs.isEmpty());
    QVERIFY(f.rec.pendingJob.lines.isEmpty());
    QCOMPARE(f.rec.waitCursorChanges, 0);
}

// An empty string is an answer that names nothing, which differs from the nullopt that cancels the
// dialog.
void TestHtmlFileCommands::openNamingNoFile_data() {
    QTest::addColumn<QString>("answer"); // relative to the folder; "" confirms no name
    QTest::newRow("no name") << "";
    QTest::newRow("a name that names no file") << "typed.html";
    QTest::newRow("a folder") << "folder";
}

void TestHtmlFileCommands::openNamingNoFile() {
    QFETCH(QString, answer);
    CodeWindowFixture f;
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("folder")));
    const QString page = f.path(QStringLiteral("page.html"));
    writeBytes(page, "on disk\r\n");
    f.holdFile(page, QStringLiteral("on disk\r\n"), false);
    const WindowState before = WindowState::of(f);
    // The folder answer exists but is not a file; it must get the same message as a missing name.
    f.rec.fileAnswers = {answer.isEmpty() ? QString() : f.path(answer)};

    f.trigger(kOpenItem);

    QCOMPARE(describeMessages(f.rec), QStringList{kNotExisting});
    COMPARE_STATE(f, before);
    // Open gives up before any reading, so the wait cursor never appears.
    QCOMPARE(f.rec.waitCursorChanges, 0);
}

// The page is cut short and a hidden copy beside it holds the whole text. Open offers the copy:
// Yes restores it, No opens the short file, and Cancel opens nothing.
void TestHtmlFileCommands::openOffersAnInterruptedSavesCopy_data() {
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QString>("shown");   // the window's text afterwards
    QTest::addColumn<QByteArray>("file"); // the file's bytes afterwards
    QTest::addColumn<bool>("copyKept");
    QTest::newRow("Yes: the copy is put back and opened")
        << MsgAnswer::Yes << "<P>whole</P>" << QByteArray("<P>whole</P>\r\n") << false;
    QTest::newRow("No: the file is opened as it is, the copy kept")
        << MsgAnswer::No << "<P>to" << QByteArray("<P>to") << true;
    QTest::newRow("Cancel: nothing is opened")
        << MsgAnswer::Cancel << "" << QByteArray("<P>to") << true;
}

void TestHtmlFileCommands::openOffersAnInterruptedSavesCopy() {
    QFETCH(MsgAnswer, answer);
    QFETCH(QString, shown);
    QFETCH(QByteArray, file);
    QFETCH(bool, copyKept);
    CodeWindowFixture f;
    const QString page = f.path(QStringLiteral("page.html"));
    // The name joins a leading dot, the page's file name and ".pw-backup" in the same folder,
    // which is the pair Open must notice.
    const QString copy = f.path(QStringLiteral(".page.html.pw-backup"));
    writeBytes(page, "<P>to");
    writeBytes(copy, "<P>whole</P>\r\n");
    f.rec.fileAnswers = {page};
    f.rec.answers = {answer};

    f.trigger(kOpenItem);

    QCOMPARE(f.rec.messages.size(), 1);
    // The question names the copy by its full path, in native separators.
    QVERIFY(f.rec.messages.at(0).message.text.contains(QDir::toNativeSeparators(copy)));
    QCOMPARE(f.w.text(), shown);
    QCOMPARE(readBytes(page), file);
    QCOMPARE(QFileInfo::exists(copy), copyKept);
    // After Cancel the fixture's starting window has no current file, so the title stays Untitled.
    QCOMPARE(f.w.windowTitle(), answer == MsgAnswer::Cancel ? titleFor(QString()) : titleFor(page));
}

void TestHtmlFileCommands::failuresAreReported_data() {
    QTest::addColumn<QString>("scenario");
    QTest::newRow("Save As into a folder that does not exist") << "save as, no folder";
    QTest::newRow("Save As onto a folder") << "save as, folder";
    QTest::newRow("Save HTML, the name asked for is below a file") << "save, below a file";
    QTest::newRow("Open HTML of something that is not a regular file") << "open, fifo";
    QTest::newRow("Open HTML stopped by a failed save first") << "open, save first fails";
    QTest::newRow("Print HTML, the printer fails") << "print";
}

// Each scenario sets up a different failure, and all must end in the file error without changing
// the window or the folder.
void TestHtmlFileCommands::failuresAreReported() {
    QFETCH(QString, scenario);
    CodeWindowFixture f;
    const QString page = f.path(QStringLiteral("page.html"));
    writeBytes(page, "on disk\r\n");
    writeBytes(f.path(QStringLiteral("plain.txt")), "x");
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("folder")));
    // A modified text held under page.html, whose disk bytes every scenario must leave untouched.
    f.holdFile(page, QStringLiteral("edited"), true);
    QStringList expectedMessages{kFileError};
    // Text that the last message's detail must contain, naming the file or device that failed.
    QString reasonMentions;
    QString item = kSaveAsItem;

    if (scenario == QLatin1String("save as, no folder")) {
        f.rec.fileAnswers = {f.path(QStringLiteral("nowhere/x.html"))};
        reasonMentions = QStringLiteral("x.html");
    } else if (scenario == QLatin1String("save as, folder")) {
        f.rec.fileAnswers = {f.path(QStringLiteral("folder"))};
        reasonMentions = QStringLiteral("folder");
    } else if (scenario == QLatin1String("save, below a file")) {
        // No current name, so Save shows the dialog; the chosen path lies below a regular file and
        // cannot be created.
        f.holdFile(QString(), QStringLiteral("edited"), true);
        f.rec.fileAnswers = {f.path(QStringLiteral("plain.txt/x.html"))};
        reasonMentions = QStringLiteral("x.html");
        item = kSaveItem;
    } else if (scenario == QLatin1String("open, fifo")) {
        const QString fifo = f.path(QStringLiteral("fifo"));
        // A FIFO is not a regular file; Open must refuse it and report a file error.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Unmodified, so Open goes straight to its dialog without the save-first question.
        f.holdFile(page, QStringLiteral("on disk\r\n"), false);
        f.rec.fileAnswers = {fifo};
        reasonMentions = QStringLiteral("fifo");
        item = kOpenItem;
    } else if (scenario == QLatin1String("open, save first fails")) {
        // Saved into a folder that has since become a file.
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("was")));
        f.holdFile(f.path(QStringLiteral("was/x.html")), QStringLiteral("edited"), true);
        QVERIFY(QDir(f.dir.path()).rmdir(QStringLiteral("was")));
        writeBytes(f.path(QStringLiteral("was")), "x");
        // Yes to the save-first question starts the save that fails, so that question comes before
        // the file error.
        f.rec.answers = {MsgAnswer::Yes};
        expectedMessages.prepend(kSaveFirst);
        reasonMentions = QStringLiteral("x.html");
        item = kOpenItem;
    } else {
        f.rec.printerAnswers = {true};
        // The printer dialog is accepted, then the end of the document fails; the detail must
        // carry the printer's reason.
        f.rec.failEndDoc = true;
        reasonMentions = QStringLiteral("printer out of paper");
        item = kPrintItem;
    }
    // Taken after the scenario's holdFile calls, so it records the state the command starts from.
    const WindowState before = WindowState::of(f);
    const QStringList contents = folderContents(f.dir.path());

    f.trigger(item);

    QCOMPARE(describeMessages(f.rec), expectedMessages);
    const QString detail = f.rec.messages.last().message.detail;
    QVERIFY2(detail.contains(reasonMentions), qPrintable(detail));
    COMPARE_STATE(f, before);
    QCOMPARE(readBytes(page), QByteArray("on disk\r\n"));
    // A failed command leaves no new or missing entries, temporary files included.
    QCOMPARE(folderContents(f.dir.path()), contents);
    QVERIFY(noMessageUnderWaitCursor(f.rec));
    QVERIFY(!f.rec.waitCursor);
    QCOMPARE(f.rec.unscriptedMessages + f.rec.unscriptedDialogs, 0);
    // A failed save first stops Open HTML before its dialog.
    if (scenario == QLatin1String("open, save first fails"))
        QVERIFY(f.rec.dialogs.isEmpty());
}

// 100000 characters cannot fit under a 4096-byte limit, so the write fails part-way. The old
// content must survive the failure, and the partial bytes must not be left anywhere.
void TestHtmlFileCommands::failedSaveKeepsTheOldFile() {
    CodeWindowFixture f;
    const QString page = f.path(QStringLiteral("page.html"));
    writeBytes(page, "old content\r\n");
    f.holdFile(page, QString(100000, QLatin1Char('x')), true);
    const WindowState before = WindowState::of(f);
    {
        const FileSizeLimit limit(4096);
        f.trigger(kSaveItem);
    }
    QCOMPARE(describeMessages(f.rec), QStringList{kFileError});
    // The detail must not be empty: the error gives a reason beyond the message text.
    QVERIFY(!f.rec.messages.at(0).message.detail.isEmpty());
    QCOMPARE(readBytes(page), QByteArray("old content\r\n"));
    QCOMPARE(folderContents(f.dir.path()), QStringList{QStringLiteral("page.html")});
    COMPARE_STATE(f, before);
    QVERIFY(noMessageUnderWaitCursor(f.rec));
}

// The first Save As dialog has no default extension, so "page" is saved bare. The second has
// "html", so "other" becomes other.html.
void TestHtmlFileCommands::defaultExtensionAfterFirstDialog() {
    CodeWindowFixture f;
    f.w.setText(QStringLiteral("x"));
    f.rec.fileAnswers = {f.path(QStringLiteral("page")), f.path(QStringLiteral("other"))};

    f.trigger(kSaveAsItem);
    QCOMPARE(f.rec.dialogs.at(0).defaultExt, QString());
    QCOMPARE(f.w.windowTitle(), titleFor(f.path(QStringLiteral("page"))));

    f.trigger(kSaveAsItem);
    QCOMPARE(f.rec.dialogs.at(1).defaultExt, QStringLiteral("html"));
    QCOMPARE(f.w.windowTitle(), titleFor(f.path(QStringLiteral("other.html"))));
    // Sorted by name, so other.html comes first; the bare page file stays as it was.
    QCOMPARE(folderContents(f.dir.path()),
             (QStringList{QStringLiteral("other.html"), QStringLiteral("page")}));
}

// Marks which dialogs set the default extension afterwards: a shown Open or Save As dialog, even a
// cancelled one, does; a Save asking for a first name and the print dialog do not.
void TestHtmlFileCommands::defaultExtensionSetBy_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("set");
    QTest::newRow("Open dialog, cancelled") << "open" << true;
    QTest::newRow("Save As dialog, cancelled") << "save as" << true;
    QTest::newRow("Save dialog for a missing current file, cancelled") << "save, missing" << true;
    QTest::newRow("Close, Yes, Save dialog for a missing file, cancelled") << "close" << true;
    QTest::newRow("Save HTML asking for a first name") << "save, no name" << false;
    QTest::newRow("Print dialog") << "print" << false;
}

void TestHtmlFileCommands::defaultExtensionSetBy() {
    QFETCH(QString, scenario);
    QFETCH(bool, set);
    CodeWindowFixture f;
    // A modified text held under a missing file, so Save and Close both go through the Save
    // dialog. The single nullopt answer cancels that dialog.
    f.holdFile(f.path(QStringLiteral("gone.html")), QStringLiteral("x"), true);
    f.rec.fileAnswers = {std::nullopt};
    QString item = kSaveAsItem;
    if (scenario == QLatin1String("open")) {
        // Unmodified, so Open asks no save-first question and reaches its dialog.
        f.setModified(false);
        item = kOpenItem;
    } else if (scenario == QLatin1String("save, missing")) {
        item = kSaveItem;
    } else if (scenario == QLatin1String("close")) {
        f.rec.answers = {MsgAnswer::Yes};
        item = kCloseItem;
    } else if (scenario == QLatin1String("save, no name")) {
        // No name at all; the page answer lets this first save succeed, which still must not set
        // the extension.
        f.holdFile(QString(), QStringLiteral("x"), true);
        f.rec.fileAnswers = {f.path(QStringLiteral("page.html"))};
        item = kSaveItem;
    } else if (scenario == QLatin1String("print")) {
        f.rec.printerAnswers = {true};
        item = kPrintItem;
    }
    f.trigger(item);
    QCOMPARE(f.nextDialog().defaultExt, set ? QStringLiteral("html") : QString());
    // The dialog itself was shown before the extension was set.
    for (const auto& dialog : f.rec.dialogs)
        QCOMPARE(dialog.defaultExt, QString());
}

// Each row gives the command, the save-first answer, the resulting text and page bytes, the
// current file, the modified flag and whether page was saved.
void TestHtmlFileCommands::saveFirst_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("pageBytes");
    QTest::addColumn<QString>("current"); // in the folder, or ""
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("savedPage");
    const QByteArray untouched("on disk\r\n");
    const QByteArray rewritten("edited on disk\r\n");
    const QString edited = QStringLiteral("edited on disk");
    const QString other = QStringLiteral("other");
    // Yes saves page.html and keeps the text, and it is no longer modified.
    QTest::newRow("New, Yes: saved, text stays")
        << kNewItem << MsgAnswer::Yes << edited << rewritten << "page.html" << false << true;
    QTest::newRow("New, No: untitled and empty")
        << kNewItem << MsgAnswer::No << "" << untouched << "" << false << false;
    QTest::newRow("New, Cancel: nothing changes")
        << kNewItem << MsgAnswer::Cancel << edited << untouched << "page.html" << true << false;
    // Yes saves the edited page, then the dialog opens other.html, shown without its final CR LF.
    QTest::newRow("Open, Yes: saved, then opened")
        << kOpenItem << MsgAnswer::Yes << other << rewritten << "other.html" << false << true;
    QTest::newRow("Open, No: thrown away, then opened")
        << kOpenItem << MsgAnswer::No << other << untouched << "other.html" << false << false;
    // Cancel stops Open before its dialog, so the text stays edited and modified.
    QTest::newRow("Open, Cancel: stops before the dialog")
        << kOpenItem << MsgAnswer::Cancel << edited << untouched << "page.html" << true << false;
}

void TestHtmlFileCommands::saveFirst() {
    QFETCH(QString, item);
    QFETCH(MsgAnswer, answer);
    QFETCH(QString, text);
    QFETCH(QByteArray, pageBytes);
    QFETCH(QString, current);
    QFETCH(bool, modified);
    QFETCH(bool, savedPage);
    CodeWindowFixture f;
    const QString page = f.path(QStringLiteral("page.html"));
    const QString other = f.path(QStringLiteral("other.html"));
    writeBytes(page, "on disk\r\n");
    writeBytes(other, "other\r\n");
    // Opens page.html first, so it is the current file that Yes saves.
    f.rec.fileAnswers = {page};
    f.trigger(kOpenItem);
    // Typed at the start, where Open left the caret, giving "edited on disk".
    QTest::keyClicks(f.editor(), QStringLiteral("edited "));
    QVERIFY(f.modified());
    // Drops what the first Open recorded, so only the command under test is counted.
    f.rec.messages.clear();
    f.rec.dialogs.clear();
    f.rec.answers = {answer};
    f.rec.fileAnswers = {other};

    f.trigger(item);

    QStringList messages{kSaveFirst};
    if (savedPage)
        messages << saved(page);
    QCOMPARE(describeMessages(f.rec), messages);
    QCOMPARE(f.w.text(), text);
    QCOMPARE(readBytes(page), pageBytes);
    const QString currentPath = current.isEmpty() ? QString() : f.path(current);
    QCOMPARE(f.w.windowTitle(), titleFor(currentPath));
    QCOMPARE(f.modified(), modified);
    const bool opened = item == kOpenItem && answer != MsgAnswer::Cancel;
    QCOMPARE(f.rec.dialogs.size(), opened ? 1 : 0);
    if (opened) // "No" forgot the file, so the dialog starts from no name
        QCOMPARE(f.rec.dialogs.at(0).startName, answer == MsgAnswer::No ? QString() : page);
    QCOMPARE(f.rec.unscriptedMessages, 0);

    // After Yes to New HTML the text is no longer modified: a second New empties it.
    if (item == kNewItem && answer == MsgAnswer::Yes) {
        f.trigger(kNewItem);
        // The second New asks nothing, so only the two earlier messages remain, and the window is
        // emptied and untitled.
        QCOMPARE(f.rec.messages.size(), 2);
        COMPARE_STATE(f, (WindowState{QString(), false, titleFor(QString())}));
    }
}

// With an unmodified text, New asks nothing and empties the window. The file on disk stays as it
// was.
void TestHtmlFileCommands::newWhenNotModified() {
    CodeWindowFixture f;
    const QString page = f.path(QStringLiteral("page.html"));
    writeBytes(page, "on disk\r\n");
    f.holdFile(page, QStringLiteral("on disk\r\n"), false);
    f.trigger(kNewItem);
    COMPARE_STATE(f, (WindowState{QString(), false, titleFor(QString())}));
    QVERIFY(f.rec.messages.isEmpty());
    QCOMPARE(readBytes(page), QByteArray("on disk\r\n"));
}

// After No, New forgets page.html. The typed text then has no name, so Save asks for one instead
// of writing over page.
void TestHtmlFileCommands::untitledAfterNoForgetsTheFile() {
    CodeWindowFixture f;
    const QString page = f.path(QStringLiteral("page.html"));
    writeBytes(page, "on disk\r\n");
    f.holdFile(page, QStringLiteral("edited"), true);
    f.rec.answers = {MsgAnswer::No};
    f.trigger(kNewItem);
    QTest::keyClicks(f.editor(), QStringLiteral("new page"));

    // Saving now asks for a name instead of overwriting the earlier file.
    f.rec.fileAnswers = {std::nullopt};
    f.trigger(kSaveItem);
    QCOMPARE(f.rec.dialogs.size(), 1);
    QCOMPARE(f.rec.dialogs.at(0).startName, QString());
    QCOMPARE(readBytes(page), QByteArray("on disk\r\n"));
    QCOMPARE(f.w.windowTitle(), titleFor(QString()));
}

// Each row gives the text and the lines the print job must get, split at CR LF.
void TestHtmlFileCommands::print_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("two lines") << "<P>a</P>\r\n<P>b</P>" << QStringList{"<P>a</P>", "<P>b</P>"};
    // A final line end gives an empty last line, and an empty text still prints one empty line.
    QTest::newRow("ending with a line end") << "x\r\n" << QStringList{"x", ""};
    QTest::newRow("empty text") << "" << QStringList{""};
    // The TAB is passed to the job unchanged and is not expanded into spaces.
    QTest::newRow("TAB kept") << "\t<TITLE>" << QStringList{"\t<TITLE>"};
}

// Printing hands the job the lines at font size 10 and changes nothing else: the text stays
// modified, and no message or file dialog appears.
void TestHtmlFileCommands::print() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    CodeWindowFixture f;
    const QString page = f.path(QStringLiteral("page.html"));
    f.holdFile(page, text, true);
    const WindowState before = WindowState::of(f);
    f.rec.printerAnswers = {true};

    f.trigger(kPrintItem);

    QCOMPARE(f.rec.jobs.size(), 1);
    QCOMPARE(f.rec.jobs.at(0).fontSize, 10.0);
    QCOMPARE(f.rec.jobs.at(0).lines, lines);
    COMPARE_STATE(f, before);
    QVERIFY(f.rec.messages.isEmpty());
    QVERIFY(f.rec.dialogs.isEmpty());
}

// Every close path gets each answer to the exit question. Yes saves and closes, No closes without
// saving, and Cancel keeps the window.
void TestHtmlFileCommands::closing_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<MsgAnswer>>("answers");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saves");
    const QList<MsgAnswer> yes{MsgAnswer::Yes}, no{MsgAnswer::No}, cancel{MsgAnswer::Cancel};
    for (const char* how : {"close button", "Close item", "reject()", "done()", "accept()"}) {
        const QString name = QString::fromLatin1(how);
        QTest::newRow(qPrintable(name + ", Yes")) << name << yes << true << true << true;
        QTest::newRow(qPrintable(name + ", No")) << name << no << true << true << false;
        QTest::newRow(qPrintable(name + ", Cancel")) << name << cancel << true << false << false;
    }
    // The Close item asks even when the text is unmodified, so this row scripts a No that must be
    // used.
    QTest::newRow("Close item, unmodified text still asks")
        << "Close item" << no << false << true << false;
    // Escape in the editor neither asks nor closes, so no answer is scripted.
    QTest::newRow("Escape closes nothing")
        << "Escape" << QList<MsgAnswer>{} << true << false << false;
}

void TestHtmlFileCommands::closing() {
    QFETCH(QString, how);
    QFETCH(QList<MsgAnswer>, answers);
    QFETCH(bool, modified);
    QFETCH(bool, closes);
    QFETCH(bool, saves);
    CodeWindowFixture f;
    const QString page = f.path(QStringLiteral("page.html"));
    writeBytes(page, "on disk\r\n");
    f.holdFile(page, QStringLiteral("edited"), modified);
    const WindowState before = WindowState::of(f);
    // The window must be shown and active for isVisible to tell whether the close went through.
    QVERIFY(f.showActive());
    f.rec.answers = answers;

    if (how == QLatin1String("close button"))
        f.w.close();
    else if (how == QLatin1String("Close item"))
        f.trigger(kCloseItem);
    else if (how == QLatin1String("reject()"))
        f.w.reject();
    else if (how == QLatin1String("done()"))
        f.w.done(QDialog::Accepted);
    else if (how == QLatin1String("accept()"))
        f.w.accept();
    else
        QTest::keyClick(f.editor(), Qt::Key_Escape);

    QStringList messages;
    // Every row that scripts an answer expects exactly one exit question.
    if (!answers.isEmpty())
        messages << kExitQuestion;
    if (saves)
        messages << saved(page);
    QCOMPARE(describeMessages(f.rec), messages);
    QCOMPARE(f.w.isVisible(), !closes);
    QCOMPARE(readBytes(page), saves ? QByteArray("edited\r\n") : QByteArray("on disk\r\n"));
    if (closes) {
        // Closing discards the text, the file name and the title.
        COMPARE_STATE(f, (WindowState{QString(), false, titleFor(QString())}));
        // Closing also clears the default extension, so the next dialog has none.
        QCOMPARE(f.nextDialog().defaultExt, QString());
    } else {
        COMPARE_STATE(f, before);
    }
    QCOMPARE(f.rec.unscriptedMessages, 0);
}

// Close paths where Yes cannot save: the dialog cancelled for a text with no name or a missing
// file, a failed save, and one where the dialog's name succeeds.
void TestHtmlFileCommands::closeYesThatCannotSave_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("scenario");
    for (const char* how : {"close button", "Close item"}) {
        const QString name = QString::fromLatin1(how);
        QTest::newRow(qPrintable(name + ", no name, Save dialog cancelled"))
            << name << "no name, cancelled";
        QTest::newRow(qPrintable(name + ", missing file, Save dialog cancelled"))
            << name << "missing, cancelled";
        QTest::newRow(qPrintable(name + ", the save fails")) << name << "fails";
        QTest::newRow(qPrintable(name + ", missing file, Save dialog confirmed"))
            << name << "missing, confirmed";
    }
}

void TestHtmlFileCommands::closeYesThatCannotSave() {
    QFETCH(QString, how);
    QFETCH(QString, scenario);
    CodeWindowFixture f;
    writeBytes(f.path(QStringLiteral("plain.txt")), "x");
    const QString chosen = f.path(QStringLiteral("chosen.html"));
    QStringList messages{kExitQuestion};
    if (scenario == QLatin1String("no name, cancelled")) {
        f.holdFile(QString(), QStringLiteral("edited"), true);
        f.rec.fileAnswers = {std::nullopt};
    } else if (scenario == QLatin1String("missing, cancelled")) {
        f.holdFile(f.path(QStringLiteral("gone.html")), QStringLiteral("edited"), true);
        f.rec.fileAnswers = {std::nullopt};
    } else if (scenario == QLatin1String("fails")) {
        f.holdFile(QString(), QStringLiteral("edited"), true);
        // The path lies below a regular file, so the save fails and the file error follows the
        // question.
        f.rec.fileAnswers = {f.path(QStringLiteral("plain.txt/x.html"))};
        messages << kFileError;
    } else {
        f.holdFile(f.path(QStringLiteral("gone.html")), QStringLiteral("edited"), true);
        f.rec.fileAnswers = {chosen};
        messages << saved(chosen);
    }
    // Only a save that succeeded lets the window close.
    const bool closes = scenario == QLatin1String("missing, confirmed");
    const WindowState before = WindowState::of(f);
    QVERIFY(f.showActive());
    f.rec.answers = {MsgAnswer::Yes};

    if (how == QLatin1String("close button"))
        f.w.close();
    else
        f.trigger(kCloseItem);

    QCOMPARE(describeMessages(f.rec), messages);
    // Each scenario shows exactly one Save dialog, whatever its outcome.
    QCOMPARE(f.rec.dialogs.size(), 1);
    QCOMPARE(f.w.isVisible(), !closes);
    if (closes) {
        QCOMPARE(readBytes(chosen), QByteArray("edited\r\n"));
        QCOMPARE(f.w.text(), QString());
    } else {
        COMPARE_STATE(f, before);
        // No failed or cancelled save leaves a file; only plain.txt remains.
        QCOMPARE(folderContents(f.dir.path()), QStringList{QStringLiteral("plain.txt")});
    }
    QVERIFY(noMessageUnderWaitCursor(f.rec));
}

// Cancel at the close question must keep the modified flag. Two Cancel answers are scripted: one
// for Close and one for the New that follows.
void TestHtmlFileCommands::cancelledCloseKeepsModified() {
    CodeWindowFixture f;
    f.w.setText(QStringLiteral("precious"));
    QVERIFY(f.showActive());
    f.rec.answers = {MsgAnswer::Cancel, MsgAnswer::Cancel};
    f.trigger(kCloseItem);
    QVERIFY(f.w.isVisible());
    QVERIFY(f.modified());
    // So New HTML still asks before throwing the text away.
    f.trigger(kNewItem);
    QCOMPARE(describeMessages(f.rec), (QStringList{kExitQuestion, kSaveFirst}));
    QCOMPARE(f.w.text(), QStringLiteral("precious"));
}

void TestHtmlFileCommands::closeItemEndsShowModal() {
    CodeWindowFixture f;
    f.w.setText(QStringLiteral("<HTML>"));
    const QString page = f.path(QStringLiteral("page.html"));
    f.rec.answers = {MsgAnswer::Yes};
    f.rec.fileAnswers = {page};
    // Triggers Close once showModal's event loop is running, so the Close item must be what ends
    // that loop.
    whenIdle([&] { f.trigger(kCloseItem); });
    // After 10 seconds the base QDialog::done ends the loop, so a Close that fails cannot hang the
    // test. The qualified call skips any done() override in the window.
    QTimer::singleShot(10000, &f.w, [&] { f.w.QDialog::done(0); });
    f.w.showModal();
    QVERIFY(!f.w.isVisible());
    // Yes saved the text with its final CR LF before the window closed.
    QCOMPARE(readBytes(page), QByteArray("<HTML>\r\n"));
    QCOMPARE(describeMessages(f.rec), (QStringList{kExitQuestion, saved(page)}));
    QCOMPARE(f.w.text(), QString());
}

// Creates the application object and runs every private slot of the class. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestHtmlFileCommands)
#include "test_html_file_commands.moc"
