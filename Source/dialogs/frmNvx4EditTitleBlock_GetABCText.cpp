/*
 * Builds the text of the title block's key-and-meters, credits and expression rows in two kinds of
 * modal editor. One copies a ready format from a fixed table into an edit where it can be changed
 * by hand; the other composes the credits from four rows of controls through two functions that
 * need no form. Both share a base that owns the edit's behaviour, redraws the preview from the
 * edit and hands the edit's text back, so the edit is the only source of the result. Derived
 * constructors must create it before any of these methods run.
 */
#include "frmNvx4EditTitleBlock_GetABCText.h"

#include "MyUtils.Format.h"
#include "MyUtils.VCL.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// The order here is the order of the radio buttons, and a button's index picks the text, so a
// caption and its text must stay in one entry. The numbers in the captions are plain text and have
// to be kept in step by hand when an entry is inserted.
constexpr TrecNvx4TitleTextFormat KeyAndMetersFormats[] = {
    {u"01: 1=bE 2/4", u"{1=bE,2/4}"},
    {u"02: 1=#C 2/4 3/4 4/4", u"{1=#C,2/4,3/4,4/4}"},
    {u"03: 2/4", u"{2/4}"},
    {u"04: 2/4 3/4 4/4", u"{2/4,3/4,4/4}"},
    {u"05: 1=E", u"{1=E}"},
    {u"06: 1=bG或F", u"{1=bG} 或 {F}"},
    {u"07: 1=E (F)", u"{1=E} ({F})"},
    {u"08: 1=E (F) 2/4", u"{1=E} ({F}) {2/4}"},
    // Three meters, though the caption shows two.
    {u"09: 1=E (F) 2/4 3/4", u"{1=E} ({F}) {2/4,3/4,4/4}"},
    {u"10: 1=bE 2/4 (筒音作低音2)", u"{1=bE,2/4} (筒音作{2d})"},
    {u"11: 1=F 3/4 (63弦)", u"{1=F,3/4} ({6d} {3} 弦)"},
    {u"12: 1=G 4/4 (定弦 56125612)", u"{1=G,4/4} ( 定弦 {5dd} {6dd} {5d} {6d} {5} {6} {5g} )"},
};

// "　" is the ideographic space; "\\n" the notation's line-break escape.
constexpr TrecNvx4TitleTextFormat WordsByAndMusicByFormats[] = {
    {u"1行 - 张三作词 店小二作曲", u"张三 作词  店小二 作曲"},
    {u"2行 - 张三词 店小二曲 (标准格式)", u"{张三,店小二}"},
    {u"2行 - 张三作词 店小二作曲 (标准格式)", u"{{张三}作词,{店小二}作曲}"},
    {u"2行 - 作词：张三 作曲：店小二 (左对齐)", u"作词：张三\\n作曲：店小二"},
    {u"2行 - 张三作词 店小二作曲 (右对齐)", u"{张三 作词\\n店小二 作曲}"},
    {u"2行 - 张三、店小二词曲(标准格式)", u"{{张三,店小二}词曲,{}　}"},
    {u"2行 - 分散对齐", u"{{第一行文字,还有第二行文字}　,{}　}"},
    {u"3行 - 张三作词 店小二作曲 王二麻子译配 (标准格式)", u"{{张三}作词,{店小二}作曲,{王二麻子}译配}"},
    {u"3行 - 张三、店小二词 王二麻子曲 (标准格式)", u"{{张三,店小二},{王二麻子}}"},
    {u"3行 - 张三、店小二作词 王二麻子作曲 (标准格式)", u"{{张三,店小二}作词,{王二麻子}作曲}"},
    {u"3行 - 分散对齐", u"{{第一行文字,还有第二行文字,哈哈还有第三行文字}　,{}　}"},
    {u"4行 - 张三、店小二作词 王二麻子作曲 王五译配 (标准格式)", u"{{张三,店小二}作词,{王二麻子}作曲,{王五}译配}"},
    {u"4行 - 分散对齐", u"{{第一行文字,还有第二行文字,哈哈还有第三行文字,最后不要忘了第四行文字}　,{}　}"},
    {u"多行文字(左对齐)", u"第一行文字\\n还有第二行文字\\n哈哈还有第三行文字"},
    {u"多行文字(右对齐)", u"{第一行文字\\n还有第二行文字\\n哈哈还有第三行文字}"},
};

