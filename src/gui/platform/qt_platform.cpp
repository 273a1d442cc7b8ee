#include "gui/platform/qt_platform.h"

#include "core/io/file_io.h"
#include "gui/platform/file_dialog.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>

#if defined(PW_HAVE_XCB) && QT_CONFIG(xcb)
#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>
#define PW_ASK_X11_OWNER 1
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {

namespace {

// The print font is fixed-width, so tab stops every eight columns keep HTML indented.
QString expandTabs(const QString& line) {
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c == QLatin1Char('\t'))
            out += QString(8 - out.size() % 8, QLatin1Char(' '));
        else
            out += c;
    }
    return out;
}

// Paper does not scroll: a line wider than the page continues on the next printed line
// instead of running off the edge.
QStringList wrapToWidth(const QString& line, const QFontMetricsF& metrics, qreal width) {
    const qreal charWidth = metrics.horizontalAdvance(QLatin1Char('M'));
    const qsizetype estimate = charWidth > 0 ? qMax<qsizetype>(1, qsizetype(width / charWidth)) : 1;
    QStringList rows;
    QStringView rest(line);
    for (;;) {
        qsizetype n = qMin(estimate, rest.size());
        // Characters wider than the fixed pitch (from a fallback font) shorten the row.
        while (n > 1 && metrics.horizontalAdvance(rest.left(n).toString()) > width)
            --n;
        if (n == rest.size()) {
            rows << rest.toString();
            return rows;
        }
        if (n > 1 && rest.at(n - 1).isHighSurrogate())
            --n;
        rows << rest.left(n).toString();
        rest = rest.mid(n);
    }
}

QString printFailure(const QString& path, const QString& reason) {
    return QObject::tr("Could not print to \u201C%1\u201D: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool isCompletePdf(const QByteArray& pdf) {
    if (!pdf.startsWith("%PDF-") || !pdf.trimmed().endsWith("%%EOF"))
        return false;
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0)
        return false;
    const QList<QByteArray> tail = pdf.mid(startxref).split('\n');
    bool ok = false;
    const qsizetype table = tail.size() > 1 ? tail[1].trimmed().toLongLong(&ok) : -1;
    if (!ok || table <= 0 || table >= startxref || !pdf.mid(table).startsWith("xref"))
        return false;
    const QList<QByteArray> rows = pdf.mid(table, startxref - table).split('\n');
    qsizetype object = -1;
    qsizetype remaining = 0;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QList<QByteArray> parts = rows[r].simplified().split(' ');
        if (remaining == 0) {
            if (parts.size() != 2)
                break; // the trailer follows the table
            object = parts[0].toLongLong();
            remaining = parts[1].toLongLong();
            continue;
        }
        if (parts.size() != 3)
            return false;
        if (parts[2] == "n") {
            const qsizetype at = parts[0].toLongLong();
            if (!pdf.mid(at).startsWith(QByteArray(QByteArray::number(object) + " 0 obj")))
                return false;
        }
        ++object;
        --remaining;
    }
    return remaining == 0 && object > 0;
}

namespace {

// A PDF is printed into a temporary file beside the chosen one and put in its place only once
// it is complete and on disk, so a failed print neither reports success nor leaves a
// truncated file, nor destroys an earlier file of that name.
class PdfReplacement {
public:
    // Resolves the chosen file (through a symbolic link) and makes the temporary file.
    bool begin(const QString& chosen, QString* error) {
        const QFileInfo info(chosen);
        target_ = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
        struct stat existing {};
        const bool exists = ::stat(QFile::encodeName(target_).constData(), &existing) == 0;
        if (exists && S_ISDIR(existing.st_mode))
            return failed(QObject::tr("it is a folder"), error);
        if (exists && !S_ISREG(existing.st_mode))
            return failed(QObject::tr("it is not a regular file"), error);
        const QString folder = QFileInfo(target_).absolutePath();
        static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            QString name = QStringLiteral(".pw");
            for (int i = 0; i < 6; ++i)
                name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(36)]);
            const QString path = folder + QLatin1Char('/') + name;
            const int fd = ::open(QFile::encodeName(path).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                // A file the user may write in a folder he may not: printed into in place,
                // as before, and still checked afterwards.
                if (errno == EACCES && exists &&
                    ::access(QFile::encodeName(target_).constData(), W_OK) == 0) {
                    temporary_ = target_;
                    inPlace_ = true;
                    return true;
                }
                return failed(systemReason(errno), error);
            }
            if (exists) // the new file keeps the old one's permission bits
                ::fchmod(fd, existing.st_mode & 07777);
            ::close(fd);
            temporary_ = path;
            return true;
        }
        return failed(QObject::tr("no temporary file could be made"), error);
    }

    const QString& temporary() const { return temporary_; }

    // Checks the finished PDF, forces it to disk and puts it in place.
    bool commit(QString* error) {
        const Result<QByteArray> written = readFileSafely(temporary_);
        if (!written)
            return failed(written.errorText(), error);
        if (!isCompletePdf(*written))
            return failed(QObject::tr("the PDF file was not written completely"), error);
        const QByteArray temporary = QFile::encodeName(temporary_);
        const int fd = ::open(temporary.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fdatasync(fd) != 0) {
            const int why = errno;
            if (fd >= 0)
                ::close(fd);
            return failed(systemReason(why), error);
        }
        ::close(fd);
        if (inPlace_) {
            temporary_.clear();
            return true;
        }
        if (::rename(temporary.constData(), QFile::encodeName(target_).constData()) != 0)
            return failed(systemReason(errno), error);
        temporary_.clear();
        const int folder = ::open(QFile::encodeName(QFileInfo(target_).absolutePath()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        return true;
    }

    ~PdfReplacement() {
        if (!temporary_.isEmpty() && !inPlace_)
            ::unlink(QFile::encodeName(temporary_).constData());
    }

private:
    bool failed(const QString& reason, QString* error) const {
        if (error)
            *error = printFailure(target_, reason);
        return false;
    }

    QString target_;
    QString temporary_;
    bool inPlace_ = false;
};

} // namespace

