/*
 * Measures, outlines, lays out and draws text in fonts that are installed or loaded from data. A
 * family creates its faces on first use, and a face holds its font at a pixel size equal to the
 * units per em, so advances and outlines come out in design units and one face serves all font
 * sizes. LayoutText splits a text into lines and places them in the caller's unit; the resulting
 * layout can then be turned into a path, drawn as glyphs or asked for the bounds of a character
 * range. Those later calls need the same text again, because a line is kept as an offset and a
 * length.
 */
#include "MyUtils.GDIPlus.FontEngine.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QRawFont>
#include <QTextLayout>
#include <QTextBoundaryFinder>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <unordered_map>

// ---------------------------------------------------------------------------
// Design metrics read from the font's own tables, so that ascent, descent and
// line spacing are the values the font was designed with, not a rasteriser's
// rounding.

namespace {

// The size at which a font is first opened, before its units per em are known; the face is then
// set up again at its own em size.
constexpr int ReferencePixelSize = 2048;

// Font tables are big-endian. Neither reader checks bounds: the caller must have made sure that
// the table holds two bytes at AOffset.
int ReadU16(const QByteArray& ATable, int AOffset)
{
    return qFromBigEndian<quint16>(ATable.constData() + AOffset);
}

int ReadI16(const QByteArray& ATable, int AOffset)
{
    return qFromBigEndian<qint16>(ATable.constData() + AOffset);
}

// Takes each group of metrics from its font table and, where that table is absent or too short,
// from the values of QRawFont or a fraction of the em. Each size test covers the last byte read:
// the value at offset 76 takes two bytes, hence 78.
TrecGPFontDesignMetrics ReadDesignMetrics(const QRawFont& ARaw)
{
    TrecGPFontDesignMetrics m;
    if (!ARaw.isValid()) {
        // Nothing to read: proportions of a common sans-serif face.
        m = {2048, 1854, 434, 2355, -217, 150, 530, 102};
        return m;
    }
    const QByteArray head = ARaw.fontTable("head");
    m.UnitsPerEm = head.size() >= 20 ? ReadU16(head, 18) : static_cast<int>(std::lround(ARaw.unitsPerEm()));
    if (m.UnitsPerEm <= 0)
        m.UnitsPerEm = 2048;
    // Turns pixels at the opened size into design units: for a font of 1000 units opened at 2048
    // pixels, an ascent of 1900 pixels becomes 928 units.
    const double toDesign = m.UnitsPerEm / ARaw.pixelSize();

    const QByteArray hhea = ARaw.fontTable("hhea");
    int hheaAscent = static_cast<int>(std::lround(ARaw.ascent() * toDesign));
    // QRawFont counts the descent as positive while the table stores it as negative below the
    // baseline; the sign is turned so that both sources agree in the sums below.
    int hheaDescent = -static_cast<int>(std::lround(ARaw.descent() * toDesign));
    int hheaLineGap = 0;
    if (hhea.size() >= 10) {
        hheaAscent = ReadI16(hhea, 4);
        hheaDescent = ReadI16(hhea, 6);
        hheaLineGap = ReadI16(hhea, 8);
    }

    const QByteArray os2 = ARaw.fontTable("OS/2");
    if (os2.size() >= 78) {
        m.WinAscent = ReadU16(os2, 74);
        m.WinDescent = ReadU16(os2, 76);
    } else {
        m.WinAscent = hheaAscent;
        // WinDescent is a positive distance below the baseline, unlike the signed value it is
        // taken from here.
        m.WinDescent = -hheaDescent;
    }
    if (os2.size() >= 30) {
        m.StrikeoutSize = ReadI16(os2, 26);
        m.StrikeoutPosition = ReadI16(os2, 28);
    } else {
        m.StrikeoutSize = std::max(1, m.UnitsPerEm / 20);
        m.StrikeoutPosition = m.UnitsPerEm / 4;
    }

    const QByteArray post = ARaw.fontTable("post");
    if (post.size() >= 12) {
        m.UnderlinePosition = ReadI16(post, 8);
        m.UnderlineThickness = ReadI16(post, 10);
    } else {
        // Negated for the same reason as the descent: in the table a position below the baseline
        // is negative, and ToPath relies on that sign.
        m.UnderlinePosition = -static_cast<int>(std::lround(ARaw.underlinePosition() * toDesign));
        m.UnderlineThickness = static_cast<int>(std::lround(ARaw.lineThickness() * toDesign));
    }
    // A thickness of zero would make the underline vanish; a twentieth of the em is 102 units for
    // an em of 2048.
    if (m.UnderlineThickness <= 0)
        m.UnderlineThickness = std::max(1, m.UnitsPerEm / 20);

    // Line spacing as the Windows text metrics define it: the cell height
    // plus whatever external leading the horizontal header adds beyond it.
    const int cell = m.WinAscent + m.WinDescent;
    // The gap counts just as far as the cell has not already used it up. With a cell of 1854 + 434
    // = 2288, the same height in the horizontal header and a gap of 67, the external leading is 67
    // and the spacing 2355; a cell taller than the header's by 67 or more adds nothing.
    const int external = std::max(0, hheaLineGap - (cell - (hheaAscent - hheaDescent)));
    m.LineSpacing = cell + external;
    return m;
}

// The families Windows documents name and the installed fonts that stand in
// for them (scripts/setup.sh installs each).
const char16_t CJKFont[] = u"WenQuanYi Micro Hei";
const struct {
    const char16_t* Windows;
    const char16_t* Installed;
} FamilySubstitutes[] = {
    {u"Arial", u"Liberation Sans"},
    {u"Times New Roman", u"Liberation Serif"},
    {u"Courier New", u"Liberation Mono"},
    {u"宋体", CJKFont},
    {u"新宋体", CJKFont},
    {u"SimSun", CJKFont},
    {u"NSimSun", CJKFont},
    {u"黑体", CJKFont},
    {u"SimHei", CJKFont},
    {u"楷体", CJKFont},
    {u"楷体_GB2312", CJKFont},
    {u"KaiTi", CJKFont},
    {u"仿宋", CJKFont},
    {u"仿宋_GB2312", CJKFont},
    {u"FangSong", CJKFont},
    {u"微软雅黑", CJKFont},
    {u"Microsoft YaHei", CJKFont},
    {u"幼圆", CJKFont},
    {u"隶书", CJKFont},
};

std::map<QString, IGPFontFamily>& InstalledFamilies()
{
    static std::map<QString, IGPFontFamily> families;
    return families;
}

// Holds weak pointers, so that a family loaded from data goes away with its last user instead of
// being kept alive by the registry.
std::vector<std::weak_ptr<TGPFontFamily>>& MemoryFamilies()
{
    static std::vector<std::weak_ptr<TGPFontFamily>> families;
    return families;
}

// Underline and strikeout are left out because they need no glyphs of their own: ToPath adds them
// as rectangles.
int FaceIndex(TGPFontStyle AStyle)
{
    return AStyle & (FontStyleBold | FontStyleItalic);
}

QStringView TrimTrailingBlanks(QStringView ALine)
{
    qsizetype n = ALine.size();
    while (n > 0 && ALine[n - 1].isSpace())
        --n;
    return ALine.first(n);
}

} // namespace

