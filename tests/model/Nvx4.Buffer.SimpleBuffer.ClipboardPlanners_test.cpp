// The internal clipboards: what a copy takes from the score into its slot,
// what a paste plans from a slot, and the slots' streams read back, whole
// or damaged.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "PlannerTestSupport.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TItem = TrecNvx4SectionItem_Attachments;

// The range is a start and a length, so Selected(0, 5) covers basic indexes 0 to 4.
TrecNvx4Selection Selected(int32_t AFirst, int32_t ALength)
{
    TrecNvx4Selection selection;
    selection.InitializeFromBasicIndexRange(TQkRange::Create(AFirst, ALength));
    return selection;
}

// The caret stands to the right of the given symbol: after Caret(4) a paste puts its first symbol
// at basic index 5.
TrecNvx4Selection Caret(int32_t ABasicIndex)
{
    TrecNvx4Selection selection;
    selection.InitializeToEmpty(ABasicIndex, true);
    return selection;
}

// Builds an item through one of its own default setters, passed as a member pointer, so that a
// case can name a kind without a helper of its own.
TItem Kind(void (TItem::*ADefault)())
{
    TItem item;
    (item.*ADefault)();
    return item;
}

// The anchor on basic index 0 gives the item a location to write when it is turned into a line. A
// paste that works must replace that anchor by its target.
TItem TextMark(const char* AText)
{
    TItem item;
    item.SetToDefaultForText();
    item.Text.SetABCText(QString::fromUtf8(AText));
    item.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(0);
    return item;
}

TItem ArcMark()
{
    TItem item;
    item.SetToDefaultForArc(lscsFull, false);
    return item;
}

// The basic index each attachments-section mark hangs on, in item order.
QString MarkAnchors(const QString& AText)
{
    // The text is compiled anew, so the anchors are those a reader of the planned text would get,
    // not those the planning model believes in. Item order matters to the callers: a pasted mark
    // is expected after the marks that were there before.
    TCompiledScore score(AText);
    QStringList anchors;
    for (int32_t k = 0; k < score.Model.Attachments_GetCount(); ++k)
        anchors << QString::number(score.Model.Attach_GetBasicIndex(score.Model.Attachments_GetAttachIndexFromAttachmentsIndex(k)));
    return anchors.join(u' ');
}

QByteArray Frame(const TrecNvx4ClipBoardData_StandardMode& ASlot)
{
    QByteArray frame;
    ASlot.ToMemeoryStream(frame);
    return frame;
}

} // namespace

// ---------------------------------------------------------------------------
// Copying a run

TEST(ClipboardPlannerTest, ACopiedRunKeepsOnlyTheArcsWhollyInsideIt)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        TQkRange Copied;
        const char* Expected;
    };
    // In the first case the symbols are 0:1 1:1 2:2 3:3 and the copy takes 1 to 3. The tie starts
    // at 0, outside the run, so its closing bracket must not reach the slot, where it would have
    // no partner. The second case is the mirror image, with the opening bracket left alone.
    const TCase cases[] = {
        {"notes 2 to 4 of a tie starting at note 1: its end mark goes", "(1 1) 2 3 $", TQkRange::Create(1, 3),
         "1 2 3"},
        {"notes 1 to 2 of a tie ending at note 3: its start mark goes", "1 (2 2) 4 $", TQkRange::Create(0, 2), "1 2"},
        {"a tie wholly inside stays", "1 (2 2) 4 $", TQkRange::Create(1, 2), "(2 2)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(VoiceDoc(c.Voice));
        // The run is extracted straight from the range, without a selection or the model's own
        // slot, so the bracket handling is tested apart from the copy command.
        const TrecNvx4ClipBoardData_StandardMode slot = score.Model._ExtractClipBoardDataFromBasicIndexRange(c.Copied);
        EXPECT_EQ(slot.ABCText_VoiceSection, QString::fromUtf8(c.Expected));
        // Brackets are not symbols: "(2 2)" counts as two, the length of the copied range.
        EXPECT_EQ(slot.BasicSymbolCount, c.Copied.Length);
    }
}

