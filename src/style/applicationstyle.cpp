/*
 * Builds the application's look: a font family chosen from what is installed, and a style sheet
 * whose @name@ placeholders are filled from the colour tokens and from sizes that depend on the
 * shell mode. Opaque colours become hex and translucent ones rgba(); each token also gets a
 * "Faded" variant, mixed halfway with the surface colour, for disabled controls.
 * applyApplicationStyle sets the application font, then the sheet, and adds a single FocusRing
 * child to the application. The style resources are registered while the sheet is built, so that
 * its url(:/style/...) images resolve.
 */
#include "styletokens.h"

#include "focusring.h"

#include <QApplication>
#include <QFontDatabase>

// The style's icons live in this static library, whose resource the linker would otherwise
// drop: nothing refers to it by name.
using namespace Qt::StringLiterals;

// Q_INIT_RESOURCE must be used outside any namespace, hence this helper at file scope.
static void loadStyleResources()
{
    Q_INIT_RESOURCE(style);
}

namespace wendra {

using namespace tokens;

QString styleColour(QRgb rgba)
{
    // An opaque colour gives the short "#rrggbb" form.
    const QColor colour = tokenColour(rgba);
    if (colour.alpha() == 255)
        return colour.name(QColor::HexRgb);
    // The alpha stays an integer from 0 to 255, as QColor::alpha gives it: half-transparent black
    // gives "rgba(0, 0, 0, 128)".
    return u"rgba(%1, %2, %3, %4)"_s.arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

QStringList uiFontFamilies()
{
    // Segoe UI is the Windows interface font. Where it is missing, Carlito (Debian's
    // fonts-crosextra-carlito), a humanist sans a little narrower than it, stands in: wider
    // fonts such as DejaVu Sans wrap the desktop toolbar at the opening width and clip the
    // day labels of the time header.
    return {u"Segoe UI"_s, u"Carlito"_s};
}

QString uiFontFamily()
{
    // Worked out once, on the first call; fonts installed later do not change the answer.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        // The first preferred family that is installed wins, in list order.
        for (const QString &preferred : uiFontFamilies()) {
            if (installed.contains(preferred))
                return preferred;
        }
        // When neither is installed, the platform's general font family is used.
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont uiFont(double pixelSize, int weight)
{
    QFont font(uiFontFamily());
    // Whole pixels only: 13.5 becomes 14.
    font.setPixelSize(qRound(pixelSize));
    font.setWeight(QFont::Weight(weight));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

namespace {

// The colour at half strength over the white surface: how a disabled control shows, as
// dimmed as a browser dims one.
QRgb faded(QRgb colour)
{
    // The average of the two channels, rounded half up: 0 over 255 gives (0 + 255 + 1) / 2 = 128.
    const auto half = [](int channel, int over) { return (channel + over + 1) / 2; };
    // The surface token is the background that disabled controls fade towards.
    const QRgb over = surface;
    return qRgb(half(qRed(colour), qRed(over)), half(qGreen(colour), qGreen(over)),
                half(qBlue(colour), qBlue(over)));
}

// The style sheet is a template with @name@ placeholders for the tokens, so that the rules read
// as rules and every value comes from the token table.
QString fillTokens(QString sheet)
{
    // Each placeholder name is paired with the token of the same name; a placeholder missing from
    // this table stays in the sheet as literal text.
    const std::pair<const char *, QRgb> colours[] = {
        {"text", text},
        {"line", line},
        {"lineSoft", lineSoft},
        {"muted", muted},
        {"accent", accent},
        {"accentHover", accentHover},
        {"header", header},
        {"surface", surface},
        {"strongText", strongText},
        {"control", control},
        {"controlHover", controlHover},
        {"activeFill", activeFill},
        {"danger", danger},
        {"dangerBorder", dangerBorder},
        {"warning", warning},
        {"success", success},
        {"ink", ink},
        {"scrim", scrim},
        {"rootBackground", rootBackground},
        {"chipHover", chipHover},
        {"logBackground", logBackground},
        {"previewBackground", previewBackground},
        {"logoBackground", logoBackground},
        {"recommendBorder", recommendBorder},
    };
    // For each token both "@name@" and "@nameFaded@" are replaced. The closing @ keeps a name from
    // matching a longer one: "@accent@" leaves "@accentHover@" untouched.
    for (const auto &[name, value] : colours) {
        sheet.replace(QLatin1Char('@') + QLatin1String(name) + QLatin1Char('@'),
                      styleColour(value));
        sheet.replace(QLatin1Char('@') + QLatin1String(name) + "Faded@"_L1,
                      styleColour(faded(value)));
    }
    return sheet;
}

// Colour placeholders are filled by fillTokens; @families@, @base@, @field@, @buttonInner@,
// @buttonPadding@ and @menuItem@ are filled by applicationStyleSheet.
const char *const baseSheet = R"(
* { font-family: @families@; font-size: @base@px; color: @text@; }
QMainWindow, #app-root { background: @rootBackground@; }
#app-column { background: @surface@; }
#toolbar { background: @header@; border: none; border-bottom: 1px solid @line@; }
#project-header { background: @surface@; border: none; border-bottom: 1px solid @line@; min-height: 68px; }
#planner { background: @surface@; border: none; }
#legend { background: @surface@; border: none; border-top: 1px solid @line@; }
#save-status { color: @muted@; font-size: 12px; }
QPushButton#show-chain, QPushButton#baseline-toggle { min-width: 28px; max-width: 28px; padding: 0; }
QPushButton#conflicts { color: @danger@; border-color: @dangerBorder@; font-size: 12px; padding: 1px 8px; min-height: 0; }
#save-status[class~="saved"] { color: @success@; }
#save-status[class~="unsaved"], #save-status[class~="error"] { color: @warning@; }
#project-title { font-size: 18px; font-weight: 650; }
#project-meta, #project-company, #project-dates { color: @muted@; font-size: 12.5px; }
[class~="sep"] { background: #d0d6dd; }

QPushButton, QToolButton {
    background: @surface@; border: 1px solid @control@; border-radius: 4px;
    min-height: @buttonInner@px; padding: 0 @buttonPadding@px;
}
QPushButton:hover, QToolButton:hover { background: @controlHover@; }
QPushButton[class~="primary"] { background: @accent@; border-color: @accent@; color: @surface@; }
QPushButton[class~="primary"]:hover { background: @accentHover@; }
QPushButton[class~="danger"] { color: @danger@; border-color: @dangerBorder@; }
QPushButton[class~="active"] { color: @accent@; border-color: @accent@; background: @activeFill@; }
QPushButton:disabled, QToolButton:disabled {
    color: @textFaded@; border-color: @controlFaded@; background: @surface@;
}
QPushButton[class~="primary"]:disabled {
    color: @surface@; border-color: @accentFaded@; background: @accentFaded@;
}
QPushButton[class~="danger"]:disabled { color: @dangerFaded@; border-color: @dangerBorderFaded@; }
QPushButton[class~="zoom-first"] { border-top-right-radius: 0; border-bottom-right-radius: 0; }
QPushButton[class~="zoom-middle"] { border-radius: 0; }
QPushButton[class~="zoom-last"] { border-top-left-radius: 0; border-bottom-left-radius: 0; }
QPushButton, QToolButton, QComboBox, QLineEdit { outline: none; }
#chrome-fold { min-width: 26px; max-width: 26px; min-height: 26px; max-height: 26px; padding: 0; color: @muted@; }
#chrome-fold:hover { color: @accent@; background: @controlHover@; }

QMenu { background: @surface@; border: 1px solid @line@; border-radius: 6px; padding: 4px; min-width: 140px; }
QMenu::item { background: transparent; padding: 0 10px; min-height: @menuItem@px; border-radius: 4px; }
QMenu::item:selected { background: @controlHover@; }
QMenu::item:disabled { color: @muted@; }
QMenu::separator { height: 1px; background: @line@; margin: 4px 0; }

#overlay { background: @scrim@; }
#dialog, [class~="dialog"] { background: @surface@; border: 1px solid @line@; border-radius: 8px; }
#dialog-title { font-size: 16px; font-weight: 650; }
QLabel[class~="hint"], QLabel[class~="muted"] { color: @muted@; font-size: 12px; }
QLabel[class~="form-error"] { color: @danger@; font-size: 12px; }
QLabel[class~="readonly"] { color: @strongText@; }
QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit {
    background: @surface@; border: 1px solid @control@; border-radius: 4px; padding: 6px 8px;
    font-size: @field@px;
}
QPlainTextEdit, QTextEdit { min-height: 72px; }
QAbstractSpinBox { padding-right: 24px; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button {
    subcontrol-origin: border; width: 20px; border: none; border-left: 1px solid @control@;
    background: @header@;
}
QAbstractSpinBox::up-button { subcontrol-position: top right; border-top-right-radius: 4px; }
QAbstractSpinBox::down-button {
    subcontrol-position: bottom right; border-bottom-right-radius: 4px;
}
QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover { background: @controlHover@; }
QAbstractSpinBox::up-arrow { image: url(:/style/chevron-up.svg); width: 10px; height: 6px; }
QAbstractSpinBox::down-arrow { image: url(:/style/chevron-down.svg); width: 10px; height: 6px; }
QComboBox { combobox-popup: 0; }
QComboBox::drop-down {
    subcontrol-origin: padding; subcontrol-position: center right; width: 24px;
    border: none; background: transparent;
}
QComboBox::down-arrow {
    image: url(:/style/chevron-down.svg); width: 10px; height: 6px;
}
QComboBox QAbstractItemView {
    background: @surface@; border: 1px solid @line@; padding: 4px; outline: none;
}
QComboBox QAbstractItemView::item {
    min-height: @menuItem@px; padding: 0 8px; border: none; border-radius: 4px; color: @text@;
}
QComboBox QAbstractItemView::item:hover, QComboBox QAbstractItemView::item:selected {
    background: @controlHover@; color: @text@;
}
#calendar-pop { background: @surface@; border: 1px solid @line@; border-radius: 6px; }
#calendar-pop #qt_calendar_navigationbar { background: @surface@; }
#calendar-pop QToolButton {
    border: none; background: transparent; border-radius: 4px; padding: 0 6px; font-weight: 650;
}
#calendar-pop QToolButton:hover { background: @controlHover@; }
#calendar-pop QToolButton::menu-indicator { image: none; width: 0; }
#calendar-pop #qt_calendar_prevmonth {
    qproperty-icon: url(:/style/chevron-left.svg); qproperty-iconSize: 12px 12px;
    min-width: 26px; max-width: 26px; padding: 0;
}
#calendar-pop #qt_calendar_nextmonth {
    qproperty-icon: url(:/style/chevron-right.svg); qproperty-iconSize: 12px 12px;
    min-width: 26px; max-width: 26px; padding: 0;
}
#calendar-pop QAbstractItemView {
    background: @surface@; border: none; outline: none;
    selection-background-color: @accent@; selection-color: @surface@;
}
#phase-input {
    border: 1px solid @accent@; border-radius: 3px; padding: 2px 4px; font-weight: 650;
    background: @surface@; font-size: 12px;
}
#logo-preview { background: @logoBackground@; border: 1px dashed @control@; border-radius: 4px; }
#log-view {
    background: @logBackground@; border: 1px solid @line@; border-radius: 4px; padding: 8px;
    font-family: "ui-monospace", "Consolas", monospace; font-size: 12px;
}
[class~="party-chip"], [class~="legend-item"] {
    background: transparent; border: 1px solid transparent; border-radius: 4px; padding: 2px 4px;
    text-align: left;
}
[class~="party-chip"]:hover, [class~="legend-item"]:hover, [class~="party-chip"][class~="selected"] {
    border-color: @line@; background: @chipHover@;
}
#legend-empty { color: @muted@; font-size: 12.5px; }
[class~="legend-name"] { font-weight: 650; }
[class~="legend-meta"] { color: @muted@; font-size: 12px; }
[class~="recommend"] { background: @chipHover@; border: 1px solid @recommendBorder@; border-radius: 6px; padding: 8px 10px; }
#export-preview { background: @previewBackground@; border: 1px solid @line@; border-radius: 6px; }
#toast {
    background: @ink@; color: @surface@; border-radius: 4px; padding: 8px 12px; font-size: 12.5px;
}
#loading-cover { background: @surface@; color: @muted@; font-size: 15px; }
#drag-tip { background: @ink@; color: @surface@; border-radius: 4px; padding: 4px 8px; font-size: 12px; }
QScrollBar:horizontal { height: 12px; background: transparent; }
QScrollBar:vertical { width: 12px; background: transparent; }
QScrollBar::handle { background: @control@; border-radius: 4px; margin: 2px; }
QScrollBar::handle:horizontal { min-width: 24px; }
QScrollBar::handle:vertical { min-height: 24px; }
QScrollBar::handle:hover { background: @muted@; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
QAbstractScrollArea::corner { background: transparent; border: none; }

[class~="party-chip"], [class~="legend-item"] { min-height: 0; }
#legend[class~="is-collapsed"] [class~="legend-name"] { font-size: 12px; font-weight: 600; }
#color-picker {
    background: @surface@; border: 1px solid @control@; border-radius: 0; padding: 0;
    min-width: 34px; max-width: 34px; min-height: 26px; max-height: 26px;
}
#date-button { padding: 0; }
)";

} // namespace

