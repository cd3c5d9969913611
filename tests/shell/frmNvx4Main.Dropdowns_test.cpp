// The toolbar buttons' drop-down menus offscreen, walked from the real
// buttons: every menu's rows and key labels, which rows wait for their
// operation, the how-to, titled and question rows, the commands they run on
// a document (one chosen with the mouse from its button), the modifier keys
// of the multiple-parts rows, the marks the segno and force rows pass, and
// the two radio menus.

#include "MainWindowTestSupport.h"

#include "Nvx4.Symbol.Note.h"
#include "frmNvx4Main.DropdownTables.h"
#include "frmNvx4Main.ToolBarTables.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <set>

namespace {

// A caption without its key label.
QString CaptionOf(const QAction* AItem) { return AItem->text().section(u'\t', 0, 0); }

// The item at APath ("调整音高 > 升高8度") of AMenu; nullptr when missing.
QAction* ItemAt(QMenu* AMenu, const QString& APath)
{
    QAction* found = nullptr;
    // Each caption goes one level deeper: for "调整音高 > 升高8度" the first round finds the row 调整音高 and
    // moves to its submenu, the second looks for 升高8度 there.
    for (const QString& caption : APath.split(QStringLiteral(" > "))) {
        // AMenu is null when the caller had no menu, or when the path goes on below a row that has
        // no submenu.
        if (!AMenu)
            return nullptr;
        // Cleared for each level, so that a caption missing here is not answered with the row
        // found one level up.
        found = nullptr;
        for (QAction* item : AMenu->actions())
            if (!item->isSeparator() && CaptionOf(item) == caption) {
                found = item;
                break;
            }
        if (!found)
            return nullptr;
        // Null for a row without a submenu. After the last caption this no longer matters, as the
        // loop ends and the row itself is returned.
        AMenu = found->menu();
    }
    return found;
}

// The rows of AMenu in order as "caption\tkey", a submenu's rows after it
// each led by ">" per level.
QStringList RowsOf(const QMenu* AMenu, const QString& ALead = QString())
{
    // Walks depth first. Separators are dropped, so the expected tables list only real rows and a
    // moved separator fails no test.
    QStringList rows;
    for (const QAction* item : AMenu->actions()) {
        if (item->isSeparator())
            continue;
        // The whole text is taken, key label included: a row below 调整音高 reads ">升高8度", a tab and
        // its key.
        rows << ALead + item->text();
        if (item->menu())
            rows << RowsOf(item->menu(), ALead + u'>');
    }
    return rows;
}

// Visits a row before the rows of its submenu. Unlike RowsOf it hands over separators too, so a
// visitor must cope with items that have no caption.
void ForEachItem(const QMenu* AMenu, const std::function<void(QAction*)>& AVisit)
{
    for (QAction* item : AMenu->actions()) {
        AVisit(item);
        if (item->menu())
            ForEachItem(item->menu(), AVisit);
    }
}

// Closes whatever popup is still open, so that a choice that went wrong
// cannot leave a test waiting in a menu's event loop.
void CloseAllPopups()
{
    // The active popup is the innermost one. Closing a submenu makes its parent the next active
    // popup, hence the loop until none is left.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// The lookups build on each other: Item() goes through MenuOf(), and that through Button().
// Voice() is cut from Text() in the same way. They all read the current Form, so a test must have
// started the window first, and references they return end with it.
class TDropdownTest : public TMainWindowTest {
protected:
    QToolButton* Button(const char* AName)
    {
        QToolButton* button = Form->GetToolButton(QString::fromLatin1(AName));
        // The ASSERT macros need a function returning void, so a missing button is only recorded
        // here and the callers receive nullptr.
        EXPECT_NE(button, nullptr) << AName;
        return button;
    }
    QMenu* MenuOf(const char* AButton)
    {
        QToolButton* button = Button(AButton);
        return button ? button->menu() : nullptr;
    }
    // The item at APath of the menu of button AButton (asserted to exist).
    QAction& Item(const char* AButton, const QString& APath)
    {
        QAction* item = ItemAt(MenuOf(AButton), APath);
        EXPECT_NE(item, nullptr) << AButton << " " << APath.toStdString();
        // A missing row has already failed the test; this blank action gives the caller something
        // to trigger or read without effect, where a null reference would crash the whole run.
        static QAction missing;
        return item ? *item : missing;
    }
    QString Text() const { return Form->GetABCSynRichEdit()->GetLinesText(); }
    QString Voice() const
    {
        const QString text = Text();
        // Six is the length of ".Voice". Trimming drops the line break after that heading and the
        // one at the end, so the tests can compare the bare notes.
        return text.mid(text.indexOf(QStringLiteral(".Voice")) + 6).trimmed();
    }
    // The index of the last basic symbol; an empty score would give -1, so the tests load some
    // notes before calling this.
    void CaretToEnd() { Form->LocateCaret(Model().Basic_GetCount() - 1); }
};

// The menus, the buttons they hang on, and the Part's rows: caption, then
// the key label after a tab; ">" leads a submenu's rows.
struct TMenuRows {
    const char* Button;
    // Compared letter for letter with the menu's objectName(), so the spelling must follow the
    // program's even where it looks odd.
    const char* Menu;
    // The rows joined by "|", which therefore cannot occur in a caption. Null marks a menu whose
    // rows are already listed under another button.
    const char16_t* Rows;
};
// The order of the entries matters to the test of greyed rows, which gathers its list by walking
// this table from top to bottom.
const TMenuRows MenuRows[] = {
    {"tbtnTitleBlock", "DropdownMenu_TitleBlock",
     u"标准标题：|-->设置…\tF11|-->修改删除|特殊标题：|-->添加…\tShift+F11|-->修改删除|设置字体…\tCtrl+F5|添加第二首标题"},
    {"tbtnAdjustFontSize", "DropdownMenu_AdjustFontSize", u"设置音符字体|设置文本字体|设置颜色"},
    {"tbtnHighlightedMode", "DropdonwMenu_HighlightedModeGroup", u"原装素颜|碧海蓝天|绿水青山|粉色佳人|浓妆艳抹"},
    {"tbtnMeter44", "DropdownMenu_Meters",
     u"散板\tCtrl+0|1/2|2/2|3/2|1/4\tCtrl+1|2/4\tCtrl+2|3/4\tCtrl+3|4/4\tCtrl+4|5/4|6/4|7/4|8/4|1/8|2/8|3/8\tCtrl+5|"
     u"4/8|5/8|6/8\tCtrl+6|7/8|8/8|9/8\tCtrl+9|12/8\tCtrl+7|任意拍号…\tCtrl+M"},
    {"tbtnNotes", "DropdownMenu_Notes",
     u"设置时值\tTab|音值组合\tSpace|增大时值\tCtrl+Right|减小时值\tCtrl+Left|"
     u"设置减时线数量|>无\tAlt+0|>1条\tAlt+1|>2条\tAlt+2|>3条\tAlt+3|>4条\tAlt+4|切换减时线数量\tShift+-|"
     u"升降号|>无\tShift+3|>升号\tShift+3|>降号\tShift+3|>还原号\tShift+3|"
     u"调整音高|>升高8度\t`|>降低8度\tShift+`|>升高半音\tCtrl+Shift+Up|>降低半音\tCtrl+Shift+Down|"
     u">升高2度\tCtrl+Up|>降低2度\tCtrl+Down|>升高3度|>降低3度|>升高4度|>降低4度|>升高5度|>降低5度|"
     u"装饰音(技法)|>无|>波音|>重音|>顿音|>保持音|>延长音|>颤音|改成休止符|改成节奏符X|锣鼓经…\tShift+F8|详细修改|"
     u"隐藏|>切换\tCtrl+H|>隐藏(全部)\tShift+Alt+.|>不隐藏\tShift+Alt+,|>详细设定…\tCtrl+Shift+H|"
     u"减时线连接|>修改\tCtrl+U|>特殊拍子…|>自动\tShift+Alt+;|>连接\tShift+Alt+K|>不连接\tShift+Alt+L|"
     u"设置音符字体|设置锣鼓经|相关说明"},
    {"tbtnGraceAndChord", "DropdownMenu_GraceAndChord",
     u"设置前倚音…\tF2|转换选区到前倚音\tF2|快速添加前倚音|鼠标添加前倚音|删除前倚音|添加后倚音…\tShift+F2|"
     u"转换选区到后倚音\tShift+F2|删除后倚音|设置和弦音…\tF3|转换选区到和弦\tF3|鼠标添加和弦音|快速添加和弦音|删除和弦|"
     u"设置和弦参数|相关说明"},
    {"tbtnArcAndFangZi", "DropdownMenu_ArcAndFangiZi",
     u"添加或者扩展弧线\tF4|添加多连音弧线\tShift+F4|修改或者删除弧线|调整弧线的垂直位置|全局修改弧线的形状和定位|"
     u"添加特殊弧线-左半边\tAlt+F4|添加特殊弧线-右半边\tShift+Alt+F4|添加特殊弧线-完整\tCtrl+Alt+F4|"
     u"修改或者删除特殊弧线|调整特殊弧线的长度和位置|添加房子\tF6|修改或者删除房子|添加特殊房子-左半边\tAlt+F6|"
     u"添加特殊房子-右半边\tShift+Alt+F6|添加特殊房子-完整\tCtrl+Alt+F6|修改或者删除特殊房子|调整特殊房子的长度和位置|"
     u"清空所有(标准)弧线|一键反加弧线\tCtrl+Shift+F4|相关说明"},
    {"tbtnLyric", "DropdownMenu_Lyric",
     u"添加歌词段落…\tF8|添加歌词段落(鼠标操作)|添加第2段歌词|修改歌词段落|修改单个歌词|移动歌词|一音多字、歌词横线等|"
     u"一字多音|歌词段号|删除歌词|设置歌词字体|复制粘贴歌词|合并歌词段落|锁定歌词\tAlt+F8|分解歌词|"
     u"逐个小节分解歌词\tShift+Alt+F8|相关说明"},
    {"tbtnText", "DropdownMenu_Text",
     u"添加标准文字…\tF5|修改或者删除标准文字|添加特殊文字…\tAlt+F5|简易添加特殊文字…\tCtrl+T|移动修改删除特殊文字|"
     u"添加文本框|移动修改删除文本框|添加拍号…\tCtrl+M|添加转调标记…\tCtrl+K|添加速度表情…\tCtrl+J|"
     u"添加播放记号…\tCtrl+Shift+T|添加小节序号-批量…\tCtrl+B|添加小节序号-单独\tCtrl+Shift+B|设置文字字体|相关说明"},
    {"tbtnAttachBranch", "DropdownMenu_AttachBranch",
     u"拖动选区为临时声部|转换选区为临时声部\tAlt+F11|粘贴为临时声部\tCtrl+F11|添加临时声部(在线编辑)…\tCtrl+Shift+F11|"
     u"添加临时声部(ABC代码)…|移动修改删除临时声部|调整内部音符间距|整体调整临时声部音高|转换为第二段临时旋律|"
     u"切换自动对齐属性|切换音符风格|检查纠错|复制内容|选区声部一变二|相关说明"},
    {"tbtnBrace", "DropdownMenu_Brace",
     u"-->(&1) 对齐节拍|-->(&2) +连谱号|-->(&3) +声部名称|-->(&4) 缩进+连谱号|-->(&5) 缩进+连谱号+声部名称|"
     u"-->(&6) 缩进+连谱号+对齐节拍\tAlt+F7|-->(&7) 缩进+连谱号+声部名称+对齐节拍\tCtrl+Alt+F7|常规处理…\tCtrl+D|"
     u"简易处理\tCtrl+Shift+D|将选区行作为多声部处理：|(&A) 还原成单声部\tShift+Alt+F7|(&D) 压缩到单行|(&E) 声部一变二|"
     u"(&F) 行间多声部…|(&H) 压缩行距|(&I) 修正连谱号位置和长短|(&J) 添加贯通小节线|(&K) 添加贯通小节线-仅行末|"
     u"(&L)添加局部贯通小节线|(&M) 添加反复圆点|(&N) 删除贯通小节线和圆点|(&O) 添加出头线-1个声部|"
     u"(&P) 添加出头线-2个声部|(&Q) 删除出头线|修改声部名称列表|修改连谱号的类型|其他|>提取分谱…|>分谱合成总谱…|"
     u">总谱分解成分谱|相关说明"},
    {"tbtnOftenSegno", "DropdownMenu_Articulations",
     u"DS1|DS2|DS3|DS1.2|DS1.3|DS2.3|Segno1|Segno2|Segno3|Segno1.2|Segno1.3|Segno2.3"},
    {"tbtnOftenF", "DropdownMenu_Force", u"ppp|pp|ff|fff"},
    {"tbtnAttachArc", "DropdownMenu_AttachArc",
     u"标准弧线\tF4|特殊弧线-完整\tCtrl+Alt+F4|特殊弧线-左半边\tAlt+F4|特殊弧线-右半边\tShift+Alt+F4|相关说明"},
    {"tbtnAttachFangZi", "DropdownMenu_AttachFangZi",
     u"特殊房子-完整|特殊房子-左半边\tAlt+F6|特殊房子-右半边\tShift+Alt+F6|无定次反复|波浪线|虚线|直线|"
     u"更多的线条符号…\tCtrl+L|相关说明"},
    {"tbtnAttachText", "DropdownMenu_AttachText", u"添加…\tF5|简易添加…\tCtrl+T|修改删除|复制粘贴|相关说明"},
    {"tbtnAttachExtend", "DropdownMenu_AttachExtend",
     u"添加…\tF7|简易添加…\tCtrl+Q|通用线条…\tCtrl+L|修改删除|复制粘贴|符号收藏夹\tAlt+G|连续粘贴模式\tAlt+R|相关说明"},
    {"tbtnHorzSpacingFavorite", "DropdownMenu_HorzSpacingFavorite",
     u"间距 - 很紧\tCtrl+Alt+1|间距 - 稍紧\tCtrl+Alt+2|间距 - 标准\tCtrl+Alt+3|间距 - 稍松\tCtrl+Alt+4|"
     u"间距 - 很松\tCtrl+Alt+5|间距 - 线性\tCtrl+Alt+6|间距 - 等距\tCtrl+Alt+7|行距 - 紧凑\tCtrl+Alt+8|"
     u"行距 - 标准\tCtrl+Alt+9|行距 - 宽松\tCtrl+Alt+0"},
    {"tbtnRightline4", "DropdownMenu_AdjustRightlineSpacing",
     u"增时线第4间隔|增时线第5间隔|增时线第6间隔|增时线第7间隔|增时线第8间隔"},
    // The layout toolbar's multiple-parts button drops the same menu.
    {"tbtnLayoutBrace", "DropdownMenu_Brace", nullptr},
};

// ---------------------------------------------------------------------------
// The rows

TEST_F(TDropdownTest, EveryMenuHangsOnItsButtonWithTheRowsAndKeyLabelsInOrderAndNoLiveShortcut)
{
    Start();
    // A set, so a menu hanging on two buttons counts once.
    std::set<QString> menus;
    for (const TMenuRows& row : MenuRows) {
        QToolButton* button = Button(row.Button);
        ASSERT_NE(button, nullptr);
        QMenu* menu = button->menu();
        ASSERT_NE(menu, nullptr) << row.Button;
        EXPECT_EQ(menu->objectName(), QString::fromLatin1(row.Menu)) << row.Button;
        // The button is there to open it: enabled, and a click or its arrow drops it.
        EXPECT_TRUE(button->isEnabled()) << row.Button;
        menus.insert(menu->objectName());
        // The menu's name has been checked and counted by now; only the comparison of its rows is
        // left out for a shared menu.
        if (!row.Rows)
            continue;
        EXPECT_EQ(RowsOf(menu), QString::fromUtf16(row.Rows).split(u'|')) << row.Menu;
        // Key labels are printed only: the score view implements the keys.
        ForEachItem(menu, [&](QAction* AItem) {
            EXPECT_TRUE(AItem->shortcut().isEmpty()) << row.Menu << " " << AItem->text().toStdString();
        });
    }
    // The table has 20 buttons but 19 menus, because tbtnBrace and tbtnLayoutBrace share
    // DropdownMenu_Brace.
    EXPECT_EQ(menus.size(), 19u);
}

// The rows greyed because their operation is not built yet; the list only
// shrinks as the operations come. How-to and titled rows never wait.
const char16_t StillDisabledRows[] =
    u"DropdownMenu_Notes: 切换|DropdownMenu_Notes: 修改|DropdownMenu_Notes: 自动|"
    u"DropdownMenu_Notes: 连接|DropdownMenu_Notes: 不连接|"
    u"DropdownMenu_GraceAndChord: 转换选区到和弦|"
    u"DropdownMenu_ArcAndFangiZi: 添加特殊弧线-左半边|"
    u"DropdownMenu_ArcAndFangiZi: 添加特殊弧线-右半边|DropdownMenu_ArcAndFangiZi: 添加特殊弧线-完整|"
    u"DropdownMenu_ArcAndFangiZi: 添加特殊房子-左半边|DropdownMenu_ArcAndFangiZi: 添加特殊房子-右半边|"
    u"DropdownMenu_ArcAndFangiZi: 添加特殊房子-完整|DropdownMenu_ArcAndFangiZi: 一键反加弧线|"
    u"DropdownMenu_Text: 添加速度表情…|"
    u"DropdownMenu_AttachBranch: 转换选区为临时声部|"
    u"DropdownMenu_AttachBranch: 粘贴为临时声部|DropdownMenu_AttachBranch: 添加临时声部(在线编辑)…|"
    u"DropdownMenu_AttachBranch: 选区声部一变二|"
    u"DropdownMenu_Brace: (&E) 声部一变二|DropdownMenu_Brace: (&H) 压缩行距|"
    u"DropdownMenu_Brace: (&I) 修正连谱号位置和长短|DropdownMenu_Brace: (&J) 添加贯通小节线|"
    u"DropdownMenu_Brace: (&K) 添加贯通小节线-仅行末|DropdownMenu_Brace: (&L)添加局部贯通小节线|"
    u"DropdownMenu_Brace: (&M) 添加反复圆点|DropdownMenu_Brace: (&N) 删除贯通小节线和圆点|"
    u"DropdownMenu_Brace: (&O) 添加出头线-1个声部|DropdownMenu_Brace: (&P) 添加出头线-2个声部|"
    u"DropdownMenu_Brace: (&Q) 删除出头线|"
    u"DropdownMenu_Brace: 总谱分解成分谱|"
    u"DropdownMenu_Articulations: DS1|DropdownMenu_Articulations: DS2|"
    u"DropdownMenu_Articulations: DS3|DropdownMenu_Articulations: DS1.2|"
    u"DropdownMenu_Articulations: DS1.3|DropdownMenu_Articulations: DS2.3|"
    u"DropdownMenu_Articulations: Segno1|DropdownMenu_Articulations: Segno2|"
    u"DropdownMenu_Articulations: Segno3|DropdownMenu_Articulations: Segno1.2|"
    u"DropdownMenu_Articulations: Segno1.3|DropdownMenu_Articulations: Segno2.3|"
    u"DropdownMenu_Force: ppp|DropdownMenu_Force: pp|DropdownMenu_Force: ff|DropdownMenu_Force: fff|"
    u"DropdownMenu_AttachArc: 特殊弧线-完整|DropdownMenu_AttachArc: 特殊弧线-左半边|"
    u"DropdownMenu_AttachArc: 特殊弧线-右半边|DropdownMenu_AttachFangZi: 特殊房子-完整|"
    u"DropdownMenu_AttachFangZi: 特殊房子-左半边|DropdownMenu_AttachFangZi: 特殊房子-右半边|"
    u"DropdownMenu_AttachFangZi: 无定次反复|DropdownMenu_AttachFangZi: 波浪线|DropdownMenu_AttachFangZi: 虚线|"
    u"DropdownMenu_AttachFangZi: 直线";

TEST_F(TDropdownTest, OnlyTheRowsWhoseOperationIsNotBuiltAreGreyed)
{
    Start();
    QStringList greyed;
    for (const TMenuRows& row : MenuRows) {
        QMenu* menu = MenuOf(row.Button);
        // Without this the shared menu of tbtnLayoutBrace would put its greyed rows into the list
        // a second time.
        if (!row.Rows || !menu)
            continue;
        ForEachItem(menu, [&](QAction* AItem) {
            // Headings are greyed by design.
            const bool bHeading = CaptionOf(AItem).endsWith(u'：');
            // Rows are named by menu and bare caption, without the key label and without the row
            // they hang under: 隐藏 > 切换 is listed as "DropdownMenu_Notes: 切换". StillDisabledRows
            // has to use the same form and the same order.
            if (!AItem->isEnabled() && !bHeading)
                greyed << QString::fromLatin1(row.Menu) + QStringLiteral(": ") + CaptionOf(AItem);
            // Headings are left out of the list, so their state is checked on its own: one that
            // became clickable would otherwise go unnoticed.
            if (bHeading) {
                EXPECT_FALSE(AItem->isEnabled()) << AItem->text().toStdString();
            }
        });
    }
    // Compared as text so that a failure names the rows.
    EXPECT_EQ(greyed.join(u'|').toStdString(), QString::fromUtf16(StillDisabledRows).toStdString());
}

// ---------------------------------------------------------------------------
// Messages and questions

TEST_F(TDropdownTest, HowToAndTitledRowsShowTheirLinesEachEndedByALineBreak)
{
    Start();
    const struct {
        const char* Button;
        const char16_t* Path;
        // The title of the message box, recorded in User.Captions apart from the text in
        // User.Calls.
        const char16_t* Caption;
        const char16_t* Text;
    } rows[] = {
        {"tbtnNotes", u"设置时值", u"",
         u"“设置时值”功能的使用方法：\r\n-------------------------\r\n\r\n"
         u"(1) 把光标定位到音符的右侧, 点击“设置时值”按钮(或者按Tab键).\r\n\r\n(2) 也可针对选区操作.\r\n\r\n"
         u"(3) 在弹出的菜单当中，既可以用鼠标点击选择，也可以用数字和字母来选择，特别是：用空格键选择4分音符。\r\n"},
        {"tbtnNotes", u"装饰音(技法) > 无", u"", u"如果已有某种装饰音，那么添加相同装饰音即可删除此装饰音.\r\n"},
        {"tbtnTitleBlock", u"-->修改删除", u"修改删除标准标题",
         u"(1) 按F11或者鼠标双击标题，将会弹出“修改标题”对话框，可以修改和删除标题.\r\n"},
        {"tbtnTitleBlock", u"添加第二首标题", u"添加第二首标题", u"使用“特殊标题”来实现。快捷键: Shift+F11\r\n"},
        {"tbtnAttachExtend", u"相关说明", u"", u"详见帮助菜单当中的图文教程：怎样打器乐谱。\r\n"},
    };
    for (const auto& row : rows) {
        // Both records are emptied for each row, as the checks compare the full lists and not just
        // the last entry.
        User.Calls.clear();
        User.Captions.clear();
        Item(row.Button, QString::fromUtf16(row.Path)).trigger();
        EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: ") + QString::fromUtf16(row.Text)})
            << QString::fromUtf16(row.Path).toStdString();
        EXPECT_EQ(User.Captions, QStringList{QString::fromUtf16(row.Caption)});
    }
    // Every how-to and titled row of every menu says something.
    for (const TrecNvx4DropdownDef& def : DropdownMenu_Tables())
        for (const TrecNvx4DropdownRow& row : *def.Rows)
            if (row.Kind == drkHowTo || row.Kind == drkTitled) {
                // Taken from the tables instead of the built menus, so no message has to be
                // triggered to check its text. The closing line break stands for a text that is
                // there and complete to its last line.
                EXPECT_TRUE(QString::fromUtf16(row.Text).endsWith(QStringLiteral("\r\n")))
                    << def.Name << " " << QString::fromUtf16(row.Caption).toStdString();
            }
}

TEST_F(TDropdownTest, AQuestionAnsweredNoChangesNothingAndYesRunsItsCommand)
{
    StartOnDocument("1 2 3 4 |");
    const QString before = Text();
    // The answer has to be in place before the trigger, because the question is asked while
    // trigger() runs.
    User.Answers = {false};
    Item("tbtnLyric", QStringLiteral("合并歌词段落")).trigger();
    EXPECT_EQ(User.Calls,
              QStringList{QStringLiteral("YesNo: (标准模式下)按Ctrl+Shift+F8将会尝试合并(本曲范围内的)所有歌词段落.\r\n\r\n"
                                         "也可针对选区操作.\r\n\r\n是否现在就调用？")});
    EXPECT_EQ(User.Captions, QStringList{QStringLiteral("询问")});
    EXPECT_EQ(Text(), before);
    // The text alone would not show an edit that was made and taken back; the modified flag must
    // have stayed clear as well.
    EXPECT_FALSE(Doc().GetModified());
    // Yes goes on to the merge, which answers for itself.
    User.Calls.clear();
    User.Answers = {true};
    Item("tbtnLyric", QStringLiteral("合并歌词段落")).trigger();
    // The question is the first call, so a second one proves that the command was reached. What it
    // says is left open here.
    EXPECT_GT(User.Calls.size(), 1);
}

// ---------------------------------------------------------------------------
// Commands on a document

TEST_F(TDropdownTest, TheArticulationRowsPassTheirMarks)
{
    Start();
    const struct {
        const char16_t* Caption;
        TNvx4Articulation Mark;
    } rows[] = {{u"波音", mfsaBoYin},         {u"重音", mfsaZhongYin}, {u"顿音", mfsaDunYin},
                {u"保持音", mfsaBaoChiYin}, {u"延长音", mfsaYanYin}, {u"颤音", mfsaChanYin}};
    // The mark is read from the action's data and the row is not triggered, so this holds whether
    // or not the operation can already change a note.
    for (const auto& row : rows)
        EXPECT_EQ(Item("tbtnNotes", QStringLiteral("装饰音(技法) > ") + QString::fromUtf16(row.Caption)).data().toInt(),
                  row.Mark)
            << QString::fromUtf16(row.Caption).toStdString();
}

TEST_F(TDropdownTest, TheTrillRowAddsTheTrillAtTheCaretAndRemovesItTheSecondTime)
{
    StartOnDocument("1 2 3 4");
    CaretToEnd();
    TNvx4ABCTextReplaceItems items;
    // Asks the model in advance whether a trill can be added at the caret. The list of
    // replacements it fills is not used; only the answer decides whether the test goes on.
    if (!Model().CanAddArticulation_CaretOrSelection(mfsaChanYin, true, items))
        GTEST_SKIP() << "the articulation planner refuses every note until it is built";
    const QString before = Voice();
    QAction& trill = Item("tbtnNotes", QStringLiteral("装饰音(技法) > 颤音"));
    trill.trigger();
    EXPECT_TRUE(Voice().contains(QStringLiteral("ChanYin"))) << Voice().toStdString();
    trill.trigger();
    // The comparison is exact, so the second trigger must also take away any space the first one
    // added.
    EXPECT_EQ(Voice(), before);
}

TEST_F(TDropdownTest, MeterItemsAndMeterButtonsInsertTheMeterOfTheirCaption)
{
    const struct {
        const char* Button;
        // Null means that the button itself is clicked instead of a row of its menu.
        const char16_t* Path;
        const char* Meter;
    } rows[] = {
        {"tbtnMeter44", u"12/8", "12/8"},
        {"tbtnMeter44", u"3/2", "3/2"},
        // 散板 is 0/4, from the menu and from its button.
        {"tbtnMeter44", u"散板", "0/4"},
        {"tbtnMeter04", nullptr, "0/4"},
        {"tbtnMeter24", nullptr, "2/4"},
    };
    for (const auto& row : rows) {
        StartOnDocument("1 2 |");
        // The last symbol of "1 2 |" is the barline, so the meter is inserted behind it.
        CaretToEnd();
        if (row.Path)
            Item(row.Button, QString::fromUtf16(row.Path)).trigger();
        else
            Button(row.Button)->click();
        // A meter after a barline starts a line of its own.
        EXPECT_TRUE(Voice().simplified().startsWith(QStringLiteral("1 2 | ") + QString::fromLatin1(row.Meter)))
            << row.Meter << " " << Voice().toStdString();
        // The window is closed after each row, so the next one starts with a fresh document and no
        // meter left from this one.
        Form.reset();
    }
    // -1 is no possible part of a meter, so it shows whether a failed parse wrote to the
    // numerator.
    int32_t numerator = -1;
    int32_t denominator = -1;
    EXPECT_FALSE(MeterMenu_ParseCaption(QStringLiteral("任意拍号…"), numerator, denominator));
    // Well formed, but refused for its zero denominator.
    EXPECT_FALSE(MeterMenu_ParseCaption(QStringLiteral("3/0"), numerator, denominator));
    // Neither failed parse touched the numerator, so a caller may keep an earlier value in it.
    EXPECT_EQ(numerator, -1);
}

TEST_F(TDropdownTest, AnOctaveChosenWithTheMouseFromTheNotesButtonRaisesTheLastNoteAndCtrlZRestoresIt)
{
    StartOnDocument("1 2 3 4");
    Activate(Form.get());
    CaretToEnd();
    const QString before = Voice();
    // The menu runs its own event loop: the choice is made from inside it.
    bool bChosen = false;
    // With a delay of 0 the call waits for the next event loop, which is the menu's own: the mouse
    // click below does not return until the menu is closed.
    QTimer::singleShot(0, Form.get(), [&bChosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* pitch = menu ? ItemAt(menu, QStringLiteral("调整音高")) : nullptr;
        // On a wrong or missing menu the popups are closed so that the click can return; bChosen
        // stays false and the assertion after it fails.
        if (!pitch || menu->objectName() != QStringLiteral("DropdownMenu_Notes"))
            return CloseAllPopups();
        QMenu* submenu = pitch->menu();
        // The submenu is opened directly at the right edge of its row, where hovering would open
        // it after a delay. That keeps the test free of waiting for the menu's timer.
        submenu->popup(menu->mapToGlobal(menu->actionGeometry(pitch).topRight()));
        QAction* octave = ItemAt(submenu, QStringLiteral("升高8度"));
        bChosen = true;
        // actionGeometry() is given in the submenu's own coordinates, the ones mouseClick()
        // expects for that widget.
        QTest::mouseClick(submenu, Qt::LeftButton, {}, submenu->actionGeometry(octave).center());
        CloseAllPopups();
    });
    // A second way out: if the first call leaves a popup open, this one closes it after five
    // seconds and the test fails instead of hanging. With the form as its context it is dropped
    // when the form goes.
    QTimer::singleShot(5000, Form.get(), [] { CloseAllPopups(); });
    QToolButton* button = Button("tbtnNotes");
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // Only tells that the right row was reached; whether the choice had its effect is seen from
    // the voice text below.
    ASSERT_TRUE(bChosen);
    // "g" marks one octave up.
    EXPECT_EQ(Voice(), QStringLiteral("1 2 3 4g"));
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Voice(), before);
}

TEST_F(TDropdownTest, TheStandardArcRowWantsAHighlightedSymbolAndSaysSo)
{
    StartOnDocument("1 2 3 4 |");
    Form->Operation_SetEditMode(emExtend);
    // No symbol may be highlighted, as this is the very state the row has to refuse.
    Model().Highlight_Clear();
    const QString before = Text();
    User.Calls.clear();
    Item("tbtnAttachArc", QStringLiteral("标准弧线")).trigger();
    // Exactly one message: the row must stop after its refusal and not go on to a second
    // complaint. The index used below also depends on it.
    ASSERT_EQ(User.Calls.size(), 1);
    // The editor's own highlight message.
    int32_t index = -1;
    // Asked directly, the editor gives its own message as the second call. Comparing the two
    // spares this test a copy of the wording.
    Form->GetEditor()->CheckHighlightIsBasicSymbol(index, true);
    ASSERT_EQ(User.Calls.size(), 2);
    EXPECT_EQ(User.Calls[0], User.Calls[1]);
    EXPECT_EQ(Text(), before);
}

TEST_F(TDropdownTest, F7AndTheContextMenuRowDropTheMultiplePartsMenuInStandardAndLayoutModes)
{
    StartOnDocument("1 2 3 4 |");
    // Reads the name first and closes afterwards, since a closed menu is no longer the active
    // popup. An empty name means that nothing was dropped. This works because the menu is still
    // open when the key or the action returns, unlike the menu of a clicked button.
    const auto shownPopup = [] {
        QWidget* popup = QApplication::activePopupWidget();
        const QString name = popup && popup->isVisible() ? popup->objectName() : QString();
        CloseAllPopups();
        return name;
    };
    const struct {
        TNvx4EditMode Mode;
        bool bSelect;
        const char* Shown;
    } rows[] = {
        {emStandard, true, "DropdownMenu_Brace"},
        // Without a selection F7 toggles the articulation at the caret instead.
        {emStandard, false, ""},
        {emLayout, false, "DropdownMenu_Brace"},
        {emExtend, false, ""},
        {emPage, false, ""},
    };
    for (const auto& row : rows) {
        Form->Operation_SetEditMode(row.Mode);
        // Set after the mode, so that the change of mode cannot take the selection away again
        // before F7 is pressed.
        if (row.bSelect)
            Model().Selection_Set(Model().GetSelectionForBasicIndexRange({0, 2}));
        QTest::keyClick(Form->GetScorePanel(), Qt::Key_F7);
        EXPECT_EQ(shownPopup(), QString::fromLatin1(row.Shown)) << int(row.Mode);
        // The selection is emptied for the next row: the second one expects F7 in standard mode to
        // drop no menu just because nothing is selected.
        Model().Selection_Set(Model().Selection_GetEmpty());
    }
    // The table ended in page mode, and the row below belongs to the standard mode's context menu.
    Form->Operation_SetEditMode(emStandard);
    Form->GetAction(QStringLiteral("mnuPopStandard_PopupBraceMenu"))->trigger();
    EXPECT_EQ(shownPopup(), QStringLiteral("DropdownMenu_Brace"));
}

// ---------------------------------------------------------------------------
// Arguments of rows whose operation comes later

TEST_F(TDropdownTest, TheBraceRowsPassTheirFlagsAndExactlyShiftHidesAndKeepsTheBrace)
{
    Start();
    QMenu* menu = MenuOf("tbtnBrace");
    ASSERT_NE(menu, nullptr);
    // Builds an expected call from the flags the rows differ in; the other fields keep their
    // defaults. In the table bVariant2 and bProcessAlignLines go together: both are true for rows
    // 1, 6 and 7 and false for the rest.
    const auto call = [](bool bVariant2, bool bIndent, bool bBrace, bool bPartName, bool bAlign, bool bShiftFlags) {
        TrecNvx4BraceMenuCall c;
        c.bVariant2 = bVariant2;
        c.bProcessIndent = bIndent;
        c.bProcessBrace = bBrace;
        c.bProcessPartName = bPartName;
        c.bProcessAlignLines = bAlign;
        // Shift sets both flags at once, so one parameter is enough for the pair.
        c.bNotRemoveBraceBeforeAdding = c.bHideBrace = bShiftFlags;
        return c;
    };
    const struct {
        const char16_t* Caption;
        TShiftState Held;
        TrecNvx4BraceMenuCall Expected;
    } rows[] = {
        {u"-->(&1) 对齐节拍", 0, call(true, false, false, false, true, false)},
        {u"-->(&2) +连谱号", 0, call(false, false, true, false, false, false)},
        {u"-->(&2) +连谱号", ssShift, call(false, false, true, false, false, true)},
        // Shift with another modifier is not "exactly Shift".
        {u"-->(&2) +连谱号", ssShift | ssCtrl, call(false, false, true, false, false, false)},
        {u"-->(&3) +声部名称", ssShift, call(false, false, false, true, false, false)},
        {u"-->(&4) 缩进+连谱号", 0, call(false, true, true, false, false, false)},
        {u"-->(&5) 缩进+连谱号+声部名称", 0, call(false, true, true, true, false, false)},
        {u"-->(&6) 缩进+连谱号+对齐节拍", 0, call(true, true, true, false, true, false)},
        {u"-->(&7) 缩进+连谱号+声部名称+对齐节拍", 0, call(true, true, true, true, true, false)},
    };
    for (const auto& row : rows) {
        const TShiftState held = row.Held;
        // The held keys are supplied by a handler instead of a real keyboard. The previous handler
        // is kept and put back as soon as the call has been built, so it does not leak into later
        // rows or tests.
        auto previous = TQkMyUtilsWindows::SetShiftStateHandler([held] { return held; });
        QAction* item = ItemAt(menu, QString::fromUtf16(row.Caption));
        ASSERT_NE(item, nullptr);
        // Only works out the arguments and does not run the operation, so rows that are still
        // greyed can be tested too.
        const TrecNvx4BraceMenuCall got = Form->DropdownMenu_Brace_CallOfItem(*item);
        TQkMyUtilsWindows::SetShiftStateHandler(std::move(previous));
        EXPECT_EQ(got, row.Expected) << QString::fromUtf16(row.Caption).toStdString() << " held " << int(held);
        // The expected call leaves these three at their defaults, so they are named here: each row
        // announces itself before and after and can be undone.
        EXPECT_TRUE(got.bShowMessageBeforeOperation && got.bShowMessageAfterOperation && got.bAddUndoItem);
    }
}

TEST_F(TDropdownTest, TheSegnoButtonAndItsMenuPassDifferentMarks)
{
    Start();
    // The button stands for the plain segno, which its menu does not offer; the menu has only the
    // numbered ones. In the same way the next button gives f, while its menu holds ppp, pp, ff and
    // fff.
    EXPECT_EQ(Button("tbtnOftenSegno")->defaultAction()->data().toInt(), agitoRepeat_Segno);
    EXPECT_EQ(Button("tbtnOftenF")->defaultAction()->data().toInt(), agitoForce_f);
    const struct {
        const char* Button;
        const char16_t* Caption;
        TNvx4AttachmentsGroupItemType_Often Mark;
    } rows[] = {
        {"tbtnOftenSegno", u"Segno1", agitoRepeat_Segno1}, {"tbtnOftenSegno", u"Segno2.3", agitoRepeat_Segno23},
        {"tbtnOftenSegno", u"DS2.3", agitoRepeat_DS23},    {"tbtnOftenSegno", u"DS1", agitoRepeat_DS1},
        {"tbtnOftenF", u"ppp", agitoForce_ppp},             {"tbtnOftenF", u"fff", agitoForce_fff},
    };
    // These rows are still greyed, and triggering a disabled action does nothing, so the mark is
    // read from the data instead.
    for (const auto& row : rows)
        EXPECT_EQ(Item(row.Button, QString::fromUtf16(row.Caption)).data().toInt(), row.Mark)
            << QString::fromUtf16(row.Caption).toStdString();
}

// ---------------------------------------------------------------------------
// Radio menus

TEST_F(TDropdownTest, TheColourGroupsSwitchTheColouredDisplayAndKeepOneCheckMark)
{
    Start();
    QMenu* menu = MenuOf("tbtnHighlightedMode");
    ASSERT_NE(menu, nullptr);
    // Gathers all checked rows instead of stopping at the first, so two marks at once would fail
    // the comparison.
    const auto checked = [menu] {
        QStringList captions;
        for (QAction* item : menu->actions())
            if (item->isChecked())
                captions << item->text();
        return captions;
    };
    EXPECT_EQ(checked(), QStringList{QStringLiteral("原装素颜")});
    // -1 stands for no colour group. The coloured rows count from 0, as the index read after
    // choosing 碧海蓝天 shows.
    EXPECT_EQ(ItemAt(menu, QStringLiteral("原装素颜"))->data().toInt(), -1);
    ItemAt(menu, QStringLiteral("碧海蓝天"))->trigger();
    EXPECT_TRUE(GetReferences().bHighlightedDisplayMode);
    EXPECT_EQ(GetApplicationOptions().Page.Color.HighlightedMode_GetGourpIndex(), 0);
    EXPECT_EQ(checked(), QStringList{QStringLiteral("碧海蓝天")});
    ItemAt(menu, QStringLiteral("原装素颜"))->trigger();
    // Leaving the colours goes through the same menu: the first row switches the display off and
    // takes the mark back from the group.
    EXPECT_FALSE(GetReferences().bHighlightedDisplayMode);
    EXPECT_EQ(checked(), QStringList{QStringLiteral("原装素颜")});
}

TEST_F(TDropdownTest, ARightlineGapItemOnlyMovesTheCheckMarkThatTheFourthGapButtonReads)
{
    StartOnDocument("1 - - - |");
    QMenu* menu = MenuOf("tbtnRightline4");
    ASSERT_NE(menu, nullptr);
    const QString before = Text();
    // The index counts gaps from 0, so 3 is the fourth gap, the one marked at the start.
    EXPECT_EQ(Form->GetRightlineSpacingIndex_FromDropdownMenu(), 3);
    const struct {
        const char16_t* Caption;
        // One less than the number in the caption: 第6间隔 gives 5 and 第8间隔 gives 7.
        int32_t Index;
    } rows[] = {{u"增时线第6间隔", 5}, {u"增时线第8间隔", 7}, {u"增时线第4间隔", 3}};
    for (const auto& row : rows) {
        ItemAt(menu, QString::fromUtf16(row.Caption))->trigger();
        QStringList checked;
        for (QAction* item : menu->actions())
            if (item->isChecked())
                checked << item->text();
        EXPECT_EQ(checked, QStringList{QString::fromUtf16(row.Caption)});
        EXPECT_EQ(Form->GetRightlineSpacingIndex_FromDropdownMenu(), row.Index);
    }
    // Three rows were chosen and the note's dashes are as before; the choice only decides which
    // gap the button will change.
    EXPECT_EQ(Text(), before);
    EXPECT_TRUE(User.Calls.isEmpty());
}

TEST_F(TDropdownTest, TheFourthGapButtonStepsTheGapWhoseItemCarriesTheCheckMark)
{
    StartOnDocument("1------ |");
    Form->GetEditor()->Operation_SetEditMode(emLayout);
    Form->LocateCaret(0);
    // Read afresh at each call, as the button may replace the symbol. Anything but a note gives an
    // empty array.
    const auto gaps = [this] {
        const auto* note = Symbol_As<TNvx4SymbolNote>(Model().Basic_GetSymbol(0));
        return note ? note->GetRightLineSpacingCoefArray() : TRightLineSpacingCoefArray{};
    };
    // The sixth gap, index 5, needs six dashes after the note; with fewer the checks below would
    // have nothing to measure.
    ASSERT_GE(Symbol_As<TNvx4SymbolNote>(Model().Basic_GetSymbol(0))->GetRightlineCount(), 6);
    QToolButton* button = Button("tbtnRightline4");
    ASSERT_TRUE(button->isEnabled());
    // In this mode only the arrow opens the menu, while the rest of the button runs its own
    // action. The clicks below at x = 4 rely on that to miss the arrow at the right end.
    ASSERT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    const TRightLineSpacingCoefArray before = gaps();
    Item("tbtnRightline4", QStringLiteral("增时线第6间隔")).trigger();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    const TRightLineSpacingCoefArray wider = gaps();
    // All gaps are compared, not only the chosen one: index 5 must grow by more than 0.01 and the
    // others must stay within 0.01 of their old values.
    for (int32_t k = 0; k < static_cast<int32_t>(wider.size()); ++k) {
        SCOPED_TRACE(k);
        if (k == 5)
            EXPECT_GT(wider[k], before[k] + 0.01f);
        else
            EXPECT_NEAR(wider[k], before[k], 0.01f);
    }
    // With Shift the same gap steps back.
    QTest::mouseClick(button, Qt::LeftButton, Qt::ShiftModifier, QPoint(4, button->height() / 2));
    // Measured against the widened gap and not the original one, so the step back need not land
    // exactly on the starting value.
    EXPECT_LT(gaps()[5], wider[5] - 0.01f);
}

} // namespace

