// The main window's menus offscreen: every row of the menu bar and of the
// context menus with its caption and key, the rows still greyed, the
// context menu of the tab and edit mode, the hidden preset keys, the check
// marks, the menus assembled from others, the recent documents across a
// restart, and the help and tools commands.

#include "MainWindowTestSupport.h"

#include "Nvx4.ABC.SectionOptions.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Basic.OperationHints.h"
#include "Nvx4.Symbol.AttachBranch.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QWheelEvent>

#include <set>
#include <string_view>

namespace {

// ---------------------------------------------------------------------------
// Walking the real menus

// One line per item: "caption [live key]", "caption | printed key",
// "----" for a separator, " >" after a submenu whose items follow indented.
// The items filled at run time (recent documents, demo songs) are left out.
void AppendMenuLines(const QMenu& AMenu, const QString& AIndent, QStringList& ALines)
{
    // A submenu is walked right after its own line with two more spaces of indent, so the order
    // and depth of the text mirror the menu tree.
    for (const QAction* item : AMenu.actions()) {
        if (item->isSeparator()) {
            ALines << AIndent + QStringLiteral("----");
            continue;
        }
        // The part after a tab is only printed beside the caption and triggers nothing, so it is
        // written apart from a live shortcut: "放大\tCtrl+=" gives "放大 | Ctrl+=". The copy is needed
        // because replace works in place.
        QString line = AIndent + QString(item->text()).replace(u'\t', QStringLiteral(" | "));
        // PortableText keeps the key names the same on every platform and in every language, so
        // the expected tables can hold them as plain text.
        if (!item->shortcut().isEmpty())
            line += QStringLiteral(" [") + item->shortcut().toString(QKeySequence::PortableText) + u']';
        if (item->menu())
            line += QStringLiteral(" >");
        ALines << line;
        // The two menus are told by object name, not caption. Their own line with " >" is already
        // written above; only the descent into their items is skipped.
        const QString name = item->objectName();
        if (item->menu() && name != QStringLiteral("mnuRecentFiles") && name != QStringLiteral("mnuDemoSongs"))
            AppendMenuLines(*item->menu(), AIndent + QStringLiteral("  "), ALines);
    }
}

// The lines are joined without a newline at the end, so an expected text has to be trimmed before
// it is compared.
QString MenuText(const QMenu& AMenu)
{
    QStringList lines;
    AppendMenuLines(AMenu, QString(), lines);
    return lines.join(u'\n');
}

// The item reached by captions from the menu bar ("文件(&F)", "打开…").
QAction* ItemByPath(TFormNvx4Main& AForm, const QStringList& APath)
{
    // Each caption is looked for only among the items of the level reached so far. The match is
    // exact, so a printed key after a tab would have to be part of the caption given.
    QList<QAction*> items = AForm.menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& caption : APath) {
        // Cleared on each level; otherwise a caption missing further down would answer its parent
        // item instead of null.
        found = nullptr;
        for (QAction* item : items)
            if (item->text() == caption)
                found = item;
        // A caption that is not found ends the search with null. Callers that trigger the result
        // at once rely on the path being right.
        if (!found)
            return nullptr;
        // An item without a submenu leaves an empty list, so a path that goes on below it ends in
        // null.
        items = found->menu() ? found->menu()->actions() : QList<QAction*>();
    }
    return found;
}

// The search takes the object name and covers all descendants of the window, so submenus are found
// as well as top-level ones. Null when no menu has the name.
QMenu* MenuByName(TFormNvx4Main& AForm, const char* AName)
{
    return AForm.findChild<QMenu*>(QString::fromLatin1(AName));
}

// A right click in AView as the window system delivers it (press, release,
// then the context-menu request unless the release opened a menu); answers the name of the menu that popped
// up and closes it, or runs AChoose on it first.
QString RightClick(QAbstractScrollArea* AView, const std::function<void(QMenu&)>& AChoose = {})
{
    // A scroll area gets its mouse and context-menu events through its viewport, so the events go
    // there and not to the view itself.
    QWidget* viewport = AView->viewport();
    const QPoint at(30, 30);
    QTest::mousePress(viewport, Qt::RightButton, {}, at);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
    // The score view opens its menu on the release itself.
    if (!QApplication::activePopupWidget()) {
        // The event carries the point in viewport and in global coordinates. sendEvent returns
        // after the handler has run, so a menu opened without blocking is already up when the
        // popup is looked for below.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &request);
    }
    // The cast gives null when nothing popped up or when the popup is no menu; the caller then
    // sees an empty name.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return QString();
    // Runs while the menu is still open. Triggering an action from code does not close its menu,
    // which is why the close below is needed in both cases.
    if (AChoose)
        AChoose(*menu);
    // The name is read after the close, so the menu must outlive its closing. A menu left open
    // would also be taken for the answer to the next right click.
    menu->close();
    return menu->objectName();
}

// The line of the options section that the group writes.
template <typename TFill>
QString OptionLine(TFill AFill)
{
    TrecNvx4ABCParseInfo_OptionItem item;
    AFill(item);
    return item.ToABCText();
}

// The expected side of the spacing checks: the two option lines a preset stands for, joined by a
// bar. Both sides go through ToABCText, so numbers are compared as the document writes them.
QString HorzSpacingLines(TNvx4HorzSpacingFavorites AFavorite)
{
    TrecNvx4ABCParseInfo_OptionItem aw, gap;
    aw.Initialize_HorzSpacing_AW();
    gap.Initialize_HorzSpacing_Gap();
    // Filled after both Initialize calls, so nothing these set can replace the values of the
    // preset.
    HorzSpacingFavorites_GetParams(AFavorite, aw.Param_HorzSpacing_AW, gap.Param_HorzSpacing_Gap);
    return aw.ToABCText() + u'|' + gap.ToABCText();
}

// The horizontal spacing the compiled document uses, as the two lines.
QString CurrentHorzSpacingLines()
{
    // Built in the same shape as HorzSpacingLines so that the two strings can be compared
    // directly. The values come from the options of the compiled document, not from its text, so a
    // preset that was written but not compiled would show up as a difference.
    TrecNvx4ABCParseInfo_OptionItem aw, gap;
    aw.Initialize_HorzSpacing_AW();
    gap.Initialize_HorzSpacing_Gap();
    aw.Param_HorzSpacing_AW = GetDocOptions().Param_HorzSpacing_AW;
    gap.Param_HorzSpacing_Gap = GetDocOptions().Param_HorzSpacing_Gap;
    return aw.ToABCText() + u'|' + gap.ToABCText();
}

// ---------------------------------------------------------------------------
// Every row with its caption and key

// The items that begin every score menu: the clipboard items and 删除 are
// not in the layout menu.
enum class ScoreMenuHead { None, Standard, Other, Layout };

// Gives the rows shared by the score menus in the format of MenuText. The text ends with a
// newline, so the menu's own lines can be appended directly.
QString ScoreMenuHeadLines(ScoreMenuHead AHead)
{
    if (AHead == ScoreMenuHead::None)
        return {};
    // The keys follow a bar because the score menus only print them. The third row names the mode
    // to go to, so it differs between the standard menu and the others.
    QString lines = QStringLiteral("切换辅助信息 | F9\n切换两端对齐 | F10\n") +
                    (AHead == ScoreMenuHead::Standard ? QStringLiteral("切换到扩展模式") : QStringLiteral("切换到标准模式")) +
                    QStringLiteral(" | F1\n----\n放大 | Ctrl+=\n缩小 | Ctrl+-\n----\n撤消 | Ctrl+Z\n");
    // Without these four rows the layout menu goes from 撤消 straight to the separator that opens
    // its own lines.
    if (AHead != ScoreMenuHead::Layout)
        lines += QStringLiteral("复制 | Ctrl+C\n剪切 | Ctrl+X\n粘贴 | Ctrl+V\n删除 | Del\n");
    return lines;
}

// One menu and the text MenuText must give for it, split into the shared head and the rows of its
// own.
struct TMenuText {
    // The object name of the menu, not its caption.
    const char* Menu;
    ScoreMenuHead Head;
    // UTF-8 text; the line breaks at both ends come from the raw string and are trimmed before the
    // comparison.
    const char* Lines;
};

