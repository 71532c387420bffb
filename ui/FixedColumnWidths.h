#pragma once
#include <QList>

// How wide a grid's fixed title columns stand beside its other columns, on a page as on the screen,
// where `available` is the width of the page or of the view. The fixed columns keep the widths they
// want (`wanted`) where the other columns (`others`, their widths together) fit beside them; else
// they take at most half of it, so that the other columns always have room beside them to be seen in.
// Within that room the widest fixed columns give way first: a narrow title column beside a long one
// keeps its width, and a title cut there ends in "…" as any text cut by its cell does.
QList<qreal> fixedColumnWidths(const QList<qreal>& wanted, qreal others, qreal available);
