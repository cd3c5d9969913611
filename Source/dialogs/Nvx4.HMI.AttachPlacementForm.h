#pragma once
// What the special-text and extended-symbol editors share beyond the
// attachment editors' rules: the transform (scales, rotation, italic,
// mirror) with its arrows, the rotation menu, the four direction buttons
// round the preview (Shift alone for fine steps), "放大" and "辅助线", the
// help button, and the placement preview: the mark among the anchor and
// its other marks, with the cross, the offset line and the frame; without
// an anchor the mark alone, centred.

#include "Nvx4.HMI.AttachmentsForm.h"

#include <QToolButton>

class QMenu;

// A tool button that remembers the modifiers of the click that fired it.
class TQkModifierButton : public QToolButton {
public:
    explicit TQkModifierButton(QWidget* AParent) : QToolButton(AParent) {}
    // The modifiers held at the last click (the keyboard's for a key).
    Qt::KeyboardModifiers GetClickModifiers() const { return FModifiers; }

protected:
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    Qt::KeyboardModifiers FModifiers;
};

class TNvx4HMIAttachPlacementForm : public TNvx4HMIAttachmentsForm {
public:
    // AHelpLines: the help's own lines, the keys of a highlighted mark
    // follow. With bRedrawOnTypedPlacement typing into the offsets and scales
    // redraws the preview too (the arrows always do).
    TNvx4HMIAttachPlacementForm(const QString& AFormClass, const QString& ACaption, TNvx4SectionAttachmentsItemType AKind,
                                const std::array<QString, 3>& ACaptions, const QStringList& AHelpLines,
                                bool bRedrawOnTypedPlacement);

protected:
    // Draws the mark of the preview record at the pixel APt of the canvas.
    virtual void DrawMark(QPainter& ACanvas, const TrecNvx4FormInfo_EditAttachments& AInfo, bool bRelative,
                          float AScale, bool bAuxLines, const std::vector<TNvx4Symbol*>& ANeighbours,
                          TNvx4Symbol* AAnchor, const QPoint& APt) = 0;
    void UpdatePreview() override;
    // The offsets and both scales must be numbers.
    bool CheckTransformNumbers(bool bShowMessage);
    void SetTransform(const TrecNvx4SymbolTransform2& ATransform);
    // Scales default 1 (0 is stored as 1); the angle of type rtAny, 0 for a
    // text that is no number.
    TrecNvx4SymbolTransform2 GetTransform() const;
    void ShowHelp() const;

    TQkLabeledEdit* ledScaleX;
    TQkLabeledEdit* ledScaleY;
    TQkLabeledEdit* ledRotateAngle;
    QCheckBox* cbItalic;
    QCheckBox* cbMirror;
    QCheckBox* cbZoom;
    QCheckBox* cbAuxLines;
    TQkPreviewImage* imgPreview;

private:
    void AddPreviewControls();
    void AddTransformControls(bool bRedrawOnTypedPlacement);
    void StepDirection(TQkModifierButton* AButton, TQkLabeledEdit* AEdit, float ASign);
    void RotationMenuClick(int AIndex);

    QStringList FHelpLines;
    QMenu* FRotationMenu;
    // The rotation the edit was filled with, and its text then.
    TrecNvx4Rotate FShownRotate;
    QString FShownRotateText;
};
