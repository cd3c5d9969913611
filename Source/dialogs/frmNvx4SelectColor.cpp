/*
 * Lets the user pick colours in two modal dialogs: a palette of named colours, and a scheme with
 * one colour for each score element. The palette widget turns mouse positions into cell numbers
 * and reports them through callbacks. In the scheme dialog each colour edit of a row ends in
 * SetRowColor, which changes the form's working copy and has RefreshHMI load the controls from it
 * again. FbRefreshing is set meanwhile, so that the controls' own signals do not start another
 * edit. Apply copies the working copy into the application options.
 */
#include "frmNvx4SelectColor.h"

#include "MyUtils.GDIPlus.Common.h"
#include "MyUtils.VCL.h"
#include "Nvx4.Basic.GPColorItems.h"
#include "frmNvx4Main.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>

#include <algorithm>

namespace {

constexpr int CellWidth = 130;
constexpr int CellHeight = 40;
constexpr int GridLeft = 10;
constexpr int GridTop = 10;
constexpr int GridColumns = 6;
constexpr int SampleHeight = 24;
// The block at the end shows the colour as a full area beside the thin strokes of the characters.
const QString SampleText = QStringLiteral("我们123█");

// The sample text in AColor with its top-left at APt, 24 pixels high.
void DrawSample(QPainter& APainter, const QPoint& APt, TGPColor AColor)
{
    QFont font = APainter.font();
    font.setPixelSize(SampleHeight);
    APainter.setFont(font);
    APainter.setPen(QColor::fromRgba(AColor));
    APainter.drawText(QRect(APt, QSize(CellWidth, CellHeight)), Qt::AlignLeft | Qt::AlignTop, SampleText);
}

} // namespace

// ===========================================================================
// The named-colour picker

TQkColorPaletteBox::TQkColorPaletteBox(QWidget* AParent, TrecNvx4FormInfo_SelectColor& AInfo)
    : QWidget(AParent), FInfo(AInfo)
{
    setObjectName(QStringLiteral("pbPalette"));
    // Rounded up, so that a partly filled last row gets its height too: 20 colours in 6 columns
    // would give (20 + 5) / 6 = 4 rows.
    const int rows = (GPColorItemCount + GridColumns - 1) / GridColumns;
    setFixedSize(GridLeft * 2 + GridColumns * CellWidth, GridTop * 2 + rows * CellHeight);
    // Without tracking Qt sends move events only while a mouse button is held, and OnHover would
    // not follow the pointer.
    setMouseTracking(true);
}

int32_t TQkColorPaletteBox::IndexFromPoint(const QPoint& APt)
{
    // Point (280, 95) gives column (280 - 10) / 130 = 2 and row (95 - 10) / 40 = 2, so index 2 + 6
    // * 2 = 14. Points in the left or top margin count as the first column or row, and the free
    // cells after the last colour as that colour.
    const int column = std::max(0, (APt.x() - GridLeft) / CellWidth);
    const int row = std::max(0, (APt.y() - GridTop) / CellHeight);
    return std::min(column + GridColumns * row, GPColorItemCount - 1);
}

QPoint TQkColorPaletteBox::CellOrigin(int32_t AIndex)
{
    // The way back from IndexFromPoint: index 14 is column 2 of row 2 and starts at (270, 90).
    return {(AIndex % GridColumns) * CellWidth + GridLeft, (AIndex / GridColumns) * CellHeight + GridTop};
}

void TQkColorPaletteBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(FInfo.Color_BackGnd));
    for (int32_t i = 0; i < GPColorItems_GetCount(); ++i)
        DrawSample(painter, CellOrigin(i), GPColorItems_GetColor(i));
    // A colour that is not among the named ones gets no frame. The frame is drawn after the
    // samples so that it lies on top of them.
    const int32_t selected = GPColorItems_IndexOfColor(FInfo.Color_Selected);
    if (selected < 0)
        return;
    painter.setPen(QPen(Qt::red, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(CellOrigin(selected), QSize(120, 30)));
}