// The whole text of each menu is compared, so a row added, moved, renamed or given another key in
// the program needs the same change here. Two spaces of indent stand for one submenu level, square
// brackets for a live shortcut and a bar for a key that is only printed.
const TMenuText ExpectedMenus[] = {
    {"mnuFile", ScoreMenuHead::None, R"(
新建… [Ctrl+N]
打开… [Ctrl+O]
保存 [Ctrl+S]
另存为… [Ctrl+Shift+S]
----
最近打开的文件 >
打开剪贴板当中的文件
查看自动保存的文件…
----
模板 >
  从模板新建…
  应用模板…
  清空全部内容
  存为模板…
导出 >
  图像文件… [Ctrl+Shift+F1]
  PDF文件… [Ctrl+Shift+F2]
  Word文档… [Ctrl+Shift+F3]
  批量导出…
  复制到剪贴板 [Ctrl+Shift+F5]
  mp3/mp4
  Midi文件…
导入 >
  Midi文件…
  在线图片识别…
----
打印…
统计…
----
退出
)"},
    {"mnuEdit", ScoreMenuHead::None, R"(
撤消 [Ctrl+Z]
恢复 [Ctrl+Shift+Z]
----
复制 [Ctrl+C]
剪切 [Ctrl+X]
粘贴 [Ctrl+V]
删除
----
设置页面…
设置标题… [F11]
设置文本字体… [Ctrl+F5]
设置音符字体… [Ctrl+F6]
设置水平定位… [Ctrl+F7]
设置垂直定位… [Ctrl+F8]
----
设置弧线…
设置和弦…
设置伴奏…
设置锣鼓经…
设置歌词…
设置撑满算法…
设置特殊拍子…
)"},
    {"mnuView", ScoreMenuHead::None, R"(
编辑模式 >
  标准 [Ctrl+F1]
  扩展 [Ctrl+F2]
  页面 [Ctrl+F3]
  排版 [Ctrl+F4]
显示比例 >
  25%
  50%
  75%
  100%
  150%
  200%
  500%
辅助信息 >
  切换缺省/全无 [F9]
  全部
  ----
  网格
  小节序号
  行号
  页号
  段落标记
  特殊附属符号底色
  页面符号底色
  段首歌词
  前进宽度锁定标记
  附属符号关联指示线
  排版边界指示线
  规则检查错误标记
  隐藏符号
多彩模式 >
  原装素颜
  碧海蓝天
  绿水青山
  粉色佳人
  浓妆艳抹
----
操作面板
开始工作窗口
浮动工具窗口 [F12]
锣鼓经收藏夹 [Ctrl+G]
符号收藏夹 [Alt+G]
----
隐藏工具栏
恢复工具栏
转换成单页
调窄成16：9
隐藏工具栏并且16:9
)"},
    {"mnuTools", ScoreMenuHead::None, R"(
选项… [Alt+F12]
窗口总在最前
设定文件关联
----
健康体检 [Shift+F12]
检查播放无声问题…
检查录音录屏问题…
虚拟键盘 [Alt+J]
测调测速… [Ctrl+F12]
记谱变换 >
  移调…
  调整时值…
  改写升降记号…
  线译简辅助…
  简易换拍：2/4-->4/4
  简易换拍：4/4-->2/4
调整字体大小… [Ctrl+F]
局部修改音符…
批量修改符号…
提取分谱…
手风琴谱…
陶笛谱…
添加划拍符号…
添加唱名…
歌声合成辅助…
----
Windows字符映射程序…
Windows造字程序…
Redraw
)"},
    {"mnuHelp", ScoreMenuHead::None, R"(
视频介绍
快速入门 [Alt+F1]
操作指南 [Shift+F1]
图文教程 >
  教学视频1
  教学视频2
  ----
  图文教程-快速入门
  图文教程-怎样打歌谱
  图文教程-怎样打合唱谱
  图文教程-怎样打器乐谱
  图文教程-怎样打戏曲谱
  图文教程-怎样排版
  图文教程-怎样谱字混排
  图文教程-怎样使用临时声部
  图文教程-附录1：重要界面元素概览
  图文教程-附录2：常见乐谱元素概览
示范曲谱 >
导出范例
新版变化
联系官方
)"},
    {"PopupMenu_StandardMode", ScoreMenuHead::Standard, R"(
----
切换到排版模式 | Ctrl+F4
设置标题… | F11
添加歌词… | F8
播放 | Ctrl+F9
自定义反复 >
  清空
  从选区添加
  详细设置…
添加播放记号… | Ctrl+Shift+T
单声部重排…
----
插入 >
  音符…
  小节线… | Ctrl+I
  拍号… | Ctrl+M
  伴奏记号…
  标准文字… | F5
  段落标记…
  休止小节… | Alt+R
添加 >
  特殊文字… | Alt+F5
  特殊文字(简易)… | Ctrl+T
  带框文字…
  和弦名称… | Ctrl+W
  圆圈音符…
  扩展符号… | Alt+F7
  扩展符号(简易)… | Ctrl+Q
  连谱号(大括号)… | Ctrl+E
  通用线条… | Ctrl+L
  转调标记… | Ctrl+K
  速度表情… | Ctrl+J
  小节序号-批量… | Ctrl+B
  小节序号-单独 | Ctrl+Shift+B
转换成长休止… | Ctrl+R
删除行末回车 | Ctrl+Y
编辑段落属性… | Alt+Enter
弹出多声部菜单 | F7
----
全选 | Ctrl+A
清理 >
  清空全部内容
  清除所有超出页面的符号
  移入所有超出页面的符号
  清除全部歌词
  清除全部Attachments符号
  清除全部页面符号
  合并歌词段落 | Ctrl+Shift+F8
  修正偏离太远的Attachments符号
)"},
    {"PopupMenu_ExtendMode", ScoreMenuHead::Other, R"(
----
高亮的音符 >
  切换隐藏 | Ctrl+H
  改成其他符号 >
    扩展符号作为锣鼓经… | Ctrl+Shift+G
    隐藏并添加扩展符号… | Ctrl+M
    隐藏并添加特殊文字… | Ctrl+Shift+M
    隐藏并转为临时声部 | Ctrl+Y
  多符号操作 >
    复制 | Ctrl+Shift+C
    剪切 | Ctrl+Shift+X
    粘贴 | Ctrl+Shift+V
    移动 >
      向左 | Ctrl+Shift+Left
      向右 | Ctrl+Shift+Right
      向上 | Ctrl+Shift+Up
      向下 | Ctrl+Shift+Down
    删除 | Ctrl+Shift+Del
  ----
  添加转调标记… | Ctrl+K
  添加速度表情… | Ctrl+J
  添加播放记号… | Ctrl+Shift+T
  ----
  添加：
  -->歌词段落… | F8
  -->特殊弧线…
  -->特殊房子…
  -->特殊文字… | F5
  -->渐强渐弱…
  -->特殊记号…
  -->扩展符号… | F7
  -->临时声部…
  -->特殊文字(简易)… | Ctrl+T
  -->带框文字… | Ctrl+F
  -->和弦名称… | Ctrl+W
  -->圆圈音符… | Ctrl+D
  -->扩展符号(简易)… | Ctrl+Q
  -->连谱号… | Ctrl+E
  -->通用线条… | Ctrl+L
  -->琶音记号 | Ctrl+P
  -->波浪线 | Ctrl+B
  -->竖线或圆点 | Ctrl+I
  -->古筝符号 | Ctrl+Alt+H
高亮的歌词 >
  编辑单个歌词… | Shift+F8
  编辑歌词段落… | F8
  歌词左移 | Ctrl+Left
  歌词右移 | Ctrl+Right
  从此处分解歌词段落 | Alt+Right
  垂直移动位置(在本行内) >
    向上-粗调 | Ctrl+Up
    向下-粗调 | Ctrl+Down
    向上-细调 | Ctrl+Shift+Up
    向下-细调 | Ctrl+Shift+Down
    整行向上-粗调 | Alt+Up
    整行向下-粗调 | Alt+Down
    整行向上-细调 | Shift+Alt+Up
    整行向下-细调 | Shift+Alt+Down
    此段旋律略有不同 | Ctrl+Y
  合并到左侧歌词(一音多字) | Shift+Left
  添加花括号-右 | Ctrl+E
  添加花括号-左 | Ctrl+Shift+E
  添加标点 >
    全角逗号 | 1
    全角句号 | 2
    全角惊叹号 | 3
    全角分号 | 4
    半角逗号 | 5
    半角句号 | 6
    半角惊叹号 | 7
    半角分号 | 8
    删除标点 | 0
  添加前缀 | Q
高亮的连谱号 >
  修正位置和长度 | A
  添加贯通小节线 | B
  添加行末贯通线
  添加反复圆点 | C
  删除贯通小节线和反复圆点 | D
  添加出头线-1个声部 | E
  添加出头线-2个声部 | F
  取消出头线 | G
  添加分组连谱号… | H
  删除分组连谱号 | J
  添加竖线 | I
高亮的临时声部 >
  检测纠错 | Ctrl+D
  复制内容 | Ctrl+Q
  转换为第二段临时旋律 | Ctrl+Y
  增大宽度 | Ctrl+Right
  减小宽度 | Ctrl+Left
  升高8度
  降低8度
  升高3度
  降低3度
高亮的声部名称 >
  从列表菜单当中选择声部名称
  切换声部名称-向上 | PgUp
  切换声部名称-向下 | PgDn
----
一键反加弧线 | Ctrl+Shift+F4
)"},
    {"PopupMenu_PageMode", ScoreMenuHead::Other, R"(
----
添加 >
  文本框 | F5
  特殊标题 | F6
高亮的符号 >
  对齐页面左侧
  页面居中
  对齐页面右侧
)"},
    {"PopupMenu_LayoutMode", ScoreMenuHead::Layout, R"(
----
全选 | Ctrl+A
增时线间隔 >
  第1间隔 >
    增大
    减小
  第2间隔 >
    增大
    减小
  第3间隔 >
    增大
    减小
  第4间隔 >
    增大
    减小
符号间距 >
  增加当前符号间距(格点) | Space
  减小当前符号间距(格点) | Shift+Space
  锁定选区符号间距
  解锁选区符号间距 | Alt+F3
  锁定选区行符号间距
  解锁选区行符号间距 | Shift+F3
  解锁选区行符号间距并取消缩进 | F3
解锁重叠的小节线
小节宽度 >
  增加当前小节宽度(格点) | F5
  减小当前小节宽度(格点) | Shift+F5
  增加选区小节宽度
  减小选区小节宽度
行宽度 >
  增加当前行宽度 | F6
  减小当前行宽度 | Shift+F6
当前行两端对齐 >
  调整行末符号令行两端对齐 | Shift+F4
  调整所有符号令行两端对齐
  调整选区小节令行两端对齐 | Alt+F4
选区行两端对齐 >
  调整所有符号令选区行两端对齐 | F4
当前行小节数量 >
  移入小节 | F2
  移出小节 | Shift+F2
选区行对齐小节线 | F8
段落两端对齐属性 >
  切换当前段落两端对齐
  切换选区段落两端对齐 | Shift+F10
  选区段落两端对齐
  选区段落取消两端对齐
  所有段落两端对齐
  所有段落取消两端对齐
段落缩进 >
  增加选区段落缩进 | Ctrl+M
  减小选区段落缩进 | Ctrl+Shift+M
  解除选区段落缩进 | Ctrl+Alt+M
  设定选区段落缩进… | Alt+M
编辑当前段落属性… | Alt+Enter
选区内各段压缩为单行 | Alt+F2
弹出多声部菜单 | F7
强力还原(整个文档)
)"},
    {"PopupMenu_ABCText", ScoreMenuHead::None, R"(
语法高亮 [F1]
查看乐谱
格式化代码
----
复制 [Ctrl+Ins]
粘贴 [Shift+Ins]
)"},
};

