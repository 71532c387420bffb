#pragma once
#include <QString>

// The faces that draw Han text in Simplified Chinese shapes. Under a locale that is not Chinese
// (C.UTF-8, en_US.UTF-8) the font configuration falls back for Han text on whichever CJK face it lists
// first, often a Japanese one (门 and 直 in their Japanese shapes), and a Linux system has none of the
// Windows faces that the windows name (宋体, 华文细黑).
namespace ChineseFaces {

// The installed Simplified Chinese face of each kind; the serif one is the sans one where no serif
// face is installed. Empty when no Simplified Chinese face is installed.
QString sansFamily();
QString serifFamily();

// At start-up, whatever the user's locale: the Chinese face names the windows ask for, where the
// system lacks them, stand for the installed faces of their kind (the Song faces for the serif one,
// the Hei faces for the sans one), and the sans face comes first in the application font's fallback
// for the characters its own face lacks. Needs the application object.
void install();

} // namespace ChineseFaces
