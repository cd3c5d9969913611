/*
 * Edits one standard text, a line of ABC text that may hold escapes and brace groups such as
 * {1=bE}, with a live preview. The stored form writes spaces and quotes as escapes;
 * EditText_FromStored makes them plain characters for the edit, and EditText_ToStored turns them
 * back for the result, the measuring and the preview. Menu actions are sent through FormKeyDown,
 * so a row and its function key run the same code. UnitEnd and UnitStart keep automatic line
 * breaks from splitting an escape or a group.
 */
#include "frmNvx4EditText.h"

#include "MyUtils.GDIPlus.Drawing.h"
#include "MyUtils.VCL.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.HMI.Common.h"
#include "frmNvx5DetectABCText.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>

namespace {

// Two characters, a backslash and an n, not a newline: the edit holds a single line, and the break
// exists only as this escape.
const QString LineBreak = QStringLiteral("\\n");

// The menu of the edit: a sample replaces the whole text, an insertion goes
// to the caret, an action is the key it names.
enum class TItemKind { Sample, Insert, Action, Heading, Separator };
struct TMenuRow {
    TItemKind Kind;
    const char16_t* Caption;
    const char16_t* Text;
    uint16_t Key;
};

// Keys are offsets from VK_F1, so VK_F1 + 4 is F5. The part of a caption after the tab is only
// display text; changing a key means changing the caption, this Key and the case in FormKeyDown
// together.
constexpr TMenuRow MenuRows[] = {
    {TItemKind::Sample, u"(间奏略)", u"(间奏略)", 0},
    {TItemKind::Sample, u"省略号……", u"……", 0},
    {TItemKind::Sample, u"制谱：XXX", u"制谱：XXX", 0},
    {TItemKind::Sample, u"本谱使用Tonlet软件制作", u"本谱用Tonlet软件制作", 0},
    {TItemKind::Sample, u"三、长音练习 (1=bE 3/4)", u"三、长音练习 ({1=bE,3/4})", 0},
    {TItemKind::Sample, u"此曲筒音作低音5d，以4/4拍为主", u"此曲筒音作{5d}，以{4/4}拍为主", 0},
    {TItemKind::Sample, u"定弦 56125612", u"{1=G,4/4} ( 定弦 {5dd} {6dd} {1d} {2d} {5} {6} {1g} {2g} )", 0},
    {TItemKind::Sample, u"多行文字-左对齐", u"第一行\\n还有第二行\\n哈哈还有第三行", 0},
    {TItemKind::Sample, u"多行文字-右对齐", u"{第一行\\n还有第二行\\n哈哈还有第三行}", 0},
    {TItemKind::Separator, u"", u"", 0},
    {TItemKind::Action, u"超宽折行(自动插入换行符\\n)\tF1", u"", VK_F1},
    {TItemKind::Action, u"在光标处插入换行符\\n\tF2", u"", VK_F1 + 1},
    {TItemKind::Action, u"删除所有换行符\\n\tF3", u"", VK_F1 + 2},
    {TItemKind::Action, u"粘贴文字(允许多行)\tF5", u"", VK_F1 + 4},
    {TItemKind::Separator, u"", u"", 0},
    {TItemKind::Heading, u"在光标处插入：", u"", 0},
    {TItemKind::Insert, u"-->全角空格", u"　", 0},
    {TItemKind::Insert, u"-->音符", u"{6d}", 0},
    {TItemKind::Insert, u"-->调号", u"{1=bE}", 0},
    {TItemKind::Insert, u"-->拍号", u"{2/4}", 0},
    {TItemKind::Insert, u"-->调号拍号", u"{1=F,3/4}", 0},
    {TItemKind::Insert, u"-->间隔", u"{Gap:5.0}", 0},
    {TItemKind::Insert, u"-->长休止", u"{ims:0,25.0,4}", 0},
    {TItemKind::Insert, u"-->自由休止", u"{ims:1,25.0,0}", 0},
    {TItemKind::Separator, u"", u"", 0},
    {TItemKind::Action, u"自动更正…\tF8", u"", VK_F1 + 7},
};

const char16_t* const HelpLines[] = {
    u"“标准文字”编辑窗口帮助",
    u"-------------------------------------",
    u"",
    u"标准文字的特点是：",
    u"(1) 只能是单行的，无法自动折行。但也可使用\\n来强制换行。",
    u"(2) 永远跟音符在一起混合排版(仿佛是一种特殊的音符)，占用排版空间。",
    u"(3) 通过使用ABC代码，可以夹杂调号拍号等。",
    u"(4) 典型的用途是谱字混排，比如“此处省略间奏”，或者在乐谱末尾加注。",
    u"(5) 标准模式下按F5即可添加标准文字。双击标准文字即可编辑。",
    u"",
    u"注意：",
    u"(1) 如果想让文字出现在音符的上方(或者下方)，应当使用特殊文字。",
    u"(2) 如果有大段文字并且希望能够自动折行，尽量使用文本框。",
    u"",
    u"本窗口相关快捷键：",
    u"(1) F1-->如果超宽自动插入换行符\\n",
    u"(2) F2-->人工插入换行符\\n",
    u"(3) F3-->删除所有换行符\\n",
    u"(4) F4-->示范填写(弹出菜单)",
    u"(5) F5-->粘贴文字(允许多行)",
    u"(6) F8-->自动更正",
};

// The last index of the escape or brace group that starts at AIndex; AIndex
// itself for a plain character (an unclosed group runs to the text's end).
int32_t UnitEnd(const QString& AText, int32_t AIndex)
{
    // Both ends are inclusive, hence size - 1. AIndex must lie inside the text, as the character
    // there is read below. In "a{6d}b" index 1 gives 4, the closing brace.
    const TQkRange rest = TQkRange::Create2(AIndex, static_cast<int32_t>(AText.size()) - 1);
    QChar ch;
    int32_t end = -1;
    if (ABC_ParseEscapeAt(AText, rest, ch, end))
        return end;
    if (AText[AIndex] == u'{') {
        const int32_t close = ABC_FindMatchingClose(AText, rest, QStringLiteral("{"), QStringLiteral("}"));
        return close >= 0 ? close : rest.GetEndIndex();
    }
    return AIndex;
}

// The start of the escape or brace group that holds AIndex; AIndex when it
// starts one or is a plain character.
int32_t UnitStart(const QString& AText, int32_t AIndex)
{
    // Walks whole units from the start of the text, because a character alone does not show
    // whether it stands inside a group. For "a{6d}b" and index 3 the units are 0..0 and 1..4, so
    // the result is 1. A negative index skips the loop and comes back as it is.
    for (int32_t i = 0; i <= AIndex;) {
        const int32_t end = UnitEnd(AText, i);
        if (AIndex <= end)
            return i;
        i = end + 1;
    }
    return AIndex;
}

} // namespace