TEST_F(TMainWindowTest, EveryMenuRowIsThereWithItsCaptionAndKey)
{
    Start();
    QStringList bar;
    for (QAction* menu : Form->menuBar()->actions())
        bar << menu->text();
    // The ampersand marks the access key of each menu, so a changed access key fails here too.
    EXPECT_EQ(bar, (QStringList{"文件(&F)", "编辑(&E)", "查看(&V)", "工具(&T)", "帮助(&H)"}));
    for (const TMenuText& expected : ExpectedMenus) {
        SCOPED_TRACE(expected.Menu);
        QMenu* menu = MenuByName(*Form, expected.Menu);
        // Stops the test, as MenuText takes a reference and could not work on a missing menu.
        ASSERT_NE(menu, nullptr);
        // One comparison covers captions, keys, separators, nesting and order. The head already
        // ends in a newline, so trimming the other part does not glue two rows together.
        EXPECT_EQ(MenuText(*menu), ScoreMenuHeadLines(expected.Head) + QString::fromUtf8(expected.Lines).trimmed());
    }
}

// These actions are reachable by key or by other code but not by a menu, so the menu texts above
// cannot cover them. Each is looked up by name and then searched for in the menus.
TEST_F(TMainWindowTest, HiddenItemsCarryTheirKeysOutsideEveryMenu)
{
    Start();
    struct TRow {
        const char* Name;
        const char16_t* Caption;
        const char* Key;
        bool bEnabled;
    };
    // The keys run on across both groups: Ctrl+Alt+1 to 7 for the horizontal presets, then 8, 9
    // and 0 for the vertical ones.
    const TRow rows[] = {
        {"mnuHorzSpacingFavorite_VeryNarrow", u"间距-很紧", "Ctrl+Alt+1", true},
        {"mnuHorzSpacingFavorite_Narrow", u"间距-稍紧", "Ctrl+Alt+2", true},
        {"mnuHorzSpacingFavorite_Normal", u"间距-标准", "Ctrl+Alt+3", true},
        {"mnuHorzSpacingFavorite_Widely", u"间距-稍松", "Ctrl+Alt+4", true},
        {"mnuHorzSpacingFavorite_VeryWidely", u"间距-很松", "Ctrl+Alt+5", true},
        {"mnuHorzSpacingFavorite_Linear", u"间距-线性", "Ctrl+Alt+6", true},
        {"mnuHorzSpacingFavorite_SameGap", u"间距-等距", "Ctrl+Alt+7", true},
        {"mnuVertSpacingFavorite_Narrow", u"行距-紧凑", "Ctrl+Alt+8", true},
        {"mnuVertSpacingFavorite_Normal", u"行距-标准", "Ctrl+Alt+9", true},
        {"mnuVertSpacingFavorite_Widely", u"行距-宽松", "Ctrl+Alt+0", true},
        {"mnuSpeedEntry", u"演奏出谱…", "", true},
        {"mnuOsk", u"Windows屏幕键盘…", "", true},
    };
    // findChildren goes through all levels, so the submenus are in the list and an item hidden in
    // one of them is found as well.
    const QList<QMenu*> menus = Form->findChildren<QMenu*>();
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        QAction* item = Form->GetAction(QString::fromLatin1(row.Name));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QString::fromUtf16(row.Caption));
        EXPECT_EQ(item->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(row.Key));
        EXPECT_EQ(item->isEnabled(), row.bEnabled);
        // Visible (so its key works) and in no menu.
        EXPECT_TRUE(item->isVisible());
        for (const QMenu* menu : menus)
            EXPECT_FALSE(menu->actions().contains(item)) << menu->objectName().toStdString();
    }
}