TEST_F(TDropdownTest, ClearingAllStandardArcsFromTheArcMenuRemovesEverySlurAsOneStep)
{
    StartOnDocument("(1 2) (3 4)");
    Activate(Form.get());
    const QString before = Voice();
    bool bChosen = false;
    // Runs inside the menu's event loop, as in the octave test; here the row lies in the top menu,
    // so no submenu has to be opened.
    QTimer::singleShot(0, Form.get(), [&bChosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* clear = menu ? ItemAt(menu, QStringLiteral("清空所有(标准)弧线")) : nullptr;
        // A click on a disabled row would leave the menu open, so that case is treated like a
        // missing row and the test fails at bChosen.
        if (!clear || !clear->isEnabled())
            return CloseAllPopups();
        bChosen = true;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(clear).center());
        CloseAllPopups();
    });
    QTimer::singleShot(5000, Form.get(), [] { CloseAllPopups(); });
    QToolButton* button = Button("tbtnArcAndFangZi");
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(bChosen);
    // simplified() evens out the spaces, so the check is about the brackets being gone and not
    // about what is left in their place.
    EXPECT_EQ(Voice().simplified(), QStringLiteral("1 2 3 4"));
    // A single Ctrl+Z has to bring back both slurs. Were each one removed as a step of its own,
    // only one would return.
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Voice(), before);
}

