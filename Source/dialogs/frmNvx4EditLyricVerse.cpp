/*
 * Edits a passage of lyrics together with its verse number, start position, vertical lock, font
 * and colour. SetHMIFromInfo fills the controls while FbFilling holds back redraws; after that, a
 * change in a control leads to UpdatePreview, which reads the dialog through the same
 * GetInfoFromHMI that delivers the result. The text tools are plain functions from string to
 * string, run from menu items and keys, and their results mostly go back through SetMemoText.
 * Positions and verse numbers count from 0 in the record and from 1 on screen, so both transfer
 * methods must shift them alike.
 */
#include "frmNvx4EditLyricVerse.h"

#include "MyUtils.Format.h"
#include "MyUtils.VCL.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.HMI.Common.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextCursor>
#include <QToolButton>

#include <vector>

namespace {

constexpr char16_t IdeographicSpace = 0x3000;

// Blanks are the control characters and the space up to 0x20, plus the no-break space and U+0085.
// Line breaks are excluded because they divide the lyric into lines. The ideographic space is not
// one of them; LyricText_RemoveBlanks treats it separately.
bool IsLyricBlank(QChar c)
{
    const char16_t u = c.unicode();
    return (u <= 0x20 && u != u'\r' && u != u'\n') || u == 0xA0 || u == 0x85;
}

// One pass of the blank removal: the blanks that pad the text, marked on
// the text as it stands (a pass deletes only blanks, so what lies before a
// position never changes while the pass walks down to it).
QString RemovePaddingBlanksOnce(const QString& AText, bool& bDeleted)
{
    const qsizetype size = AText.size();
    qsizetype first = 0;
    while (first < size && IsLyricBlank(AText[first]))
        ++first;
    // Whether the nearest brace before each position opens a group.
    std::vector<bool> inBraces(static_cast<size_t>(size), false);
    bool open = false;
    for (qsizetype i = 0; i < size; ++i) {
        // Stored before the character itself is looked at, so the entry of a brace describes what
        // stands before it, and a blank right after "{" already counts as inside.
        inBraces[static_cast<size_t>(i)] = open;
        if (AText[i] == u'{' || AText[i] == u'}')
            open = AText[i] == u'{';
    }
    QString result;
    result.reserve(size);
    for (qsizetype i = first; i < size; ++i) {
        const QChar c = AText[i];
        // Outside braces a blank goes when it follows another blank, a line break or a character
        // above U+2FFF, which takes in Chinese text. After a Latin letter one blank stays as the
        // word gap: "我 们 a  b" becomes "我们a b". The tests look at the source text, not at the
        // result, so a run of blanks goes in one pass. Blanks within braces stay.
        if (i > first && IsLyricBlank(c) && !inBraces[static_cast<size_t>(i)]) {
            const QChar before = AText[i - 1];
            if (IsLyricBlank(before) || before == u'\r' || before == u'\n' || before.unicode() > 0x2FFF)
                continue;
        }
        result += c;
    }
    // A pass can do nothing but delete, so an equal length means an unchanged text.
    bDeleted = result.size() != size;
    return result;
}

QString RealignLineBreaks(const QString& AText)
{
    QString s = AText;
    // Pairs are replaced before single carriage returns; in the opposite order each CR LF would
    // become two line breaks.
    return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

const char16_t* const SampleVerse[] = {
    u"春风吹过小山岗，", u"溪水弯弯向东流。", u"门前开满桃花红，",
    u"燕子飞回旧窝头。", u"我们唱起欢乐歌，", u"歌声飘到白云间。",
};

const char16_t* const HelpLines[] = {
    u"歌词录入要点：",
    u"--------------------",
    u"(1) 尽量先校对好旋律并添加好必要的连线(弧线)，然后再添加歌词.",
    u"(2) 添加歌词时，尽量整段录入,不要逐行或者逐句录入,更不要逐字录入.",
    u"(3) 添加歌词时，推荐使用自动歌词对位(也允许手动使用/来定位)。如果有歌词位置需要调整，应当点击确定离开歌词对话框，然后在扩展模式下去鼠标拖动歌词位置.",
    u"",
    u"歌词修改要点：",
    u"--------------------",
    u"(1) 标准模式(或者扩展模式)，双击任一歌词，即可弹出“修改歌词段落”对话框进行修改。",
    u"(2) 标准模式(或者扩展模式)，按住Shift键再双击任一歌词，即可弹出“修改单个歌词”对话框进行修改。",
    u"(3) 扩展模式，有众多歌词的修改调整按钮. 特别是：可以鼠标拖动歌词位置！",
    u"(4) 更多的歌词调整编辑操作，详见图文教程：怎样打歌谱.",
    u"",
    u"歌词的ABC代码语法概要：",
    u"--------------------",
    u"(1) 跳过音符-->我/ 或者 我，/// 或者{我们}//",
    u"(2) 一音多字-->{我们}",
    u"(3) 前缀-->{(女)[我]}",
    u"(4) 横线(节奏线)-->{我_们__}",
    u"(5) 居中-->{前缀[居中]后缀}",
    u"",
    u"歌词窗口相关快捷键：",
    u"(1) F1-->去除所有控制符，包括斜杠",
    u"(2) F2-->弹出“处理歌词”下拉菜单",
    u"(3) F3-->选区两端添加大括号",
    u"(4) F4-->从外部粘贴歌词",
};

const char16_t* const TibetanHelpLines[] = {
    u"藏文处理说明：",
    u"--------------------",
    u"",
    u"(1) 在歌词对话框当中输入藏文后，点击“处理歌词”按钮，弹出菜单，点击其中的“藏文处理”，就可以自动将藏文歌词按照音节分隔添加相应的大括号，从而对准音符.",
    u"(2) 在乐谱界面当中，双击任一歌词，将会弹出歌词对话框，点击“处理歌词”按钮，弹出菜单，点击其中的“去除所有控制符”，将会仅仅保留藏文歌词，此时就可以修改歌词了。改完后，必须再点击“藏文处理”。",
    u"(3) 歌词和音符的对应位置可以任意调整，最简单的方法是扩展模式下鼠标可以左右拖动歌词位置。更多的方法详见图文教程：怎样打歌谱。",
    u"",
    u"(4) 扩展模式，点击某个歌词，按W键，将会令高亮的歌词略微向左移动位置.",
    u"(5) 扩展模式，点击某个歌词，按E键，将会令高亮的歌词略微向右移动位置.",
    u"(6) 扩展模式，点击某个歌词，按R键，将会令高亮的歌词在左对齐和居中对齐之间转换.",
    u"",
    u"歌词窗口相关快捷键：",
    u"(7) F1-->去除所有控制符，包括斜杠",
    u"(8) F2-->弹出“处理歌词”下拉菜单",
    u"(9) F3-->选区两端添加大括号",
    u"(10) F4-->从外部粘贴歌词",
    u"(11) F12-->处理藏文歌词，在其每个音节两端添加大括号(左对齐).",
    u"(12) Shift+F12-->处理藏文歌词，在其每个音节两端添加大括号和中括号(居中对齐).",
    u"",
    u"(13) 支持喜马拉雅、同元、班智达等藏文编码。此外，喜马拉雅编码的藏文，可以像英文歌词一样在音节中间插入空格来划分音节从而对准音符(此时是居中对齐的)，",
};

const QString FontMessage = QStringLiteral("在菜单“编辑-->设置文本字体”当中，可以设置歌词字体和大小. 相应的快捷键是Ctrl+F5.");

// The font items and the usage each stands for, in menu order.
constexpr std::array<TNvx4FontUsage, 3> FontItemUsages{fuLyric, fuLyricExtra1, fuLyricExtra2};

TGPColor InkColor() { return GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd(); }

} // namespace

// ===========================================================================
// Lyric text operations

QString LyricText_RemoveBlanks(const QString& AText, bool bAlsoIdeographicSpace)
{
    QString text = AText;
    // Ideographic spaces go everywhere, even inside braces, where the passes below spare ordinary
    // blanks. OKClick passes false, so spaces of this kind that the user typed survive.
    if (bAlsoIdeographicSpace)
        text.remove(QChar(IdeographicSpace));
    // Repeats until a pass deletes nothing, so the result is a text that another pass would leave
    // as it is.
    for (bool bDeleted = true; bDeleted;)
        text = RemovePaddingBlanksOnce(text, bDeleted);
    return text;
}

QString LyricText_RemoveAllControlChars(const QString& AText)
{
    QString text;
    text.reserve(AText.size());
    for (const QChar c : AText) {
        // Underscores and square brackets vanish, since they sit within a group. Braces and
        // slashes become blanks, so that neighbouring words do not run together; the clean-up
        // afterwards drops those that are not needed. "{love}/you" ends as "love you", and
        // "{我_们__}/a" as "我们a".
        if (c == u'_' || c == u'[' || c == u']')
            continue;
        text += (c == u'{' || c == u'}' || c == u'/') ? QChar(u' ') : c;
    }
    return LyricText_RemoveBlanks(text, true);
}

QString LyricText_RemoveSlashes(const QString& AText)
{
    const QString text = LyricText_RemoveBlanks(AText, true);
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A slash after a letter becomes a blank, because it may be all that divides two words:
        // "love/you" turns into "love you". Any other slash is dropped without a trace.
        if (text[i] != u'/')
            result += text[i];
        else if (i > 0 && ABC_IsLetterChar(text[i - 1]))
            result += u' ';
    }
    return result;
}

