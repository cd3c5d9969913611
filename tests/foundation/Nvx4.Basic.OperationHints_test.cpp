/*
 * Exercises the shared table of operation hints: the fixed values of its entries, the splicing of
 * a caller's text into some of them, and the list of show modes kept beside it. Entries are built
 * by OperationHintData_InitializeAll or OperationHintData_Build and then read through pointers
 * into the table. Since a build changes the table for whoever reads it next, a test that splices
 * texts has to rebuild it at the end.
 */
#include "Nvx4.Basic.OperationHints.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(OperationHintsTest, TableHoldsEveryHintWithItsFixedValues)
{
    OperationHintData_InitializeAll();
    int32_t forced = 0;
    for (int32_t t = 0; t < OperationHintTypeCount; ++t) {
        SCOPED_TRACE(t);
        const TrecNvx4OperationHintData* entry = OperationHintData_GetPtr(static_cast<TNvx4OperationHintType>(t));
        // An assertion that ends the test is needed here, because the next checks dereference the
        // pointer.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->DefaultShowMode, OperationHint_GetDefaultShowMode(static_cast<TNvx4OperationHintType>(t)));
        // Only the hint that shows the caller's text alone starts empty.
        EXPECT_EQ(entry->strHint.isEmpty(), t == ofhtAudioInputDeviceWaringWhenMp3Mp4);
        forced += entry->DefaultShowMode == ohosmForce ? 1 : 0;
    }
    // Four hints are forced; a new forced hint must raise this number.
    EXPECT_EQ(forced, 4);
    EXPECT_EQ(OperationHintData_GetPtr(ofhtImportMidi_After)->DefaultShowMode, ohosmForce);
    EXPECT_EQ(OperationHintData_GetPtr(ofhtInsertReturnAfterNote)->strHint,
              QString::fromUtf8("在此处插入回车将会把一个小节从中间断开。\r\n\r\n是否继续？"));
    EXPECT_EQ(OperationHintData_GetPtr(ofhtInsertReturnAfterNote)->Buttons, ohobYesNo);
    EXPECT_FALSE(OperationHintData_GetPtr(ofhtCorrectABCText)->DefaultModalResult);
    EXPECT_FALSE(OperationHintData_GetPtr(ofhtLongTimeNoSave)->DefaultModalResult);
    EXPECT_EQ(OperationHintData_GetPtr(ofhtBigDoc)->Buttons, ohobOK);
    // The count itself is one past the last hint, and such a type yields null instead of an entry.
    EXPECT_EQ(OperationHintData_GetPtr(static_cast<TNvx4OperationHintType>(OperationHintTypeCount)), nullptr);
}

TEST(OperationHintsTest, CallerTextIsSplicedOnlyWhereAHintTakesOne)
{
    OperationHintData_Build(ofhtAfterExtractPart, QStringLiteral("2"));
    EXPECT_TRUE(OperationHintData_GetPtr(ofhtAfterExtractPart)
                    ->strHint.startsWith(QString::fromUtf8("操作完成. 提取的是第2声部.\r\n")));
    OperationHintData_Build(ofhtChineseCharEntered, QString::fromUtf8("好"));
    EXPECT_TRUE(OperationHintData_GetPtr(ofhtChineseCharEntered)
                    ->strHint.startsWith(QString::fromUtf8("发现您刚刚输入了字符\"好\"。您想做什么？")));
    OperationHintData_Build(ofhtChangeTempoWhenExitPlay, QStringLiteral("96"));
    EXPECT_TRUE(OperationHintData_GetPtr(ofhtChangeTempoWhenExitPlay)->strHint.contains(QStringLiteral("(BPM=96)")));
    OperationHintData_Build(ofhtAudioInputDeviceWaringWhenMp3Mp4, QStringLiteral("no device"));
    EXPECT_EQ(OperationHintData_GetPtr(ofhtAudioInputDeviceWaringWhenMp3Mp4)->strHint, QStringLiteral("no device"));
    // This hint has no place for a caller's text, so the argument must leave no trace.
    OperationHintData_Build(ofhtBigDoc, QStringLiteral("ignored"));
    EXPECT_FALSE(OperationHintData_GetPtr(ofhtBigDoc)->strHint.contains(QStringLiteral("ignored")));
    // Takes the spliced texts out of the shared table again.
    OperationHintData_InitializeAll();
}

TEST(OperationHintsTest, ShowModesKeepForcedHints)
{
    std::array<TNvx4OperationHintOption_ShowMode, OperationHintTypeCount> modes{};
    // Starting from a mode that differs from the expected ones shows that SetToDefault really
    // writes the entries.
    modes.fill(ohosmOnce);
    OperationHintShowModes_SetToDefault(modes);
    EXPECT_EQ(modes[ofhtAfterExtractPart], ohosmForce);
    EXPECT_EQ(modes[ofhtPrint_Before], ohosmAlways);
    // Setting all modes skips the forced hints: printing goes from always to never, while the two
    // hints checked below stay at ohosmForce.
    OperationHintShowModes_SetAll(modes, ohosmNever);
    EXPECT_EQ(modes[ofhtPrint_Before], ohosmNever);
    EXPECT_EQ(modes[ofhtVerseCountGreaterThanOne], ohosmForce);
    EXPECT_EQ(modes[ofhtExportToMp3Mp4_After], ohosmForce);
}

} // namespace