// ===========================================================================
// Stored and plain forms

QString EditText_FromStored(const QString& AStoredText)
{
    QString plain;
    const int32_t size = static_cast<int32_t>(AStoredText.size());
    for (int32_t i = 0; i < size;) {
        QChar ch;
        int32_t end = -1;
        // Only escapes for a space or a quote become characters: "a\sb" turns into "a b", while \n
        // and others stay written out so that they remain visible and editable.
        if (ABC_ParseEscapeAt(AStoredText, TQkRange::Create2(i, size - 1), ch, end) &&
            (ch == u' ' || ch == u'"')) {
            plain += ch;
            i = end + 1;
            continue;
        }
        // Another escape is copied as one piece, so that its tail is not parsed again; without an
        // escape, end is still -1 and one character is copied.
        const int32_t last = end >= 0 ? end : i;
        plain += AStoredText.mid(i, last - i + 1);
        i = last + 1;
    }
    return plain;
}

QString EditText_ToStored(const QString& AEditText)
{
    QString stored = AEditText;
    // The text is put between double quotes for drawing, so an inner quote has to be escaped.
    // Neither replacement contains a space or a quote, so the order of the two lines does not
    // matter.
    stored.replace(u' ', QStringLiteral("\\s"));
    stored.replace(u'"', QStringLiteral("\\x0022"));
    return stored;
}

