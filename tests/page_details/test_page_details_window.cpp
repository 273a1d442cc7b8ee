// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_test_util.h"

#include "gui/code_window/code_window.h"
#include "gui/layout/form_layout.h"
#include "gui/settings/settings_dialog.h"
#include "support/code_window_probe.h"
#include "support/form_invariants.h"
#include "support/test_util.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace pw;
using namespace pw::test;

namespace {

// Eight values in box order: title, page text, picture link, picture URL, link description, URL,
// e-mail description, e-mail address. kHomeDocument shows where each one lands.
const QStringList kHomePage = {"Home",  "Welcome",   "album.htm",   "photo.jpg",
                               "Links", "links.htm", "Write to us", "webmaster"};

// The document the page generator makes of kHomePage, written out in full.
const QString kHomeDocument = QStringLiteral(
    "<!DOCTYPE html>\r\n<HTML>\r\n<HEAD>\r\n\t<META charset=\"utf-8\">\r\n"
    "\t<TITLE>Home</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
    "\t<FONT SIZE=6><P>Home</P>\r\n"
    "\t<FONT SIZE=4><P>Welcome</P>\r\n"
    "\t<P><A HREF= \"album.htm\"><IMG SRC= \"photo.jpg\"WIDTH=200 HEIGHT=150></P>\r\n"
    "\t<P></FONT><A HREF=\"links.htm\"><FONT SIZE=2>Links</FONT></A><FONT SIZE=2> </P>\r\n"
    "\t<P></FONT><A HREF=\"mailto:webmaster\"><FONT SIZE=2>Write to us</FONT></A></P>\r\n"
    "</BODY>\r\n</HTML>");

// Finds a line edit by object name among the page window's descendants, or returns null when there
// is none.
QLineEdit* box(const PageWindow& page, const QString& name) {
    return page.window->findChild<QLineEdit*>(name);
}

QPushButton* button(const PageWindow& page, const char* name) {
    return page.window->findChild<QPushButton*>(QLatin1String(name));
}

// After createHtml returns, the tests expect this lookup to fail, so the closed code window must
// no longer be a child of the page.
CodeWindow* codeWindowOf(const PageWindow& page) {
    return page.window->findChild<CodeWindow*>(QStringLiteral("frmHTMLCode"));
}

// What a Create HTML run showed, collected inside the modal code window.
struct CodeWindowSeen {
    bool shown = false;
    bool codeModified = false;
    bool modal = false;
    QString text;
    // Starts true, so a run in which the code window never appears cannot pass the check that the
    // page is unmodified.
    bool pageModified = true;
};

// The click on cmdHTML does not return while the modal code window is open. The lambda given to
// whenIdle is expected to run inside that window's loop, record what it shows and close it, which
// lets the click return.
CodeWindowSeen createHtml(PageWindow& page) {
    CodeWindowSeen seen;
    whenIdle([&] {
        CodeWindow* window = codeWindowOf(page);
        seen.shown = window != nullptr;
        if (!window)
            return;
        seen.modal = window->isModal() && window == activeModal();
        seen.text = window->text();
        seen.codeModified = codeModified(*window);
        seen.pageModified = page.window->isModified();
        // Closing asks whether to save the HTML; this test keeps nothing.
        page.desktop.answers.append(MsgAnswer::No);
        window->close();
    });
    button(page, "cmdHTML")->click();
    // Drops the queued answer if no question was asked, so it cannot answer a prompt in a later
    // step.
    page.desktop.answers.clear();
    return seen;
}

} // namespace

class TestPageDetailsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartWithoutSettingsFile();
    void loadFillsSevenBoxesTrimmed();
    void controls_data();
    void controls();
    void formHasNoProblems();
    void groupHeadingsStandAboveTheirBoxes_data();
    void groupHeadingsStandAboveTheirBoxes();
    void tabOrder();
    void fileMenu();
    void editingSetsModified_data();
    void editingSetsModified();
    void lengthLimit_data();
    void lengthLimit();
    void createHtmlShowsTheDocument();
    void createHtmlStartsFromAnEmptyCodeWindowEachTime();
    void settingsDialog_data();
    void settingsDialog();
};