QString LyricText_AddLinePunctuation(const QString& AText, bool bAscii)
{
    const QChar mark = bAscii ? QChar(u',') : QChar(u'，');
    QString result;
    result.reserve(AText.size() + AText.size() / 8);
    qsizetype lineStart = 0;
    // Copies the line from lineStart up to AEnd and adds the mark, unless the line is empty or
    // already ends in sentence punctuation. Because empty lines are passed over, the gap between
    // CR and LF gets no mark.
    auto endLine = [&](qsizetype AEnd) {
        result += AText.mid(lineStart, AEnd - lineStart);
        if (AEnd > lineStart && !ABC_IsSentencePunctuation(AText[AEnd - 1]))
            result += mark;
    };
    for (qsizetype i = 0; i < AText.size(); ++i) {
        if (AText[i] != u'\r' && AText[i] != u'\n')
            continue;
        endLine(i);
        result += AText[i];
        lineStart = i + 1;
    }
    // Closes the last line, which has no break after it. If the text ends in a break, this line is
    // empty and nothing is added.
    endLine(AText.size());
    return result;
}

// ===========================================================================
// TNvx4FormEditLyricVerse

TNvx4FormEditLyricVerse::TNvx4FormEditLyricVerse(const TNvx4SimpleBuffer* AModel, const TQkRange& ATextRange)
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditLyricVerse"), QStringLiteral("修改歌词段落"), 760, 560),
      FModel(AModel), FTextRangeWithinVerseABCText(ATextRange)
{
    FbCtrlEnterIsOK = true;
    QGroupBox* gbVerse = AddGroupBox(QStringLiteral("gbVerseNumber"), QStringLiteral("段号"), QRect(12, 8, 180, 110));
    AddLabel(QStringLiteral("lblVerseNumber"), QStringLiteral("起始段号："), QRect(10, 22, 80, 22), gbVerse);
    sedVerseNumber = AddSpinEdit(QStringLiteral("sedVerseNumber"), 1, 99, QRect(92, 22, 70, 22), gbVerse);
    AddLabel(QStringLiteral("lblVerseCount"), QStringLiteral("段落数量："), QRect(10, 50, 80, 22), gbVerse);
    sedVerseCount = AddSpinEdit(QStringLiteral("sedVerseCount"), 1, 9, QRect(92, 50, 70, 22), gbVerse);
    cbShowVerseNumber =
        AddCheckBox(QStringLiteral("cbShowVerseNumber"), QStringLiteral("显示段号"), QRect(10, 78, 150, 22), gbVerse);

    QGroupBox* gbVert = AddGroupBox(QStringLiteral("gbVertLocation"), QStringLiteral("垂直定位"), QRect(200, 8, 170, 110));
    cbLockVertLocation =
        AddCheckBox(QStringLiteral("cbLockVertLocation"), QStringLiteral("锁定"), QRect(10, 22, 100, 22), gbVert);
    ledVertLocation = AddLabeledEdit(QStringLiteral("ledVertLocation"), QStringLiteral("位置："), QRect(60, 52, 70, 22), gbVert);
    udVertLocation = AddUpDown(QStringLiteral("udVertLocation"), QRect(132, 52, 16, 22), gbVert);

    gbStartLocation = AddGroupBox(QStringLiteral("gbStartLocation"), QStringLiteral("起始位置"), QRect(378, 8, 370, 52));
    AddLabel(QStringLiteral("lblBarlinePos"), QStringLiteral("第"), QRect(10, 22, 20, 22), gbStartLocation);
    sedBarlinePos = AddSpinEdit(QStringLiteral("sedBarlinePos"), 1, 9999, QRect(30, 22, 70, 22), gbStartLocation);
    AddLabel(QStringLiteral("lblNotePos"), QStringLiteral("小节，第"), QRect(104, 22, 60, 22), gbStartLocation);
    sedNotePos = AddSpinEdit(QStringLiteral("sedNotePos"), 1, 9999, QRect(166, 22, 70, 22), gbStartLocation);
    AddLabel(QStringLiteral("lblNotePos2"), QStringLiteral("个音符"), QRect(240, 22, 60, 22), gbStartLocation);

    QGroupBox* gbHorz = AddGroupBox(QStringLiteral("gbHorzLocation"), QStringLiteral("水平定位"), QRect(378, 64, 370, 54));
    cbOcupy = AddCheckBox(QStringLiteral("cbOcupy"), QStringLiteral("水平占位"), QRect(10, 22, 80, 22), gbHorz);
    cbAutoRightLocate = AddCheckBox(QStringLiteral("cbAutoRightLocate"),
                                    QStringLiteral("自动歌词对位（自动跳过连线、休止符、伴奏，忽略定位符/）(&A)"),
                                    QRect(92, 22, 274, 22), gbHorz);

    QGroupBox* gbLyrics = AddGroupBox(QStringLiteral("gbLyrics"), QStringLiteral("本段歌词"), QRect(12, 124, 736, 250));
    AddLabel(QStringLiteral("lblLyricsNote1"), QStringLiteral("请在这里输入本段歌词。"), QRect(10, 18, 200, 18), gbLyrics);
    AddLabel(QStringLiteral("lblLyricsNote2"),
             QStringLiteral("允许多行！推荐按照语句分行。注意：尽量不要在这里调整歌词位置，可添加歌词之后再调整！"),
             QRect(10, 36, 560, 18), gbLyrics);
    memLyrics = new QPlainTextEdit(gbLyrics);
    // The object name serves lookups by name; the dialog's own code uses the pointer.
    memLyrics->setObjectName(QStringLiteral("memLyrics"));
    memLyrics->setGeometry(10, 58, 716, 182);
    memLyrics->setLineWrapMode(QPlainTextEdit::NoWrap);
    memLyrics->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memLyrics->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PopupMenu_Process = new QMenu(this);
    PopupMenu_Process->setObjectName(QStringLiteral("PopupMenu_Process"));
    PopupMenu_Font = new QMenu(this);
    PopupMenu_Font->setObjectName(QStringLiteral("PopupMenu_Font"));
    BuildProcessMenu();
    BuildFontMenu();
    // Created without a handler, because the handler needs the button itself to open the menu at
    // its lower edge; it is connected once AddButton has returned the pointer.
    QPushButton* sbtnProcess = AddButton(QStringLiteral("sbtnProcess"), QStringLiteral("处理歌词"),
                                         QRect(580, 30, 70, 24), nullptr, gbLyrics);
    QObject::connect(sbtnProcess, &QPushButton::clicked, this,
                     [this, sbtnProcess] { PopupMenu_Process->popup(sbtnProcess->mapToGlobal(QPoint(0, sbtnProcess->height()))); });
    QPushButton* sbtnFont = AddButton(QStringLiteral("sbtnFont"), QStringLiteral("歌词字体"), QRect(656, 30, 70, 24),
                                      nullptr, gbLyrics);
    QObject::connect(sbtnFont, &QPushButton::clicked, this,
                     [this, sbtnFont] { PopupMenu_Font->popup(sbtnFont->mapToGlobal(QPoint(0, sbtnFont->height()))); });

    QGroupBox* gbColor = AddGroupBox(QStringLiteral("gbColor"), QStringLiteral("颜色"), QRect(12, 378, 180, 52));
    // Item 0 stands for the automatic colour; SetHMIFromInfo and GetInfoFromHMI both depend on
    // that position.
    ColorBox = new TQkColorBox(gbColor, QRect(10, 22, 160, 22), true, InkColor());
    ColorBox->setObjectName(QStringLiteral("ColorBox"));

    QGroupBox* gbPreview = AddGroupBox(QStringLiteral("gbPreview"),
                                       QStringLiteral("预览  (单行，可能显示不全。重点显示歌词与音符的对应关系)"),
                                       QRect(200, 378, 548, 138));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(8, 20, 532, 110), gbPreview);

    const QRect remove(428, 524, 75, 25);
    AddButton(QStringLiteral("btnSample"), QStringLiteral("示范填写"), QRect(12, 524, 75, 25), [this] { FillSample(); });
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(93, 524, 75, 25), [this] { UpdatePreview(); });
    AddButton(QStringLiteral("btnHelp"), QStringLiteral("帮助"), QRect(174, 524, 75, 25), [this] { ShowHelp(); });
    // OK has its own handler, because the text must be cleaned and checked before the dialog may
    // close.
    btnOK = AddButton(QStringLiteral("btnOK"), QStringLiteral("确定"), QRect(509, 524, 75, 25), [this] { OKClick(); });
    btnCancel = AddButton(QStringLiteral("btnCancel"), QStringLiteral("取消"), QRect(673, 524, 75, 25),
                          [this] { btnCancelClick(); });
    btnRemove = AddButton(QStringLiteral("btnRemove"), QStringLiteral("删除"), remove, [this] { btnRemoveClick(); });
    ApplyMemoFont();

    // Connected once all controls exist, as UpdatePreview reads nearly every one of them.
    const auto redraw = [this] { UpdatePreview(); };
    // The verse number has its own handler because a new number also resets the vertical lock and
    // position.
    QObject::connect(sedVerseNumber, &QSpinBox::valueChanged, this, [this] { VerseNumberChanged(); });
    QObject::connect(sedVerseCount, &QSpinBox::valueChanged, this, redraw);
    QObject::connect(sedBarlinePos, &QSpinBox::valueChanged, this, redraw);
    QObject::connect(sedNotePos, &QSpinBox::valueChanged, this, redraw);
    QObject::connect(cbShowVerseNumber, &QCheckBox::toggled, this, redraw);
    QObject::connect(cbOcupy, &QCheckBox::toggled, this, redraw);
    QObject::connect(cbAutoRightLocate, &QCheckBox::toggled, this, redraw);
    // Uses clicked rather than toggled: clicked is not sent when code sets the box. With toggled,
    // loading a record could run LockChanged and overwrite its stored position with the verse
    // number.
    QObject::connect(cbLockVertLocation, &QCheckBox::clicked, this, [this] { LockChanged(); });
    QObject::connect(ledVertLocation, &QLineEdit::textChanged, this, redraw);
    QObject::connect(memLyrics, &QPlainTextEdit::textChanged, this, redraw);
    QObject::connect(ColorBox, &QComboBox::currentIndexChanged, this, redraw);
    udVertLocation->OnClick = [this](bool bUp) { StepVertLocation(bUp); };
}

