// The document's counts, the song, paragraph, system and part queries left
// to the document family, the title readers, and the way back from a
// symbol to its parsed item.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Adds exactly one page symbol to each document that includes it. The queries below find it on
// page 0.
const char* const Memo = "Memo@1,150,250 = 0, Memo1, AlignLeft, True, $FF000000, 一段话";

// The sums must agree: 8 basic, 5 attached and 1 page symbol make 14. The five attached ones are
// two lyrics, one articulation and two attachments items. The extend symbol is counted under
// AttachmentsSymbolCount_Lyric.
TEST(SimpleBufferDocInfoTest, CountsEveryKindOnceAndExtendSymbolsAsTheStatisticsShowThem)
{
    // basic: 4 notes, a barline, a text, a meter, a return; attached: an
    // articulation, two lyrics, an attached text and an extend symbol; a memo.
    TCompiledScore score(ScoreDoc({".Voice", "{DunYin}1 2 | \"abc\" 2/4 3 $ 4", ".Words", "W1@@1:a b", ".Attachments",
                                   "Text@@1(0.00,-2.50) = AttachText1, a", "Extend@1,1(0,-2.5) = {\\xf00c}", ".Page",
                                   Memo}));
    const TNvx4SimpleBuffer& model = score.Model;
    TNvx4DocInfo info;
    // A wrong value set beforehand, to show that GetDocInfo overwrites what the caller's record
    // holds.
    info.PageCount = 99;
    model.GetDocInfo(info);
    struct TCase {
        const char* Name;
        int32_t Value;
        int32_t Expected;
    };
    // The measure counts are compared with the model's own count, so this test does not depend on
    // how the line with the lone note is divided.
    const TCase cases[] = {
        {"pages", info.PageCount, 1},
        {"lines", info.LineCount, 2},
        {"measures", info.MeasureCount, model.Measure_GetCount()},
        {"parts", info.System_PartCount, 1},
        {"system lines", info.System_LineCount, 2},
        {"system measures", info.System_MeasureCount, model.Measure_GetCount()},
        {"basic", info.SymbolCount_Basic, 8},
        {"attach", info.SymbolCount_Attach, 5},
        {"page", info.SymbolCount_Page, 1},
        {"total", info.SymbolCount_Total, 14},
        {"notes", info.BasicSymbolCount_Note, 4},
        {"barlines", info.BasicSymbolCount_Barline, 1},
        {"texts", info.BasicSymbolCount_Text, 1},
        {"meters", info.BasicSymbolCount_Meter, 1},
        {"accompaniment markers", info.BasicSymbolCount_AccompMarker, 0},
        {"returns", info.BasicSymbolCount_Return, 1},
        {"lyrics", info.AttachSymbolCount_Lyric, 2},
        {"articulations", info.AttachSymbolCount_Articulation, 1},
        {"attachments items", info.AttachSymbolCount_Attachments, 2},
        {"attached texts", info.AttachmentsSymbolCount_Text, 1},
        {"extend symbols", info.AttachmentsSymbolCount_Lyric, 1},
        {"attached arcs", info.AttachmentsSymbolCount_Arc, 0},
        {"memos", info.PageSymbolCount_Memo, 1},
        {"page title blocks", info.PageSymbolCount_TitleBlock, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Value, c.Expected);
    }
}

// A reference names a buffer and an index in it. An index outside that buffer gives -1 instead of
// a page: the score has two basic symbols, so basic index 2 is one too many.
TEST(SimpleBufferDocInfoTest, PagesOfSymbolsByTheirBufferReference)
{
    TCompiledScore score(ScoreDoc({".Voice", "1 2", ".Words", "W1@@2:a", ".Page", Memo}));
    const TNvx4SimpleBuffer& model = score.Model;
    struct TCase {
        TrecNvx4SymbolBufferIndex Index;
        int32_t Page;
    };
    const TCase cases[] = {{{sbtBasic, 1}, 0}, {{sbtBasic, 2}, -1}, {{sbtAttach, 0}, 0},
                           {{sbtAttach, 1}, -1}, {{sbtPage, 0}, 0},  {{sbtPage, -1}, -1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Index.BufferInex);
        EXPECT_EQ(model.GetPageIndexFromSymbolBufferIndex(c.Index), c.Page);
    }
    EXPECT_EQ(model.GetPageIndexFromSymbol(model.Attach_GetSymbol(0)), 0);
    // A null symbol is accepted and has no page.
    EXPECT_EQ(model.GetPageIndexFromSymbol(nullptr), -1);
}

