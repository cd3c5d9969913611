/*
 * Edits the seven rows of a title block, each with text, font size and position, beside a
 * clickable preview. Texts and positions live in the controls; GetInfoFromHMI collects them for
 * the preview as well as for the final result. Sizes live in the shared music font, which StepSize
 * alters at once, so ShowFormEditTitleBlock takes a snapshot first and puts it back unless the
 * dialog ends with OK. Menus, keys and buttons lead to commands, most of which write a row's text,
 * and its change signal redraws the preview. UpdatePreview also records where the rows lie, for
 * the mouse handler.
 */
#include "frmNvx4EditTitleBlock.h"

#include "MyUtils.Format.h"
#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.GDIPlus.Transform.h"
#include "MyUtils.VCL.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.TitleBlock.h"
#include "frmNvx4EditTitleBlock_GetABCText.h"
#include "frmNvx4EditTitleBlock_SimpleSetup.h"
#include "frmNvx5DetectABCText.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace {

constexpr float SizeStep = 0.25f;
constexpr float SmallestSize = 0.1f;
constexpr float PosStep = 0.5f;

// The entries follow the row order that RowFontUsage, SampleTexts and MenuNames share and that the
// tbit indices address; moving one row means moving it in all of them.
const char16_t* const RowNames[] = {u"引语", u"曲名", u"副标题", u"副标题2", u"调号拍号", u"词曲作者", u"速度表情"};

// The keys named here are acted on through the KeyRows table in FormKeyDown; the two lists must be
// changed together.
const char16_t* const HelpLines[] = {
    u"“标题”编辑窗口帮助",
    u"-------------------------------------",
    u"",
    u"本窗口相关快捷键：",
    u"",
    u"F1-->切换标题的分散对齐",
    u"F2-->简易设定调号拍号",
    u"Shift+F2-->编辑调号拍号",
    u"F3-->简易设定词曲作者",
    u"Shift+F3-->编辑词曲作者",
    u"F4-->简易设定速度表情",
    u"Shift+F4-->编辑速度表情",
    u"F6-->自动更正调号拍号",
    u"F8-->自动更正速度表情",
    u"F9-->令词曲作者和副标题的顶部都与调号拍号的顶部平齐.",
    u"F11-->令词曲作者和副标题的中部都与调号拍号的中部平齐.",
    u"",
    u"菜单“编辑-->设置文本字体…”可设置标题内部的各项字体.",
    u"",
    u"------------------------",
    u"",
    u"为获得标准效果，经常需要使用大括号、ABC代码以及转义字符.",
};

// The sample title block of "示范填写", row by row.
const char16_t* const SampleTexts[] = {
    u"本谱使用Tonlet制作", u"{十五的月亮}", u"女声独唱", u"", u"{1=G,2/4}", u"{张三,店小二、王二麻子}",
    u"{J=70}  稍慢，真挚、深情地",
};

bool ContainsPoint(const TRect& ARect, const QPoint& APt)
{
    // Right and bottom count as outside, so a rectangle without width or height contains no point,
    // and a row with nothing in the preview cannot be clicked.
    return APt.x() >= ARect.Left && APt.x() < ARect.Right && APt.y() >= ARect.Top && APt.y() < ARect.Bottom;
}

// The title block of the controls laid out in the document's preview
// rectangle, as the score lays it out.
struct TPreviewLayout {
    TGPRectF LayoutRect = GetDocOptions().GetLayoutRectForTitleBlock_Preview();
    TGPRectF Used;
    TNvx4TitleBlockLinePaths Paths;
    TNvx4TitleBlockItemRects Rects;

    // UpdatePreview passes false because it fills the paths; AlignTops passes true, as the row
    // rectangles are enough for it.
    TPreviewLayout(const TrecNvx4SectionTitleBuffer& ABuffer, bool bOnlyCalc)
    {
        TitleBlock_Layout(LayoutRect, ABuffer, Used, Paths, bOnlyCalc, Rects);
    }
};