// The items whose operation is not built yet. An issue that builds an
// operation enables its items and takes them off this list; nothing is
// ever added to it.
const char StillDisabledMenuItems[] = R"(
    mnuContact
    mnuEnlargePageHeight mnuExportMp3Mp4
    mnuMultiExports mnuOnlineOCR
    mnuPopExtend_AddArcToFitLyric mnuPopExtend_AddHorzWaveline
    mnuPopExtend_AddTempoChange
    mnuPopExtend_AddVertLine
    mnuPopExtend_BraceAddRepeatDots
    mnuPopExtend_BraceAddVertLine mnuPopExtend_BraceExtraLine0
    mnuPopExtend_BraceExtraLine1 mnuPopExtend_BraceExtraLine2 mnuPopExtend_BraceRemoveSolidLines
    mnuPopExtend_LyricDownCoarse
    mnuPopExtend_LyricDownFine
    mnuPopExtend_LyricUpCoarse mnuPopExtend_LyricUpFine
    mnuPopExtend_MoveLyricsLeft mnuPopExtend_MoveLyricsRight mnuPopExtend_PartNameFromList
    mnuPopExtend_ToggleHideLevel
    mnuPopPage_AddTitleBlock mnuPopPage_Paste mnuPopStandard_AddTempoChange
    mnuTutorialVideo1
    mnuTutorialVideo2 mnuVideo
)";

// The two sets must be equal, so the test fails both when an item is greyed without being listed
// and when a listed item has become enabled. A failure therefore asks for a change to the list or
// to the item.
TEST_F(TMainWindowTest, OnlyTheItemsOfUnbuiltOperationsAreGreyed)
{
    Start();
    std::set<QString> greyed;
    // All actions of the window are searched, including those in no menu. The name prefix leaves
    // out actions that are not menu commands.
    for (const QAction* item : Form->findChildren<QAction*>())
        if (item->objectName().startsWith(QStringLiteral("mnu")) && !item->isEnabled())
            greyed.insert(item->objectName());
    std::set<QString> expected;
    // Splitting at runs of white space makes the line breaks and indents of the list meaningless;
    // SkipEmptyParts drops the empty pieces at its two ends.
    for (const QString& name : QString::fromLatin1(StillDisabledMenuItems).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        expected.insert(name);
    EXPECT_EQ(greyed, expected);
}

// ---------------------------------------------------------------------------
// Context menus and keys

TEST_F(TMainWindowTest, TheRightClickOffersTheMenuOfTheTabAndOfTheEditMode)
{
    StartOnDocument("1 2 3 4 |");
    Activate(Form.get());
    auto* score = Form->GetScorePanel();
    QPlainTextEdit* text = Form->GetABCSynRichEdit()->GetView();
    EXPECT_EQ(RightClick(score), QStringLiteral("PopupMenu_StandardMode"));

    // Tab 1 holds the text view and tab 0 the score.
    Form->GetPageControlWorkArea()->setCurrentIndex(1);
    QStringList items;
    // The captions are collected while the menu is open. They compare without any key text because
    // this menu has live shortcuts, not keys printed after a tab.
    EXPECT_EQ(RightClick(text, [&items](QMenu& AMenu) {
                  for (const QAction* item : AMenu.actions())
                      if (!item->isSeparator())
                          items << item->text();
              }),
              QStringLiteral("PopupMenu_ABCText"));
    EXPECT_EQ(items, (QStringList{"语法高亮", "查看乐谱", "格式化代码", "复制", "粘贴"}));

    Form->GetPageControlWorkArea()->setCurrentIndex(0);
    EXPECT_EQ(RightClick(score), QStringLiteral("PopupMenu_StandardMode"));
    // F1 in the score view changes the mode, and with it the next menu.
    QTest::keyClick(score, Qt::Key_F1);
    // Stops here if the key did not change the mode, since the menu checks below would then fail
    // for a reason that has nothing to do with the menus.
    ASSERT_EQ(Form->GetEditMode(), emExtend);
    EXPECT_EQ(RightClick(score), QStringLiteral("PopupMenu_ExtendMode"));
    QTest::keyClick(score, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(RightClick(score), QStringLiteral("PopupMenu_LayoutMode"));
    Form->Operation_SetEditMode(emPage);
    EXPECT_EQ(RightClick(score), QStringLiteral("PopupMenu_PageMode"));
}

// Each preset is chosen by its key and then checked in the compiled options and, for the
// horizontal ones, in the text. At the end the undo steps are counted by going back to the
// starting text.
TEST_F(TMainWindowTest, TheHiddenPresetKeysWriteTheSpacingIntoTheDocument)
{
    StartOnDocument("1 2 3 4 | 5 6 7 1 |");
    Activate(Form.get());
    QWidget* view = Form->GetScorePanel();
    const QString original = Doc().GetLinesText();
    // With no options section at the start, the single one counted later must come from the first
    // preset key.
    ASSERT_FALSE(original.contains(QStringLiteral(".Options")));

    QTest::keyClick(view, Qt::Key_5, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(CurrentHorzSpacingLines(), HorzSpacingLines(hsfVeryWidely));
    // Both groups went into one new section, in one undo step.
    EXPECT_EQ(Doc().GetLinesText().count(QStringLiteral(".Options")), 1);
    QTest::keyClick(view, Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(CurrentHorzSpacingLines(), HorzSpacingLines(hsfNormal));
    // The second preset must replace the line of the first one; a line added beside it would make
    // the count 2.
    EXPECT_EQ(Doc().GetLinesText().count(QStringLiteral("HorzSpacing_AW")), 1);

    QTest::keyClick(view, Qt::Key_8, Qt::ControlModifier | Qt::AltModifier);
    // One coefficient stands for the whole vertical preset here, so a difference in another field
    // would not be noticed.
    const TrecNvx4DocOptionsParam_VertSpacing compact = VertSpacingFavorites_GetParams(vsfNarrow);
    EXPECT_FLOAT_EQ(GetDocOptions().Param_VertSpacing.GapCoef_Lyric_Score, compact.GapCoef_Lyric_Score);
    QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FLOAT_EQ(GetDocOptions().Param_VertSpacing.GapCoef_Lyric_Score,
                    VertSpacingFavorites_GetParams(vsfWidely).GapCoef_Lyric_Score);

    // Four preset keys were pressed (5, 3, 8 and 0), so four undos must lead back exactly. A
    // preset that took two steps would leave part of the spacing in the text.
    for (int step = 0; step < 4; ++step)
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), original);
    // Any other sender of the preset command does nothing.
    QAction stranger;
    // The slot is called directly because this action is connected to nothing; the slot has to
    // tell the preset from the sender it is given.
    Form->mnuHorzSpacingFavoriteClick(stranger);
    EXPECT_EQ(Doc().GetLinesText(), original);
}

// Records the keys (modifier keys aside) a widget receives.
class TKeyPressCounter : public QObject {
public:
    // The key codes in the order they arrived, without their modifiers.
    QList<int> Keys;

protected:
    // Answers false in every case, so the watched widget still handles the event and the recording
    // does not change the outcome.
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        // A simulated click with modifiers also presses the modifier keys themselves, which would
        // otherwise be recorded next to the real key.
        if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt)
            Keys << key;
        return false;
    }
};

// A key taken by an enabled shortcut does not arrive at the view as a key press, so the event
// filter tells the two cases apart: a live item's key leaves no trace, a greyed item's key does.
TEST_F(TMainWindowTest, AGreyedItemsKeyGoesOnToTheScoreViewAndDeleteDoesNothingInLayoutMode)
{
    StartOnDocument("1 2 3 4 |");
    Activate(Form.get());
    QWidget* view = Form->GetScorePanel();
    TKeyPressCounter counter;
    view->installEventFilter(&counter);
    // Ctrl+Z runs 编辑 > 撤消; the key of a greyed main-menu item reaches the
    // view. Every main-menu key is built now, so one item is greyed here.
    QAction* greyed = nullptr;
    // Takes the first main-menu action that has a key. Actions on the Z key are passed over
    // because Ctrl+Z plays the part of the live key below, and the context-menu actions because
    // their keys belong elsewhere.
    for (QAction* action : Form->findChildren<QAction*>())
        if (!action->shortcut().isEmpty() && action->objectName().startsWith(u"mnu") &&
            !action->objectName().startsWith(u"mnuPop") && action->shortcut()[0].key() != Qt::Key_Z) {
            greyed = action;
            break;
        }
    ASSERT_NE(greyed, nullptr);
    greyed->setEnabled(false);
    // Only the first combination of the shortcut is used, which is the whole of a one-step key.
    const QKeyCombination key = greyed->shortcut()[0];
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(view, key.key(), key.keyboardModifiers());
    view->removeEventFilter(&counter);
    // Exactly one key must have arrived. Ctrl+Z in the list would mean that undo did not run as a
    // shortcut.
    EXPECT_EQ(counter.Keys, QList<int>{key.key()}) << greyed->objectName().toStdString();
    greyed->setEnabled(true);

    // Read after the keys above, so anything they did to the document does not count in the
    // comparison at the end.
    const QString text = Doc().GetLinesText();
    Form->Operation_SetEditMode(emLayout);
    // Layout mode is tried by both ways to delete, the main-menu item and the key in the view.
    ItemByPath(*Form, {"编辑(&E)", "删除"})->trigger();
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(Doc().GetLinesText(), text);
}