TEST(SimpleBufferDocInfoTest, SongsOfLinesAndMeasures)
{
    // Song 0: line 0 « 1 | 2 $»; song 1: line 1 the empty « $», line 2 « 3 | 4».
    TCompiledScore score(ScoreDoc({".Voice", "1 | 2 $(False,0,1,False,False,True)", "$ 3 | 4"}));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.SectionInfo_GetCount(), 2);
    ASSERT_EQ(model.Line_GetCount(), 3);
    for (int32_t line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(model.SectionInfo_IndexOf_FromLineIndex(line), line == 0 ? 0 : 1);
        EXPECT_EQ(model.SectionInfo_Line_IsFirstNonEmptyLineOfSong(line), line != 1);
    }
    // Line and measure indexes one past the last give -1.
    EXPECT_EQ(model.SectionInfo_IndexOf_FromLineIndex(3), -1);
    EXPECT_EQ(model.SectionInfo_IndexOf_FromMeasureIndex(1), 0);
    EXPECT_EQ(model.SectionInfo_IndexOf_FromMeasureIndex(model.Measure_GetCount() - 1), 1);
    EXPECT_EQ(model.SectionInfo_IndexOf_FromMeasureIndex(model.Measure_GetCount()), -1);
    EXPECT_TRUE(model.SectionInfo_SongIsSinglePart(1));
    // There are songs 0 and 1. Index 2 gives false, not an error.
    EXPECT_FALSE(model.SectionInfo_SongIsSinglePart(2));
    // Index 5 lies beyond both songs and gives the tempo of a default record.
    EXPECT_EQ(model.SectionInfo_Get_InitMeterAndKeyAndTempo_FromTitleBlock(5).Tempo,
              TrecNvx5MeterAndKeyAndTempo().Tempo);
    // Every non-empty line without a brace is a one-part system of its own.
    EXPECT_EQ(model.SectionInfo_GetBasicIndexRangeArray_FromPartIndex(0, 0).RangeArray.size(), 1u);
    EXPECT_EQ(model.SectionInfo_GetMeasureRangeArray_FromPartIndex(1, 0).RangeArray.size(), 1u);
    EXPECT_TRUE(model.IsFirstPartFromLineIndex(2));
    EXPECT_TRUE(model.IsFirstPartFromMBasicIndex(0));
    EXPECT_FALSE(model.IsFirstPartFromLineIndex(-1));
    EXPECT_TRUE(model.IsSinglePartFromMeasureIndex(0));
    EXPECT_TRUE(model.IsSinglePartFromSystemMeasureIndex(0));
    // Of the three lines the empty one forms no system, which leaves two.
    EXPECT_EQ(model.GetSystemLineCount(), 2);
    EXPECT_EQ(model.GetSystemMeasureCount(), model.Measure_GetCount());
}

