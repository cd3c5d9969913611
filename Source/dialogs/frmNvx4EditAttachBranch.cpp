/*
 * Edits one extra voice, given as a melody text and a lyric text plus settings, and draws it alone
 * in a preview. SetHMIFromValue loads the widgets and also keeps the record's scales, which
 * GetValueFromHMI falls back on, so loading has to come before reading. The dialog has two
 * accepting exits: OK goes through the base class with FbWithinSymbolEdit cleared, while the
 * in-score button sets that flag and closes directly. GetValueFromHMI copies the flag into the
 * answer, so it must be right before the values are read.
 */
#include "frmNvx4EditAttachBranch.h"

#include "MyUtils.VCL.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.Symbol.AttachBranch.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>
#include <iterator>

namespace {

// Item 0 means that no style is forced; the items after it are TNvx4NoteSubStyle values shifted up
// by one. Their order must follow that enum, since the index is cast and not looked up.
const char16_t* const SubStyles[] = {u"自动",       u"普通",       u"压扁",       u"缩小",      u"倚音",
                                     u"普通+倾斜", u"压扁+倾斜", u"缩小+倾斜", u"倚音+倾斜"};
// The order is fixed by LyricFontOfItem and ItemOfLyricFont, which must change together with this
// list.
const char16_t* const LyricFonts[] = {u"常规", u"附加1", u"附加2"};
// In the order of TNvxAttachBranchPlayMode; channel 10 is the drum channel.
const char16_t* const PlayModes[] = {
    u"自动识别",      u"不播放",        u"作为过门播放",  u"跟随关联声部播放", u"旋律略有不同",  u"在第1通道播放",
    u"在第2通道播放", u"在第3通道播放", u"在第4通道播放", u"在第5通道播放",    u"在第6通道播放", u"在第7通道播放",
    u"在第8通道播放", u"在第9通道播放", u"在鼓通道播放",  u"在第11通道播放",   u"在第12通道播放", u"在第13通道播放",
    u"在第14通道播放", u"在第15通道播放", u"在第16通道播放"};
// The combo index is cast straight to the play mode, so a mode without a caption, or the reverse,
// has to stop the build.
static_assert(std::size(PlayModes) == AttachBranchPlayModeCount);

// The pass menu: each item's caption and the text it writes.
struct TPassItem {
    const char16_t* Caption;
    const char* Text;
};
// These are shortcuts, as edPass can also be typed into freely. Digits are listed one after
// another without separators: "247" stands for passes 2, 4 and 7, not for pass 247.
const TPassItem PassItems[] = {
    {u"无效", ""},         {u"任意", "-1"},       {u"仅第1遍", "1"},     {u"仅第2遍", "2"},
    {u"仅第3遍", "3"},     {u"仅第4遍", "4"},     {u"仅第5遍", "5"},     {u"仅第6遍", "6"},
    {u"仅第7遍", "7"},     {u"仅第8遍", "8"},     {u"仅第9遍", "9"},     {u"第2遍和第3遍", "23"},
    {u"第2、4、7遍", "247"},
};

const char16_t* const HelpLines[] = {
    u"临时声部的编辑要点：",
    u"--------------------",
    u"(1) (标准模式以及扩展模式下)鼠标双击临时声部即可弹出“修改临时声部”对话框进行编辑。",
    u"(2) 勾选了“自动对齐主声部”之后，临时声部的内部间距将受控于主声部，只能通过调整相应主声部的音符间隔来间接的调整内部音符间隔。",
    u"(3) 扩展模式下，可以用上下左右方向键或者鼠标拖动来调整临时声部的位置。注意：如果勾选了“自动对齐主声部”，那么将无法调整水平位置。",
    u"(4) 临时声部不支持强弱记号等Attachments符号，如果需要请另行添加到主声部上面。",
    u"",
    u"",
    u"临时声部的旋律的ABC代码要点：",
    u"--------------------",
    u"(1) 5d_  --> 代表8分音符的低音5",
    u"(2) 3g.  --> 代表4分附点的高音3",
    u"(3) 4._  --> 代表8分附点的中音3",
    u"(4) #4-- --> 代表3拍的#4",
    u"(5) 6d_2__3__  --> 代表8分音符的低音6，16分音符的中音2和16分音符的中音3",
    u"(6) [5d7d2]_  --> 代表8分的和弦，由低音5、低音7、中音2组成",
    u"(7) |  --> 代表小节线(|的两侧尽量有空格)",
    u"(8) (和)  --> 代表弧线(圆括号的两侧没有空格)",
    u"(9) (和)  --> 代表伴奏用的圆括号(圆括号的两侧必须有空格)",
    u"(10) (2_3_)6d  --> 代表、8分的中音2、8分的中音3、4分的低音6。前两个音之间有连线",
    u"(11) ( 3- | 2- )  --> 伴奏用左圆括号、2拍的中音3、小节线、2拍的中音2、伴奏用的右圆括号",
    u"(12) {3}5_  --> 代表8分音符的中音5，带有一个中音3的前倚音",
    u"",
    u"",
    u"临时声部的歌词的ABC代码要点：",
    u"--------------------",
    u"(1) 歌词之间使用定位符/来代表跳过一个音符。",
    u"(2) 第一个歌词如果不是对应第一个音符，那么请在第一个歌词之前用若干定位符/或者全角空格补上。",
};

const QString SampleVoice = QStringLiteral("3_5_ 6_6__5__ | (6_3_) 2 | ");
// Starts with "/", so the first note of the sample melody gets no syllable and the second gets the
// first one. This is the form shown to the user; GetValueFromHMI converts leading marks before
// storing.
const QString SampleLyrics = QStringLiteral("/跑马溜//溜的山上，");
// What "在线编辑" writes for a blank melody: a voice of one empty bracket pair.
const QString EmptyVoice = QStringLiteral("(  )");

constexpr float OffsetStep = 0.05f;
constexpr float ScaleStep = 0.05f;
// Limits the arrows alone: a smaller finite scale that was typed in is still accepted by
// GetValueFromHMI.
constexpr float MinScale = 0.1f;

// An index of -1, with nothing selected, also ends up as the normal lyric font.
TNvx4FontUsage LyricFontOfItem(int AItem)
{
    return AItem == 1 ? fuLyricExtra1 : AItem == 2 ? fuLyricExtra2 : fuLyric;
}

// Inverse of LyricFontOfItem. A font usage other than the two extra ones shows as item 0 and is
// thus written back as fuLyric.
int ItemOfLyricFont(TNvx4FontUsage AFont)
{
    return AFont == fuLyricExtra1 ? 1 : AFont == fuLyricExtra2 ? 2 : 0;
}

// The number an edit holds; AOld when it holds none (or no finite one).
float FiniteValueOr(const TQkLabeledEdit* AEdit, float AOld)
{
    // Text without a number already yields AOld; the second test also replaces "nan" and "inf",
    // which do parse.
    const float value = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(AEdit, AOld);
    return std::isfinite(value) ? value : AOld;
}

bool HoldsFiniteNumber(const TQkLabeledEdit* AEdit)
{
    // NAN as the fallback lets one test cover both cases: "abc" gives the fallback and "inf" gives
    // infinity, and neither is finite, whereas "1.5" passes.
    return std::isfinite(TQkMyUtilsVCL::LabeledEdit_GetValue_Single(AEdit, NAN));
}

} // namespace

