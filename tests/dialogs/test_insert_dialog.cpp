// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/insert_dialog.h"
#include "support/form_invariants.h"
#include "support/modal_run.h"
#include "support/recording_platform.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace pw;
using pw::test::focusName;
using pw::test::RecordingPlatform;
using pw::test::runModal;
using Fragment = InsertDialog::Fragment;

namespace {

// The four fragments in the order every row-building loop walks them. dialogName, boxNames and
// validFragment take the same values as int through their kind parameter.
const Fragment kFragments[] = {Fragment::Text, Fragment::Hyperlink, Fragment::Picture,
                               Fragment::EMail};

// Maps a kind to the dialog's object name by using it directly as an index into names. So kind
// must be int(Fragment::Text) … int(Fragment::EMail) and give 0..3 in this order; any other value
// reads outside the array.
const char* dialogName(int kind) {
    const char* names[] = {"frmText", "frmHyperlink", "frmPicturelink", "frmEMaillink"};
    return names[kind];
}

// The boxes of each dialog in tab order: the optional box before the required one.
QStringList boxNames(int kind) {
    // Any kind not matched by the first three cases, Fragment::EMail included, falls through to
    // the e-mail boxes after the switch.
    switch (Fragment(kind)) {
    case Fragment::Text:
        return {QStringLiteral("txtWebText")};
    case Fragment::Hyperlink:
        return {QStringLiteral("txtURLDescription"), QStringLiteral("txtURL")};
    case Fragment::Picture:
        return {QStringLiteral("txtPicLink"), QStringLiteral("txtPicURL")};
    case Fragment::EMail:
        break;
    }
    return {QStringLiteral("txtEmailDescription"), QStringLiteral("txtEMail")};
}

// Looks the box up by object name in the dialog, so the names in boxNames must match the dialog's
// own names.
QLineEdit* box(QWidget& dialog, const QString& name) {
    return test::control<QLineEdit>(dialog, name);
}

QPushButton* button(QWidget& dialog, const char* name) {
    return test::control<QPushButton>(dialog, QLatin1String(name));
}

// Types the values into the boxes in tab order.
void typeInto(QWidget& dialog, int kind, const QStringList& values) {
    // Stops at the shorter of the two lists. escapeClosesNothing passes one value, so only the
    // first box is typed into and a second box stays empty.
    const QStringList names = boxNames(kind);
    for (int i = 0; i < names.size() && i < values.size(); ++i)
        QTest::keyClicks(box(dialog, names[i]), values[i]);
}

// Values that every dialog accepts, and the fragment they give.
QStringList validValues(int kind) {
    // The first value goes to the optional box and the second to the required one. For the picture
    // dialog that makes "Home" the link and "index.htm" the picture address, which is why
    // validFragment's picture entry reads HREF "Home" and IMG SRC "index.htm".
    return Fragment(kind) == Fragment::Text
               ? QStringList{QStringLiteral("Hello")}
               : QStringList{QStringLiteral("Home"), QStringLiteral("index.htm")};
}

// The exact fragment ask() returns after validValues is typed, including the CR LF line end. The
// picture line has no space before WIDTH.
QString validFragment(int kind) {
    switch (Fragment(kind)) {
    case Fragment::Text:
        return QStringLiteral("<FONT SIZE=4><P>Hello</P>\r\n");
    case Fragment::Hyperlink:
        return QStringLiteral(
            "<P></FONT><A HREF=\"index.htm\"><FONT SIZE=2>Home</FONT></A><FONT SIZE=2> </P>\r\n");
    case Fragment::Picture:
        return QStringLiteral(
            "<P><A HREF= \"Home\"><IMG SRC= \"index.htm\"WIDTH=200 HEIGHT=150></P>\r\n");
    case Fragment::EMail:
        break;
    }
    return QStringLiteral(
        "<P></FONT><A HREF=\"mailto:index.htm\"><FONT SIZE=2>Home</FONT></A></P>\r\n");
}

// What ask() returned, in words a failed comparison can show.
QString returned(const std::optional<QString>& fragment) {
    // An empty optional and an empty fragment would otherwise look alike in a failure message, so
    // the empty optional is spelled out.
    return fragment ? *fragment : QStringLiteral("(nothing)");
}

// One row per fragment, named after its dialog, for tests that need nothing but the kind.
void addKindRows() {
    QTest::addColumn<int>("kind");
    for (const Fragment fragment : kFragments)
        QTest::newRow(dialogName(int(fragment))) << int(fragment);
}

} // namespace

