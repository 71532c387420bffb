#pragma once
#include <QLabel>

// A one-line label of a stored text (a name, a path) whose size does not follow the text: it asks its
// layout for the room of a short text, shows a longer one's start ending in "…" and the whole text in
// its tooltip, so that a window holding it never grows with the data. Plain text only.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    // The room the label asks for, in characters: that of a short name.
    static constexpr int ContentsLength = 10;

    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The text as the label shows it: whole, or its start ending in "…".
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect textRoom() const;
    QSize bounded(QSize size) const;
};