// ---------------------------------------------------------------------------

QString FontFamily_Substitute(const QString& AName)
{
    // The comparison ignores case and covers the whole name. A name that is not in the table comes
    // back unchanged, which IsInstalled uses to tell whether there was a substitute.
    for (const auto& substitute : FamilySubstitutes)
        if (AName.compare(QStringView(substitute.Windows), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(substitute.Installed);
    return AName;
}

QString FontFamily_CJKFallback() { return QString::fromUtf16(CJKFont); }

QStringList FontFamily_DrawingFamilies(const QString& AName)
{
    const QString family = FontFamily_Substitute(AName);
    // Keeps the CJK family from being listed twice when it is already the substitute.
    if (family == FontFamily_CJKFallback())
        return {family};
    return {family, FontFamily_CJKFallback()};
}

// One font at a pixel size equal to its units per em, so that callers scale its results by em size
// / units per em. An installed face works through FFont and FMetrics, a memory face through FRaw
// and FData, and FbMemory tells which pair is filled. The caches belong to the face, so their keys
// need no style.
class TGPFontFace {
public:
    TrecGPFontDesignMetrics Metrics;

    // A face of an installed family, resolved through fontconfig.
    static std::unique_ptr<TGPFontFace> Installed(const QString& AName, TGPFontStyle AStyle)
    {
        auto face = std::unique_ptr<TGPFontFace>(new TGPFontFace);
        QFont f;
        f.setFamilies(FontFamily_DrawingFamilies(AName));
        f.setPixelSize(ReferencePixelSize);
        f.setBold((AStyle & FontStyleBold) != 0);
        f.setItalic((AStyle & FontStyleItalic) != 0);
        // Kerning is off, as in a memory face, where a line's width is the plain sum of its glyph
        // advances. Hinting is off so that advances scale in proportion to the font size.
        f.setKerning(false);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::ForceOutline));
        // The em size has to be read before the font can be set to it: a font of 1000 units is
        // reopened at 1000 pixels, where one pixel is one design unit.
        face->Metrics = ReadDesignMetrics(QRawFont::fromFont(f));
        f.setPixelSize(face->Metrics.UnitsPerEm);
        face->FFont = f;
        // Built after the size is final, because QFontMetricsF describes the font as it was when
        // the metrics were constructed.
        face->FMetrics.emplace(f);
        return face;
    }

    // The one face of a memory family.
    static std::unique_ptr<TGPFontFace> Memory(const QByteArray& AData)
    {
        auto face = std::unique_ptr<TGPFontFace>(new TGPFontFace);
        face->FbMemory = true;
        QRawFont probe(AData, ReferencePixelSize, QFont::PreferNoHinting);
        face->Metrics = ReadDesignMetrics(probe);
        face->FRaw = QRawFont(AData, face->Metrics.UnitsPerEm, QFont::PreferNoHinting);
        // Kept because EmbeddableRaw registers the same bytes when the first text is drawn.
        face->FData = AData;
        return face;
    }

    TGPFontFace() = default;
    // A copy would carry the same FAppFontId, and the registration would be removed twice.
    TGPFontFace(const TGPFontFace&) = delete;
    TGPFontFace& operator=(const TGPFontFace&) = delete;
    ~TGPFontFace()
    {
        if (FAppFontId >= 0)
            QFontDatabase::removeApplicationFont(FAppFontId);
    }

    // A line's advance depends on nothing but its text, and a score measures
    // the same syllables and marks over and over (shaping one costs
    // microseconds), so the face remembers the advances it has measured.
    double Advance(QStringView ALine) const
    {
        if (ALine.isEmpty())
            return 0;
        return Remembered(FAdvances, ALine, [this](const QString& AKey) { return MeasureAdvance(AKey); });
    }

    // A line's outline likewise: the digits, numbers and marks of a score are
    // outlined again on every compile and every repaint, and outlining them
    // through the font engine loads and hints each glyph anew.
    QPainterPath LinePath(QStringView ALine) const
    {
        if (ALine.isEmpty())
            return {};
        return Remembered(FLinePaths, ALine, [this](const QString& AKey) { return OutlineLine(AKey); });
    }

    // Draws in design units with the baseline at the painter's origin, so the caller must have set
    // a transform that scales and places the line.
    void DrawLine(QPainter& APainter, QStringView ALine) const
    {
        if (ALine.isEmpty())
            return;
        if (!FbMemory) {
            for (const QGlyphRun& run : ShapedLine(ALine))
                APainter.drawGlyphRun(QPointF(0, 0), run);
            return;
        }
        QList<quint32> indexes;
        QList<QPointF> positions;
        double x = 0;
        for (const auto& g : Glyphs(ALine)) {
            // A missing character adds neither a glyph nor width: with advances of 500, missing
            // and 600, the two glyphs stand at 0 and 500 and the line is 1100 wide, the same as
            // MeasureAdvance reports.
            if (g.Index != 0) {
                indexes << g.Index;
                positions << QPointF(x, 0);
            }
            x += g.Advance;
        }
        if (indexes.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(EmbeddableRaw());
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        APainter.drawGlyphRun(QPointF(0, 0), run);
    }

private:
    // The face as a PDF writer can embed it. A font made straight from data
    // has no file name, and the writer would draw its glyphs as outlines
    // again; registered with the application's fonts (on the first text
    // drawn, for as long as the face lives) it gets one.
    const QRawFont& EmbeddableRaw() const
    {
        // Registration is tried once per face. A refusal leaves FAppFontId at a value other than
        // AppFontNotTried, so it is not repeated with each line drawn.
        if (FAppFontId == AppFontNotTried) {
            FAppFontId = QFontDatabase::addApplicationFontFromData(FData);
            const QStringList families =
                FAppFontId >= 0 ? QFontDatabase::applicationFontFamilies(FAppFontId) : QStringList();
            if (!families.isEmpty()) {
                QFont font(families.first());
                font.setPixelSize(Metrics.UnitsPerEm);
                font.setHintingPreference(QFont::PreferNoHinting);
                // Merging is off so that the font database does not mix in glyphs of other
                // families.
                font.setStyleStrategy(QFont::NoFontMerging);
                const QRawFont raw = QRawFont::fromFont(font);
                // Glyph indexes have a meaning just within their own font. If the database answers
                // with another family, drawing would show wrong characters, so the font made from
                // the data is used instead.
                if (raw.isValid() && raw.familyName() == FRaw.familyName())
                    FEmbeddable = raw;
            }
        }
        return FEmbeddable.isValid() ? FEmbeddable : FRaw;
    }

    // Looked up by the line itself: a remembered line costs no copy of its text.
    struct TLineHash {
        using is_transparent = void;
        // A QString key converts to QStringView here, so a stored line and a looked-up view of the
        // same text hash alike.
        size_t operator()(QStringView ALine) const noexcept { return qHash(ALine); }
    };
    template <typename T>
    using TLineCache = std::unordered_map<QString, T, TLineHash, std::equal_to<>>;

    // The value ACache holds for the line, made by AMake on the first
    // request; the memory is bounded by starting afresh once the cache holds
    // LineCacheLimit lines.
    template <typename T, typename TMake>
    static T Remembered(TLineCache<T>& ACache, QStringView ALine, TMake AMake)
    {
        // The value is returned as a copy because a reference would dangle once a later line
        // empties the cache. The Qt types kept here share their data, so the copy is cheap.
        if (const auto it = ACache.find(ALine); it != ACache.end())
            return it->second;
        const QString key = ALine.toString();
        T value = AMake(key);
        // Emptied before the insertion, so the new line survives and the cache holds at most
        // LineCacheLimit entries.
        if (ACache.size() >= static_cast<size_t>(LineCacheLimit))
            ACache.clear();
        ACache.emplace(key, value);
        return value;
    }

    // An installed face's line as shaped glyph runs (the fallback family's
    // glyphs in runs of their own), baseline at 0: the syllables and titles
    // a page writes repeat, and shaping each anew cost more than writing it.
    QList<QGlyphRun> ShapedLine(QStringView ALine) const
    {
        return Remembered(FShapedLines, ALine, [this](const QString& AKey) {
            QTextLayout layout(AKey, FFont);
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            // The runs stand on the line's baseline, ascent below its top.
            QList<QGlyphRun> runs = layout.glyphRuns();
            // The layout counts y from the top of the line, while DrawLine draws at a baseline of
            // 0: with the line at 0 and an ascent of 1854, a glyph at 1854 moves to 0.
            for (QGlyphRun& run : runs) {
                QList<QPointF> positions = run.positions();
                for (QPointF& p : positions)
                    p.ry() -= line.y() + line.ascent();
                run.setPositions(positions);
            }
            return runs;
        });
    }

    // Gives design units with the baseline at 0 for both kinds of face. The memory branch advances
    // x by the same steps as MeasureAdvance and DrawLine, so outline, width and drawn glyphs
    // agree.
    QPainterPath OutlineLine(QStringView ALine) const
    {
        QPainterPath path;
        if (!FbMemory) {
            path.addText(QPointF(0, 0), FFont, ALine.toString());
            return path;
        }
        double x = 0;
        for (const auto& g : Glyphs(ALine)) {
            if (g.Index != 0)
                path.addPath(GlyphPath(g.Index).translated(x, 0));
            x += g.Advance;
        }
        return path;
    }

    struct TGlyph {
        quint32 Index = 0;
        double Advance = 0;
    };

    // Glyphs of a memory face, one per code point; a character the font lacks
    // maps to glyph 0, which is neither drawn nor given any width.
    std::vector<TGlyph> Glyphs(QStringView ALine) const
    {
        // One entry per UTF-16 unit is the most that can be needed. The call takes count as the
        // room available and sets it to the number of glyphs: three units that include a surrogate
        // pair give 2.
        std::vector<quint32> indexes(ALine.size());
        int count = static_cast<int>(indexes.size());
        // On failure the line has no glyphs, so it measures 0 and draws nothing.
        if (!FRaw.glyphIndexesForChars(ALine.data(), static_cast<int>(ALine.size()), indexes.data(), &count))
            return {};
        std::vector<QPointF> advances(count);
        FRaw.advancesForGlyphIndexes(indexes.data(), advances.data(), count, QRawFont::UseDesignMetrics);
        std::vector<TGlyph> glyphs(count);
        // Glyph 0 usually has an advance of its own, the width of the box for missing characters,
        // so it is replaced by 0 here.
        for (int i = 0; i < count; ++i)
            glyphs[i] = {indexes[i], indexes[i] == 0 ? 0.0 : advances[i].x()};
        return glyphs;
    }

    double MeasureAdvance(const QString& ALine) const
    {
        if (!FbMemory)
            return FMetrics->horizontalAdvance(ALine);
        double x = 0;
        for (const auto& g : Glyphs(ALine))
            x += g.Advance;
        return x;
    }

    // The reference points into the hash and holds until the next insertion; OutlineLine copies
    // the path through translated() before asking for another glyph.
    const QPainterPath& GlyphPath(quint32 AIndex) const
    {
        auto it = FGlyphPaths.find(AIndex);
        if (it == FGlyphPaths.end())
            it = FGlyphPaths.insert(AIndex, FRaw.pathForGlyph(AIndex));
        return it.value();
    }

    bool FbMemory = false;
    QFont FFont;
    // Optional because QFontMetricsF has no default constructor; it stays empty in a memory face.
    std::optional<QFontMetricsF> FMetrics;
    QRawFont FRaw;
    QByteArray FData;
    // FAppFontId has three states: -2 before the first attempt, -1 when Qt refused the data, and 0
    // or more for a registration that the destructor has to give back.
    static constexpr int AppFontNotTried = -2;
    mutable int FAppFontId = AppFontNotTried;
    mutable QRawFont FEmbeddable;
    mutable QHash<quint32, QPainterPath> FGlyphPaths;
    // Applies to each of the three line caches separately.
    static constexpr qsizetype LineCacheLimit = 8192;
    mutable TLineCache<double> FAdvances;
    mutable TLineCache<QPainterPath> FLinePaths;
    mutable TLineCache<QList<QGlyphRun>> FShapedLines;
};

// ---------------------------------------------------------------------------

TGPFontFamily::~TGPFontFamily() = default;

// Gives a family for any name that is not empty, without checking that such a font exists; callers
// who care ask IsInstalled first. Repeated calls return the same object, so its faces and their
// caches are shared.
IGPFontFamily TGPFontFamily::FromInstalled(const QString& AName)
{
    if (AName.isEmpty())
        return nullptr;
    auto& families = InstalledFamilies();
    auto it = families.find(AName);
    if (it != families.end())
        return it->second;
    IGPFontFamily family(new TGPFontFamily);
    family->FName = AName;
    families.emplace(AName, family);
    return family;
}

bool TGPFontFamily::IsInstalled(const QString& AName)
{
    if (AName.isEmpty())
        return false;
    if (FontFamily_Substitute(AName) != AName)
        return true;
    // Asking fontconfig costs a substitution run each time, and every compile
    // of a document asks again for each of its fonts: the answers are kept
    // until the application's fonts change.
    static QPointer<QGuiApplication> watched;
    static QHash<QString, bool> answers;
    // Without an application object there is no signal to announce font changes, so the answer is
    // not kept.
    if (!qGuiApp)
        return QFontDatabase::hasFamily(AName);
    // The connection ends with the application object it was made on. QPointer turns null when
    // that object is destroyed, so a successor is noticed even at the same address, and the
    // answers start afresh.
    if (watched != qGuiApp) {
        answers.clear();
        watched = qGuiApp;
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] { answers.clear(); });
    }
    auto it = answers.constFind(AName);
    if (it == answers.constEnd())
        it = answers.insert(AName, QFontDatabase::hasFamily(AName));
    return it.value();
}

