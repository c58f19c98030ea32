/*
 * Table-driven tests for shownText and isShortenedForShowing. shownText cuts a text to at most
 * limit UTF-16 units and ends a shortened text with an ellipsis. isShortenedForShowing must report
 * exactly when shownText changed the text. The rows cover texts at and over the limit, the empty
 * text, and surrogate pairs at the cut.
 */
#include "document/showntext.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace wendra;

// The one shortening of texts for the screen.
class TestShownText : public QObject
{
    Q_OBJECT

private slots:
    void shownText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("limit");
        QTest::addColumn<QString>("expected");

        QTest::newRow("short text unchanged") << u"Fundering"_s << qsizetype(9) << u"Fundering"_s;
        QTest::newRow("one over the limit")
            << u"Funderingen"_s << qsizetype(10) << u"Fundering\u2026"_s;
        QTest::newRow("empty") << QString() << qsizetype(3) << QString();
        // "a" and a character outside the basic plane, which takes two UTF-16 units.
        QTest::newRow("never half a surrogate pair")
            << u"ab\U0001F3D7cd"_s << qsizetype(4) << u"ab\u2026"_s;
        QTest::newRow("whole pair fits")
            << u"a\U0001F3D7cd"_s << qsizetype(4) << u"a\U0001F3D7\u2026"_s;
    }
    void shownText()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, limit);
        QFETCH(QString, expected);
        const QString shown = wendra::shownText(text, limit);
        QCOMPARE(shown, expected);
        QVERIFY(shown.size() <= limit);
        QCOMPARE(isShortenedForShowing(text, limit), shown != text);
    }

    void defaultLimitIsAFewThousand()
    {
        // The result's size equals kShownTextLimit, with the ellipsis counted in it.
        const QString huge(20 * 1000 * 1000, u'n');
        QCOMPARE(wendra::shownText(huge).size(), kShownTextLimit);
        QVERIFY(wendra::shownText(huge).endsWith(QChar(0x2026)));
    }
};

QTEST_GUILESS_MAIN(TestShownText)
#include "tst_showntext.moc"
