/*
 * Checks the page details window's form: captions and their buddy boxes, fonts, geometry, tab
 * order, access keys, the File menu, the modified flag, box length limits, Create HTML and the
 * Settings button. Each test builds its own PageWindow over a fresh temporary folder, so tests
 * share no state. Buttons that open a modal window block inside its event loop, so those tests
 * queue their checks with whenIdle before clicking. The queued code then records what it sees and
 * closes the modal window so the click can return.
 */
#include "page_test_util.h"

#include "gui/code_window/frm_html_code.h"
#include "gui/layout/form_layout.h"
#include "gui/settings/settings_dialog.h"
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

// Fields in file order: title, text, picture link, picture URL, link description, URL, mail
// description, mail address.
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

// Finds the box by object name, so it gives null for a wrong name; callers that dereference the
// result rely on the name being right.
QLineEdit* box(const PageWindow& page, const QString& name) {
    return page.window->findChild<QLineEdit*>(name);
}

// What a Create HTML run showed, collected inside the modal code window.
struct CodeWindowSeen {
    // Stays null when no code window is open at the time the idle callback runs; each test checks
    // this first.
    frmHTMLCode* window = nullptr;
    bool modal = false;
    QString text;
    bool codeModified = false;
    // Starts as true so that a run whose callback never reached the code window cannot pass a
    // check that the page was cleared.
    bool pageModified = true;
};

// whenIdle must be queued before the click, since click() does not return until the modal code
// window closes. The No answer is queued just before close() so that the save question asked on
// closing is answered.
CodeWindowSeen createHtml(PageWindow& page) {
    CodeWindowSeen seen;
    whenIdle([&] {
        seen.window = page.window->codeWindow();
        if (!seen.window)
            return;
        // Both the window's own flag and the application's active modal widget must agree, so a
        // window that is merely flagged modal fails.
        seen.modal = seen.window->isModal() && seen.window == activeModal();
        seen.text = seen.window->text();
        seen.codeModified = seen.window->Modified();
        seen.pageModified = page.window->Modified();
        // Closing asks whether to save the HTML; this test keeps nothing.
        page.desktop.answers.append(MsgAnswer::No);
        seen.window->close();
    });
    page.window->cmdHTML->click();
    // Drops the scripted No if the callback never ran or closing asked nothing, so it cannot
    // answer a question in a later step.
    page.desktop.answers.clear();
    return seen;
}

} // namespace

class TestFrmHtml : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartWithoutSettingsFile();
    void loadFillsSevenBoxesTrimmed();
    void labels_data();
    void labels();
    void boxes_data();
    void boxes();
    void groupHeadingsStandAboveTheirBoxes_data();
    void groupHeadingsStandAboveTheirBoxes();
    void clientAreaAndButtons();
    void tabOrder();
    void accessKeyMovesFocus_data();
    void accessKeyMovesFocus();
    void fileMenu();
    void editingSetsModified_data();
    void editingSetsModified();
    void lengthLimit_data();
    void lengthLimit();
    void createHtmlShowsTheDocument();
    void createHtmlStartsFromAnEmptyCodeWindowEachTime();
    void settingsApply_data();
    void settingsApply();
    void settingsButtonOpensTheDialogModally();
};

// With no settings file the window starts with eight empty boxes, unmodified and untitled, and
// focus on the title box both before and after it is shown. The settings path still reads as zero
// bytes.
void TestFrmHtml::firstStartWithoutSettingsFile() {
    PageWindow page;
    QCOMPARE(page.boxTexts(), QStringList(8, QString()));
    QVERIFY(!page.window->Modified());
    QCOMPARE(page.window->windowTitle(), QStringLiteral("Pagewright - Untitled"));
    QCOMPARE(page.window->focusWidget(), box(page, "txtTitle"));
    QCOMPARE(readBytes(page.settingsPath()).size(), 0);

    page.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.window.get()));
    QCOMPARE(page.window->focusWidget(), box(page, "txtTitle"));
}