// Gives null for data that is not a usable font or has no family name. The registry does not own
// the result, so the caller must hold on to it for as long as FindMemoryFamily should find it.
IGPFontFamily TGPFontFamily::FromFontData(const QByteArray& AData)
{
    QRawFont probe(AData, ReferencePixelSize, QFont::PreferNoHinting);
    if (!probe.isValid() || probe.familyName().isEmpty())
        return nullptr;
    IGPFontFamily family(new TGPFontFamily);
    family->FName = probe.familyName();
    family->FbMemory = true;
    family->FFontData = AData;
    TGPFontStyle style = FontStyleRegular;
    // The style comes from the font itself: DemiBold is weight 600, so a font of 600 counts as
    // bold and one of 500 as regular. Oblique counts as italic below.
    if (probe.weight() >= QFont::DemiBold)
        style |= FontStyleBold;
    if (probe.style() != QFont::StyleNormal)
        style |= FontStyleItalic;
    family->FMemoryStyle = style;

    auto& registry = MemoryFamilies();
    // Expired entries are dropped on each load, so the registry does not grow with fonts that are
    // gone.
    std::erase_if(registry, [](const std::weak_ptr<TGPFontFamily>& w) { return w.expired(); });
    registry.push_back(family);
    return family;
}

// The name must match exactly, including case. If several living families share it, the one loaded
// first is returned.
IGPFontFamily TGPFontFamily::FindMemoryFamily(const QString& AName)
{
    for (const auto& weak : MemoryFamilies()) {
        IGPFontFamily family = weak.lock();
        if (family && family->FName == AName)
            return family;
    }
    return nullptr;
}

