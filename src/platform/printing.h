// Printing a picture on one page, scaled to fit, and the print command that
// the windows' "&Print" menus run.
#pragma once

#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <exception>
#include <functional>

#include "common/errors.h"
#include "platform/text_printer.h"

class QPrinter;
class QWidget;

namespace voran {

// A printer that cannot start or finish the page.
class PrintError : public VoranError {
public:
    using VoranError::VoranError;
};

// Portrait when the picture is at least as tall as wide, else landscape.
QPageLayout::Orientation PictureOrientation(const QSize& picture);

// Where a picture lands on a printable area: as large as fits with its aspect
// ratio kept, anchored at the top-left corner. A zero height of either throws
// MathError(DivisionByZero).
QRectF FitPictureRect(const QSizeF& picture, const QSizeF& printable);

// Turns the printer to the picture's orientation and prints the picture on
// one page, fitted to the printable area. Starts and ends the document.
// Throws MathError for an empty picture, PrintError when the printer fails.
//
// Every print job here treats a printer that prints to a file alike: the
// pages are made in memory and replace the file only once they are whole and
// written (PrintError with the system's reason otherwise, the older file
// kept); a job that fails half-way sends nothing to a printer.
void PrintPictureFitPage(QPrinter& printer, const QImage& picture);

// The printer's pages as a text canvas, in the program's font at the printer's
// resolution, from the top-left corner of the first printable area. Starts the
// document (PrintError when the printer cannot); a page or the end of the
// document that fails throws PrintError (with the system's reason for a file
// that cannot be written). Ending the document sends the job; a canvas
// destroyed before that sends nothing.
std::unique_ptr<TextCanvas> PrinterPages(QPrinter& printer);

// Shows the printer dialog on the printer (through the dialog responder);
// false when the user cancels.
bool ChoosePrinter(QPrinter& printer, QWidget* parent);

// Shows a failed print: `caption` and, after a blank line, the reason.
void ReportPrintFailure(const std::exception& failure,
                        const QString& caption = QStringLiteral("Print Error!"));

enum class PrintOutcome { Declined, Cancelled, Printed, Failed };

// A window's print command: asks "Do you want to print this window?"; on Yes
// runs `prepare` (windows turn their background white there), captures the
// window's client area, lets the user choose the printer and prints the
// picture fitted to one page. A failure shows "Print Error!" and its reason
// (unless not `reportFailure`). The window puts back its own look afterwards,
// whatever the outcome.
PrintOutcome PrintWindowCommand(QWidget* window, const std::function<void()>& prepare = {},
                                bool reportFailure = true);

// A window that prints itself: asks as PrintWindowCommand does, then prints
// its client area at its size on the screen (a larger picture is cut by the
// page). A failure shows "Print Error!" and its reason.
PrintOutcome PrintWindowAtScreenSize(QWidget* window);

// A text window's print command: asks as PrintWindowCommand does, lets the
// user choose the printer, has `write` print its lines on the printer's pages
// (a line that does not fit starts a page) and sends the document. A failure
// shows "Print Error!" and its reason.
PrintOutcome PrintTextCommand(QWidget* window, const std::function<void(TextPrinter&)>& write);

} // namespace voran