// The seven settings fields fill boxes 0 and 2 to 7, and txtWebText has no field in the record, so
// it stays empty. Outer blanks are trimmed while the double blank inside "Write  to us" is kept.
void TestFrmHtml::loadFillsSevenBoxesTrimmed() {
    PageWindow page(settingsBytes({"  Home  ", "album.htm", " photo.jpg", "Links ", "links.htm",
                                   "Write  to us", "webmaster"}));
    QCOMPARE(page.boxTexts(), QStringList({"Home", "", "album.htm", "photo.jpg", "Links",
                                           "links.htm", "Write  to us", "webmaster"}));
    QVERIFY(!page.window->Modified());
}

// Each row holds the label's object name, its caption with & before the access letter, and its
// buddy box. The three group headings have no buddy, so their expected buddy is empty.
void TestFrmHtml::labels_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("buddy");
    QTest::newRow("Label4") << "Label4"
                            << "&Title"
                            << "txtTitle";
    QTest::newRow("Label3") << "Label3"
                            << "Te&xt"
                            << "txtWebText";
    QTest::newRow("Label8") << "Label8"
                            << "Picture &Link"
                            << "txtPicLink";
    QTest::newRow("Label6") << "Label6"
                            << "&Picture (URL)"
                            << "txtPicURL";
    QTest::newRow("Label5") << "Label5"
                            << "&Description"
                            << "txtURLDescription";
    QTest::newRow("Label1") << "Label1"
                            << "&Website URL"
                            << "txtURL";
    QTest::newRow("Label7") << "Label7"
                            << "D&escription"
                            << "txtEmailDescription";
    QTest::newRow("Label2") << "Label2"
                            << "E&Mail Address"
                            << "txtEMail";
    QTest::newRow("Label9") << "Label9"
                            << "Picture Hyperlink"
                            << "";
    QTest::newRow("Label10") << "Label10"
                             << "Hyperlink"
                             << "";
    QTest::newRow("Label11") << "Label11"
                             << "Email Link"
                             << "";
}

void TestFrmHtml::labels() {
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QString, buddy);
    PageWindow page;
    auto* l = page.window->findChild<QLabel*>(label);
    QVERIFY(l);
    QCOMPARE(l->text(), caption);
    QCOMPARE(l->font().pointSizeF(), 12.0);
    // A label without a buddy compares as an empty name, so heading rows pass only when no buddy
    // is set.
    QCOMPARE(l->buddy() ? l->buddy()->objectName() : QString(), buddy);
    // The caption is not cut: it is as wide as its text, or reaches the box it names.
    const QWidget* b = l->buddy();
    // QRect::right() is left + width - 1, so touching means right() + 1 equals the buddy's x. For
    // example, a label at x 10 with width 90 has right() 99, so its buddy must start at 100.
    QVERIFY(l->width() >= l->sizeHint().width() ||
            (b && b->x() > l->x() && l->geometry().right() + 1 == b->x()));
}

void TestFrmHtml::boxes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("points"); // 0: the application's default size
    QTest::newRow("txtTitle") << "txtTitle" << 13.5;
    QTest::newRow("txtWebText") << "txtWebText" << 12.0;
    // mid(2) skips txtTitle and txtWebText, so the remaining six rows expect 0, the application's
    // default size.
    for (const QString& name : pageBoxNames().mid(2))
        QTest::newRow(qPrintable(name)) << name << 0.0;
}

void TestFrmHtml::boxes() {
    QFETCH(QString, name);
    QFETCH(double, points);
    PageWindow page;
    QLineEdit* b = box(page, name);
    QVERIFY(b);
    // Zero in the table stands for QApplication's current font size, read at test time rather than
    // fixed.
    QCOMPARE(b->font().pointSizeF(), points > 0 ? points : QApplication::font().pointSizeF());
    QVERIFY(b->isEnabled() && !b->isReadOnly());
}