// Each test builds its own InsertDialog on a fresh RecordingPlatform. Most drive it through
// runModal, so the typing and clicking happen while ask() is running. Shown messages are then read
// back from the platform's messages list.
class TestInsertDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void okReturnsFragmentOrReportsMissingValue_data();
    void okReturnsFragmentOrReportsMissingValue();
    void enterAndAltOActAsOk_data();
    void enterAndAltOActAsOk();
    void typingFromInitialFocus_data();
    void typingFromInitialFocus();
    void escapeClosesNothing_data();
    void escapeClosesNothing();
    void cancelReturnsNothing_data();
    void cancelReturnsNothing();
    void lengthLimits_data();
    void lengthLimits();
    void accessKeysMoveFocusToBox_data();
    void accessKeysMoveFocusToBox();
    void formHasNoProblems_data();
    void formHasNoProblems();
};

void TestInsertDialog::okReturnsFragmentOrReportsMissingValue_data() {
    // A row expects either a fragment or a message. An empty message column means no message is
    // expected and the fragment must come back; otherwise the fragment column is unused.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("typed"); // in tab order: optional, then required
    QTest::addColumn<QString>("fragment");  // returned when no message is expected
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");

    const QString none;
    const QString hyperlinkMissing = QStringLiteral("Must enter a Hyperlink.");
    const QString pictureMissing = QStringLiteral("Must enter a Picture URL.");
    const QString emailMissing = QStringLiteral("Must enter a email address.");

    // The text dialog has no required check: an empty box still gives an empty paragraph rather
    // than a message.
    QTest::newRow("text empty") << int(Fragment::Text) << QStringList{""}
                                << QStringLiteral("<FONT SIZE=4><P></P>\r\n") << none << none;
    QTest::newRow("text blanks") << int(Fragment::Text) << QStringList{"  "}
                                 << QStringLiteral("<FONT SIZE=4><P>  </P>\r\n") << none << none;
    QTest::newRow("text markup") << int(Fragment::Text) << QStringList{"a <B>\"b\"</B> & 'c'"}
                                 << QStringLiteral("<FONT SIZE=4><P>a <B>\"b\"</B> & 'c'</P>\r\n")
                                 << none << none;

    // Only the required box counts. With the address empty, a description alone still brings the
    // "Must enter" message.
    QTest::newRow("hyperlink nothing") << int(Fragment::Hyperlink) << QStringList{"", ""} << none
                                       << hyperlinkMissing << QStringLiteral("Hyperlink");
    QTest::newRow("hyperlink description only")
        << int(Fragment::Hyperlink) << QStringList{"My links", ""} << none << hyperlinkMissing
        << QStringLiteral("Hyperlink");
    // With no description, the address itself becomes the link text, so "links.htm" appears twice.
    QTest::newRow("hyperlink address only")
        << int(Fragment::Hyperlink) << QStringList{"", "links.htm"}
        << QStringLiteral("<P></FONT><A HREF=\"links.htm\"><FONT SIZE=2>links.htm</FONT></A>"
                          "<FONT SIZE=2> </P>\r\n")
        << none << none;
    QTest::newRow("hyperlink both")
        << int(Fragment::Hyperlink) << QStringList{"My links", "links.htm"}
        << QStringLiteral("<P></FONT><A HREF=\"links.htm\"><FONT SIZE=2>My links</FONT></A>"
                          "<FONT SIZE=2> </P>\r\n")
        << none << none;
    QTest::newRow("hyperlink blank description")
        << int(Fragment::Hyperlink) << QStringList{" ", "links.htm"}
        << QStringLiteral("<P></FONT><A HREF=\"links.htm\"><FONT SIZE=2> </FONT></A>"
                          "<FONT SIZE=2> </P>\r\n")
        << none << none;
    // Blanks count as a value; only an empty box brings the message. The two spaces are used
    // unchanged as both address and link text.
    QTest::newRow("hyperlink blank address")
        << int(Fragment::Hyperlink) << QStringList{"", "  "}
        << QStringLiteral("<P></FONT><A HREF=\"  \"><FONT SIZE=2>  </FONT></A>"
                          "<FONT SIZE=2> </P>\r\n")
        << none << none;
    // Quotes, ampersands and angle brackets are copied into the fragment exactly as typed, in both
    // the attribute and the link text.
    QTest::newRow("hyperlink markup")
        << int(Fragment::Hyperlink) << QStringList{"<I>Tom & \"Jerry\"</I>", "a.htm?x=\"1\"&y=<2>"}
        << QStringLiteral("<P></FONT><A HREF=\"a.htm?x=\"1\"&y=<2>\"><FONT SIZE=2>"
                          "<I>Tom & \"Jerry\"</I></FONT></A><FONT SIZE=2> </P>\r\n")
        << none << none;

    QTest::newRow("picture nothing") << int(Fragment::Picture) << QStringList{"", ""} << none
                                     << pictureMissing << QStringLiteral("Picture URL");
    QTest::newRow("picture link only") << int(Fragment::Picture) << QStringList{"album.htm", ""}
                                       << none << pictureMissing << QStringLiteral("Picture URL");
    // Without a link the picture is not wrapped in an A HREF, unlike "picture both".
    QTest::newRow("picture address only")
        << int(Fragment::Picture) << QStringList{"", "photo.jpg"}
        << QStringLiteral("<P><IMG SRC= \"photo.jpg\"WIDTH=200 HEIGHT=150></P>\r\n") << none
        << none;
    QTest::newRow("picture both")
        << int(Fragment::Picture) << QStringList{"album.htm", "photo.jpg"}
        << QStringLiteral(
               "<P><A HREF= \"album.htm\"><IMG SRC= \"photo.jpg\"WIDTH=200 HEIGHT=150></P>\r\n")
        << none << none;
    QTest::newRow("picture blank link")
        << int(Fragment::Picture) << QStringList{" ", "photo.jpg"}
        << QStringLiteral("<P><A HREF= \" \"><IMG SRC= \"photo.jpg\"WIDTH=200 HEIGHT=150></P>\r\n")
        << none << none;
    QTest::newRow("picture markup")
        << int(Fragment::Picture) << QStringList{"a.htm?p=1&q=\"2\"", "<img>.jpg"}
        << QStringLiteral("<P><A HREF= \"a.htm?p=1&q=\"2\"\"><IMG SRC= \"<img>.jpg\"WIDTH=200 "
                          "HEIGHT=150></P>\r\n")
        << none << none;

    QTest::newRow("email nothing") << int(Fragment::EMail) << QStringList{"", ""} << none
                                   << emailMissing << QStringLiteral("Email Address");
    QTest::newRow("email description only")
        << int(Fragment::EMail) << QStringList{"Write to us", ""} << none << emailMissing
        << QStringLiteral("Email Address");
    // As with the hyperlink, the address doubles as link text, prefixed by mailto: only in the
    // HREF.
    QTest::newRow("email address only")
        << int(Fragment::EMail) << QStringList{"", "webmaster"}
        << QStringLiteral(
               "<P></FONT><A HREF=\"mailto:webmaster\"><FONT SIZE=2>webmaster</FONT></A></P>\r\n")
        << none << none;
    QTest::newRow("email both")
        << int(Fragment::EMail) << QStringList{"Write to us", "me@example.org"}
        << QStringLiteral("<P></FONT><A HREF=\"mailto:me@example.org\"><FONT SIZE=2>Write to "
                          "us</FONT></A></P>\r\n")
        << none << none;
    QTest::newRow("email blank description")
        << int(Fragment::EMail) << QStringList{"   ", "webmaster"}
        << QStringLiteral(
               "<P></FONT><A HREF=\"mailto:webmaster\"><FONT SIZE=2>   </FONT></A></P>\r\n")
        << none << none;
    QTest::newRow("email markup")
        << int(Fragment::EMail) << QStringList{"<B>\"Us\" & co</B>", "a&b@<x>"}
        << QStringLiteral("<P></FONT><A HREF=\"mailto:a&b@<x>\"><FONT SIZE=2><B>\"Us\" & "
                          "co</B></FONT></A></P>\r\n")
        << none << none;
}