MsgAnswer QtMessageBoxes::ask(QWidget* parent, const Message& message) {
    QMessageBox box(parent);
    box.setWindowTitle(message.title);
    // Messages carry file names and HTML; neither may be taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(message.text);
    if (!message.detail.isEmpty()) {
        box.setInformativeText(message.detail);
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    switch (message.icon) {
    case MsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    if (message.buttons == MsgButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (message.buttons == MsgButtons::YesCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    default:
        return message.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    }
}

std::optional<QString> QtFileDialogs::askFileName(QWidget* parent, FileDialogKind kind,
                                                  const QString& startName,
                                                  const QString& defaultExt) {
    NamedFileDialog dialog(parent, kind, startName, defaultExt);
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty())
        return std::nullopt;
    return dialog.chosen();
}

NamedFileDialog::NamedFileDialog(QWidget* parent, FileDialogKind kind, QString currentName,
                                 QString defaultExt)
    : QFileDialog(parent), kind_(kind), currentName_(std::move(currentName)),
      defaultExt_(std::move(defaultExt)) {
    setWindowTitle(QString());
    // The desktop's own dialog would decide names by its own rules, out of this program's
    // reach; Qt's dialog is the same everywhere.
    setOption(QFileDialog::DontUseNativeDialog, true);
    // Existence is judged in accept(), after the extension rule: Qt's own check (and its
    // Open button) would judge the name as typed. Qt's overwrite question is replaced by the
    // program's, which knows the window's current file and the final name.
    setFileMode(QFileDialog::AnyFile);
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setAcceptMode(kind == FileDialogKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!currentName_.isEmpty())
        selectFile(currentName_);
}

void NamedFileDialog::enterFolder(const QString& folder) {
    setDirectory(folder);
    if (auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nameBox->clear();
}

void NamedFileDialog::accept() {
    // The name box holds what the user typed, or the name of the file picked in the list.
    // It is taken as one name: QFileDialog would split a name with quotes into several and
    // might then settle on another file that happens to match one of the pieces.
    const auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QString typed = nameBox ? nameBox->text() : QString();
    if (typed.isEmpty())
        return;
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        typed = QDir::homePath() + typed.mid(1);
    const QString path = QDir::cleanPath(directory().absoluteFilePath(typed));
    if (QFileInfo(path).isDir()) {
        enterFolder(path);
        return;
    }

    const QString name = finalFileName(path, defaultExt_);
    const QFileInfo info(name);
    if (info.isDir()) {
        enterFolder(name);
        return;
    }
    if (kind_ == FileDialogKind::Open && !info.exists()) {
        QMessageBox::warning(this, windowTitle(),
                             QFileDialog::tr("%1\nFile not found.\nPlease verify the "
                                             "correct file name was given.")
                                 .arg(info.fileName()));
        return;
    }
    if (kind_ == FileDialogKind::Save && asksBeforeReplacing(name, currentName_)) {
        const auto answer = QMessageBox::warning(
            this, windowTitle(),
            QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    chosen_ = name;
    // QFileDialog::accept() would judge the name again by its own parsing.
    QDialog::accept();
}

QtPrinter::QtPrinter() = default;

QPrinter& QtPrinter::qprinter() {
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}
QtPrinter::~QtPrinter() = default;

bool QtPrinter::choose(QWidget* parent) {
    QPrintDialog dialog(&qprinter(), parent);
    return dialog.exec() == QDialog::Accepted;
}

void QtPrinter::setFontSize(double points) {
    fontSize_ = points;
}

void QtPrinter::print(const QString& text) {
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        lines_.append({fontSize_, line});
}

bool QtPrinter::endDoc(QString* error) {
    const QList<Line> lines = std::exchange(lines_, {});
    // Nothing printed since the last end: there is no job to send.
    if (lines.isEmpty())
        return true;
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    QPrinter& printer = qprinter();
    // The PDF engine reports success even when its writes failed; only the file tells.
    std::optional<PdfReplacement> pdf;
    const QString chosenFile = printer.outputFileName();
    if (printer.outputFormat() == QPrinter::PdfFormat && !chosenFile.isEmpty()) {
        pdf.emplace();
        QString reason;
        if (!pdf->begin(chosenFile, &reason))
            return fail(reason);
        printer.setOutputFileName(pdf->temporary());
    }
    struct RestoreName {
        QPrinter& printer;
        const QString& name;
        bool active;
        ~RestoreName() {
            if (active)
                printer.setOutputFileName(name);
        }
    } restoreName{printer, chosenFile, pdf.has_value()};

    QPainter painter;
    if (!painter.begin(&printer))
        return fail(QObject::tr("The printer could not be started."));
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    std::optional<QFontMetricsF> metrics;
    double metricsPoints = -1;
    qreal y = 0;
    for (const Line& line : lines) {
        if (!metrics || line.points != metricsPoints) {
            QFont font = fixed;
            font.setPointSizeF(line.points);
            painter.setFont(font);
            metrics.emplace(font, &printer);
            metricsPoints = line.points;
        }
        const qreal lineHeight = metrics->lineSpacing();
        for (const QString& row : wrapToWidth(expandTabs(line.text), *metrics, page.width())) {
            if (y + lineHeight > page.height() && y > 0) {
                if (!printer.newPage()) {
                    painter.end();
                    return fail(QObject::tr("The printer could not start a new page."));
                }
                y = 0;
            }
            painter.drawText(QPointF(0, y + metrics->ascent()), row);
            y += lineHeight;
        }
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return fail(QObject::tr("The printed document could not be finished."));
    if (pdf) {
        QString reason;
        if (!pdf->commit(&reason))
            return fail(reason);
    }
    return true;
}

void QtClipboard::clear() {
    QGuiApplication::clipboard()->clear();
}

void QtClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

namespace {

#ifdef PW_ASK_X11_OWNER

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Catches the owner's answer among the events Qt reads from the X server.
class SelectionAnswer final : public QAbstractNativeEventFilter {
public:
    SelectionAnswer(xcb_window_t requestor, QEventLoop& loop)
        : requestor_(requestor), loop_(loop) {}
    bool answered = false;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
            return false;
        const auto* notify = static_cast<const xcb_selection_notify_event_t*>(message);
        if (notify->requestor != requestor_)
            return false;
        answered = true;
        loop_.quit();
        return true;
    }

private:
    xcb_window_t requestor_;
    QEventLoop& loop_;
};

#endif

// Whether whoever holds the clipboard answers within the wait. Qt asks the owner of the X11
// clipboard with a wait of 5 s per request and three requests for one text, all the while
// painting nothing, so an owner that hangs would freeze the window for 15 s; here it is asked
// once, for the formats it offers, while the window goes on painting (user input waits).
// Elsewhere (Wayland, offscreen) Qt's own clipboard has no such wait.
bool clipboardOwnerAnswers(int waitMs) {
#ifdef PW_ASK_X11_OWNER
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return true;
    const xcb_atom_t clipboard = atomNamed(connection, "CLIPBOARD");
    const xcb_atom_t targets = atomNamed(connection, "TARGETS");
    const xcb_atom_t property = atomNamed(connection, "PAGEWRIGHT_CLIPBOARD_PROBE");
    if (clipboard == XCB_ATOM_NONE || targets == XCB_ATOM_NONE || property == XCB_ATOM_NONE)
        return true;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, clipboard), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    if (!owned)
        return true; // nobody to wait for: Qt finds the clipboard empty at once

    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return true;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    QEventLoop loop;
    SelectionAnswer answer(window, loop);
    QCoreApplication::instance()->installNativeEventFilter(&answer);
    xcb_convert_selection(connection, window, clipboard, targets, property, XCB_CURRENT_TIME);
    xcb_flush(connection);
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::instance()->removeNativeEventFilter(&answer);
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    return answer.answered;
#else
    Q_UNUSED(waitMs);
    return true;
#endif
}

} // namespace

std::optional<QString> QtClipboard::text() {
    // About a second: longer than any owner that works takes, short enough not to be a hang.
    constexpr int kOwnerWaitMs = 1000;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard() && !clipboardOwnerAnswers(kOwnerWaitMs))
        return std::nullopt;
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

void QtDesktop::setWaitCursor(bool busy) {
    if (busy) {
        ++depth_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (depth_ > 0) {
        --depth_;
        QApplication::restoreOverrideCursor();
    }
}

QString QtDesktop::programFolder() {
    return QCoreApplication::applicationDirPath();
}

void QtDesktop::endProgram() {
    // Hiding sends no close event, so no window's close handling runs; exit() then leaves
    // the main loop and every modal loop nested in it.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        window->hide();
    QCoreApplication::exit(0);
}

QtPlatform::QtPlatform() : platform_{messages_, fileDialogs_, printer_, clipboard_, desktop_} {}

} // namespace pw