TEST(ClipboardPlannerTest, ACopyNeedsASelectionAndACutKeepsItsCopyWhenTheDeletionRefuses)
{
    TCompiledScore score(VoiceDoc("1 2 3 $"));
    TNvx4SimpleBuffer& model = score.Model;
    // The slot is filled beforehand so that a refused copy can be seen to leave the earlier
    // content alone.
    model.InternalStatus.ClipBoardData_StandardMode.Initialize(QStringLiteral("7"), 1, 1, {});
    model.Selection_Set(Caret(1));
    TrecNvx4Selection selection;
    // A caret selects no symbols, so there is nothing to copy and the "7" must survive.
    EXPECT_FALSE(model.ClipBoard_StandardMode_CanCopy(selection));
    EXPECT_EQ(model.InternalStatus.ClipBoardData_StandardMode.ABCText_VoiceSection, QStringLiteral("7"));

    // Something highlighted: the deletion refuses, the selection is copied all the same.
    model.Selection_Set(Selected(0, 2));
    // The highlight stands beside the selection of symbols 0 and 1. It is what makes the deletion
    // half of the cut refuse.
    model.InternalStatus.Highlight = TrecNvx4Highlight::CreateBasic(2);
    TNvx4ABCTextReplaceItems items;
    // The result speaks for the deletion: it is false and no replacement is planned, yet the slot
    // has already been overwritten with the selected notes. A caller must not read false as "the
    // clipboard is unchanged".
    EXPECT_FALSE(model.ClipBoard_StandardMode_CanCut(items, selection));
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(model.InternalStatus.ClipBoardData_StandardMode.ABCText_VoiceSection, QStringLiteral("1 2"));
    EXPECT_EQ(model.InternalStatus.ClipBoardData_StandardMode.NoteCount, 2);
}

// ---------------------------------------------------------------------------
// Pasting a run

TEST(ClipboardPlannerTest, APastedRunMovesTheCaretTheLaterLyricsAndMarksOn)
{
    // 0:1 1:2 2:| 3:3 4:| 5:4 6:5 7:6 8:$; a mark on 1 (copied) and on 6 (after the paste).
    const QString doc =
        WordsDoc("1 2 | 3 | 4 5 6 $", {"W1:一 二 三", "W2@@6:四 五 六"}) +
        QStringLiteral("\r.Attachments\rText@@2(0.00,-2.50) = AttachText1, a\rText@@7(0.00,-2.50) = AttachText1, b");
    // The numbers after "@@" count from one: Text@@2 hangs on basic index 1, Text@@7 on 6, and
    // W2@@6 starts its words at 5, the note "4".
    TCompiledScore score(doc);
    TNvx4SimpleBuffer& model = score.Model;
    // Takes symbols 0 to 4, that is "1 2 | 3 |": three notes and two barlines, hence the two
    // different counts below.
    model.Selection_Set(Selected(0, 5));
    TrecNvx4Selection selection;
    ASSERT_TRUE(model.ClipBoard_StandardMode_CanCopy(selection));
    const TrecNvx4ClipBoardData_StandardMode& slot = model.InternalStatus.ClipBoardData_StandardMode;
    EXPECT_EQ(slot.BasicSymbolCount, 5);
    EXPECT_EQ(slot.NoteCount, 3);
    // The mark on 6 lies behind the run and stays out of the slot.
    ASSERT_EQ(slot.AttachmentsInfoArray.size(), 1u);
    EXPECT_EQ(slot.AttachmentsInfoArray[0].BasicIndex, 1);
    // W1 sings on the copied notes and is taken. W2 starts at 5, just past the run, and is not.
    ASSERT_EQ(slot.LyricsInfoArray.size(), 1u);
    // The offset is 0 because the copied words begin at the first note of the run.
    EXPECT_EQ(slot.LyricsInfoArray[0].StartOffset, 0);

    // With a selection the paste refuses; at the caret before note 4 it plans.
    TNvx4ABCTextReplaceItems items;
    // The selection of the copy is still in place here, and a paste does not replace selected
    // symbols.
    EXPECT_FALSE(model.ClipBoard_StandardMode_CanPaste(true, items, selection));
    model.Selection_Set(Caret(4));
    // Both passes plan from the same score, since applying a plan yields a new text and leaves the
    // model as it was. The items of the first pass must therefore be replaced by those of the
    // second, not added to.
    for (const bool bLyrics : {false, true}) {
        SCOPED_TRACE(bLyrics);
        ASSERT_TRUE(model.ClipBoard_StandardMode_CanPaste(bLyrics, items, selection));
        // The plan edits the voice, the marks and the words of one text, and its replacements must
        // not reach into each other.
        EXPECT_FALSE(ABCTextReplaceItems_Overlap(items));
        // Five symbols go in from index 5, so the caret comes to stand before index 10, the old
        // note "4".
        EXPECT_EQ(selection.GetCaretRightPos(), 10);
        // The mark on 6 moves by the five pasted symbols to 11. The copied mark was at 1 within
        // the run and lands at 5 + 1 = 6, listed last because it is added behind the existing
        // lines.
        const QString after = ApplyPlan(score, items);
        // 0:1 1:2 2:| 3:3 4:| 5:1 6:2 7:| 8:3 9:| 10:4 11:5 12:6 13:$
        EXPECT_EQ(MarkAnchors(after), QStringLiteral("1 11 6"));
        // The words of the later notes move from 5, 6 and 7 to 10, 11 and 12 in both passes. The
        // copied words appear on 5, 6 and 8 when lyrics are asked for, passing over the barline at
        // 7; otherwise the pasted notes stay without words.
        EXPECT_EQ(LyricsOnNotes(after), bLyrics ? QStringLiteral("一@0 二@1 三@3 四@10 五@11 六@12 一@5 二@6 三@8")
                                                : QStringLiteral("一@0 二@1 三@3 四@10 五@11 六@12"));
    }
}