constexpr TrecNvx4TitleTextFormat ExpressionFormats[] = {
    {u"01: 每分钟100拍(4分)", u"{J=100}"},
    {u"02: 每分钟100拍(8分)", u"{J_=100}"},
    {u"03: 每分钟100拍(4分附点)", u"{J.=100}"},
    {u"04: 每分钟100拍(2分)", u"{J2=100}"},
    {u"05: 每分钟100拍(2分附点)", u"{J2.=100}"},
    {u"06: 每分钟100拍(4分) 欢快地", u"{J=100} 欢快地"},
    {u"07: 稍慢 庄重、肃穆地", u"稍慢 庄重、肃穆地"},
    {u"08: 每分钟100拍 亲切地", u"每分钟100拍 亲切地"},
};

const QString IdeographicSpace = QStringLiteral("　");
const QString LineBreakEscape = QStringLiteral("\\n");

// Braces carry the structure of the built text. Removing typed ones keeps the pairs added by the
// builders balanced: "{张三}" becomes "张三", which is then wrapped once.
QString WithoutBraces(QString AText)
{
    AText.remove(u'{');
    AText.remove(u'}');
    return AText;
}

// How many rows from the first are filled one after another.
int LeadingFilledRows(const TNvx4WordsByRows& AParts)
{
    // Counting stops at the first gap, so filled rows behind it do not count: A, empty, C, empty
    // gives 1, and an empty first row gives 0. The bound is tested before the index, which keeps
    // four filled rows from reading past the array.
    int n = 0;
    while (n < WordsByRowCount && !AParts[n].isEmpty())
        ++n;
    return n;
}

// The same when every row after them is empty; 1 otherwise (line 1 alone).
int LeadingFilledRowsAlone(const TNvx4WordsByRows& AParts)
{
    // A, B, empty, empty gives 2, while A, B, empty, D gives 1, because a filled row behind the
    // gap cancels the run.
    const int n = LeadingFilledRows(AParts);
    for (int i = n; i < WordsByRowCount; ++i)
        if (!AParts[i].isEmpty())
            return 1;
    // At least 1 even when all rows are empty, so that the caller always has a first line to work
    // on.
    return std::max(n, 1);
}

// The roles of the rows' combos.
const QStringList& RoleList()
{
    // Built once, on the first call, and shared by the four combos. The first two entries must
    // stay 词 and 曲, since the builder selects indexes 0 and 1 as the starting roles of rows 1 and
    // 2.
    static const QStringList list{
        QStringLiteral("词"),   QStringLiteral("曲"),   QStringLiteral("唱"),   QStringLiteral("谱"),
        QStringLiteral("作词"), QStringLiteral("作曲"), QStringLiteral("词曲"), QStringLiteral("编配"),
        QStringLiteral("译配"), QStringLiteral("改编"), QStringLiteral("演唱"), QStringLiteral("记谱"),
        QStringLiteral("制谱"), QStringLiteral("整理"), QStringLiteral("记谱整理"),
    };
    return list;
}

