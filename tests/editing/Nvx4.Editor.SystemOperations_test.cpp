// Braces and barline joins through the keys of a highlighted lyric or
// brace in extend mode, each one undo step; the grouping text of the
// grouped-brace dialog.

#include "Nvx4.Editor.h"

#include "BracedScoreSupport.h"
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace {

// An editor in extend mode with a view; keys go in through FormKeyDown.
struct TSystemKeysScope : TEditorScope {
    explicit TSystemKeysScope(const QString& AText) : TEditorScope(AText)
    {
        // View is a member of this struct and is built after the base, so it can be handed to the
        // editor only here in the body.
        Ed.SetView(&View);
        Ed.Operation_SetEditMode(emExtend);
    }
    // Members are destroyed before the base class, so without this the editor in the base would be
    // left holding a pointer to a dead view.
    ~TSystemKeysScope() { Ed.SetView(nullptr); }
    void Press(uint16_t AKey, TShiftState AShift = 0) { Ed.FormKeyDown(AKey, AShift); }
    void Highlight(int32_t AAttach) { Ed.SetHighlight(TrecNvx4Highlight::CreateAttach(AAttach)); }
    int32_t Count(const QString& APart) const { return static_cast<int32_t>(Text().count(APart)); }

    TTestEditorView View;
};

} // namespace

TEST(EditorSystemKeysTest, CtrlEOnALyricHangsACurlyBraceRightOrLeftAndHighlightsIt)
{
    struct TCase {
        TShiftState Shift;
        const char* Brace;
    };
    const TCase cases[] = {
        {ssCtrl, "(-1.40,1.25) = HuaKuoHao, Right, 7.0, []"},
        {ssCtrl | ssShift, "(0.90,1.25) = HuaKuoHao, Left, 7.0, []"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Brace);
        TSystemKeysScope s(WordsDoc("1 2 |", {"a b"}));
        const QString before = s.Text();
        // The lyric's attach index is not fixed by the test, so the first one is searched for; -1
        // means none was found and stops the test at the ASSERT.
        int32_t lyric = -1;
        for (int32_t k = 0; k < s.Model().Attach_GetCount() && lyric < 0; ++k)
            if (s.Model().Attach_IsLyric(k))
                lyric = k;
        ASSERT_GE(lyric, 0);
        s.Highlight(lyric);
        s.Press('E', c.Shift);
        EXPECT_EQ(s.Count(QString::fromUtf8(c.Brace)), 1) << s.Text().toStdString();
        // The highlight has passed from the lyric to the new brace, so the brace keys can follow
        // at once.
        EXPECT_TRUE(s.Model().Highlight_IsAttachBrace());
        s.Press('Z', ssCtrl);
        EXPECT_EQ(s.Text(), before);
    }
}

TEST(EditorSystemKeysTest, BJoinsEveryBarlineOfTheHighlightedBracesSystem)
{
    TBracedScore score("1 | 2 | $ 3 | 4 | $");
    TSystemKeysScope s(score.Doc({score.Brace(0, 0, 1)}));
    const QString before = s.Text();
    s.Highlight(0);
    s.Press('B');
    // Each of the two lines has two barlines, and one mark joins a barline to its partner in the
    // other line: 2 marks, not 4.
    EXPECT_EQ(s.Count(QStringLiteral("{slv:")), 2);
    s.Press('Z', ssCtrl);
    EXPECT_EQ(s.Text(), before);
    // Not in standard mode.
    s.Ed.Operation_SetEditMode(emStandard);
    s.Highlight(0);
    EXPECT_FALSE(s.Ed.Operaiton_AddSolidlineToBarline_FromBrace_Highlight(false));
}