void TestInsertDialog::okReturnsFragmentOrReportsMissingValue() {
    QFETCH(int, kind);
    QFETCH(QStringList, typed);
    QFETCH(QString, fragment);
    QFETCH(QString, message);
    QFETCH(QString, title);

    RecordingPlatform desktop;
    InsertDialog dialog(desktop.platform(), Fragment(kind));
    // Filled in inside the modal run, because once runModal returns the dialog state after the
    // message can no longer be seen.
    bool openAfterMessage = false;
    QStringList shownAfterMessage;
    // The lambda runs while ask() is in progress. For a missing-value row it clicks OK twice:
    // first to bring up the message, then after completing the required box.
    const std::optional<QString> result = runModal(dialog, &InsertDialog::ask, [&] {
        typeInto(dialog, kind, typed);
        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        if (message.isEmpty())
            return;
        // Recorded before anything else is typed, to show the message left the dialog open with
        // the user's text in place.
        openAfterMessage = dialog.isVisible();
        for (const QString& name : boxNames(kind))
            shownAfterMessage << box(dialog, name)->text();
        // Once the missing value is supplied the same dialog builds its fragment.
        QTest::keyClicks(box(dialog, boxNames(kind).last()), QStringLiteral("x"));
        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
    });

    if (message.isEmpty()) {
        QCOMPARE(desktop.messages.size(), 0);
        QCOMPARE(returned(result), fragment);
        return;
    }
    // Exactly one message proves the second OK click, after "x" was typed, passed the check
    // without another prompt.
    QCOMPARE(desktop.messages.size(), 1);
    const Message& shown = desktop.messages.first().message;
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.title, title);
    QVERIFY(shown.buttons == MsgButtons::Ok);
    QVERIFY(shown.icon == MsgIcon::None);
    QVERIFY(openAfterMessage);
    // Compared against the typed list in tab order, so each box must have kept exactly what was
    // typed into it.
    QCOMPARE(shownAfterMessage, typed);
    QVERIFY(result.has_value());
}