// ===========================================================================
// TNvx4FormEditText

TNvx4FormEditText::TNvx4FormEditText()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditText"), QStringLiteral("插入标准文字"), 560, 300),
      PopupMenu_Sample(new QMenu(this))
{
    QGroupBox* gbText = AddGroupBox(QStringLiteral("gbText"), QStringLiteral("文字"), QRect(12, 8, 536, 56));
    btnedText = new TQkButtonedEdit(gbText);
    btnedText->setObjectName(QStringLiteral("btnedText"));
    btnedText->setGeometry(10, 22, 516, 24);
    PopupMenu_Sample->setObjectName(QStringLiteral("PopupMenu_Sample"));
    btnedText->SetDropDownMenu(PopupMenu_Sample);
    BuildMenu();
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(12, 72, 536, 180));
    AddButton(QStringLiteral("btnSample"), QStringLiteral("示范填写"), QRect(12, 264, 75, 25),
              [this] { TQkMyUtilsVCL::PopupMenu_ButtonedEdit(btnedText); });
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(93, 264, 75, 25), [this] { UpdatePreview(); });
    AddButton(QStringLiteral("btnHelp"), QStringLiteral("帮助"), QRect(174, 264, 75, 25), [this] { ShowHelp(); });
    const QRect remove(392, 264, 75, 25);
    AddOKCancelRemove(QRect(311, 264, 75, 25), QRect(473, 264, 75, 25), &remove);
    QObject::connect(btnedText, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
}

TNvx4FormEditText::~TNvx4FormEditText() = default;

void TNvx4FormEditText::BuildMenu()
{
    for (const TMenuRow& row : MenuRows) {
        if (row.Kind == TItemKind::Separator) {
            PopupMenu_Sample->addSeparator();
            continue;
        }
        const QString text = QString::fromUtf16(row.Text);
        QAction* item = PopupMenu_Sample->addAction(QString::fromUtf16(row.Caption));
        switch (row.Kind) {
        case TItemKind::Sample:
            QObject::connect(item, &QAction::triggered, this, [this, text] { btnedText->setText(text); });
            break;
        case TItemKind::Insert:
            QObject::connect(item, &QAction::triggered, this,
                             [this, text] { TQkMyUtilsVCL::Edit_InsertText(btnedText, text); });
            break;
        case TItemKind::Action:
            QObject::connect(item, &QAction::triggered, this, [this, key = row.Key] {
                // FormKeyDown clears the key through its reference parameter, so it gets a local
                // copy and the row's key stays intact for the next click.
                uint16_t pressed = key;
                FormKeyDown(pressed, 0);
            });
            break;
        default: item->setEnabled(false); break;
        }
    }
}

void TNvx4FormEditText::SetHMIFromInfo(const TrecNvx4FormInfo_EditText& AInfo)
{
    // These fields come first, because setting the text can already trigger UpdatePreview, which
    // places its drawing by them.
    FX_Left = AInfo.ForPreview_X_Left;
    FABCText_Left = AInfo.ForPreview_ABCText_Left;
    FFirstSymbolRefPt = AInfo.ForPreview_FirstSymbolRefPt;
    SetCaptionByEditType(
        {QStringLiteral("插入标准文字"), QStringLiteral("修改标准文字"), QStringLiteral("删除标准文字")});
    TQkMyUtilsVCL::ButtonedEdit_SetText(btnedText, EditText_FromStored(AInfo.Text_ABC));
    // An empty text in a new edit causes no change signal, so the first preview is asked for here.
    UpdatePreview();
}

