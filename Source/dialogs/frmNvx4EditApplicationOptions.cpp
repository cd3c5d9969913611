/*
 * Builds the tabbed program-options window and edits a private copy of the options,
 * tmpApplicationOptions, so the global options stay as they are until OK. SetHMIFromInfo fills the
 * copy and then the controls; ReadControls goes the other way, into a record that must already
 * hold the fields without an editable control. Buttons change the copy, through ChangeCopy where
 * edits still pending in the controls have to survive. ShowFormEditApplicationOptions runs the
 * sequence: fill, show, read, replace the global options, save. Combo boxes and radio groups stand
 * for stored values by item position, so the order of their items matters.
 */
#include "frmNvx4EditApplicationOptions.h"

#include "MyUtils.GDIPlus.Common.h"
#include "MyUtils.SelectFolder.h"
#include "MyUtils.VCL.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Symbol.AttachBrace.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace {

using O = TrecNvx4ApplicationOptions;

// The layout is derived from these two sizes: the tab control is 640 - 16 = 624 wide and 500 - 56
// = 444 high, so it ends at 452, and the bottom row of buttons starts at 500 - 40 = 460.
constexpr int FormWidth = 640;
constexpr int FormHeight = 500;
constexpr int TextMaxChars = 300;
// Counted in UTF-16 units with the line ends included: a name of three characters uses five,
// because PartNameList_FromMemoText ends each line with CR LF.
constexpr int PartNameListMaxChars = 5000;
constexpr int PercentStep = 5;
// Half a millimetre is exact in binary and fits the one decimal of the label, so repeated steps
// add up without drift.
constexpr float TitleGapStep = 0.5f;
constexpr float TitleGapMax = 10;
// Slack for comparing a number that was parsed back from the label's text; a value this close to a
// bound is not treated as beyond it.
constexpr float TitleGapTolerance = 0.01f;
constexpr float BracePreviewLength = 15;
// The button on the page-number tab puts this text into the edit as it stands, with the names in
// braces not yet replaced by numbers.
constexpr char16_t DefaultPageNumberFormat[] = u"__ {PageNumber} / {TotalPages} __";
// Serves as the caption of the extra item and also as the mark by which ColorBox_Show finds that
// item again. A regular last item with this caption would be taken for it and removed.
constexpr char16_t CustomColorItem[] = u"Custom";

// The normal-mode schemes of the "方案" menu: background, melody, song name, lyrics.
constexpr TGPColor White = 0xFFFFFFFFu, Black = 0xFF000000u, Navy = 0xFF000080u, Maroon = 0xFF800000u,
                   Teal = 0xFF008080u, Blue = 0xFF0000FFu, Purple = 0xFF800080u, SkyBlue = 0xFFA6CAF0u,
                   MoneyGreen = 0xFFC0DCC0u;
// The row is the menu position less one: the seventh entry is row 6, a sky-blue background with
// navy melody, blue song name and purple lyrics. The loop that builds the menu counts to 8 on its
// own, so a new row needs a change there as well.
constexpr TGPColor NormalModeSchemes[8][4] = {
    {White, Black, Black, Black},   {White, Navy, Maroon, Teal},   {White, Navy, Maroon, Blue},
    {White, Black, Maroon, Navy},   {White, Maroon, Navy, Black},  {White, Black, Navy, Maroon},
    {SkyBlue, Navy, Blue, Purple},  {MoneyGreen, Navy, Blue, Teal},
};

// The limit counts UTF-16 units and must be at least 1, since the unit before the cut is
// inspected. With a limit of 300 and a high surrogate at index 299, the result has 299 units,
// because its partner at index 300 would be lost.
QString Cut(const QString& AText, int AMaxChars)
{
    if (AText.size() <= AMaxChars)
        return AText;
    // Never half a surrogate pair.
    return AText.left(AText.at(AMaxChars - 1).isHighSurrogate() ? AMaxChars - 1 : AMaxChars);
}

// The box shows AColor: its item, or an item of its own for a colour the
// list does not hold, so that the colour survives an unchanged OK.
void ColorBox_Show(TQkColorBox* ABox, TGPColor AColor)
{
    // Drops the item left by an earlier call, so that a box holds at most one custom colour and
    // holds it at the end. This has to come before the lookup: otherwise the old custom item could
    // be found and its index would no longer exist after the removal.
    if (ABox->count() > 0 && ABox->itemText(ABox->count() - 1) == QString::fromUtf16(CustomColorItem))
        ABox->removeItem(ABox->count() - 1);
    int index = ABox->IndexOfColor(AColor);
    if (index < 0) {
        // Stored with full alpha, in line with ColorBox_Color: 0x80123456 becomes 0xFF123456. A
        // caller that needs the alpha has to keep it elsewhere, as the watermark does with its
        // spin box.
        ABox->addItem(QString::fromUtf16(CustomColorItem), QVariant::fromValue<uint>(AColor | 0xFF000000u));
        index = ABox->count() - 1;
    }
    TQkMyUtilsVCL::ComboBox_SetItemIndex(ABox, index);
}

// The box's colour, opaque.
TGPColor ColorBox_Color(const TQkColorBox* ABox) { return ABox->GetItemColor(ABox->currentIndex()) | 0xFF000000u; }

// Keeps an index within a list of ACount items and falls back to the first one: with a count of 7,
// 6 stays 6, while 7 and -1 both become 0. Used in both directions, for stored values that no item
// matches and for a combo box without a selection.
int ItemOf(int AValue, int ACount) { return AValue >= 0 && AValue < ACount ? AValue : 0; }

// The callers pass 0 as the default for positions and 1 for scales, the values that neither move
// nor resize a picture.
float EditValue(const TQkLabeledEdit* AEdit, float ADefault)
{
    return TQkMyUtilsVCL::LabeledEdit_GetValue_Single(AEdit, ADefault);
}

// The picture's transparency on the 0..255 spin; a stored value outside 0..1 shows 255.
int TransparencyToSpin(float ATransparency)
{
    // Written as a negated range test so that NaN, for which both comparisons are false, also ends
    // up at 255 and never reaches lround.
    if (!(ATransparency >= 0 && ATransparency <= 1))
        return 255;
    // Rounding makes the spin value survive the round trip: 128 is stored as 128 / 255 = 0.50196
    // and comes back as 128. Truncation could lose one step whenever the product falls just under
    // a whole number.
    return static_cast<int>(std::lround(ATransparency * 255));
}

// Rounded for the same reason: 85 percent is stored as a float near 0.85, and a product slightly
// below 85 must still show 85.
int PercentOf(float AScale) { return static_cast<int>(std::lround(AScale * 100)); }

constexpr int CheckRowHeight = 26;

} // namespace