// The custom play order of the caret's song from the standard mode's
// menu: the measures selected by keys added, then the order cleared.
TEST_F(TMainWindowTest, TheCustomOrderRowsAddTheSelectedMeasuresAndClearTheOrder)
{
    // Song 1 is "|: 1 | 2 :| 3 | 4 | 5 |", basic 5..15.
    StartOnDocument("1 | 2 | $(False,0,1,False,False,True)\r|: 1 | 2 :| 3 | 4 | 5 |");
    Activate(Form.get());
    QWidget* view = Form->GetScorePanel();
    // Reads the order of song 1 from the compiled model, so it shows what the program would use
    // and not just what the text says. No order gives the empty string.
    const auto order = [this] {
        TrecNvx5RepeatRangeArray value;
        int32_t mark = -1;
        Model().Song_GetComplexOrder(1, value, mark);
        return value.IsInvalid() ? QString() : value.ToABCText();
    };
    // Opens the context menu by a real right click and triggers the named row of the submenu. A
    // caption that matches nothing triggers nothing and still answers the menu's name, so the
    // effect has to be checked separately.
    const auto choose = [this](const char* ACaption) {
        return RightClick(Form->GetScorePanel(), [ACaption](QMenu& AMenu) {
            for (QAction* item : AMenu.actions())
                if (item->text() == QStringLiteral("自定义反复"))
                    for (QAction* row : item->menu()->actions())
                        if (row->text() == QString::fromUtf8(ACaption))
                            row->trigger();
        });
    };
    // The caret starts right of symbol 9, the repeat end ":|". Four steps with Shift then take in
    // symbols 10 to 13, "3 | 4 |", which are measures 3 and 4 of the song and so give "PO=3-4".
    TrecNvx4Selection caret;
    caret.InitializeToEmpty(9, true);
    Form->GetEditor()->SetSelection(caret);
    for (int k = 0; k < 4; ++k)
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    // If the selection were off, the measure numbers below would be wrong for a reason outside the
    // command.
    ASSERT_EQ(Model().Selection_GetBasicRange(), TQkRange::Create2(10, 13));

    EXPECT_EQ(choose("从选区添加"), QStringLiteral("PopupMenu_StandardMode"));
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("{cpo:PO=3-4}")));
    EXPECT_EQ(order(), QStringLiteral("{cpo:PO=3-4}"));

    choose("清空");
    EXPECT_FALSE(Doc().GetLinesText().contains(QStringLiteral("{cpo:")));
    EXPECT_EQ(order(), QString());
    // Clearing must be a single undo step, so one Ctrl+Z brings the order back.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(order(), QStringLiteral("{cpo:PO=3-4}"));
}

