#pragma once
// For the tests of the planners: a compiled score whose caret and typed-note
// count a test sets in the model's own session, a plan applied to its text
// the way the editor applies it, and the marks of an .Attachments section
// hung on their symbols even where the section reader does not make them yet.

#include "ModelTestSupport.h"
#include "Nvx4.ABC.Common.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>

// Texts show as text in a failed expectation (CR written as \r).
inline void PrintTo(const QString& AText, std::ostream* AStream)
{
    *AStream << '"' << QString(AText).replace(u'\r', QStringLiteral("\\r")).toStdString() << '"';
}

// The score's text with the plan applied.
inline QString ApplyPlan(const TCompiledScore& AScore, const TNvx4ABCTextReplaceItems& AItems)
{
    return ABCTextReplaceItems_ApplyToText(AScore.Buffer.GetABCText(), AItems);
}

// "syllable@note" for each lyric of the score AText compiles to, in attach order.
inline QString LyricsOnNotes(const QString& AText)
{
    TCompiledScore score(AText);
    QStringList placed;
    for (int32_t k = 0; k < score.Model.Attach_GetCount(); ++k)
        if (score.Model.Attach_IsLyric(k))
            placed << score.Model.Lyric_GetPureLyricData(k).Text + u'@' +
                          QString::number(score.Model.Attach_GetBasicIndex(k));
    return placed.join(u' ');
}

// Hangs the items of the score's .Attachments lines ("Kind@location(x,y) =
// parameters") on the symbols their locations name, as attached texts, when the
// section reader has made none: each item gets its line's range, a location
// token and an offset token. A line whose location names no symbol keeps its
// item without a symbol.
inline void HangAttachmentsItems(TCompiledScore& AScore)
{
    TNvx4ABCBuffer& buffer = AScore.Buffer;
    if (buffer.Section_Attachments.GetCount() > 0)
        return;
    const QString& text = buffer.GetABCText();
    const TQkRange lines = buffer.GetLineIndexRange_SectionAttachments();
    for (int32_t line = lines.StartIndex + 1; lines.IsValid() && line <= lines.GetEndIndex(); ++line) {
        TQkRange range = buffer.LineRangeArray[line];
        if (range.Length > 0 && text[range.GetEndIndex()] == u'\r')
            --range.Length;
        const QString lineText = text.mid(range.StartIndex, range.Length);
        const int32_t at = lineText.indexOf(u'@');
        const int32_t open = lineText.indexOf(u'(');
        const int32_t close = lineText.indexOf(u')');
        if (at < 0 || open < at || close < open)
            continue;
        TrecNvx4AttachmentsItemWithParseInfo item;
        item.ParseInfo.aType = pitSectionItem_Attachments;
        item.ParseInfo.ABCTextRange = range;
        const TQkRange location = TQkRange::Create2(range.StartIndex + at, range.StartIndex + open - 1);
        TokenItems_Add(item.ParseInfo.TokenItems, ttHorzLocation, location);
        TokenItems_Add(item.ParseInfo.TokenItems, ttOffset,
                       TQkRange::Create2(range.StartIndex + open, range.StartIndex + close));
        const int32_t k = buffer.Section_Attachments.GetCount();
        buffer.Section_Attachments.AddItem(std::move(item));
        TrecNvx4HorzLocation horz;
        int32_t end = -1;
        if (!ABC_Parse_HorzLocation(text, location, horz, end))
            continue;
        const int32_t basic = AScore.Model.GetBasicIndexFromHorzLocation(horz, 0);
        if (basic < 0)
            continue;
        TrecNvx4AttachBufferItem entry = AttachTextEntry(basic, "x", TGPPointF(0, 0));
        TNvx4Symbol& symbol = *entry.Symbol;
        const int32_t index = TNvx4SimpleBufferTestAccess::Attach_AddItem(AScore.Model, std::move(entry));
        symbol.CalcInfo.SymbolBufferIndex.InitializeToAttach(index);
        symbol.CalcInfo.SymbolABCTextInfo.InitializeForAttachments(k);
    }
}

// One plan on a one-line voice: whether it agrees and the voice line after it.
struct TVoicePlanCase {
    const char* Name;
    const char* Voice;
    std::function<bool(TNvx4SimpleBuffer&, TNvx4ABCTextReplaceItems&)> Plan;
    bool bOk;
    const char* Expected;
};

// The voice line (the document's third line) after the plan.
inline QString VoiceAfterPlan(const TCompiledScore& AScore, const TNvx4ABCTextReplaceItems& AItems)
{
    return ApplyPlan(AScore, AItems).section(u'\r', 2, 2);
}

// Each case on a score of its voice; a refusal leaves no items.
inline void RunVoicePlanCases(std::initializer_list<TVoicePlanCase> ACases)
{
    for (const TVoicePlanCase& c : ACases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(VoiceDoc(c.Voice));
        TNvx4ABCTextReplaceItems items;
        ASSERT_EQ(c.Plan(score.Model, items), c.bOk);
        if (c.bOk)
            EXPECT_EQ(VoiceAfterPlan(score, items), QString::fromUtf8(c.Expected));
        else
            EXPECT_TRUE(items.empty());
    }
}