void TNvx4FormEditLyricVerse::BuildProcessMenu()
{
    QMenu* m = PopupMenu_Process;
    // The key after the tab is mere menu text and binds nothing. The key handling is in
    // FormKeyDown, so a changed key has to be changed in both places.
    auto add = [m](const QString& ACaption, const QString& AKey, std::function<void()> AAction) {
        QAction* item = m->addAction(AKey.isEmpty() ? ACaption : ACaption + u'\t' + AKey);
        QObject::connect(item, &QAction::triggered, m, [action = std::move(AAction)] { action(); });
        return item;
    };
    add(QStringLiteral("去除所有控制符(提取歌词)"), QStringLiteral("F1"), [this] { RemoveAllControlChars(); });
    add(QStringLiteral("去除定位符(斜杠)"), QStringLiteral("Ctrl+F1"), [this] { RemoveSlashes(); });
    add(QStringLiteral("去除空白"), QStringLiteral("Alt+F1"), [this] { RemoveBlanks(); });
    m->addSeparator();
    add(QStringLiteral("选区两端添加大括号  ({和})"), QStringLiteral("F3"), [this] { WrapSelection(QStringLiteral("{"), QStringLiteral("}")); });
    add(QStringLiteral("选区两端添加大中括号  ({[和]})"), QStringLiteral("Ctrl+F3"),
        [this] { WrapSelection(QStringLiteral("{["), QStringLiteral("]}")); });
    add(QStringLiteral("选区两端添加中括号  ([和])"), QStringLiteral("Shift+F3"),
        [this] { WrapSelection(QStringLiteral("["), QStringLiteral("]")); });
    m->addSeparator();
    add(QStringLiteral("粘贴全部  (去除空白并添加标点)"), QStringLiteral("F4"), [this] { PasteCleaned(true); });
    add(QStringLiteral("粘贴选区  (去除空白并添加标点)"), QStringLiteral("Shift+F4"), [this] { PasteCleaned(false); });
    add(QStringLiteral("复制全部  (去除所有控制符)"), QStringLiteral("F9"), [this] { CopyWithoutControlChars(true); });
    add(QStringLiteral("复制选区  (去除所有控制符)"), QStringLiteral("Shift+F9"), [this] { CopyWithoutControlChars(false); });
    m->addSeparator();
    add(QStringLiteral("切换实际字体和缺省字体"), QStringLiteral("F5"), [this] { ToggleRealFont(); });
    // Kept in a field because F6 reaches ToggleZoom without passing through this action, and the
    // tick has to follow there too.
    miZoom = add(QStringLiteral("放大歌词显示"), QStringLiteral("F6"), [this] { ToggleZoom(); });
    miZoom->setCheckable(true);
    m->addSeparator();
    add(QStringLiteral("歌词填写示范"), QString(), [this] { FillSample(); });
    add(QStringLiteral("修改歌词字体和大小"), QString(), [] { GetDialogProvider().ShowMessage(FontMessage, QString()); });
    // The Tibetan tools are kept for texts that need them but not offered.
    QAction* separator = m->addSeparator();
    // The menu actions capture this helper by value, since the local variable is gone once the
    // menu has been built.
    const auto braceSyllables = [this](bool bCentred) {
        SetMemoText(Lyric_BraceGroupSyllables(memLyrics->toPlainText(), bCentred));
    };
    QAction* left = add(QStringLiteral("藏文处理-左对齐"), QStringLiteral("F12"), [=] { braceSyllables(false); });
    QAction* centred = add(QStringLiteral("藏文处理-居中对齐"), QStringLiteral("Shift+F12"), [=] { braceSyllables(true); });
    QAction* help = add(QStringLiteral("藏文处理帮助"), QString(), [] {
        GetDialogProvider().ShowMessage(HMI_LinesOf(TibetanHelpLines).join(u'\n'), QString());
    });
    for (QAction* item : {separator, left, centred, help})
        item->setVisible(false);
}

