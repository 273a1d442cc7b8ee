// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the screenshots of the README's tour: the program's real windows on the real desktop,
// filled in the way a new user fills them, each saved as a PNG file.
//
// Usage: pagewright_screenshots [OUTPUT_FOLDER [POINTS]]   (default: docs/screenshots)
// POINTS sets the desktop's font size, to see the windows as a user of larger text does.
// scripts/screenshots.sh builds it and runs it under Xvfb.

#include "app/start.h"
#include "core/html/page_generator.h"
#include "gui/code_window/code_window.h"
#include "gui/dialogs/insert_dialog.h"
#include "gui/page_details/page_details_window.h"
#include "gui/platform/qt_platform.h"
#include "gui/settings/settings_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>

namespace {

// Types into the named box as a user would, so the windows react as they do to typing. A
// window that lacks the box is reported and left as it is: a picture of it is still useful.
void typeInto(QWidget* window, const char* box, const QString& text) {
    auto* edit = window->findChild<QLineEdit*>(QLatin1String(box));
    if (!edit) {
        std::fprintf(stderr, "note: %s has no box %s\n", window->metaObject()->className(), box);
        return;
    }
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

// What the named box holds, or what was meant to be typed when there is no such box.
QString textOf(QWidget* window, const char* box, const QString& typed) {
    auto* edit = window->findChild<QLineEdit*>(QLatin1String(box));
    return edit ? edit->text() : typed;
}

void focusOn(QWidget* window, const char* control) {
    if (auto* widget = window->findChild<QWidget*>(QLatin1String(control)))
        widget->setFocus();
}

void showReady(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window))
        std::fprintf(stderr, "note: %s was not exposed in time\n",
                     window->metaObject()->className());
    QTest::qWait(300); // lets layouts and the first paint settle
}