// Turns the memo text into the stored form: one name per line, each ended by CR LF. Lines without
// a character above U+0020, that is empty ones and those of blanks or tabs, are dropped; blanks
// around a real name are kept. For example, "A", an empty line and "B" become "A", CR LF, "B", CR
// LF. An empty memo gives an empty string.
QString PartNameList_FromMemoText(const QString& AText)
{
    QString stored;
    // CR LF stands first in the alternation so that it matches as one line end and not as a CR
    // followed by a separate LF.
    for (const QString& line : AText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (std::any_of(line.begin(), line.end(), [](QChar c) { return c.unicode() > 0x20; }))
            stored += line + QStringLiteral("\r\n");
    return Cut(stored, PartNameListMaxChars);
}

// ===========================================================================
// Building the tabs

TNvx4FormEditApplicationOptions::TNvx4FormEditApplicationOptions(int32_t AInitTabIndex)
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditApplicationOptions"), QStringLiteral("程序选项"), FormWidth,
                   FormHeight)
{
    // Has to exist before the first CreateTab call, because AddTab uses it as the parent of the
    // page and appends the page to it.
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setGeometry(8, 8, FormWidth - 16, FormHeight - 56);
    // The order of these calls fixes the tab indexes that AInitTabIndex refers to: 0 is the
    // general tab, 5 the folders and 7 the last one. Moving a call changes which tab a caller
    // opens.
    CreateTabGeneral();
    CreateTabColors();
    CreateTabPageItems();
    CreateTabBackground();
    CreateTabParts();
    CreateTabFolders();
    CreateTabPlayAndExport();
    CreateTabOthers();
    // Resets the whole copy, including values that have no control here, and then reloads the
    // controls. Pending edits are not read first, since they are meant to go. The global options
    // are untouched, so Cancel still brings back the old state.
    AddButton(QStringLiteral("btnDefault"), QStringLiteral("恢复缺省"), QRect(8, FormHeight - 40, 100, 25), [this] {
        tmpApplicationOptions.SetToDefault();
        SetHMIFromInfo(tmpApplicationOptions);
    });
    AddOKCancelRemove(QRect(FormWidth - 216, FormHeight - 40, 100, 25), QRect(FormWidth - 108, FormHeight - 40, 100, 25),
                      nullptr);
    // Done last because the clamp needs the final number of tabs: with eight of them -1 opens tab
    // 0 and 20 opens tab 7.
    PageControl->setCurrentIndex(std::clamp(AInitTabIndex, 0, PageControl->count() - 1));
}

QWidget* TNvx4FormEditApplicationOptions::AddTab(const QString& AName, const QString& ACaption)
{
    // The page is a child of PageControl, so Qt's parent ownership deletes it together with the
    // form.
    auto* tab = new QWidget(PageControl);
    tab->setObjectName(AName);
    PageControl->addTab(tab, ACaption);
    return tab;
}

// Pairs a check box with the function that returns a reference to its field. SetHMIFromInfo and
// ReadControls walk through FCheckBoxes and use that reference to read and to write, so a box made
// here needs no line of its own in either. Boxes made with plain AddCheckBox are not in the list
// and must be handled by name in both directions.
QCheckBox* TNvx4FormEditApplicationOptions::AddBoundCheckBox(const QString& AName, const QString& ACaption,
                                                             const QRect& AGeometry,
                                                             bool& (*AField)(TrecNvx4ApplicationOptions&),
                                                             QWidget* AParent)
{
    QCheckBox* box = AddCheckBox(AName, ACaption, AGeometry, AParent);
    FCheckBoxes.push_back({box, AField});
    return box;
}

// Stacks the rows from y = 12 in steps of 26, so the third box is at 64. The names and captions
// become QStrings and the field functions are copied into the bindings, which is why the callers
// can pass a table that lives only during the call.
void TNvx4FormEditApplicationOptions::AddCheckColumn(std::span<const TCheckRow> ARows, int AWidth, QWidget* ATab)
{
    int y = 12;
    for (const TCheckRow& row : ARows) {
        AddBoundCheckBox(QString::fromLatin1(row.Name), QString::fromUtf16(row.Caption), QRect(12, y, AWidth, 20),
                         row.Field, ATab);
        y += CheckRowHeight;
    }
}

QComboBox* TNvx4FormEditApplicationOptions::AddCaptionedComboBox(const QString& AName, const QString& ACaption,
                                                                 const QStringList& AItems, const QRect& AGeometry,
                                                                 QWidget* AParent)
{
    // The caption starts 150 to the left of the box and is 146 wide, which leaves a gap of 4: for
    // a box at x = 460 it covers 310 to 456. A box placed at less than x = 150 would push its
    // caption out of the parent.
    AddLabel(AName + QStringLiteral("Caption"), ACaption, QRect(AGeometry.x() - 150, AGeometry.y(), 146, 22), AParent)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return AddComboBox(AName, AItems, AGeometry, AParent);
}

TQkColorBox* TNvx4FormEditApplicationOptions::AddCaptionedColorBox(const QString& AName, const QString& ACaption,
                                                                  const QRect& AGeometry, QWidget* AParent)
{
    // Same scheme as for the combo boxes but narrower: a box at x = 90 gets its caption at 10,
    // with a width of 76.
    AddLabel(AName + QStringLiteral("Caption"), ACaption, QRect(AGeometry.x() - 80, AGeometry.y(), 76, 22), AParent)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* box = new TQkColorBox(AParent, AGeometry, false, 0);
    box->setObjectName(AName);
    return box;
}

QSpinBox* TNvx4FormEditApplicationOptions::AddCaptionedSpinEdit(const QString& AName, const QString& ACaption,
                                                               int AMin, int AMax, const QRect& AGeometry,
                                                               QWidget* AParent)
{
    // The widest of the three caption layouts: a spin box at x = 260 gets its caption at 40, with
    // a width of 216.
    AddLabel(AName + QStringLiteral("Caption"), ACaption, QRect(AGeometry.x() - 220, AGeometry.y(), 216, 22), AParent)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return AddSpinEdit(AName, AMin, AMax, AGeometry, AParent);
}

// An edit with a browse button to its right. The handler receives the edit it belongs to, so one
// function such as BrowsePicture can serve several edits.
TQkLabeledEdit* TNvx4FormEditApplicationOptions::AddBrowseEdit(const QString& AName, const QString& ACaption,
                                                               const QRect& AGeometry,
                                                               std::function<void(TQkLabeledEdit*)> AOnBrowse,
                                                               QWidget* AParent)
{
    TQkLabeledEdit* edit = AddLabeledEdit(AName, ACaption, AGeometry, AParent);
    // The button's name replaces the three-letter prefix of the edit: ledPath_Pdf gives
    // btnPath_Pdf. AName therefore has to start with such a prefix. The handler is captured by
    // copy because it outlives this call, and the button stands outside AGeometry, 34 further to
    // the right, which the caller has to leave free.
    AddButton(QStringLiteral("btn") + AName.mid(3), QStringLiteral("…"),
              QRect(AGeometry.right() + 4, AGeometry.y(), 30, AGeometry.height()),
              [edit, AOnBrowse] { AOnBrowse(edit); }, AParent);
    return edit;
}

