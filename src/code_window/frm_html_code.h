#pragma once

#include "dialogs/insert_target.h"
#include "platform/file_dialog.h"
#include "platform/platform.h"

#include <QDialog>
#include <QList>

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;

namespace pw {

// The HTML code window: the HTML text of one page, edited as plain text. It lives from one
// Create HTML until it is closed; closing discards its text, file name and title.
//
// The operations other windows use speak CR LF line ends; inside the editor CR LF, a lone CR
// and a lone LF are all line breaks.
class frmHTMLCode : public QDialog, public InsertTarget {
    Q_OBJECT
public:
    explicit frmHTMLCode(Platform& platform, QWidget* parent = nullptr);
    ~frmHTMLCode() override;

    // Whole text and selection, with CR LF line ends.
    QString text() const;
    void setText(const QString& text);
    QString selectedText() const;
    void replaceSelection(const QString& text) override;

    bool Modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // Shows the window modally; returns when it has been closed.
    void showModal();

    // Handlers.
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void txtHTML_Change();
    void mnuHTMLFileItem_Click(int index);
    void mnuEditItem_Click(int index);
    void mnuInsertItem_Click(int index);

    // Procedures of the File HTML menu. Those that may be refused return whether they
    // completed, so a cancelled dialog or a failed save stops the command that called them.
    bool SaveHTMLFile();
    bool SaveFirst();
    bool Finish();

    QPlainTextEdit* txtHTML = nullptr;
    FileDialog dlgOpen;

    QMenuBar* menuBar = nullptr;
    QMenu* mnuHTMLFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuCode = nullptr;
    QList<QAction*> mnuHTMLFileItem;
    QList<QAction*> mnuEditItem;
    QList<QAction*> mnuInsertItem;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool PrepareHTMLFile();

    Platform& platform_;
    bool modified_ = false;
};

} // namespace pw