// ---------------------------------------------------------------------------
// One mark, the marks of one symbol, one page symbol

TEST(ClipboardPlannerTest, AMarkIsCopiedAndPastedOnTheHighlightedSymbol)
{
    TCompiledScore score(ScoreDoc({".Voice", "1 2 3 $", ".Attachments", "Text@@1(0.50,-2.00) = AttachText1, a"}));
    TNvx4SimpleBuffer& model = score.Model;
    TrecNvx4Highlight highlight;
    TrecNvx4ABCTextReplaceItem item;
    model.InternalStatus.Highlight = TrecNvx4Highlight::CreateBasic(0);
    // The highlight is on a note, not on a mark, so this copy refuses even though a mark hangs on
    // that very note.
    EXPECT_FALSE(model.ClipBoard_ExtendMode_CanCopy(highlight));
    EXPECT_FALSE(model.ClipBoard_ExtendMode_CanPaste(item, highlight));  // nothing copied yet

    // A highlight takes an attach index, which is not the position in the attachments section, so
    // the position has to be converted first.
    model.InternalStatus.Highlight =
        TrecNvx4Highlight::CreateAttach(model.Attachments_GetAttachIndexFromAttachmentsIndex(0));
    ASSERT_TRUE(model.ClipBoard_ExtendMode_CanCopy(highlight));
    EXPECT_TRUE(highlight.IsEmpty());
    // The slot keeps the line with its old anchor "@@1". The new anchor comes from the highlight
    // at the time of the paste.
    EXPECT_EQ(model.InternalStatus.ClipBoardData_ExtendMode.ABCText, QStringLiteral("Text@@1(0.50,-2.00) = AttachText1, a"));

    model.InternalStatus.Highlight = TrecNvx4Highlight::CreateBasic(2);
    ASSERT_TRUE(model.ClipBoard_ExtendMode_CanPaste(item, highlight));
    // The original stays on 0 and the copy hangs on the highlighted symbol 2, so the paste adds a
    // line and moves nothing.
    EXPECT_EQ(MarkAnchors(ApplyPlan(score, {item})), QStringLiteral("0 2"));
    // The returned highlight already names the index the new mark will have, although the plan has
    // not been applied to the model yet.
    EXPECT_EQ(highlight.AttachIndex, model.GetNewHighlightForAddAttachments().AttachIndex);
}