TEST(EditorSystemKeysTest, AFitsTheHighlightedBraceToItsParts)
{
    TBracedScore score("1 2 | $ 3 4 | $");
    TSystemKeysScope s(score.Doc({score.Brace(0, 0, 1, 4.0f)}));
    // Counting steps, rather than comparing texts after an undo, shows that the fit added exactly
    // one.
    const int32_t undo = s.Ed.GetUndoRedoBuffer()->GetCount();
    s.Highlight(0);
    s.Press('A');
    TrecNvx5BraceBasicInfo basic;
    TrecNvx5BraceLineInfo lines;
    ASSERT_TRUE(s.Model().BraceIsSystemBrace_FromGlyph(0, basic, lines));
    EXPECT_NEAR(basic.GetBarlineBottom(), s.Model().Line_GetBarlineBottom(1), 0.05f);
    EXPECT_EQ(s.Ed.GetUndoRedoBuffer()->GetCount(), undo + 1);
}

TEST(EditorSystemKeysTest, HGroupsTheBracesPartsAsTheDialogSays)
{
    TBracedScore score("1 2 | $ 3 4 | $ 5 6 | $");
    TSystemKeysScope s(score.Doc({score.Brace(0, 0, 2)}));
    const QString before = s.Text();
    s.Highlight(0);
    // The first press is cancelled: the dialog opens and is told of the 3 parts, but the text
    // stays as it was.
    s.Dialogs.Answers = {false};
    s.Press('H');
    EXPECT_EQ(s.Dialogs.Calls, QStringList{QStringLiteral("Dialog SetupGroupedBraces")});
    EXPECT_EQ(s.Dialogs.LastSetupGroupedBraces.TotalPartCount, 3);
    EXPECT_EQ(s.Text(), before);

    s.Dialogs.SetupGroupedBracesUser = [](TrecNvx5FormInfo_SetupGroupedBraces& AInfo) {
        // Parts 0 and 1 form a curly group and part 2 a plain group of its own, 2 + 1 = 3 parts in
        // all.
        AInfo.sBracesInfo = QStringLiteral("2H1");
    };
    s.Press('H');
    EXPECT_EQ(s.Count(QStringLiteral("= ZhiKuoHao_Hide, ")), 1);
    EXPECT_EQ(s.Count(QStringLiteral("= HuaKuoHao3, ")), 1);
    // The comma in the searched text matters: without it the hidden brace, whose name starts the
    // same way, would be counted too.
    EXPECT_EQ(s.Count(QStringLiteral("= ZhiKuoHao, ")), 1);
    // Each part has one barline, so the group of two needs one join and the group of one has
    // nothing to join.
    EXPECT_EQ(s.Count(QStringLiteral("{slv:")), 1);
    s.Press('Z', ssCtrl);
    EXPECT_EQ(s.Text(), before);
}

TEST(GroupedBracesInfoTest, TheGroupingTextReadsLeftToRight)
{
    struct TCase {
        const char* Text;
        int32_t TotalPartCount;
        std::vector<std::pair<TQkRange, bool>> Groups;
        bool bValid;
    };
    // A number counts parts: with H they form a curly group, with E they are left out, otherwise
    // they form a plain group. "2H1E3" takes parts 0 and 1, skips part 2 and takes 3 to 5, which
    // makes 6. With a total of 5 the same groups are read but the text is not valid, and a text
    // that yields no group is not valid either.
    const TCase cases[] = {
        {"2H1E3", 6, {{TQkRange::Create(0, 2), true}, {TQkRange::Create(3, 3), false}}, true},
        {"2H1E3", 5, {{TQkRange::Create(0, 2), true}, {TQkRange::Create(3, 3), false}}, false},
        {"0x2", 2, {{TQkRange::Create(0, 2), false}}, true},
        {"1E1E", 2, {}, false},
        {"", 2, {}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TrecNvx5FormInfo_SetupGroupedBraces info;
        info.TotalPartCount = c.TotalPartCount;
        info.sBracesInfo = QString::fromUtf8(c.Text);
        TNvx5GroupedBraceItemArray items;
        info.GetGroupedBraceItemArray(items);
        // The items are copied into pairs, which compare by value, so one check covers the number,
        // order, range and kind of the groups.
        std::vector<std::pair<TQkRange, bool>> groups;
        for (const TNvx5GroupedBraceItem& item : items)
            groups.emplace_back(item.PartRange, item.bIsHuaKao);
        EXPECT_EQ(groups, c.Groups);
        EXPECT_EQ(info.IsValid(), c.bValid);
    }
}