void TNvx4FormEditApplicationOptions::CreateTabGeneral()
{
    QWidget* tab = AddTab(QStringLiteral("tsGeneral"), QStringLiteral("常规"));
    // Each row names the box, its caption and its field. The lambdas capture nothing, so they
    // convert to the plain function pointer that the binding stores, and they return a reference
    // so that one function serves for loading and for saving.
    const TCheckRow checks[] = {
        {"cbHideAuxInfoWhenStartup", u"启动时隐藏辅助信息", [](O& o) -> bool& { return o.General.bHideAuxInfoWhenStartup; }},
        {"cbKeepLastWindowPosAndSize", u"启动时恢复上次的窗口位置和大小",
         [](O& o) -> bool& { return o.General.LastWindowsState.bKeepLastWindowPosAndSizeWhenStartup; }},
        {"cbShowHint", u"显示按钮提示", [](O& o) -> bool& { return o.General.bShowHint; }},
        {"cbShowStartWorkWindow", u"启动时显示开始工作窗口",
         [](O& o) -> bool& { return o.General.LastWindowsState.bShowStartWorkWindowWhenStartup; }},
        {"cbFangZiAlwaysOcupy", u"标准房子始终占位", [](O& o) -> bool& { return o.General.bFangZiAlwaysOcupy; }},
        {"cbFangZiUseOldStyle", u"房子使用旧式风格", [](O& o) -> bool& { return o.General.bFangZiUseOldStyle; }},
        {"cbUseSmallAcciental", u"缩小变音记号", [](O& o) -> bool& { return o.General.bUseSmallAcciental; }},
        {"cbDynamicMoreBigger", u"渐强渐弱记号使用较大开口", [](O& o) -> bool& { return o.General.bDynamicMoreBigger; }},
        {"cbFangZiCanEndsWithMoreTypeBarline", u"允许反复起始小节线作为房子末端",
         [](O& o) -> bool& { return o.General.bFangZiCanEndsWithMoreTypeBarline; }},
    };
    AddCheckColumn(checks, 280, tab);
    // The item position is the stored scale level: the fourth entry, 100%, is value 3. A new entry
    // also needs the count of 7 changed in SetHMIFromInfo and ReadControls, or it would fall back
    // to the first item.
    cbbViewScaleLevelWhenStartup = AddCaptionedComboBox(
        QStringLiteral("cbbViewScaleLevelWhenStartup"), QStringLiteral("启动时的缩放比例："),
        {QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
         QStringLiteral("150%"), QStringLiteral("200%"), QStringLiteral("500%")},
        QRect(460, 12, 130, 22), tab);
    // The item position stands for ImeModeWhenStartup.Value. ReadControls has no line for this
    // box, so the value from the copy passes through unchanged.
    cbbImeModeWhenStartup = AddCaptionedComboBox(
        QStringLiteral("cbbImeModeWhenStartup"), QStringLiteral("启动时的输入法模式："),
        {QStringLiteral("Ignore"), QStringLiteral("DontCare"), QStringLiteral("Close"), QStringLiteral("Alpha"),
         QStringLiteral("Disable"), QStringLiteral("Open"), QStringLiteral("SAlpha"), QStringLiteral("NoFarEast")},
        QRect(460, 42, 130, 22), tab);
    // The input method is the desktop's matter here: shown, kept, not edited.
    cbbImeModeWhenStartup->setEnabled(false);
    cbbRightDotPos = AddCaptionedComboBox(QStringLiteral("cbbRightDotPos"), QStringLiteral("附点位置："),
                                          {QStringLiteral("自动"), QStringLiteral("居中"), QStringLiteral("固定")},
                                          QRect(460, 72, 130, 22), tab);
    // Not tied to a field: SetHMIFromInfo puts it on the first item, which says to leave things as
    // they are, and ReadControls does not read it.
    cbbOperationHint = AddCaptionedComboBox(
        QStringLiteral("cbbOperationHint"), QStringLiteral("操作提示："),
        {QStringLiteral("保持现状"), QStringLiteral("全是缺省值"), QStringLiteral("全是“始终显示”"),
         QStringLiteral("全是“只有一次”"), QStringLiteral("全是“不再显示”")},
        QRect(460, 102, 130, 22), tab);
    cbbOperationHint->setEnabled(false);
}

void TNvx4FormEditApplicationOptions::CreateTabColors()
{
    QWidget* tab = AddTab(QStringLiteral("tsColors"), QStringLiteral("页面1"));
    QGroupBox* gbNormal = AddGroupBox(QStringLiteral("gbNormalMode"), QStringLiteral("原装素颜"), QRect(8, 8, 290, 170), tab);
    cbxBackGnd = AddCaptionedColorBox(QStringLiteral("cbxBackGnd"), QStringLiteral("背景："), QRect(90, 22, 150, 22), gbNormal);
    cbxForeGnd = AddCaptionedColorBox(QStringLiteral("cbxForeGnd"), QStringLiteral("旋律："), QRect(90, 52, 150, 22), gbNormal);
    cbxSongName =
        AddCaptionedColorBox(QStringLiteral("cbxSongName"), QStringLiteral("曲名："), QRect(90, 82, 150, 22), gbNormal);
    cbxLyrics = AddCaptionedColorBox(QStringLiteral("cbxLyrics"), QStringLiteral("歌词："), QRect(90, 112, 150, 22), gbNormal);
    // No click handler is given, because a QPushButton with a menu opens that menu when it is
    // pressed.
    QPushButton* scheme = AddButton(QStringLiteral("btnScheme"), QStringLiteral("方案"), QRect(90, 140, 80, 25), nullptr, gbNormal);
    auto* menu = new QMenu(scheme);
    menu->setObjectName(QStringLiteral("PopupMenu_Scheme"));
    // The index is captured by value, so each entry keeps its own; a reference would refer to a
    // loop variable that is gone by the time the user clicks.
    for (int i = 0; i < 8; ++i)
        menu->addAction(QStringLiteral("方案%1").arg(i + 1), this, [this, i] { ShowScheme(i); });
    scheme->setMenu(menu);

    QGroupBox* gbColored = AddGroupBox(QStringLiteral("gbColoredMode"), QStringLiteral("多彩模式"), QRect(308, 8, 290, 170), tab);
    cbbColorGroup = AddComboBox(QStringLiteral("cbbColorGroup"),
                                {QStringLiteral("碧海蓝天"), QStringLiteral("绿水青山"), QStringLiteral("粉色佳人"),
                                 QStringLiteral("浓妆艳抹")},
                                QRect(80, 22, 150, 22), gbColored);
    AddLabel(QStringLiteral("lblColorGroup"), QStringLiteral("方案："), QRect(10, 22, 66, 22), gbColored)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The group is applied to the copy at once, so "修改" edits the group shown.
    connect(cbbColorGroup, &QComboBox::currentIndexChanged, this,
            [this](int AIndex) { tmpApplicationOptions.Page.Color.HighlightedMode_SetGroupIndex(AIndex); });
    // Made without a binding because the colour record offers this flag through a getter and a
    // setter and not as a field to refer to; ShowColors and ReadControls call them.
    cbBackGndIsGradientFill = AddCheckBox(QStringLiteral("cbBackGndIsGradientFill"), QStringLiteral("背景渐变"),
                                          QRect(80, 52, 150, 20), gbColored);
    AddButton(QStringLiteral("btnEditColoredMode"), QStringLiteral("修改"), QRect(80, 80, 100, 25),
              [this] { OpenSchemeDialog(); }, gbColored);
    AddButton(QStringLiteral("btnDefaultColors"), QStringLiteral("恢复到默认颜色"), QRect(8, 190, 140, 25), [this] {
        // Only the colours go back to their defaults. ChangeCopy first takes over what the user
        // has typed on the other tabs, which a plain reload of the controls would lose.
        ChangeCopy([](O& AOptions) { AOptions.Page.Color.SetToDefault(); });
    }, tab);
}