QString applicationStyleSheet(ShellMode mode)
{
    // narrow covers every mode except Desktop and selects the larger touch sizes; only Phone also
    // gets the larger font.
    const bool narrow = mode != ShellMode::Desktop;
    const bool phone = mode == ShellMode::Phone;
    // Heights in the sheet are of the content box: the 1 px border counts on top of it.
    loadStyleResources();
    // Colours are filled first; the size and font placeholders follow.
    QString sheet = fillTokens(QString::fromUtf8(baseSheet));
    // Qt tries only the first family of a list and then the application font, which
    // applyApplicationStyle sets to the family actually installed.
    QStringList families;
    // Each family is quoted because a name may contain spaces; the list ends with the generic
    // sans-serif.
    for (const QString &family : uiFontFamilies())
        families.append(QLatin1Char('"') + family + QLatin1Char('"'));
    families.append(u"sans-serif"_s);
    sheet.replace("@families@"_L1, families.join(u", "_s));
    sheet.replace("@base@"_L1, QString::number(phone ? phoneFontPx : baseFontPx));
    // Phone input fields use 16 px text; every other mode uses the base size.
    sheet.replace("@field@"_L1, QString::number(phone ? 16 : baseFontPx));
    // Content height of a button: with a 1 px border above and below, a desktop button is 26 + 2 =
    // 28 px tall, and a narrow one 40 px.
    sheet.replace("@buttonInner@"_L1, QString::number(narrow ? 38 : 26));
    sheet.replace("@buttonPadding@"_L1, QString::number(narrow ? 12 : 10));
    // Menu and list items are 44 px high in narrow modes and 28 px on the desktop.
    sheet.replace("@menuItem@"_L1, QString::number(narrow ? 44 : 28));
    return sheet;
}

void applyApplicationStyle(QApplication &app, ShellMode mode)
{
    // Same pixel size as the sheet's @base@, so text outside the sheet's reach matches text inside
    // it.
    QApplication::setFont(uiFont(mode == ShellMode::Phone ? phoneFontPx : baseFontPx));
    app.setStyleSheet(applicationStyleSheet(mode));
    const QString ringName = u"focus-ring-controller"_s;
    // Only a direct child with this name is looked for, so calling this again replaces the sheet
    // but adds no second ring.
    if (!app.findChild<FocusRing *>(ringName, Qt::FindDirectChildrenOnly)) {
        // The application is the ring's QObject parent and deletes it with itself.
        auto *ring = new FocusRing(&app);
        ring->setObjectName(ringName);
    }
}

} // namespace wendra
