#pragma once
// What the editors of one attachments-section mark share (special text,
// extended symbol, special volta, special arc, hairpin, common mark, system
// brace, temporary voice). Each edits one TrecNvx4FormInfo_EditAttachments:
//
// - it fills and reads only a record of its own kind; any other kind is
//   left alone both ways;
// - its caption tells the edit type, and its remove button (disabled for
//   an addition) answers OK with setRemove and no check;
// - offsets "偏移X：" / "偏移Y：" with two decimals, read back as numbers
//   (0 for a text that is no number);
// - a colour box whose first item "Auto" stands for the score's ink
//   colour: a colour in the list selects its first item after "Auto", one
//   not in the list selects nothing, and nothing or "Auto" reads back as
//   the automatic ink colour;
// - the occupied sides "上" "下" "左" "右" as the bits 1, 2, 4, 8;
// - previews made from a scratch record set to the kind's defaults and
//   then read from the controls, drawn in opaque black: a preview shows
//   exactly what OK would answer.
//
// The show function keeps the anchor (AttachTo) and the mark being
// changed (AttachIndexToChange) for the previews, which read the anchor
// and its other marks from the document model the dialog provider hands
// out while the dialog runs (none: the mark is drawn alone).

#include "Nvx4.HMI.Form.h"

#include <array>
#include <vector>

class TNvx4SimpleBuffer;

class TNvx4HMIAttachmentsForm : public TNvx4HMIForm {
public:
    // A form of the class and default caption (as TNvx4HMIForm) editing the
    // marks of kind AKind, captioned by edit type with ACaptions (add,
    // change, remove).
    TNvx4HMIAttachmentsForm(const QString& AFormClass, const QString& ACaption, int AWidth, int AHeight,
                            TNvx4SectionAttachmentsItemType AKind, const std::array<QString, 3>& ACaptions);

    // The kind guard, the caption and remove button, the anchor kept, the
    // controls filled (SetHMIFromValue) and the preview drawn.
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditAttachments& AInfo);
    // The kind guard, the edit type written back, the controls read (GetValueFromHMI).
    void GetInfoFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const;

    TNvx4SectionAttachmentsItemType GetKind() const { return FKind; }
    // Whether the record is of this form's kind.
    bool IsMyKind(const TrecNvx4FormInfo_EditAttachments& AInfo) const { return AInfo.Value.Header.aType == FKind; }
    // Draws the preview from the controls (nothing by default).
    virtual void UpdatePreview() {}

    // How an arrow steps its edit: up adds Step, down subtracts it, the
    // result clamped to Min..Max and written with Decimals.
    struct TrecStepRule {
        float Step;
        float Min;
        float Max;
        int Decimals;
    };
    // No limit.
    static constexpr float NoLimit = 3.0e38f;

protected:
    // ---- What each form gives ----
    // Fills the controls from a record of the form's kind.
    virtual void SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo) = 0;
    // Reads the controls into a record of the form's kind.
    virtual void GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const = 0;
    // Sets the record to the kind's defaults (the scratch record of previews).
    virtual void SetToKindDefault(TrecNvx4FormInfo_EditAttachments& AInfo) const = 0;

    // ---- The scratch record ----
    // The kind's defaults, the anchor, then what OK would answer.
    TrecNvx4FormInfo_EditAttachments GetPreviewInfo() const;
    // The symbol of a record in black, fitted with the factor 0.9 and
    // centred in AImage (white when it has no bounds).
    template <typename TSymbol, typename TRecord>
    static void ShowFittedSymbol(TQkPreviewImage* AImage, const TRecord& ARecord)
    {
        TSymbol symbol(&ARecord);
        AImage->GetImage().fill(Qt::white);
        AImage->ShowSymbol(symbol);
    }

    // ---- Offsets ----
    // "偏移X：" and "偏移Y：" (ledOffsetCoefX, ledOffsetCoefY); AColon the
    // colon of their captions.
    void AddOffsetEdits(const QRect& AX, const QRect& AY, QWidget* AParent = nullptr,
                        const QString& AColon = QStringLiteral("："));
    void SetOffsets(const TGPPointF& AOffsetCoef);
    TGPPointF GetOffsets() const;

    // ---- Colour ----
    // The colour box "ColorBox" with "Auto" first for the ink colour.
    TQkColorBox* AddColorBox(const QRect& AGeometry, QWidget* AParent = nullptr);
    void SetColor(bool bAutoColor, TGPColor AColor);
    void GetColor(bool& bAutoColor, TGPColor& AColor) const;

    // ---- Occupied sides ----
    // The group "占位" with cbOcupyUp, cbOcupyDown, cbOcupyLeft, cbOcupyRight.
    QGroupBox* AddOcupyGroup(const QRect& AGeometry, QWidget* AParent = nullptr);
    void SetOcupy(TNvx4AttachmentsOcupyTypes AOcupy);
    TNvx4AttachmentsOcupyTypes GetOcupy() const;

    // ---- Arrows ----
    // One arrow step of an edit (change events detached); a text that is
    // no number stays.
    static void StepEdit(TQkLabeledEdit* AEdit, bool bUp, const TrecStepRule& ARule);
    // An arrow pair AName beside AEdit: each click steps it, after the
    // form's check when bCheckFirst (a failing check stops the step), then
    // redraws the preview when bRedraw.
    TQkUpDown* AddStepArrows(const QString& AName, TQkLabeledEdit* AEdit, const QRect& AGeometry,
                             const TrecStepRule& ARule, bool bCheckFirst, bool bRedraw = true,
                             QWidget* AParent = nullptr);

    // ---- The anchor ----
    // The model the previews read (null without one).
    TNvx4SimpleBuffer* GetModel() const;
    // The anchor symbol (null when AttachTo names no basic symbol) and the
    // symbols of all its marks (lyrics, articulations, arcs, voltas, attachments).
    TNvx4Symbol* GetAnchorSymbol(std::vector<TNvx4Symbol*>& ANeighbours) const;

    int32_t FAttachTo = -1;
    int32_t FAttachIndexToChange = -1;
    TQkLabeledEdit* ledOffsetCoefX = nullptr;
    TQkLabeledEdit* ledOffsetCoefY = nullptr;
    TQkColorBox* ColorBox = nullptr;
    std::array<QCheckBox*, 4> cbOcupy{};

private:
    TNvx4SectionAttachmentsItemType FKind;
    std::array<QString, 3> FCaptions;
};

// The show function of an attachment editor: the edit type kept, the form
// filled (with its preview), shown, and on OK read back; true exactly on OK.
template <typename TForm, typename... TContext>
bool HMI_ShowAttachmentsEditor(TrecNvx4FormInfo_EditAttachments& AInfo, TContext&&... AContext)
{
    return HMI_ShowSymbolEditor<TForm>(AInfo, std::forward<TContext>(AContext)...);
}
