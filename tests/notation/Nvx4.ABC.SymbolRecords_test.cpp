/*
 * Checks how arc records turn into ABC text, how an arc start is found by its depth, and what a
 * reset clears and what it keeps. The tests fill records by hand, call the writer or SetToDefault,
 * and compare the outcome with literal values or with a freshly built record.
 */
#include "Nvx4.ABC.SymbolRecords.h"

#include <gtest/gtest.h>

namespace {

TEST(ABCSymbolRecordsTest, ArcStartText)
{
    // The group is written no further than the last field that is set, and the fields before it
    // are filled in: a style alone, aasHide, gives "{(0:0,0.00,5}", while an offset alone leaves
    // the tuplet place empty, "{(,0.50}".
    struct Case {
        TrecNvx4ArcABCInfo Info;
        const char* Text;
    } cases[] = {
        {{0, 0, 0, aasNone}, "("},
        {{0, 7, 0, aasNone}, "("}, // a duration without a tuplet is not written
        {{0, 0, 0.5f, aasNone}, "{(,0.50}"},
        {{3, 0, 0, aasNone}, "{(3}"},
        {{3, 7, 0, aasNone}, "{(3:7}"},
        {{3, 0, -1.25f, aasNone}, "{(3:0,-1.25}"},
        {{0, 0, 0, aasHide}, "{(0:0,0.00,5}"},
        {{3, 7, 0.5f, aasArrow}, "{(3:7,0.50,1}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(c.Info.ToABCText_ArcStarting(), c.Text);
    }
    EXPECT_TRUE(cases[6].Info.ArrowStyleIsHide());
    // This case has all four fields set, so the reset has something to clear in each.
    TrecNvx4ArcABCInfo info = cases[7].Info;
    info.SetToDefault();
    EXPECT_EQ(info, TrecNvx4ArcABCInfo());
}

TEST(ABCSymbolRecordsTest, ArcStartsByDepthAndResetsThatKeepTheModelsCounts)
{
    TrecNvx4ABCAttachmentsInfoWithinSectionVoice info;
    info.ArcInfo.ArcStartCount_Copy = 2;
    info.ArcInfo.ArcEndCount_Copy = 1;
    info.ArcInfo.ArcStartings = {{1, {3, 0, 0, aasNone}, {}}, {0, {0, 0, 0.5f, aasNone}, {}}, {1, {5, 0, 0, aasNone}, {}}};
    info.ArcInfo.ArcEndings = 1;
    info.FangZiInfo.Initialize(true, QStringLiteral("1."));
    info.Articulations = {{mfsaBoYin, {}}, {mfsaDunYin, {}}};

    TrecNvx4ArcABCInfo found;
    ASSERT_TRUE(info.ArcInfo.GetArcABCInfoFromDepth(1, found));
    EXPECT_EQ(found.TupletNumber, 3); // the first start of that depth
    // The leftover 9 proves that a failed lookup resets its output instead of leaving it alone.
    found.TupletNumber = 9;
    EXPECT_FALSE(info.ArcInfo.GetArcABCInfoFromDepth(4, found));
    EXPECT_EQ(found, TrecNvx4ArcABCInfo());
    EXPECT_EQ(info.GetArticulationArray(), (std::vector<TNvx4Articulation>{mfsaBoYin, mfsaDunYin}));

    info.SetToDefault();
    EXPECT_TRUE(info.ArcInfo.ArcStartings.empty());
    EXPECT_EQ(info.ArcInfo.ArcEndings, 0);
    EXPECT_EQ(info.ArcInfo.ArcStartCount_Copy, 2);
    EXPECT_EQ(info.ArcInfo.ArcEndCount_Copy, 1);
    EXPECT_FALSE(info.FangZiInfo.bWithFangZi);
    EXPECT_TRUE(info.Articulations.empty());
}

TEST(ABCSymbolRecordsTest, ArcItemDefaultsKeepTheLineIndexes)
{
    TrecNvx4ArcInfoItem item;
    item.BasicIndexRange = TQkRange::Create(3, 4);
    item.LineIndex_Start = 2;
    item.LineIndex_End = 3;
    item.bWrap = true;
    item.AttachIndex_Full = 7;
    item.AttachIndex_Left = 8;
    // Both indexes are set here, and with bWrap on the left one wins.
    EXPECT_EQ(item.GetAttachIndex(), 8);
    item.SetToDefault();
    EXPECT_EQ(item.GetAttachIndex(), -1);
    EXPECT_FALSE(item.BasicIndexRange.IsValid());
    EXPECT_EQ(item.Depth_Start, -1);
    EXPECT_EQ(item.LineIndex_Start, 2);
    EXPECT_EQ(item.LineIndex_End, 3);
    item.ABCInfo.ExtraVertOffsetCoef = 0.5f;
    EXPECT_TRUE(item.IsForceVertLocation());
    EXPECT_FALSE(item.WithTuplet());
}

} // namespace
