#include "platform/capture.h"

#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QSaveFile>
#include <QWidget>

#include "platform/common_dialog.h"
#include "platform/message_box.h"

namespace voran {

QImage CaptureFormWindow(QWidget* window) {
    if (!window) return {};
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return sub->grab().toImage();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) return sub->grab().toImage();
    const QImage client = window->grab().toImage();
    if (!window->isWindow()) return client;
    const QRect frame = window->frameGeometry();
    if (frame.size() == window->size()) return client;
    QImage whole(frame.size(), QImage::Format_RGB32);
    whole.fill(window->palette().color(QPalette::Window));
    QPainter p(&whole);
    p.drawImage(window->geometry().topLeft() - frame.topLeft(), client);
    return whole;
}

QImage CaptureFormClient(QWidget* window) {
    if (!window) return {};
    QRect client = window->rect();
    // The menu bar is not part of the client area.
    for (QMenuBar* bar : window->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly)) {
        if (bar->isVisible() && bar->geometry().top() <= client.top())
            client.setTop(bar->geometry().bottom() + 1);
    }
    return window->grab(client).toImage();
}

bool SavePictureAsBitmap(const QImage& picture, const QString& fileName, QString* error) {
    QSaveFile file(fileName);
    bool ok = !picture.isNull() && file.open(QIODevice::WriteOnly);
    // Opaque pixels are written as a plain 24-bit bitmap.
    if (ok) ok = picture.convertToFormat(QImage::Format_RGB32).save(&file, "BMP");
    if (ok) ok = file.commit();
    if (!ok) {
        if (file.isOpen()) file.cancelWriting();
        if (error)
            *error =
                picture.isNull() ? QStringLiteral("The picture is empty.") : file.errorString();
    }
    return ok;
}

bool SaveWindowBitmapCommand(QWidget* window) {
    const QImage picture = CaptureFormWindow(window);
    clsCommonDialog dialog;
    dialog.setParent(window);
    dialog.setDialogTitle(QStringLiteral("Save Screen as Bitmap"));
    dialog.DefaultExt = QStringLiteral(".BMP");
    dialog.Filter = QStringLiteral("Bitmap Image (*.bmp)|*.bmp");
    if (!dialog.ShowSave() || dialog.FileName.isEmpty()) return false;
    const QString name = dialog.FileName;
    if (QFileInfo::exists(name) &&
        MsgBox(name + QStringLiteral(" already exists.\nDo you want to replace it?"),
               MsgButtons::YesNo, QString(), MsgIcon::Exclamation) != MsgResult::Yes)
        return false;
    QString reason;
    if (!SavePictureAsBitmap(picture, name, &reason)) {
        MsgBox(QStringLiteral("The picture could not be saved as ") + name + QStringLiteral(".\n") +
                   reason,
               MsgButtons::Ok, QString(), MsgIcon::Exclamation);
        return false;
    }
    return true;
}

} // namespace voran