void TNvx4FormEditApplicationOptions::CreateTabPageItems()
{
    QWidget* tab = AddTab(QStringLiteral("tsPageItems"), QStringLiteral("页面2"));
    QGroupBox* gbPageNumber = AddGroupBox(QStringLiteral("gbPageNumber"), QStringLiteral("页码"), QRect(8, 8, 600, 90), tab);
    cbHeadAndFoot = AddCheckBox(QStringLiteral("cbHeadAndFoot"), QStringLiteral("插入页码"), QRect(10, 20, 150, 20), gbPageNumber);
    ledHeadAndFootText = AddBrowseEdit(QStringLiteral("ledHeadAndFootText"), QStringLiteral("文字："), QRect(60, 50, 330, 22),
                                       [](TQkLabeledEdit* AEdit) {
                                           // The dialog works on a local record, and the edit
                                           // takes over the text only when the dialog returns
                                           // true; otherwise it stays as it was.
                                           TrecFormInfo_EditPageNumber info;
                                           info.Value = AEdit->text();
                                           if (GetDialogProvider().ShowFormEditPageNumber(info))
                                               AEdit->setText(info.Value);
                                       },
                                       gbPageNumber);
    AddButton(QStringLiteral("btnDefaultPageNumber"), QStringLiteral("设成默认的页码格式"), QRect(430, 50, 160, 22),
              [this] { ledHeadAndFootText->setText(QString::fromUtf16(DefaultPageNumberFormat)); }, gbPageNumber);

    // The watermark is not drawn by this program yet: shown and kept only.
    gbWaterMark = AddGroupBox(QStringLiteral("gbWaterMark"), QStringLiteral("水印"), QRect(8, 104, 600, 110), tab);
    cbWaterMark = AddCheckBox(QStringLiteral("cbWaterMark"), QStringLiteral("插入水印"), QRect(10, 20, 150, 20), gbWaterMark);
    ledWaterMarkText = AddLabeledEdit(QStringLiteral("ledWaterMarkText"), QStringLiteral("文字："), QRect(60, 48, 330, 22), gbWaterMark);
    cbxWaterMark = AddCaptionedColorBox(QStringLiteral("cbxWaterMark"), QStringLiteral("颜色："), QRect(90, 78, 150, 22), gbWaterMark);
    speWaterMarkAlpha = AddSpinEdit(QStringLiteral("speWaterMarkAlpha"), 0, 255, QRect(340, 78, 60, 22), gbWaterMark);
    AddLabel(QStringLiteral("lblWaterMarkAlpha"), QStringLiteral("透明度："), QRect(260, 78, 76, 22), gbWaterMark)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Disabling the group disables its children as well. They are still filled by ShowPageItems
    // and read by ReadControls, so the stored watermark passes through the controls and has to
    // survive that round trip.
    gbWaterMark->setEnabled(false);

    QGroupBox* gbSign = AddGroupBox(QStringLiteral("gbSignMarker"), QStringLiteral("落款"), QRect(8, 220, 600, 140), tab);
    cbSignMarker = AddCheckBox(QStringLiteral("cbSignMarker"), QStringLiteral("插入落款"), QRect(10, 20, 150, 20), gbSign);
    ledSignMarkerImage = AddBrowseEdit(QStringLiteral("ledSignMarkerImage"), QStringLiteral("图片："), QRect(60, 48, 330, 22),
                                       [this](TQkLabeledEdit* AEdit) { BrowsePicture(AEdit); }, gbSign);
    // Nine positions column by column, right, middle, left, and each from top to bottom; the
    // centre of the page is therefore item 4. The position in this list is the value stored as
    // DrawPos.
    QStringList positions;
    for (const char16_t* place : {u"右上", u"右中", u"右下", u"中上", u"中心", u"中下", u"左上", u"左中", u"左下"})
        positions << QStringLiteral("末页剩余空间 - ") + QString::fromUtf16(place);
    cbbSignMarkerDrawPos =
        AddCaptionedComboBox(QStringLiteral("cbbSignMarkerDrawPos"), QStringLiteral("定位："), positions, QRect(200, 78, 190, 22), gbSign);
    ledSignMarkerScale = AddLabeledEdit(QStringLiteral("ledSignMarkerScale"), QStringLiteral("比例："), QRect(200, 108, 80, 22), gbSign);
}

void TNvx4FormEditApplicationOptions::CreateTabBackground()
{
    QWidget* tab = AddTab(QStringLiteral("tsBackground"), QStringLiteral("页面3"));
    AddLabel(QStringLiteral("lblBkImageNote"), QStringLiteral("注意：多彩模式下忽略背景图片"), QRect(12, 8, 400, 20), tab);
    cbEnableBkGndImage =
        AddCheckBox(QStringLiteral("cbEnableBkGndImage"), QStringLiteral("使用背景图片"), QRect(12, 34, 200, 20), tab);
    ledBkGndImageFile = AddBrowseEdit(QStringLiteral("ledBkGndImageFile"), QStringLiteral("图片文件："), QRect(90, 62, 450, 22),
                                      [this](TQkLabeledEdit* AEdit) { BrowsePicture(AEdit); }, tab);
    // The item position is the stored AType. The last item, number 11, is the free placement for
    // which the four edits below hold the position and scale; these remain editable whichever item
    // is chosen.
    cbbBkGndImageDrawPos = AddCaptionedComboBox(
        QStringLiteral("cbbBkGndImageDrawPos"), QStringLiteral("图片定位："),
        {QStringLiteral("左上"), QStringLiteral("左下"), QStringLiteral("右上"), QStringLiteral("右下"),
         QStringLiteral("左中"), QStringLiteral("右中"), QStringLiteral("中上"), QStringLiteral("中下"),
         QStringLiteral("中心"), QStringLiteral("拉伸"), QStringLiteral("平铺"), QStringLiteral("任意")},
        QRect(240, 92, 120, 22), tab);
    QGroupBox* gbAny = AddGroupBox(QStringLiteral("gbAnyPos"), QStringLiteral("“任意”定位方式下的参数："),
                                   QRect(8, 122, 600, 80), tab);
    ledAnyPosX = AddLabeledEdit(QStringLiteral("ledAnyPosX"), QStringLiteral("X位置："), QRect(70, 20, 70, 22), gbAny);
    ledAnyPosY = AddLabeledEdit(QStringLiteral("ledAnyPosY"), QStringLiteral("Y位置："), QRect(220, 20, 70, 22), gbAny);
    ledAnyScaleX = AddLabeledEdit(QStringLiteral("ledAnyScaleX"), QStringLiteral("X比例："), QRect(70, 48, 70, 22), gbAny);
    ledAnyScaleY = AddLabeledEdit(QStringLiteral("ledAnyScaleY"), QStringLiteral("Y比例："), QRect(220, 48, 70, 22), gbAny);
    cbUseTransparency =
        AddCheckBox(QStringLiteral("cbUseTransparency"), QStringLiteral("使用透明度设定"), QRect(12, 212, 200, 20), tab);
    // The spin counts 0 to 255 while the option is a fraction from 0 to 1; TransparencyToSpin and
    // the division in ReadControls convert between them.
    speTransparency = AddCaptionedSpinEdit(QStringLiteral("speTransparency"), QStringLiteral("透明度："), 0, 255,
                                           QRect(460, 212, 70, 22), tab);
    cbUseTransparentColor =
        AddCheckBox(QStringLiteral("cbUseTransparentColor"), QStringLiteral("使用透明色设定"), QRect(12, 242, 200, 20), tab);
    cbxTransparentColor = AddCaptionedColorBox(QStringLiteral("cbxTransparentColor"), QStringLiteral("透明色："),
                                               QRect(460, 242, 130, 22), tab);
}

