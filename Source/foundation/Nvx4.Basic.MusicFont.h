#pragma once
// The music font: the core font that every glyph of the score comes from
// (digits, accidentals, articulations, dynamics, repeat signs, brackets,
// waves, script strokes), the fonts of the 28 text usages of a document, and
// the two path caches that make layout cheap.
//
// Glyphs are placed by the catalogue (Nvx4.Basic.CoreFont): a glyph is scaled
// so that its design black box measures the requested size in millimetres,
// and its reference point lands on the origin (y grows downwards). Paths
// handed out are always the caller's own; cached ones are clones.
//
// The core font is a private memory font drawn through QRawFont, so a code
// point it lacks gives an empty outline, never a glyph of another font.
//
// Main thread only; the caches are not protected.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.PrivateFontCollection.h"
#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.CoreFont.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// Where drum characters go relative to the note digit, and the digit size of
// the document's normal note style. These are document options; the music
// font reads them through a provider so that it does not depend on the
// options unit. The defaults are those of a new document.
struct TrecNvx4DrumCharPlacement {
    TGPPointF ExternalFont_OffsetCoef{0.0f, -0.1f};
    float ExternalFont_ScaleX = 1.0f;
    TGPPointF CoreFont_OffsetCoef{0.0f, 0.0f};
    float CoreFont_Scale = 1.0f;
    // (W0, H0): the normal digit of a new document, 3 mm high with a
    // width/height ratio of 0.8.
    TGPSizeF NormalStyleDigitSize{2.4f, 3.0f};
};
using TNvx4DrumCharPlacementProvider = std::function<TrecNvx4DrumCharPlacement()>;

// One row of the often-used attachment table: a catalogue glyph with its
// names, its placement relative to the note (in digit sizes), its transform
// and the sides of the note it keeps free.
struct TrecNvx4CoreFontAttachmentsSymbolInfoItem {
    QString ShortName;
    QString DetailName;
    // The catalogue row of the glyph; nullptr until one is given.
    PNvx4CoreFontSymbolInfoItem FontInfo = nullptr;
    TGPPointF OffsetCoef;
    TrecNvx4SymbolTransform2 Transform;
    TNvx4AttachmentsOcupyTypes Ocupy{atotUp, atotDown};

    // Both names empty, no offset, the default transform, up and down
    // occupied; FontInfo stays as it is.
    void SetToDefault();
};

class TNvx4MusicFont {
public:
    struct TrecCachedTextPathItem_Key {
        TNvx4FontUsage FontUsage = fuDefault;
        QString Text;
        TGPPointF Pt;
        TTextRectPos PtPos = rpLeftTop;
    };
    struct TrecCachedTextPathItem_Value {
        TGPRectF Bounds;
        IGPGraphicsPath Path;
    };
    struct TrecCachedTextPathItem {
        TrecCachedTextPathItem_Key Key;
        TrecCachedTextPathItem_Value Value;
    };

    struct TrecCachedCoreCharPathItem_Key {
        char16_t Unicode = 0;
        TGPSizeF BlackBoxSize;
    };
    struct TrecCachedCoreCharPathItem_Value {
        TGPRectF Bounds;
        IGPGraphicsPath Path;
        // The ink of Path (empty without one), so that layout reads it without a copy of the path.
        TGPRectF PathBlackBox;
    };
    struct TrecCachedCoreCharPathItem {
        TrecCachedCoreCharPathItem_Key Key;
        TrecCachedCoreCharPathItem_Value Value;
    };

    // Loads the core font from the resource and sets fuCore to it at 6 mm;
    // the other usages stay empty until the document sets them.
    TNvx4MusicFont();
    ~TNvx4MusicFont();
    TNvx4MusicFont(const TNvx4MusicFont&) = delete;
    TNvx4MusicFont& operator=(const TNvx4MusicFont&) = delete;