// The samples of the standard format: persons and roles of rows 1 to 3
// (row 3 cleared when no third pair is given), or of all four rows.
struct TStandardSample {
    const char16_t* Caption;
    // Persons and roles alternate: row i, counted from 0, has its person at 2 * i and its role at
    // 2 * i + 1. Samples that list six entries leave the last two null, and these are not read
    // unless bAllFour is set.
    std::array<const char16_t*, 8> Rows;
    bool bAllFour;
};
// The menu actions keep references to these elements, so the table must keep static storage.
const TStandardSample StandardSamples[] = {
    {u"张三 词 店小二 曲", {u"张三", u"词", u"店小二", u"曲", u"", u""}, false},
    {u"张三 作词 店小二 作曲", {u"张三", u"作词", u"店小二", u"作曲", u"", u""}, false},
    {u"张三、店小二 词 王二麻子 曲", {u"张三、店小二", u"词", u"王二麻子", u"曲", u"", u""}, false},
    {u"张三,店小二 词 王二麻子 曲", {u"张三,店小二", u"词", u"王二麻子", u"曲", u"", u""}, false},
    {u"张三,店小二 作词 王二麻子,王五 曲", {u"张三,店小二", u"词", u"王二麻子,王五", u"曲", u"", u""}, false},
    {u"张三 作词 店小二 作曲 王二麻子 译配", {u"张三", u"作词", u"店小二", u"作曲", u"王二麻子", u"记谱"}, false},
    {u"张三 唱歌 店小二 跳舞 王二麻子 翻跟头",
     {u"张三", u"唱歌", u"店小二", u"跳舞", u"王二麻子", u"翻跟头"},
     false},
    {u"张三 唱歌 店小二 跳舞 王二麻子 翻跟头 吃瓜群众 围观",
     {u"张三", u"唱歌", u"店小二", u"跳舞", u"王二麻子", u"翻跟头", u"吃瓜群众", u"围观"},
     true},
};

// The samples of the other format: the four lines.
struct TOtherSample {
    const char16_t* Caption;
    // All four entries are written into the edits, so the empty strings are needed to clear lines
    // left from an earlier choice.
    std::array<const char16_t*, WordsByRowCount> Lines;
};
const TOtherSample OtherSamples[] = {
    {u"作词：张三 作曲：店小二 (单行)", {u"作词：张三 作曲：店小二", u"", u"", u""}},
    {u"张三 作词 店小二 作曲 (单行)", {u"张三 作词  店小二 作曲", u"", u"", u""}},
    {u"作词：张三 作曲：店小二", {u"作词：张三", u"作曲：店小二", u"", u""}},
    {u"作词：张三、李四 作曲：店小二 演唱：王二麻子 旁观：吃瓜群众",
     {u"作词：张三、李四", u"作曲：店小二", u"演唱：王二麻子", u"旁观：吃瓜群众"}},
    {u"张三 作词 店小二 作曲", {u"张　三 作词", u"店小二 作曲", u"", u""}},
    {u"张三在唱歌 店小二在跳舞 王二麻子在翻跟头 吃瓜群众在旁观",
     {u"张三在唱歌", u"店小二在跳舞", u"王二麻子在翻跟头", u"吃瓜群众在旁观"}},
};

// A null pointer gives an empty string; otherwise the text is read up to its terminating zero.
QString Str(const char16_t* AText) { return AText ? QString::fromUtf16(AText) : QString(); }

} // namespace

// This span and the two below only point at the static tables, so callers may keep them for as
// long as the program runs, and nothing is copied.
std::span<const TrecNvx4TitleTextFormat> TitleTextFormats_KeyAndMeters() { return KeyAndMetersFormats; }
std::span<const TrecNvx4TitleTextFormat> TitleTextFormats_WordsByAndMusicBy() { return WordsByAndMusicByFormats; }
std::span<const TrecNvx4TitleTextFormat> TitleTextFormats_Expression() { return ExpressionFormats; }

// Each complete row becomes a piece "{persons}role", and the number of pieces before the first gap
// decides the form of the result. Several pieces make a braced list, a single one gets a form of
// its own, and none gives an empty string. Rows behind a gap are dropped.
QString WordsByAndMusicBy_BuildStandard(const TNvx4WordsByRows& APersons, const TNvx4WordsByRows& ARoles)
{
    TNvx4WordsByRows pieces;
    for (int i = 0; i < WordsByRowCount; ++i) {
        QString persons = WithoutBraces(APersons[i]);
        // The full-width comma of Chinese input counts as a separator too: "张三，店小二" becomes
        // "张三,店小二". The mark "、" is left alone, so names joined by it stay one entry.
        persons.replace(QStringLiteral("，"), QStringLiteral(","));
        // A row needs both a person and a role. With only one of them its piece stays empty, and
        // it then ends the run of rows like a blank row.
        if (!persons.isEmpty() && !ARoles[i].isEmpty())
            pieces[i] = Format("{%s}%s", persons, ARoles[i]);
    }
    const int rows = LeadingFilledRows(pieces);
    // 张三 with 词 and 店小二 with 曲 give the pieces "{张三}词" and "{店小二}曲", joined to "{{张三}词,{店小二}曲}".
    if (rows > 1)
        return u'{' + QStringList(pieces.begin(), pieces.begin() + rows).join(u',') + u'}';
    // Without a complete first row the result is empty, even if later rows are filled.
    if (pieces[0].isEmpty())
        return QString();
    // One row with no comma needs no list: 张三 with 词 becomes plain "张三  词", with two spaces
    // between.
    if (!APersons[0].contains(u','))
        return Format("%s  %s", APersons[0], ARoles[0]);
    return Format("{%s,{　}　}", pieces[0]);
}