void TNvx4FormEditApplicationOptions::CreateTabParts()
{
    QWidget* tab = AddTab(QStringLiteral("tsParts"), QStringLiteral("多声部"));
    AddLabel(QStringLiteral("lblPartNameList"), QStringLiteral("声部名称列表(每行一个声部名称)："), QRect(12, 8, 300, 20), tab);
    memPartNameList = new QPlainTextEdit(tab);
    memPartNameList->setObjectName(QStringLiteral("memPartNameList"));
    memPartNameList->setGeometry(12, 30, 280, 340);
    // The item position is the stored brace style, from 0 up to absHuaKuoHao3. Any other style has
    // no item and is handled as no selection.
    rdgDefaultBraceStyle = AddRadioGroup(
        QStringLiteral("rdgDefaultBraceStyle"), QStringLiteral("默认连谱号"),
        {QStringLiteral("直括号"), QStringLiteral("花括号"), QStringLiteral("花括号2"), QStringLiteral("花括号3")}, 1,
        QRect(310, 30, 120, 130), tab);
    rdgDefaultBraceStyle->OnClick = [this] { DrawBracePreview(); };
    imgBracePreview = AddPreviewImage(QStringLiteral("imgBracePreview"), QRect(440, 30, 150, 130), tab);
    AddNote(QStringLiteral("memPartsTip"),
            {QStringLiteral("注意：本选项卡的设定，仅仅针对"), QStringLiteral("后续的操作有效，不会改变已有的"),
             QStringLiteral("内容。")},
            QRect(310, 180, 280, 60), tab);
}

void TNvx4FormEditApplicationOptions::CreateTabFolders()
{
    QWidget* tab = AddTab(QStringLiteral("tsFolders"), QStringLiteral("文件位置"));
    // The captions, the object names and the path arrays in SetHMIFromInfo and ReadControls are
    // matched by index alone. A folder inserted in one of them but not in the others would save
    // paths under the wrong kind of file.
    const char16_t* const captions[6] = {u"Nvxabc：", u"图像：", u"Pdf：", u"Word：", u"Midi：", u"mp3/mp4："};
    const char* const names[6] = {"ledPath_Nvxabc", "ledPath_Image", "ledPath_Pdf",
                                  "ledPath_Word",   "ledPath_Midi",  "ledPath_Mp3Mp4"};
    for (int i = 0; i < 6; ++i)
        ledFolders[i] = AddBrowseEdit(QString::fromLatin1(names[i]), QString::fromUtf16(captions[i]),
                                      QRect(90, 12 + 32 * i, 460, 22),
                                      [](TQkLabeledEdit* AEdit) {
                                          // SelectFolder starts from the current text and writes
                                          // its choice to the local string, so the edit changes
                                          // only when the call returns true.
                                          QString folder = AEdit->text();
                                          if (SelectFolder(folder))
                                              AEdit->setText(folder);
                                      },
                                      tab);
    AddBoundCheckBox(QStringLiteral("cbExportFileUseSamePathWithNvxabc"), QStringLiteral("导出文件时固定使用源文件的路径"),
                     QRect(12, 210, 400, 20), [](O& o) -> bool& { return o.FileLocationInfo.bExportFileUseSamePathWithNvxabc; },
                     tab);
}

void TNvx4FormEditApplicationOptions::CreateTabPlayAndExport()
{
    QWidget* tab = AddTab(QStringLiteral("tsPlayAndExport"), QStringLiteral("播放导出"));
    const TCheckRow checks[] = {
        {"cbInclucdeBkgndWhenExportEmf", u"导出EMF时包含背景", [](O& o) -> bool& { return o.General.bInclucdeBkgndWhenExportEmf; }},
        {"cbNoFolderWhenExport", u"导出时不弹出文件夹", [](O& o) -> bool& { return o.General.bNoFolderWhenExport; }},
        {"cbModifyOffsetWhenLocalPrint", u"本地打印时补偿偏移", [](O& o) -> bool& { return o.General.bModifyOffsetWhenLocalPrint; }},
        {"cbSoundAfterInsertSingleNote", u"插入以及点击音符时发音", [](O& o) -> bool& { return o.Play.bSoundAfterInsertSingleNote; }},
        {"cbLimitTransposeRange", u"平稳转调 (限制转调跨度)", [](O& o) -> bool& { return o.Play.bLimitTransposeRange; }},
        {"cbHideAuxInfoWhenPlay", u"播放时隐藏辅助信息", [](O& o) -> bool& { return o.Play.bHideAuxInfoWhenPlay; }},
        {"cbComplexPlaySymbolAsAuxInfo", u"播放记号视为辅助信息", [](O& o) -> bool& { return o.Play.bComplexPlaySymbolAsAuxInfo; }},
        {"cbRealTimeUpdateIndicator", u"实时更新滚动条", [](O& o) -> bool& { return o.Play.bRealTimeUpdateIndicator; }},
        {"cbLetIndicatorMiddleWhenPlay", u"播放时尽量将指示条居中", [](O& o) -> bool& { return o.Play.bLetIndicatorMiddleWhenPlay; }},
        {"cbUseDirectMusic", u"使用DirectMusic引擎发音（重启生效）", [](O& o) -> bool& { return o.Play.bUseDirectMusic; }},
        {"cbOnlyRootNoteWhenPlayShouFengQinChord", u"手风琴左手和弦播放时仅根音",
         [](O& o) -> bool& { return o.Play.bOnlyRootNoteWhenPlayShouFengQinChord; }},
    };
    AddCheckColumn(checks, 330, tab);
    // Pictures are exported without EMF here: shown and kept only.
    tab->findChild<QCheckBox*>(QStringLiteral("cbInclucdeBkgndWhenExportEmf"))->setEnabled(false);
    AddButton(QStringLiteral("btnDefaultParamsForExportImage"), QStringLiteral("默认的导出图像参数…"),
              QRect(380, 12, 200, 25), [this] {
                  // Written straight to the copy without ChangeCopy: no control of this window
                  // shows these parameters, so there is nothing to reload, and pending edits stay
                  // in their controls.
                  TrecNvx4FormInfo_SelectFormatAndRes info = tmpApplicationOptions.General.DefaultParamsForExportImage;
                  if (GetDialogProvider().ShowFormSelectFormatAndResForExportImage(info))
                      tmpApplicationOptions.General.DefaultParamsForExportImage = info;
              }, tab);
    // The result goes into the copy only, so that Cancel discards it too.
    AddButton(QStringLiteral("btnPlayAdvancedOptions"), QStringLiteral("高级设置…"), QRect(380, 44, 200, 25), [this] {
        // ReadControls does not overwrite these settings; it only runs a check on their aRecord
        // part, so what is stored here is still there on OK.
        TrecApplicationOptions_PlayAdvancedOptions info = tmpApplicationOptions.Play.AdvancedOptions;
        if (GetDialogProvider().ShowFormEditPlayAdvancedOptions(info))
            tmpApplicationOptions.Play.AdvancedOptions = info;
    }, tab);
}

