/*
 * Shows the import report as a read-only list under an intro line, with one Close button; Escape
 * closes it too. The list can be neither selected nor focused, so after showPanel the focus is put
 * on the Close button.
 */
#include "importreportdialog.h"

#include "dialogform.h"
#include "document/vocabulary.h"
#include "modaldialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wendra {

void openImportReportDialog(ModalDialog &modal, const QStringList &report)
{
    auto *panel = new DialogPanel;
    setStyleClasses(panel, u"dialog import-report"_s);
    panel->setProperty("preferredWidth", 640);
    QVBoxLayout *column = panel->headedColumn(msg(MessageKey::importReport));

    auto *intro = new QLabel(msg(MessageKey::importReportIntro));
    intro->setWordWrap(true);
    column->addWidget(intro);
    auto *lines = new QListWidget;
    lines->setObjectName(u"import-report-lines"_s);
    lines->setWordWrap(true);
    lines->setSelectionMode(QAbstractItemView::NoSelection);
    lines->setFocusPolicy(Qt::NoFocus);
    lines->addItems(report);
    // At most half the window's height, then it scrolls.
    lines->setMinimumHeight(
        qMin(qMax(120, modal.root()->height() / 2),
             int(report.size()) * (lines->fontMetrics().lineSpacing() + 8) + 8));
    column->addWidget(lines, 1);
    column->addSpacing(14);

    QPushButton *close = styledButton(msg(MessageKey::close), u"primary"_s);
    close->setObjectName(u"import-report-close"_s);
    column->addWidget(actionRow({close}));
    QObject::connect(close, &QPushButton::clicked, &modal, [&modal] { modal.closeModal(); });
    panel->onEscape = [&modal] { modal.closeModal(); };

    modal.showPanel(panel);
    close->setFocus(Qt::OtherFocusReason);
}

} // namespace wendra
