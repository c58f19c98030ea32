/*
 * Runs the handout command: the format is checked first, then the project is read, the window is
 * built from --whole-project or from --from and --weeks, and the party is looked up. The handout
 * for that party and window is rendered as PDF, CSV text or iCalendar and written to the --output
 * path. Mistakes on the command line give kUsageError; an unreadable project or an unknown party
 * gives kInputError.
 */
#include "app/clihandout.h"

#include "app/cliio.h"
#include "print/engine/csvexport.h"
#include "print/engine/handout.h"
#include "print/engine/icalendar.h"
#include "print/handoutpainter.h"

#include <QRegularExpression>

#include <variant>

namespace wendra::cli {

namespace {

// "2027-03-01" or "01-03-2027"; nothing for anything else or a day that does not exist.
std::optional<Day> typedDay(const QString &text)
{
    // Only the day-month-year form is rewritten: "1-3-2027" becomes "2027-03-01", with day and
    // month padded to two digits. Any other text goes to Day::fromExactIso as trimmed, and that
    // decides whether the day exists.
    static const QRegularExpression dutch(u"^(\\d{1,2})-(\\d{1,2})-(\\d{4})$"_s);
    QString iso = text.trimmed();
    if (const QRegularExpressionMatch match = dutch.match(iso); match.hasMatch()) {
        iso = u"%1-%2-%3"_s.arg(match.captured(3), match.captured(2).rightJustified(2, u'0'),
                                match.captured(1).rightJustified(2, u'0'));
    }
    return Day::fromExactIso(iso);
}

std::variant<HandoutWindow, int> windowOf(const CliArgs &args, const ProjectDocument &document)
{
    // --whole-project refuses --from and --weeks rather than overriding them.
    if (args.isSet(u"whole-project"_s)) {
        if (args.isSet(u"from"_s) || args.isSet(u"weeks"_s)) {
            report(u"--whole-project gaat niet samen met --from of --weeks."_s);
            return kUsageError;
        }
        return wholeProjectWindow(document);
    }
    // Without --from the window starts on the Monday of the current week; a typed --from is used
    // as typed, not moved to its Monday.
    Day from = mondayOf(Day::today());
    if (const std::optional<QString> text = args.value(u"from"_s)) {
        const std::optional<Day> day = typedDay(*text);
        if (!day) {
            report(u"ongeldige datum '%1' voor --from; schrijf jjjj-mm-dd of dd-mm-jjjj."_s.arg(
                *text));
            return kUsageError;
        }
        from = *day;
    }
    int weeks = 3;
    if (const std::optional<QString> text = args.value(u"weeks"_s)) {
        bool number = false;
        weeks = text->toInt(&number);
        // toInt fails on text such as "3w" or an empty value, and the range is inclusive: 1 and 12
        // pass, 0 and 13 do not.
        if (!number || weeks < 1 || weeks > 12) {
            report(
                u"--weeks verwacht een aantal weken van 1 tot en met 12, niet '%1'."_s.arg(*text));
            return kUsageError;
        }
    }
    return weeksFrom(from, weeks);
}

} // namespace

QList<CliOption> handoutOptions()
{
    return {
        {{u"party"_s}, u"ID|NAAM"_s, u"de betrokkene: haar id of naam"_s},
        {{u"from"_s},
         u"DATUM"_s,
         u"de eerste dag (jjjj-mm-dd); standaard de maandag van deze week"_s},
        {{u"weeks"_s}, u"N"_s, u"het aantal weken, 1 tot en met 12; standaard 3"_s},
        {{u"whole-project"_s}, {}, u"het hele project in plaats van enkele weken"_s},
        {{u"format"_s},
         u"pdf|csv|ics"_s,
         u"PDF om af te drukken, CSV-tabel of agenda-bestand (iCalendar); standaard pdf"_s},
    };
}

int exportHandout(const CliArgs &args)
{
    const QString format = args.value(u"format"_s).value_or(u"pdf"_s);
    // Checked before the project is read, so a wrong format is reported without consuming standard
    // input.
    if (format != "pdf"_L1 && format != "csv"_L1 && format != "ics"_L1) {
        report(u"onbekend formaat '%1' voor handout; kies pdf, csv of ics."_s.arg(format));
        return kUsageError;
    }
    const QString path = args.files.constFirst();
    const std::optional<ProjectDocument> document = readProjectFile(path);
    if (!document)
        return kInputError;
    const std::variant<HandoutWindow, int> window = windowOf(args, *document);
    if (const int *status = std::get_if<int>(&window))
        return *status;
    // runCommand has already required --party and --output, so both values are present here.
    const QString wanted = *args.value(u"party"_s);
    const std::optional<Party> party = partyNamed(*document, wanted);
    if (!party) {
        reportAbout(path, u"het project heeft geen betrokkene '%1'."_s.arg(wanted));
        return kInputError;
    }
    const Handout handout = handoutFor(*document, *party, std::get<HandoutWindow>(window));
    // handoutPdf takes a list of handouts; here it holds just the one.
    const QByteArray bytes = format == "pdf"_L1 ? handoutPdf(*document, {handout})
                             : format == "ics"_L1
                                 ? handoutCalendar(*document, handout, Day::today())
                                 : handoutCsvText(*document, handout).toUtf8();
    return writeOutput(*args.value(u"output"_s), bytes);
}

} // namespace wendra::cli