void TestInsertDialog::enterAndAltOActAsOk_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    // Rows per dialog are Return and keypad Enter from each box, plus one Alt+O from the first
    // box. That gives 3 rows for the text dialog and 5 for each of the others.
    const int none = Qt::NoModifier;
    for (const Fragment fragment : kFragments) {
        const int kind = int(fragment);
        for (const QString& name : boxNames(kind)) {
            QTest::addRow("%s %s Return", dialogName(kind), qPrintable(name))
                << kind << name << int(Qt::Key_Return) << none;
            // Keypad Enter is sent with KeypadModifier, as a real keypad delivers it, so it is
            // tested apart from the main Return key.
            QTest::addRow("%s %s keypad Enter", dialogName(kind), qPrintable(name))
                << kind << name << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        }
        QTest::addRow("%s Alt+O", dialogName(kind))
            << kind << boxNames(kind).first() << int(Qt::Key_O) << int(Qt::AltModifier);
    }
}

void TestInsertDialog::enterAndAltOActAsOk() {
    QFETCH(int, kind);
    QFETCH(QString, boxName);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    RecordingPlatform desktop;
    InsertDialog dialog(desktop.platform(), Fragment(kind));
    const std::optional<QString> result = runModal(dialog, &InsertDialog::ask, [&] {
        // Valid values are typed first so the key press must end the dialog without any
        // missing-value message.
        typeInto(dialog, kind, validValues(kind));
        QLineEdit* edit = box(dialog, boxName);
        // Focus is set explicitly so the key goes to the box under test rather than wherever
        // typing left it.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // A button's access key clicks it after a short flash, so allow for that.
        QTRY_VERIFY(!dialog.isVisible());
    });

    QCOMPARE(returned(result), validFragment(kind));
    QCOMPARE(desktop.messages.size(), 0);
}

// Reuses the one-column kind rows, as escapeClosesNothing and formHasNoProblems also do.
void TestInsertDialog::typingFromInitialFocus_data() {
    addKindRows();
}

