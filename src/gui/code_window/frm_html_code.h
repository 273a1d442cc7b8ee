#pragma once

#include "core/text/text_encoding.h"
#include "gui/platform/file_dialog.h"
#include "gui/platform/platform.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <optional>

class QAction;
class QKeySequence;
class QMenu;
class QMenuBar;
class QPlainTextEdit;

namespace pw {

// The HTML code window: the HTML text of one page, edited as plain text. It lives from one
// Create HTML until it is closed; closing discards its text, file name and title.
//
// The operations other windows use speak CR LF line ends; inside the editor CR LF, a lone CR
// and a lone LF are all line breaks.
class frmHTMLCode : public QDialog {
    Q_OBJECT
public:
    explicit frmHTMLCode(Platform& platform, QWidget* parent = nullptr);
    ~frmHTMLCode() override;

    // Whole text and selection, with CR LF line ends.
    QString text() const;
    void setText(const QString& text);
    QString selectedText() const;
    void replaceSelection(const QString& text);

    bool Modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // Shows the window modally; returns when it has been closed.
    void showModal();

    // The size of txtHTML for a window of the given outer size, both in twips; nothing when
    // the window is too small for the text box to follow it.
    static std::optional<QSize> textBoxSizeFor(QSize outerTwips);

    // Handlers.
    void Form_Load();
    void Form_Resize();
    // The discarding part of the closing, run once the closing prompt has let the window go.
    void Form_Unload();
    void txtHTML_Change();
    void mnuHTMLFileItem_Click(int index);
    void mnuEditItem_Click(int index);
    void mnuInsertItem_Click(int index);

    // Procedures of the File HTML menu. Those that may be refused return whether they
    // completed, so a cancelled dialog or a failed save stops the command that called them.
    bool SaveHTMLFile();
    bool SaveFirst();
    // Asks "Save HTML file before exiting?" and saves on request. Returns whether the window
    // may close; outside the close handling it also closes the window then.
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

public Q_SLOTS:
    // Every way of dismissing a dialog goes through the close handling and its prompt.
    void done(int result) override;
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool PrepareHTMLFile();
    void newHTML();
    void openHTML();
    void saveHTML();
    void saveAsHTML();
    void printHTML();
    // Prepares and writes the file; on failure the current file name returns to what it was
    // when the command started, so the window keeps naming the file it really holds.
    bool saveRestoringNameOnFailure(const QString& nameBefore);
    void showFileError(const QString& reason);
    void setTitleFor(const QString& fileName);
    void buildMenus();
    // Adds item number items.size() of an item array, named arrayName followed by its index.
    void addItem(QMenu* menu, QList<QAction*>& items, const QString& arrayName,
                 const QString& caption, const QKeySequence& shortcut,
                 void (frmHTMLCode::*handler)(int));

    Platform& platform_;
    bool modified_ = false;
    // How the current text's file is stored; a new text is UTF-8 with CR LF. Save and Save As
    // write in it.
    TextFormat format_;
    QWidget* clientArea_ = nullptr;
    // True while the close handling runs Finish, so Finish does not request a second closing.
    bool inCloseHandling_ = false;
    // True once Finish has let the window go, so the close handling does not ask again.
    bool closeConfirmed_ = false;
};

} // namespace pw
