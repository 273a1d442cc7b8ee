/*
 * Builds the page details window around the platform and the settings file path it is given. The
 * window's open dialog takes this window as its owner, and the title shows Untitled until a file
 * is named.
 */
#include "page_details/frm_html.h"

#include "code_window/frm_html_code.h"

#include <QCloseEvent>

namespace pw {

frmHTML::frmHTML(Platform& platform, QString settingsPath, QWidget* parent)
    : QMainWindow(parent), dlgOpen(platform, this), platform_(platform),
      settingsPath_(std::move(settingsPath)) {
    setWindowTitle(QStringLiteral("Pagewright - Untitled"));
}

frmHTML::~frmHTML() = default;

void frmHTML::Form_Load() {}
void frmHTML::cmdHTML_Click() {}
void frmHTML::cmdSettings_Click() {}
void frmHTML::mnuTextFileItem_Click(int) {}
bool frmHTML::SaveFile() { return false; }
bool frmHTML::NewFile() { return false; }
bool frmHTML::SaveFirst() { return false; }
bool frmHTML::FinishExit() { return true; }
bool frmHTML::PrepareFile() { return false; }
void frmHTML::closeEvent(QCloseEvent* event) { QMainWindow::closeEvent(event); }

} // namespace pw