void TestPageDetailsWindow::firstStartWithoutSettingsFile() {
    PageWindow page;
    // The box texts, the unmodified flag, the Untitled title, the focus on the title box, the
    // empty settings file and the absence of any message together describe a first start.
    QCOMPARE(page.boxTexts(), QStringList(8, QString()));
    QVERIFY(!page.window->isModified());
    QCOMPARE(page.window->windowTitle(), QStringLiteral("Pagewright - Untitled"));
    QCOMPARE(page.window->focusWidget(), box(page, "txtTitle"));
    QCOMPARE(readBytes(page.settingsPath()).size(), 0);
    QVERIFY(page.desktop.messages.isEmpty());

    page.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.window.get()));
    // Focus is checked again after showing, because showing and activating a window can move the
    // focus.
    QCOMPARE(page.window->focusWidget(), box(page, "txtTitle"));
}

void TestPageDetailsWindow::loadFillsSevenBoxesTrimmed() {
    // The settings file holds seven values, not eight. The page text is not stored there, so the
    // second box stays empty. Outer blanks are trimmed on load, while the double blank inside
    // "Write  to us" is kept.
    PageWindow page(settingsBytes({"  Home  ", "album.htm", " photo.jpg", "Links ", "links.htm",
                                   "Write  to us", "webmaster"}));
    QCOMPARE(page.boxTexts(), QStringList({"Home", "", "album.htm", "photo.jpg", "Links",
                                           "links.htm", "Write  to us", "webmaster"}));
    QVERIFY(!page.window->isModified());
}

void TestPageDetailsWindow::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption"); // a box has none
    QTest::addColumn<double>("points");   // 0: the application's default size
    QTest::addColumn<int>("accessKey");   // with Alt; 0: none moves the focus
    QTest::addColumn<QString>("focused"); // where the access key puts the focus
    // Adds one row. Zero points means the application's default font, and the last two arguments
    // default to having no access key.
    const auto row = [](const char* name, const char* caption, double points, int key = 0,
                        const char* focused = "") {
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(caption) << points
                            << key << QString::fromUtf8(focused);
    };
    row("Label4", "&Title", 12, Qt::Key_T, "txtTitle");
    row("Label3", "Te&xt", 12, Qt::Key_X, "txtWebText");
    row("Label8", "Picture &Link", 12, Qt::Key_L, "txtPicLink");
    row("Label6", "&Picture (URL)", 12, Qt::Key_P, "txtPicURL");
    row("Label5", "&Description", 12, Qt::Key_D, "txtURLDescription");
    row("Label1", "&Website URL", 12, Qt::Key_W, "txtURL");
    row("Label7", "D&escription", 12, Qt::Key_E, "txtEmailDescription");
    row("Label2", "E&Mail Address", 12, Qt::Key_M, "txtEMail");
    row("Label9", "Picture Hyperlink", 12);
    row("Label10", "Hyperlink", 12);
    row("Label11", "Email Link", 12);
    row("cmdHTML", "&Create HTML ...", 0);
    row("cmdSettings", "&Settings ...", 0);
    row("txtTitle", "", 13.5);
    row("txtWebText", "", 12);
    for (const char* name : {"txtPicLink", "txtPicURL", "txtURLDescription", "txtURL",
                             "txtEmailDescription", "txtEMail"})
        row(name, "", 0);
}

