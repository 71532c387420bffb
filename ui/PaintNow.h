#pragma once

class QWidget;

// Puts what a window shows on the screen before a long piece of work on the user-interface thread, so
// that the user sees the window at once instead of a blank one until the work is over. A window just
// shown is not on the screen yet: the window system maps it and asks for its drawing a little later, so
// this waits for that (at most `waitMs`); a window long on the screen paints what is pending. Input
// waits meanwhile, but timers and posted events run: the caller must refuse to start its work again
// from inside. A window that is not visible is left alone.
void paintNow(QWidget* widget, int waitMs = 500);