    // ---- fonts by usage ----
    // The usage's font, or the fuDefault font when the usage has none (fuCore
    // never falls back).
    IGPFont GetFont(TNvx4FontUsage AUsage) const;
    IGPFont GetCoreFont() const;
    const TrecNvx4CachedFontInfoItem* GetFontInfoPtr(TNvx4FontUsage AUsage) const;
    const TrecNvx4CachedFontInfoItem* GetCoreFont_FontInfoPtr() const;
    // Millimetres; 0 when neither the usage nor fuDefault has a font.
    float GetFontSize(TNvx4FontUsage AUsage) const;
    float GetFontSize_Lyric() const { return GetFontSize(fuLyric); }
    float GetFontSize_TitleTitle() const { return GetFontSize(fuTitle); }
    // Family actually given, size and style of every assigned usage; empty
    // entries for the others.
    TrecNvx4FontInfos GetFontInfos() const;

    // Setting a usage's font also drops the cached text paths drawn with it
    // (for fuDefault also those of the usages that fall back on it).
    void FontInfoArray_Set(TNvx4FontUsage AUsage, const IGPFont& AFont, const QString& AFamilyName_Init);
    // Shares the font of the first usage with the same family, style and a
    // size within 0.01 mm, else creates one.
    void FontInfoArray_Set(TNvx4FontUsage AUsage, const IGPFontFamily& AFamily, float AFontSize,
                           TGPFontStyle AFontStyle);
    void FontInfoArray_Set(TNvx4FontUsage AUsage, const QString& AFamilyName, float AFontSize,
                           TGPFontStyle AFontStyle);
    void FontInfoArray_Set(TNvx4FontUsage AUsage, const TrecNvx4FontInfo& APFontInfo);
    // Every usage but fuCore from AFontInfos (a document's default fonts).
    void FontInfoArray_SetAllButCore(const TrecNvx4FontInfos& AFontInfos);
    // The first usage holding such a font, or -1.
    int32_t FontInfoArray_IndexOf(const IGPFontFamily& AFamily, float AFontSize, TGPFontStyle AFontStyle) const;
    int32_t FontInfoArray_IndexOf(const QString& AFamilyName, float AFontSize, TGPFontStyle AFontStyle) const;
    // Releases the fonts of all 28 usages (and every cached text path).
    void FontInfoArray_Clear();

    // ---- text paths (millimetres; g measures) ----
    // Without a graphics: the zero rectangle and a null path. With bOnlyCalc
    // only the bounds.
    IGPGraphicsPath GetTextPath_AtPos_NoCached(const IGPGraphics& g, TNvx4FontUsage FontUsage, const QString& Text,
                                               const TGPPointF& Pt, TTextRectPos PtPos, TGPRectF& Bounds,
                                               bool bOnlyCalc);
    IGPGraphicsPath GetCachedTextPath_AtPos(const IGPGraphics& g, TNvx4FontUsage FontUsage, const QString& Text,
                                            const TGPPointF& Pt, TTextRectPos PtPos, TGPRectF& Bounds,
                                            bool bOnlyCalc);
    // Measured and outlined unscaled, then scaled about Pt.
    IGPGraphicsPath GetTextPath_AtPos_Scale(const IGPGraphics& g, TNvx4FontUsage FontUsage, const QString& Text,
                                            const TGPPointF& Pt, TTextRectPos PtPos, float ScaleX, float ScaleY,
                                            TGPRectF& Bounds, bool bOnlyCalc);
    // Text in the core font with "!" moved onto StartUnicode_x0021 and the
    // rest of the characters after it.
    IGPGraphicsPath CoreFont_GetTextPath_AtPos_Scale_String(const IGPGraphics& g, const QString& Text,
                                                            const TGPPointF& Pt, TTextRectPos PtPos, float ScaleX,
                                                            float ScaleY, TGPRectF& Bounds,
                                                            char16_t StartUnicode_x0021, bool bOnlyCalc);
    // The character a mapped core-font text draws for AChar; U+FFFF (no
    // glyph) where the mapping would run past the 16-bit range.
    static char16_t CoreFont_MapChar(char16_t AChar, char16_t StartUnicode_x0021);
    void CachedTextPathArray_Clear(TNvx4FontUsage AFontUsage);
    void CachedTextPathArray_ClearAll();
    // The text paths outlive the compiles that measure them, which mostly
    // measure the same texts again; the cache starts afresh once it holds
    // this many.
    static constexpr int32_t CachedTextPathLimit = 16384;
    int32_t CachedTextPathArray_GetItemCount() const { return static_cast<int32_t>(CachedTextPathArray.size()); }
    // The first item matching the key (usage, exact text, anchor, point
    // within 0.01), or -1.
    int32_t CachedTextPathArray_IndexOf(const TrecCachedTextPathItem_Key& AKey) const;