void TNvx4FormEditApplicationOptions::CreateTabOthers()
{
    QWidget* tab = AddTab(QStringLiteral("tsOthers"), QStringLiteral("其他"));
    const TCheckRow checks[] = {
        {"cbNoteKeysHaveFourOctave", u"左侧键盘可输入4个八度",
         [](O& o) -> bool& { return o.General.KeyDefine.bNoteKeysHaveFourOctave; }},
        {"cbAutoInsertBarline", u"输入过程当中自动插入小节线", [](O& o) -> bool& { return o.General.bAutoInsertBarline; }},
        {"cbPopupMenuForDVGroupShortCutKey", u"使用快捷键选择音值组合时弹出菜单",
         [](O& o) -> bool& { return o.General.bPopupMenuForDVGroupShortCutKey; }},
        {"cbToggleDVGroupIsTAB", u"使用TAB键切换音值组合", [](O& o) -> bool& { return o.General.KeyDefine.bToggleDVGroupIsTAB; }},
        {"cbUseOldToggleDVGroupOrder", u"使用旧版的音值组合顺序",
         [](O& o) -> bool& { return o.General.KeyDefine.bUseOldToggleDVGroupOrder; }},
        {"cbUseGDIWhenCreateTextPath", u"使用GDI绘制文字", [](O& o) -> bool& { return o.bUseGDIWhenCreateTextPath; }},
    };
    AddCheckColumn(checks, 300, tab);
    // The first free position under the check boxes: six rows give 12 + 26 * 6 = 168, which puts
    // the two spin boxes at 178 and 208 and the title gap at 238. A further row moves them down by
    // itself.
    const int y = 12 + CheckRowHeight * static_cast<int>(std::size(checks));
    speScaleForKeyAndMeter = AddCaptionedSpinEdit(QStringLiteral("speScaleForKeyAndMeter"),
                                                  QStringLiteral("调号拍号大小调整 (百分比)："), 50, 150,
                                                  QRect(260, y + 10, 70, 22), tab);
    speScaleForTempo = AddCaptionedSpinEdit(QStringLiteral("speScaleForTempo"), QStringLiteral("速度表情大小调整 (百分比)："),
                                            50, 150, QRect(260, y + 40, 70, 22), tab);
    // The step applies to the arrows only; a value between the steps, such as 97, can still be
    // typed.
    for (QSpinBox* spin : {speScaleForKeyAndMeter, speScaleForTempo})
        spin->setSingleStep(PercentStep);
    AddLabel(QStringLiteral("lblGapForTitleBlockCaption"), QStringLiteral("标题边界向内收缩(单位mm)："),
             QRect(40, y + 70, 216, 22), tab)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label does more than show the gap: its text is the only place where a changed value is
    // held until ReadControls parses it.
    lblGapForTitleBlock = AddLabel(QStringLiteral("lblGapForTitleBlock"), QString(), QRect(260, y + 70, 50, 22), tab);
    AddUpDown(QStringLiteral("UpDownGapForTitleBlock"), QRect(312, y + 70, 30, 22), tab)->OnClick = [this](bool bUp) {
        // The new value is computed from the label's text and then limited: a step down from 0.0
        // gives -0.5 and is set to 0, and a step up from 10.0 gives 10.5 and is set to 10.
        float value = TQkMyUtilsVCL::Label_GetValue_Single(lblGapForTitleBlock, 0) + (bUp ? TitleGapStep : -TitleGapStep);
        if (value < -TitleGapTolerance)
            value = 0;
        if (value > TitleGapMax + TitleGapTolerance)
            value = TitleGapMax;
        TQkMyUtilsVCL::Label_SetValue(lblGapForTitleBlock, value, 1);
    };
}

// ===========================================================================
// Filling and reading

void TNvx4FormEditApplicationOptions::SetHMIFromInfo(const TrecNvx4ApplicationOptions& AOptions)
{
    // The copy comes first because the field functions need a record that is not const, and
    // because the handlers of the buttons work on the copy later. The default button and
    // ChangeCopy pass the copy itself, in which case this assigns it to itself.
    tmpApplicationOptions = AOptions;
    for (const TCheckBinding& binding : FCheckBoxes)
        TQkMyUtilsVCL::CheckBox_SetChecked(binding.Box, binding.Field(tmpApplicationOptions));
    const TrecNvx4ApplicationOptions_General& general = tmpApplicationOptions.General;
    // The number given to ItemOf has to equal the number of items in the box. A stored value
    // outside the list shows the first item, and OK then stores that one.
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbViewScaleLevelWhenStartup, ItemOf(general.ViewScaleLevelWhenStartup, 7));
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbImeModeWhenStartup, ItemOf(tmpApplicationOptions.ImeModeWhenStartup.Value, 8));
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbRightDotPos, ItemOf(general.RightDotPos, 3));
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbOperationHint, 0);
    ShowColors();
    ShowPageItems();
    ShowBackground();
    QString names = tmpApplicationOptions.System.PartNameList;
    // The memo gets bare LF line ends; PartNameList_FromMemoText puts the CR LF back when the text
    // is read.
    names.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memPartNameList->setPlainText(names);
    const TNvx4AttachBraceStyle brace = tmpApplicationOptions.System.DefaultBraceStyle;
    // With a style that the group cannot show, nothing is selected. ReadControls then leaves the
    // stored style alone, so it survives an OK unless the user picks an item.
    rdgDefaultBraceStyle->SetItemIndex(brace <= absHuaKuoHao3 ? brace : -1);
    // Comes after both the copy and the group are set, because DrawBracePreview reads the group
    // and falls back to the copy.
    DrawBracePreview();
    const TrecNvx4FileLocationInfo& folders = tmpApplicationOptions.FileLocationInfo;
    const QString* paths[6] = {&folders.Path_Nvxabc, &folders.Path_Image, &folders.Path_Pdf,
                               &folders.Path_Word,   &folders.Path_Midi,  &folders.Path_Mp3Mp4};
    for (int i = 0; i < 6; ++i)
        ledFolders[i]->setText(*paths[i]);
    ShowOthers();
}

void TNvx4FormEditApplicationOptions::ShowColors()
{
    const TrecNvx4ApplicationOptions_Page_Color& color = tmpApplicationOptions.Page.Color;
    ColorBox_Show(cbxBackGnd, color.NonHighlightedMode_GetColor_BackGnd());
    ColorBox_Show(cbxForeGnd, color.NonHighlightedMode_GetColor_ForeGnd());
    ColorBox_Show(cbxSongName, color.NonHighlightedMode_GetColor_TitleSongName());
    ColorBox_Show(cbxLyrics, color.NonHighlightedMode_GetColor_Lyrics());
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbColorGroup, ItemOf(color.HighlightedMode_GetGourpIndex(), 4));
    TQkMyUtilsVCL::CheckBox_SetChecked(cbBackGndIsGradientFill, color.HighlightedMode_GetBackGndIsGradientFill());
}

