// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/layout/form.h"
#include "gui/layout/form_layout.h"
#include "support/form_invariants.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace pw;

class TestForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buildsTheTable_data();
    void buildsTheTable();
};

// Three rows: a caption with an access key gets the box as its buddy, and one without it is a
// heading and gets none. The third row also has the access key, but its caption is far wider than
// the 300 its label is given, so it is the only row that expects the window to come out wider than
// the table.
void TestForm::buildsTheTable_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("labelWidth");
    QTest::addColumn<bool>("hasBuddy");
    QTest::addColumn<bool>("stretches");
    QTest::newRow("access key, room to grow") << "&A caption" << 300 << true << false;
    QTest::newRow("no access key: a heading") << "Heading" << 900 << false << false;
    QTest::newRow("caption wider than the gap to its box")
        << "&An extremely long caption that meets its box long before it ends" << 300 << true
        << true;
}

void TestForm::buildsTheTable() {
    QFETCH(QString, caption);
    QFETCH(int, labelWidth);
    QFETCH(bool, hasBuddy);
    QFETCH(bool, stretches);
    const QByteArray captionBytes = caption.toUtf8();
    // captionBytes is declared first so the pointer from constData() stays valid while table is in
    // use; taking it from a temporary toUtf8() would leave it dangling once that statement ends.
    const FormTable table{
        "TestForm",
        {{ControlKind::Label, "lbl", captionBytes.constData(), 120, 120, labelWidth, 375, 12},
         {ControlKind::Box, "box", "Named box", 3000, 120, 3000, 375, 0},
         {ControlKind::Label, "heading", "Other", 120, 1000, 1200, 375, 12},
         {ControlKind::Label, "note", "Note", 3000, 1000, 1200, 375, 12},
         {ControlKind::Button, "ok", "&OK", 6500, 120, 1200, 500, 0}}};
    QWidget window;
    const Form form = Form::build(&window, table);
    // The window is fixed to the size the form works out for a 7800 by 1500 table area. The width
    // check below converts the same 7800 with twipsToPixelsX, so a row can only count as
    // stretching if the form grew past that width.
    window.setFixedSize(form.clientSize(&window, 7800, 1500));

    QCOMPARE(form.label("lbl")->buddy(), hasBuddy ? form.box("box") : nullptr);
    // "heading" gets no buddy in any row: its caption has no access key, and the control beside it
    // is another label.
    QCOMPARE(form.label("heading")->buddy(), nullptr);
    // Only the box and the button take focus, in table order; labels are left out.
    QCOMPARE(form.tabOrder(), (QList<QWidget*>{form.box("box"), form.button("ok")}));
    QCOMPARE(form.box("box")->accessibleName(), QStringLiteral("Named box"));
    // The rows' most common size goes on the window; the others keep their own.
    QCOMPARE(window.font().pointSizeF(), 12.0);
    QVERIFY(form.box("box")->font().pointSizeF() != 12.0);
    // A caption too long for the room before its box widens the whole form instead of being
    // cut; one that fits leaves the table's layout as it is.
    QCOMPARE(window.width() > twipsToPixelsX(&window, 7800), stretches);
    // formProblems checks the built window against the same table, and the problems are joined one
    // per line into the failure message.
    const QStringList problems = test::formProblems(&window, table);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestForm)
#include "test_form.moc"