    // ---- core glyphs ----
    // The row's glyph scaled so that its black box measures BlackBoxSize,
    // its reference point at the origin; through the glyph cache, keyed by
    // code point and size (within 0.01).
    IGPGraphicsPath CreatePath_CoreFont_Char(const IGPGraphics& g, PNvx4CoreFontSymbolInfoItem APMusicFontSymbolInfo,
                                             const TGPSizeF& BlackBoxSize, TGPRectF& Bounds, bool bOnlyCalc);
    // The same sized relative to a note style's digit: black box = the row's
    // black box x (ADigitSize.Width / the "Digit0" box width) x AScale.
    IGPGraphicsPath CreatePath_CoreFont_Char(const IGPGraphics& g, PNvx4CoreFontSymbolInfoItem APMusicFontSymbolInfo,
                                             const TGPSizeF& ADigitSize, float AScale, TGPRectF& Bounds,
                                             bool bOnlyCalc);
    // The black box of the path the call above answers (empty where it
    // answers none), from the glyph cache without copying the path.
    TGPRectF CoreFont_CharPathBlackBox(const IGPGraphics& g, PNvx4CoreFontSymbolInfoItem APMusicFontSymbolInfo,
                                       const TGPSizeF& ADigitSize, float AScale);
    // The glyph ACodeOffset code points after the row's own (the font keeps
    // digits, key letters and the "1=" forms at consecutive code points),
    // placed and sized by the row, with its reference point at APt; Bounds
    // moved alike. Through the glyph cache.
    IGPGraphicsPath CreatePath_CoreFont_CharAt(const IGPGraphics& g, PNvx4CoreFontSymbolInfoItem ARow,
                                               int32_t ACodeOffset, const TGPSizeF& BlackBoxSize, const TGPPointF& APt,
                                               TGPRectF& Bounds, bool bOnlyCalc);
    IGPGraphicsPath CreatePath_CoreFont_Char_NoCached(const IGPGraphics& g,
                                                      PNvx4CoreFontSymbolInfoItem APMusicFontSymbolInfo,
                                                      const TGPSizeF& BlackBoxSize, TGPRectF& Bounds, float& ScaleX,
                                                      float& ScaleY, bool bOnlyCalc);
    void CachedCoreCharPathArray_Clear();
    int32_t CachedCoreCharPathArray_GetItemCount() const
    {
        return static_cast<int32_t>(CachedCoreCharPathArray.size());
    }
    int32_t CachedCoreCharPathArray_IndexOf(const TrecCachedCoreCharPathItem_Key& AKey) const;
    bool CodePointExsitsForCoreFont(char16_t AUnicode) const;

    // ---- note glyphs (each a new path; null where nothing is drawn) ----
    // Face 0..7 (dfFace0..dfOther4), Digit 0..7 or DigitDrum; the digit's
    // black box fills ADigitSize, centred on x = 0 with its bottom on y = 0.
    // Any other face or digit draws nothing.
    IGPGraphicsPath CreatePath_NoteDigit(const IGPGraphics& g, TNvx4Digit Digit, int32_t Face,
                                         const TGPSizeF& ADigitSize);
    // Placement from the drum-character provider.
    IGPGraphicsPath CreatePath_NoteDigit_Drum(const IGPGraphics& g, const TrecNvx4DrumPitch* APDrumPitch,
                                              const TGPSizeF& ADigitSize);
    IGPGraphicsPath CreatePath_NoteDigit_Drum(const IGPGraphics& g, const TrecNvx4DrumPitch* APDrumPitch,
                                              const TGPSizeF& ADigitSize, const TrecNvx4DrumCharPlacement& APlacement);
    IGPGraphicsPath CreatePath_Accidental(const IGPGraphics& g, TNvx4Accidental Accidental, float AccidentalWidth,
                                          float AccidentalHeight);
    // Hand-drawn strokes filling ABounds.
    IGPGraphicsPath CreateScriptLine_Vert(const IGPGraphics& g, const TGPRectF& ABounds);
    IGPGraphicsPath CreateScriptLine_Horz(const IGPGraphics& g, const TGPRectF& ABounds);
    IGPGraphicsPath CreateScriptDot(const IGPGraphics& g, const TGPRectF& ABounds);

