#pragma once
// Font families, fonts and string formats of the drawing layer, and the one
// text layout that measuring, drawing and text outlines share, so that a
// measured box and the drawn glyphs always agree.
//
// Ownership: every object is reference counted through std::shared_ptr; the
// I... names are those handles (an empty handle is "null"). Copying a handle
// shares the object; Clone() makes a new one.
//
// Two kinds of family:
//   - installed families are reached by name through QFont. The Windows
//     families documents name are drawn with the fonts the setup installs in
//     their place (FontFamily_Substitute), and a character a family lacks
//     comes from the one CJK font, never from whatever else the machine has,
//     so that a score lays out the same on every machine;
//   - memory families (loaded from font data, the private font collection)
//     are drawn through QRawFont, which never falls back: a character the
//     font lacks has no outline and no width.
// Layout works in the design units of the family's face (the face is used at
// a pixel size of one em = UnitsPerEm) and scales by em size / UnitsPerEm, so
// results do not depend on any screen or printer resolution.

#include "MyUtils.GDIPlus.Types.h"

#include <QByteArray>
#include <QFont>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

class TGPFontFamily;
class TGPFont;
class TGPStringFormat;
using IGPFontFamily = std::shared_ptr<TGPFontFamily>;
using IGPFont = std::shared_ptr<TGPFont>;
using IGPStringFormat = std::shared_ptr<TGPStringFormat>;

// Vertical metrics of one face in design units (y grows upwards in the font;
// positions below the baseline are negative).
struct TrecGPFontDesignMetrics {
    int32_t UnitsPerEm = 0;
    int32_t WinAscent = 0;
    int32_t WinDescent = 0;
    int32_t LineSpacing = 0;
    int32_t UnderlinePosition = 0;
    int32_t UnderlineThickness = 0;
    int32_t StrikeoutPosition = 0;
    int32_t StrikeoutSize = 0;
};

class TGPFontFace;

// The installed font that draws a family a document names: the
// metric-compatible Liberation fonts for Arial, Times New Roman and Courier
// New, the CJK font for the Chinese families; any other name as it is.
QString FontFamily_Substitute(const QString& AName);
// The CJK font every installed family falls back on for the characters it
// lacks.
QString FontFamily_CJKFallback();
// The families a face of AName is drawn with, in the order they are asked
// for a character: its substitute, then the CJK font.
QStringList FontFamily_DrawingFamilies(const QString& AName);

class TGPFontFamily {
public:
    // An installed family by name (null for an empty name). Families are kept
    // by name, so asking twice gives the same object.
    static IGPFontFamily FromInstalled(const QString& AName);
    // true when the family has a substitute of ours or fontconfig knows the
    // family itself (not only one of its own substitutes).
    static bool IsInstalled(const QString& AName);
    // A memory family from TrueType/OpenType data; null when the data is no font.
    static IGPFontFamily FromFontData(const QByteArray& AData);
    // The live memory family of exactly that name (case-sensitive), or null.
    static IGPFontFamily FindMemoryFamily(const QString& AName);

    ~TGPFontFamily();
    TGPFontFamily(const TGPFontFamily&) = delete;
    TGPFontFamily& operator=(const TGPFontFamily&) = delete;

    QString GetFamilyName() const { return FName; }
    bool IsMemoryFont() const { return FbMemory; }
    // Installed families synthesise every style; a memory family offers only
    // the bold and italic combination of its own face.
    bool IsStyleAvailable(TGPFontStyle AStyle) const;

    const TrecGPFontDesignMetrics& GetDesignMetrics(TGPFontStyle AStyle) const;
    uint16_t GetEmHeight(TGPFontStyle AStyle) const;
    uint16_t GetCellAscent(TGPFontStyle AStyle) const;
    uint16_t GetCellDescent(TGPFontStyle AStyle) const;
    uint16_t GetLineSpacing(TGPFontStyle AStyle) const;

    // Advance width of one line of text in design units, trailing blanks included.
    double GetAdvance(TGPFontStyle AStyle, QStringView ALine) const;
    // Glyph outlines of one line in design units, baseline on y = 0, pen
    // starting at x = 0, y growing downwards. Decorations are not included.
    QPainterPath GetLinePath(TGPFontStyle AStyle, QStringView ALine) const;
    // The same glyphs drawn on APainter as text (a PDF keeps them as text in
    // an embedded font subset, each glyph written once), at the same places.
    void DrawLine(QPainter& APainter, TGPFontStyle AStyle, QStringView ALine) const;
    // true when the character has a glyph with an outline (fallback fonts
    // count for installed families).
    bool HasOutline(TGPFontStyle AStyle, char32_t ACodePoint) const;

private:
    TGPFontFamily() = default;
    const TGPFontFace& Face(TGPFontStyle AStyle) const;

