/*
 * Tests the builders for a new project and for the sample project, and the id generator. init()
 * sets WENDRA_TODAY to kToday before each test and cleanup() removes it afterwards. This lets
 * newProject's start date be compared with a fixed day. The tests compare records as joined text
 * using the describe and describeAll helpers. This keeps a mismatch readable as one string.
 */
#include "documentfixture.h"

#include "document/projectfile.h"

#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

using namespace wendra;
using namespace wendra::fixture;

class TestNewAndSampleProject : public QObject
{
    Q_OBJECT

private slots:
    void init() { qputenv("WENDRA_TODAY", kToday.toLatin1()); }
    void cleanup() { qunsetenv("WENDRA_TODAY"); }

    void newIdIsVersionFourUuid();
    void newProjectDefaults();
    void sampleProjectContent();
    void sampleLogoIsSvg();
    void cloneIsIndependent();
};

void TestNewAndSampleProject::newIdIsVersionFourUuid()
{
    QSet<QString> seen;
    // All 200 ids must pass isNewId. Putting them in a set catches any repeat, because a repeat
    // would make the set smaller than 200.
    for (int i = 0; i < 200; ++i) {
        const QString id = newId();
        QVERIFY2(isNewId(id), qPrintable(id));
        seen.insert(id);
    }
    QCOMPARE(seen.size(), 200);
}

void TestNewAndSampleProject::newProjectDefaults()
{
    const ProjectDocument document = newProject();
    QCOMPARE(document.version, 1);
    QCOMPARE(document.project.name, msg(MessageKey::newProjectName));
    QCOMPARE(document.project.company, QString());
    QCOMPARE(document.project.startDate, Day::fromIso(kToday));
    // The end date is a fixed day, while the start date follows WENDRA_TODAY.
    QCOMPARE(document.project.endDate, "2026-05-30"_day);
    QCOMPARE(describeAll(document.phases), u"new|Algemeen|1|open"_s);
    QVERIFY(document.parties.isEmpty() && document.tasks.isEmpty() &&
            document.milestones.isEmpty() && document.dependencies.isEmpty());
    QCOMPARE(document.print, PrintSettings());
    // A second call must give a different phase id, so the default phase gets a fresh id each
    // time.
    QVERIFY(newProject().phases.first().id != document.phases.first().id);
}

void TestNewAndSampleProject::sampleProjectContent()
{
    const ProjectDocument document = sampleProject();
    // Normalizing the sample must not change it, so the sample is already in normalized form.
    QCOMPARE(normalizeDocument(document) == document, true);
    QCOMPARE(document.project.name, u"Voorbeeld bouwproject"_s);
    // Joining the two ISO strings checks both dates in one comparison.
    QCOMPARE(document.project.startDate.iso() + document.project.endDate.iso(),
             u"2026-09-012026-12-22"_s);
    QCOMPARE(describeAll(document.phases),
             u"phase-prep|Voorbereiding|1|open / phase-foundation|Fundering|2|open / "
             "phase-build|Bouw|3|open / phase-roof|Dak|4|open / "
             "phase-install|Installatie|5|open / phase-finish|Afwerking|6|open"_s);
    QCOMPARE(document.tasks.size(), 18);
    // The fourth task is checked field by field, joined with '|'. The trailing empty field is its
    // empty partyId.
    const Task &survey = document.tasks.at(3);
    QCOMPARE(QStringList({survey.id, survey.phaseId, survey.name, survey.startDate.iso(),
                          survey.endDate.iso(), toText(survey.status), toText(survey.priority),
                          QString::number(survey.progress), QString::number(survey.order),
                          survey.notes, survey.partyId})
                 .join(u'|'),
             u"task-survey|phase-prep|Terrein uitzetten|2026-09-18|2026-10-06|"
             "delayed|high|80|4|Uitzetwerk loopt achter op de oorspronkelijke "
             "datum.|"_s);
    QCOMPARE(describeAll(document.milestones),
             u"ms-start|Start fundering|2026-09-21| / "
             "ms-foundation|Fundering gereed|2026-10-20| / "
             "ms-tight|Wind- en waterdicht|2026-12-04| / "
             "ms-done|Oplevering|2026-12-22|Oplevering aan de opdrachtgever."_s);
    QCOMPARE(document.dependencies.size(), 16);
    // The first and last links are pinned, along with the count above, so a reordered or trimmed
    // dependency list fails.
    QCOMPARE(describe(document.dependencies.first()),
             u"dep-task-planning-task-permits:task-planning>task-permits"_s);
    QCOMPARE(describe(document.dependencies.last()),
             u"dep-task-paint-task-clean:task-paint>task-clean"_s);
    // The sample has no parties and default print settings.
    QVERIFY(document.parties.isEmpty());
    QCOMPARE(document.print, PrintSettings());
}

void TestNewAndSampleProject::sampleLogoIsSvg()
{
    // The logo is a data URL whose payload is base64-encoded SVG.
    const QString logo = sampleProject().project.logo;
    const QString prefix = u"data:image/svg+xml;base64,"_s;
    QVERIFY(logo.startsWith(prefix));
    // With AbortOnBase64DecodingErrors, any bad character makes the result false instead of giving
    // a partial decode. QVERIFY(decoded) then rejects it.
    const auto decoded = QByteArray::fromBase64Encoding(logo.mid(prefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(decoded);

    QXmlStreamReader svg(*decoded);
    QStringList found;
    // Visits start elements in document order and records each name with its attributes sorted, so
    // attribute order in the file does not matter. On the root it checks the SVG namespace and
    // continues into its children. A text element also adds its content, and every other element
    // is skipped whole.
    while (svg.readNextStartElement()) {
        QStringList attributes;
        for (const QXmlStreamAttribute &attribute : svg.attributes())
            attributes.append(attribute.name().toString() + u'=' + attribute.value().toString());
        attributes.sort();
        found.append(svg.name().toString() + u'(' + attributes.join(u',') + u')');
        if (svg.name() == "svg"_L1) {
            QCOMPARE(svg.namespaceUri().toString(), u"http://www.w3.org/2000/svg"_s);
            continue;
        }
        if (svg.name() == "text"_L1)
            found.append(svg.readElementText());
        else
            svg.skipCurrentElement();
    }
    // A parse error would otherwise end the loop early and look like a shorter document.
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    QCOMPARE(found.join(u' '), u"svg(height=96,viewBox=0 0 96 96,width=96) "
                               "rect(fill=#1f4e79,height=96,rx=12,width=96) "
                               "text(fill=#ffffff,font-family=Arial, sans-serif,font-size=36,"
                               "font-weight=700,text-anchor=middle,x=48,y=62) SB"_s);
}

// Plain assignment copies the whole document. The edits below touch a list element, a string, a
// list's length and a print flag.
void TestNewAndSampleProject::cloneIsIndependent()
{
    const ProjectDocument source = sampleProject();
    // A plain copy is what undo snapshots take: the lists copy on write.
    ProjectDocument copy = source;
    QCOMPARE(copy == source, true);
    copy.tasks[0].name = u"Anders"_s;
    copy.project.name.append(u'!');
    copy.phases.removeLast();
    copy.print.fullPage = false;
    // A freshly built sample must still equal the untouched source. So the copy's edits reached
    // neither the source nor anything sampleProject builds from.
    const ProjectDocument fresh = sampleProject();
    QCOMPARE(source == fresh, true);
    QCOMPARE(copy == source, false);
}
QTEST_GUILESS_MAIN(TestNewAndSampleProject)
#include "tst_sampleproject.moc"
