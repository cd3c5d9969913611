#pragma once
// How much a dialog's preview drew, so that a preview benchmark can refuse
// to time an empty picture.

#include "Nvx4.HMI.Form.h"

#include <QImage>
#include <QString>
#include <QWidget>

// The number of dark pixels of the form's preview AName (not its grey guides).
inline int InkPixels(QWidget& AForm, const QString& AName = QStringLiteral("imgPreview"))
{
    const QImage& image = AForm.findChild<TQkPreviewImage*>(AName)->GetImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    return count;
}