// AAlign is the index in the alignment combo: 1 right, 2 spread out, anything else left, which
// includes the combo's -1 for no selection.
QString WordsByAndMusicBy_BuildOther(const TNvx4WordsByRows& ALines, int32_t AAlign)
{
    TNvx4WordsByRows lines;
    for (int i = 0; i < WordsByRowCount; ++i)
        lines[i] = WithoutBraces(ALines[i]);
    const int rows = LeadingFilledRowsAlone(lines);
    const QStringList used(lines.begin(), lines.begin() + rows);
    switch (AAlign) {
    case 1: return u'{' + used.join(LineBreakEscape) + u'}';
    case 2: return rows > 1 ? Format("{{%s}　,{}　}", used.join(u',')) : lines[0];
    default: return used.join(LineBreakEscape);
    }
}

// ===========================================================================
// What the builders share

TNvx4FormEditTitleBlock_GetABCTextBase::TNvx4FormEditTitleBlock_GetABCTextBase(const QString& AFormClass,
                                                                               const QString& ACaption, int AWidth,
                                                                               int AHeight,
                                                                               TNvx4SectionTitleItemType AItemType)
    : TNvx4HMIForm(AFormClass, ACaption, AWidth, AHeight), FItemType(AItemType)
{
}

// Only the edit is read, not the list or the rows, so what the user typed over a chosen format is
// what the caller receives.
void TNvx4FormEditTitleBlock_GetABCTextBase::GetInfoFromHMI(TrecNvx4FormInfo_GetABCText& AInfo) const
{
    AInfo.ABCText = ledABCText->text();
}

// Enter and Esc are handled here whatever modifiers are held and do not reach the base class;
// other keys are passed on to it.
void TNvx4FormEditTitleBlock_GetABCTextBase::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    if (Key == VK_RETURN)
        btnOKClick();
    else if (Key == VK_ESCAPE)
        btnCancelClick();
    else
        TNvx4HMIForm::FormKeyDown(Key, Shift);
}