// Compares bold and italic alone, so an underlined style is available in a regular memory family.
bool TGPFontFamily::IsStyleAvailable(TGPFontStyle AStyle) const
{
    return !FbMemory || FaceIndex(AStyle) == FaceIndex(FMemoryStyle);
}

const TGPFontFace& TGPFontFamily::Face(TGPFontStyle AStyle) const
{
    // A memory family has one face whatever the style asks.
    const int index = FbMemory ? 0 : FaceIndex(AStyle);
    // The slot is filled on first use, and later calls return the same face, so references to its
    // metrics remain usable while the family lives.
    auto& face = FFaces[index];
    if (!face)
        face = FbMemory ? TGPFontFace::Memory(FFontData) : TGPFontFace::Installed(FName, AStyle);
    return *face;
}

const TrecGPFontDesignMetrics& TGPFontFamily::GetDesignMetrics(TGPFontStyle AStyle) const
{
    return Face(AStyle).Metrics;
}

uint16_t TGPFontFamily::GetEmHeight(TGPFontStyle AStyle) const
{
    return static_cast<uint16_t>(GetDesignMetrics(AStyle).UnitsPerEm);
}

uint16_t TGPFontFamily::GetCellAscent(TGPFontStyle AStyle) const
{
    return static_cast<uint16_t>(GetDesignMetrics(AStyle).WinAscent);
}