void TNvx4FormEditText::GetInfoFromHMI(TrecNvx4FormInfo_EditText& AInfo) const
{
    AInfo.EditType = FEditType;
    AInfo.Text_ABC = EditText_ToStored(btnedText->text());
}

void TNvx4FormEditText::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    const TShiftState modifiers = Shift & (ssShift | ssAlt | ssCtrl);
    if (Key == VK_F1 && modifiers == ssShift) {
        Key = 0;
        ShowHelp();
        return;
    }
    if (modifiers == 0) {
        // Key is set to 0 before the action to mark it as handled. Keys without a case, such as
        // F6, go on to the base form.
        switch (Key) {
        case VK_F1 + 0: Key = 0; InsertAutoLineBreaks(); return;
        case VK_F1 + 1: Key = 0; TQkMyUtilsVCL::Edit_InsertText(btnedText, LineBreak); return;
        case VK_F1 + 2: Key = 0; RemoveAllLineBreaks(); return;
        case VK_F1 + 3: Key = 0; TQkMyUtilsVCL::PopupMenu_ButtonedEdit(btnedText); return;
        case VK_F1 + 4: Key = 0; PasteMultiLineText(); return;
        case VK_F1 + 7: Key = 0; AutoCorrect(); return;
        default: break;
        }
    }
    TNvx4HMIForm::FormKeyDown(Key, Shift);
}

float TNvx4FormEditText::MeasureText(const QString& AText) const
{
    const IGPGraphics g = TGPGraphics::CreateForMeasuring(TNvx4HMICommon::PixelsPerInch,
                                                          TNvx4HMICommon::PixelsPerInch);
    const TNvx4DestGraphicsScope target(g, true);
    TGPRectF bounds;
    // A piece that cannot be drawn counts as 0 wide, so InsertAutoLineBreaks takes it as fitting
    // as long as FX_Left itself is within the limit.
    if (!HMI_DrawABCTextAtPoint(g, u'"' + EditText_ToStored(AText) + u'"', QString(), false, true, bounds,
                                HMIColor_Symbol, TGPPointF(0, 0), 1.0f, nssNormal))
        return 0;
    return bounds.Width;
}

void TNvx4FormEditText::InsertAutoLineBreaks()
{
    const float limit = GetDocOptions().Param_Paper.GetLayoutRight();
    QString text = btnedText->text();
    int32_t pos = 0;
    int32_t count = 0;
    // pos is the start of the current line and count the number of characters known to fit,
    // measured from FX_Left on each line. If six characters of "ABCDEFGH" fit, the break goes
    // before index 5, giving "ABCDE\nFGH", and pos becomes 7, the F, where measuring starts
    // afresh.
    while (pos + count < text.size()) {
        if (FX_Left + MeasureText(text.mid(pos, count + 1)) <= limit) {
            ++count;
            continue;
        }
        // Before the last character that still fitted, moved back out of
        // an escape or a group; no break when the line would keep nothing.
        const int32_t at = UnitStart(text, pos + count - 1);
        // This also ends the loop when one unit is wider than the line: a break put at pos would
        // leave the same unit first on the next line, again and again.
        if (at <= pos)
            break;
        text.insert(at, LineBreak);
        pos = at + static_cast<int32_t>(LineBreak.size());
        count = 0;
    }
    // An unchanged text is not set again, since setText would clear the edit's undo history and
    // move the caret.
    if (text != btnedText->text())
        btnedText->setText(text);
}

void TNvx4FormEditText::RemoveAllLineBreaks()
{
    QString text = btnedText->text();
    // Takes out breaks typed by hand as well as those from InsertAutoLineBreaks.
    text.remove(LineBreak);
    btnedText->setText(text);
}

