#pragma once
// The frame every dialog form is built on, and the small controls the forms
// share. A form is created by its show function with no owner, filled from
// an info record (SetHMIFromInfo), shown modally through the modal runner,
// read back into the record on OK only (GetInfoFromHMI) and freed: the
// record is untouched by Cancel, Esc or the close box. OK closes the form
// only when its Check passes; a remove button sets the edit type to
// setRemove and closes with OK, no check run.
//
// Keys reach the form before its controls: Enter is OK and Esc is Cancel
// (a form with a multi-line text takes OK only from Ctrl+Enter), and a
// form that builds texts may let F1 insert an ideographic space "　" at
// the caret of its focused edit. A form lays out its controls in pixels at
// 96 DPI, each named as the form's designer named it, so that tests find
// them. GUI thread only.

#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.KeyCodes.h"
#include "Nvx4.ABC.SectionTitle.h"
#include "Nvx4.Basic.Types.h"
#include "Nvx4.DialogProvider.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TNvx4Symbol;
class TQkLabeledEdit;

// The preview image of a form: a picture of the widget's size, drawn by
// the preview routines and shown as it is.
class TQkPreviewImage : public QWidget {
public:
    TQkPreviewImage(QWidget* AParent, const QRect& AGeometry);
    // The picture (the widget's size, white at first).
    QImage& GetImage() { return FImage; }
    // Shows what was drawn into the picture.
    void Changed() { update(); }
    // A symbol just made: updated, in black, fitted with the factor 0.9 and
    // centred (its bounds framed in red with bFrame), and shown.
    void ShowSymbol(TNvx4Symbol& ASymbol, bool bFrame = false);
    // A title-block item of a text, in black, framed, fitted with the factor
    // 0.9 and centred (white for a blank text), and shown.
    void ShowTitleItem(TNvx4SectionTitleItemType AItemType, const QString& AText);
    // Runs when a mouse button goes down on the picture, with the pixel.
    std::function<void(const QPoint& APt)> OnMouseDown;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    QImage FImage;
};

// A group box of radio buttons, one per item in columns; ItemIndex -1 when
// none is checked. OnClick runs when the user checks an item.
class TQkRadioGroup : public QGroupBox {
public:
    TQkRadioGroup(const QString& ACaption, const QStringList& AItems, int AColumns, QWidget* AParent,
                  const QRect& AGeometry);
    int GetItemIndex() const;
    // Checks item AIndex (none outside the items) without running OnClick.
    void SetItemIndex(int AIndex);
    QRadioButton* GetButton(int AIndex) const;
    QString GetItemText(int AIndex) const;
    int GetItemCount() const;
    std::function<void()> OnClick;

private:
    QButtonGroup* FGroup;
};

// A pair of arrow buttons beside an edit: OnClick(bUp) for each click.
class TQkUpDown : public QWidget {
public:
    TQkUpDown(QWidget* AParent, const QRect& AGeometry);
    QToolButton* GetUpButton() const { return FUp; }
    QToolButton* GetDownButton() const { return FDown; }
    std::function<void(bool bUp)> OnClick;

private:
    QToolButton* FUp;
    QToolButton* FDown;
};

// A list of the standard and extended colours, with the colour's swatch
// and name; with an automatic item, "Auto" stands first for the ink colour.
class TQkColorBox : public QComboBox {
public:
    TQkColorBox(QWidget* AParent, const QRect& AGeometry, bool bWithAutoItem, TGPColor AAutoColor);
    // The colour of item AIndex (the automatic one included); opaque black outside.
    TGPColor GetItemColor(int AIndex) const;
    // The first item after "Auto" of that colour (alpha ignored); -1 when none.
    int IndexOfColor(TGPColor AColor) const;
    bool WithAutoItem() const { return FbWithAutoItem; }

private:
    void AddColorItem(const QString& AName, TGPColor AColor);
    bool FbWithAutoItem;
};

// The base of every dialog form.
class TNvx4HMIForm : public QDialog {
public:
    // A form of class AFormClass (its object name) with the resource
    // caption ACaption and a client area of AWidth x AHeight pixels; the
    // common set-up is applied.
    TNvx4HMIForm(const QString& AFormClass, const QString& ACaption, int AWidth, int AHeight);
    ~TNvx4HMIForm() override;

    // Shows the form modally through the modal runner; its modal result.
    int ShowModal();
    TNvx4SymbolEditType GetEditType() const { return FEditType; }
    void SetEditType(TNvx4SymbolEditType AEditType) { FEditType = AEditType; }

