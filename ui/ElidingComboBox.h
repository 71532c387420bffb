#pragma once
#include <QComboBox>

// A drop-down whose size does not follow its items: however long a listed name, the box asks its
// layout for the room of a short one, so that a dialog holding it never grows with the data. A chosen
// name wider than the box shows its start ending in "…" and whole in the box's tooltip. The open list
// may be wider than the box, up to the width of the window the box is in, and stays on the screen; a
// name cut there ends in "…" and shows whole in the tooltip of its row.
class ElidingComboBox : public QComboBox {
    Q_OBJECT
public:
    // The room the box asks for, in characters: that of a short name.
    static constexpr int ContentsLength = 10;

    explicit ElidingComboBox(QWidget* parent = nullptr);

    // The text the box shows for its current item: the whole text, or its start ending in "…".
    QString shownText() const;

    void showPopup() override;

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The width the box's label leaves to the text of an item with or without a picture.
    int textRoom(const QStyleOptionComboBox& option) const;
    QString elided(const QStyleOptionComboBox& option) const;
    void showWholeTextAsTip();
    // Narrows the open list to the window's width and keeps it on the screen.
    void boundPopup();
};
