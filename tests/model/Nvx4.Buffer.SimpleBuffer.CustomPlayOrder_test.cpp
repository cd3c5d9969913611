// The custom play order: its mark on a song's first note, the song-relative
// measures it is written in, the ranges it plays, the planners that write
// and remove it, and the attached-text and delete planners they stand on.

#include "PlannerTestSupport.h"
#include "PlayOrderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Song 0: three measures (system measures 0..2, basic 0..6 and its
// return); song 1: ten measures (system measures 3..12), its first note at
// basic index 7 (hung on as "@@8").
const char* const SongOneLine = "1 | 2 | 3 | $(False,0,1,False,False,True)";
// Ten barlines close ten measures. Song 0 takes up basic indexes 0 to 6, return included, so this
// line's first note is at 7.
const char* const SongTwoLine = "1 | 2 | 3 | 4 | 5 | 6 | 7 | 1 | 2 | 3 |";

QString TwoSongs(std::initializer_list<const char*> AAttachments = {})
{
    QStringList lines{NvxABCFileHeaderLine(), ".Voice", SongOneLine, SongTwoLine};
    // Without marks the section is left out altogether, which lets a test see a plan create it.
    if (AAttachments.size() > 0) {
        lines << ".Attachments";
        for (const char* line : AAttachments)
            lines << QString::fromUtf8(line);
    }
    return lines.join(u'\r');
}

// The order of song 1 after the plan is applied and compiled.
TRanges OrderAfter(const TCompiledScore& AScore, const TNvx4ABCTextReplaceItems& AItems)
{
    // The order is read from the compiled result, so a plan passes just when its written text is
    // understood again.
    TCompiledScore after(ApplyPlan(AScore, AItems));
    TrecNvx5RepeatRangeArray order;
    int32_t mark = -1;
    // The return value is not needed: a song without an order leaves the ranges empty, and the
    // caller compares those.
    after.Model.Song_GetComplexOrder(1, order, mark);
    return RangesOf(order);
}

} // namespace

TEST(SimpleBufferCustomPlayOrderTest, SongMeasuresCountFromTheSongsFirstSystemMeasure)
{
    TCompiledScore score(TwoSongs());
    const TNvx4SimpleBuffer& model = score.Model;
    // The numbers in the cases rest on this layout, so the test stops here if the songs are not
    // numbered that way.
    ASSERT_EQ(model.SectionInfo_Get_SystemMeasureIndexRange(1), TQkRange::Create2(3, 12));
    struct TCase {
        int32_t Song, Doc, InSong;
    };
    // Doc -1 / InSong -1: that side does not convert back.
    const TCase cases[] = {{1, 3, 0}, {1, 12, 9}, {1, 2, -1}, {0, 2, 2}, {7, 0, -1}};
    // For song 1 the first measure, 3, is subtracted: 3 gives 0 and 12 gives 9. Measure 2 belongs
    // to song 0 and gives -1, as does song 7, which does not exist.
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Song << "/" << c.Doc);
        EXPECT_EQ(model.Song_GetSystemMeasureIndex_FromDocToSong(c.Song, c.Doc), c.InSong);
        // The way back is tried just where the way there succeeded, since -1 is no measure.
        if (c.InSong >= 0) {
            EXPECT_EQ(model.Song_GetSystemMeasureIndex_FromSongToDoc(c.Song, c.InSong), c.Doc);
        }
    }
    // The song's measures run from 0 to 9, so 10 is the first one past the end.
    EXPECT_EQ(model.Song_GetSystemMeasureIndex_FromSongToDoc(1, 10), -1);
    EXPECT_EQ(model.Song_GetSystemMeasureIndex_FromSongToDoc(1, -1), -1);
    EXPECT_EQ(model.Song_GetSystemMeasureRange_FromDocToSong(1, TQkRange::Create2(5, 6)), TQkRange::Create2(2, 3));
    // The range begins one measure before the song. It becomes invalid as a whole and is not cut
    // down to the part inside.
    EXPECT_FALSE(model.Song_GetSystemMeasureRange_FromDocToSong(1, TQkRange::Create2(2, 6)).IsValid());
    // A range without length is invalid too, even though its start lies in the song.
    EXPECT_FALSE(model.Song_GetSystemMeasureRange_FromSongToDoc(1, TQkRange::Create(0, 0)).IsValid());
}

