#pragma once
// The fixture of the dialog tests: the drawing globals at their defaults, a
// measuring target in millimetres, the hint table filled and a fresh run
// (no hint shown yet), the program's dialog provider installed and a
// scripted modal runner that drives every window the test opens. Also a
// few ways to look at a preview image.

#include "DrawingGlobalsScope.h"
#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.VCL.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Basic.OperationHints.h"
#include "Nvx4.HMI.DialogProvider.h"
#include "Nvx4.HMI.Form.h"
#include "ScriptedModalRunner.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class TDialogTest : public ::testing::Test {
protected:
    TDialogTest() : FShown(OperationHintShownArray())
    {
        MusicFont_SetDefaultFontInfos();
        FTarget = std::make_unique<TNvx4DestGraphicsScope>(TGPGraphics::CreateForMeasuring(), true);
        OperationHintData_InitializeAll();
        OperationHintShownArray().fill(false);
    }
    ~TDialogTest() override
    {
        FTarget.reset();
        OperationHintShownArray() = FShown;
    }

    TDrawingGlobalsScope Globals;
    TNvx4HMIDialogProviderScope Provider;
    TScriptedModalRunner Runner;

private:
    std::unique_ptr<TNvx4DestGraphicsScope> FTarget;
    std::array<bool, OperationHintTypeCount> FShown;
};

// Types AText into AWidget with key events: a key of its own for each
// ASCII character, for any other the character's text as an input method
// commits it.
inline void TypeKeys(QWidget* AWidget, const QString& AText)
{
    for (const QChar c : AText) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            QTest::keyClick(AWidget, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(AWidget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(AWidget, &release);
    }
}

// Sets an edit's text as typed: focus, select all, delete, then the keys.
inline void TypeInto(QLineEdit* AEdit, const QString& AText)
{
    AEdit->setFocus();
    AEdit->selectAll();
    QTest::keyClick(AEdit, Qt::Key_Delete);
    TypeKeys(AEdit, AText);
}

// The bounding box of the pixels of an image that differ from white
// (empty when every pixel is white).
inline QRect InkBounds(const QImage& AImage)
{
    QRect bounds;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if ((AImage.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The preview image of a window.
inline const QImage& PreviewOf(QDialog& AWindow, const char* AName = "imgPreview")
{
    return Child<TQkPreviewImage>(AWindow, AName)->GetImage();
}