TEST(SimpleBufferDocInfoTest, ParagraphsOfTheSelectionAndTheirGaps)
{
    // Paragraph 0 « 1 2 $», 1 the empty « $», 2 « 3 $(gap 2)», 3 « 4».
    TCompiledScore score(VoiceDoc("1 2 $ $ 3 $(False,0,2) 4"));
    TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.GetParagraphsCount(), 4);
    // Create2 takes the first and the last index, both included. Paragraph 1 has gap 1, and
    // paragraph 2 has the gap 2 written in its return.
    EXPECT_EQ(model.GetParagrahGap_Range(TQkRange::Create2(1, 2)), (std::vector<float>{1, 2}));
    // Paragraphs 2 to 7 run past the last one, 3. The answer is empty, not the gaps of those that
    // exist.
    EXPECT_TRUE(model.GetParagrahGap_Range(TQkRange::Create2(2, 7)).empty());
    // The argument is the index of a symbol in the paragraph, not of the paragraph: symbol 1 is
    // the note "2", and its paragraph ends with the return at symbol 2.
    EXPECT_EQ(model.Paragraph_GetReturnBasicIndex(1), 2);
    EXPECT_EQ(model.Paragraph_GetReturnBasicIndex(6), -1) << "the last paragraph has no return";
    EXPECT_EQ(model.GetParagraphIndexFromMeasureIndex(model.GetMeasureIndexFromBasicIndex(4)), 2);

    // A caret alone selects no paragraphs but stands in one.
    model.Selection_Set(model.GetSelectionForBasicIndexRange(TQkRange::Create(4, 1)));
    model.Selection_Clear();
    EXPECT_FALSE(model.GetParagraphRangeFromSelection().IsValid());
    EXPECT_TRUE(model.GetParagrahGap_FromSelection().empty());
    EXPECT_EQ(model.Selection_GetParagraphRange(), TQkRange::Create(2, 1));

    // Symbols 1 to 6 reach from the middle of paragraph 0 to paragraph 3. A paragraph that is
    // touched counts as a whole. The empty paragraph 1 is in the range and has a gap, but is left
    // out of the non-empty ones.
    model.Selection_SetFromBasicIndexRange(TQkRange::Create2(1, 6));
    EXPECT_EQ(model.GetParagraphRangeFromSelection(), TQkRange::Create2(0, 3));
    EXPECT_EQ(model.GetNonEmptyParagraphArrayFromSelection(), (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(model.GetNonEmptyParagraphCountFromSelection(), 3);
    EXPECT_EQ(model.GetParagrahGap_FromSelection().size(), 4u);
}

TEST(SimpleBufferDocInfoTest, AHiddenRestMeasureHidesEverySymbolAndHoldsOnlyRests)
{
    TCompiledScore score(VoiceDoc("1 | 0{C:0,None} 0{C:0,None} |{C:0,None} 0{C:0,None} 2{C:0,None} |{C:0,None} 0 0"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Measure_GetCount(), 4);
    ASSERT_TRUE(model.Basic_IsHided(4)) << "a hidden barline";
    // Measure 1 is hidden completely and has rests alone. Measure 2 is hidden too but has the note
    // "2", measure 3 has rests that are visible, and measure 0 has a visible note.
    const bool expected[] = {false, true, false, false};
    for (int32_t m = 0; m < 4; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(model.IsHidedRestMeasure(m), expected[m]);
    }
    EXPECT_FALSE(model.IsHidedRestMeasure(4));
    EXPECT_TRUE(model.IsHidedRestSystemMeasure(1)) << "its one-part system measure";
    EXPECT_FALSE(model.IsHidedRestSystemMeasure(0));
    TCompiledScore hidden(VoiceDoc("1{C:0,None} 2{C:0,None} 3"));
    // Hidden symbols in the score do not matter without a selection. Selecting the two hidden
    // notes and not the third then gives shlAll.
    EXPECT_EQ(hidden.Model.GetHideLevel_Selection(), shlNone) << "nothing selected";
    hidden.Model.Selection_SetFromBasicIndexRange(TQkRange::Create2(0, 1));
    EXPECT_EQ(hidden.Model.GetHideLevel_Selection(), shlAll);
}

TEST(SimpleBufferDocInfoTest, TitleReadersAndParsedItems)
{
    TCompiledScore score(ScoreDoc({".Title", "Title = {我的歌}", "KeyAndMeters = {1=D,3/4}", ".Voice", "1 2",
                                   ".Words", "W1@@1:a", ".Attachments", "Text@@2(0.50,-2.00) = AttachText1, c", ".Page",
                                   Memo}));
    const TNvx4SimpleBuffer& model = score.Model;
    EXPECT_EQ(model.GetTitleText(true, true), QStringLiteral("我的歌"));
    // The title's "1=D" is read as key 2, and "3/4" as one meter whose FenZi is 3.
    EXPECT_EQ(model.GetInitKey(), 2);
    ASSERT_EQ(model.GetMetersFromTitleBlock().size(), 1u);
    EXPECT_EQ(model.GetMetersFromTitleBlock()[0].FenZi, 3);

    // Attach 0 is the lyric, attach 1 the text.
    ASSERT_TRUE(model.Attach_IsLyric(0));
    ASSERT_TRUE(model.Attach_IsAttachText(1));
    // A lyric is an attached symbol but has no attachments item, hence the null pointer.
    EXPECT_EQ(model.Attachments_GetPtr_FromAttachIndex(0), nullptr);
    ASSERT_NE(model.Attachments_GetItemPtr_FromAttachIndex(1), nullptr);
    // The two index kinds differ: the text is attached symbol 1, because the lyric comes first,
    // but attachments item 0.
    EXPECT_EQ(model.Attachments_GetItemPtr_FromAttachIndex(1), model.Attachments_GetItemPtr_FromAttachmentsIndex(0));
    TrecNvx4SectionItem_Attachments_Header header;
    EXPECT_TRUE(model.GetAttachmentsHeader(1, header));
    EXPECT_EQ(header.aType, satitText);
    EXPECT_EQ(header.OffsetCoef, TGPPointF(0.5f, -2.0f));
    // The header still holds the text's offset (0.5, -2) from the call before. A failed call
    // resets it to the defaults, so no old values are left for the caller.
    EXPECT_FALSE(model.GetAttachmentsHeader(0, header));
    EXPECT_EQ(header.OffsetCoef, TrecNvx4SectionItem_Attachments_Header().OffsetCoef);
    ASSERT_NE(model.GetSectionItemPtr_Page(0), nullptr);
    // The page item with parse information leads back to the same stretch of ABC text as the
    // model's own lookup by page symbol index.
    EXPECT_EQ(model.GetSectionItemPtr_Page_WithParseInfo(0)->ParseInfo.ABCTextRange,
              model.GetABCTextRangeFromPageSymbolIndex(0));
    EXPECT_EQ(model.GetSectionItemPtr_Page(1), nullptr);
}

} // namespace
