// The code window speaks CR LF to every other window and to its files, while its editor
// holds line breaks of its own. Whatever text comes in (a file read as UTF-8 or Windows-1252,
// an insert dialog's text), text() must give only CR LF line ends, and setting the text the
// window already holds must change nothing and raise no change.

#include "core/text/text_encoding.h"
#include "fuzz_check.h"
#include "gui/code_window/frm_html_code.h"
#include "quiet_platform.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace pw;

namespace {

bool onlyCrLf(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r') &&
            (i + 1 == text.size() || text[i + 1] != QLatin1Char('\n')))
            return false;
        if (text[i] == QLatin1Char('\n') && (i == 0 || text[i - 1] != QLatin1Char('\r')))
            return false;
    }
    return true;
}

frmHTMLCode& window() {
    static int argc = 1;
    static char name[] = "fuzz_code_window_crlf";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    static pw::fuzz::QuietPlatform platform;
    static frmHTMLCode code(platform.platform());
    return code;
}

} // namespace

// The libraries Qt loads for fonts and the desktop keep some memory for the process's life;
// the same list as the tests' tests/lsan.supp, since fuzz.sh runs with leak detection on.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libdbus\nleak:libglib\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    frmHTMLCode& code = window();
    // The first byte splits the input: text for the window, then text for the selection.
    const size_t split = size == 0 ? 0 : 1 + size_t(data[0]) % size;
    const QString whole =
        decodeText(QByteArray(reinterpret_cast<const char*>(data) + (size ? 1 : 0),
                              qsizetype(split > 0 ? split - 1 : 0)));
    const QString inserted = decodeText(
        QByteArray(reinterpret_cast<const char*>(data) + split, qsizetype(size - split)));

    code.setText(whole);
    const QString shown = code.text();
    PW_FUZZ_CHECK(onlyCrLf(shown));
    code.setModified(false);
    code.setText(shown);
    PW_FUZZ_CHECK(!code.Modified());
    PW_FUZZ_CHECK(code.text() == shown);

    // Select from a point in the text to its end, then replace that with the second part.
    QTextCursor cursor = code.txtHTML->textCursor();
    const int last = cursor.document()->characterCount() - 1;
    cursor.setPosition(int(size % size_t(last + 1)));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    code.txtHTML->setTextCursor(cursor);
    PW_FUZZ_CHECK(onlyCrLf(code.selectedText()));
    PW_FUZZ_CHECK(shown.endsWith(code.selectedText()));
    code.replaceSelection(inserted);
    const QString after = code.text();
    PW_FUZZ_CHECK(onlyCrLf(after));
    code.setModified(false);
    code.setText(after);
    PW_FUZZ_CHECK(!code.Modified());
    PW_FUZZ_CHECK(code.text() == after);
    return 0;
}