// The label sits 20 pixels above the edit, so AGeometry must leave that room: an edit at y = 30
// has its label at y = 10. From here on a change of the text redraws the preview.
void TNvx4FormEditTitleBlock_GetABCTextBase::AddABCTextEdit(const QRect& AGeometry)
{
    ledABCText = AddLabeledEdit(QStringLiteral("ledABCText"), QStringLiteral("ABC代码："), AGeometry);
    ledABCText->GetEditLabel()->setGeometry(AGeometry.x(), AGeometry.y() - 20, AGeometry.width(), 18);
    QObject::connect(ledABCText, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
}

// Both pointers are tested because the constructors create the edit, already connected to this
// method, before the preview image.
void TNvx4FormEditTitleBlock_GetABCTextBase::UpdatePreview()
{
    if (imgPreview && ledABCText)
        imgPreview->ShowTitleItem(FItemType, ledABCText->text());
}

// ===========================================================================
// The format lists

TNvx4FormEditTitleBlock_GetABCText::TNvx4FormEditTitleBlock_GetABCText(
    const QString& AFormClass, const QString& ACaption, TNvx4SectionTitleItemType AItemType,
    std::span<const TrecNvx4TitleTextFormat> AFormats, bool bF1InsertsSpace)
    : TNvx4FormEditTitleBlock_GetABCTextBase(AFormClass, ACaption, 660, 470, AItemType), FFormats(AFormats)
{
    FbF1InsertsIdeographicSpace = bF1InsertsSpace;
    QStringList captions;
    for (const TrecNvx4TitleTextFormat& format : AFormats)
        captions << Str(format.Caption);
    // Captions go in table order and in one column, so the selected index can be used directly on
    // FFormats. The span does not own the table, which must outlive the form.
    rdgFormat = AddRadioGroup(QStringLiteral("rdgFormat"), QStringLiteral("格式"), captions, 1, QRect(12, 8, 350, 414));
    rdgFormat->SetItemIndex(0);
    AddABCTextEdit(QRect(372, 30, 276, 22));
    QGroupBox* gbPreview = AddGroupBox(QStringLiteral("gbPreview"), QStringLiteral("预览"), QRect(372, 64, 276, 230));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(8, 20, 260, 200), gbPreview);
    QGroupBox* gbNote = AddGroupBox(QStringLiteral("gbNote"), QStringLiteral("说明"), QRect(372, 302, 276, 64));
    AddLabel(QStringLiteral("lblNote"), QStringLiteral("可在上述文字框当中直接输入或者修改所\n需的ABC代码。"),
             QRect(8, 20, 260, 36), gbNote);
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(372, 432, 75, 25), [this] { UpdatePreview(); });
    AddOKCancelRemove(QRect(492, 432, 75, 25), QRect(573, 432, 75, 25), nullptr);

    // Set after the initial selection, so choosing entry 0 above cannot run the handler while the
    // form is being built.
    rdgFormat->OnClick = [this] { ApplySelectedFormat(); };
}

void TNvx4FormEditTitleBlock_GetABCText::SetHMIFromInfo(const TrecNvx4FormInfo_GetABCText& AInfo)
{
    TQkMyUtilsVCL::LabeledEdit_SetText(ledABCText, AInfo.ABCText);
    ApplySelectedFormat();
}

// Replaces the whole edit, hand-made changes included, with the selected entry: index 2 of the key
// table gives "{2/4}". An index outside the table leaves the text as it is.
void TNvx4FormEditTitleBlock_GetABCText::ApplySelectedFormat()
{
    const int index = rdgFormat->GetItemIndex();
    if (index >= 0 && index < static_cast<int>(FFormats.size()))
        TQkMyUtilsVCL::LabeledEdit_SetText(ledABCText, Str(FFormats[index].ABCText));
    // Asked for explicitly, because QLineEdit sends no textChanged when the new text equals the
    // old one.
    UpdatePreview();
}


// ===========================================================================
// The four-row credits builder