void TQkColorPaletteBox::mouseMoveEvent(QMouseEvent* AEvent)
{
    if (OnHover)
        OnHover(IndexFromPoint(AEvent->position().toPoint()));
}

void TQkColorPaletteBox::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    if (OnPick)
        OnPick(IndexFromPoint(AEvent->position().toPoint()));
}

TNvx4FormSelectColor::TNvx4FormSelectColor()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormSelectColor"), QStringLiteral("选择颜色(双击选择)"), 830, 600)
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sbPalette"));
    scroll->setGeometry(rect());
    pbPalette = new TQkColorPaletteBox(scroll, FInfo);
    scroll->setWidget(pbPalette);
    pbPalette->OnHover = [this](int32_t AIndex) {
        const TrecNvx5GPColorItem* item = GPColorItems_GetItem(AIndex);
        // The number shown counts from 1 and is padded to three digits, so index 6 reads #007. An
        // index without an item leaves the description empty.
        setWindowTitle(QStringLiteral("选择颜色(双击确定)     (#%1 - %2)")
                           .arg(AIndex + 1, 3, 10, QLatin1Char('0'))
                           .arg(item ? item->GetInfoStr() : QString()));
    };
    pbPalette->OnPick = [this](int32_t AIndex) {
        // The colour has to be stored before done ends the dialog; the double click stands in for
        // an OK button.
        FInfo.Color_Selected = GPColorItems_GetColor(AIndex);
        done(mrOk);
    };
}

void TNvx4FormSelectColor::SetHMIFromInfo(const TrecNvx4FormInfo_SelectColor& AInfo)
{
    FInfo = AInfo;
    pbPalette->update();
}

bool ShowFormSelectColor(TrecNvx4FormInfo_SelectColor& AInfo)
{
    return HMI_ShowForm<TNvx4FormSelectColor>(AInfo);
}

// ===========================================================================
// The multicolour scheme dialog