TEST(SimpleBufferCustomPlayOrderTest, AnOrderPlaysItsRangesAsWrittenSkippingThoseOutsideTheSong)
{
    TCompiledScore score(TwoSongs());
    struct TCase {
        const char* Name;
        TRanges Order;
        TRanges Played;
    };
    // Song 1 starts at measure 3, so 0-7 becomes 3-10 and 0-3 becomes 3-6, kept apart although
    // they overlap. In the second case 9-12 would end at 15, past the last measure 12, and is
    // dropped whole while its neighbours still play.
    const TCase cases[] = {
        {"0-7 then 0-3: not merged", {{0, 7}, {0, 3}}, {{3, 10}, {3, 6}}},
        {"9-12 no longer lies in the song", {{8, 9}, {9, 12}, {4, 4}}, {{11, 12}, {7, 7}}},
        {"an empty order", {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RangesOf(score.Model.Song_GetRepeatMeasureRangeArray_FromCustomPlayOrder(1, Order(c.Order))), c.Played);
    }
}

TEST(SimpleBufferCustomPlayOrderTest, TheOrderIsTheFirstValidOrderMarkOnTheSongsFirstNote)
{
    struct TCase {
        const char* Name;
        const char* Mark;
        TRanges Order;
    };
    // Measures in the mark count from one and those in the order from zero, so "3-4,1-2" reads as
    // {2, 3}, {0, 1}. The anchor "@@8" is basic index 7, the song's first note; "@@10" is index 9,
    // its second note.
    const TCase cases[] = {
        {"on the first note", "Text@@8(0,-1.5) = AttachText1, {cpo:PO=3-4,1-2}", {{2, 3}, {0, 1}}},
        {"on another note", "Text@@10(0,-1.5) = AttachText1, {cpo:PO=3-4}", {}},
        {"another kind of mark", "Text@@8(0,-1.5) = AttachText1, {cpo:PT=120}", {}},
        {"no ranges", "Text@@8(0,-1.5) = AttachText1, {cpo:PO=x}", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(TwoSongs({c.Mark}));
        TrecNvx5RepeatRangeArray order;
        int32_t mark = -1;
        // The function returns true just when it found an order. A mark that does not qualify
        // leaves both the ranges empty and the index at -1.
        EXPECT_EQ(score.Model.Song_GetComplexOrder(1, order, mark), !c.Order.empty());
        EXPECT_EQ(RangesOf(order), c.Order);
        EXPECT_EQ(mark >= 0, !c.Order.empty());
        // Song 0 must not pick up the order that belongs to song 1.
        EXPECT_FALSE(score.Model.Song_GetComplexOrder(0, order, mark));
    }
}

TEST(SimpleBufferCustomPlayOrderTest, TheOrderMarkIsWrittenChangedAndRemoved)
{
    // Counted from zero, so the mark must read "3-4".
    const TrecNvx5RepeatRangeArray order = Order({{2, 3}});
    TNvx4ABCTextReplaceItems items;
    // Added at the song's first note, 1.5 digit heights above it.
    TCompiledScore bare(TwoSongs());
    // There is no .Attachments section yet, so the plan has to bring the heading along with the
    // line. The anchor "4,1" counts from one: the fourth measure of the document, first note.
    ASSERT_TRUE(bare.Model.ComplexOrder_CanUpdate(1, order, items));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].NewText.trimmed(),
              QStringLiteral(".Attachments\rText@4,1(0.00,-1.50) = AttachText1, {cpo:PO=3-4}, {}, [], $FF000000, True, False"));
    EXPECT_EQ(OrderAfter(bare, items), (TRanges{{2, 3}}));
    // An empty order means removal, and this song has no mark to remove, so the update refuses
    // just as the clear does.
    EXPECT_FALSE(bare.Model.ComplexOrder_CanUpdate(1, TrecNvx5RepeatRangeArray(), items));
    EXPECT_FALSE(bare.Model.ComplexOrder_CanClear(1, items));
    // The items still held the plan made above; a refusal empties them, so no stale plan can be
    // applied.
    EXPECT_TRUE(items.empty());

    // Changed in place, or removed by an empty order and by the clear.
    TCompiledScore marked(TwoSongs({"Text@@8(0,-1.5) = AttachText1, {cpo:PO=1-10}"}));
    // The new order is longer and repeats measures, which shows that it replaces the text of the
    // mark and is not joined to the old 1-10.
    ASSERT_TRUE(marked.Model.ComplexOrder_CanUpdate(1, Order({{0, 7}, {0, 3}}), items));
    EXPECT_EQ(OrderAfter(marked, items), (TRanges{{0, 7}, {0, 3}}));
    // One mark remains. A second one would be hidden from the order check, because the first valid
    // mark decides.
    EXPECT_EQ(ApplyPlan(marked, items).count(QStringLiteral("{cpo:")), 1);
    // An empty order and the clear are two ways to the same removal.
    for (const bool bClear : {false, true}) {
        SCOPED_TRACE(bClear);
        ASSERT_TRUE(bClear ? marked.Model.ComplexOrder_CanClear(1, items)
                           : marked.Model.ComplexOrder_CanUpdate(1, TrecNvx5RepeatRangeArray(), items));
        EXPECT_FALSE(ApplyPlan(marked, items).contains(QStringLiteral("{cpo:")));
    }
    // A song without a note has nowhere to put it.
    TCompiledScore empty(VoiceDoc("\"abc\" |"));
    // The voice has a text and a barline but no note to anchor the mark on.
    EXPECT_FALSE(empty.Model.ComplexOrder_CanUpdate(0, order, items));
}