void TNvx4FormEditLyricVerse::BuildFontMenu()
{
    QAction* heading = PopupMenu_Font->addAction(QStringLiteral("选择歌词字体："));
    heading->setEnabled(false);
    // Captions, FFontItems and FontItemUsages share one index, so all three must keep the same
    // order and length.
    const std::array<QString, 3> captions{QStringLiteral("歌词 (默认)"), QStringLiteral("歌词附加1"),
                                          QStringLiteral("歌词附加2")};
    for (size_t i = 0; i < captions.size(); ++i) {
        FFontItems[i] = PopupMenu_Font->addAction(captions[i]);
        FFontItems[i]->setCheckable(true);
        QObject::connect(FFontItems[i], &QAction::triggered, this, [this, i] { SelectFontItem(FontItemUsages[i]); });
    }
    QAction* setup = PopupMenu_Font->addAction(QStringLiteral("设置字体……"));
    QObject::connect(setup, &QAction::triggered, this, [] { GetDialogProvider().ShowMessage(FontMessage, QString()); });
}

void TNvx4FormEditLyricVerse::SelectFontItem(TNvx4FontUsage AUsage)
{
    for (size_t i = 0; i < FFontItems.size(); ++i)
        FFontItems[i]->setChecked(FontItemUsages[i] == AUsage);
    UpdatePreview();
}

