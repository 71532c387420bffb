#pragma once

class QScreen;
class QWidget;

// Where the program's top-level windows open: on the screen of the window they belong to (their
// parent's, or else the one in front), within that screen's available area, title bar included.

// The screen a top-level window opens on.
QScreen* screenToOpenOn(const QWidget* window);

// Shrinks a top-level window that is larger than the available area of the screen it opens on, as far
// as its minimum size lets it, frame included.
void fitOnScreen(QWidget* window);

// Fits the window, then moves it, frame included, to the centre of that available area. A window that
// is larger still keeps its top left corner, and so its title bar, on the screen.
void centreOnScreen(QWidget* window);
