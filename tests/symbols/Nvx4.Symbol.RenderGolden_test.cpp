// Golden dumps of drawn output. Every fixture document under
// tests/data/render/<feature>/<NN_case>.nvxabc is read, each basic symbol
// of its voice becomes its symbol (with the marks the model hangs on a note)
// and is built on a measuring target from the default options; the dump
// lists per symbol its kind, text, bounds, black box and the bounding box of
// every element path, and must equal the committed <NN_case>.dump.txt
// beside it. A change of layout or glyph placement thus shows as a readable
// difference of that file.
//
// To accept a deliberate change, regenerate the dumps with
//   TONLET_UPDATE_GOLDEN=1 ./build/tests/tests_symbols --gtest_filter='RenderGoldenTest.*'
// look at "git diff tests/data/render" and commit the dumps with the change.
#include "MyUtils.Format.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Articulation.h"
#include "Nvx4.Symbol.BasicSymbols.h"
#include "GoldenText.h"
#include "SymbolDrawingTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QString RenderDataDir() { return QStringLiteral(TONLET_TEST_DATA_DIR "/render"); }

QString RectText(const TGPRectF& R) { return Format("(%.3f, %.3f, %.3f, %.3f)", R.X, R.Y, R.Width, R.Height); }

QString KindName(TNvx4SymbolType AType)
{
    switch (AType) {
    case sbstNote:
        return QStringLiteral("Note");
    case sbstArticulation:
        return QStringLiteral("Articulation");
    case sbstBarline:
        return QStringLiteral("Barline");
    case sbstAccompMarker:
        return QStringLiteral("AccompMarker");
    case sbstMeter:
        return QStringLiteral("Meter");
    case sbstReturn:
        return QStringLiteral("Return");
    case sbstText:
        return QStringLiteral("Text");
    default:
        return Format("Kind%d", static_cast<int>(AType));
    }
}

// A symbol with the text it was read from.
struct TDrawnSymbol {
    PNvx4Symbol Symbol;
    QString Text;
};

// The symbols of a voice as the model makes them: one per basic symbol of a
// kind that has its symbol, and a note's articulation marks after it.
// Kinds without a symbol yet are listed by the kind of their record.
std::vector<TDrawnSymbol> CreateSymbols(const TNvx4ABCBuffer& ABuffer, QStringList& AUnmade)
{
    std::vector<TDrawnSymbol> symbols;
    for (const auto& record : ABuffer.Section_Voice.Buffer) {
        const QString text = ABuffer.GetABCTextFromRange(record->Header.ABCTextRange);
        PNvx4Symbol symbol = ABC_CreateSymbol_BasicSymbol(*record);
        if (!symbol) {
            AUnmade.append(Format("record %d %s", static_cast<int>(record->Header.aType), text));
            continue;
        }
        const TNvx4ArticulationInfoArray marks = symbol->BasicInfo().ABCAttachmentsInfo.Articulations;
        symbols.push_back({std::move(symbol), text});
        for (const TrecNvx4ArticulationInfoItem& mark : marks)
            symbols.push_back({std::make_unique<TNvx4SymbolArticulation>(
                                   mark.Articulation, GetDocOptions().GetArticulationScale(mark.Articulation)),
                               ABuffer.GetABCTextFromRange(mark.TextRange)});
    }
    return symbols;
}

QString DumpOf(const QString& AFileName)
{
    QString text;
    if (ABCDocument_Load(AFileName, text) != TNvx4DocumentReadStatus::Score)
        return QStringLiteral("unreadable document\n");
    const TNvx4ABCBuffer buffer(text);
    QStringList unmade;
    std::vector<TDrawnSymbol> symbols = CreateSymbols(buffer, unmade);
    QString dump;
    int index = 0;
    for (TDrawnSymbol& drawn : symbols) {
        TNvx4Symbol& symbol = *drawn.Symbol;
        symbol.Update(true);
        dump += Format("%d %s \"%s\" bounds %s black %s\n", index++, KindName(symbol.GetSymbolType()), drawn.Text,
                       RectText(symbol.GetBounds()), RectText(symbol.GetBlackBox()));
        for (int32_t e = 0; e < symbol.ElementsCount(); ++e) {
            TGPRectF box;
            symbol.ReadElement(e).GetBlackBox(box);
            dump += box.IsEmptyArea() ? Format("  element %d empty\n", e)
                                      : Format("  element %d %s\n", e, RectText(box));
        }
    }
    for (const QString& line : unmade)
        dump += line + u'\n';
    return dump;
}

using RenderGoldenTest = TSymbolDrawingTest;

TEST_F(RenderGoldenTest, EveryFixtureDrawsAsItsDump)
{
    QStringList fixtures;
    QDirIterator it(RenderDataDir(), {QStringLiteral("*.nvxabc")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        fixtures.append(it.next());
    fixtures.sort();
    ASSERT_GE(fixtures.size(), 5) << "fixtures missing under " << RenderDataDir().toStdString();
    const bool bUpdate = Golden_UpdateRequested();
    for (const QString& fixture : fixtures) {
        SCOPED_TRACE(QDir(RenderDataDir()).relativeFilePath(fixture).toStdString());
        const QString dumpFile = fixture.chopped(QStringLiteral(".nvxabc").size()) + QStringLiteral(".dump.txt");
        const QString dump = DumpOf(fixture);
        if (bUpdate) {
            ASSERT_TRUE(Golden_Write(dumpFile, dump));
            continue;
        }
        const QString expected = QString::fromUtf8(Golden_ReadAll(dumpFile));
        ASSERT_FALSE(expected.isEmpty()) << "no dump " << dumpFile.toStdString() << ": run with TONLET_UPDATE_GOLDEN=1";
        EXPECT_EQ(dump, expected) << Golden_FirstDifference(expected, dump).toStdString();
    }
    if (bUpdate)
        GTEST_SKIP() << "dumps written under " << RenderDataDir().toStdString();
}

} // namespace