    // The drum-character placement comes from this function; nullptr
    // restores the built-in defaults (TrecNvx4DrumCharPlacement{}).
    // Returns the provider it replaces.
    static TNvx4DrumCharPlacementProvider SetDrumCharPlacementProvider(TNvx4DrumCharPlacementProvider AProvider);
    static TrecNvx4DrumCharPlacement GetDrumCharPlacement();

private:
    struct TCacheIndexes;

    // The record whose font draws the usage: the usage's own, else fuDefault's
    // (never for fuCore); nullptr when there is none.
    const TrecNvx4CachedFontInfoItem* DrawingFontInfo(TNvx4FontUsage AUsage) const;
    void CopyFontInfo(TNvx4FontUsage AUsage, int32_t ASourceUsage);
    // The first usage with a font of that style, a size within 0.01 mm and
    // a family that ASameFamily accepts, or -1.
    template <typename TSameFamily>
    int32_t IndexOfFont(float AFontSize, TGPFontStyle AFontStyle, const TSameFamily& ASameFamily) const;
    // The glyph of AUnicode placed by the black box and reference point of
    // ARow (the catalogue rows double as placement templates).
    IGPGraphicsPath CachedGlyph(const IGPGraphics& g, char16_t AUnicode, const TrecNvx4CoreFontSymbolInfoItem& ARow,
                                const TGPSizeF& BlackBoxSize, TGPRectF& Bounds, bool bOnlyCalc);
    // The cache entry of the glyph, built on first use; nullptr without g.
    const TrecCachedCoreCharPathItem_Value* CachedGlyphValue(const IGPGraphics& g, char16_t AUnicode,
                                                             const TrecNvx4CoreFontSymbolInfoItem& ARow,
                                                             const TGPSizeF& BlackBoxSize);
    // The black box the row's glyph is sized to when drawn relative to a digit of ADigitSize, times AScale.
    static TGPSizeF CharSizeByDigit(const TrecNvx4CoreFontSymbolInfoItem& ARow, const TGPSizeF& ADigitSize,
                                    float AScale);
    IGPGraphicsPath UncachedGlyph(const IGPGraphics& g, char16_t AUnicode, const TrecNvx4CoreFontSymbolInfoItem& ARow,
                                  const TGPSizeF& BlackBoxSize, TGPRectF& Bounds, float& ScaleX, float& ScaleY,
                                  bool bOnlyCalc);
    IGPGraphicsPath GlyphPath(const IGPGraphics& g, char16_t AUnicode, const TrecNvx4CoreFontSymbolInfoItem& ARow,
                              const TGPSizeF& BlackBoxSize);
    IGPGraphicsPath ScriptGlyphPath(const IGPGraphics& g, const TrecNvx4CoreFontSymbolInfoItem& ARow,
                                    const TGPRectF& ABounds);
    // Drops the cached text paths drawn with the usage's font.
    void TextFontChanged(TNvx4FontUsage AUsage);
    template <typename TUsagePredicate>
    void DropTextPaths(const TUsagePredicate& ADrop);
    void RebuildTextPathIndex();

    std::unique_ptr<TQkGDIPlusPrivateFontCollection> FPrivateFontCollection;
    std::array<TrecNvx4CachedFontInfoItem, FontUsageCount> FontInfoArray;
    std::vector<TrecCachedTextPathItem> CachedTextPathArray;
    std::vector<TrecCachedCoreCharPathItem> CachedCoreCharPathArray;
    std::unique_ptr<TCacheIndexes> FIndexes;
};

// The program's music font: nullptr until the shell creates it at start-up
// (tests create their own); the shell frees it at shutdown, while the
// application object still exists. Main thread only.
std::unique_ptr<TNvx4MusicFont>& GMusicFont();