    // The handlers of the standard buttons.
    virtual void btnOKClick();
    void btnCancelClick();
    void btnRemoveClick();

protected:
    // The validation of OK; with bShowMessage a failure explains itself.
    virtual bool Check(bool bShowMessage);
    // Sees every key pressed in the form before its controls; Key 0 takes
    // it. The default: Enter is OK (with Ctrl only when FbCtrlEnterIsOK),
    // Esc is Cancel, F1 inserts "　" when FbF1InsertsIdeographicSpace.
    virtual void FormKeyDown(uint16_t& Key, TShiftState Shift);
    // The numeric check of labelled edits: "存在非法数值！" (with
    // bShowMessage) when an enabled one holds no number.
    bool CheckNumbers(bool bShowMessage, std::initializer_list<const TQkLabeledEdit*> AEdits);
    // The caption of the edit type from the three (setAdd, setChange,
    // setRemove) and the remove button enabled except for setAdd.
    void SetCaptionByEditType(const std::array<QString, 3>& ACaptions);

    // ---- Controls at pixel positions (the parent defaults to the form) ----
    QPushButton* AddButton(const QString& AName, const QString& ACaption, const QRect& AGeometry,
                           std::function<void()> AOnClick, QWidget* AParent = nullptr);
    // "确定", "取消" and (when ARemove is not null) "删除" at their positions.
    void AddOKCancelRemove(const QRect& AOK, const QRect& ACancel, const QRect* ARemove);
    QLabel* AddLabel(const QString& AName, const QString& ACaption, const QRect& AGeometry, QWidget* AParent = nullptr);
    QComboBox* AddComboBox(const QString& AName, const QStringList& AItems, const QRect& AGeometry,
                           QWidget* AParent = nullptr);
    QSpinBox* AddSpinEdit(const QString& AName, int AMin, int AMax, const QRect& AGeometry,
                          QWidget* AParent = nullptr);
    TQkLabeledEdit* AddLabeledEdit(const QString& AName, const QString& ACaption, const QRect& AGeometry,
                                   QWidget* AParent = nullptr);
    QCheckBox* AddCheckBox(const QString& AName, const QString& ACaption, const QRect& AGeometry,
                           QWidget* AParent = nullptr);
    QGroupBox* AddGroupBox(const QString& AName, const QString& ACaption, const QRect& AGeometry,
                           QWidget* AParent = nullptr);
    TQkRadioGroup* AddRadioGroup(const QString& AName, const QString& ACaption, const QStringList& AItems,
                                 int AColumns, const QRect& AGeometry, QWidget* AParent = nullptr);
    TQkPreviewImage* AddPreviewImage(const QString& AName, const QRect& AGeometry, QWidget* AParent = nullptr);
    TQkUpDown* AddUpDown(const QString& AName, const QRect& AGeometry, QWidget* AParent = nullptr);
    // A read-only text of lines without a frame.
    QPlainTextEdit* AddNote(const QString& AName, const QStringList& ALines, const QRect& AGeometry,
                            QWidget* AParent = nullptr);

    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void reject() override;
    void showEvent(QShowEvent* AEvent) override;

    TNvx4SymbolEditType FEditType = setAdd;
    bool FbCtrlEnterIsOK = false;
    bool FbF1InsertsIdeographicSpace = false;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnRemove = nullptr;

private:
    // The window that was active when the form was made: it is centred on it.
    QPointer<QWidget> FMainForm;
    // A key the form left is on its way to the controls.
    bool FbForwardingKey = false;
};

// For a form's Check on OK: the count typed in the spin edit but not yet
// committed (no Enter, no arrow, the focus still inside) becomes its value,
// held to its range as the edit would hold it; a text that is no number
// leaves the value. Answers the value. Closing the form would otherwise put
// back the last value the edit took.
int HMI_SpinEdit_TakeTypedValue(QSpinBox& ASpinEdit);

// The show function of a symbol editor: the edit type kept, the form
// filled, shown, and on OK read back; true exactly on OK.
template <typename TForm, typename TInfo, typename... TContext>
bool HMI_ShowSymbolEditor(TInfo& AInfo, TContext&&... AContext)
{
    TForm form(std::forward<TContext>(AContext)...);
    form.SetEditType(AInfo.EditType);
    form.SetHMIFromInfo(AInfo);
    if (form.ShowModal() != mrOk)
        return false;
    form.GetInfoFromHMI(AInfo);
    return true;
}

// The show function of a tool dialog (no edit type).
template <typename TForm, typename TInfo, typename... TContext>
bool HMI_ShowForm(TInfo& AInfo, TContext&&... AContext)
{
    TForm form(std::forward<TContext>(AContext)...);
    form.SetHMIFromInfo(AInfo);
    if (form.ShowModal() != mrOk)
        return false;
    form.GetInfoFromHMI(AInfo);
    return true;
}
