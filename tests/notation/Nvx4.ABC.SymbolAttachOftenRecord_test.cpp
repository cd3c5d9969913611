/*
 * Checks the record for the often-used marks together with the table that gives a mark its glyph,
 * offset and scale. The mark's enum number is the index into both the keyword list and the table,
 * so the first test walks the two side by side. Records take their starting values from a mark
 * type, are written as a keyword with transform, sides and colour, and are read back through the
 * fixture's Read.
 */
#include "Nvx4.ABC.SymbolAttachOftenRecord.h"

#include "DrawingGlobalsScope.h"
#include "NotationTestSupport.h"
#include "Nvx4.ABC.Keywords.h"

#include <gtest/gtest.h>

namespace {

class AttachOftenRecordTest : public ::testing::Test {
protected:
    bool Read(const QString& AParams, TrecNvx4SymbolAttachOften& AValue)
    {
        TrecNvx4ABCParseInfo_AttachOften info;
        int32_t end = -1;
        const bool bRead = ABC_Parse_AttachOften(AParams, ItemParams(AParams), info, end);
        AValue = info.Value;
        return bRead;
    }

    TDrawingGlobalsScope FGlobals;
};

using TOften = TNvx4AttachmentsGroupItemArray_Often;

} // namespace

TEST_F(AttachOftenRecordTest, EveryMarkHasAGlyphAKeywordAndItsDefaults)
{
    // The loop uses the same index for the keyword list and the table. A shorter list would be
    // read past its end, so a difference in size stops the test here.
    ASSERT_EQ(ABC_OftenKeywords().size(), AttachmentsOftenCount);
    for (int i = 0; i < AttachmentsOftenCount; ++i) {
        SCOPED_TRACE(ABC_OftenKeywords()[i].toStdString());
        const auto row = TOften::GetItemPtr(TNvx4AttachmentsGroupItemType_Often(i));
        ASSERT_NE(row, nullptr);
        // The next lines go through this pointer, so a missing glyph has to end the test and not
        // just be noted.
        ASSERT_NE(row->FontInfo, nullptr);
        EXPECT_NE(row->FontInfo->Unicode, 0);
        // The name is held in the table row and in the font's glyph information, and the two must
        // agree.
        EXPECT_EQ(row->DetailName, row->FontInfo->DetailName);
        EXPECT_TRUE(row->Ocupy.IsEmpty());
        EXPECT_FALSE(row->Transform.bMirror || row->Transform.bItalic);
    }
    // The count is one past the last mark. Such an index gives a null pointer, which callers have
    // to expect.
    EXPECT_EQ(TOften::GetItemPtr(TNvx4AttachmentsGroupItemType_Often(AttachmentsOftenCount)), nullptr);

    // Only the horizontal scale differs between marks: 1.3 for the accompaniment brackets and 1.2
    // for the arrow glide, while the vertical scale is 1 in all these rows.
    struct Case {
        TNvx4AttachmentsGroupItemType_Often Type;
        const char* Glyph;
        TGPPointF Offset;
        float Sx;
    } cases[] = {
        {agitoHuanQi, "换气", {-1, -0.8f}, 1},
        {agitoRepeat_DC, "反复-DC", {0, 1.8f}, 1},
        {agitoArticulation_YanYin, "延音(任意延长)(Fermata)", {0, -1.7f}, 1},
        // The accompaniment brackets stand wider than their glyph, so do the arrow glides.
        {agitoAccompStart, "左圆括号(AccompStart)", {-1, 0.2f}, 1.3f},
        {agitoAccompEnd, "右圆括号(AccompEnd)", {1, 0.2f}, 1.3f},
        {agitoGlideDown_Arrow, "下滑音(箭头)", {0.9f, -0.3f}, 1.2f},
        {agitoGlideUp_Wave, "上滑音(波浪线)", {1, -0.4f}, 1},
        {agitoRepeat_Segno23, "重复-Segno23", {0, -2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Glyph);
        const auto row = TOften::GetItemPtr(c.Type);
        EXPECT_EQ(row->DetailName, QString::fromUtf8(c.Glyph));
        EXPECT_EQ(row->OffsetCoef, c.Offset);
        EXPECT_FLOAT_EQ(row->Transform.Sx, c.Sx);
        EXPECT_FLOAT_EQ(row->Transform.Sy, 1);
    }
}

TEST_F(AttachOftenRecordTest, ANewBreathMark)
{
    TrecNvx4SymbolAttachOften rec;
    // A colour that is plainly not the default is set first, so the check below shows that
    // SetToDefault overwrites it.
    rec.Color = 0;
    rec.SetToDefault();
    EXPECT_EQ(rec.ItemType, agitoHuanQi);
    EXPECT_FLOAT_EQ(rec.Transform.Sx, 1);
    EXPECT_FLOAT_EQ(rec.Transform.Sy, 1);
    EXPECT_TRUE(rec.Ocupy.IsEmpty());
    EXPECT_TRUE(rec.bAutoColor);
    EXPECT_EQ(rec.Color, GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd());
    // The adjustments are factors, not amounts to add: 1 times 0.5 leaves 0.5 for the height,
    // where adding would give 1.5.
    rec.AdjustScaleX(2);
    rec.AdjustScaleY(0.5f);
    EXPECT_FLOAT_EQ(rec.Transform.Sx, 2);
    EXPECT_FLOAT_EQ(rec.Transform.Sy, 0.5f);
}

TEST_F(AttachOftenRecordTest, OnlyTheTwoLinesAreLineSymbols)
{
    for (int i = 0; i < AttachmentsOftenCount; ++i) {
        TrecNvx4SymbolAttachOften rec;
        rec.Initialize(TNvx4AttachmentsGroupItemType_Often(i));
        // This starts as true, so the horizontal line passes only if IsLineSymbol really writes
        // false. For other marks the value is not looked at.
        bool bVert = true;
        const bool bLine = rec.IsLineSymbol(bVert);
        EXPECT_EQ(bLine, i == agitoLineVert || i == agitoLineHorz) << i;
        if (bLine) {
            EXPECT_EQ(bVert, i == agitoLineVert);
        }
    }
}

TEST_F(AttachOftenRecordTest, WritesAndReadsBack)
{
    TrecNvx4SymbolAttachOften rec;
    rec.Initialize(agitoAccompStart);
    rec.Ocupy = {atotUp, atotRight};
    rec.Color = 0xFF00FF00;
    rec.bAutoColor = false;
    const QString text = rec.ToABCText();
    // Only the two ends of the text are spelled out here. The transform in between is covered by
    // comparing the whole text after reading it back.
    EXPECT_TRUE(text.startsWith("YuanKuoHao-Left, {")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(", [UR], $FF00FF00, False")) << text.toStdString();
    TrecNvx4SymbolAttachOften back;
    ASSERT_TRUE(Read(text, back));
    EXPECT_EQ(back.ItemType, agitoAccompStart);
    EXPECT_EQ(back.ToABCText(), text);
}

TEST_F(AttachOftenRecordTest, KeywordsReadInAnyCaseLongestFirst)
{
    // Force-pp is the beginning of Force-ppp, so the longer keyword has to be tried first or the
    // last p would be left over. RenYiYanChang is one more keyword for the mark
    // agitoArticulation_YanYin.
    struct Case {
        const char* Text;
        bool bRead;
        TNvx4AttachmentsGroupItemType_Often Type;
    } cases[] = {
        {"huanqi, {}", true, agitoHuanQi},
        {"Force-pp, {}", true, agitoForce_pp},
        {"Force-ppp, {}", true, agitoForce_ppp},
        {"Segno12, {}", true, agitoRepeat_Segno12},
        {"RenYiYanChang, {}, [D]", true, agitoArticulation_YanYin},
        // At least two parameters.
        {"HuanQi", false, agitoHuanQi},
        {"Nothing, {}", false, agitoHuanQi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TrecNvx4SymbolAttachOften rec;
        EXPECT_EQ(Read(c.Text, rec), c.bRead);
        // The type is compared for refused texts as well: a failed read leaves the breath mark,
        // the type a new record starts with.
        EXPECT_EQ(rec.ItemType, c.Type);
    }
}