// As a user works it: the user types where the focus starts, tabs to the next box, types
// again and presses Enter.
void TestInsertDialog::typingFromInitialFocus() {
    QFETCH(int, kind);
    RecordingPlatform desktop;
    InsertDialog dialog(desktop.platform(), Fragment(kind));
    QString firstFocus;
    // Set through runModal's last parameter and checked afterwards. It must come back true.
    bool modal = false;
    const std::optional<QString> result = runModal(
        dialog, &InsertDialog::ask,
        [&] {
            // Read before anything is typed, so it shows where the dialog itself puts the focus.
            firstFocus = focusName();
            const QStringList values = validValues(kind);
            for (int i = 0; i < values.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::keyClicks(QApplication::focusWidget(), values[i]);
            }
            // Return goes to the focused box, which by then is the last one typed into.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        },
        &modal);

    QVERIFY(modal);
    QCOMPARE(firstFocus, boxNames(kind).first());
    QCOMPARE(returned(result), validFragment(kind));
}

void TestInsertDialog::escapeClosesNothing_data() {
    addKindRows();
}

void TestInsertDialog::escapeClosesNothing() {
    QFETCH(int, kind);
    RecordingPlatform desktop;
    InsertDialog dialog(desktop.platform(), Fragment(kind));
    QList<bool> openAfterEscape;
    QString textAfterEscape;
    const std::optional<QString> result = runModal(dialog, &InsertDialog::ask, [&] {
        // Only the first box gets "typed"; it is read back at the end to show Escape cleared
        // nothing.
        typeInto(dialog, kind, {QStringLiteral("typed")});
        // Escape in every box and on both buttons.
        QList<QWidget*> targets;
        for (const QString& name : boxNames(kind))
            targets << box(dialog, name);
        // Both buttons are included, so Escape is tried from every focusable control, not only
        // from the boxes.
        targets << button(dialog, "cmdOK") << button(dialog, "cmdCancel");
        for (QWidget* widget : targets) {
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_Escape);
            // One entry per target. The comparison below expects boxNames(kind).size() + 2
            // entries, all true.
            openAfterEscape << dialog.isVisible();
        }
        textAfterEscape = box(dialog, boxNames(kind).first())->text();
    });

    // For the hyperlink dialog that is four trues: two boxes and two buttons.
    QCOMPARE(openAfterEscape, QList<bool>(boxNames(kind).size() + 2, true));
    QCOMPARE(textAfterEscape, QStringLiteral("typed"));
    QVERIFY(!result);
    QCOMPARE(desktop.messages.size(), 0);
}

void TestInsertDialog::cancelReturnsNothing_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("how");
    for (const Fragment fragment : kFragments) {
        // Each dialog is cancelled three ways: clicking Cancel, its access key, and closing the
        // window. That gives 12 rows.
        for (const char* how : {"button", "Alt+C", "window close"})
            QTest::addRow("%s %s", dialogName(int(fragment)), how)
                << int(fragment) << QString::fromLatin1(how);
    }
}

