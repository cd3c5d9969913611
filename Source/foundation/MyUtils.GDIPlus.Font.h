#pragma once
// Fonts of the score, created in millimetres with a safe fallback to
// "Arial"; conversion to and from the GUI framework's fonts (QFont, sized in
// points); glyph presence; and the vertical metrics that text anchors and
// line spacing rely on.

#include "MyUtils.GDIPlus.FontEngine.h"
#include "MyUtils.GDIPlus.Types.h"

#include <QFont>
#include <QString>

#include <optional>

class TQkGDIPlusFont {
public:
    TQkGDIPlusFont() = delete;

    // Never null: a family that is null or lacks the style gives "Arial"
    // regular of the same size and unit.
    static IGPFont CreateFont(const IGPFontFamily& FontFamily, float FontSize, TGPFontStyle FontStyle,
                              TGPUnit FontUnit);
    // By name: a family loaded from memory of exactly that name, else an
    // installed family; a name that is neither gives "Arial" regular.
    static IGPFont CreateFont(const QString& FamilyName, float FontSize, TGPFontStyle FontStyle, TGPUnit FontUnit);

    // true when the character's glyph has an outline (a blank counts as missing).
    static bool CodePointExists(const IGPFont& AFont, char16_t AUnicode);

    // A framework font of the same family and style, sized in whole points.
    static std::optional<QFont> CreateGDIFontFromGDIPlusFont(const IGPFont& AGDIPlusFont);
    // A font in millimetres from a framework font sized in points.
    static IGPFont CreateGDIPLusFontFromGDIFont(const QFont& AGDIFont);

    static IGPFontFamily GetFamilyFromFont(const IGPFont& AFont);
    static QString GetFamilyNameFromFont(const IGPFont& AFont);

    // Design-unit metrics of a family in a style; false for a null family.
    static bool GetFontMetrics(const IGPFontFamily& AFontFamily, TGPFontStyle FontStyle, int32_t& UnitsPerEm,
                               int32_t& WinAscent, int32_t& WinDescent, int32_t& LineSpacing);
    // Metrics of a font in its own unit; AFontFamily defaults to the font's.
    static bool GetFontMetrics(const IGPFont& AFont, float& WinAscent, float& WinDescent, float& LineSpacing,
                               float& FontSizePerDesignUnit, const IGPFontFamily& AFontFamily = nullptr);
    static float GetFontMetrics_WinAscent(const IGPFont& AFont);
    static float GetFontMetrics_WinDescent(const IGPFont& AFont);

    static TGPFontStyle GetGPFontStyleFromVCLFontStyles(TFontStyles AVCLFontStyle);
    static TFontStyles GetVCLFontStylesFromGPFontStyle(TGPFontStyle AGPFontStyle);
    static TFontStyles GetVCLFontStylesFromQFont(const QFont& AFont);
};