// The fonts of the seven rows as they were, put back by Restore.
class TTitleFontsSnapshot {
public:
    TTitleFontsSnapshot()
    {
        // The items are copied by value, because StepSize changes the shared fonts while the
        // dialog is open. Without a music font the entries stay at their defaults.
        for (int32_t row = 0; row < TNvx4FormEditTitleBlock::RowCount; ++row)
            if (const TrecNvx4CachedFontInfoItem* info = GMusicFont() ? GMusicFont()->GetFontInfoPtr(
                                                             TNvx4FormEditTitleBlock::RowFontUsage(row))
                                                                      : nullptr)
                FFonts[row] = *info;
    }
    void Restore() const
    {
        if (!GMusicFont())
            return;
        for (int32_t row = 0; row < TNvx4FormEditTitleBlock::RowCount; ++row)
            GMusicFont()->FontInfoArray_Set(TNvx4FormEditTitleBlock::RowFontUsage(row), FFonts[row].Font,
                                            FFonts[row].FamilyName_Init);
    }

private:
    std::array<TrecNvx4CachedFontInfoItem, TNvx4FormEditTitleBlock::RowCount> FFonts;
};

} // namespace

// A row outside 0 to RowCount - 1 gives fuDefault instead of reading past the table.
TNvx4FontUsage TNvx4FormEditTitleBlock::RowFontUsage(int32_t ARow)
{
    static constexpr TNvx4FontUsage Usages[] = {fuIntro,        fuTitle,             fuSubTitle,  fuSubTitle2,
                                                fuKeyAndMeters, fuWordsByAndMusicBy, fuExpression};
    return ARow >= 0 && ARow < RowCount ? Usages[ARow] : fuDefault;
}

// An initial row outside the range leaves nothing selected, held as -1; the preview then draws no
// red box and showEvent puts the focus on the title.
TNvx4FormEditTitleBlock::TNvx4FormEditTitleBlock(int32_t AInitItem)
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditTitleBlock"), QStringLiteral("编辑标题框"), 604, 440),
      FSelectedItem(AInitItem >= 0 && AInitItem < RowCount ? AInitItem : -1)
{
    QGroupBox* content = AddGroupBox(QStringLiteral("gbContent"), QStringLiteral("内容"), QRect(8, 8, 500, 240));
    AddLabel(QStringLiteral("lblSizeHeading"), QStringLiteral("大小"), QRect(346, 22, 50, 18), content);
    AddLabel(QStringLiteral("lblPosHeading"), QStringLiteral("位置"), QRect(424, 22, 50, 18), content);
    // The edits made here call UpdatePreview when their text changes, and that needs imgPreview,
    // which is created just after; so no text may be put into them yet.
    CreateRows(content);
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(8, 256, 500, 176));
    imgPreview->OnMouseDown = [this](const QPoint& APt) { imgPreviewMouseDown(APt); };
    AddLabel(QStringLiteral("lblPreviewPos"), QStringLiteral("位置"), QRect(516, 262, 36, 18));
    UpDownPreview_Pos = AddUpDown(QStringLiteral("UpDownPreview_Pos"), QRect(520, 282, 17, 30));
    UpDownPreview_Pos->OnClick = [this](bool bUp) { UpDownPreview_PosClick(bUp); };
    AddLabel(QStringLiteral("lblPreviewSize"), QStringLiteral("大小"), QRect(558, 262, 36, 18));
    UpDownPreview_Size = AddUpDown(QStringLiteral("UpDownPreview_Size"), QRect(562, 282, 17, 30));
    UpDownPreview_Size->OnClick = [this](bool bUp) { UpDownPreview_SizeClick(bUp); };
    AddButton(QStringLiteral("btnSample"), QStringLiteral("示范填写"), QRect(516, 14, 80, 25), [this] { FillSample(); });
    AddButton(QStringLiteral("btnHelp"), QStringLiteral("帮助"), QRect(516, 46, 80, 25), [this] { ShowHelp(); });
    AddButton(QStringLiteral("btnFont"), QStringLiteral("设置字体"), QRect(516, 78, 80, 25), [this] { ShowFontHint(); });
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(516, 110, 80, 25), [this] { UpdatePreview(); });
    const QRect remove(516, 406, 80, 25);
    AddOKCancelRemove(QRect(516, 342, 80, 25), QRect(516, 374, 80, 25), &remove);
    BuildRowMenus();
}

TNvx4FormEditTitleBlock::~TNvx4FormEditTitleBlock() = default;