namespace {

// One row of the scheme dialog as data. A further element needs a line in ElementRows and a
// HighlightedModeRowCount to match, as controls, samples and refresh all loop up to that count.
struct TElementRow {
    TNvx5ScoreElementTypeForHilightedMode Element;
    const char16_t* Label;
    // The refinement flag that enables the row; none for the first five.
    bool (TrecNvx4ApplicationOptions_Page_Color::*Enabled)() const;
};

using C = TrecNvx4ApplicationOptions_Page_Color;

// The position here is the row number used for FRows, the control names and the samples. The first
// five rows have no flag to ask, and CreateRow sets the same five in bold by their number, so a
// main element must not be moved below them.
const TElementRow ElementRows[HighlightedModeRowCount] = {
    {setBackGnd, u"背景", nullptr},
    {setTitleBlock_Title, u"标题", nullptr},
    {setMelody, u"旋律", nullptr},
    {setLyric, u"歌词", nullptr},
    {setText, u"文字", nullptr},
    {setTitleBlock_Other, u"标题-其他", &C::HighlightedMode_GetXiFen_TitleBlock},
    {setSinglePart_AccompMelody, u"副旋律", &C::HighlightedMode_GetXiFen_Melody},
    {setSinglePart_OftenSymbol, u"常用符号", &C::HighlightedMode_GetXiFen_Melody},
    {setSinglePart_OtherSymbol, u"其他符号", &C::HighlightedMode_GetXiFen_Melody},
    {setSinglePart_Lyric_XiFen_2, u"第2段歌词", &C::HighlightedMode_GetXiFen_Lyric},
    {setSinglePart_Lyric_XiFen_3, u"第3段歌词", &C::HighlightedMode_GetXiFen_Lyric},
    {setMultiParts_4Parts_2, u"第2声部", &C::HighlightedMode_GetXiFen_Part},
    {setMultiParts_4Parts_3, u"第3声部", &C::HighlightedMode_GetXiFen_Part},
    {setMultiParts_4Parts_4, u"第4声部", &C::HighlightedMode_GetXiFen_Part},
};

// Ties a refinement check box to its getter and setter, so that one loop can create and connect
// the boxes and another can refresh them.
struct TXiFenBox {
    const char* Name;
    const char16_t* Caption;
    bool (C::*Get)() const;
    void (C::*Set)(bool);
};

const TXiFenBox XiFenBoxes[4] = {
    {"cbXiFen_TitleBlock", u"细分标题", &C::HighlightedMode_GetXiFen_TitleBlock, &C::HighlightedMode_SetXiFen_TitleBlock},
    {"cbXiFen_Melody", u"细分旋律", &C::HighlightedMode_GetXiFen_Melody, &C::HighlightedMode_SetXiFen_Melody},
    {"cbXiFen_Lyric", u"细分歌词", &C::HighlightedMode_GetXiFen_Lyric, &C::HighlightedMode_SetXiFen_Lyric},
    {"cbXiFen_Part", u"细分声部", &C::HighlightedMode_GetXiFen_Part, &C::HighlightedMode_SetXiFen_Part},
};

constexpr int RowTop = 62;
constexpr int RowHeight = 40;
constexpr int SamplesWidth = 150;
constexpr int HueMax = 240;
// One step of the spin boxes (5) below HueMax.
constexpr int WrapBelowZero = 235;
const QSize LargeRows(777, 620);
const QSize SmallRows(420, 300);

// A spin value wrapped into the 0..240 scale: 240 or more is 0, below 0 is 235.
int WrapHSL(int AValue)
{
    // A step up from 235 arrives as 240 and starts again at 0; a step down from 0 arrives as -5
    // and goes on at 235.
    if (AValue >= HueMax)
        return 0;
    return AValue < 0 ? WrapBelowZero : AValue;
}

QString HexOf(TGPColor AColor) { return TQkGDIPlusCommon::GPColorToHexStr(AColor, false, false); }

// The main windows draw the options' colours again.
void RedrawMainWindows()
{
    // Dialogs and other windows are top-level widgets too; the cast leaves them out.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = dynamic_cast<TFormNvx4Main*>(window))
            main->Redraw(false);
}

// The samples of the current group, one a row beside the rows.
class TQkSchemeSamples : public QWidget {
public:
    TQkSchemeSamples(QWidget* AParent, const TrecNvx4ApplicationOptions_Page_Color& AColors)
        : QWidget(AParent), FColors(AColors)
    {
        setObjectName(QStringLiteral("pbSamples"));
        // Uses the same top, row height and row count as the panel it lies on, which keeps sample
        // i beside the controls of row i while scrolling.
        setFixedSize(SamplesWidth, RowTop + RowHeight * HighlightedModeRowCount);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The alpha byte is forced to full, so that a background stored without one still paints
        // opaque: 0x00F0F0F0 becomes 0xFFF0F0F0.
        painter.fillRect(rect(), QColor::fromRgba(FColors.HighlightedMode_GetColor(setBackGnd) | 0xFF000000u));
        for (int i = 0; i < HighlightedModeRowCount; ++i)
            DrawSample(painter, QPoint(8, RowTop + 10 + RowHeight * i), FColors.HighlightedMode_GetColor(ElementRows[i].Element));
    }

private:
    // Refers to the form's working copy and is not a copy itself, so after a change of colour an
    // update() is enough to show it.
    const TrecNvx4ApplicationOptions_Page_Color& FColors;
};

} // namespace

