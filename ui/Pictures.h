#pragma once
// Every picture of the program lives in its resources (ui/pictures/, made by
// scripts/make-pictures). The windows name them through these paths.

#include <QIcon>
#include <QPixmap>

namespace Pictures {

// Button glyphs, 20x20 (a 40x40 "@2x" twin is picked on high-DPI screens).
inline constexpr char kNewGlyph[] = ":/pictures/new.png";    // new source (SpeedButton9)
inline constexpr char kOpenGlyph[] = ":/pictures/open.png";  // load a file (SpeedButton10)
inline constexpr char kSaveGlyph[] = ":/pictures/save.png";  // every save button

// The About window.
inline constexpr char kAboutBitmap[] = ":/pictures/about.bmp";     // Image1, 337x249
inline constexpr char kAboutJpeg[] = ":/pictures/about.jpg";       // Image2, stretched to its box
inline constexpr char kAboutAnimation[] = ":/pictures/phases.gif"; // RxGIFAnimator1, 219x72

// The saving window's photograph, 338x450.
inline constexpr char kSavePhoto[] = ":/pictures/savephoto.jpg";

// The window icon in every size it is drawn in.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

}  // namespace Pictures

// The saving window's photograph, decoded by the program's JPEG module;
// a null pixmap if the resource is damaged.
QPixmap SavePhoto();

// The window icon with all its sizes.
QIcon WindowIcon();
