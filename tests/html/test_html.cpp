// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/fragments.h"
#include "core/html/page_generator.h"

#include <QTest>

using namespace pw::html;
using pw::PageDetails;

Q_DECLARE_METATYPE(PageDetails)

namespace {

// Joins lines with CR LF, the last one without.
QString lines(const QStringList& list) {
    return list.join(QStringLiteral("\r\n"));
}

// The first seven lines of every generated page, each ended by CR LF and with the META and TITLE
// lines indented by one TAB. QString::arg puts the title in at %1, so an empty title leaves an
// empty TITLE element rather than dropping the line.
const QString kHead =
    QStringLiteral("<!DOCTYPE html>\r\n<HTML>\r\n<HEAD>\r\n\t<META charset=\"utf-8\">"
                   "\r\n\t<TITLE>%1</TITLE>\r\n</HEAD>\r\n<BODY>\r\n");

// A page record with every field filled and each field holding a different word, so the expected
// output shows which field lands where. Both the addresses (picURL, url, email) and their
// descriptions are set, so all three optional body elements appear.
PageDetails homePage() {
    PageDetails d;
    d.title = QStringLiteral("Home");
    d.webText = QStringLiteral("Welcome");
    d.picURL = QStringLiteral("photo.jpg");
    d.picLink = QStringLiteral("album.htm");
    d.url = QStringLiteral("links.htm");
    d.urlDescription = QStringLiteral("Links");
    d.email = QStringLiteral("webmaster");
    d.emailDescription = QStringLiteral("Write to us");
    return d;
}

} // namespace

// Checks each HTML fragment builder on its own and then generatePage as a whole, always against
// expected text spelled out character for character, CR LF and TABs included.
class TestHtml : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fragments_data();
    void fragments();
    void workedExamples_data();
    void workedExamples();
    void allEmptyDocumentHasElevenLines();
    void optionalElementsNeedTheirAddress_data();
    void optionalElementsNeedTheirAddress();
    void lineEndsAndTabs();
};

// Each row pairs what a fragment function returns with the literal it must equal. The literals
// copy the spacing exactly, such as the space after "HREF=" and "SRC=" in picture markup and no
// space before WIDTH, so any change to spacing in the builders fails here.
void TestHtml::fragments_data() {
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty text") << textParagraph(QString())
                                << QStringLiteral("<FONT SIZE=4><P></P>\r\n");
    QTest::newRow("empty title heading")
        << titleHeading(QString()) << QStringLiteral("<FONT SIZE=6><P></P>\r\n");
    // linkText with an empty description returns the address itself, so the visible link text
    // becomes "links.htm".
    QTest::newRow("hyperlink, address as link text")
        << hyperlink(QStringLiteral("links.htm"), linkText(QStringLiteral("links.htm"), QString()))
        << QStringLiteral("<P></FONT><A HREF=\"links.htm\"><FONT SIZE=2>links.htm</FONT></A><FONT "
                          "SIZE=2> </P>\r\n");
    QTest::newRow("email, bare address as link text")
        << emailLink(QStringLiteral("webmaster"), linkText(QStringLiteral("webmaster"), QString()))
        << QStringLiteral(
               "<P></FONT><A HREF=\"mailto:webmaster\"><FONT SIZE=2>webmaster</FONT></A></P>\r\n");
    QTest::newRow("picture link")
        << pictureLink(QStringLiteral("a.htm"), QStringLiteral("p.jpg"))
        << QStringLiteral("<P><A HREF= \"a.htm\"><IMG SRC= \"p.jpg\"WIDTH=200 HEIGHT=150></P>\r\n");
    QTest::newRow("picture") << picture(QStringLiteral("p.jpg"))
                             << QStringLiteral(
                                    "<P><IMG SRC= \"p.jpg\"WIDTH=200 HEIGHT=150></P>\r\n");
    QTest::newRow("line break") << lineBreak() << QStringLiteral("</br>\r\n");
    QTest::newRow("markup and quotes copied unchanged")
        << textParagraph(QStringLiteral("a \"q\" <b> & c"))
        << QStringLiteral("<FONT SIZE=4><P>a \"q\" <b> & c</P>\r\n");
    // A single space is not treated as empty. linkText keeps it as the description instead of
    // falling back to the address, so the link text is one blank.
    QTest::newRow("blank description is a description")
        << hyperlink(QStringLiteral("x"), linkText(QStringLiteral("x"), QStringLiteral(" ")))
        << QStringLiteral(
               "<P></FONT><A HREF=\"x\"><FONT SIZE=2> </FONT></A><FONT SIZE=2> </P>\r\n");
    // With no link address, pictureOrPictureLink must give exactly what picture() gives. The row
    // compares it against picture() itself rather than against a literal.
    QTest::newRow("picture without link")
        << pictureOrPictureLink(QString(), QStringLiteral("p.jpg"))
        << picture(QStringLiteral("p.jpg"));
    // A link address without a picture produces an empty string, not an anchor with nothing in it.
    QTest::newRow("link without picture")
        << pictureOrPictureLink(QStringLiteral("a.htm"), QString()) << QString();
    QTest::newRow("head with empty title") << head(QString()) << kHead.arg(QString());
    // The tail has no CR LF after "</HTML>", which is why the pages tested below end without a
    // line end.
    QTest::newRow("tail") << tail() << QStringLiteral("</BODY>\r\n</HTML>");
}

