/*
 * Walks a model's store and layout in a fixed order and writes their fields to a text stream,
 * reading the model without changing it. DumpModelText opens a stream on a string and hands it to
 * DumpModel, which writes each entry's label and index and leaves symbol fields to DumpSymbol. The
 * results of the rules check come last. Small formatters turn numbers, rectangles and ranges into
 * text, so equal values look the same wherever they occur. Field order and labels are part of the
 * result: changing either changes the text of every model.
 */
#pragma once
// The laid-out model of a compile as text, one line per symbol, line, page,
// measure, arc and volta, so that two compiles can be compared line by line:
// tools/model_dump writes it for a score, and tests compare the models of
// two ways to the same document.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include <QString>
#include <QTextStream>

namespace ModelDump {

// Nine significant digits are enough to tell any two different float values apart, so even a
// last-bit change shows; 0.1f comes out as 0.100000001. QString::number ignores the default
// locale, so the decimal sign stays a point.
inline QString Num(float AValue) { return QString::number(AValue, 'g', 9); }

inline QString Rect(const TGPRectF& ARect)
{
    return Num(ARect.X) + u' ' + Num(ARect.Y) + u' ' + Num(ARect.Width) + u' ' + Num(ARect.Height);
}

// Start and length, not start and end: a range from 4 to 6 inclusive reads "4+3". An empty range
// still shows where it starts.
inline QString Range(const TQkRange& ARange)
{
    return QString::number(ARange.StartIndex) + u'+' + QString::number(ARange.Length);
}

inline QString Bounds(const TrecNvx4CalcInfo_BoundsInfo& ABounds)
{
    return QStringLiteral("black(") + Rect(ABounds.Black) + QStringLiteral(") layout(") + Rect(ABounds.Layout) + u')';
}

// Continues a line the caller has begun with a label and index, which is why the text starts with
// a blank, and ends that line itself.
inline void DumpSymbol(QTextStream& AOut, const TNvx4Symbol& ASymbol)
{
    const TrecNvx4SymbolCalcInfo& info = ASymbol.CalcInfo;
    // The kind is written as its enum number, so renumbering the enum changes the dump even when
    // the layout is the same.
    AOut << " type " << static_cast<int>(ASymbol.GetSymbolType()) << " pos " << Num(ASymbol.GetPos().X) << ' '
         << Num(ASymbol.GetPos().Y) << " aw " << Num(ASymbol.GetAWCoef()) << " dv " << Num(info.DV.DV) << " bounds("
         << Rect(ASymbol.GetBoundsWithPos()) << ") self " << Bounds(info.Bounds_Self) << " total "
         << Bounds(info.Bounds_Total) << " lyric " << Num(info.ExtraBoundsForLyric_Left) << ' '
         << Num(info.ExtraBoundsForLyric_Right);
    // An attached symbol carries none of these: it reads as a basic one without them.
    static const TrecNvx4BasicSymbolInfo None{};
    const TrecNvx4BasicSymbolInfo* basic = ASymbol.GetBasicInfoPtr();
    const TrecNvx4BasicSymbolInfo& facts = basic ? *basic : None;
    AOut << " key " << facts.Key << " midi";
    // A uint8_t is promoted to int here, so note 60 is written as "60" and not as a character.
    for (uint8_t note : facts.MidiNotes)
        AOut << ' ' << note;
    // The lists vary in length, so a word opens each one; an empty list leaves just its word.
    AOut << " attach";
    for (int32_t attach : facts.AttachmentsInfo.AttachIndexArray.Attachments)
        AOut << ' ' << attach;
    AOut << " lyrics";
    for (int32_t attach : facts.AttachmentsInfo.AttachIndexArray.Lyrics)
        AOut << ' ' << attach;
    AOut << '\n';
}

// What the rules check every compile runs found.
inline void DumpOnlineRulesCheck(QTextStream& AOut, const TrecNvx4SimpleBufferRulesCheckResult& AResult)
{
    // The count comes before the items, so an empty list still gives a line, such as "rules
    // measures 0:".
    const auto list = [&AOut](const char* AName, const std::vector<int32_t>& AItems) {
        AOut << AName << ' ' << AItems.size() << ':';
        for (const int32_t item : AItems)
            AOut << ' ' << item;
        AOut << '\n';
    };
    AOut << "rules title " << AResult.RulesCheckResult_Error_TitleBlock_SongNameScatterAlign << ' '
         << AResult.RulesCheckResult_Error_TitleBlock_KeyAndMeters << ' '
         << AResult.RulesCheckResult_Error_TitleBlock_Tempo << " verses "
         << AResult.RulesCheckResult_Error_Lyric_VerseSize.VerseCount << ' '
         << AResult.RulesCheckResult_Error_Lyric_VerseSize.LyricCount << '\n';
    list("rules measures", AResult.RulesCheckResult_ErrorArray_MeasureDVSum);
    list("rules lyrics placed", AResult.RulesCheckResult_ErrorArray_LyricLocate);
    // These items are records and not plain indexes, so the lambda above cannot write them. Each
    // reads as its two verses and a range: verses 0 and 1 over basic symbols 4 to 6 give "0/1
    // 4+3".
    AOut << "rules lyrics overlapping " << AResult.RulesCheckResult_ErrorArray_LyricOverlap.size() << ':';
    for (const TrecNvx4RulesCheckItem_LyricOverlap& item : AResult.RulesCheckResult_ErrorArray_LyricOverlap)
        AOut << ' ' << item.VerseIndex1 << '/' << item.VerseIndex2 << ' ' << Range(item.BasicIndexRange);
    AOut << '\n';
}

inline void DumpModel(QTextStream& AOut, const TNvx4SimpleBuffer& AModel)
{
    const TrecNvx4SimpleBufferStore& store = AModel.Store();
    const TrecNvx4SimpleBufferLayout& layout = AModel.Layout();
    // Basic entries are dereferenced unchecked, as page entries are further down, so each must
    // hold a symbol; only attach entries may be empty.
    for (size_t i = 0; i < store.BasicBuffer.size(); ++i) {
        AOut << "basic " << i;
        DumpSymbol(AOut, *store.BasicBuffer[i]);
    }
    for (size_t i = 0; i < store.AttachBuffer.size(); ++i) {
        const TrecNvx4AttachBufferItem& item = store.AttachBuffer[i];
        AOut << "attach " << i << " on " << item.SourceIndex << ' ' << item.SourceIndex2 << " offset "
             << Num(item.AttachOffset.X) << ' ' << Num(item.AttachOffset.Y);
        // Both branches end the line, DumpSymbol with its own newline. An entry without a symbol
        // keeps its line, so the indexes in the dump match those of the buffer.
        if (item.Symbol)
            DumpSymbol(AOut, *item.Symbol);
        else
            AOut << " none\n";
    }
    for (size_t i = 0; i < store.PageBuffer.size(); ++i) {
        AOut << "pagesymbol " << i;
        DumpSymbol(AOut, *store.PageBuffer[i]);
    }
    for (size_t i = 0; i < layout.MeasureInfoArray.size(); ++i) {
        const TrecNvx4MeasureInfoItem& m = layout.MeasureInfoArray[i];
        AOut << "measure " << i << ' ' << Range(m.BasicIndexRange) << " meter " << m.Meter_Final.FenZi << '/'
             << m.Meter_Final.FenMu << " dv " << Num(m.DVSum) << " error " << static_cast<int>(m.ErrorType)
             << " song " << m.SongInfo.SongIndex << ' ' << m.SongInfo.SystemMeasureIndexWithinSong << '\n';
    }
    for (size_t i = 0; i < layout.LineInfoArray.size(); ++i) {
        const TrecNvx4LineInfoItem& l = layout.LineInfoArray[i];
        AOut << "line " << i << ' ' << Range(l.BasicIndexRange) << ' ' << Range(l.MeasureIndexRange) << " return "
             << l.bWithReturn << " offsets " << Num(l.VertOffset_BasicSymbol_Top) << ' '
             << Num(l.VertOffset_BasicSymbol_Bottom) << ' ' << Num(l.VertOffset_FirstLyricLine) << " zoom "
             << Num(l.ZoomFactor) << ' ' << Bounds(l.Bounds) << '\n';
    }
    for (size_t i = 0; i < layout.PageInfoArray.size(); ++i) {
        const TrecNvx4PageInfoItem& p = layout.PageInfoArray[i];
        AOut << "page " << i << ' ' << Range(p.LineIndexRange) << ' ' << Range(p.MeasureIndexRange) << ' '
             << Range(p.BasicIndexRange) << ' ' << Bounds(p.Bounds) << '\n';
    }
    for (size_t i = 0; i < layout.ArcInfoArray.size(); ++i) {
        const TrecNvx4ArcInfoItem& a = layout.ArcInfoArray[i];
        AOut << "arc " << i << ' ' << Range(a.BasicIndexRange) << " depth " << a.Depth_Start << ' ' << a.Depth_End
             << " tie " << a.bTie << " wrap " << a.bWrap << " lines " << a.LineIndex_Start << ' ' << a.LineIndex_End
             << " attach " << a.AttachIndex_Full << ' ' << a.AttachIndex_Left << ' ' << a.AttachIndex_Right << '\n';
    }
    // The full, left and right values are written whether or not the volta wraps, so a change in a
    // part shows in either case.
    for (size_t i = 0; i < layout.FangZiInfoArray.size(); ++i) {
        const TrecNvx4FangZiInfoItem& f = layout.FangZiInfoArray[i];
        AOut << "volta " << i << ' ' << Range(f.MeasureIndexRange) << ' ' << f.Text_ABC << " wrap " << f.bWrap << ' '
             << Range(f.BasicIndexRange_Full) << ' ' << Range(f.BasicIndexRange_Left) << ' '
             << Range(f.BasicIndexRange_Right) << " tops " << Num(f.ArcsTopAtLine_Full) << ' '
             << Num(f.ArcsTopAtLine_Left) << ' ' << Num(f.ArcsTopAtLine_Right) << '\n';
    }
    // Only the number of changes in each song is written; a change whose content differs while the
    // count stays equal does not show on this line.
    for (size_t s = 0; s < store.EventArray_MeterAndKeyAndTempoChange.size(); ++s)
        AOut << "song " << s << " changes " << store.EventArray_MeterAndKeyAndTempoChange[s].size() << '\n';
    AOut << "title " << Rect(layout.TitleBlockBounds) << " firstline " << Num(layout.FirstLineTop_Min) << '\n';
    DumpOnlineRulesCheck(AOut, AModel.RulesCheckResult());
}

// The dump as one text.
inline QString DumpModelText(const TNvx4SimpleBuffer& AModel)
{
    // The stream holds a pointer to text, so text is declared first and outlives it. The flush
    // hands over whatever the stream may still hold before text is returned.
    QString text;
    QTextStream out(&text);
    DumpModel(out, AModel);
    out.flush();
    return text;
}

} // namespace ModelDump