void TNvx4FormEditLyricVerse::SetHMIFromInfo(const TrecNvx4FormInfo_EditLyricVerse& AInfo)
{
    // The setters below send change signals. Without this flag each could redraw a half-filled
    // dialog, and VerseNumberChanged would clear the lock and overwrite the position.
    FbFilling = true;
    SetCaptionByEditType({QStringLiteral("添加歌词段落"), QStringLiteral("修改歌词段落"), QStringLiteral("删除歌词段落")});
    // The start position can be changed for an existing passage but is fixed while a new one is
    // being added.
    gbStartLocation->setEnabled(FEditType != setAdd);
    const TrecNvx4LyricVerseInfo& v = AInfo.Value;
    // Bar 0, note 0 of the record appears as bar 1, note 1. The spin boxes start at 1, so the
    // record's zero stays within their range.
    TQkMyUtilsVCL::SpinEdit_SetValue(sedBarlinePos, v.HorzLocation.GetAbsLocate_BarlineAndNote_BarlinePos() + 1);
    TQkMyUtilsVCL::SpinEdit_SetValue(sedNotePos, v.HorzLocation.GetAbsLocate_BarlineAndNote_NotePos() + 1);
    TQkMyUtilsVCL::SpinEdit_SetValue(sedVerseNumber, v.VertInfo.VerseNumber + 1);
    TQkMyUtilsVCL::SpinEdit_SetValue(sedVerseCount, v.VertInfo.VerseCount);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbShowVerseNumber, v.VertInfo.bShowVerseNumber);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbAutoRightLocate, v.bAutoRightLocate);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbOcupy, v.ExtraData.bOcupy);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbLockVertLocation, v.VertInfo.bLockVertLocation);
    // The locked position gets the same shift as the verse number: a stored 1.5 is shown as 2.5.
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledVertLocation, v.VertInfo.VertLocation_Locked + 1, 2);
    // Set here because LockChanged does not run when the box is ticked from code.
    ledVertLocation->setEnabled(v.VertInfo.bLockVertLocation);
    udVertLocation->setEnabled(v.VertInfo.bLockVertLocation);
    SetMemoText(v.ABCText_Lyrics);
    for (size_t i = 0; i < FFontItems.size(); ++i)
        FFontItems[i]->setChecked(FontItemUsages[i] == v.ExtraData.FontUsage);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(ColorBox, v.ExtraData.bAutoColor ? 0 : ColorBox->IndexOfColor(v.ExtraData.Color));
    // The flag has to drop before the call below, since UpdatePreview returns at once while it is
    // set. The whole filling thus costs one redraw.
    FbFilling = false;
    UpdatePreview();
}