TNvx5FormEditTitleBlock_WordsByAndMusicBy_GetABCText_New::TNvx5FormEditTitleBlock_WordsByAndMusicBy_GetABCText_New()
    : TNvx4FormEditTitleBlock_GetABCTextBase(QStringLiteral("TNvx5FormEditTitleBlock_WordsByAndMusicBy_GetABCText_New"),
                                             QStringLiteral("编辑词曲作者"), 700, 430, tbitWordsByAndMusicBy),
      PopupMenu_SampleStandard(new QMenu(this)), PopupMenu_SampleOther(new QMenu(this))
{
    FbF1InsertsIdeographicSpace = true;
    // Both radio buttons are children of the form itself, not of the group boxes, so Qt makes them
    // exclude each other.
    rbStandard = new QRadioButton(QStringLiteral("标准格式"), this);
    rbStandard->setObjectName(QStringLiteral("rbStandard"));
    rbStandard->setGeometry(12, 8, 100, 20);
    rbStandard->setChecked(true);
    gbStandard = AddGroupBox(QStringLiteral("gbStandard"), QStringLiteral("标准格式"), QRect(12, 30, 400, 170));
    AddLabel(QStringLiteral("lblPersons"), QStringLiteral("人员： (多个人员之间用逗号分隔)"), QRect(60, 18, 220, 18),
             gbStandard);
    AddLabel(QStringLiteral("lblRoles"), QStringLiteral("分工："), QRect(290, 18, 80, 18), gbStandard);
    rbOther = new QRadioButton(QStringLiteral("其他格式"), this);
    rbOther->setObjectName(QStringLiteral("rbOther"));
    rbOther->setGeometry(12, 208, 100, 20);
    gbOther = AddGroupBox(QStringLiteral("gbOther"), QStringLiteral("其他格式"), QRect(12, 230, 400, 150));
    // Rows are 26 pixels apart. The last standard row runs from y = 118 to 140, just above the
    // buttons at 144; the last line of the other box runs from 98 to 120, above those at 124. A
    // further row would need both boxes enlarged.
    for (int i = 0; i < WordsByRowCount; ++i) {
        const QString n = QString::number(i + 1);
        AddLabel(QStringLiteral("lblPerson") + n, QStringLiteral("第%1行:").arg(i + 1), QRect(8, 40 + 26 * i, 50, 22),
                 gbStandard);
        edtPerson[i] = new QLineEdit(gbStandard);
        edtPerson[i]->setObjectName(QStringLiteral("edtPerson") + n);
        edtPerson[i]->setGeometry(60, 40 + 26 * i, 220, 22);
        cbbRole[i] = AddComboBox(QStringLiteral("cbbRole") + n, RoleList(), QRect(290, 40 + 26 * i, 100, 22), gbStandard);
        // Roles may be typed freely, as some samples use ones outside the list, and NoInsert keeps
        // typed text from being added to the list on Enter.
        cbbRole[i]->setEditable(true);
        cbbRole[i]->setInsertPolicy(QComboBox::NoInsert);
        // Rows 3 and 4 start with no role, so they add nothing to the result until one is chosen.
        cbbRole[i]->setCurrentIndex(i < 2 ? i : -1);
        AddLabel(QStringLiteral("lblLine") + n, QStringLiteral("第%1行：").arg(i + 1), QRect(8, 20 + 26 * i, 50, 22),
                 gbOther);
        edtLine[i] = new QLineEdit(gbOther);
        edtLine[i]->setObjectName(QStringLiteral("edtLine") + n);
        edtLine[i]->setGeometry(60, 20 + 26 * i, 220, 22);
    }
    AddButton(QStringLiteral("btnSampleStandard"), QStringLiteral("示范填写"), QRect(8, 144, 75, 22),
              [this] { PopupMenu_SampleStandard->popup(gbStandard->mapToGlobal(QPoint(8, 166))); }, gbStandard);
    AddButton(QStringLiteral("btnCopyFromOther"), QStringLiteral("从“其他格式”复制"), QRect(90, 144, 130, 22),
              [this] { CopyFromOther(); }, gbStandard);
    AddLabel(QStringLiteral("lblAlign"), QStringLiteral("对齐："), QRect(290, 20, 40, 22), gbOther);
    // The order of these entries fixes the meaning of AAlign in WordsByAndMusicBy_BuildOther;
    // change both together.
    cbbAlign = AddComboBox(QStringLiteral("cbbAlign"),
                           {QStringLiteral("左对齐"), QStringLiteral("右对齐"), QStringLiteral("分散对齐")},
                           QRect(290, 44, 100, 22), gbOther);
    AddButton(QStringLiteral("btnSampleOther"), QStringLiteral("示范填写"), QRect(8, 124, 75, 22),
              [this] { PopupMenu_SampleOther->popup(gbOther->mapToGlobal(QPoint(8, 146))); }, gbOther);
    AddButton(QStringLiteral("btnCopyFromStandard"), QStringLiteral("从“标准格式”复制"), QRect(90, 124, 130, 22),
              [this] { CopyFromStandard(); }, gbOther);
    AddABCTextEdit(QRect(424, 50, 264, 22));
    // The text here is the output of the rows, and the next Rebuild would overwrite anything typed
    // into it.
    ledABCText->setReadOnly(true);
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(424, 84, 264, 220));
    AddLabel(QStringLiteral("lblF1"), QStringLiteral("按F1可在光标处插入全角空格。"), QRect(424, 316, 264, 18));
    AddOKCancelRemove(QRect(532, 392, 75, 25), QRect(613, 392, 75, 25), nullptr);
    BuildMenus();
    // Called directly because the radio buttons are not connected yet, so checking rbStandard
    // above did not switch the boxes.
    UpdateFormatEnabled();

    // Connected only after all controls exist and have their starting values, so that setting up
    // the combos does not trigger Rebuild on a half-built form.
    const auto changed = [this] { Rebuild(); };
    for (int i = 0; i < WordsByRowCount; ++i) {
        QObject::connect(edtPerson[i], &QLineEdit::textChanged, this, changed);
        QObject::connect(cbbRole[i], &QComboBox::currentTextChanged, this, changed);
        QObject::connect(edtLine[i], &QLineEdit::textChanged, this, changed);
    }
    QObject::connect(cbbAlign, &QComboBox::currentIndexChanged, this, changed);
    for (QRadioButton* button : {rbStandard, rbOther})
        QObject::connect(button, &QRadioButton::toggled, this, [this](bool bChecked) {
            // A switch makes both buttons send toggled, one for each state. Acting only on the
            // newly checked one gives a single rebuild.
            if (!bChecked)
                return;
            UpdateFormatEnabled();
            Rebuild();
        });
}