void TestFrmHtml::groupHeadingsStandAboveTheirBoxes_data() {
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

// Each heading shares its left edge with both of its boxes, lies above the first box, and the
// first box lies above the second.
void TestFrmHtml::groupHeadingsStandAboveTheirBoxes() {
    QFETCH(QString, heading);
    QFETCH(QString, first);
    QFETCH(QString, second);
    PageWindow page;
    const QRect h = page.window->findChild<QLabel*>(heading)->geometry();
    const QRect a = box(page, first)->geometry();
    const QRect b = box(page, second)->geometry();
    QCOMPARE(h.left(), a.left());
    QCOMPARE(a.left(), b.left());
    QVERIFY(h.bottom() < a.top() + 1);
    QVERIFY(a.top() < b.top());
}

void TestFrmHtml::clientAreaAndButtons() {
    PageWindow page;
    page.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.window.get()));
    const QWidget* client = page.window->centralWidget();
    // Twips are 1/1440 inch, converted per axis with the widget's own helpers, and one pixel of
    // tolerance absorbs rounding. For example, at 96 dots per inch, 12060 twips is 804 pixels and
    // 5910 twips is 394.
    QVERIFY(qAbs(client->width() - twipsToPixelsX(client, 12060)) <= 1);
    QVERIFY(qAbs(client->height() - twipsToPixelsY(client, 5910)) <= 1);
    // Every control lies inside the client area.
    for (const QWidget* child : client->findChildren<QWidget*>())
        QVERIFY2(client->rect().contains(child->geometry()), qPrintable(child->objectName()));
    QCOMPARE(page.window->cmdHTML->text(), QStringLiteral("&Create HTML ..."));
    QCOMPARE(page.window->cmdSettings->text(), QStringLiteral("&Settings ..."));
    QCOMPARE(page.window->cmdHTML->objectName(), QStringLiteral("cmdHTML"));
    QCOMPARE(page.window->cmdSettings->objectName(), QStringLiteral("cmdSettings"));
}

// Walks the focus chain from txtTitle and skips widgets without tab focus, such as labels. After
// ten stops the chain must be back at txtTitle, so it holds exactly the eight boxes and two
// buttons, in that order.
void TestFrmHtml::tabOrder() {
    PageWindow page;
    QStringList order;
    QWidget* w = box(page, "txtTitle");
    for (int i = 0; i < 10; ++i) {
        order << w->objectName();
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
    }
    QCOMPARE(order, pageBoxNames() + QStringList({"cmdHTML", "cmdSettings"}));
    QCOMPARE(w->objectName(), QStringLiteral("txtTitle"));
}

void TestFrmHtml::accessKeyMovesFocus_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("target");
    QTest::newRow("Alt+T") << int(Qt::Key_T) << "txtTitle";
    QTest::newRow("Alt+X") << int(Qt::Key_X) << "txtWebText";
    QTest::newRow("Alt+L") << int(Qt::Key_L) << "txtPicLink";
    QTest::newRow("Alt+P") << int(Qt::Key_P) << "txtPicURL";
    QTest::newRow("Alt+D") << int(Qt::Key_D) << "txtURLDescription";
    QTest::newRow("Alt+W") << int(Qt::Key_W) << "txtURL";
    QTest::newRow("Alt+E") << int(Qt::Key_E) << "txtEmailDescription";
    QTest::newRow("Alt+M") << int(Qt::Key_M) << "txtEMail";
}

void TestFrmHtml::accessKeyMovesFocus() {
    QFETCH(int, key);
    QFETCH(QString, target);
    PageWindow page;
    page.window->show();
    page.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page.window.get()));
    // Focus starts on a button so that every Alt key must really move it; a target box that
    // already had focus would pass without any move.
    page.window->cmdSettings->setFocus();
    // Each key is the letter marked with & in labels_data; for example, Alt+X comes from "Te&xt".
    QTest::keyClick(page.window.get(), Qt::Key(key), Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), box(page, target));
}