TEST(SimpleBufferCustomPlayOrderTest, AttachedTextsAreAddedAtTheirAnchorChangedAndRemoved)
{
    // 0:1 1:| 2:"t" 3:2 4:|; the attached text hangs on the second note.
    TCompiledScore score(ScoreDoc({".Voice", "1 | \"t\" 2 |", ".Words", "W1@@1:a", ".Attachments",
                                   "Text@@4(0,-2.5) = AttachText1, rit."}));
    const TNvx4SimpleBuffer& model = score.Model;
    // Attached symbols of all sources share one index: here the lyric comes first and the text
    // last. The assertions check this before the cases rely on it.
    const int32_t text = model.Attach_GetCount() - 1;
    ASSERT_TRUE(model.Attach_IsAttachText(text));
    const int32_t lyric = 0;
    ASSERT_TRUE(model.Attach_IsLyric(lyric));
    TrecNvx4SectionItem_Attachments item;
    item.InitializeToText(QStringLiteral("x"), fuAttachText1, 0, -2.5f, 1, 1, {});
    TrecNvx4SectionItem_Attachments nothing;
    nothing.InitializeToText(QString(), fuAttachText1, 0, -2.5f, 1, 1, {});
    // A change writes the whole item as the caller made it from the current one.
    ASSERT_NE(model.Attachments_GetItemPtr_FromAttachIndex(text), nullptr);
    // The copy carries over the anchor and the other settings of the current item. Since a change
    // writes the whole item, an item built from scratch would put its own anchor in place of
    // "@@4".
    TrecNvx4SectionItem_Attachments changed;
    model.Attachments_GetItemPtr_FromAttachIndex(text)->CopyTo(changed);
    changed.Text.SetABCText(QStringLiteral("x"));
    // A repeat sign is an item of the attachments section too, but not a text; it is used to show
    // that adding and removing both look at the kind.
    TrecNvx4SectionItem_Attachments often;
    often.SetToDefaultForOften(agitoRepeat_DC);
    struct TCase {
        const char* Name;
        TNvx4SymbolEditType EditType;
        int32_t Basic, Attach;
        const TrecNvx4SectionItem_Attachments* Value;
        const char* Line; // how the text's line starts afterwards (empty: gone); null: refused
    };
    // The anchor depends on the symbol: note 3 is the first of measure 2 and gives "2,1", the
    // barline at 1 closes measure 1 and gives "1R", and the text at 2 has neither and falls back
    // to its index plus one, "@@3". Basic index 9 is past the last symbol, 4.
    const TCase cases[] = {
        {"added to a note: by its measure and rank", setAdd, 3, -1, &item, "Text@2,1(0.00,-2.50) = AttachText1, x"},
        {"added to a barline: as its measure's right one", setAdd, 1, -1, &item, "Text@1R(0.00,-2.50) = AttachText1, x"},
        {"added to a text: by its index", setAdd, 2, -1, &item, "Text@@3(0.00,-2.50) = AttachText1, x"},
        {"a text that draws nothing", setAdd, 3, -1, &nothing, nullptr},
        {"added nowhere", setAdd, 9, -1, &item, nullptr},
        {"an item of another kind", setAdd, 3, -1, &often, nullptr},
        {"changed", setChange, -1, text, &changed, "Text@@4(0.00,-2.50) = AttachText1, x"},
        {"removed", setRemove, -1, text, &item, ""},
        {"a lyric is no attached text", setChange, -1, lyric, &item, nullptr},
        {"removed by an item of another kind", setRemove, -1, text, &often, nullptr},
        {"an edit type out of range", static_cast<TNvx4SymbolEditType>(3), 3, text, &item, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx4ABCTextReplaceItem planned;
        const bool bPlanned = model.CanEditAttachText(c.EditType, c.Basic, c.Attach, *c.Value, planned);
        EXPECT_EQ(bPlanned, c.Line != nullptr);
        // A refused case has no text to look at, and a null line could not be turned into a
        // string.
        if (!bPlanned || !c.Line)
            continue;
        const QStringList lines = ApplyPlan(score, {planned}).split(u'\r');
        const QString expected = QString::fromUtf8(c.Line);
        // The old line is looked for in its original spelling. Adding must leave it untouched;
        // changing and removing must both make it go.
        const bool bOld = lines.contains(QStringLiteral("Text@@4(0,-2.5) = AttachText1, rit."));
        EXPECT_EQ(bOld, c.EditType == setAdd);
        if (!expected.isEmpty()) {
            // Just the start of the line is compared, which leaves its remaining settings open,
            // and it may stand anywhere in the text.
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(expected); }))
                << lines.join(u'|').toStdString();
        }
    }
}