uint16_t TGPFontFamily::GetCellDescent(TGPFontStyle AStyle) const
{
    return static_cast<uint16_t>(GetDesignMetrics(AStyle).WinDescent);
}

uint16_t TGPFontFamily::GetLineSpacing(TGPFontStyle AStyle) const
{
    return static_cast<uint16_t>(GetDesignMetrics(AStyle).LineSpacing);
}

double TGPFontFamily::GetAdvance(TGPFontStyle AStyle, QStringView ALine) const
{
    return Face(AStyle).Advance(ALine);
}

QPainterPath TGPFontFamily::GetLinePath(TGPFontStyle AStyle, QStringView ALine) const
{
    return Face(AStyle).LinePath(ALine);
}

void TGPFontFamily::DrawLine(QPainter& APainter, TGPFontStyle AStyle, QStringView ALine) const
{
    Face(AStyle).DrawLine(APainter, ALine);
}

// A space has an advance but an empty path and therefore gives false. In an installed family the
// outline may come from a fallback font, so true means that the character can be drawn, not that
// this very font contains it.
bool TGPFontFamily::HasOutline(TGPFontStyle AStyle, char32_t ACodePoint) const
{
    const QString s = QString::fromUcs4(&ACodePoint, 1);
    return !GetLinePath(AStyle, s).isEmpty();
}