bool save(QWidget* window, const QString& path) {
    QTest::qWait(200);
    const QPixmap shot = window->grab();
    if (shot.isNull() || !shot.save(path, "PNG")) {
        std::fprintf(stderr, "error: could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s (%dx%d)\n", qPrintable(path), shot.width(), shot.height());
    return true;
}

// A dark desktop palette, as a user of a dark theme has it: the code window's colours are
// chosen from the palette the window is made with.
QPalette darkPalette() {
    QPalette dark;
    const QColor window(0x2b, 0x2b, 0x2b), base(0x1e, 0x1e, 0x1e), text(0xe6, 0xe6, 0xe6);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x6f, 0xb0));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    pw::setUpApplication();
    const QString out =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    if (argc > 2) {
        QFont font = QApplication::font();
        font.setPointSize(std::atoi(argv[2]));
        QApplication::setFont(font);
    }
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "error: cannot create %s\n", qPrintable(out));
        return 1;
    }

    // A new user has no settings yet; a folder of its own keeps the real ones out of it.
    QTemporaryDir settingsDir;
    if (!settingsDir.isValid()) {
        std::fprintf(stderr, "error: no temporary folder for the settings\n");
        return 1;
    }
    const QString settingsPath = settingsDir.filePath(QStringLiteral("settings.txt"));

    pw::QtPlatform desktop;
    pw::Platform& platform = desktop.platform();
    bool ok = true;

    pw::PageDetails page;
    page.title = QStringLiteral("Anna's Allotment");
    page.webText = QStringLiteral("Photos and notes from my vegetable garden, new every Sunday.");
    page.picLink = QStringLiteral("gallery.html");
    page.picURL = QStringLiteral("images/pumpkins.jpg");
    page.urlDescription = QStringLiteral("Our allotment society");
    page.url = QStringLiteral("https://allotments.example.org/");
    page.emailDescription = QStringLiteral("Write to me");
    page.email = QStringLiteral("anna@example.org");

    pw::PageDetailsWindow details(platform, settingsPath);
    showReady(&details);
    typeInto(&details, "txtTitle", page.title);
    typeInto(&details, "txtWebText", page.webText);
    typeInto(&details, "txtPicLink", page.picLink);
    typeInto(&details, "txtPicURL", page.picURL);
    typeInto(&details, "txtURLDescription", page.urlDescription);
    typeInto(&details, "txtURL", page.url);
    typeInto(&details, "txtEmailDescription", page.emailDescription);
    typeInto(&details, "txtEMail", page.email);
    focusOn(&details, "cmdHTML"); // about to press Create HTML
    ok = save(&details, out + QStringLiteral("/page-details.png")) && ok;

    // The page exactly as Create HTML writes it from what the window now holds.
    pw::PageDetails typed;
    typed.title = textOf(&details, "txtTitle", page.title);
    typed.webText = textOf(&details, "txtWebText", page.webText);
    typed.picLink = textOf(&details, "txtPicLink", page.picLink);
    typed.picURL = textOf(&details, "txtPicURL", page.picURL);
    typed.urlDescription = textOf(&details, "txtURLDescription", page.urlDescription);
    typed.url = textOf(&details, "txtURL", page.url);
    typed.emailDescription = textOf(&details, "txtEmailDescription", page.emailDescription);
    typed.email = textOf(&details, "txtEMail", page.email);
    pw::CodeWindow code(platform, &details);
    code.setText(pw::html::generatePage(typed));
    showReady(&code);
    ok = save(&code, out + QStringLiteral("/code-window.png")) && ok;
    {
        const QPalette light = QApplication::palette();
        QApplication::setPalette(darkPalette());
        pw::CodeWindow darkCode(platform, &details);
        darkCode.setText(pw::html::generatePage(typed));
        showReady(&darkCode);
        ok = save(&darkCode, out + QStringLiteral("/code-window-dark.png")) && ok;
        darkCode.hide();
        QApplication::setPalette(light);
    }

    pw::InsertDialog hyperlink(platform, pw::InsertDialog::Fragment::Hyperlink, &code);
    showReady(&hyperlink);
    typeInto(&hyperlink, "txtURLDescription", QStringLiteral("Last year's harvest"));
    typeInto(&hyperlink, "txtURL", QStringLiteral("harvest-2024.html"));
    ok = save(&hyperlink, out + QStringLiteral("/insert-hyperlink.png")) && ok;
    hyperlink.hide();

    pw::InsertDialog text(platform, pw::InsertDialog::Fragment::Text, &code);
    showReady(&text);
    typeInto(&text, "txtWebText", QStringLiteral("The beans came up in May."));
    ok = save(&text, out + QStringLiteral("/insert-text.png")) && ok;
    text.hide();

    pw::InsertDialog picture(platform, pw::InsertDialog::Fragment::Picture, &code);
    showReady(&picture);
    typeInto(&picture, "txtPicLink", QStringLiteral("beans-large.jpg"));
    typeInto(&picture, "txtPicURL", QStringLiteral("beans.jpg"));
    ok = save(&picture, out + QStringLiteral("/insert-picture.png")) && ok;
    picture.hide();

    pw::InsertDialog email(platform, pw::InsertDialog::Fragment::EMail, &code);
    showReady(&email);
    typeInto(&email, "txtEmailDescription", QStringLiteral("Ask about seeds"));
    typeInto(&email, "txtEMail", QStringLiteral("anna@example.org"));
    ok = save(&email, out + QStringLiteral("/insert-email.png")) && ok;
    email.hide();

    pw::SettingsDialog settings(platform, settingsPath, &details);
    showReady(&settings);
    typeInto(&settings, "txtTitleSettings", QStringLiteral("Anna's Allotment"));
    typeInto(&settings, "txtEmailDescription", QStringLiteral("Write to me"));
    typeInto(&settings, "txtEmailSettings", QStringLiteral("anna@example.org"));
    ok = save(&settings, out + QStringLiteral("/settings.png")) && ok;

    return ok ? 0 : 1;
}