void TNvx4FormEditApplicationOptions::ShowPageItems()
{
    const TrecNvx4ApplicationOptions_Page& page = tmpApplicationOptions.Page;
    TQkMyUtilsVCL::CheckBox_SetChecked(cbHeadAndFoot, page.HeadAndFoot.bEnable);
    ledHeadAndFootText->setText(page.HeadAndFoot.GetText());
    TQkMyUtilsVCL::CheckBox_SetChecked(cbWaterMark, page.WaterMark.bEnable);
    ledWaterMarkText->setText(page.WaterMark.GetText());
    ColorBox_Show(cbxWaterMark, page.WaterMark.Color);
    // The alpha is the top byte of the ARGB value and is shown apart from the colour: 0x80FF0000
    // gives 128 here and red in the colour box. ReadControls puts the two together again.
    TQkMyUtilsVCL::SpinEdit_SetValue(speWaterMarkAlpha, static_cast<int32_t>(page.WaterMark.Color >> 24));
    TQkMyUtilsVCL::CheckBox_SetChecked(cbSignMarker, page.SignMarker.bEnable);
    ledSignMarkerImage->setText(page.SignMarker.GetImageFile());
    // Nine matches the number of positions listed in CreateTabPageItems, and ReadControls uses the
    // same limit.
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbSignMarkerDrawPos, ItemOf(page.SignMarker.DrawPos, 9));
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledSignMarkerScale, page.SignMarker.Scale, 2);
}

void TNvx4FormEditApplicationOptions::ShowBackground()
{
    const TrecNvx4ApplicationOptions_Page_BkImage& image = tmpApplicationOptions.Page.BkImage;
    TQkMyUtilsVCL::CheckBox_SetChecked(cbEnableBkGndImage, image.bEnableBkGndImage);
    ledBkGndImageFile->setText(image.BkGndImageFile);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbBkGndImageDrawPos, ItemOf(image.BkGndImageDrawPos.AType, 12));
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledAnyPosX, image.BkGndImageDrawPos.AnyPos_Pos.X, 0);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledAnyPosY, image.BkGndImageDrawPos.AnyPos_Pos.Y, 0);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledAnyScaleX, image.BkGndImageDrawPos.AnyPos_Scale.X, 2);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledAnyScaleY, image.BkGndImageDrawPos.AnyPos_Scale.Y, 2);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbUseTransparency, image.bUseTransparency);
    TQkMyUtilsVCL::SpinEdit_SetValue(speTransparency, TransparencyToSpin(image.Transparency));
    TQkMyUtilsVCL::CheckBox_SetChecked(cbUseTransparentColor, image.bUseTransparentColor);
    // The transparent colour is stored as a VCL colour while the box works with GDI+ colours, so
    // it is converted here and converted back in ReadControls.
    ColorBox_Show(cbxTransparentColor, TQkGDIPlusCommon::VCLColorToGPColor(image.TransparentColor));
}

void TNvx4FormEditApplicationOptions::ShowOthers()
{
    const TrecNvx4ApplicationOptions_General& general = tmpApplicationOptions.General;
    // The scales are factors in the options and percentages on screen: 1.25 is shown as 125.
    TQkMyUtilsVCL::SpinEdit_SetValue(speScaleForKeyAndMeter, PercentOf(general.ScaleForKeyAndMeter));
    TQkMyUtilsVCL::SpinEdit_SetValue(speScaleForTempo, PercentOf(general.ScaleForTempo));
    TQkMyUtilsVCL::Label_SetValue(lblGapForTitleBlock, general.GapForTitleBlock, 1);
}

// Writes the state of the controls into AOptions and leaves what they do not cover, such as the
// input-method mode and the export parameters. AOptions must therefore be filled beforehand:
// GetInfoFromHMI assigns the copy first, and ChangeCopy passes the copy itself. The colour group
// is not read either, since its combo box has already written it to the copy.
void TNvx4FormEditApplicationOptions::ReadControls(TrecNvx4ApplicationOptions& AOptions) const
{
    for (const TCheckBinding& binding : FCheckBoxes)
        binding.Field(AOptions) = binding.Box->isChecked();
    TrecNvx4ApplicationOptions_General& general = AOptions.General;
    // A combo box without a selection reports -1; ItemOf turns that into 0 before the cast, so
    // that no value without an item gets into the enum.
    general.ViewScaleLevelWhenStartup = static_cast<TNvx4ViewScaleLevel>(ItemOf(cbbViewScaleLevelWhenStartup->currentIndex(), 7));
    general.RightDotPos = static_cast<TRightDotPosType>(ItemOf(cbbRightDotPos->currentIndex(), 3));
    // 页面1
    TrecNvx4ApplicationOptions_Page& page = AOptions.Page;
    page.Color.NonHighlightedMode_SetColor_BackGnd(ColorBox_Color(cbxBackGnd));
    page.Color.NonHighlightedMode_SetColor_ForeGnd(ColorBox_Color(cbxForeGnd));
    page.Color.NonHighlightedMode_SetColor_TitleSongName(ColorBox_Color(cbxSongName));
    page.Color.NonHighlightedMode_SetColor_Lyrics(ColorBox_Color(cbxLyrics));
    page.Color.HighlightedMode_SetBackGndIsGradientFill(cbBackGndIsGradientFill->isChecked());
    // 页面2
    page.HeadAndFoot.bEnable = cbHeadAndFoot->isChecked();
    page.HeadAndFoot.SetText(ledHeadAndFootText->text());
    page.WaterMark.bEnable = cbWaterMark->isChecked();
    page.WaterMark.SetText(ledWaterMarkText->text());
    // Combines the two controls: red in the box is 0xFFFF0000, the mask leaves 0x00FF0000, and a
    // spin value of 128 shifted by 24 adds 0x80000000, which gives 0x80FF0000. Without the mask
    // the opaque alpha of ColorBox_Color would hide the spin value.
    page.WaterMark.Color = (ColorBox_Color(cbxWaterMark) & 0x00FFFFFFu) | (static_cast<TGPColor>(speWaterMarkAlpha->value()) << 24);
    page.SignMarker.bEnable = cbSignMarker->isChecked();
    page.SignMarker.SetImageFile(ledSignMarkerImage->text());
    page.SignMarker.DrawPos = static_cast<TPageSignMarkerDrawPos>(ItemOf(cbbSignMarkerDrawPos->currentIndex(), 9));
    page.SignMarker.Scale = EditValue(ledSignMarkerScale, 1);
    // 页面3
    TrecNvx4ApplicationOptions_Page_BkImage& image = page.BkImage;
    image.bEnableBkGndImage = cbEnableBkGndImage->isChecked();
    // Limited here to 300 units because the field is assigned directly; the texts of page 2 go in
    // through the setters of their own records.
    image.BkGndImageFile = Cut(ledBkGndImageFile->text(), TextMaxChars);
    image.BkGndImageDrawPos.AType = static_cast<TPageBkGndBmpDrawPosType>(ItemOf(cbbBkGndImageDrawPos->currentIndex(), 12));
    image.BkGndImageDrawPos.AnyPos_Pos = TGPPointF(EditValue(ledAnyPosX, 0), EditValue(ledAnyPosY, 0));
    image.BkGndImageDrawPos.AnyPos_Scale = TGPPointF(EditValue(ledAnyScaleX, 1), EditValue(ledAnyScaleY, 1));
    image.bUseTransparency = cbUseTransparency->isChecked();
    // Divided by a float, since an integer division would give 0 for everything below 255.
    image.Transparency = speTransparency->value() / 255.0f;
    image.bUseTransparentColor = cbUseTransparentColor->isChecked();
    image.TransparentColor = TQkGDIPlusCommon::GPColorToVCLColor(ColorBox_Color(cbxTransparentColor));
    // 多声部
    AOptions.System.PartNameList = PartNameList_FromMemoText(memPartNameList->toPlainText());
    // No selection means that the stored style is one the group cannot show, so it is kept and not
    // replaced by an invalid -1.
    if (rdgDefaultBraceStyle->GetItemIndex() >= 0)
        AOptions.System.DefaultBraceStyle = static_cast<TNvx4AttachBraceStyle>(rdgDefaultBraceStyle->GetItemIndex());
    // 文件位置
    TrecNvx4FileLocationInfo& folders = AOptions.FileLocationInfo;
    // Same order as the edits in CreateTabFolders; the index is the only link between an edit and
    // its path.
    QString* paths[6] = {&folders.Path_Nvxabc, &folders.Path_Image, &folders.Path_Pdf,
                         &folders.Path_Word,   &folders.Path_Midi,  &folders.Path_Mp3Mp4};
    for (int i = 0; i < 6; ++i)
        *paths[i] = ledFolders[i]->text();
    // Runs after the six paths have been assigned, so that it sees the new texts and not those
    // from the copy.
    folders.Check();
    // 其他
    general.ScaleForKeyAndMeter = speScaleForKeyAndMeter->value() / 100.0f;
    general.ScaleForTempo = speScaleForTempo->value() / 100.0f;
    general.GapForTitleBlock = TQkMyUtilsVCL::Label_GetValue_Single(lblGapForTitleBlock, 0);
    AOptions.Play.AdvancedOptions.aRecord.Check();
}

