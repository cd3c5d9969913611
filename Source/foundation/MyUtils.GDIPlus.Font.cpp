/*
 * Creates score fonts from a family or a family name, converts them to and from QFont, and turns
 * design metrics into lengths in a font's own unit. A name is first resolved to a family, and the
 * family overload of CreateFont then chooses between that family and the fallback, so both ways in
 * share one fallback. The ascent and descent getters go through the font overload of
 * GetFontMetrics, which scales what the family overload reports in design units. No state is kept
 * here between calls; families and their faces are cached by the font engine.
 */
#include "MyUtils.GDIPlus.Font.h"

#include "MyUtils.GDIPlus.Common.h"
#include "MyUtils.Math.h"

#include <algorithm>

namespace {

const QString FallbackFamilyName = QStringLiteral("Arial");

// FromInstalled gives null just for an empty name, so the font made here is not null, which the
// CreateFont overloads rely on.
IGPFont CreateFallbackFont(float FontSize, TGPUnit FontUnit)
{
    return TGPFont::Create(TGPFontFamily::FromInstalled(FallbackFamilyName), FontSize, FontStyleRegular, FontUnit);
}

} // namespace

IGPFont TQkGDIPlusFont::CreateFont(const IGPFontFamily& FontFamily, float FontSize, TGPFontStyle FontStyle,
                                   TGPUnit FontUnit)
{
    // An installed family accepts any style; a memory family has one face, so asking a regular one
    // for bold ends in the fallback.
    if (!FontFamily || !FontFamily->IsStyleAvailable(FontStyle))
        return CreateFallbackFont(FontSize, FontUnit);
    return TGPFont::Create(FontFamily, FontSize, FontStyle, FontUnit);
}

IGPFont TQkGDIPlusFont::CreateFont(const QString& FamilyName, float FontSize, TGPFontStyle FontStyle,
                                   TGPUnit FontUnit)
{
    // Memory families come first, so a font loaded from data wins over an installed one of the
    // same name.
    IGPFontFamily family = TGPFontFamily::FindMemoryFamily(FamilyName);
    if (!family && TGPFontFamily::IsInstalled(FamilyName))
        family = TGPFontFamily::FromInstalled(FamilyName);
    // A name found in neither place leaves the family null, and the overload turns that into the
    // fallback font.
    return CreateFont(family, FontSize, FontStyle, FontUnit);
}

bool TQkGDIPlusFont::CodePointExists(const IGPFont& AFont, char16_t AUnicode)
{
    if (!AFont || !AFont->GetFamily())
        return false;
    return AFont->GetFamily()->HasOutline(AFont->GetStyle(), AUnicode);
}

std::optional<QFont> TQkGDIPlusFont::CreateGDIFontFromGDIPlusFont(const IGPFont& AGDIPlusFont)
{
    if (!AGDIPlusFont)
        return std::nullopt;
    QFont font(FontFamily_Substitute(AGDIPlusFont->GetFamilyName()));
    font.setFamilies(FontFamily_DrawingFamilies(AGDIPlusFont->GetFamilyName()));
    const TGPFontStyle style = AGDIPlusFont->GetStyle();
    font.setBold(style & FontStyleBold);
    font.setItalic(style & FontStyleItalic);
    font.setUnderline(style & FontStyleUnderline);
    font.setStrikeOut(style & FontStyleStrikeout);
    // The font's unit is not consulted, so its size must be in millimetres: 3.5 mm is about 9.9
    // points and becomes 10. The lower bound of 1 is there because QFont rejects a point size of
    // 0.
    const auto points = Round(TQkGDIPlusCommon::MillimeterToPoint(AGDIPlusFont->GetSize()));
    font.setPointSize(static_cast<int>(std::max<int64_t>(1, points)));
    return font;
}