void TNvx5FormEditTitleBlock_WordsByAndMusicBy_GetABCText_New::BuildMenus()
{
    PopupMenu_SampleStandard->setObjectName(QStringLiteral("PopupMenu_SampleStandard"));
    PopupMenu_SampleOther->setObjectName(QStringLiteral("PopupMenu_SampleOther"));
    for (const TStandardSample& sample : StandardSamples)
        QObject::connect(PopupMenu_SampleStandard->addAction(Str(sample.Caption)), &QAction::triggered, this,
                         [this, &sample] {
                             // With three rows the fourth keeps what it holds. Each change below
                             // runs Rebuild through the signals, so the text passes through
                             // intermediate states and is complete after the last row.
                             const int rows = sample.bAllFour ? 4 : 3;
                             for (int i = 0; i < rows; ++i) {
                                 edtPerson[i]->setText(Str(sample.Rows[2 * i]));
                                 cbbRole[i]->setEditText(Str(sample.Rows[2 * i + 1]));
                             }
                         });
    for (const TOtherSample& sample : OtherSamples)
        QObject::connect(PopupMenu_SampleOther->addAction(Str(sample.Caption)), &QAction::triggered, this,
                         [this, &sample] {
                             for (int i = 0; i < WordsByRowCount; ++i)
                                 edtLine[i]->setText(Str(sample.Lines[i]));
                         });
}

// The incoming text is shown as it is and not split into the rows. It stays until the first change
// of a row, alignment or format, when Rebuild replaces it with what the rows give.
void TNvx5FormEditTitleBlock_WordsByAndMusicBy_GetABCText_New::SetHMIFromInfo(const TrecNvx4FormInfo_GetABCText& AInfo)
{
    TQkMyUtilsVCL::LabeledEdit_SetText(ledABCText, AInfo.ABCText);
    UpdatePreview();
}

// Disabling a group box also disables its sample and copy buttons, so only the active format can
// be filled. The contents of the other box are kept and return when the user switches back.
void TNvx5FormEditTitleBlock_WordsByAndMusicBy_GetABCText_New::UpdateFormatEnabled()
{
    gbStandard->setEnabled(rbStandard->isChecked());
    gbOther->setEnabled(rbOther->isChecked());
}

TNvx4WordsByRows TNvx5FormEditTitleBlock_WordsByAndMusicBy_GetABCText_New::Persons() const
{
    TNvx4WordsByRows rows;
    for (int i = 0; i < WordsByRowCount; ++i)
        rows[i] = edtPerson[i]->text();
    return rows;
}

// For an editable combo currentText is what stands in its edit, so typed roles count as well as
// chosen ones.
TNvx4WordsByRows TNvx5FormEditTitleBlock_WordsByAndMusicBy_GetABCText_New::Roles() const
{
    TNvx4WordsByRows rows;
    for (int i = 0; i < WordsByRowCount; ++i)
        rows[i] = cbbRole[i]->currentText();
    return rows;
}

TNvx4WordsByRows TNvx5FormEditTitleBlock_WordsByAndMusicBy_GetABCText_New::Lines() const
{
    TNvx4WordsByRows rows;
    for (int i = 0; i < WordsByRowCount; ++i)
        rows[i] = edtLine[i]->text();
    return rows;
}