    QString FName;
    bool FbMemory = false;
    QByteArray FFontData;
    TGPFontStyle FMemoryStyle = FontStyleRegular;
    mutable std::array<std::unique_ptr<TGPFontFace>, 4> FFaces;
};

class TGPFont {
public:
    // Null when the family is null.
    static IGPFont Create(const IGPFontFamily& AFamily, float AEmSize, TGPFontStyle AStyle = FontStyleRegular,
                          TGPUnit AUnit = UnitPoint);
    IGPFontFamily GetFamily() const { return FFamily; }
    QString GetFamilyName() const;
    float GetSize() const { return FSize; }
    TGPFontStyle GetStyle() const { return FStyle; }
    TGPUnit GetUnit() const { return FUnit; }
    IGPFont Clone() const;

private:
    IGPFontFamily FFamily;
    float FSize = 0;
    TGPFontStyle FStyle = FontStyleRegular;
    TGPUnit FUnit = UnitPoint;
};

class TGPStringFormat {
public:
    static IGPStringFormat Create(TGPStringFormatFlags AFlags = 0);
    // A new format like GDI+'s generic typographic one: no extra space, no
    // clipping, only whole lines.
    static IGPStringFormat GenericTypographic();
    IGPStringFormat Clone() const;

    TGPStringFormatFlags GetFormatFlags() const { return FFlags; }
    void SetFormatFlags(TGPStringFormatFlags AFlags) { FFlags = AFlags; }
    TGPStringAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TGPStringAlignment A) { FAlignment = A; }
    TGPStringAlignment GetLineAlignment() const { return FLineAlignment; }
    void SetLineAlignment(TGPStringAlignment A) { FLineAlignment = A; }
    const std::vector<TGPCharacterRange>& GetMeasurableCharacterRanges() const { return FRanges; }
    void SetMeasurableCharacterRanges(std::vector<TGPCharacterRange> ARanges) { FRanges = std::move(ARanges); }

private:
    TGPStringFormatFlags FFlags = 0;
    TGPStringAlignment FAlignment = StringAlignmentNear;
    TGPStringAlignment FLineAlignment = StringAlignmentNear;
    std::vector<TGPCharacterRange> FRanges;
};

// One laid-out text in world units.
struct TGPTextLayoutLine {
    int32_t Start = 0;   // first character of the line in the text
    int32_t Length = 0;  // characters of the line (line breaks excluded)
    double X = 0;        // left edge of the line
    double Y = 0;        // top of the line's cell
    double Width = 0;    // measured width (trailing blanks as the format says)
};

struct TGPTextLayout {
    IGPFontFamily Family;
    TGPFontStyle Style = FontStyleRegular;
    double Scale = 0;       // world units per design unit
    double LineHeight = 0;  // line spacing in world units
    double Ascent = 0;      // cell ascent in world units
    std::vector<TGPTextLayoutLine> Lines;
    TGPRectF Bounds;

    // Outlines (with underline and strikeout when the style asks).
    QPainterPath ToPath(const QString& AText) const;
    // Whether DrawAsText can draw it: underlines and strikeouts are figures
    // no font holds.
    bool CanDrawAsText() const;
    // The glyphs of ToPath drawn as text on APainter in its current pen
    // colour; false, drawing nothing, when CanDrawAsText is not.
    bool DrawAsText(QPainter& APainter, const QString& AText) const;
    // The box of the characters of one range: the union of its parts on
    // every line; the zero rectangle when the range covers nothing.
    TGPRectF RangeBounds(const QString& AText, const TGPCharacterRange& ARange) const;
};

// Lays AText out in the layout rectangle (world units, em size AEmSize).
// A rectangle without width means no wrapping, and the horizontal alignment
// is taken about ALayoutRect.X; without height likewise vertically about Y.
// AFormat may be null (near alignment, wrapping, trailing blanks not measured).
TGPTextLayout LayoutText(const QString& AText, const IGPFontFamily& AFamily, TGPFontStyle AStyle, float AEmSize,
                         const TGPRectF& ALayoutRect, const TGPStringFormat* AFormat);
// LayoutText's bounds, found without keeping the lines (measuring a
// syllable or a number, one line, is the common case of a compile).
TGPRectF MeasureText(const QString& AText, const IGPFontFamily& AFamily, TGPFontStyle AStyle, float AEmSize,
                     const TGPRectF& ALayoutRect, const TGPStringFormat* AFormat);