TNvx4FormSetColorForHighlightedMode::TNvx4FormSetColorForHighlightedMode()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormSetColorForHighlightedMode"), QStringLiteral("多彩模式配色"), 777 + 150, 628)
{
    sbRows = new QScrollArea(this);
    sbRows->setObjectName(QStringLiteral("sbRows"));
    auto* rows = new QWidget(sbRows);
    rows->setObjectName(QStringLiteral("pnlRows"));
    rows->setFixedSize(SamplesWidth + 700, RowTop + RowHeight * HighlightedModeRowCount);
    pbSamples = new TQkSchemeSamples(rows, FInfo.Value);
    const struct {
        const char16_t* Caption;
        int X;
    } headers[] = {{u"乐谱元素", SamplesWidth + 30}, {u"颜色", SamplesWidth + 110}, {u"RGB (hex)", SamplesWidth + 110},
                   {u"选择颜色", SamplesWidth + 250}, {u"H(色度)     S( 饱和度)    L(明度)", SamplesWidth + 380}};
    // Header 1 stands on a line of its own above header 2, which has the same x; hence y 10 for it
    // and 34 for the others.
    for (size_t i = 0; i < std::size(headers); ++i)
        AddLabel(QStringLiteral("lblHeader%1").arg(i), QString::fromUtf16(headers[i].Caption),
                 QRect(headers[i].X, i == 1 ? 10 : 34, 220, 20), rows);
    for (int32_t i = 0; i < HighlightedModeRowCount; ++i)
        CreateRow(i, rows);
    sbRows->setWidget(rows);

    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons->resize(140, 300);
    QGroupBox* gbXiFen = AddGroupBox(QStringLiteral("gbXiFen"), QStringLiteral("细分"), QRect(4, 4, 130, 120), pnlButtons);
    for (int i = 0; i < 4; ++i) {
        cbXiFen[i] = AddCheckBox(QString::fromLatin1(XiFenBoxes[i].Name), QString::fromUtf16(XiFenBoxes[i].Caption),
                                 QRect(10, 20 + 24 * i, 110, 20), gbXiFen);
        // Connected to clicked and not to toggled, because setChecked in RefreshHMI emits toggled
        // and would come back here.
        connect(cbXiFen[i], &QCheckBox::clicked, this, [this, i](bool bChecked) {
            (FInfo.Value.*XiFenBoxes[i].Set)(bChecked);
            // Needed for more than the colours: the rows that hang on this refinement are enabled
            // or greyed by it.
            RefreshHMI();
        });
    }
    // The options are set before the redraw, as the main windows take their colours from there.
    // The dialog stays open.
    AddButton(QStringLiteral("btnApply"), QStringLiteral("应用"), QRect(4, 134, 130, 25), [this] {
        GetApplicationOptions().Page.Color = FInfo.Value;
        RedrawMainWindows();
    }, pnlButtons);
    btnToggleSize = AddButton(QStringLiteral("btnToggleSize"), QStringLiteral("<< 缩小"), QRect(4, 164, 130, 25),
                              [this] { ToggleSize(); }, pnlButtons);
    AddOKCancelRemove(QRect(4, 230, 130, 25), QRect(4, 260, 130, 25), nullptr);
    // OK and Cancel go into the panel so that they move with it when ToggleSize shifts it. Qt
    // hides a widget whose parent changes, which is why both are shown again below.
    for (QPushButton* button : {btnOK, btnCancel})
        button->setParent(pnlButtons);
    btnOK->show();
    btnCancel->show();
    ToggleSize(); // large first: the toggle below puts it back
    ToggleSize();
}

// Creates and connects the controls of one row. The handlers carry the row number, by which they
// find the controls in FRows and the element in ElementRows.
void TNvx4FormSetColorForHighlightedMode::CreateRow(int32_t ARow, QWidget* AParent)
{
    const int y = RowTop + RowHeight * ARow;
    const int x = SamplesWidth + 4;
    TRow& row = FRows[ARow];
    row.Label = AddLabel(QStringLiteral("lblElement%1").arg(ARow), QString::fromUtf16(ElementRows[ARow].Label),
                         QRect(x, y, 100, 24), AParent);
    row.Label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (ARow <= 4) {
        QFont bold = row.Label->font();
        bold.setBold(true);
        row.Label->setFont(bold);
    }
    row.Hex = new QLineEdit(AParent);
    row.Hex->setObjectName(QStringLiteral("edtHex%1").arg(ARow));
    row.Hex->setGeometry(x + 106, y, 70, 24);
    row.Pick = AddButton(QStringLiteral("btnPick%1").arg(ARow), QStringLiteral("……"), QRect(x + 180, y, 40, 24),
                         [this, ARow] { PickNamedColor(ARow); }, AParent);
    row.Combo = new TQkColorBox(AParent, QRect(x + 226, y, 120, 24), false, 0);
    row.Combo->setObjectName(QStringLiteral("cbxColor%1").arg(ARow));
    connect(row.Combo, &QComboBox::currentIndexChanged, this, [this, ARow](int AIndex) {
        // RefreshHMI sets the index too and so raises this signal. Without the guard a refresh
        // would store a colour and start the next refresh from within itself.
        if (!FbRefreshing)
            SetRowColor(ARow, FRows[ARow].Combo->GetItemColor(AIndex) | 0xFF000000u);
    });
    const char* const parts[3] = {"H", "S", "L"};
    for (int k = 0; k < 3; ++k) {
        // The range goes beyond the 0 to 240 scale at both ends so that a step across an end
        // reaches SpinChanged and can be wrapped. With a lower limit of 0, stepping down from 0
        // would do nothing.
        QSpinBox* spin = AddSpinEdit(QStringLiteral("spe%1%2").arg(QLatin1String(parts[k])).arg(ARow), -10, 255,
                                     QRect(x + 352 + 62 * k, y, 58, 24), AParent);
        spin->setSingleStep(5);
        connect(spin, &QSpinBox::valueChanged, this, [this, ARow, spin] {
            if (!FbRefreshing)
                SpinChanged(ARow, spin);
        });
        // Kept in the order H, S, L, on which RefreshHMI and SpinChanged rely.
        row.HSL[k] = spin;
    }
}