// Creates the widgets first and connects the redraw handlers last, because a redraw collects its
// record from these widgets.
TNvx4FormEditAttachBranch::TNvx4FormEditAttachBranch()
    : TNvx4HMIAttachmentsForm(QStringLiteral("TNvx4FormEditAttachBranch"), QStringLiteral("编辑临时声部"), 640, 470,
                              satitBranch,
                              {QStringLiteral("添加临时声部"), QStringLiteral("修改临时声部"),
                               QStringLiteral("删除临时声部")})
{
    ledABCText_Voice =
        AddLabeledEdit(QStringLiteral("ledABCText_Voice"), QStringLiteral("ABC代码-旋律："), QRect(112, 12, 516, 22));
    ledABCText_Lyrics =
        AddLabeledEdit(QStringLiteral("ledABCText_Lyrics"), QStringLiteral("ABC代码-歌词："), QRect(112, 40, 516, 22));
    AddLabel(QStringLiteral("lblInitMeter"), QStringLiteral("初始拍号："), QRect(12, 72, 100, 22));
    cbbInitMeter = AddComboBox(QStringLiteral("cbbInitMeter"), TrecNvx4Meter::AllMetersList(), QRect(112, 72, 80, 22));
    AddLabel(QStringLiteral("lblInitBeatPos"), QStringLiteral("初始节拍位置(8分音符为单位)："), QRect(204, 72, 200, 22));
    sedInitBeatPos_8thCount = AddSpinEdit(QStringLiteral("sedInitBeatPos_8thCount"), 0, 50, QRect(404, 72, 60, 22));

    AddOffsetEdits(QRect(112, 104, 60, 22), QRect(112, 132, 60, 22));
    UpDownOffsetX = AddUpDown(QStringLiteral("UpDownOffsetX"), QRect(174, 104, 16, 22));
    UpDownOffsetX->OnClick = [this](bool bUp) { StepOffset(ledOffsetCoefX, bUp); };
    AddUpDown(QStringLiteral("UpDownOffsetY"), QRect(174, 132, 16, 22))->OnClick = [this](bool bUp) {
        StepOffset(ledOffsetCoefY, bUp);
    };
    ledScaleX = AddLabeledEdit(QStringLiteral("ledScaleX"), QStringLiteral("比例X："), QRect(112, 160, 60, 22));
    AddUpDown(QStringLiteral("UpDownScaleX"), QRect(174, 160, 16, 22))->OnClick = [this](bool bUp) {
        StepScale(ledScaleX, bUp);
    };
    ledScaleY = AddLabeledEdit(QStringLiteral("ledScaleY"), QStringLiteral("比例Y："), QRect(112, 188, 60, 22));
    AddUpDown(QStringLiteral("UpDownScaleY"), QRect(174, 188, 16, 22))->OnClick = [this](bool bUp) {
        StepScale(ledScaleY, bUp);
    };

    AddLabel(QStringLiteral("lblSubStyle"), QStringLiteral("音符风格："), QRect(12, 220, 100, 22));
    cbbSubStyleToForceUse =
        AddComboBox(QStringLiteral("cbbSubStyleToForceUse"), HMI_LinesOf(SubStyles), QRect(112, 220, 110, 22));
    AddLabel(QStringLiteral("lblLyricFont"), QStringLiteral("歌词字体："), QRect(12, 248, 100, 22));
    cbbLyricFont = AddComboBox(QStringLiteral("cbbLyricFont"), HMI_LinesOf(LyricFonts), QRect(112, 248, 110, 22));
    AddLabel(QStringLiteral("lblColor"), QStringLiteral("颜色："), QRect(12, 276, 100, 22));
    AddColorBox(QRect(112, 276, 110, 22));
    cbAutoAlign = AddCheckBox(QStringLiteral("cbAutoAlign"), QStringLiteral("自动对齐主声部"), QRect(12, 306, 130, 22));
    cbOcupy = AddCheckBox(QStringLiteral("cbOcupy"), QStringLiteral("占位"), QRect(146, 306, 60, 22));
    cbHide = AddCheckBox(QStringLiteral("cbHide"), QStringLiteral("隐藏"), QRect(208, 306, 60, 22));
    AddLabel(QStringLiteral("lblPlayMode"), QStringLiteral("通道模式："), QRect(12, 336, 100, 22));
    cbbPlayMode = AddComboBox(QStringLiteral("cbbPlayMode"), HMI_LinesOf(PlayModes), QRect(112, 336, 130, 22));
    AddLabel(QStringLiteral("lblPass"), QStringLiteral("遍数控制："), QRect(12, 364, 100, 22));
    edPass = new QLineEdit(this);
    edPass->setObjectName(QStringLiteral("edPass"));
    edPass->setGeometry(112, 364, 100, 22);
    PopupMenu_Pass = CreatePassMenu();
    // Created without a handler because the menu is placed relative to the button, whose pointer
    // is known only after AddButton returns.
    QPushButton* pass = AddButton(QStringLiteral("btnPass"), QStringLiteral("..."), QRect(214, 364, 28, 22), {});
    // popup expects screen coordinates, so the button's lower left corner is mapped from its own
    // system; the menu opens right below it.
    QObject::connect(pass, &QPushButton::clicked, this,
                     [this, pass] { PopupMenu_Pass->popup(pass->mapToGlobal(QPoint(0, pass->height()))); });

    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(284, 104, 344, 250));
    // Needed for settings that have no redraw handler in this constructor, such as the scales and
    // the lyric font; changes to the texts, meter, beat, note style and colour redraw by
    // themselves.
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(553, 360, 75, 25), [this] { UpdatePreview(); });
    AddButton(QStringLiteral("btnSample"), QStringLiteral("示范填写"), QRect(472, 360, 75, 25), [this] { FillSample(); });
    AddButton(QStringLiteral("btnHelp"), QStringLiteral("帮助"), QRect(391, 360, 75, 25), [this] { ShowHelp(); });
    AddButton(QStringLiteral("btnWithinSymbolEdit"), QStringLiteral("在线编辑"), QRect(12, 433, 90, 25),
              [this] { WithinSymbolEditClick(); });
    const QRect remove(391, 433, 75, 25);
    AddOKCancelRemove(QRect(472, 433, 75, 25), QRect(553, 433, 75, 25), &remove);

    for (QLineEdit* edit : {static_cast<QLineEdit*>(ledABCText_Voice), static_cast<QLineEdit*>(ledABCText_Lyrics)})
        QObject::connect(edit, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    // A braced list needs one element type, hence the cast of ColorBox to its base class.
    for (QComboBox* box : {cbbInitMeter, cbbSubStyleToForceUse, static_cast<QComboBox*>(ColorBox)})
        QObject::connect(box, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    QObject::connect(sedInitBeatPos_8thCount, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
    QObject::connect(cbAutoAlign, &QCheckBox::clicked, this, [this] { UpdateOffsetXEnabled(); });
}

// The dialog is the menu's parent and deletes it. Each action captures its text by value, because
// the local string is gone by the time the user picks an item.
QMenu* TNvx4FormEditAttachBranch::CreatePassMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu_Pass"));
    for (const TPassItem& item : PassItems) {
        const QString text = QString::fromLatin1(item.Text);
        menu->addAction(QString::fromUtf16(item.Caption), this, [this, text] { edPass->setText(text); });
    }
    return menu;
}

bool TNvx4FormEditAttachBranch::Check(bool bShowMessage)
{
    // "nan" and "inf" read as numbers but place nothing.
    const bool bOffsetsFinite = HoldsFiniteNumber(ledOffsetCoefY) &&
                                (!ledOffsetCoefX->isEnabled() || HoldsFiniteNumber(ledOffsetCoefX));
    // CheckNumbers is told to stay silent so that both kinds of failure share the single message
    // below. The finite test skips the horizontal offset while it is disabled, that is, while the
    // voice is auto-aligned.
    if (!CheckNumbers(false, {ledOffsetCoefX, ledOffsetCoefY}) || !bOffsetsFinite) {
        if (bShowMessage)
            GetDialogProvider().ShowMessage(QStringLiteral("存在非法数值！"), QString());
        return false;
    }
    // Reached once the offsets are valid, so the user sees at most one message per attempt.
    if (AttachBranch_ABCTextHasSymbols(ledABCText_Voice->text()))
        return true;
    if (bShowMessage)
        GetDialogProvider().ShowMessage(QStringLiteral("ABC代码不正确!"), QString());
    return false;
}

void TNvx4FormEditAttachBranch::btnOKClick()
{
    // Cleared before the base class handles OK, so that the answer does not ask for editing in the
    // score.
    FbWithinSymbolEdit = false;
    TNvx4HMIAttachmentsForm::btnOKClick();
}

void TNvx4FormEditAttachBranch::WithinSymbolEditClick()
{
    // trimmed makes a melody of nothing but spaces count as blank; other text is left as typed,
    // even if Check would refuse it.
    if (ledABCText_Voice->text().trimmed().isEmpty())
        TQkMyUtilsVCL::LabeledEdit_SetText(ledABCText_Voice, EmptyVoice);
    // Set before done, so that values read after the dialog closes already carry the request.
    FbWithinSymbolEdit = true;
    done(mrOk);
}

// Replaces whatever the two edits hold without asking; meter, scales and the other settings stay
// as they are.
void TNvx4FormEditAttachBranch::FillSample()
{
    TQkMyUtilsVCL::LabeledEdit_SetText(ledABCText_Voice, SampleVoice);
    TQkMyUtilsVCL::LabeledEdit_SetText(ledABCText_Lyrics, SampleLyrics);
    UpdatePreview();
}

void TNvx4FormEditAttachBranch::SetHMIFromValue(const TrecNvx4FormInfo_EditAttachments& AInfo)
{
    const TrecNvx4SymbolAttachBranchValue& value = AInfo.Value.Branch;
    TQkMyUtilsVCL::LabeledEdit_SetText(ledABCText_Voice, value.GetABCText_Voice());
    TQkMyUtilsVCL::LabeledEdit_SetText(ledABCText_Lyrics, ABC_RestoreLeadingSlashes(value.GetABCText_Lyrics()));
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbInitMeter, value.InitMeter.IndexOf());
    TQkMyUtilsVCL::SpinEdit_SetValue(sedInitBeatPos_8thCount, value.InitBeatPos_8thCount);
    SetOffsets(AInfo.Value.Header.OffsetCoef);
    // Kept for FiniteValueOr: if the record had 0.8 and the user empties the edit, 0.8 is written
    // back instead of some default.
    FOldScaleX = value.Transform.Sx;
    FOldScaleY = value.Transform.Sy;
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledScaleX, value.Transform.Sx, 2);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledScaleY, value.Transform.Sy, 2);
    // Shifted by one because item 0 means not forced: a forced style with value 2 selects item 3.
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbSubStyleToForceUse,
                                         value.bForceUseSubStyle ? value.SubStyleToForceUse + 1 : 0);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbLyricFont, ItemOfLyricFont(value.FontUsageForLyric));
    TQkMyUtilsVCL::CheckBox_SetChecked(cbAutoAlign, value.bAutoAlign);
    // The upper side alone decides the box, but checking it stores both the upper and the lower
    // side.
    TQkMyUtilsVCL::CheckBox_SetChecked(cbOcupy, value.Ocupy.Contains(atotUp));
    TQkMyUtilsVCL::CheckBox_SetChecked(cbHide, value.bHide);
    SetColor(value.bAutoColor, value.Color);
    // A stored mode beyond the caption table falls back to item 0, automatic, rather than
    // selecting an item that does not exist.
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbPlayMode, value.PlayMode < AttachBranchPlayModeCount ? value.PlayMode : 0);
    // Keeps the pass edit from emitting signals while it is loaded; the block lasts until this
    // method returns.
    QSignalBlocker blocker(edPass);
    edPass->setText(value.recPassIndex.ToABCText());
    // Comes after cbAutoAlign has been loaded, since it takes the state from that box.
    UpdateOffsetXEnabled();
}