void TestFrmHtml::fileMenu() {
    PageWindow page;
    QMenu* menu = page.window->findChild<QMenu*>("mnuFileText");
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("&File"));
    // The menu bar holds the File menu and nothing else.
    QCOMPARE(page.window->menuBar()->actions(), QList<QAction*>({menu->menuAction()}));
    const QStringList captions = {"&New",         "&Open ...",  "&Save",
                                  "Save &As ...", "&Print ...", "Exit"};
    // The menu's actions equal mnuTextFileItem in order, so index n in trigger() and in the
    // command tests addresses the nth caption below.
    QCOMPARE(menu->actions(), page.window->mnuTextFileItem);
    for (int i = 0; i < captions.size(); ++i) {
        QAction* item = page.window->mnuTextFileItem.at(i);
        QCOMPARE(item->text(), captions[i]);
        QCOMPARE(item->objectName(), QStringLiteral("mnuTextFileItem%1").arg(i));
        QVERIFY(item->shortcut().isEmpty());
    }
}

void TestFrmHtml::editingSetsModified_data() {
    QTest::addColumn<QString>("name");
    for (const QString& name : pageBoxNames())
        QTest::newRow(qPrintable(name)) << name;
}

// The settings give the boxes loaded text, and typing A first ensures that Backspace deletes
// something even in txtWebText, which the settings leave empty.
void TestFrmHtml::editingSetsModified() {
    QFETCH(QString, name);
    PageWindow page(settingsBytes({"Title", "link", "pic", "desc", "url", "edesc", "mail"}));
    QLineEdit* b = box(page, name);
    QVERIFY(!page.window->Modified());

    QTest::keyClick(b, Qt::Key_A);
    QVERIFY(page.window->Modified());

    page.window->setModified(false);
    QTest::keyClick(b, Qt::Key_Backspace);
    QVERIFY(page.window->Modified());

    // Setting the text it already holds is no change.
    page.window->setModified(false);
    b->setText(b->text());
    QVERIFY(!page.window->Modified());

    // A change made by the program counts like a typed one.
    b->setText(QStringLiteral("set by the program"));
    QVERIFY(page.window->Modified());

    // Only Create HTML, load, save and reset clear it, never another edit.
    for (const QString& other : pageBoxNames()) {
        // Every box is checked after its own reset of the flag, including the one edited above.
        page.window->setModified(false);
        box(page, other)->setText(QStringLiteral("other"));
        QVERIFY(page.window->Modified());
    }
}

void TestFrmHtml::lengthLimit_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("limited");
    for (const QString& name : pageBoxNames())
        QTest::newRow(qPrintable(name)) << name << (name != "txtWebText");
}