void TNvx4FormSetColorForHighlightedMode::SetHMIFromInfo(const TrecNvx4FormInfo_SetColorForHighlightedMode& AInfo)
{
    FInfo = AInfo;
    RefreshHMI();
}

void TNvx4FormSetColorForHighlightedMode::RefreshHMI()
{
    // Set before the first control is touched and cleared after the last. setValue emits its
    // signal at once, so an unguarded SpinChanged between H and S would compute a colour from new
    // and old values mixed.
    FbRefreshing = true;
    const C& colors = FInfo.Value;
    for (int32_t i = 0; i < HighlightedModeRowCount; ++i) {
        const TGPColor color = colors.HighlightedMode_GetColor(ElementRows[i].Element);
        TRow& row = FRows[i];
        row.Hex->setText(HexOf(color));
        const int index = row.Combo->IndexOfColor(color);
        row.Combo->setCurrentIndex(index);
        int h = 0, s = 0, l = 0;
        TQkGDIPlusCommon::RGB2HSL(qRed(color), qGreen(color), qBlue(color), h, s, l);
        row.HSL[0]->setValue(h);
        row.HSL[1]->setValue(s);
        row.HSL[2]->setValue(l);
        // A row without a flag is always enabled. For the others the working copy is asked, so
        // they follow the check boxes before anything is applied.
        const bool bEnabled = !ElementRows[i].Enabled || (colors.*ElementRows[i].Enabled)();
        for (QWidget* control : std::initializer_list<QWidget*>{row.Label, row.Hex, row.Pick, row.Combo, row.HSL[0],
                                                               row.HSL[1], row.HSL[2]})
            control->setEnabled(bEnabled);
    }
    for (int i = 0; i < 4; ++i)
        cbXiFen[i]->setChecked((colors.*XiFenBoxes[i].Get)());
    pbSamples->update();
    FbRefreshing = false;
}

void TNvx4FormSetColorForHighlightedMode::SetRowColor(int32_t ARow, TGPColor AColor)
{
    FInfo.Value.HighlightedMode_SetColor(ElementRows[ARow].Element, AColor);
    RefreshHMI();
}

void TNvx4FormSetColorForHighlightedMode::SpinChanged(int32_t ARow, QSpinBox* ASpin)
{
    const int wrapped = WrapHSL(ASpin->value());
    if (wrapped != ASpin->value()) {
        // Putting the wrapped value into the box would call this method again; the flag stops
        // that, and the present call goes on with the wrapped value.
        FbRefreshing = true;
        ASpin->setValue(wrapped);
        FbRefreshing = false;
    }
    const TRow& row = FRows[ARow];
    int r = 0, g = 0, b = 0;
    TQkGDIPlusCommon::HSL2RGB(row.HSL[0]->value(), row.HSL[1]->value(), row.HSL[2]->value(), r, g, b);
    // The three spin values are not stored themselves. Only the colour made from them is, with the
    // full alpha that qRgb gives, and the refresh then works out H, S and L from it again.
    SetRowColor(ARow, qRgb(r, g, b));
}