// ---------------------------------------------------------------------------

IGPFont TGPFont::Create(const IGPFontFamily& AFamily, float AEmSize, TGPFontStyle AStyle, TGPUnit AUnit)
{
    // A null family gives a null font; size and style are stored as given, without a check that
    // the family has such a face.
    if (!AFamily)
        return nullptr;
    auto font = std::make_shared<TGPFont>();
    font->FFamily = AFamily;
    font->FSize = AEmSize;
    font->FStyle = AStyle;
    font->FUnit = AUnit;
    return font;
}

QString TGPFont::GetFamilyName() const
{
    return FFamily ? FFamily->GetFamilyName() : QString();
}

// The copy shares the family with the original, and with it the cached faces.
IGPFont TGPFont::Clone() const
{
    return std::make_shared<TGPFont>(*this);
}

// ---------------------------------------------------------------------------

IGPStringFormat TGPStringFormat::Create(TGPStringFormatFlags AFlags)
{
    auto format = std::make_shared<TGPStringFormat>();
    format->FFlags = AFlags;
    return format;
}

// The layout functions below look at none of these three flags but at NoWrap and
// MeasureTrailingSpaces, so text in this format wraps and its trailing blanks do not count as
// width.
IGPStringFormat TGPStringFormat::GenericTypographic()
{
    return Create(StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip);
}

IGPStringFormat TGPStringFormat::Clone() const
{
    return std::make_shared<TGPStringFormat>(*this);
}

// ---------------------------------------------------------------------------
// Layout

namespace {

// What measuring a line needs. Family is a plain pointer, so the caller's shared pointer must
// outlive the context; Scale turns design units into the caller's unit.
struct TLayoutContext {
    const TGPFontFamily* Family;
    TGPFontStyle Style;
    double Scale;
    bool bMeasureTrailing;

    // Leaving out trailing blanks lets a word fit at the end of a line although its space would
    // not, and keeps that space from shifting a centred or far-aligned line.
    double Width(QStringView ALine) const
    {
        return Scale * Family->GetAdvance(Style, bMeasureTrailing ? ALine : TrimTrailingBlanks(ALine));
    }
};

// Length of the longest run of whole characters from the start of ARun
// that fits AMaxWidth; at least one character.
qsizetype FitCharacters(const TLayoutContext& ACtx, QStringView ARun, double AMaxWidth)
{
    // Grapheme boundaries keep surrogate pairs and combining marks together. With characters 10
    // wide and a limit of 25, the run grows to 2 and stops at 30; with a limit of 5 it is still 1.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, ARun.data(), ARun.size());
    qsizetype fit = finder.toNextBoundary();
    if (fit <= 0)
        return ARun.size();
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        if (ACtx.Width(ARun.first(next)) > AMaxWidth)
            break;
        fit = next;
    }
    return fit;
}

// Breaks one paragraph into lines no wider than AMaxWidth, at line-break
// opportunities where possible, else between characters.
void WrapParagraph(const TLayoutContext& ACtx, QStringView AText, qsizetype AStart, qsizetype AEnd, double AMaxWidth,
                   std::vector<TGPTextLayoutLine>& ALines)
{
    qsizetype pos = AStart;
    while (pos < AEnd) {
        // Takes as many words as fit. With characters 10 wide and a limit of 80, \"one two three\"
        // measures 30, 70 and 130 at its break opportunities, so the first line is \"one two \"
        // with its space, of length 8, and the second is \"three\".
        const QStringView rest = AText.sliced(pos, AEnd - pos);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, rest.data(), rest.size());
        qsizetype best = -1;
        for (qsizetype b = finder.toNextBoundary(); b > 0; b = finder.toNextBoundary()) {
            if (ACtx.Width(rest.first(b)) > AMaxWidth)
                break;
            best = b;
        }
        // Not even the first word fits, so it is split between characters. The result is at least
        // 1, without which the loop would not end.
        if (best <= 0)
            best = FitCharacters(ACtx, rest, AMaxWidth);
        ALines.push_back({static_cast<int32_t>(pos), static_cast<int32_t>(best), 0, 0, 0});
        pos += best;
    }
}

bool IsLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// A box size of 0 or less means that the coordinate is an anchor point. Content 40 wide is offset
// by 30 when centred in a box of 100 and by -20 around an anchor; at the far side the offsets are
// 60 and -40. Content larger than its box gets a negative offset and overhangs.
double AlignOffset(TGPStringAlignment AAlign, double ABoxSize, double AContentSize)
{
    switch (AAlign) {
    case StringAlignmentCenter:
        return ABoxSize > 0 ? (ABoxSize - AContentSize) / 2 : -AContentSize / 2;
    case StringAlignmentFar:
        return ABoxSize > 0 ? ABoxSize - AContentSize : -AContentSize;
    default:
        return 0;
    }
}

} // namespace