// The single path from the controls to the result: the checked format decides which rows are read,
// and the built text replaces the edit's content. Cleaning of the raw input is left to the two
// build functions.
void TNvx5FormEditTitleBlock_WordsByAndMusicBy_GetABCText_New::Rebuild()
{
    const QString text = rbStandard->isChecked() ? WordsByAndMusicBy_BuildStandard(Persons(), Roles())
                                                 : WordsByAndMusicBy_BuildOther(Lines(), cbbAlign->currentIndex());
    TQkMyUtilsVCL::LabeledEdit_SetText(ledABCText, text);
    UpdatePreview();
}

// A line is not parsed: all of it becomes the person and the role is cleared. The built text is
// therefore empty until the user gives row 1 a role again.
void TNvx5FormEditTitleBlock_WordsByAndMusicBy_GetABCText_New::CopyFromOther()
{
    for (int i = 0; i < WordsByRowCount; ++i) {
        edtPerson[i]->setText(edtLine[i]->text());
        cbbRole[i]->setEditText(QString());
    }
}

// Person and role are joined without a space: 张三 and 词 give "张三词". A row with a role but no person
// yields the role alone.
void TNvx5FormEditTitleBlock_WordsByAndMusicBy_GetABCText_New::CopyFromStandard()
{
    for (int i = 0; i < WordsByRowCount; ++i)
        edtLine[i]->setText(edtPerson[i]->text() + cbbRole[i]->currentText());
}

// ===========================================================================
// Show functions

namespace {

// One C++ class serves the three list editors; they differ in form class name, caption, item type,
// table and F1 behaviour. The arguments after AInfo must match the order of the form's
// constructor.
bool ShowFormatList(TrecNvx4FormInfo_GetABCText& AInfo, const QString& AFormClass, const QString& ACaption,
                    TNvx4SectionTitleItemType AItemType, std::span<const TrecNvx4TitleTextFormat> AFormats,
                    bool bF1InsertsSpace)
{
    return HMI_ShowForm<TNvx4FormEditTitleBlock_GetABCText>(AInfo, AFormClass, ACaption, AItemType, AFormats,
                                                            bF1InsertsSpace);
}

} // namespace

bool ShowFormEditTitleBlock_KeyAndMeters_GetABCText(TrecNvx4FormInfo_GetABCTextOfKeyAndMeters& AInfo)
{
    return ShowFormatList(AInfo, QStringLiteral("TNvx4FormEditTitleBlock_KeyAndMeters_GetABCText"),
                          QStringLiteral("编辑调号拍号"), tbitKeyAndMeters, KeyAndMetersFormats, false);
}

// Of the three lists only this one passes true for bF1InsertsSpace, as the four-row credits
// builder also does in its constructor.
bool ShowFormEditTitleBlock_WordsByAndMusicBy_GetABCText(TrecNvx4FormInfo_GetABCTextOfWordsByAndMusicBy& AInfo)
{
    return ShowFormatList(AInfo, QStringLiteral("TNvx4FormEditTitleBlock_WordsByAndMusicBy_GetABCText"),
                          QStringLiteral("编辑词曲作者"), tbitWordsByAndMusicBy, WordsByAndMusicByFormats, true);
}

bool ShowFormEditTitleBlock_Expression_GetABCText(TrecNvx4FormInfo_GetABCTextOfExpression& AInfo)
{
    return ShowFormatList(AInfo, QStringLiteral("TNvx4FormEditTitleBlock_Expression_GetABCText"),
                          QStringLiteral("编辑速度表情"), tbitExpression, ExpressionFormats, false);
}

// No further arguments are needed, since this form's constructor fixes its own class name, caption
// and item type.
bool ShowFormEditTitleBlock_WordsByAndMusicBy_GetABCText_New(TrecNvx4FormInfo_GetABCTextOfWordsByAndMusicBy_New& AInfo)
{
    return HMI_ShowForm<TNvx5FormEditTitleBlock_WordsByAndMusicBy_GetABCText_New>(AInfo);
}