void TNvx4FormEditTitleBlock::CreateRows(QGroupBox* AContent)
{
    for (int32_t i = 0; i < RowCount; ++i) {
        const QString n = QString::number(i);
        // Rows stand 27 pixels apart, so the seventh starts at 45 + 27 * 6 = 207 and fits the
        // group box of height 240.
        const int top = 45 + 27 * i;
        Array_Name[i] = AddLabel(QStringLiteral("lblName") + n, QString::fromUtf16(RowNames[i]) + QStringLiteral("："),
                                 QRect(20, top, 65, 18), AContent);
        Array_Name[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = Array_Name[i]->font();
        bold.setBold(true);
        Array_Name[i]->setFont(bold);
        Array_Text[i] = new TQkButtonedEdit(AContent);
        Array_Text[i]->setObjectName(QStringLiteral("btnedText") + n);
        Array_Text[i]->setGeometry(84, top - 3, 244, 21);
        // textChanged, unlike textEdited, also fires when the program sets a text, so menu items,
        // builders and corrections redraw the preview as well.
        QObject::connect(Array_Text[i], &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
        Array_Size_Label[i] = AddLabel(QStringLiteral("lblSize") + n, QStringLiteral("4.00"), QRect(346, top, 28, 18),
                                       AContent);
        Array_Size_Label[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Array_Size_Updown[i] = AddUpDown(QStringLiteral("udSize") + n, QRect(380, top - 5, 17, 26), AContent);
        // The row number is captured by value, as the loop variable is gone when the click comes.
        Array_Size_Updown[i]->OnClick = [this, i](bool bUp) { StepSize(i, bUp); };
        Array_Pos_Label[i] = AddLabel(QStringLiteral("lblPos") + n, QStringLiteral("0.0"), QRect(424, top, 28, 18),
                                      AContent);
        Array_Pos_Label[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Array_Pos_Updown[i] = AddUpDown(QStringLiteral("udPos") + n, QRect(458, top - 5, 17, 26), AContent);
        Array_Pos_Updown[i]->OnClick = [this, i](bool bUp) { StepPos(i, bUp); };
    }
}

void TNvx4FormEditTitleBlock::BuildRowMenus()
{
    using TAction = void (TNvx4FormEditTitleBlock::*)();
    // A menu item runs its action, or puts its text into the row.
    struct TMenuRow {
        int32_t Row;
        const char16_t* Caption;
        TAction Action;
        const char16_t* Text;
    };
    // An entry carries either an action or a text, with the other null; the loop below tests
    // Action first. Within a menu the items appear in table order.
    static const TMenuRow MenuRows[] = {
        {tbitIntro, u"本谱使用Tonlet简谱编辑软件制作", nullptr, u"本谱使用Tonlet简谱编辑软件制作"},
        {tbitTitle, u"简易设定标题…", &TNvx4FormEditTitleBlock::SimpleSetup_Title, nullptr},
        {tbitTitle, u"分散对齐", &TNvx4FormEditTitleBlock::ToggleTitleScatterAlign, nullptr},
        {tbitTitle, u"十五的月亮", nullptr, u"十五的月亮"},
        {tbitTitle, u"十五的月亮  -->分散对齐", nullptr, u"{十五的月亮}"},
        {tbitKeyAndMeters, u"简易设定调号拍号…", &TNvx4FormEditTitleBlock::SimpleSetup_KeyAndMeters, nullptr},
        {tbitKeyAndMeters, u"编辑调号拍号…", &TNvx4FormEditTitleBlock::Builder_KeyAndMeters, nullptr},
        {tbitKeyAndMeters, u"自动更正…", &TNvx4FormEditTitleBlock::Detect_KeyAndMeters, nullptr},
        {tbitWordsByAndMusicBy, u"简易设定词曲作者…", &TNvx4FormEditTitleBlock::SimpleSetup_WordsByAndMusicBy, nullptr},
        {tbitWordsByAndMusicBy, u"简易设定词曲作者2(任意多行)…",
         &TNvx4FormEditTitleBlock::miSimpleSetup_WordsByAndMusicBy_2Click, nullptr},
        {tbitWordsByAndMusicBy, u"编辑词曲作者…", &TNvx4FormEditTitleBlock::Builder_WordsByAndMusicBy_New, nullptr},
        {tbitWordsByAndMusicBy, u"编辑词曲作者2…", &TNvx4FormEditTitleBlock::Builder_WordsByAndMusicBy, nullptr},
        {tbitExpression, u"简易设定速度表情…", &TNvx4FormEditTitleBlock::SimpleSetup_Expression, nullptr},
        {tbitExpression, u"编辑速度表情…", &TNvx4FormEditTitleBlock::Builder_Expression, nullptr},
        {tbitExpression, u"自动更正…", &TNvx4FormEditTitleBlock::Detect_Expression, nullptr},
    };
    // An empty name marks a row without a menu. Its slot in menus stays null, so MenuRows must
    // hold no entry for such a row.
    static const char* const MenuNames[] = {"PopupMenu_Intro",        "PopupMenu_Title",  "", "",
                                            "PopupMenu_KeyAndMeters", "PopupMenu_WordsBy", "PopupMenu_Expression"};
    std::array<QMenu*, RowCount> menus{};
    for (int32_t row = 0; row < RowCount; ++row) {
        if (*MenuNames[row] == '\0') {
            // Rows without a menu show no drop-down button.
            if (auto* button = Array_Text[row]->findChild<QAction*>(QStringLiteral("DropDownButton")))
                button->setVisible(false);
            continue;
        }
        menus[row] = new QMenu(this);
        menus[row]->setObjectName(QString::fromLatin1(MenuNames[row]));
        Array_Text[row]->SetDropDownMenu(menus[row]);
    }
    for (const TMenuRow& item : MenuRows) {
        QAction* action = menus[item.Row]->addAction(QString::fromUtf16(item.Caption));
        if (item.Action)
            QObject::connect(action, &QAction::triggered, this, [this, a = item.Action] { (this->*a)(); });
        else
            QObject::connect(action, &QAction::triggered, this,
                             [this, row = item.Row, text = QString::fromUtf16(item.Text)] { SetRowText(row, text); });
        // This item's tick shows whether the title is in braces, so the action is kept for the
        // aboutToShow handler and ToggleTitleScatterAlign.
        if (item.Action == &TNvx4FormEditTitleBlock::ToggleTitleScatterAlign) {
            miTitle_ScatterAlign = action;
            action->setCheckable(true);
        }
    }
    // Braces can also be typed or removed by hand, so the tick is worked out anew whenever the
    // menu opens.
    QObject::connect(menus[tbitTitle], &QMenu::aboutToShow, this, [this] {
        miTitle_ScatterAlign->setChecked(ABC_TextIsInBraces(Array_Text[tbitTitle]->text()));
    });
}

// ===========================================================================
// Filling and reading

void TNvx4FormEditTitleBlock::SetHMIFromInfo(const TrecNvx4FormInfo_EditTitleBlock& AInfo, bool bForPageSymbol)
{
    // The whole value is kept, so that parts of it without a control here pass through
    // GetInfoFromHMI unchanged.
    FValue = AInfo.Value;
    // Sizes are locked for a page symbol, both on the rows and beside the preview; texts and
    // positions stay editable.
    for (int32_t row = 0; row < RowCount; ++row) {
        Array_Size_Label[row]->setEnabled(!bForPageSymbol);
        Array_Size_Updown[row]->setEnabled(!bForPageSymbol);
    }
    UpDownPreview_Size->setEnabled(!bForPageSymbol);
    if (bForPageSymbol)
        SetCaptionByEditType({QStringLiteral("添加特殊标题"), QStringLiteral("修改特殊标题"), QStringLiteral("删除特殊标题")});
    else
        SetCaptionByEditType({QStringLiteral("设置标题"), QStringLiteral("设置标题"), QStringLiteral("删除标题")});
    // From here on the position labels are the store: 12.34 is written as 12.3, and 12.3 is what
    // GetInfoFromHMI reads back.
    for (int32_t row = 0; row < RowCount; ++row) {
        TQkMyUtilsVCL::ButtonedEdit_SetText(Array_Text[row], AInfo.Value.ABCTextArray[row]);
        TQkMyUtilsVCL::Label_SetText(Array_Pos_Label[row], Format("%.1f", AInfo.Value.LinePosArray[row]));
    }
    RefreshSizeLabels();
}

void TNvx4FormEditTitleBlock::GetInfoFromHMI(TrecNvx4FormInfo_EditTitleBlock& AInfo) const
{
    AInfo.EditType = FEditType;
    // The stored value is the base, and the loop lays the controls' texts and positions over it.
    // Texts are cut at SectionTitle_MaxTextLength, in the preview too, since UpdatePreview reads
    // through here.
    AInfo.Value = FValue;
    for (int32_t row = 0; row < RowCount; ++row) {
        AInfo.Value.ABCTextArray[row] = Array_Text[row]->text().left(SectionTitle_MaxTextLength);
        AInfo.Value.LinePosArray[row] = TQkMyUtilsVCL::Label_GetValue_Single(Array_Pos_Label[row], 0);
    }
}

void TNvx4FormEditTitleBlock::RefreshSizeLabels()
{
    for (int32_t row = 0; row < RowCount; ++row)
        TQkMyUtilsVCL::Label_SetText(Array_Size_Label[row], Format("%.2f", MusicFont_GetFontSize(RowFontUsage(row))));
}

// A text equal to the present one fires no change signal; a different one redraws the preview
// without a further call.
void TNvx4FormEditTitleBlock::SetRowText(int32_t ARow, const QString& AText) { Array_Text[ARow]->setText(AText); }

// ===========================================================================
// The preview

void TNvx4FormEditTitleBlock::UpdatePreview()
{
    QImage& image = imgPreview->GetImage();
    image.fill(Qt::white);
    // The old boxes are cleared first, so a row whose text has become empty no longer catches
    // clicks.
    BoundsArray_Items_Scaled_Device.fill(TRect());
    QPainter painter(&image);
    {
        // The graphics object works on the painter; the inner block ends its life before the
        // painter is used directly for the selection box.
        const IGPGraphics g =
            TGPGraphics::FromPainter(&painter, TNvx4HMICommon::PixelsPerInch, TNvx4HMICommon::PixelsPerInch);
        const TNvx4DestGraphicsScope target(g, true);
        TrecNvx4FormInfo_EditTitleBlock info;
        GetInfoFromHMI(info);
        const TPreviewLayout layout(info.Value, false);
        const float imageWidth = TNvx4HMICommon::Pixel2mm(image.width());
        if (imageWidth > 0 && image.height() > 0 && !layout.Used.IsEmptyArea() && layout.LayoutRect.Width > 0) {
            // The width alone decides the scale: a layout 200 mm wide in a preview 130 mm wide
            // gives 0.65, applied to the height as well. The test above keeps the divisor from
            // being zero.
            const float scale = imageWidth / layout.LayoutRect.Width;
            g->ScaleTransform(scale, scale);
            for (int32_t row = 0; row < RowCount; ++row) {
                if (layout.Paths[row] && !TQkGDIPlusPath::PathIsEmpty(layout.Paths[row]))
                    TQkGDIPlusPath::PathFill(g, layout.Paths[row], HMIColor_Symbol, true);
                // The box is converted with the scale in force, giving image pixels that
                // imgPreviewMouseDown can compare with the mouse position directly.
                if (!layout.Rects[row].IsEmptyArea())
                    BoundsArray_Items_Scaled_Device[row] = TQkGDIPlusTransform::WorldToDevice_Rect_VCL(g, layout.Rects[row]);
            }
        }
    }
    if (FSelectedItem >= 0) {
        const TRect& selected = BoundsArray_Items_Scaled_Device[FSelectedItem];
        // The selection box is already in pixels, so the painter must carry no scale, which would
        // move and shrink it a second time.
        painter.resetTransform();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(selected.ToQRect().adjusted(0, 0, -1, -1));
    }
    // Painting ends before the control is told, so that it shows the finished image.
    painter.end();
    imgPreview->Changed();
}

void TNvx4FormEditTitleBlock::imgPreviewMouseDown(const QPoint& APt)
{
    // Where boxes overlap, the lower row number wins. A click beside them all clears the
    // selection, after which the two up-downs next to the preview do nothing.
    FSelectedItem = -1;
    for (int32_t row = 0; row < RowCount; ++row)
        if (ContainsPoint(BoundsArray_Items_Scaled_Device[row], APt)) {
            FSelectedItem = row;
            break;
        }
    UpdatePreview();
}

void TNvx4FormEditTitleBlock::UpDownPreview_PosClick(bool bUp)
{
    if (FSelectedItem >= 0)
        StepPos(FSelectedItem, bUp);
}

void TNvx4FormEditTitleBlock::UpDownPreview_SizeClick(bool bUp)
{
    if (FSelectedItem >= 0)
        StepSize(FSelectedItem, bUp);
}

void TNvx4FormEditTitleBlock::StepPos(int32_t ARow, bool bUp)
{
    // Up moves the line up the page: a smaller place.
    TQkMyUtilsVCL::Label_AdjustValue(Array_Pos_Label[ARow], bUp ? -PosStep : PosStep, 1);
    // The label now holds the new position, 12.0 having become 11.5 on a click up, and the preview
    // reads it from there.
    UpdatePreview();
}

void TNvx4FormEditTitleBlock::StepSize(int32_t ARow, bool bUp)
{
    const TNvx4FontUsage usage = RowFontUsage(ARow);
    // The floor keeps a size above zero: 0.25 stepped down would be 0 and becomes 0.1.
    const float size = std::max(MusicFont_GetFontSize(usage) + (bUp ? SizeStep : -SizeStep), SmallestSize);
    // This changes the shared music font at once, not a copy in the form. The flag set next lets
    // ShowFormEditTitleBlock undo it on Cancel and report it on OK.
    MusicFont_SetFontSize(usage, size);
    bFontSizeAdjusted = true;
    RefreshSizeLabels();
    UpdatePreview();
}

// ===========================================================================
// OK, keys and showing

bool TNvx4FormEditTitleBlock::CheckAndCorrectABCText()
{
    struct TCheckedRow {
        int32_t Row;
        bool bForExpression;
        QString Old;
        QString New;
    };
    // These two rows alone go through the recogniser; the flag tells DetectABCText which of the
    // two kinds of text it is given.
    TCheckedRow rows[] = {{tbitKeyAndMeters, false, {}, {}}, {tbitExpression, true, {}, {}}};
    QString findings;
    for (TCheckedRow& r : rows) {
        r.Old = Array_Text[r.Row]->text();
        r.New = DetectABCText(r.Old, r.bForExpression);
        if (r.New != r.Old)
            findings += QStringLiteral("“") + r.Old + QStringLiteral("”应为\"") + r.New + QStringLiteral("\".\r\n");
    }
    if (findings.isEmpty())
        return true;
    // Findings of both rows are put in one question. Accepting writes both; a row without a
    // finding gets back the text it had, as New equals Old there.
    if (GetDialogProvider().ShowOperationHint(ofhtCorrectABCText, findings))
        for (const TCheckedRow& r : rows)
            SetRowText(r.Row, r.New);
    // False means that something was found, whether or not the corrections were accepted.
    return false;
}

bool TNvx4FormEditTitleBlock::Check(bool)
{
    // The result is not used: the corrections are an offer, and a user who declines them still
    // gets through with the texts as typed.
    CheckAndCorrectABCText();
    return true;
}

void TNvx4FormEditTitleBlock::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    using TAction = void (TNvx4FormEditTitleBlock::*)();
    struct TKeyRow {
        int FKey;
        bool bShift;
        TAction Action;
    };
    static const TKeyRow KeyRows[] = {
        {1, false, &TNvx4FormEditTitleBlock::ToggleTitleScatterAlign},
        {2, false, &TNvx4FormEditTitleBlock::SimpleSetup_KeyAndMeters},
        {2, true, &TNvx4FormEditTitleBlock::Builder_KeyAndMeters},
        {3, false, &TNvx4FormEditTitleBlock::SimpleSetup_WordsByAndMusicBy},
        {3, true, &TNvx4FormEditTitleBlock::Builder_WordsByAndMusicBy_New},
        {4, false, &TNvx4FormEditTitleBlock::SimpleSetup_Expression},
        {4, true, &TNvx4FormEditTitleBlock::Builder_Expression},
        {6, false, &TNvx4FormEditTitleBlock::Detect_KeyAndMeters},
        {8, false, &TNvx4FormEditTitleBlock::Detect_Expression},
        {9, false, &TNvx4FormEditTitleBlock::AlignTops},
        {11, false, &TNvx4FormEditTitleBlock::AlignMiddles},
    };
    // Other bits of the shift state are masked out so that the comparison below is exact: Ctrl+F2
    // matches neither of the F2 entries and goes to the base class.
    const TShiftState modifiers = Shift & (ssShift | ssAlt | ssCtrl);
    // Function key codes run on from VK_F1, so an entry with 6 means VK_F1 + 5.
    for (const TKeyRow& row : KeyRows)
        if (Key == VK_F1 + row.FKey - 1 && modifiers == (row.bShift ? ssShift : 0)) {
            // The key goes on to the focused control.
            (this->*row.Action)();
            return;
        }
    TNvx4HMIForm::FormKeyDown(Key, Shift);
}

void TNvx4FormEditTitleBlock::showEvent(QShowEvent* AEvent)
{
    TNvx4HMIForm::showEvent(AEvent);
    // Without a selection the title row gets the focus; the index -1 must not reach Array_Text.
    Array_Text[FSelectedItem >= 0 ? FSelectedItem : tbitTitle]->setFocus();
}

// ===========================================================================
// Builders, the recogniser and the other commands

void TNvx4FormEditTitleBlock::ToggleTitleScatterAlign()
{
    const QString title = Array_Text[tbitTitle]->text();
    // The toggle goes by the braces in the text, not by the menu tick: 十五的月亮 becomes {十五的月亮}, and
    // the next call takes the braces off again.
    const bool bSpaced = !ABC_TextIsInBraces(title);
    SetRowText(tbitTitle, bSpaced ? u'{' + ABC_RemoveBlanksExceptBetweenLetters(title) + u'}' : ABC_RemoveBraces(title));
    // A click on the checkable menu item has already flipped its tick, while F1 has not; setting
    // the state outright suits both ways in.
    miTitle_ScatterAlign->setChecked(bSpaced);
}

namespace {

// Runs a builder on its record's defaults; its text on OK, else nothing.
template <typename TInfo>
std::optional<QString> RunSimpleSetup(bool (*AShow)(TInfo&))
{
    // TInfo is deduced from the dialog function's parameter, so its record has to offer
    // SetToDefault and ToABCText.
    TInfo info;
    info.SetToDefault();
    // No value means cancelled, which differs from an empty text: that one comes from OK and
    // clears the row.
    if (!AShow(info))
        return std::nullopt;
    QString text;
    info.ToABCText(text);
    return text;
}

std::optional<QString> RunBuilder(bool (*AShow)(TrecNvx4FormInfo_GetABCText&))
{
    // One record type serves all these builders and holds the finished text itself, so no
    // conversion is needed as in RunSimpleSetup.
    TrecNvx4FormInfo_GetABCText info;
    info.SetToDefault();
    if (!AShow(info))
        return std::nullopt;
    return info.ABCText;
}

} // namespace

// Without a value the row keeps its text, so the commands below need no check for Cancel.
void TNvx4FormEditTitleBlock::SetRowText(int32_t ARow, const std::optional<QString>& AText)
{
    if (AText)
        SetRowText(ARow, *AText);
}

void TNvx4FormEditTitleBlock::SimpleSetup_Title()
{
    SetRowText(tbitTitle, RunSimpleSetup(&ShowFormEditTitleBlock_SimpleSetup_Title));
}

void TNvx4FormEditTitleBlock::SimpleSetup_KeyAndMeters()
{
    SetRowText(tbitKeyAndMeters, RunSimpleSetup(&ShowFormEditTitleBlock_SimpleSetup_KeyAndMeters));
}

void TNvx4FormEditTitleBlock::SimpleSetup_WordsByAndMusicBy()
{
    SetRowText(tbitWordsByAndMusicBy, RunSimpleSetup(&ShowFormEditTitleBlock_SimpleSetup_WordsByAndMusicBy));
}

// This variant has a menu item but no entry in KeyRows; F3 opens the plain one.
void TNvx4FormEditTitleBlock::miSimpleSetup_WordsByAndMusicBy_2Click()
{
    SetRowText(tbitWordsByAndMusicBy, RunSimpleSetup(&ShowFormEditTitleBlock_SimpleSetup_WordsByAndMusicBy_2));
}

void TNvx4FormEditTitleBlock::SimpleSetup_Expression()
{
    SetRowText(tbitExpression, RunSimpleSetup(&ShowFormEditTitleBlock_SimpleSetup_Expression));
}

void TNvx4FormEditTitleBlock::Builder_KeyAndMeters()
{
    SetRowText(tbitKeyAndMeters, RunBuilder(&ShowFormEditTitleBlock_KeyAndMeters_GetABCText));
}

// Shift+F3 and the menu item 编辑词曲作者 run the _New dialog instead; this one is reached through
// 编辑词曲作者2.
void TNvx4FormEditTitleBlock::Builder_WordsByAndMusicBy()
{
    SetRowText(tbitWordsByAndMusicBy, RunBuilder(&ShowFormEditTitleBlock_WordsByAndMusicBy_GetABCText));
}

void TNvx4FormEditTitleBlock::Builder_WordsByAndMusicBy_New()
{
    SetRowText(tbitWordsByAndMusicBy, RunBuilder(&ShowFormEditTitleBlock_WordsByAndMusicBy_GetABCText_New));
}

void TNvx4FormEditTitleBlock::Builder_Expression()
{
    SetRowText(tbitExpression, RunBuilder(&ShowFormEditTitleBlock_Expression_GetABCText));
}

void TNvx4FormEditTitleBlock::DetectRow(int32_t ARow, bool bForExpression)
{
    TrecNvx5FormInfo_DetectABCText info;
    info.SetToDefault();
    // Unlike the builders, which start from defaults, this dialog starts from the row's present
    // text; the row is written only if the dialog is accepted.
    info.ABCText_Old = Array_Text[ARow]->text();
    info.bForExpression = bForExpression;
    if (ShowFormDetectABCText(info))
        SetRowText(ARow, info.ABCText_New);
}

void TNvx4FormEditTitleBlock::AlignTops()
{
    TrecNvx4FormInfo_EditTitleBlock info;
    GetInfoFromHMI(info);
    // No painter is at hand here, so a measuring graphics object stands as the target; the scope
    // has to exist before the layout is worked out.
    const TNvx4DestGraphicsScope target(
        TGPGraphics::CreateForMeasuring(TNvx4HMICommon::PixelsPerInch, TNvx4HMICommon::PixelsPerInch), true);
    const TPreviewLayout layout(info.Value, true);
    const TGPRectF& keyAndMeters = layout.Rects[tbitKeyAndMeters];
    // An empty key row has no top to align to, so both other rows keep their positions.
    if (keyAndMeters.IsEmptyArea())
        return;
    // A position is the middle of its row, so half the row's own height is added to the wanted
    // top: with the key row's top at 20 and a subtitle 6 high, 23.0 puts the subtitle's top at 20.
    // An empty row keeps its position.
    for (int32_t row : {int32_t(tbitSubTitle), int32_t(tbitWordsByAndMusicBy)})
        if (!layout.Rects[row].IsEmptyArea())
            TQkMyUtilsVCL::Label_SetText(Array_Pos_Label[row],
                                         Format("%.1f", keyAndMeters.Y + layout.Rects[row].Height / 2));
    UpdatePreview();
}

void TNvx4FormEditTitleBlock::AlignMiddles()
{
    // Since positions are middles, copying the key row's label is enough and no layout is needed;
    // here an empty row takes the value too.
    for (int32_t row : {int32_t(tbitSubTitle), int32_t(tbitWordsByAndMusicBy)})
        TQkMyUtilsVCL::Label_SetText(Array_Pos_Label[row], Array_Pos_Label[tbitKeyAndMeters]->text());
    UpdatePreview();
}

void TNvx4FormEditTitleBlock::FillSample()
{
    // All seven texts are replaced, and the empty sample clears the second subtitle; sizes and
    // positions are not touched.
    for (int32_t row = 0; row < RowCount; ++row)
        TQkMyUtilsVCL::ButtonedEdit_SetText(Array_Text[row], QString::fromUtf16(SampleTexts[row]));
    UpdatePreview();
}

void TNvx4FormEditTitleBlock::ShowHelp()
{
    GetDialogProvider().ShowMessage(HMI_LinesOf(HelpLines).join(QStringLiteral("\r\n")), QStringLiteral("帮助"));
}

void TNvx4FormEditTitleBlock::ShowFontHint()
{
    GetDialogProvider().ShowMessage(
        QStringLiteral("在菜单“编辑-->设置文本字体”当中，可以设置标题字体和大小. 相应的快捷键是Ctrl+F5."), QString());
}

// ===========================================================================

bool ShowFormEditTitleBlock(TrecNvx4FormInfo_EditTitleBlock& AInfo, bool& bFontSizeAdjusted, bool bForPageSymbol,
                            int32_t AInitItem)
{
    bFontSizeAdjusted = false;
    // The snapshot has to precede ShowModal, as StepSize writes to the shared fonts while the form
    // is open.
    const TTitleFontsSnapshot fonts;
    TNvx4FormEditTitleBlock form(AInitItem);
    // The edit type is set first, since SetHMIFromInfo chooses the caption by it.
    form.SetEditType(AInfo.EditType);
    form.SetHMIFromInfo(AInfo, bForPageSymbol);
    // Setting the position labels redraws nothing, so the preview is drawn once more when
    // everything is filled in.
    form.UpdatePreview();
    if (form.ShowModal() != mrOk) {
        // A user expects Cancel to change nothing: the sizes go back.
        if (form.GetFontSizeAdjusted())
            fonts.Restore();
        return false;
    }
    // AInfo is written on this path alone; after Cancel the caller's record is as it was.
    form.GetInfoFromHMI(AInfo);
    bFontSizeAdjusted = form.GetFontSizeAdjusted();
    return true;
}