void TestHtml::fragments() {
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// start is the part shared by all three rows: the head, then the title heading and the text
// paragraph. Inside generatePage these body lines carry a leading TAB that the bare fragments do
// not have.
void TestHtml::workedExamples_data() {
    QTest::addColumn<PageDetails>("details");
    QTest::addColumn<QString>("expected");
    const QString start =
        kHead.arg(QStringLiteral("Home")) +
        QStringLiteral("\t<FONT SIZE=6><P>Home</P>\r\n\t<FONT SIZE=4><P>Welcome</P>\r\n");
    const QString end = QStringLiteral("</BODY>\r\n</HTML>");

    // 14 lines: seven of head, then the title heading, the text, the picture link, the hyperlink,
    // the e-mail link, "</BODY>" and "</HTML>".
    QTest::newRow("all given, 14 lines")
        << homePage()
        << start +
               QStringLiteral("\t<P><A HREF= \"album.htm\"><IMG SRC= \"photo.jpg\"WIDTH=200 "
                              "HEIGHT=150></P>\r\n"
                              "\t<P></FONT><A HREF=\"links.htm\"><FONT "
                              "SIZE=2>Links</FONT></A><FONT SIZE=2> </P>\r\n"
                              "\t<P></FONT><A HREF=\"mailto:webmaster\"><FONT SIZE=2>Write to "
                              "us</FONT></A></P>\r\n") +
               end;

    // Clearing picLink turns the picture link into a plain picture. Clearing the two descriptions
    // makes linkText fall back to the addresses, so "links.htm" and "webmaster" become the link
    // texts.
    PageDetails noDescriptions = homePage();
    noDescriptions.picLink.clear();
    noDescriptions.urlDescription.clear();
    noDescriptions.emailDescription.clear();
    QTest::newRow("descriptions empty")
        << noDescriptions
        << start +
               QStringLiteral("\t<P><IMG SRC= \"photo.jpg\"WIDTH=200 HEIGHT=150></P>\r\n"
                              "\t<P></FONT><A HREF=\"links.htm\"><FONT "
                              "SIZE=2>links.htm</FONT></A><FONT SIZE=2> </P>\r\n"
                              "\t<P></FONT><A HREF=\"mailto:webmaster\"><FONT "
                              "SIZE=2>webmaster</FONT></A></P>\r\n") +
               end;

    // Only the three addresses are cleared; picLink and both descriptions stay set. The picture,
    // hyperlink and e-mail lines still all vanish, which leaves 14 - 3 = 11 lines.
    PageDetails noAddresses = homePage();
    noAddresses.picURL.clear();
    noAddresses.url.clear();
    noAddresses.email.clear();
    QTest::newRow("addresses empty, 11 lines") << noAddresses << start + end;
}

// generatePage is called twice with the same record. The second call giving the identical result
// shows that no state is carried over from the first.
void TestHtml::workedExamples() {
    QFETCH(PageDetails, details);
    QFETCH(QString, expected);
    QCOMPARE(generatePage(details), expected);
    // Nothing is kept between runs.
    QCOMPARE(generatePage(details), expected);
}

// A default-constructed record still yields the title heading and the text paragraph, each with
// empty content: 7 head lines + 2 body lines + 2 closing lines = 11.
void TestHtml::allEmptyDocumentHasElevenLines() {
    const QString page = generatePage(PageDetails{});
    QCOMPARE(page, lines({QStringLiteral("<!DOCTYPE html>"), QStringLiteral("<HTML>"),
                          QStringLiteral("<HEAD>"), QStringLiteral("\t<META charset=\"utf-8\">"),
                          QStringLiteral("\t<TITLE></TITLE>"), QStringLiteral("</HEAD>"),
                          QStringLiteral("<BODY>"), QStringLiteral("\t<FONT SIZE=6><P></P>"),
                          QStringLiteral("\t<FONT SIZE=4><P></P>"), QStringLiteral("</BODY>"),
                          QStringLiteral("</HTML>")}));
}

// Each row fills only a few fields. bodyExtras lists the lines expected between the text paragraph
// and "</BODY>". Rows that set only a link target or a description, with no address, expect no
// extra line at all.
void TestHtml::optionalElementsNeedTheirAddress_data() {
    QTest::addColumn<PageDetails>("details");
    QTest::addColumn<QStringList>("bodyExtras");
    PageDetails linkOnly;
    linkOnly.picLink = QStringLiteral("album.htm");
    QTest::newRow("picture link without picture") << linkOnly << QStringList{};
    PageDetails urlDescriptionOnly;
    urlDescriptionOnly.urlDescription = QStringLiteral("Links");
    QTest::newRow("description without URL") << urlDescriptionOnly << QStringList{};
    PageDetails emailDescriptionOnly;
    emailDescriptionOnly.emailDescription = QStringLiteral("Write");
    QTest::newRow("description without e-mail") << emailDescriptionOnly << QStringList{};
    PageDetails blankUrl;
    // Presence is judged by emptiness without trimming, so " " is an address. With no description
    // it also becomes the link text.
    blankUrl.url = QStringLiteral(" ");
    QTest::newRow("blank URL counts as present")
        << blankUrl
        << QStringList{QStringLiteral(
               "\t<P></FONT><A HREF=\" \"><FONT SIZE=2> </FONT></A><FONT SIZE=2> </P>")};
    PageDetails blankPicture;
    blankPicture.picURL = QStringLiteral(" ");
    blankPicture.picLink = QStringLiteral(" ");
    QTest::newRow("blank picture and link count as present")
        << blankPicture
        << QStringList{
               QStringLiteral("\t<P><A HREF= \" \"><IMG SRC= \" \"WIDTH=200 HEIGHT=150></P>")};
    PageDetails markup;
    // Ampersand, angle brackets and quotes are copied unescaped into both the mailto HREF and the
    // link text.
    markup.email = QStringLiteral("a&b<c>\"d\"");
    QTest::newRow("markup copied unchanged")
        << markup
        << QStringList{QStringLiteral("\t<P></FONT><A HREF=\"mailto:a&b<c>\"d\"\"><FONT "
                                      "SIZE=2>a&b<c>\"d\"</FONT></A></P>")};
}

// After splitting on CR LF, indices 0 to 8 are the seven head lines plus the title heading and the
// text paragraph, so any extras start at index 9. The page has 11 lines plus one per extra, and
// mid(9, 0) is empty for rows that expect none.
void TestHtml::optionalElementsNeedTheirAddress() {
    QFETCH(PageDetails, details);
    QFETCH(QStringList, bodyExtras);
    const QStringList got = generatePage(details).split(QStringLiteral("\r\n"));
    QCOMPARE(got.size(), 11 + bodyExtras.size());
    QCOMPARE(got.mid(9, bodyExtras.size()), bodyExtras);
}

void TestHtml::lineEndsAndTabs() {
    const QString page = generatePage(homePage());
    QVERIFY(page.endsWith(QStringLiteral("</HTML>")));
    // Every CR is followed by LF and every LF preceded by CR: no lone line ends.
    QCOMPARE(page.count(QLatin1Char('\r')), page.count(QStringLiteral("\r\n")));
    QCOMPARE(page.count(QLatin1Char('\n')), page.count(QStringLiteral("\r\n")));
    const QStringList got = page.split(QStringLiteral("\r\n"));
    QCOMPARE(got.size(), 14);
    const QList<int> tabbed = {3, 4, 7, 8, 9, 10, 11};
    for (int i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].startsWith(QLatin1Char('\t')), tabbed.contains(i));
        // No line may start with two TABs. Since the fragments carry no TAB of their own (checked
        // below), the single indent comes from generatePage alone.
        QVERIFY2(!got[i].startsWith(QStringLiteral("\t\t")), qPrintable(got[i]));
    }
    // Fragments themselves never begin with a TAB.
    for (const QString& f :
         {titleHeading(QStringLiteral("x")), textParagraph(QStringLiteral("x")),
          picture(QStringLiteral("x")), hyperlink(QStringLiteral("x"), QStringLiteral("x")),
          emailLink(QStringLiteral("x"), QStringLiteral("x")), lineBreak()})
        QVERIFY(!f.startsWith(QLatin1Char('\t')) && f.endsWith(QStringLiteral("\r\n")));
}

// Builds a main function without a GUI application, which is enough because only strings are
// compared.
QTEST_GUILESS_MAIN(TestHtml)
#include "test_html.moc"