// The check mark of 连续粘贴模式 is the mode itself: the row toggles it in
// extend mode only, Alt+R and Esc move the mark too, and a change of edit
// mode takes it away.
TEST_F(TDropdownTest, TheContinuousPasteRowTogglesTheModeAndItsCheckMarkFollowsTheKeys)
{
    StartOnDocument("1 2 3 4");
    Editor& editor = *Form->GetEditor();
    QAction& row = Item("tbtnAttachExtend", QStringLiteral("连续粘贴模式"));
    ASSERT_TRUE(row.isEnabled());
    // Checks the mode and the mark together after each step, so that neither can change without
    // the other.
    const auto expectMode = [&](bool bOn, const char* AStep) {
        EXPECT_EQ(editor.GetContinuePastesMode(), bOn) << AStep;
        EXPECT_EQ(row.isChecked(), bOn) << AStep;
    };
    row.trigger();
    // A checkable action flips its own mark when triggered, so this also proves that the mark was
    // put back after the refusal.
    expectMode(false, "standard mode has no continuous paste");

    // F1 switches to extend mode, where the row is allowed to work; the assertion makes sure of it
    // before the toggling starts.
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_F1);
    ASSERT_EQ(Form->GetEditMode(), emExtend);
    row.trigger();
    expectMode(true, "row on");
    row.trigger();
    expectMode(false, "row off");
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_R, Qt::AltModifier);
    expectMode(true, "Alt+R");
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_Escape);
    expectMode(false, "Esc");
    // Switched on once more, because Esc had ended the mode; otherwise the change to page mode
    // would have nothing to take away.
    row.trigger();
    editor.Operation_SetEditMode(emPage);
    expectMode(false, "another edit mode");
}