// Also has to cope with unfinished input, because the in-score exit closes without calling Check;
// hence the fallbacks for scales and for unselected items.
void TNvx4FormEditAttachBranch::GetValueFromHMI(TrecNvx4FormInfo_EditAttachments& AInfo) const
{
    TrecNvx4SymbolAttachBranchValue& value = AInfo.Value.Branch;
    value.SetABCText_Voice(ledABCText_Voice->text());
    value.SetABCText_Lyrics(ABC_ProtectLeadingSlashes(ledABCText_Lyrics->text()));
    value.InitMeter = TrecNvx4Meter::FromIndex(cbbInitMeter->currentIndex());
    value.InitBeatPos_8thCount = sedInitBeatPos_8thCount->value();
    AInfo.Value.Header.OffsetCoef = GetOffsets();
    value.Transform.Sx = FiniteValueOr(ledScaleX, FOldScaleX);
    value.Transform.Sy = FiniteValueOr(ledScaleY, FOldScaleY);
    // Undoes the shift made on loading: item 3 becomes style 2, while item 0 or no selection
    // clears the flag and stores 0.
    const int style = cbbSubStyleToForceUse->currentIndex();
    value.bForceUseSubStyle = style > 0;
    value.SubStyleToForceUse = static_cast<TNvx4NoteSubStyle>(style > 0 ? style - 1 : 0);
    value.FontUsageForLyric = LyricFontOfItem(cbbLyricFont->currentIndex());
    value.bAutoAlign = cbAutoAlign->isChecked();
    value.Ocupy = cbOcupy->isChecked() ? TNvx4AttachmentsOcupyTypes{atotUp, atotDown} : TNvx4AttachmentsOcupyTypes{};
    value.bHide = cbHide->isChecked();
    GetColor(value.bAutoColor, value.Color);
    value.PlayMode = static_cast<TNvxAttachBranchPlayMode>(std::max(cbbPlayMode->currentIndex(), 0));
    value.recPassIndex.FromABCText(edPass->text());
    AInfo.bWithinSymbolEdit = FbWithinSymbolEdit;
}

