// Compiles a score and writes what its laid-out model holds as text, one
// line per symbol, line, page, measure, arc and volta, so that two builds of
// the compile can be compared with diff: a change meant to make the compile
// faster must leave the dump as it was. Not part of the editor.
//
//   model_dump DOCUMENT OUTFILE
//
// DOCUMENT is a document file, "layout:N" for the layout benchmark's
// generated score of N pages, or else the text of a voice such as
// "1 2 {DunYin}3 4".

#include "../bench/LayoutScore.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "ScoreInput.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

constexpr char Usage[] = "usage: model_dump DOCUMENT|layout:PAGES|VOICE-TEXT OUTFILE\n";

QString Num(float AValue) { return QString::number(AValue, 'g', 9); }

QString Rect(const TGPRectF& ARect)
{
    return Num(ARect.X) + u' ' + Num(ARect.Y) + u' ' + Num(ARect.Width) + u' ' + Num(ARect.Height);
}

QString Range(const TQkRange& ARange)
{
    return QString::number(ARange.StartIndex) + u'+' + QString::number(ARange.Length);
}

QString Bounds(const TrecNvx4CalcInfo_BoundsInfo& ABounds)
{
    return QStringLiteral("black(") + Rect(ABounds.Black) + QStringLiteral(") layout(") + Rect(ABounds.Layout) + u')';
}

void DumpSymbol(QTextStream& AOut, const TNvx4Symbol& ASymbol)
{
    const TrecNvx4SymbolCalcInfo& info = ASymbol.CalcInfo;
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
    for (uint8_t note : facts.MidiNotes)
        AOut << ' ' << note;
    AOut << " attach";
    for (int32_t attach : facts.AttachmentsInfo.AttachIndexArray.Attachments)
        AOut << ' ' << attach;
    AOut << " lyrics";
    for (int32_t attach : facts.AttachmentsInfo.AttachIndexArray.Lyrics)
        AOut << ' ' << attach;
    AOut << '\n';
}

void DumpModel(QTextStream& AOut, const TNvx4SimpleBuffer& AModel)
{
    const TrecNvx4SimpleBufferStore& store = AModel.Store();
    const TrecNvx4SimpleBufferLayout& layout = AModel.Layout();
    for (size_t i = 0; i < store.BasicBuffer.size(); ++i) {
        AOut << "basic " << i;
        DumpSymbol(AOut, *store.BasicBuffer[i]);
    }
    for (size_t i = 0; i < store.AttachBuffer.size(); ++i) {
        const TrecNvx4AttachBufferItem& item = store.AttachBuffer[i];
        AOut << "attach " << i << " on " << item.SourceIndex << ' ' << item.SourceIndex2 << " offset "
             << Num(item.AttachOffset.X) << ' ' << Num(item.AttachOffset.Y);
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
    for (size_t i = 0; i < layout.FangZiInfoArray.size(); ++i) {
        const TrecNvx4FangZiInfoItem& f = layout.FangZiInfoArray[i];
        AOut << "volta " << i << ' ' << Range(f.MeasureIndexRange) << ' ' << f.Text_ABC << " wrap " << f.bWrap << ' '
             << Range(f.BasicIndexRange_Full) << ' ' << Range(f.BasicIndexRange_Left) << ' '
             << Range(f.BasicIndexRange_Right) << " tops " << Num(f.ArcsTopAtLine_Full) << ' '
             << Num(f.ArcsTopAtLine_Left) << ' ' << Num(f.ArcsTopAtLine_Right) << '\n';
    }
    for (size_t s = 0; s < store.EventArray_MeterAndKeyAndTempoChange.size(); ++s)
        AOut << "song " << s << " changes " << store.EventArray_MeterAndKeyAndTempoChange[s].size() << '\n';
    AOut << "title " << Rect(layout.TitleBlockBounds) << " firstline " << Num(layout.FirstLineTop_Min) << '\n';
}

bool ReadInput(const QString& AInput, QString& AText)
{
    if (AInput.startsWith(QStringLiteral("layout:"))) {
        bool ok = false;
        const int pages = AInput.mid(7).toInt(&ok);
        if (!ok || pages <= 0)
            return false;
        int notes = 0;
        AText = LayoutScore::GenerateScore(pages * LayoutScore::NotesPerPage, notes);
        return true;
    }
    return ReadScoreInput(AInput, AText);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "%s", Usage);
        return 2;
    }
    UseOffscreenPlatformUnlessAsked();
    QGuiApplication app(argc, argv);
    QString text;
    if (!ReadInput(QString::fromLocal8Bit(argv[1]), text))
        return 1;
    GMusicFont() = std::make_unique<TNvx4MusicFont>();
    MusicFont_SetDefaultFontInfos();
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    {
        TNvx4DestGraphicsScope target(TGPGraphics::CreateForMeasuring(), true);
        TNvx4ABCBuffer buffer(text);
        TNvx4SimpleBuffer model(buffer);
        QTextStream out(&file);
        DumpModel(out, model);
    }
    GMusicFont().reset();
    return 0;
}
