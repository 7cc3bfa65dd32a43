/*
 * Takes pictures of program windows and saves them as bitmap files. The save command grabs the
 * window first, asks for a name, confirms replacing an existing file, and then hands the picture
 * to the writer, whose failures come back as a text to show instead of an exception.
 */
#include "platform/capture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>
#include <string_view>

#include "common/file_access.h"
#include "platform/common_dialog.h"
#include "platform/message_box.h"

namespace voran {

QImage CaptureFormWindow(QWidget* window) {
    if (!window) return {};
    // A form inside an MDI area is grabbed through its subwindow, which draws the title bar and
    // border, so these appear in the picture.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return sub->grab().toImage();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) return sub->grab().toImage();
    const QImage client = window->grab().toImage();
    if (!window->isWindow()) return client;
    // Grabbing a top-level window gives only its inside. The picture is enlarged to the frame's
    // size, with the border area left as plain window colour.
    const QRect frame = window->frameGeometry();
    if (frame.size() == window->size()) return client;
    // In pixels of the screen, as the window's own picture is.
    const double ratio = client.devicePixelRatio();
    QImage whole((QSizeF(frame.size()) * ratio).toSize(), QImage::Format_RGB32);
    // Set before the painter starts, so that drawing positions count in logical units. A frame of
    // 800 x 600 at ratio 1.5 has 1200 x 900 pixels but is still addressed as 800 x 600.
    whole.setDevicePixelRatio(ratio);
    whole.fill(window->palette().color(QPalette::Window));
    QPainter p(&whole);
    p.drawImage(QPointF(window->geometry().topLeft() - frame.topLeft()), client);
    return whole;
}

QImage CaptureFormClient(QWidget* window) {
    if (!window) return {};
    QRect client = window->rect();
    // The menu bar is not part of the client area.
    for (QMenuBar* bar : window->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly)) {
        // Moves only the top edge, so the height shrinks: a bar covering rows 0 to 21 has bottom
        // 21, and the client area starts at 22.
        if (bar->isVisible() && bar->geometry().top() <= client.top())
            client.setTop(bar->geometry().bottom() + 1);
    }
    return window->grab(client).toImage();
}

bool SavePictureAsBitmap(const QImage& picture, const QString& fileName, QString* error) {
    try {
        if (picture.isNull()) throw FileAccessError("The picture is empty.");
        // Encoded in memory first, so a failed encoding leaves an existing file of that name
        // untouched.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Opaque pixels are written as a plain 24-bit bitmap.
        if (!picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP"))
            throw FileAccessError("The picture could not be encoded as a bitmap.");
        ReplaceFile(fileName.toStdString(), std::string_view(bytes.constData(), bytes.size()));
        return true;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromStdString(e.what());
        return false;
    }
}

bool SaveWindowBitmapCommand(QWidget* window) {
    const QImage picture = CaptureFormWindow(window);
    clsCommonDialog dialog;
    dialog.setParent(window);
    dialog.setDialogTitle(QStringLiteral("Save Screen as Bitmap"));
    dialog.DefaultExt = QStringLiteral(".BMP");
    dialog.Filter = QStringLiteral("Bitmap Image (*.bmp)|*.bmp");
    dialog.MaxFileSize = clsCommonDialog::LongestPath;
    // False covers a cancelled dialog as well as a failed save; only the failure shows a message.
    if (!dialog.ShowSave() || dialog.FileName.isEmpty()) return false;
    const QString name = dialog.FileName;
    if (QFileInfo::exists(name) &&
        MsgBox(name + QStringLiteral(" already exists.\nDo you want to replace it?"),
               MsgButtons::YesNo, QString(), MsgIcon::Exclamation) != MsgResult::Yes)
        return false;
    QString reason;
    if (!SavePictureAsBitmap(picture, name, &reason)) {
        MsgBox(QStringLiteral("The picture could not be saved as ") + name +
                   QStringLiteral(".\n\n") + reason,
               MsgButtons::Ok, QString(), MsgIcon::Exclamation);
        return false;
    }
    return true;
}

} // namespace voran