void TNvx4FormEditLyricVerse::GetInfoFromHMI(TrecNvx4FormInfo_EditLyricVerse& AInfo) const
{
    AInfo.EditType = FEditType;
    TrecNvx4LyricVerseInfo& v = AInfo.Value;
    v.HorzLocation.InitializeToAbsLocate_BarlineAndNote(sedBarlinePos->value() - 1, sedNotePos->value() - 1);
    v.VertInfo.VerseNumber = sedVerseNumber->value() - 1;
    v.VertInfo.VerseCount = sedVerseCount->value();
    v.VertInfo.bShowVerseNumber = cbShowVerseNumber->isChecked();
    v.VertInfo.bLockVertLocation = cbLockVertLocation->isChecked();
    // Undoes the shift made by SetHMIFromInfo: 2.5 on screen is stored as 1.5.
    v.VertInfo.VertLocation_Locked = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledVertLocation, 1.0f) - 1.0f;
    v.ExtraData.bOcupy = cbOcupy->isChecked();
    v.bAutoRightLocate = cbAutoRightLocate->isChecked();
    // The lines are trimmed on the way out, so the stored text can differ from the memo, which
    // itself is left alone.
    v.ABCText_Lyrics = ABC_TrimLines(memLyrics->toPlainText());
    // If no font item is ticked, the caller's FontUsage stays, so AInfo should hold a usable value
    // beforehand.
    for (size_t i = 0; i < FFontItems.size(); ++i)
        if (FFontItems[i]->isChecked())
            v.ExtraData.FontUsage = FontItemUsages[i];
    const int color = ColorBox->currentIndex();
    v.ExtraData.bAutoColor = color == 0;
    // A chosen colour is forced to full opacity: 0x00FF0000 becomes 0xFFFF0000. The colour of item
    // 0 is passed on as it is.
    v.ExtraData.Color = color == 0 ? ColorBox->GetItemColor(0) : (ColorBox->GetItemColor(color) | 0xFF000000u);
}

// Accepts the dialog when the memo holds some text and the vertical position is a valid number.
// With bShowMessage false it tests silently.
bool TNvx4FormEditLyricVerse::Check(bool bShowMessage)
{
    const bool bBlank = ABC_IsBlankText(memLyrics->toPlainText());
    if (!bBlank && CheckNumbers(false, {ledVertLocation}))
        return true;
    if (!bShowMessage)
        return false;
    // Reached after a failed test, so a text that is not blank means the number was at fault. For
    // a blank text the window title tells adding from changing, so the captions set in
    // SetHMIFromInfo must keep the word "添加" for the first case.
    if (!bBlank)
        GetDialogProvider().ShowMessage(QStringLiteral("存在非法数值！"), QString());
    else if (windowTitle().contains(QStringLiteral("添加")))
        GetDialogProvider().ShowMessage(QStringLiteral("正在添加歌词段落，歌词内容不能是空的。\n\n"
                                                       "如果您不想添加歌词段落，应当点击“取消”按钮。"),
                                        QString());
    else
        GetDialogProvider().ShowMessage(QStringLiteral("正在修改歌词段落。歌词内容不能是空的。\n\n"
                                                       "如果您想删除歌词段落，应当点击“删除”按钮。"),
                                        QString());
    return false;
}

void TNvx4FormEditLyricVerse::OKClick()
{
    // Cleaning comes first, so that Check and the later GetInfoFromHMI see the same text. If the
    // check fails, the dialog stays open with the cleaned text.
    SetMemoText(LyricText_RemoveBlanks(memLyrics->toPlainText(), false));
    if (!Check(true))
        return;
    // A warning and no refusal: the dialog closes with the chosen count.
    if (sedVerseCount->value() != 1)
        GetDialogProvider().ShowMessage(QStringLiteral("警告：“段落数量”参数不是1.\n\n"
                                                       "此参数绝大多数时候都应当等于1。其余数值仅用于特殊场合！"),
                                        QString());
    done(mrOk);
}

void TNvx4FormEditLyricVerse::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    // Other bits of the shift state are masked off, so that the comparisons below can test for
    // exact combinations.
    const TShiftState mods = Shift & (ssShift | ssAlt | ssCtrl);
    const uint16_t key = Key;
    // Cleared in advance, so a branch that simply returns consumes the key. Plain Return and the
    // default branch put the value back, the first to let the memo have it, the second for the
    // base class.
    Key = 0;
    switch (key) {
    case VK_RETURN:
        if (mods == ssCtrl)
            OKClick();
        else
            Key = key;  // a new line in the memo
        return;
    case VK_F1:
        if (mods == 0)
            RemoveAllControlChars();
        else if (mods == ssCtrl)
            RemoveSlashes();
        else if (mods == ssAlt)
            RemoveBlanks();
        else if (mods == ssShift)
            ShowHelp();
        return;
    // F-keys are written as offsets from VK_F1, each one less than the number on the key: + 1 is
    // F2 and + 8 is F9.
    case VK_F1 + 1:
        PopupMenu_Process->popup(mapToGlobal(QPoint(0, 0)));
        return;
    case VK_F1 + 2:
        if (mods == 0)
            WrapSelection(QStringLiteral("{"), QStringLiteral("}"));
        else if (mods == ssCtrl)
            WrapSelection(QStringLiteral("{["), QStringLiteral("]}"));
        else if (mods == ssShift)
            WrapSelection(QStringLiteral("["), QStringLiteral("]"));
        return;
    // Shift limits the paste to the selection; any other modifier, or none, replaces the whole
    // text. F9 below follows the same rule for copying.
    case VK_F1 + 3: PasteCleaned(mods != ssShift); return;
    case VK_F1 + 4: ToggleRealFont(); return;
    case VK_F1 + 5: ToggleZoom(); return;
    case VK_F1 + 8: CopyWithoutControlChars(mods != ssShift); return;
    default: Key = key; TNvx4HMIForm::FormKeyDown(Key, Shift);
    }
}