namespace {

// The family's scale, line height and ascent at AEmSize, and how lines are measured.
TLayoutContext StartLayout(TGPTextLayout& ALayout, const IGPFontFamily& AFamily, TGPFontStyle AStyle, float AEmSize,
                           const TGPStringFormat* AFormat)
{
    const TrecGPFontDesignMetrics& m = AFamily->GetDesignMetrics(AStyle);
    // With an em of 2048 units and a size of 10, a line spacing of 2355 units gives a line height
    // of about 11.5. The family must not be null here; both callers check it first.
    ALayout.Scale = static_cast<double>(AEmSize) / m.UnitsPerEm;
    ALayout.LineHeight = m.LineSpacing * ALayout.Scale;
    ALayout.Ascent = m.WinAscent * ALayout.Scale;
    const TGPStringFormatFlags flags = AFormat ? AFormat->GetFormatFlags() : 0;
    return {AFamily.get(), AStyle, ALayout.Scale, (flags & StringFormatFlagsMeasureTrailingSpaces) != 0};
}

bool WrapsLines(const TGPRectF& ALayoutRect, const TGPStringFormat* AFormat)
{
    const TGPStringFormatFlags flags = AFormat ? AFormat->GetFormatFlags() : 0;
    // A rectangle without width is an anchor point and sets no limit to wrap at.
    return ALayoutRect.Width > 0 && !(flags & StringFormatFlagsNoWrap);
}

// Measures and aligns the lines in the layout rectangle; their bounds.
TGPRectF PlaceLines(const TLayoutContext& ACtx, QStringView AText, std::span<TGPTextLayoutLine> ALines,
                    double ALineHeight, const TGPRectF& ALayoutRect, const TGPStringFormat* AFormat)
{
    const TGPStringAlignment align = AFormat ? AFormat->GetAlignment() : StringAlignmentNear;
    const TGPStringAlignment lineAlign = AFormat ? AFormat->GetLineAlignment() : StringAlignmentNear;
    const double totalHeight = ALines.size() * ALineHeight;
    // The lines are aligned vertically as one block, but horizontally each by its own width.
    const double top = ALayoutRect.Y + AlignOffset(lineAlign, ALayoutRect.Height, totalHeight);
    double left = 0, right = 0;
    for (size_t i = 0; i < ALines.size(); ++i) {
        TGPTextLayoutLine& line = ALines[i];
        line.Width = ACtx.Width(AText.sliced(line.Start, line.Length));
        line.X = ALayoutRect.X + AlignOffset(align, ALayoutRect.Width, line.Width);
        line.Y = top + i * ALineHeight;
        left = i == 0 ? line.X : std::min(left, line.X);
        right = i == 0 ? line.X + line.Width : std::max(right, line.X + line.Width);
    }
    return TGPRectF(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                    static_cast<float>(totalHeight));
}

} // namespace

TGPTextLayout LayoutText(const QString& AText, const IGPFontFamily& AFamily, TGPFontStyle AStyle, float AEmSize,
                         const TGPRectF& ALayoutRect, const TGPStringFormat* AFormat)
{
    TGPTextLayout layout;
    layout.Family = AFamily;
    layout.Style = AStyle;
    layout.Bounds = {ALayoutRect.X, ALayoutRect.Y, 0, 0};
    // Written as a negation so that a size that is not a number is caught as well. The layout then
    // has no lines, and its bounds are an empty rectangle at the corner.
    if (!AFamily || AText.isEmpty() || !(AEmSize > 0))
        return layout;

    const TLayoutContext ctx = StartLayout(layout, AFamily, AStyle, AEmSize, AFormat);
    const bool bWrap = WrapsLines(ALayoutRect, AFormat);

    // Paragraphs end at CR LF, CR or LF; a break at the very end opens one
    // more, empty line.
    const QStringView text(AText);
    qsizetype pos = 0;
    while (true) {
        qsizetype end = pos;
        while (end < text.size() && !IsLineBreak(text[end]))
            ++end;
        // An empty paragraph takes the other branch even when wrapping, because WrapParagraph
        // would add no line for it and the blank line would be lost.
        if (bWrap && end > pos)
            WrapParagraph(ctx, text, pos, end, ALayoutRect.Width, layout.Lines);
        else
            layout.Lines.push_back({static_cast<int32_t>(pos), static_cast<int32_t>(end - pos), 0, 0, 0});
        if (end >= text.size())
            break;
        // CR LF counts as one break: in a, CR, LF, b the first line ends at 1 and the next starts
        // at 3. After a, LF the position equals the text size, and the next round adds the empty
        // last line.
        pos = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
    }
    layout.Bounds = PlaceLines(ctx, text, layout.Lines, layout.LineHeight, ALayoutRect, AFormat);
    return layout;
}