void TNvx4FormEditText::PasteMultiLineText()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    QString text = clipboard->text();
    if (text.isEmpty())
        return;
    // The pair is replaced before its single characters; otherwise the line end in "a\r\nb" would
    // become two breaks.
    text.replace(QStringLiteral("\r\n"), LineBreak);
    text.replace(u'\r', LineBreak);
    text.replace(u'\n', LineBreak);
    // The converted text travels through the clipboard, which keeps it afterwards. Pasting over
    // the selection replaces the whole text and, unlike setText, can be undone.
    clipboard->setText(text);
    btnedText->selectAll();
    btnedText->paste();
}

void TNvx4FormEditText::AutoCorrect()
{
    // The detection form is handed the edit itself, so no text is copied back here.
    if (ShowFormDetectABCText_ForEdit(btnedText))
        UpdatePreview();
}

void TNvx4FormEditText::ShowHelp()
{
    QString text;
    for (const char16_t* line : HelpLines)
        text += QString::fromUtf16(line) + QStringLiteral("\r\n");
    GetDialogProvider().ShowMessage(text, QStringLiteral("帮助"));
}

void TNvx4FormEditText::UpdatePreview()
{
    QImage& image = imgPreview->GetImage();
    image.fill(Qt::white);
    {
        // The inner block ends the painter and the graphics built on it before Changed is called.
        QPainter painter(&image);
        const IGPGraphics g =
            TGPGraphics::FromPainter(&painter, TNvx4HMICommon::PixelsPerInch, TNvx4HMICommon::PixelsPerInch);
        const TNvx4DestGraphicsScope target(g, true);
        const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
        // Fits the paper's full width to the image, so that what follows is in paper millimetres:
        // 140 mm of image for 210 mm of paper gives a scale of 2/3, and an image 45 mm high then
        // spans 67.5.
        const float scale = TNvx4HMICommon::Pixel2mm(image.width()) / paper.Width;
        g->ScaleTransform(scale, scale);
        constexpr TGPColor Grey = 0xFF808080u;
        TQkGDIPlusDrawing::DrawDashedLine(g, {paper.MarginLeft, 0}, {paper.MarginLeft, 200}, Grey);
        TQkGDIPlusDrawing::DrawDashedLine(g, {paper.GetLayoutRight(), 0}, {paper.GetLayoutRight(), 200}, Grey);
        const QString text = u'"' + EditText_ToStored(btnedText->text()) + u'"';
        TGPRectF bounds;
        // The first pass at (0, 0) yields the bounds. The origin then shifts them so that their
        // left edge lies at FX_Left and they are centred in height: with a height of 60 and bounds
        // of Y -4 and height 6, origin.Y is 27 + 4 = 31, and the top lands at 27.
        if (HMI_DrawABCTextAtOrigin(g, text, QString(), false, true, bounds, HMIColor_Symbol, TGPPointF(0, 0), 1.0f,
                                    nssNormal)) {
            const float height = TNvx4HMICommon::Pixel2mm(image.height()) / scale;
            const TGPPointF origin(FX_Left - bounds.X, (height - bounds.Height) / 2 - bounds.Y);
            if (HMI_DrawABCTextAtOrigin(g, text, QString(), false, false, bounds, HMIColor_Symbol, origin, 1.0f,
                                        nssNormal)) {
                TQkGDIPlusDrawing::DrawRectangle_Dashed_Hair(g, bounds, HMIColor_Frame);
                // The text to the left is drawn with the same origin.Y, so that both line up; its
                // bounds are not needed afterwards.
                TGPRectF left;
                HMI_DrawABCTextAtOrigin(g, FABCText_Left, QString(), false, false, left, HMIColor_Symbol,
                                        TGPPointF(FFirstSymbolRefPt.X, origin.Y), 1.0f, nssNormal);
            }
        }
    }
    imgPreview->Changed();
}

bool ShowFormEditText(TrecNvx4FormInfo_EditText& AInfo) { return HMI_ShowSymbolEditor<TNvx4FormEditText>(AInfo); }