// Gives the complete options as they would be after OK. The copy supplies what the controls do not
// hold, and the controls are laid over it; in the reverse order the copy would erase the edits.
// The form's own copy stays unchanged.
void TNvx4FormEditApplicationOptions::GetInfoFromHMI(TrecNvx4ApplicationOptions& AOptions) const
{
    AOptions = tmpApplicationOptions;
    ReadControls(AOptions);
}

// Changes the copy without losing edits that are still only in the controls. They are read into
// the copy first, then AChange is applied, then the controls are reloaded; without the first step
// the reload would put the older values back. The reload also shows the texts as they were stored,
// so blank lines vanish from the list of part names.
void TNvx4FormEditApplicationOptions::ChangeCopy(const std::function<void(TrecNvx4ApplicationOptions&)>& AChange)
{
    ReadControls(tmpApplicationOptions);
    AChange(tmpApplicationOptions);
    SetHMIFromInfo(tmpApplicationOptions);
}

// Sets the four colour boxes and leaves the copy alone; the colours get there when ReadControls
// runs. AScheme is used as a row index without a check and has to be 0 to 7, as the menu supplies
// it.
void TNvx4FormEditApplicationOptions::ShowScheme(int AScheme)
{
    const TGPColor* scheme = NormalModeSchemes[AScheme];
    ColorBox_Show(cbxBackGnd, scheme[0]);
    ColorBox_Show(cbxForeGnd, scheme[1]);
    ColorBox_Show(cbxSongName, scheme[2]);
    ColorBox_Show(cbxLyrics, scheme[3]);
}

void TNvx4FormEditApplicationOptions::DrawBracePreview()
{
    // With nothing selected the preview uses the style in the copy, so a style without an item of
    // its own is still the one drawn.
    const int item = rdgDefaultBraceStyle->GetItemIndex();
    // The symbol is built on a pointer to this local record. Declared before the symbol, the
    // record is destroyed after it.
    TrecNvx4SymbolAttachBrace record;
    record.Initialize(BracePreviewLength,
                      static_cast<TNvx4AttachBraceStyle>(item >= 0 ? item : tmpApplicationOptions.System.DefaultBraceStyle),
                      abdRight, 0);
    TNvx4SymbolAttachBrace brace(&record);
    imgBracePreview->ShowSymbol(brace);
}

void TNvx4FormEditApplicationOptions::OpenSchemeDialog()
{
    TrecNvx4FormInfo_SetColorForHighlightedMode info;
    info.Value = tmpApplicationOptions.Page.Color;
    // When the dialog returns false, neither the copy nor the controls have been touched, as it
    // was given a record of its own.
    if (!GetDialogProvider().ShowFormSetColorForHighlightedMode(info))
        return;
    ChangeCopy([&info](O& AOptions) { AOptions.Page.Color = info.Value; });
}

void TNvx4FormEditApplicationOptions::BrowsePicture(TQkLabeledEdit* AEdit)
{
    TrecNvx4FileDialogInfo info;
    info.Name = QStringLiteral("OpenFileDialog");
    info.Title = QStringLiteral("打开图片文件");
    info.Filter = QStringLiteral("图片文件|*.jpg;*.gif;*.tif;*.png;*.bmp");
    info.DefaultExt = QStringLiteral("jpg");
    const QFileInfo current(AEdit->text());
    // Starts in the folder of the current picture if that file exists. An empty edit, a missing
    // file or a path that is only a folder leads to the program's image folder instead. That name
    // is appended directly, so GetProgramFolder has to end with a separator.
    info.InitialDir = !AEdit->text().isEmpty() && current.isFile() ? current.absolutePath()
                                                                   : GetProgramFolder() + QStringLiteral("image");
    const QString chosen = GetDialogProvider().ShowOpenFileDialog(info);
    // An empty result means that no file was chosen; the edit then keeps its text.
    if (!chosen.isEmpty())
        AEdit->setText(chosen);
}

void TNvx4FormEditApplicationOptions::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    // Enter in the list of part names has to begin a new line. Returning before the base class
    // sees the key keeps it from being handled as the window's Enter; in other controls Enter goes
    // on to the base class.
    if (Key == VK_RETURN && FKeyTarget == memPartNameList)
        return;
    TNvx4HMIForm::FormKeyDown(Key, Shift);
}

bool TNvx4FormEditApplicationOptions::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // FormKeyDown receives only the key and the shift state, so the object that got the key press
    // is noted here, before the base class handles the event. The pointer is only compared later
    // and not dereferenced.
    if (AEvent->type() == QEvent::KeyPress)
        FKeyTarget = AWatched;
    return TNvx4HMIForm::eventFilter(AWatched, AEvent);
}

// Returns true when the window was closed with OK, even if the file could not be written, and
// false otherwise, with the global options unchanged.
bool ShowFormEditApplicationOptions(int32_t AInitTabIndex)
{
    TNvx4FormEditApplicationOptions form(AInitTabIndex);
    form.SetHMIFromInfo(GetApplicationOptions());
    if (form.ShowModal() != mrOk)
        return false;
    TrecNvx4ApplicationOptions options;
    form.GetInfoFromHMI(options);
    // The global options are replaced before the attempt to save, so the new settings apply to
    // this run even when SaveToFile fails, which is what the message tells the user.
    GetApplicationOptions() = options;
    if (!options.SaveToFile())
        GetDialogProvider().ShowMessage(QStringLiteral("程序选项未能保存到文件“%1”, 新的设置仅在本次运行中有效.")
                                            .arg(QString::fromLatin1(ApplicationOptionsFileName)),
                                        QString());
    return true;
}
