#pragma once

#include <QLabel>

namespace wendra {

// A one-line label that shortens its text with "…" at the end when it does not fit, with the
// whole text as its tooltip then. text() stays the whole text, for assistive technology too.
// Its layout may make it as narrow as it likes: it never widens what holds it.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text, QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;
    // Whether the text is shown shortened at the label's current width.
    bool isElided() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString shownText() const;
    void updateToolTip();
};

} // namespace wendra