IGPFont TQkGDIPlusFont::CreateGDIPLusFontFromGDIFont(const QFont& AGDIFont)
{
    // The QFont must be sized in points, since pointSizeF() gives -1 for one sized in pixels.
    return CreateFont(AGDIFont.family(), TQkGDIPlusCommon::PointToMillimeter(static_cast<float>(AGDIFont.pointSizeF())),
                      GetGPFontStyleFromVCLFontStyles(GetVCLFontStylesFromQFont(AGDIFont)), UnitMillimeter);
}

IGPFontFamily TQkGDIPlusFont::GetFamilyFromFont(const IGPFont& AFont)
{
    return AFont ? AFont->GetFamily() : nullptr;
}

QString TQkGDIPlusFont::GetFamilyNameFromFont(const IGPFont& AFont)
{
    return AFont ? AFont->GetFamilyName() : QString();
}

bool TQkGDIPlusFont::GetFontMetrics(const IGPFontFamily& AFontFamily, TGPFontStyle FontStyle, int32_t& UnitsPerEm,
                                    int32_t& WinAscent, int32_t& WinDescent, int32_t& LineSpacing)
{
    if (!AFontFamily)
        return false;
    const TrecGPFontDesignMetrics& m = AFontFamily->GetDesignMetrics(FontStyle);
    UnitsPerEm = m.UnitsPerEm;
    WinAscent = m.WinAscent;
    WinDescent = m.WinDescent;
    LineSpacing = m.LineSpacing;
    return true;
}

bool TQkGDIPlusFont::GetFontMetrics(const IGPFont& AFont, float& WinAscent, float& WinDescent, float& LineSpacing,
                                    float& FontSizePerDesignUnit, const IGPFontFamily& AFontFamily)
{
    if (!AFont)
        return false;
    const IGPFontFamily family = AFontFamily ? AFontFamily : AFont->GetFamily();
    int32_t unitsPerEm = 0, ascent = 0, descent = 0, spacing = 0;
    // On failure the output arguments stay untouched; the test for a positive em also guards the
    // division below.
    if (!GetFontMetrics(family, AFont->GetStyle(), unitsPerEm, ascent, descent, spacing) || unitsPerEm <= 0)
        return false;
    // With 2048 units per em and a size of 4, one unit is 4 / 2048, so an ascent of 1854 units
    // becomes about 3.62.
    FontSizePerDesignUnit = AFont->GetSize() / static_cast<float>(unitsPerEm);
    WinAscent = ascent * FontSizePerDesignUnit;
    WinDescent = descent * FontSizePerDesignUnit;
    LineSpacing = spacing * FontSizePerDesignUnit;
    return true;
}

float TQkGDIPlusFont::GetFontMetrics_WinAscent(const IGPFont& AFont)
{
    float ascent = 0, descent = 0, spacing = 0, perUnit = 0;
    return GetFontMetrics(AFont, ascent, descent, spacing, perUnit) ? ascent : 0;
}

float TQkGDIPlusFont::GetFontMetrics_WinDescent(const IGPFont& AFont)
{
    float ascent = 0, descent = 0, spacing = 0, perUnit = 0;
    return GetFontMetrics(AFont, ascent, descent, spacing, perUnit) ? descent : 0;
}

TGPFontStyle TQkGDIPlusFont::GetGPFontStyleFromVCLFontStyles(TFontStyles AVCLFontStyle)
{
    // The four low bits pass through unchanged, so both flag sets must give each of them the same
    // meaning.
    return static_cast<TGPFontStyle>(AVCLFontStyle & 0x0F);
}

TFontStyles TQkGDIPlusFont::GetVCLFontStylesFromGPFontStyle(TGPFontStyle AGPFontStyle)
{
    return static_cast<TFontStyles>(AGPFontStyle & 0x0F);
}

TFontStyles TQkGDIPlusFont::GetVCLFontStylesFromQFont(const QFont& AFont)
{
    TFontStyles styles = 0;
    if (AFont.bold())
        styles |= fsBold;
    if (AFont.italic())
        styles |= fsItalic;
    if (AFont.underline())
        styles |= fsUnderline;
    if (AFont.strikeOut())
        styles |= fsStrikeOut;
    return styles;
}