void TNvx4FormEditLyricVerse::showEvent(QShowEvent* AEvent)
{
    TNvx4HMIForm::showEvent(AEvent);
    // Without a range the caret stays where it is.
    if (FTextRangeWithinVerseABCText.Length <= 0)
        return;
    QTextCursor cursor = memLyrics->textCursor();
    cursor.setPosition(FTextRangeWithinVerseABCText.StartIndex);
    // The end index is the last character in the range, while cursor positions lie between
    // characters, hence + 1: characters 3 to 4 need the positions 3 and 5. The selection is made
    // here rather than in the constructor because filling the memo afterwards would reset the
    // cursor.
    cursor.setPosition(FTextRangeWithinVerseABCText.GetEndIndex() + 1, QTextCursor::KeepAnchor);
    memLyrics->setTextCursor(cursor);
    memLyrics->setFocus();
}

void TNvx4FormEditLyricVerse::RemoveAllControlChars()
{
    SetMemoText(LyricText_RemoveAllControlChars(memLyrics->toPlainText()));
    // With the slashes gone the text no longer says which notes to skip, so automatic alignment is
    // switched on. RemoveSlashes does the same.
    cbAutoRightLocate->setChecked(true);
}

void TNvx4FormEditLyricVerse::RemoveSlashes()
{
    SetMemoText(LyricText_RemoveSlashes(memLyrics->toPlainText()));
    cbAutoRightLocate->setChecked(true);
}

void TNvx4FormEditLyricVerse::RemoveBlanks() { SetMemoText(LyricText_RemoveBlanks(memLyrics->toPlainText(), true)); }

void TNvx4FormEditLyricVerse::WrapSelection(const QString& AOpen, const QString& AClose)
{
    QTextCursor cursor = memLyrics->textCursor();
    if (!cursor.hasSelection())
        return;
    const QString selected = cursor.selectedText();
    // Replaces the selection in one edit that can be undone. selectedText marks line breaks with
    // U+2029, which insertText turns back into new lines, so a selection over several lines keeps
    // its shape.
    cursor.insertText(AOpen + selected + AClose);
    memLyrics->setTextCursor(cursor);
}

void TNvx4FormEditLyricVerse::PasteCleaned(bool bAll)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    QString text = clipboard->text();
    if (text.isEmpty())
        return;
    // Blanks go before the marks are added; otherwise a line such as "花开。 " would end in a blank,
    // hide its full stop and get a second mark.
    text = LyricText_AddLinePunctuation(LyricText_RemoveBlanks(text, true), false);
    // The cleaned text also replaces what was on the clipboard, so a later paste elsewhere gets
    // the tidied version.
    clipboard->setText(text);
    // insertText replaces whatever is selected, so selecting everything turns the same call into a
    // full replacement. Otherwise the selection is replaced, or the text goes in at the caret.
    if (bAll)
        memLyrics->selectAll();
    memLyrics->textCursor().insertText(RealignLineBreaks(text));
}

void TNvx4FormEditLyricVerse::CopyWithoutControlChars(bool bAll)
{
    const QTextCursor cursor = memLyrics->textCursor();
    // The cursor gives line breaks as U+2029, which the lyric functions do not recognise as
    // breaks; they are made plain newlines first.
    const QString source =
        bAll ? memLyrics->toPlainText() : cursor.selectedText().replace(QChar(QChar::ParagraphSeparator), u'\n');
    const QString text = LyricText_RemoveAllControlChars(source);
    // An empty result, for instance from an empty selection, leaves the clipboard as it was.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void TNvx4FormEditLyricVerse::ToggleRealFont()
{
    // Concerns the look of the memo alone; GetInfoFromHMI does not read this flag or the zoom
    // flag.
    FbRealFont = !FbRealFont;
    ApplyMemoFont();
}

void TNvx4FormEditLyricVerse::ToggleZoom()
{
    FbZoomInLyric = !FbZoomInLyric;
    // The tick is set from the flag, so it is right whether the call came from the menu, which has
    // already flipped it, or from F6.
    miZoom->setChecked(FbZoomInLyric);
    ApplyMemoFont();
}

void TNvx4FormEditLyricVerse::ApplyMemoFont()
{
    // The default is Tahoma at 20 pixels, and it also serves when the lyric font cannot be found.
    // The real font is that of fuLyric, whichever font item is ticked.
    QFont font(QStringLiteral("Tahoma"));
    int pixels = 20;
    if (FbRealFont) {
        if (const TrecNvx4CachedFontInfoItem* lyric = MusicFont_GetFontInfoPtr(fuLyric)) {
            TrecNvx4FontInfo info;
            info.Initialize(lyric->Font);
            font = QFont(lyric->FamilyName);
            // Converts millimetres to pixels: at 96 pixels per inch a size of 5 gives 18.9,
            // rounded to 19. The lower bound of 1 is there because setPixelSize needs a positive
            // number.
            pixels = std::max(1, qRound(info.Size * TNvx4HMICommon::PixelsPerInch / 25.4f));
        }
    }
    font.setPixelSize(FbZoomInLyric ? pixels * 2 : pixels);
    memLyrics->setFont(font);
}

void TNvx4FormEditLyricVerse::FillSample()
{
    // Replaces the whole memo, including any lyrics already typed.
    SetMemoText(HMI_LinesOf(SampleVerse).join(u'\n'));
}

void TNvx4FormEditLyricVerse::ShowHelp()
{
    GetDialogProvider().ShowMessage(HMI_LinesOf(HelpLines).join(u'\n'), QStringLiteral("帮助"));
}

void TNvx4FormEditLyricVerse::LockChanged()
{
    const bool bLocked = cbLockVertLocation->isChecked();
    ledVertLocation->setEnabled(bLocked);
    udVertLocation->setEnabled(bLocked);
    // Locking and unlocking both return the position to the verse's own line: verse 2 shows 2,
    // which GetInfoFromHMI stores as 1.
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledVertLocation, static_cast<float>(sedVerseNumber->value()), 1);
    UpdatePreview();
}

