#pragma once

#include <QLabel>
#include <QPointer>

namespace wendra {

// "Laden…" over the whole window while start-up reads its first document. The window takes no
// input meanwhile: it is disabled, so that no click, key, drag or dialog can change a document
// that the arriving one would replace. The focus the window had returns when loading ends.
// What the cover hides is not painted beneath it.
class LoadingCover : public QLabel
{
    Q_OBJECT
public:
    // Covers `window` and disables it at once.
    explicit LoadingCover(QWidget *window);

    // Enables the window again, gives the focus back and removes the cover.
    void finish();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_covered;
};

} // namespace wendra