void TestPageDetailsWindow::controls() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(double, points);
    QFETCH(int, accessKey);
    QFETCH(QString, focused);
    PageWindow page;
    QWidget* control = page.window->findChild<QWidget*>(name);
    QVERIFY(control);
    QVERIFY(control->isEnabled());
    QCOMPARE(control->property("text").toString(), caption);
    QCOMPARE(control->font().pointSizeF(), points > 0 ? points : QApplication::font().pointSizeF());
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        QVERIFY(!edit->isReadOnly());
    // Rows with no access key end here. The rest need a shown, active window so that the Alt key
    // reaches it.
    if (!accessKey)
        return;
    page.window->show();
    page.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page.window.get()));
    // The focus starts on a button, so a pass shows the Alt key really moved the focus to the box
    // that belongs to the label.
    button(page, "cmdSettings")->setFocus();
    QTest::keyClick(page.window.get(), Qt::Key(accessKey), Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), box(page, focused));
}

void TestPageDetailsWindow::formHasNoProblems() {
    PageWindow page;
    page.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.window.get()));
    const QWidget* client = page.window->centralWidget();
    // The client area must be 12060 by 5910 twips, within one pixel to allow for rounding.
    QVERIFY(qAbs(client->width() - twipsToPixelsX(client, 12060)) <= 1);
    QVERIFY(qAbs(client->height() - twipsToPixelsY(client, 5910)) <= 1);
    // Neighbours sharing their edge line (one pixel deep, as the table draws them) are allowed;
    // anything else is a fault.
    const QStringList problems = formProblems(page.window.get(), PageDetailsWindow::formTable());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestPageDetailsWindow::groupHeadingsStandAboveTheirBoxes_data() {
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("Picture Hyperlink") << "Label9"
                                       << "txtPicLink"
                                       << "txtPicURL";
    QTest::newRow("Hyperlink") << "Label10"
                               << "txtURLDescription"
                               << "txtURL";
    QTest::newRow("Email Link") << "Label11"
                                << "txtEmailDescription"
                                << "txtEMail";
}

void TestPageDetailsWindow::groupHeadingsStandAboveTheirBoxes() {
    QFETCH(QString, heading);
    QFETCH(QString, first);
    QFETCH(QString, second);
    PageWindow page;
    const QRect h = page.window->findChild<QLabel*>(heading)->geometry();
    const QRect a = box(page, first)->geometry();
    const QRect b = box(page, second)->geometry();
    QCOMPARE(h.left(), a.left());
    QCOMPARE(a.left(), b.left());
    // QRect::bottom is top + height - 1, so this lets the heading's bottom reach the box's top
    // line and no further: the one-pixel shared edge is allowed.
    QVERIFY(h.bottom() < a.top() + 1);
    QVERIFY(a.top() < b.top());
}

void TestPageDetailsWindow::tabOrder() {
    PageWindow page;
    QStringList order;
    QWidget* w = box(page, "txtTitle");
    // Ten steps along the focus chain, skipping widgets without tab focus, covering eight boxes
    // and two buttons. Ending back on txtTitle shows the chain closes with nothing else reachable
    // by Tab.
    for (int i = 0; i < 10; ++i) {
        order << w->objectName();
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
    }
    QCOMPARE(order, pageBoxNames() + QStringList({"cmdHTML", "cmdSettings"}));
    QCOMPARE(w->objectName(), QStringLiteral("txtTitle"));
}

void TestPageDetailsWindow::fileMenu() {
    PageWindow page;
    QMenu* menu = page.window->findChild<QMenu*>("mnuFileText");
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("&File"));
    // The menu bar holds the File menu alone. Its items are named by position from 0 and carry no
    // keyboard shortcuts.
    QCOMPARE(page.window->menuBar()->actions(), QList<QAction*>({menu->menuAction()}));
    const QStringList captions = {"&New",         "&Open ...",  "&Save",
                                  "Save &As ...", "&Print ...", "Exit"};
    const QList<QAction*> items = menu->actions();
    QCOMPARE(items.size(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        QCOMPARE(items[i]->text(), captions[i]);
        QCOMPARE(items[i]->objectName(), QStringLiteral("mnuTextFileItem%1").arg(i));
        QVERIFY(items[i]->shortcut().isEmpty());
    }
}

void TestPageDetailsWindow::editingSetsModified_data() {
    QTest::addColumn<QString>("name");
    for (const QString& name : pageBoxNames())
        QTest::newRow(qPrintable(name)) << name;
}

