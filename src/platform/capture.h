// Pictures of windows for printing and for saving as bitmap files.
//
// A capture renders the window itself rather than copying the screen, so a
// window covered by another, or not on screen at all, comes out as it is. Its
// pixels are the screen's: at a display scaling of 200 % a window 400 pixels
// wide comes out 800 pixels wide, as sharp as the screen shows it, with that
// ratio as the picture's devicePixelRatio.
#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace voran {

// The whole window at its outer size: with the frame and title bar of its
// MDI sub-window; a top-level window's system frame, which the program cannot
// render, is filled with the window colour.
QImage CaptureFormWindow(QWidget* window);
// The window's client area: the window without its menu bar.
QImage CaptureFormClient(QWidget* window);

// Writes a picture as a Windows bitmap file. The file is replaced only once
// the whole picture is written (ReplaceFile). False on failure, with the
// failure and the system's reason in `error`.
bool SavePictureAsBitmap(const QImage& picture, const QString& fileName, QString* error = nullptr);

// A window's "Save as bmp file" command: captures the whole window, asks for a
// file name ("Save Screen as Bitmap"), asks before replacing an existing file
// and reports a failed write in a message box. True when the file was written.
bool SaveWindowBitmapCommand(QWidget* window);

} // namespace voran
