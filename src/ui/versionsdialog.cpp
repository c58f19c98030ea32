/*
 * Builds the versions panel, shows it in the modal layer, then asks persistence for the kept
 * versions and fills the list once they arrive. Each list row stores its version's path under
 * Qt::UserRole. The open and restore buttons read that path from the current row, close the modal
 * and pass the path to Persistence. Both buttons follow whether a row is current. An empty answer
 * shows a note that tells an empty history apart from a project without a file.
 */
#include "versionsdialog.h"

#include "core/persistence.h"
#include "dialogform.h"
#include "document/vocabulary.h"
#include "modaldialog.h"

#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// Formats the version's time in local time with Dutch day and month names, then appends the task
// count by filling the {aantal} placeholder of the message text.
QString versionLabel(const KeptVersion &version)
{
    const QString when = QLocale(QLocale::Dutch)
                             .toString(version.time.toLocalTime(), u"dddd d MMMM yyyy, HH:mm:ss"_s);
    return when + u" · "_s +
           msg(MessageKey::versionTasks).replace(u"{aantal}"_s, QString::number(version.tasks));
}

} // namespace

void openVersionsDialog(ModalDialog &modal, Persistence &persistence)
{
    auto *panel = new DialogPanel;
    setStyleClasses(panel, u"dialog versions-dialog"_s);
    panel->setProperty("preferredWidth", 560);
    QVBoxLayout *column = panel->headedColumn(msg(MessageKey::versions));

    auto *note = new QLabel;
    note->setObjectName(u"versions-note"_s);
    note->setWordWrap(true);
    note->hide();
    column->addWidget(note);
    auto *list = new QListWidget;
    list->setObjectName(u"versions-list"_s);
    list->setMinimumHeight(220);
    column->addWidget(list, 1);
    column->addSpacing(14);

    QPushButton *open = styledButton(msg(MessageKey::openVersion));
    QPushButton *restore = styledButton(msg(MessageKey::restoreVersion), u"primary"_s);
    QPushButton *close = styledButton(msg(MessageKey::close));
    open->setObjectName(u"version-open"_s);
    restore->setObjectName(u"version-restore"_s);
    close->setObjectName(u"versions-close"_s);
    // Both stay disabled until a row is current; the currentRowChanged handler below keeps them in
    // step with the selection.
    open->setEnabled(false);
    restore->setEnabled(false);
    column->addWidget(actionRow({close, open, restore}));

    // Gives the path stored with the current row, or an empty string when no row is current.
    const auto chosen = [list]() -> QString {
        const QListWidgetItem *item = list->currentItem();
        return item ? item->data(Qt::UserRole).toString() : QString();
    };
    // The row is -1 when the list has no current row, which disables both buttons again.
    QObject::connect(list, &QListWidget::currentRowChanged, panel, [open, restore](int row) {
        open->setEnabled(row >= 0);
        restore->setEnabled(row >= 0);
    });
    QObject::connect(open, &QPushButton::clicked, panel, [&modal, &persistence, chosen] {
        const QString path = chosen();
        modal.closeModal();
        persistence.openVersion(path);
    });
    QObject::connect(restore, &QPushButton::clicked, panel, [&modal, &persistence, chosen] {
        const QString path = chosen();
        modal.closeModal();
        persistence.restoreVersion(path);
    });
    QObject::connect(close, &QPushButton::clicked, &modal, [&modal] { modal.closeModal(); });
    panel->onEscape = [&modal] { modal.closeModal(); };

    modal.showPanel(panel);
    list->setFocus(Qt::OtherFocusReason);
    // The callback checks this guard and does nothing once the list has been deleted.
    const QPointer<QListWidget> target(list);
    // Read now so the callback can tell an empty history from a project that has no file yet.
    const bool hasFile = persistence.hasProjectFile();
    persistence.listVersions([target, note, hasFile](const VersionList &found) {
        if (!target)
            return;
        for (const KeptVersion &version : found.versions) {
            auto *item = new QListWidgetItem(versionLabel(version), target);
            item->setData(Qt::UserRole, version.path);
        }
        if (found.versions.isEmpty()) {
            note->setText(hasFile ? msg(MessageKey::versionsEmpty)
                                  : msg(MessageKey::versionsNoFile));
            note->show();
        } else {
            // Selecting the first row fires currentRowChanged, which enables open and restore.
            target->setCurrentRow(0);
        }
    });
}

} // namespace wendra