void TestPageDetailsWindow::editingSetsModified() {
    QFETCH(QString, name);
    // Seven stored values, so the page text starts empty while the other boxes have text for
    // Backspace to remove.
    PageWindow page(settingsBytes({"Title", "link", "pic", "desc", "url", "edesc", "mail"}));
    QLineEdit* b = box(page, name);
    QVERIFY(!page.window->isModified());

    QTest::keyClick(b, Qt::Key_A);
    QVERIFY(page.window->isModified());

    page.window->setModified(false);
    QTest::keyClick(b, Qt::Key_Backspace);
    QVERIFY(page.window->isModified());

    // Setting the text it already holds is no change.
    page.window->setModified(false);
    b->setText(b->text());
    QVERIFY(!page.window->isModified());

    // A change made by the program counts like a typed one.
    b->setText(QStringLiteral("set by the program"));
    QVERIFY(page.window->isModified());

    // Only Create HTML, load, save and reset clear it, never another edit.
    for (const QString& other : pageBoxNames()) {
        page.window->setModified(false);
        box(page, other)->setText(QStringLiteral("other"));
        QVERIFY(page.window->isModified());
    }
}

void TestPageDetailsWindow::lengthLimit_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("limited");
    for (const QString& name : pageBoxNames())
        QTest::newRow(qPrintable(name)) << name << (name != "txtWebText");
}

void TestPageDetailsWindow::lengthLimit() {
    QFETCH(QString, name);
    QFETCH(bool, limited);
    PageWindow page;
    QLineEdit* b = box(page, name);
    // For a limited box, 255 characters plus the typed "yz" stops at 256: "y" is taken and "z"
    // refused. The page text takes both, giving 257.
    b->setText(QString(255, QLatin1Char('x')));
    b->setFocus();
    b->end(false);
    QTest::keyClicks(b, QStringLiteral("yz"));
    QCOMPARE(b->text().size(), limited ? 256 : 257);
    QCOMPARE(b->text().right(1), limited ? QStringLiteral("y") : QStringLiteral("z"));

    // A longer text set by the program is cut to the limit; the page text keeps all of it,
    // beyond QLineEdit's own default of 32767 characters too.
    b->setText(QString(40000, QLatin1Char('w')));
    QCOMPARE(b->text().size(), limited ? 256 : 40000);
}

void TestPageDetailsWindow::createHtmlShowsTheDocument() {
    PageWindow page;
    page.fill(kHomePage);
    // Filling the boxes marks the page modified, which Create HTML must clear.
    QVERIFY(page.window->isModified());

    const CodeWindowSeen seen = createHtml(page);
    QVERIFY(seen.shown);
    QVERIFY(seen.modal);
    QCOMPARE(seen.text, kHomeDocument);
    QVERIFY(seen.codeModified);
    // pageModified is read while the code window is still open, so the flag must be cleared before
    // the window appears, not when it closes.
    QVERIFY(!seen.pageModified);

    QVERIFY(!codeWindowOf(page));
    QVERIFY(!page.window->isModified());
    QCOMPARE(page.boxTexts(), kHomePage);
    // Creating HTML saves no file, so the title still reads Untitled.
    QCOMPARE(page.window->windowTitle(), QStringLiteral("Pagewright - Untitled"));
}