TGPRectF MeasureText(const QString& AText, const IGPFontFamily& AFamily, TGPFontStyle AStyle, float AEmSize,
                     const TGPRectF& ALayoutRect, const TGPStringFormat* AFormat)
{
    // Whatever may give several lines or none goes through LayoutText. The short way below has to
    // stay in step with it, or measured and drawn text would differ.
    if (!AFamily || AText.isEmpty() || !(AEmSize > 0) || WrapsLines(ALayoutRect, AFormat) ||
        std::any_of(AText.cbegin(), AText.cend(), IsLineBreak))
        return LayoutText(AText, AFamily, AStyle, AEmSize, ALayoutRect, AFormat).Bounds;
    // One line, laid out as LayoutText lays it out, without keeping the layout.
    TGPTextLayout layout;
    const TLayoutContext ctx = StartLayout(layout, AFamily, AStyle, AEmSize, AFormat);
    TGPTextLayoutLine line{0, static_cast<int32_t>(AText.size()), 0, 0, 0};
    return PlaceLines(ctx, AText, {&line, 1}, layout.LineHeight, ALayoutRect, AFormat);
}

// AText must be the text the layout was made from, since the lines are cut out of it by their
// offsets. The path is in the caller's unit.
QPainterPath TGPTextLayout::ToPath(const QString& AText) const
{
    QPainterPath path;
    if (!Family)
        return path;
    const TrecGPFontDesignMetrics& m = Family->GetDesignMetrics(Style);
    for (const TGPTextLayoutLine& line : Lines) {
        const double baseline = line.Y + Ascent;
        const QPainterPath glyphs = Family->GetLinePath(Style, QStringView(AText).sliced(line.Start, line.Length));
        // Maps design units onto the placed line: with a scale of 0.005, X at 20 and the baseline
        // at 50, the point (100, -700) lands at (20.5, 46.5).
        if (!glyphs.isEmpty())
            path.addPath(QTransform(Scale, 0, 0, Scale, line.X, baseline).map(glyphs));
        if (line.Width <= 0)
            continue;
        // Font tables count upwards while y grows downwards, hence the subtraction: a position of
        // -217 at a scale of 0.005 puts the bar about 1.1 below the baseline.
        if (Style & FontStyleUnderline)
            path.addRect(line.X, baseline - Scale * m.UnderlinePosition, line.Width, Scale * m.UnderlineThickness);
        if (Style & FontStyleStrikeout)
            path.addRect(line.X, baseline - Scale * m.StrikeoutPosition, line.Width, Scale * m.StrikeoutSize);
    }
    return path;
}

// DrawLine draws glyphs and no bars, so underlined or struck-out text has to go through ToPath.
bool TGPTextLayout::CanDrawAsText() const
{
    return Family && !(Style & (FontStyleUnderline | FontStyleStrikeout));
}

// When this gives false the painter has not been touched, so the caller can still fill the path
// instead.
bool TGPTextLayout::DrawAsText(QPainter& APainter, const QString& AText) const
{
    if (!CanDrawAsText())
        return false;
    // The transform is set back by hand, not through save() and restore(): a
    // PDF writer flushes its whole graphics state at every restore.
    const QTransform outer = APainter.worldTransform();
    for (const TGPTextLayoutLine& line : Lines) {
        // Qt applies the left factor first: design units go to the layout's coordinates, then
        // through the caller's transform. Starting from outer each time keeps the lines'
        // transforms from adding up.
        APainter.setWorldTransform(QTransform(Scale, 0, 0, Scale, line.X, line.Y + Ascent) * outer);
        Family->DrawLine(APainter, Style, QStringView(AText).sliced(line.Start, line.Length));
    }
    APainter.setWorldTransform(outer);
    return true;
}

// Gives one rectangle around all parts of the range, so a range over several lines also covers
// what lies between them. Line breaks belong to no line, so a range that holds nothing else gives
// an empty rectangle.
TGPRectF TGPTextLayout::RangeBounds(const QString& AText, const TGPCharacterRange& ARange) const
{
    QRectF result;
    const QStringView text(AText);
    for (const TGPTextLayoutLine& line : Lines) {
        // Cuts the range down to this line: characters 6 to 15 on a line that covers 4 to 9 leave
        // 6 to 9, so s is 6 and e is 10.
        const int32_t s = std::max(ARange.First, line.Start);
        const int32_t e = std::min(ARange.First + ARange.Length, line.Start + line.Length);
        if (s >= e)
            continue;
        // Both edges are measured from the start of the line and include blanks, so a range that
        // ends in trailing blanks can reach beyond the line's Width.
        const double x0 = line.X + Scale * Family->GetAdvance(Style, text.sliced(line.Start, s - line.Start));
        const double x1 = line.X + Scale * Family->GetAdvance(Style, text.sliced(line.Start, e - line.Start));
        const QRectF part(x0, line.Y, x1 - x0, LineHeight);
        result = result.isNull() ? part : result.united(part);
    }
    return TGPRectF(result);
}