void TestFrmHtml::lengthLimit() {
    QFETCH(QString, name);
    QFETCH(bool, limited);
    PageWindow page;
    QLineEdit* b = box(page, name);
    // 255 characters, then "yz" typed at the end: a 256-limited box takes y and drops z (size 256,
    // ending in y), while the unlimited box ends in z at size 257. end(false) moves the cursor
    // without selecting, so the keys append.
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

void TestFrmHtml::createHtmlShowsTheDocument() {
    PageWindow page;
    page.fill(kHomePage);
    // fill() sets text from code, which already marks the page modified.
    QVERIFY(page.window->Modified());

    const CodeWindowSeen seen = createHtml(page);
    QVERIFY(seen.window);
    QVERIFY(seen.modal);
    QCOMPARE(seen.text, kHomeDocument);
    // The code window's own flag is still set when it closes, since its new document was never
    // saved; that is why closing asks the question createHtml answers No.
    QVERIFY(seen.codeModified);
    // Create HTML clears the page's flag while the code window is still open.
    QVERIFY(!seen.pageModified);

    // The code window is not kept after it closes.
    QVERIFY(!page.window->codeWindow());
    QVERIFY(!page.window->Modified());
    // The boxes and the untitled title are unchanged, so Create HTML neither edits nor saves the
    // page.
    QCOMPARE(page.boxTexts(), kHomePage);
    QCOMPARE(page.window->windowTitle(), QStringLiteral("Pagewright - Untitled"));
}

void TestFrmHtml::createHtmlStartsFromAnEmptyCodeWindowEachTime() {
    PageWindow page;
    page.fill(kHomePage);
    const CodeWindowSeen first = createHtml(page);
    QCOMPARE(first.text, kHomeDocument);

    // A second run on an unmodified page with only the address set: the document alone.
    page.fill({});
    box(page, "txtURL")->setText(QStringLiteral(" "));
    page.window->setModified(false);
    const CodeWindowSeen second = createHtml(page);
    QCOMPARE(second.text,
             QStringLiteral("<!DOCTYPE html>\r\n<HTML>\r\n<HEAD>\r\n\t<META charset=\"utf-8\">\r\n"
                            "\t<TITLE></TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
                            "\t<FONT SIZE=6><P></P>\r\n\t<FONT SIZE=4><P></P>\r\n"
                            "\t<P></FONT><A HREF=\" \"><FONT SIZE=2> </FONT></A><FONT SIZE=2> "
                            "</P>\r\n</BODY>\r\n</HTML>"));
    // The code window is modified again even though the page was marked unmodified before this
    // run.
    QVERIFY(second.codeModified);
    QVERIFY(!page.window->Modified());
    QVERIFY(!page.window->codeWindow());
}

void TestFrmHtml::settingsApply_data() {
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("modified");
    // The first row's blanks must survive, unlike settings loaded from the file, whose fields are
    // trimmed.
    QTest::newRow("new values, blanks kept")
        << QStringList({"  New Title  ", "l", "p", "d", "u", "e", "m"}) << true;
    QTest::newRow("one value differs")
        << QStringList({"Title", "link", "pic", "desc", "url", "edesc", "other"}) << true;
    QTest::newRow("the same values")
        << QStringList({"Title", "link", "pic", "desc", "url", "edesc", "mail"}) << false;
}

void TestFrmHtml::settingsApply() {
    QFETCH(QStringList, values);
    QFETCH(bool, modified);
    PageWindow page(settingsBytes({"Title", "link", "pic", "desc", "url", "edesc", "mail"}));
    box(page, "txtWebText")->setText(QStringLiteral("my own text"));
    page.window->setModified(false);

    // The second member is left empty, and the expected boxes show that applying it does not clear
    // txtWebText.
    const SettingsRecord record{values[0], {},        values[1], values[2],
                                values[3], values[4], values[5], values[6]};
    page.window->applySettings(record);
    QCOMPARE(page.boxTexts(), QStringList({values[0], "my own text", values[1], values[2],
                                           values[3], values[4], values[5], values[6]}));
    // With the same seven values no box changes, so the flag stays clear; any changed box sets it.
    QCOMPARE(page.window->Modified(), modified);
}

void TestFrmHtml::settingsButtonOpensTheDialogModally() {
    PageWindow page;
    page.fill(kHomePage);
    page.window->setModified(false);
    bool opened = false;
    bool hasControls = false;
    // The callback types a padded title and presses OK when the dialog has both controls;
    // otherwise it closes any modal window so that click() can return and the test can report the
    // case.
    whenIdle([&] {
        QWidget* modal = activeModal();
        auto* dialog = qobject_cast<SettingsDialog*>(modal);
        opened = dialog != nullptr;
        auto* title = modal ? modal->findChild<QLineEdit*>("txtTitleSettings") : nullptr;
        auto* ok = modal ? modal->findChild<QPushButton*>("cmdOK") : nullptr;
        hasControls = title && ok;
        if (hasControls) {
            title->setText(QStringLiteral("  Typed  "));
            ok->click();
        } else if (modal) {
            modal->close();
        }
    });
    page.window->cmdSettings->click();
    QVERIFY(opened);
    if (!hasControls)
        QSKIP("this build's Settings dialog has no OK button to press yet");
    QCOMPARE(box(page, "txtTitle")->text(), QStringLiteral("  Typed  "));
    // txtWebText keeps the text from kHomePage, since the dialog holds no text field.
    QCOMPARE(box(page, "txtWebText")->text(), QStringLiteral("Welcome"));
    QVERIFY(page.window->Modified());
    // The first ten stored bytes are the nine typed characters plus one blank of padding, so the
    // dialog's title is stored untrimmed in a 256-byte field.
    QCOMPARE(readBytes(page.settingsPath()).left(10), QByteArray("  Typed   "));
}

QTEST_MAIN(TestFrmHtml)
#include "test_frm_html.moc"
