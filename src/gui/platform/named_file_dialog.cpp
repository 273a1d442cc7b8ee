// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/file_dialog.h"
#include "gui/platform/qt_platform.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>

namespace pw {

std::optional<QString> QtFileDialogs::askFileName(QWidget* parent, FileDialogKind kind,
                                                  const QString& startName,
                                                  const QString& defaultExt, const QString& title) {
    NamedFileDialog dialog(parent, kind, startName, defaultExt);
    dialog.setWindowTitle(title);
    if (startName.isEmpty())
        dialog.setDirectory(startFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty())
        return std::nullopt;
    lastFolder_ = QFileInfo(dialog.chosen()).absolutePath();
    return dialog.chosen();
}

// Never the program's own folder (the working folder of a launcher): the user's files are not
// there.
QString QtFileDialogs::startFolder() const {
    if (!lastFolder_.isEmpty() && QFileInfo(lastFolder_).isDir())
        return lastFolder_;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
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
        QMessageBox::warning(this, QString(),
                             QFileDialog::tr("%1\nFile not found.\nPlease verify the "
                                             "correct file name was given.")
                                 .arg(info.fileName()));
        return;
    }
    if (kind_ == FileDialogKind::Save && asksBeforeReplacing(name, currentName_)) {
        const auto answer = QMessageBox::warning(
            this, QString(),
            QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    chosen_ = name;
    // QFileDialog::accept() would judge the name again by its own parsing.
    QDialog::accept();
}

} // namespace pw
