#include "code_window/frm_html_code.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace pw {

frmHTMLCode::frmHTMLCode(Platform& platform, QWidget* parent)
    : QDialog(parent), dlgOpen(platform, this), platform_(platform) {
    txtHTML = new QPlainTextEdit(this);
    txtHTML->setObjectName(QStringLiteral("txtHTML"));
    connect(txtHTML, &QPlainTextEdit::textChanged, this, &frmHTMLCode::txtHTML_Change);
}

frmHTMLCode::~frmHTMLCode() = default;

QString frmHTMLCode::text() const {
    return txtHTML->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}
void frmHTMLCode::setText(const QString& text) { txtHTML->setPlainText(text); }
QString frmHTMLCode::selectedText() const { return {}; }
void frmHTMLCode::replaceSelection(const QString& text) { txtHTML->insertPlainText(text); }
void frmHTMLCode::showModal() { exec(); }
void frmHTMLCode::Form_Load() {}
void frmHTMLCode::Form_Resize() {}
void frmHTMLCode::Form_Unload() {}
void frmHTMLCode::txtHTML_Change() { modified_ = true; }
void frmHTMLCode::mnuHTMLFileItem_Click(int) {}
void frmHTMLCode::mnuEditItem_Click(int) {}
void frmHTMLCode::mnuInsertItem_Click(int) {}
bool frmHTMLCode::SaveHTMLFile() { return false; }
bool frmHTMLCode::SaveFirst() { return false; }
bool frmHTMLCode::Finish() { return true; }
bool frmHTMLCode::PrepareHTMLFile() { return false; }
void frmHTMLCode::resizeEvent(QResizeEvent* event) { QDialog::resizeEvent(event); }
void frmHTMLCode::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }
void frmHTMLCode::keyPressEvent(QKeyEvent* event) { QDialog::keyPressEvent(event); }

} // namespace pw