void TestInsertDialog::cancelReturnsNothing() {
    QFETCH(int, kind);
    QFETCH(QString, how);
    RecordingPlatform desktop;
    InsertDialog dialog(desktop.platform(), Fragment(kind));
    const std::optional<QString> result = runModal(dialog, &InsertDialog::ask, [&] {
        typeInto(dialog, kind, validValues(kind));
        // Valid values are typed first, so an empty result can only come from the cancel and not
        // from a missing value.
        if (how == QLatin1String("button"))
            QTest::mouseClick(button(dialog, "cmdCancel"), Qt::LeftButton);
        else if (how == QLatin1String("Alt+C"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        else
            QVERIFY(dialog.close());
        // QTRY_VERIFY polls for the hide, since the access key clicks Cancel only after a short
        // delay.
        QTRY_VERIFY(!dialog.isVisible());
    });
    QVERIFY(!result);
    QCOMPARE(desktop.messages.size(), 0);

    // The next opening keeps nothing of the cancelled one.
    InsertDialog next(desktop.platform(), Fragment(kind));
    // A new dialog of the same kind must open with every box empty after the cancelled one was
    // filled.
    for (const QString& name : boxNames(kind))
        QCOMPARE(box(next, name)->text(), QString());
}

// Every box except the text dialog's single box is expected to hold at most 256 characters.
void TestInsertDialog::lengthLimits_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<bool>("limited");
    for (const Fragment fragment : kFragments) {
        for (const QString& name : boxNames(int(fragment)))
            QTest::addRow("%s", qPrintable(name))
                << int(fragment) << name << (fragment != Fragment::Text);
    }
}

// Types without running the dialog modally; the boxes exist as soon as the dialog is built.
void TestInsertDialog::lengthLimits() {
    QFETCH(int, kind);
    QFETCH(QString, boxName);
    QFETCH(bool, limited);
    RecordingPlatform desktop;
    InsertDialog dialog(desktop.platform(), Fragment(kind));
    QLineEdit* edit = box(dialog, boxName);

    // 257 characters: 255 'a', then 'y' and 'z'. A limited box keeps the first 256, ending in 'y';
    // the text box keeps all 257.
    const QString typed = QString(255, QLatin1Char('a')) + QStringLiteral("yz");
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), limited ? typed.left(256) : typed);

    // A longer text put in by other means is cut the same way; the text box of the Insert
    // Text dialog takes more than QLineEdit's usual 32767 characters.
    const QString pasted(40000, QLatin1Char('b'));
    // setText goes through the same length limit, so 40000 characters become 256 in a limited box.
    // The text box keeps all 40000, beyond the 32767 a default QLineEdit takes.
    edit->setText(pasted);
    QCOMPARE(edit->text().size(), limited ? 256 : 40000);
}

void TestInsertDialog::accessKeysMoveFocusToBox_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("boxName");
    // Each row is named after the label caption, where the letter after & is the access key
    // pressed with Alt.
    const auto row = [](const char* name, Fragment fragment, Qt::Key key, const char* box) {
        QTest::newRow(name) << int(fragment) << int(key) << QString::fromLatin1(box);
    };
    row("Te&xt", Fragment::Text, Qt::Key_X, "txtWebText");
    row("&Description", Fragment::Hyperlink, Qt::Key_D, "txtURLDescription");
    row("&Website URL", Fragment::Hyperlink, Qt::Key_W, "txtURL");
    row("Picture &Link", Fragment::Picture, Qt::Key_L, "txtPicLink");
    row("&Picture (URL)", Fragment::Picture, Qt::Key_P, "txtPicURL");
    row("D&escription", Fragment::EMail, Qt::Key_E, "txtEmailDescription");
    row("E&Mail Address", Fragment::EMail, Qt::Key_M, "txtEMail");
}

void TestInsertDialog::accessKeysMoveFocusToBox() {
    QFETCH(int, kind);
    QFETCH(int, key);
    QFETCH(QString, boxName);
    RecordingPlatform desktop;
    InsertDialog dialog(desktop.platform(), Fragment(kind));
    QString focused;
    bool open = false;
    const std::optional<QString> result = runModal(dialog, &InsertDialog::ask, [&] {
        // Focus starts on Cancel, so any move to a box can only come from the access key.
        QPushButton* cancel = button(dialog, "cmdCancel");
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key(key), Qt::AltModifier);
        // Read inside the modal run while the dialog is still open, together with whether the key
        // left it open.
        focused = focusName();
        open = dialog.isVisible();
    });
    QCOMPARE(focused, boxName);
    QVERIFY(open);
    // The access key only moves focus, so the dialog stays open and ask() gives nothing.
    QVERIFY(!result);
}

void TestInsertDialog::formHasNoProblems_data() {
    addKindRows();
}

void TestInsertDialog::formHasNoProblems() {
    QFETCH(int, kind);
    RecordingPlatform desktop;
    InsertDialog dialog(desktop.platform(), Fragment(kind));
    // Shown without ask(), since only the layout is checked and no input is needed.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The object name must match dialogName, the kind names also used for these dialogs in the
    // desktop tests.
    QCOMPARE(dialog.objectName(), QString::fromLatin1(dialogName(kind)));
    // Checks the shown dialog against the form table InsertDialog gives for this fragment. Every
    // problem found is joined into the failure message.
    const QStringList problems =
        test::formProblems(&dialog, InsertDialog::formTable(Fragment(kind)));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestInsertDialog)
#include "test_insert_dialog.moc"