void TNvx4FormSetColorForHighlightedMode::PickNamedColor(int32_t ARow)
{
    TrecNvx4FormInfo_SelectColor info;
    info.Color_BackGnd = FInfo.Value.HighlightedMode_GetColor(setBackGnd) | 0xFF000000u;
    info.Color_Selected = FInfo.Value.HighlightedMode_GetColor(ElementRows[ARow].Element);
    // The picker changes a record of its own, so the row keeps its colour when the picker is
    // cancelled.
    if (GetDialogProvider().ShowFormSelectColor(info))
        SetRowColor(ARow, info.Color_Selected);
}

// Goes by the object that got the latest key press, as noted in eventFilter, and not by Qt's
// focus. The answer is -1 when that was no hex box.
int32_t TNvx4FormSetColorForHighlightedMode::FocusedHexRow() const
{
    for (int32_t i = 0; i < HighlightedModeRowCount; ++i)
        if (FRows[i].Hex == FKeyTarget)
            return i;
    return -1;
}

bool TNvx4FormSetColorForHighlightedMode::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // FormKeyDown is told the key but not the widget it was meant for. The target is noted before
    // the base class sees the event, so that key handling started from there finds the right row.
    if (AEvent->type() == QEvent::KeyPress)
        FKeyTarget = AWatched;
    return TNvx4HMIForm::eventFilter(AWatched, AEvent);
}

void TNvx4FormSetColorForHighlightedMode::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    const int32_t row = FocusedHexRow();
    // Typed hex text counts only when Enter is pressed; until then a refresh caused by another
    // control puts the stored colour back into the box.
    if (row >= 0 && Key == VK_RETURN) {
        Key = 0;
        SetRowColor(row, TQkGDIPlusCommon::HexStrToGPColor(FRows[row].Hex->text()));
        return;
    }
    // F1 in a hex box takes the colour of the screen pixel under the mouse pointer. The key is
    // used up even when no pixel can be read, so from a hex box it does not reach the base form.
    if (row >= 0 && Key == VK_F1) {
        Key = 0;
        // Only where the window system lets a program read the screen (X11).
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            return;
        const QPoint at = QCursor::pos();
        QScreen* screen = QGuiApplication::screenAt(at);
        if (!screen)
            return;
        // Window 0 stands for the whole screen, and the position counts from that screen's corner,
        // so its origin is taken off the global one: x 2000 on a screen that starts at 1920
        // becomes 80.
        const QImage pixel = screen->grabWindow(0, at.x() - screen->geometry().x(), at.y() - screen->geometry().y(), 1, 1).toImage();
        if (!pixel.isNull())
            SetRowColor(row, pixel.pixel(0, 0) | 0xFF000000u);
        return;
    }
    TNvx4HMIForm::FormKeyDown(Key, Shift);
}

void TNvx4FormSetColorForHighlightedMode::ToggleSize()
{
    const bool bMakeLarge = !IsLarge();
    const QSize rows = bMakeLarge ? LargeRows : SmallRows;
    sbRows->setGeometry(QRect(QPoint(4, 4), rows));
    pnlButtons->move(rows.width() + 8, 4);
    // The caption names what the next press will do, not the present size.
    btnToggleSize->setText(bMakeLarge ? QStringLiteral("<< 缩小") : QStringLiteral("还原 >>"));
    // Large gives 777 + 8 + 140 + 4 = 929 by 620 + 8 = 628, small 572 by 308. The max keeps the
    // window tall enough for the button panel whatever the height of the rows.
    setFixedSize(rows.width() + 8 + pnlButtons->width() + 4, std::max(rows.height(), pnlButtons->height()) + 8);
}

bool ShowFormSetColorForHighlightedMode(TrecNvx4FormInfo_SetColorForHighlightedMode& AInfo)
{
    return HMI_ShowForm<TNvx4FormSetColorForHighlightedMode>(AInfo);
}