TEST(SimpleBufferCustomPlayOrderTest, AnAttachedSymbolIsDeletedThroughTheTextThatMakesIt)
{
    TCompiledScore score(ScoreDoc({".Voice", "(1 2) 3", ".Words", "W1@@1:a b c"}));
    const TNvx4SimpleBuffer& model = score.Model;
    int32_t arc = -1;
    for (int32_t a = 0; a < model.Attach_GetCount(); ++a)
        if (model.Attach_IsArc(a))
            arc = a;
    ASSERT_GE(arc, 0);
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(model.CanDeleteAttachSymbol(arc, items));
    // The arc is made by two brackets in the voice, and each needs a replacement of its own;
    // removing just one would leave the other without a partner.
    EXPECT_EQ(items.size(), 2u);
    EXPECT_TRUE(ApplyPlan(score, items).contains(QStringLiteral("\r1 2 3")));
    // The second syllable.
    ASSERT_TRUE(model.Attach_IsLyric(1));
    ASSERT_TRUE(model.CanDeleteAttachSymbol(1, items));
    // A syllable goes with one replacement in the words, and the voice is not touched.
    ASSERT_EQ(items.size(), 1u);
    TCompiledScore after(ApplyPlan(score, items));
    // Exactly one attached symbol is missing after compiling again, so the arc and the other
    // syllables are still there.
    EXPECT_EQ(after.Model.Attach_GetCount(), model.Attach_GetCount() - 1);
    // Valid indexes run from 0 to the count less one; the two values just outside are refused.
    EXPECT_FALSE(model.CanDeleteAttachSymbol(-1, items));
    EXPECT_FALSE(model.CanDeleteAttachSymbol(model.Attach_GetCount(), items));
}