void TNvx4FormEditLyricVerse::VerseNumberChanged()
{
    // While a record is being loaded the number changes too, and going on would discard the lock
    // and position being loaded.
    if (FbFilling)
        return;
    // A new verse number drops the lock and moves the position to the new line. Ticking from code
    // sends no clicked signal, so LockChanged does not run and the two controls are disabled here.
    TQkMyUtilsVCL::CheckBox_SetChecked(cbLockVertLocation, false);
    ledVertLocation->setEnabled(false);
    udVertLocation->setEnabled(false);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledVertLocation, static_cast<float>(sedVerseNumber->value()), 1);
    UpdatePreview();
}

void TNvx4FormEditLyricVerse::StepVertLocation(bool bUp)
{
    TQkMyUtilsVCL::LabeledEdit_AdjustValue(ledVertLocation, 0.5f, 1, !bUp, -9999.0f, 9999.0f);
    UpdatePreview();
}

void TNvx4FormEditLyricVerse::SetMemoText(const QString& AText)
{
    const QString text = RealignLineBreaks(AText);
    // The comparison matters because setPlainText resets the caret and the undo history and sends
    // textChanged, even for the same text. Line breaks are unified first, since toPlainText
    // returns newlines and a CR LF text would otherwise look different each time.
    if (memLyrics->toPlainText() != text)
        memLyrics->setPlainText(text);
}

void TNvx4FormEditLyricVerse::UpdatePreview()
{
    if (FbFilling)
        return;
    QImage& image = imgPreview->GetImage();
    // Cleared first, so that without a model, or with no notes to show, the preview is blank
    // instead of keeping the previous picture.
    image.fill(Qt::white);
    TrecNvx4FormInfo_EditLyricVerse info;
    // GetInfoFromHMI does not set every field in every case, such as the font when none is ticked,
    // so the record needs defaults beforehand.
    info.SetToDefault();
    GetInfoFromHMI(info);
    if (FModel) {
        int32_t noteOffset = 0;
        TrecNvx4Meter meter;
        int32_t beatPos = 0;
        const QString voice =
            FModel->LyricVersePreview_GetABCText_FromHorzLocation(info.Value.HorzLocation, true, noteOffset, meter, beatPos);
        // Shifts the lyric by one ideographic space for each note of offset, so an offset of 2
        // puts two spaces in front. A negative offset counts as 0.
        QString lyric = QString(std::max(noteOffset, 0), QChar(IdeographicSpace)) +
                        FModel->Lyric_GetABCTextOfVerse(info.Value, true);
        // The prefix is made from a copy with a default start position. The bar and note in the
        // dialog belong to the score, while the preview shows an excerpt whose offset is already
        // expressed by the spaces above.
        TrecNvx4LyricVerseInfo prefix = info.Value;
        prefix.HorzLocation.SetToDefault();
        lyric = prefix.ToABCText_VersePrefix(false) + lyric;
        TrecNvx4SymbolAttachBranch branch;
        branch.SetToDefault();
        branch.SetABCText_Voice(QStringLiteral("\"{Gap:10.0}\"") + voice);
        branch.SetABCText_Lyrics(lyric);
        branch.SetScale(HMI_GetPreviewScale());
        // The excerpt may begin in mid-measure, so it takes over the meter and beat position
        // reported with its voice text.
        branch.InitMeter = meter;
        branch.InitBeatPos_8thCount = beatPos;
        if (!voice.isEmpty())
            HMI_DrawBranchRecordToImage(image, branch, true);
    }
    imgPreview->Changed();
}

bool ShowFormEditLyricVerse(TrecNvx4FormInfo_EditLyricVerse& AInfo, const TQkRange& ATextRange,
                            const TNvx4SimpleBuffer* AModel)
{
    // The extra arguments follow the order of the form's constructor, model before range, which is
    // the reverse of this function's own parameters.
    return HMI_ShowSymbolEditor<TNvx4FormEditLyricVerse>(AInfo, AModel, ATextRange);
}