void TestPageDetailsWindow::createHtmlStartsFromAnEmptyCodeWindowEachTime() {
    PageWindow page;
    page.fill(kHomePage);
    const CodeWindowSeen first = createHtml(page);
    QCOMPARE(first.text, kHomeDocument);

    // A second run on an unmodified page with only the address set: the document alone.
    page.fill({});
    // A single blank is enough to produce the link paragraph, since the address is not trimmed.
    // The expected text shows the address as the link text when the description is empty. The
    // picture and e-mail paragraphs are absent.
    box(page, "txtURL")->setText(QStringLiteral(" "));
    // Clearing the flag shows Create HTML runs on an unmodified page too. The expected text holds
    // nothing from the first run, so each code window starts empty.
    page.window->setModified(false);
    const CodeWindowSeen second = createHtml(page);
    QCOMPARE(second.text,
             QStringLiteral("<!DOCTYPE html>\r\n<HTML>\r\n<HEAD>\r\n\t<META charset=\"utf-8\">\r\n"
                            "\t<TITLE></TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
                            "\t<FONT SIZE=6><P></P>\r\n\t<FONT SIZE=4><P></P>\r\n"
                            "\t<P></FONT><A HREF=\" \"><FONT SIZE=2> </FONT></A><FONT SIZE=2> "
                            "</P>\r\n</BODY>\r\n</HTML>"));
    QVERIFY(!page.window->isModified());
    QVERIFY(!codeWindowOf(page));
}

void TestPageDetailsWindow::settingsDialog_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("modified");
    // The "same values" row presses OK without changing any box, so the page must stay unmodified.
    // The "cancelled" row types the same values as the first row but presses Cancel.
    QTest::newRow("new values, blanks kept")
        << QStringList({"  New Title  ", "l", "p", "d", "u", "e", "m"}) << true << true;
    QTest::newRow("one value differs")
        << QStringList({"Title", "link", "pic", "desc", "url", "edesc", "other"}) << true << true;
    QTest::newRow("the same values")
        << QStringList({"Title", "link", "pic", "desc", "url", "edesc", "mail"}) << true << false;
    QTest::newRow("cancelled") << QStringList({"  New Title  ", "l", "p", "d", "u", "e", "m"})
                               << false << false;
}

// The Settings button opens the Settings dialog modally; its OK puts the seven values, exactly
// as typed, into the page's boxes (the page text stays), and Cancel leaves the page alone.
void TestPageDetailsWindow::settingsDialog() {
    QFETCH(QStringList, typed);
    QFETCH(bool, ok);
    QFETCH(bool, modified);
    const QStringList stored = {"Title", "link", "pic", "desc", "url", "edesc", "mail"};
    PageWindow page(settingsBytes(stored));
    box(page, "txtWebText")->setText(QStringLiteral("my own text"));
    page.window->setModified(false);
    const QStringList before = page.boxTexts();

    bool opened = false;
    whenIdle([&] {
        QWidget* dialog = activeModal();
        opened = qobject_cast<SettingsDialog*>(dialog) != nullptr;
        if (!opened)
            return;
        // The dialog's boxes have their own names, in the same order as the seven stored values,
        // and typed[i] goes into names[i].
        const QStringList names = {"txtTitleSettings",      "txtPicLink",     "txtPicURLSettings",
                                   "txtWebsiteDescription", "txtURLSettings", "txtEmailDescription",
                                   "txtEmailSettings"};
        for (int i = 0; i < names.size(); ++i)
            dialog->findChild<QLineEdit*>(names[i])->setText(typed[i]);
        dialog->findChild<QPushButton*>(ok ? "cmdOK" : "cmdCancel")->click();
    });
    button(page, "cmdSettings")->click();
    QVERIFY(opened);

    // The page text is box 1 on the page and has no place in the dialog, so after OK "my own text"
    // sits between typed[0] and typed[1].
    const QStringList expected = ok ? QStringList({typed[0], "my own text", typed[1], typed[2],
                                                   typed[3], typed[4], typed[5], typed[6]})
                                    : before;
    QCOMPARE(page.boxTexts(), expected);
    QCOMPARE(page.window->isModified(), modified);
    // The settings file is written on OK with the values exactly as typed, blanks included. After
    // Cancel it keeps the stored bytes.
    QCOMPARE(readBytes(page.settingsPath()), settingsBytes(ok ? typed : stored));
}

// Creates a QApplication, which the widgets need, unlike the file test's application-less main.
QTEST_MAIN(TestPageDetailsWindow)
#include "test_page_details_window.moc"