// Has a second effect through Check, which looks at the enabled state to decide whether the
// horizontal offset must be finite. The text itself is kept, so it reappears usable once alignment
// is switched off.
void TNvx4FormEditAttachBranch::UpdateOffsetXEnabled()
{
    const bool bFree = !cbAutoAlign->isChecked();
    ledOffsetCoefX->setEnabled(bFree);
    UpDownOffsetX->setEnabled(bFree);
}

void TNvx4FormEditAttachBranch::StepOffset(TQkLabeledEdit* AEdit, bool bUp)
{
    // Looks at both edits, so a bad horizontal offset also blocks the vertical arrow.
    if (!CheckNumbers(false, {ledOffsetCoefX, ledOffsetCoefY}))
        return;
    StepEdit(AEdit, bUp, {OffsetStep, -NoLimit, NoLimit, 2});
}

void TNvx4FormEditAttachBranch::StepScale(TQkLabeledEdit* AEdit, bool bUp)
{
    // After this test the edit surely holds a number, so the fallback 1 below does not come into
    // play.
    if (!HoldsFiniteNumber(AEdit))
        return;
    const float value = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(AEdit, 1) + (bUp ? ScaleStep : -ScaleStep);
    // The 0.01 tolerance lets the floor itself be reached despite rounding: 0.15 steps down to
    // 0.10 and is stored, while 0.12 would give 0.07 and the text stays.
    if (value >= MinScale - 0.01f)
        TQkMyUtilsVCL::LabeledEdit_SetValue(AEdit, value, 2);
}

// Runs on each change of the texts without a Check, so a half-typed melody is drawn as it stands.
// The symbol is a temporary built from the preview record, and drawing is given neither a score
// nor an anchor.
void TNvx4FormEditAttachBranch::UpdatePreview()
{
    const TrecNvx4FormInfo_EditAttachments info = GetPreviewInfo();
    HMI_DrawBranchRecordToImage(imgPreview->GetImage(), TrecNvx4SymbolAttachBranch(info.Value.Branch), false);
    imgPreview->Changed();
}

void TNvx4FormEditAttachBranch::ShowHelp() const
{
    // The help lines become one text with CRLF line ends, shown in a single message.
    GetDialogProvider().ShowMessage(HMI_LinesOf(HelpLines).join(QStringLiteral("\r\n")), QStringLiteral("帮助"));
}

// AInfo carries the record in and the answer out; after an accepted dialog the caller looks at
// bWithinSymbolEdit to see whether editing goes on in the score.
bool ShowFormEditAttachBranch(TrecNvx4FormInfo_EditAttachments& AInfo)
{
    return HMI_ShowAttachmentsEditor<TNvx4FormEditAttachBranch>(AInfo);
}