TEST(ClipboardPlannerTest, TheMarksOfOneSymbolPasteOnlyWhereTheirKindBelongs)
{
    // 0:1 1:0 (a rest) 2:| 3:2 4:$
    TCompiledScore score(VoiceDoc("1 0 | 2 $"));
    TNvx4SimpleBuffer& model = score.Model;
    // The slot is filled by hand with one text, one arc and one branch, so that each target can be
    // judged by which of the three it lets through.
    auto& slot = model.InternalStatus.ClipBoardData_ExtendMode_AttachmentsOfSingleBasicSymbol;
    for (const TItem& item : {TextMark("x"), ArcMark(), Kind(&TItem::SetToDefaultForBranch)})
        slot.AddItem(item);
    struct TCase {
        const char* Name;
        int32_t Target;
        int32_t Pasted;
        bool bBranch;
    };
    // Three marks are offered. The rest and the barline drop the arc and keep two; the return
    // drops the branch as well and keeps the text alone.
    const TCase cases[] = {{"a note: all", 0, 3, true},
                           {"a rest: no arc", 1, 2, true},
                           {"a barline: no arc", 2, 2, true},
                           {"the return: neither", 4, 1, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TNvx4ABCTextReplaceItems items;
        // Leaving out marks that do not belong is not a refusal: the paste succeeds as long as
        // something remains, as it does on the return.
        ASSERT_TRUE(model.ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanPaste(c.Target, items));
        // One replacement: the document gets one .Attachments section of the pasted lines.
        ASSERT_EQ(items.size(), 1u);
        const QString after = ApplyPlan(score, items);
        EXPECT_EQ(after.count(QStringLiteral(".Attachments")), 1);
        // A line's kind is its keyword before the location.
        const auto keyword = [](const QString& ALine) { return ALine.trimmed().section(u'@', 0, 0); };
        int32_t pasted = 0;
        bool bArc = false, bBranch = false;
        // The planned text also holds the section's heading, which has no "@", so lines without
        // one are not counted as marks.
        for (const QString& line : items.front().NewText.split(u'\r')) {
            if (!line.contains(u'@'))
                continue;
            ++pasted;
            // The keyword is taken from a freshly written item rather than spelled out, so the
            // test follows the format if the keyword changes.
            bArc = bArc || keyword(line) == keyword(ArcMark().ToABCText());
            bBranch = bBranch || keyword(line) == keyword(Kind(&TItem::SetToDefaultForBranch).ToABCText());
        }
        EXPECT_EQ(pasted, c.Pasted);
        // The arc is in the plan just when all three marks are, which is on the note.
        EXPECT_EQ(bArc, c.Pasted == 3);
        EXPECT_EQ(bBranch, c.bBranch);
    }
}

TEST(ClipboardPlannerTest, TheMarksOfOneSymbolAreCopiedAndCutTogether)
{
    // Marks a and c hang on basic index 1 and b on 2. The line of b stands between the other two,
    // so the marks of one symbol are not neighbours in the section.
    TCompiledScore score(ScoreDoc({".Voice", "1 2 3 $", ".Attachments", "Text@@2(0.00,-2.50) = AttachText1, a",
                                   "Text@@3(0.00,-2.50) = AttachText1, b", "Text@@2(0.00,-3.50) = AttachText1, c"}));
    TNvx4SimpleBuffer& model = score.Model;
    // Symbol 0 carries no mark, so there is nothing to copy.
    EXPECT_FALSE(model.ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy(0));
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(model.ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCut(1, items));
    // One replacement for each of the lines a and c; a single one spanning both would take b
    // along.
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(MarkAnchors(ApplyPlan(score, items)), QStringLiteral("2"));
    const auto& slot = model.InternalStatus.ClipBoardData_ExtendMode_AttachmentsOfSingleBasicSymbol;
    ASSERT_EQ(slot.Items.size(), 2u);
    // The slot keeps the section's order, a before c.
    EXPECT_EQ(slot.Items[1].Text.GetABCText(), QStringLiteral("c"));
}

TEST(ClipboardPlannerTest, APageSymbolIsCopiedAndCutByItsLine)
{
    const char* const memo = "Memo@1,20,30 = 0, Memo1, AlignLeft, True, $FF000000, 一段话";
    TCompiledScore score(ScoreDoc({".Voice", "1 2 $", ".Page", memo}));
    TNvx4SimpleBuffer& model = score.Model;
    // The memo is looked up by kind because its index in the page buffer is not assumed. If none
    // is found, -1 remains and the assertion stops the test before it is used as a highlight.
    int32_t page = -1;
    for (int32_t i = 0; i < model.PageBuffer_GetCount() && page < 0; ++i)
        if (model.PageBuffer_IsMemo(i))
            page = i;
    ASSERT_GE(page, 0);
    TrecNvx4Highlight highlight;
    TrecNvx4ABCTextReplaceItem item;
    // Nothing is highlighted yet, so the copy refuses.
    EXPECT_FALSE(model.ClipBoard_PageMode_CanCopy(highlight));
    model.InternalStatus.Highlight = TrecNvx4Highlight::CreatePage(page);
    ASSERT_TRUE(model.ClipBoard_PageMode_CanCut(item, highlight));
    // The cut fills the slot as well as planning the deletion, and the line arrives there
    // unchanged, non-Latin text included.
    EXPECT_EQ(model.InternalStatus.ClipBoardData_PageMode.ABCText, QString::fromUtf8(memo));
    EXPECT_FALSE(ApplyPlan(score, {item}).contains(QStringLiteral("Memo@")));
}

// ---------------------------------------------------------------------------
// Streams

TEST(ClipboardStreamTest, EverySlotReadsBackWhatItWrote)
{
    TrecNvx4ClipBoardData_StandardMode run;
    TrecNvx4ClipBoardData_StandardMode_AttachmentsInfoItem mark;
    mark.BasicIndex = 2;
    // The backslash checks that a mark's text survives being written as a line and read again.
    mark.AttachmentsItem = TextMark("a\\b");
    run.Initialize(QString(), 3, 2, {mark});
    // The entry beginning with 4 is stored ahead of the one beginning with 0. The arrays are
    // compared whole and in order, so a reader that sorted them would fail.
    run.LyricsInfoArray.push_back({4, 1, QString()});
    run.LyricsInfoArray.push_back({0, 0, QStringLiteral("W1:一 二")});
    TrecNvx4ClipBoardData_StandardMode runBack;
    ASSERT_TRUE(runBack.FromMemeoryStream(Frame(run)));
    EXPECT_EQ(runBack.BasicSymbolCount, 3);
    EXPECT_EQ(runBack.NoteCount, 2);
    EXPECT_EQ(runBack.ABCText_VoiceSection, QString());
    ASSERT_EQ(runBack.AttachmentsInfoArray.size(), 1u);
    EXPECT_EQ(runBack.AttachmentsInfoArray[0].BasicIndex, 2);
    // Items are compared by the line they write, which covers kind, location and text at once.
    EXPECT_EQ(runBack.AttachmentsInfoArray[0].AttachmentsItem.ToABCText(), mark.AttachmentsItem.ToABCText());
    EXPECT_EQ(runBack.LyricsInfoArray, run.LyricsInfoArray);

    TrecNvx4ClipBoardData_ExtendMode text;
    text.Initialize(QStringLiteral("Text@@1(0.00,-2.50) = AttachText1, a"));
    TrecNvx4ClipBoardData_PageMode page;
    page.Initialize(QStringLiteral("Memo@1,20,30 = 0"));
    QByteArray frame;
    text.ToMemeoryStream(frame);
    TrecNvx4ClipBoardData_ExtendMode textBack;
    ASSERT_TRUE(textBack.FromMemeoryStream(frame));
    EXPECT_EQ(textBack.ABCText, text.ABCText);
    // A frame of another slot is not read as this one.
    TrecNvx4ClipBoardData_PageMode pageBack;
    EXPECT_FALSE(pageBack.FromMemeoryStream(frame));
    // The same byte array is written again: the page slot's frame must replace the earlier one, or
    // the next read would meet the old frame first.
    page.ToMemeoryStream(frame);
    // The slot that has just refused a foreign frame can still read a proper one.
    ASSERT_TRUE(pageBack.FromMemeoryStream(frame));
    EXPECT_EQ(pageBack.ABCText, page.ABCText);
}

TEST(ClipboardStreamTest, TheMarksOfOneSymbolStopAtTheFirstLineThatDoesNotRead)
{
    TrecNvx4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol marks;
    marks.AddItem(TextMark("a"));
    marks.AddItem(TextMark("b"));
    marks.AddItem(TextMark("c"));
    QByteArray frame;
    marks.ToMemeoryStream(frame);
    // The second line's "=" becomes a blank: that line no longer reads.
    const QString line = TextMark("b").ToABCText();
    // The frame stores its strings as UTF-16, two bytes a character, so the line's own bytes can
    // be searched for in it.
    const QByteArray utf16(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
    const qsizetype at = frame.indexOf(utf16);
    // The line cannot stand at the very start, where the frame has its header.
    ASSERT_GT(at, 0);
    QByteArray broken = frame;
    // Character i starts at byte 2 * i, low byte first. Overwriting that byte alone turns "=" into
    // a blank and keeps all lengths, so the frame stays whole and just the one line is spoilt.
    broken[at + 2 * line.indexOf(u'=')] = ' ';
    TrecNvx4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol back;
    // The read still succeeds. It keeps what came before the bad line and gives up the rest, so
    // the intact third mark is lost too.
    ASSERT_TRUE(back.FromMemeoryStream(broken));
    ASSERT_EQ(back.Items.size(), 1u);
    EXPECT_EQ(back.Items[0].Text.GetABCText(), QStringLiteral("a"));
}

TEST(ClipboardStreamTest, ADamagedFrameLeavesTheSlotEmpty)
{
    TrecNvx4ClipBoardData_StandardMode run;
    run.Initialize(QStringLiteral("1 2 3"), 3, 3, {});
    run.LyricsInfoArray.push_back({0, 0, QStringLiteral("W1:一 二 三")});
    // The cases each damage their own copy of this frame; writing into a copied QByteArray
    // detaches it and leaves the original as it was.
    const QByteArray good = Frame(run);
    const auto withLength = [&good](int32_t ALength) {
        QByteArray frame = good;
        // The length of the block is a little-endian 32-bit number at byte 12.
        qToLittleEndian<int32_t>(ALength, frame.data() + 12);
        return frame;
    };
    const auto withByte = [&good](int AAt, char AValue) {
        QByteArray frame = good;
        frame[AAt] = AValue;
        return frame;
    };
    const auto withCount = [&good](int32_t ACount) {
        // The voice text's count: past every byte of the block.
        QByteArray frame = good;
        qToLittleEndian<int32_t>(ACount, frame.data() + 24);
        return frame;
    };
    struct TCase {
        const char* Name;
        QByteArray Frame;
    };
    // The stored length has to match the bytes that follow exactly: three too few are refused, and
    // so are four too many. The whole frame's size is too large a length because it counts the
    // header as well.
    const TCase cases[] = {
        {"cut off", good.left(good.size() - 3)},
        {"cut inside the header", good.left(10)},
        {"wrong magic", withByte(0, 'X')},
        {"another version", withByte(4, 9)},
        {"length beyond the block", withLength(static_cast<int32_t>(good.size()))},
        {"a negative length", withLength(-1)},
        {"a string beyond the block", withCount(1 << 20)},
        {"bytes left over", good + QByteArray(4, '\0')},
        {"empty", QByteArray()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx4ClipBoardData_StandardMode slot;
        // The slot starts out filled, so the checks below show that a failed read clears it
        // instead of keeping the old content.
        slot.Initialize(QStringLiteral("5"), 1, 1, {});
        EXPECT_FALSE(slot.FromMemeoryStream(c.Frame));
        EXPECT_TRUE(slot.IsEmpty());
        // The texts are checked besides IsEmpty, so that no part of a half-read frame stays
        // behind.
        EXPECT_TRUE(slot.ABCText_VoiceSection.isEmpty());
        EXPECT_TRUE(slot.LyricsInfoArray.empty());
    }
}