TEST_F(TMainWindowTest, TheInsertMenusNoteRowInsertsTheNoteOfItsDialogAtTheCaret)
{
    StartOnDocument("1 2 3 4");
    Activate(Form.get());
    TrecNvx4Selection caret;
    // The caret stands right of symbol 1, the "2", so the new note belongs between "2" and "3".
    caret.InitializeToEmpty(1, true);
    Form->GetEditor()->SetSelection(caret);
    // The scripted answer of the dialog; it must be set before the row is triggered because the
    // command asks for it at once.
    User.EditNoteAnswer = QStringLiteral("5");
    QAction* row = Form->findChild<QAction*>(QStringLiteral("mnuPopStandard_InsertNote"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->isEnabled());
    row->trigger();
    // The full list is compared, so a second dialog or a message would also fail.
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Dialog EditNote")});
    // The note goes directly in front of the "3" without a blank of its own, hence "53". Only the
    // end is compared, as the text may begin with other lines.
    EXPECT_TRUE(Doc().GetLinesText().endsWith(QStringLiteral("1 2 53 4"))) << Doc().GetLinesText().toStdString();
}

TEST_F(TMainWindowTest, TheZoomDurationRowHalvesTheCaretNoteThroughItsDialog)
{
    StartOnDocument("1 2 3 4");
    Activate(Form.get());
    TrecNvx4Selection caret;
    // Here the caret stands left of symbol 1, so the note it refers to is the "2" to its right.
    caret.InitializeToEmpty(1, false);
    Form->GetEditor()->SetSelection(caret);
    User.ZoomDecreaseAnswer = true;
    QAction* row = Form->findChild<QAction*>(QStringLiteral("mnuZoomDuration"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->isEnabled());
    row->trigger();
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Dialog ZoomDuration")});
    // The underscore after the "2" is the halved duration; the other notes must stay as they are.
    EXPECT_TRUE(Doc().GetLinesText().endsWith(QStringLiteral("1 2_ 3 4"))) << Doc().GetLinesText().toStdString();
    // One undo must be enough to take the change back.
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Doc().GetLinesText().endsWith(QStringLiteral("1 2 3 4"))) << Doc().GetLinesText().toStdString();
}

TEST_F(TMainWindowTest, TheExtendMenuAddsAHairpinThroughItsDialogOnTheHighlightedNote)
{
    StartOnDocument("1 2 3 4");
    Activate(Form.get());
    QWidget* view = Form->GetScorePanel();
    QTest::keyClick(view, Qt::Key_F1);
    ASSERT_EQ(Form->GetEditMode(), emExtend);
    // Symbols count from 0, so this highlights the "3". The new hairpin has to be attached to it.
    Form->GetEditor()->SetHighlight(TrecNvx4Highlight::CreateBasic(2));
    // The row lies in a submenu of the extend-mode menu.
    QAction* hairpin = nullptr;
    // A std::function because the lambda calls itself for each submenu. It stores the item in
    // hairpin by reference, and a submenu is entered only when its own caption is not the one
    // wanted.
    const std::function<void(QMenu&)> find = [&](QMenu& AMenu) {
        for (QAction* item : AMenu.actions()) {
            if (item->text() == QStringLiteral("-->渐强渐弱…"))
                hairpin = item;
            else if (item->menu())
                find(*item->menu());
        }
    };
    // The item is searched and triggered while the menu is open, so the command runs in the same
    // state as for a user's choice.
    EXPECT_EQ(RightClick(Form->GetScorePanel(), [&](QMenu& AMenu) {
                  find(AMenu);
                  if (hairpin)
                      hairpin->trigger();
              }),
              QStringLiteral("PopupMenu_ExtendMode"));
    // Checked after the right click because the search runs inside it; a missing row would
    // otherwise pass as a command that did nothing.
    ASSERT_NE(hairpin, nullptr);
    EXPECT_TRUE(User.Calls.contains(QStringLiteral("Dialog EditAttachDynamic"))) << User.Calls.join(u'\n').toStdString();
    // The document had no attachments, so the new one must have index 0.
    ASSERT_TRUE(Model().Attach_IsAttachDynamic(0));
    EXPECT_EQ(Model().Attach_GetBasicIndex(0), 2);
    // The highlight has moved from the note to the new hairpin.
    EXPECT_EQ(Form->GetEditor()->GetHighlight().AttachIndex, 0);
}

// The scale items stand for fixed levels. After a zoom to a value between them, none may keep its
// tick.
TEST_F(TMainWindowTest, AWheelZoomBetweenTheLevelsTicksNoScaleItem)
{
    Start();
    Form->Operation_SetViewScaleLevel(vslPercent100);
    // The tick must be there first; without it the check at the end would pass even if nothing
    // ever cleared a tick.
    ASSERT_TRUE(Form->GetAction(QStringLiteral("mnuViewScale100"))->isChecked());
    QWidget* viewport = Form->GetScorePanel()->viewport();
    const QPointF at(50, 50);
    // An angle delta of 120 is one notch of a common mouse wheel, and Ctrl makes it a zoom instead
    // of a scroll.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
    const float scale = Form->GetScorePanel()->GetViewScale();
    // Guards the loop below: with the scale still at 1.0 the item for 100% would rightly stay
    // ticked.
    ASSERT_NE(scale, 1.0f);
    for (QAction* item : MenuByName(*Form, "mnuViewScale")->actions())
        EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
}

// ---------------------------------------------------------------------------
// Check marks and window services

TEST_F(TMainWindowTest, StayOnTopTogglesWithItsCheckMark)
{
    Start();
    QAction* item = ItemByPath(*Form, {"工具(&T)", "窗口总在最前"});
    ASSERT_NE(item, nullptr);
    // The window starts without the flag, so the first trigger sets it and the second clears it
    // again.
    for (bool bOnTop : {true, false}) {
        item->trigger();
        EXPECT_EQ(item->isChecked(), bOnTop);
        EXPECT_EQ(bool(Form->windowFlags() & Qt::WindowStaysOnTopHint), bOnTop);
        // Qt hides a window when its flags are changed, so this fails if the command does not show
        // the window again.
        EXPECT_TRUE(Form->isVisible());
    }
}

TEST_F(TMainWindowTest, TheCopiedMenusFollowTheirSources)
{
    // Set before Start so that the window looks for the demo songs in the test's folder.
    SetProgramFolder(Dir.path());
    const QStringList& songs = DemoSongs_GetList();
    const QString song = songs.constFirst();
    // Just the first song gets a file, and it is the one opened below; the list itself does not
    // depend on the files.
    WriteDoc(DemoSongs_GetFileNameFromName(song), "5 6 |");
    Start();

    // 帮助 > 示范曲谱: the demo list, "---" as separators; an item opens its song.
    QStringList copied;
    for (const QAction* item : ItemByPath(*Form, {"帮助(&H)", "示范曲谱"})->menu()->actions())
        copied << (item->isSeparator() ? QString::fromLatin1(DemoSongSeparator) : item->text());
    EXPECT_EQ(copied, songs);
    // The item is taken from the copied menu in the menu bar, so this also shows that triggering a
    // copy reaches the command of its source.
    ItemByPath(*Form, {"帮助(&H)", "示范曲谱", song})->trigger();
    EXPECT_EQ(Form->GetFileNameOpened(), DemoSongs_GetFileNameFromName(song));

    // 查看 > 多彩模式: choosing a copy sets the group; the ticks follow.
    ItemByPath(*Form, {"查看(&V)", "多彩模式", "粉色佳人"})->trigger();
    EXPECT_TRUE(GetReferences().bHighlightedDisplayMode);
    EXPECT_TRUE(Form->GetAction(QStringLiteral("mnuHighlightedModeGroup"))->isChecked());
    // The chosen mode must be the one ticked among the three tested. The string view makes the
    // comparison go by content; two plain literals would be compared by address.
    for (const char16_t* caption : {u"原装素颜", u"碧海蓝天", u"粉色佳人"})
        EXPECT_EQ(ItemByPath(*Form, {"查看(&V)", "多彩模式", QString::fromUtf16(caption)})->isChecked(),
                  caption == std::u16string_view(u"粉色佳人"));
    ItemByPath(*Form, {"查看(&V)", "多彩模式", "原装素颜"})->trigger();
    EXPECT_FALSE(GetReferences().bHighlightedDisplayMode);
    EXPECT_FALSE(Form->GetAction(QStringLiteral("mnuHighlightedModeGroup"))->isChecked());

    // The open button's drop-down: the two open items, then the recent ones.
    QStringList open;
    // The text from the arrow on is cut off because it holds the file's path, which changes with
    // the test folder.
    for (const QAction* item : Form->GetMenu_OpenFile()->actions())
        open << (item->isSeparator() ? QStringLiteral("----") : item->text().section(QStringLiteral("  -->"), 0, 0));
    // The demo song opened earlier in this test is the single recent document, hence number 1.
    EXPECT_EQ(open, (QStringList{"打开…", "打开剪贴板当中的文件", "----", QStringLiteral("1#: ") + song + ".nvxabc"}));
}

TEST(TMenuCopyTest, ACopyReachesThreeLevelsAndFollowsItsSource)
{
    QMenu source;
    QAction* a = source.addAction(QStringLiteral("A"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    a->setCheckable(true);
    a->setChecked(true);
    source.addSeparator();
    QMenu* level = &source;
    // Each pass puts the next submenu inside the last one: B lies on level 2, C on level 3 and D
    // on level 4, with A on level 1.
    for (const char* name : {"B", "C", "D"}) {
        level = level->addMenu(QStringLiteral("sub") + QString::fromLatin1(name));
        level->addAction(QString::fromLatin1(name));
    }
    int chosen = 0;
    // The first menu found below the source is subB, its only direct submenu, so the counter hangs
    // on the item B.
    QObject::connect(source.findChild<QMenu*>()->actions().value(0), &QAction::triggered, [&chosen] { ++chosen; });
    QMenu copy;
    // The heading subD is left out as well, although it stands beside C on level 3, so the copy
    // shows no empty submenu.
    CopyMenuItems(source, copy, MenuCopyLevels);
    // The fourth level (D) is not reached.
    EXPECT_EQ(MenuText(copy), QStringLiteral("A | Ctrl+K\n----\nsubB >\n  B\n  subC >\n    C"));

    QAction* copyA = copy.actions().value(0);
    EXPECT_TRUE(copyA->isChecked());
    // The copy shows the key as text only. Two enabled actions with the same live shortcut would
    // make the key ambiguous in Qt, and neither would be triggered.
    EXPECT_TRUE(copyA->shortcut().isEmpty());
    // Both changes are made after the copying, so the copy must listen to its source and not just
    // take over its state once.
    a->setChecked(false);
    a->setEnabled(false);
    EXPECT_FALSE(copyA->isChecked());
    EXPECT_FALSE(copyA->isEnabled());
    // Index 2 is subB, after A and the separator; its first item is the copy of B.
    QAction* copyB = copy.actions().value(2)->menu()->actions().value(0);
    copyB->trigger();
    // The source action must fire exactly once for one click on the copy.
    EXPECT_EQ(chosen, 1);
}

TEST_F(TMainWindowTest, TheTextMenuKeysWorkWhileTheTextViewHasTheFocus)
{
    StartOnDocument("1 2 3 4 |");
    Activate(Form.get());
    Form->GetPageControlWorkArea()->setCurrentIndex(1);
    QPlainTextEdit* text = Form->GetABCSynRichEdit()->GetView();
    // The same keys mean something else in the score view, where F1 switches the edit mode, so the
    // focus decides which command runs.
    text->setFocus();
    QAction* colouring = Form->GetAction(QStringLiteral("mnuPopABCText_SynHighlight"));
    ASSERT_TRUE(Form->GetEditor()->GetCompiled());
    EXPECT_TRUE(colouring->isChecked());
    // The first F1 takes the document out of its compiled state: the tick goes and the text can be
    // edited, which the paste below needs.
    QTest::keyClick(text, Qt::Key_F1);
    EXPECT_FALSE(Form->GetEditor()->GetCompiled());
    EXPECT_FALSE(colouring->isChecked());
    EXPECT_FALSE(text->isReadOnly());

    QTextCursor cursor = text->textCursor();
    // Selects the first line: the anchor stays at the start while the cursor goes to the end of
    // the block.
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // textCursor gives a copy, so the selection takes effect in the view only when it is set back.
    text->setTextCursor(cursor);
    const QString firstLine = cursor.selectedText();
    // Emptied first, so that text left from earlier cannot pass for the copied line.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(text, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), firstLine);
    QGuiApplication::clipboard()->setText(QStringLiteral("// pasted"));
    // Moving to the end also drops the selection; otherwise the paste would replace the first
    // line.
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_TRUE(text->toPlainText().endsWith(QStringLiteral("// pasted")));
    QGuiApplication::clipboard()->clear();

    // The second F1 returns to the compiled state with the pasted line in the text.
    QTest::keyClick(text, Qt::Key_F1);
    EXPECT_TRUE(colouring->isChecked());
    Form->GetAction(QStringLiteral("mnuPopABCText_ViewScore"))->trigger();
    EXPECT_TRUE(Form->PageControlIsScore());
}

// ---------------------------------------------------------------------------
// Recent documents

TEST_F(TMainWindowTest, ARecentDocumentSurvivesARestartAndReopensFromTheFileMenu)
{
    WriteDoc(PathOf("fixture.nvxabc"), "1 2 3 4 |");
    Start();
    Activate(Form.get());
    // The answer the file dialog will give when 打开… asks for a name.
    User.FileNames = {PathOf("fixture.nvxabc")};
    ItemByPath(*Form, {"文件(&F)", "打开…"})->trigger();
    ASSERT_EQ(Form->GetFileNameOpened(), PathOf("fixture.nvxabc"));
    // Typing a note modifies the document, so that closing the window has something to ask about.
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_5, Qt::NoModifier);
    ASSERT_TRUE(Doc().GetModified());
    EXPECT_EQ(RightClick(Form->GetScorePanel(),
                         [](QMenu& AMenu) {
                             // Compared by the beginning, because the score menu's captions go on
                             // with a tab and the printed key.
                             for (QAction* item : AMenu.actions())
                                 if (item->text().startsWith(QStringLiteral("全选")))
                                     item->trigger();
                         }),
              QStringLiteral("PopupMenu_StandardMode"));
    EXPECT_EQ(Model().Selection_GetBasicRange().Length, Model().Basic_GetCount());
    // Answering No drops the typed note and lets the window close, so the file on disk stays as it
    // was written.
    User.QuerySaveAnswers = {mrNo};
    EXPECT_TRUE(Form->close());
    // The first window has to be gone before Start makes the second one, as in a real restart.
    Form.reset();

    Start();
    // The new window must start without a document; otherwise the reopening below would prove
    // nothing.
    ASSERT_TRUE(Form->GetFileNameOpened().isEmpty());
    QAction* recent = ItemByPath(*Form, {"文件(&F)", "最近打开的文件"});
    ASSERT_NE(recent, nullptr);
    // value(0) gives null for an empty list, which the next check catches, where an index would
    // fail hard.
    QAction* first = recent->menu()->actions().value(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->text().startsWith(QStringLiteral("1#: fixture.nvxabc  -->  "))) << first->text().toStdString();
    first->trigger();
    EXPECT_EQ(Form->GetFileNameOpened(), PathOf("fixture.nvxabc"));
    // The items were made anew, the first one ticked.
    first = recent->menu()->actions().value(0);
    // Fetched again because the old pointer belongs to an item that has been replaced.
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isChecked());
    // A new document leaves no item ticked.
    Form->LoadFile(QString(), QString(), true, true);
    // Uses the pointer from before the load, so it relies on a new document clearing the ticks
    // without rebuilding the items.
    EXPECT_FALSE(first->isChecked());
}

// ---------------------------------------------------------------------------
// Help and tools commands

TEST_F(TMainWindowTest, TheTutorialItemsOpenTheirDocumentsOrSayWhichIsMissing)
{
    Start();
    QAction* tutorials = ItemByPath(*Form, {"帮助(&H)", "图文教程"});
    ASSERT_NE(tutorials, nullptr);
    // Counts the text tutorials alone; the two videos and the separator are skipped and take no
    // number.
    int32_t tag = 0;
    for (QAction* item : tutorials->menu()->actions()) {
        if (!item->text().startsWith(QStringLiteral("图文教程-")))
            continue;
        SCOPED_TRACE(item->text().toStdString());
        const QString pdf = PathOf(QStringLiteral("help/NVX") + item->text() + QStringLiteral(".pdf"));
        // The number stored in an item must be its place among the text tutorials, since
        // mnuTutorialClick finds the document by it.
        EXPECT_EQ(item->data().toInt(), tag++);
        User.Calls.clear();
        item->trigger();
        // The help folder does not exist yet in the test's folder, so every item must name its
        // missing file.
        EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: 没有找到文件:\r\n") + pdf});
    }
    // Ties the menu to the table: a tutorial present in one and not in the other is noticed here.
    EXPECT_EQ(tag, TutorialCount);

    // Present: handed to the desktop; a desktop that cannot open it gives the advice.
    const QString pdf = PathOf(QStringLiteral("help/NVX图文教程-怎样排版.pdf"));
    QDir().mkpath(PathOf("help"));
    // The temporary file object closes at the end of the statement and leaves an empty file, which
    // is enough because the document is only handed on.
    QFile(pdf).open(QIODevice::WriteOnly);
    User.Calls.clear();
    // The numbers start at 0 with 快速入门, so 5 is the sixth text tutorial, 怎样排版, whose file was just
    // made.
    Form->mnuTutorialClick(5);
    EXPECT_EQ(Form->OpenedDocuments, QStringList{pdf});
    EXPECT_TRUE(User.Calls.isEmpty());
    Form->bDesktopOpens = false;
    Form->mnuTutorialClick(5);
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: ") + QString::fromUtf16(PdfOpenFailedMessage)});
    // A tag outside the table does nothing.
    User.Calls.clear();
    // The count is the first number past the end of the table.
    Form->mnuTutorialClick(TutorialCount);
    EXPECT_TRUE(User.Calls.isEmpty());
}

TEST_F(TMainWindowTest, TheChangeListOpensWhenItIsThere)
{
    Start();
    QAction* item = ItemByPath(*Form, {"帮助(&H)", "新版变化"});
    const QString file = PathOf(QStringLiteral("help/What's New.txt"));
    // Triggered once before the file exists, to get the message with the path that is searched.
    item->trigger();
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: 没有找到文件:\r\n") + file});
    EXPECT_TRUE(Form->OpenedDocuments.isEmpty());
    // The one the build ships is found beside the program.
    QDir().mkpath(PathOf("help"));
    // The copy needs the folder made above. The macro must expand to a string literal, as it is
    // joined to the rest of the path by the preprocessor's neighbour rule for literals.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TONLET_SOURCE_DIR "/resources/help/What's New.txt"), file));
    User.Calls.clear();
    item->trigger();
    EXPECT_EQ(Form->OpenedDocuments, QStringList{file});
    EXPECT_TRUE(User.Calls.isEmpty());
}

TEST_F(TMainWindowTest, TheWebItemsAreGreyedWithoutAnAddressAndAskBeforeOpeningOne)
{
    Start();
    const char* const items[] = {"mnuVideo", "mnuTutorialVideo1", "mnuTutorialVideo2", "mnuOnlineOCR"};
    // Start gives no addresses, so all four items must be greyed until SetWebAddresses is called.
    for (const char* name : items)
        EXPECT_FALSE(Form->GetAction(QString::fromLatin1(name))->isEnabled()) << name;
    Form->SetWebAddresses(QStringLiteral("http://example.org/intro_nvx.htm"), QStringLiteral("http://example.org/ocr"));
    struct TRow {
        const char* Item;
        // The questions in the order they must appear, each matched by its beginning.
        QStringList Calls;
    };
    const QString ask = QStringLiteral("YesNo: 即将通过默认浏览器访问下列网址：\r\n");
    // Both tutorial videos are places on the video page, so their addresses are that page's with a
    // different mark at the end. The picture recognition shows a notice before it asks.
    const TRow rows[] = {
        {"mnuVideo", {ask + "http://example.org/intro_nvx.htm"}},
        {"mnuTutorialVideo1", {ask + "http://example.org/intro_nvx.htm#video3"}},
        {"mnuTutorialVideo2", {ask + "http://example.org/intro_nvx.htm#video4"}},
        {"mnuOnlineOCR", {QStringLiteral("Hint %1: ").arg(int(ofhtOnlineOCR)), ask + "http://example.org/ocr"}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Item);
        QAction* item = Form->GetAction(QString::fromLatin1(row.Item));
        EXPECT_TRUE(item->isEnabled());
        // The first answer depends on the row: with two calls it is true for the notice and the
        // confirmation gets the false after it; with one call the confirmation itself gets false.
        User.Calls.clear();
        // The notice answers OK, the confirmation Cancel: nothing opens.
        User.Answers = {row.Calls.size() > 1, false};
        item->trigger();
        // Stops on a different number of calls, so that the loop below does not read past the end
        // of the list.
        ASSERT_EQ(User.Calls.size(), row.Calls.size());
        for (qsizetype i = 0; i < row.Calls.size(); ++i)
            EXPECT_TRUE(User.Calls[i].startsWith(row.Calls[i])) << User.Calls[i].toStdString();
    }
}

// The user's desktop data in a folder of the test.
class TDesktopDataScope {
public:
    // The old value is saved in the initialiser, before the body overwrites it. The variable
    // belongs to the whole process, so it must not stay changed after the test.
    explicit TDesktopDataScope(const QString& AFolder) : FSaved(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", AFolder.toUtf8());
    }
    // Runs at the end of the scope, also when a failed ASSERT leaves the test early. A variable
    // that was unset comes back empty.
    ~TDesktopDataScope() { qputenv("XDG_DATA_HOME", FSaved); }
    // Not copyable, since two objects would each restore the variable, the second one possibly at
    // a later and wrong moment.
    TDesktopDataScope(const TDesktopDataScope&) = delete;
    TDesktopDataScope& operator=(const TDesktopDataScope&) = delete;

private:
    QByteArray FSaved;
};

TEST_F(TMainWindowTest, TheFileAssociationIsRegisteredForTheUserAndSaysHowThatWent)
{
    Start();
    // A plain file stands where the data folder should be, so no folder can be made below it and
    // the registration must fail.
    QFile(PathOf("not-a-folder")).open(QIODevice::WriteOnly);
    struct TRow {
        const char* Name;
        const char* Folder;
        const char16_t* Message;
    };
    const TRow rows[] = {
        {"registered", "share", u"Message: 关联nvxabc文件操作完成(2).\r\n\r\n有可能需要重启电脑才能完全生效."},
        {"no place to write", "not-a-folder", u"Message: 关联nvxabc文件操作失败. "},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        // Made anew in each round and gone at its end, so each row runs with its own folder and
        // the old value is back in between.
        const TDesktopDataScope desktop(PathOf(QString::fromLatin1(row.Folder)));
        User.Calls.clear();
        ItemByPath(*Form, {"工具(&T)", "设定文件关联"})->trigger();
        ASSERT_EQ(User.Calls.size(), 1);
        // Compared by the beginning, so a message may go on with details after the expected text.
        EXPECT_TRUE(User.Calls.first().startsWith(QString::fromUtf16(row.Message))) << User.Calls.first().toStdString();
    }
    // The files come from the first row, whose folder was "share"; the desktop entry and the file
    // type are written to separate places below it.
    QFile entry(PathOf("share/applications/nvxabcfile.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("MimeType=application/x-nvxabc;"));
    EXPECT_TRUE(QFile::exists(PathOf("share/mime/packages/nvxabcfile.xml")));
}

TEST_F(TMainWindowTest, SmallCommandsOfTheMenusAndTheWindow)
{
    StartOnDocument("1 2 3 4 |");
    Form->GetAction(QStringLiteral("mnuPopExtend_BraceRemoveGroupedBraces"))->trigger();
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: 暂未实现.")});

    // The caret goes right of the symbol.
    Form->LocateCaret(2);
    EXPECT_EQ(Form->GetEditor()->GetCaretPos().BasicIndex, 2);
    EXPECT_TRUE(Form->GetEditor()->GetCaretPos().bRight);

    EXPECT_TRUE(Form->AuxInfoIsShowed());
    Form->Operation_ToggleAuxInfo(4);
    EXPECT_FALSE(Form->AuxInfoIsShowed());
    // Compared with the model's answer and not with a fixed value: the window just has to pass the
    // question on.
    EXPECT_EQ(Form->AllParagraphIsJustifyHorz(false), Model().AllParagraphJustifyHorzIsTrue(false));
}

TEST_F(TMainWindowTest, TheHiddenPlayingEntryInsertsThePlayedMelodyAtTheCaretInOneStep)
{
    StartOnDocument("1 2 3 4 | 5 6 7 1 |");
    QAction* item = Form->GetAction(QStringLiteral("mnuSpeedEntry"));
    ASSERT_NE(item, nullptr);
    // Puts the caret right of symbol 3, the "4", in front of the first bar line.
    Form->LocateCaret(3);
    const QString original = Doc().GetLinesText();

    // Nothing recognised: nothing inserted.
    item->trigger();
    // The dialog is opened even though it returns nothing, and no message follows.
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Dialog SpeedEntryByPlay")});
    // The dialog is offered a meter of 4/4 for a document that names none.
    EXPECT_EQ(User.LastSpeedEntry.Meter, TrecNvx4Meter::Create(4, 4));
    EXPECT_EQ(Doc().GetLinesText(), original);

    User.SpeedEntryAnswer = QStringLiteral(" 3/4 5.6_  7  ");
    item->trigger();
    // The searched text has no blanks at its ends but keeps the two inside, so the melody must go
    // in without being reformatted.
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("3/4 5.6_  7"))) << Doc().GetLinesText().toStdString();
    // Metre and notes must come off together with one undo.
    Form->GetEditor()->Operation_Undo();
    EXPECT_EQ(Doc().GetLinesText(), original);

    User.Calls.clear();
    Form->Operation_SetEditMode(emPage);
    item->trigger();
    // The mode is checked before the dialog: the message is the only call in the list.
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Message: 此功能必须在标准模式下操作！")});
}

TEST_F(TMainWindowTest, TheHighlightedBranchMenuTransposesWidensAndChecksTheBranch)
{
    StartOnDocument("1 2 3 4 |");
    // The branch is written as text under an attachments section, with a voice of the two notes "3
    // 4".
    AppendText(QStringLiteral("\r.Attachments\rBranch@1,1(0,-2.7) = False, 4, 4, 0, {3 4}"));
    Editor& editor = *Form->GetEditor();
    // The appended text is only text until this compiles it; without it there would be no
    // attachment 0 to highlight.
    editor.Redraw(false);
    editor.Operation_SetEditMode(emExtend);
    editor.SetHighlight(TrecNvx4Highlight::CreateAttach(0));
    ASSERT_TRUE(Model().Highlight_IsAttachBranch());
    // Reads the voice afresh on each call, since a command may replace the symbol. simplified
    // evens out the blanks, and a symbol of another kind gives the empty string.
    const auto voice = [this] {
        const auto* branch = Symbol_As<TNvx4SymbolAttachBranch>(Model().Attach_GetSymbol(0));
        return branch ? branch->GetABCText().simplified() : QString();
    };
    Form->GetAction(QStringLiteral("mnuPopExtend_BranchThirdUp"))->trigger();
    // A third up moves each note by two steps of the scale: 3 becomes 5 and 4 becomes 6.
    EXPECT_EQ(voice(), QStringLiteral("5 6"));
    // Taken after the transposition, so the difference below must come from the widening alone.
    const QString before = Doc().GetLinesText();
    Form->GetAction(QStringLiteral("mnuPopExtend_BranchWider"))->trigger();
    EXPECT_NE(Doc().GetLinesText(), before);
    EXPECT_TRUE(voice().contains(QStringLiteral("{C:"))) << "the spacing written into the voice";

    User.Calls.clear();
    Form->GetAction(QStringLiteral("mnuPopExtend_BranchCheck"))->trigger();
    // Guards the back() below, which must not be called on an empty list.
    ASSERT_FALSE(User.Calls.isEmpty());
    EXPECT_TRUE(User.Calls.back().startsWith(QStringLiteral("Message: 对该临时声部进行了检测"))) << User.Calls.back().toStdString();
}

} // namespace
