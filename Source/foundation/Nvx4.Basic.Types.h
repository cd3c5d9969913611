#pragma once
// Enumerations shared by the notation, the symbols and the drawing code. They
// sit at the bottom so that the score text can name them without reaching
// into the symbol area. Values are in declared order and fit in one byte.

#include "MyUtils.EnumSet.h"
#include "MyUtils.GDIPlus.Types.h"

#include <array>
#include <cstdint>
#include <initializer_list>

// The text uses of a document, each with its own font.
enum TNvx4FontUsage : uint8_t {
    fuCore,
    fuDefault,
    fuIntro,
    fuTitle,
    fuSubTitle,
    fuSubTitle2,
    fuWordsByAndMusicBy,
    fuKeyAndMeters,
    fuExpression,
    fuLyric,
    fuLyricPrefix,
    fuLyricVerseIndex,
    fuLyricExtra1,
    fuLyricExtra2,
    fuDrumPitch,
    fuAuxInfo,
    fuText,
    fuFangZiText,
    fuAttachText1,
    fuAttachText2,
    fuAttachText3,
    fuAttachText4,
    fuPartName,
    fuMemo1,
    fuMemo2,
    fuMemo3,
    fuMemo4,
    fuWaterMark
};
constexpr int FontUsageCount = fuWaterMark + 1;

enum TNvx4Articulation : uint8_t {
    mfsaDunYin,
    mfsaZhongYin,
    mfsaBaoChiYin,
    mfsaYanYin,
    mfsaBoYin,
    mfsaDunYin2,
    mfsaBoYin2,
    mfsaChanYin
};
constexpr int ArticulationCount = mfsaChanYin + 1;
// The keywords of the articulations in the score text, indexed by
// TNvx4Articulation (the notation's keyword table is built from these).
inline constexpr std::array<const char16_t*, ArticulationCount> ArticulationKeywordTexts{
    u"DunYin", u"ZhongYin", u"BaoChiYin", u"YanYin", u"BoYin", u"DunYin2", u"BoYin2", u"ChanYin"};

// A line-like symbol whole, or its segment before or after a line break.
enum TNvx4LineSymbolContinueStyle : uint8_t { lscsFull, lscsLeft, lscsRight };

enum TNvx4AttachFangZiType : uint8_t { afztFangZi, afztRepeatNoCount, afztDashedLine, afztLine, afztWaveLine };

// The note value a tempo mark counts.
enum TNvx4TempoIsType : uint8_t { tit4th, tit8th, tit4thDot, tit2th, tit2thDot };

enum TNvx4AttachmentsGroupItemType_Often : uint8_t {
    agitoHuanQi,
    agitoRepeat_DC,
    agitoRepeat_DS,
    agitoRepeat_Fine,
    agitoRepeat_Coda,
    agitoRepeat_Segno,
    agitoForce_ppp,
    agitoForce_pp,
    agitoForce_p,
    agitoForce_mp,
    agitoForce_mf,
    agitoForce_f,
    agitoForce_ff,
    agitoForce_fff,
    agitoArticulation_DunYin,
    agitoArticulation_ZhongYin,
    agitoArticulation_BaoChiYin,
    agitoArticulation_YanYin,
    agitoArticulation_BoYin,
    agitoArticulation_BoYin_Down,
    agitoArticulation_ChanYin,
    agitoAccompStart,
    agitoAccompEnd,
    agitoGlideUp_Arrow,
    agitoGlideDown_Arrow,
    agitoGlideUp_Wave,
    agitoGlideDown_Wave,
    agitoFineUp,
    agitoFineDown,
    agitoZhenYin,
    agitoWaveVert,
    agitoLineVert,
    agitoWaveHorz,
    agitoLineHorz,
    agitoRing,
    agitoCircle,
    agitoRit,
    agitoRepeat_DS1,
    agitoRepeat_DS2,
    agitoRepeat_Segno1,
    agitoRepeat_Segno2,
    agitoRepeat_DS3,
    agitoRepeat_DS12,
    agitoRepeat_DS13,
    agitoRepeat_DS23,
    agitoRepeat_Segno3,
    agitoRepeat_Segno12,
    agitoRepeat_Segno13,
    agitoRepeat_Segno23
};
constexpr int AttachmentsOftenCount = agitoRepeat_Segno23 + 1;

enum TNvx4GeneralLineType : uint8_t {
    gltSolidLine,
    gltDashedLine,
    gltDottedLine,
    gltWaveline,
    gltSolidLine_Arrow,
    gltDashedLine_Arrow,
    gltWaveline_Arrow,
    gltSolidLine_Arrow_SingleSide,
    gltWaveline_tr,
    gltWaveline_Circle,
    gltDashedFangZi_Full,
    gltDashedFangZi_Left,
    gltDashedFangZi_Right,
    gltSolidFangZi_Full,
    gltSolidFangZi_Left,
    gltSolidFangZi_Right,
    gltRepeatNoCount,
    gltDaKuoHao,
    gltWaveline2,
    gltWaveline3,
    gltWaveline4,
    gltWaveline5
};

enum TNvx4FangZiTextPos : uint8_t { fztpStart, fztpLeft, fztpMiddle, fztpRight, fztpEnd };

enum TNvx4SymbolType : uint8_t {
    sbstNone,
    sbstNote,
    sbstBarline,
    sbstArc,
    sbstLyric,
    sbstAccompMarker,
    sbstKeySignature,
    sbstMeter,
    sbstArticulation,
    sbstFangZi,
    sbstText,
    sbstAttachText,
    sbstAttachFangZi,
    sbstAttachArc,
    sbstAttachDynamic,
    sbstAttachOften,
    sbstAttachExtend,
    sbstAttachBranch,
    sbstReturn,
    sbstAttachBrace,
    sbstAttachLyric,
    sbstMemo,
    sbstTitleBlock
};

// The kind's identifier as developers read it ("sbstNote"), for diagnostic
// texts such as the status bar's symbol field.
constexpr const char* SymbolType_GetName(TNvx4SymbolType AType)
{
    constexpr const char* Names[] = {"sbstNone",        "sbstNote",        "sbstBarline",      "sbstArc",
                                     "sbstLyric",       "sbstAccompMarker", "sbstKeySignature", "sbstMeter",
                                     "sbstArticulation", "sbstFangZi",      "sbstText",         "sbstAttachText",
                                     "sbstAttachFangZi", "sbstAttachArc",   "sbstAttachDynamic", "sbstAttachOften",
                                     "sbstAttachExtend", "sbstAttachBranch", "sbstReturn",      "sbstAttachBrace",
                                     "sbstAttachLyric", "sbstMemo",        "sbstTitleBlock"};
    static_assert(std::size(Names) == sbstTitleBlock + 1);
    return AType <= sbstTitleBlock ? Names[AType] : "?";
}

// The zoom levels of the score view.
enum TNvx4ViewScaleLevel : uint8_t {
    vslPercent25,
    vslPercent50,
    vslPercent75,
    vslPercent100,
    vslPercent150,
    vslPercent200,
    vslPercent500
};
constexpr int ViewScaleLevelCount = vslPercent500 + 1;

// The bracket of a brace item: square or curly, each hidden variant four
// places after its shown form.
enum TNvx4AttachBraceStyle : uint8_t {
    absZhiKuoHao,
    absHuaKuoHao,
    absHuaKuoHao2,
    absHuaKuoHao3,
    absZhiKuoHao_Hide,
    absHuaKuoHao_Hide,
    absHuaKuoHao2_Hide,
    absHuaKuoHao3_Hide
};
constexpr int AttachBraceStyleCount = absHuaKuoHao3_Hide + 1;

enum TNvx4EditMode : uint8_t { emStandard, emExtend, emPage, emLayout };

// A note style is chosen by a main style (0..7) and a sub style.
using TNvx4NoteMainStyle = uint8_t;
enum TNvx4NoteSubStyle : uint8_t {
    nssNormal,
    nssZip,
    nssSmallSize,
    nssGrace,
    nssItalicNormal,
    nssItalicZip,
    nssItalicSmallSize,
    nssItalicGrace
};
constexpr int NoteSubStyleCount = nssItalicGrace + 1;

// The digit glyph sets of the core font; dfFace3 is the hand-written script.
enum TNvx4DigitFace : uint8_t { dfFace0, dfFace1, dfFace2, dfFace3, dfOther1, dfOther2, dfOther3, dfOther4 };

struct TrecNvx4PureNoteStyle;

// Which record of the note-style table a symbol is drawn with.
struct TrecNvx4NoteStyleIndex {
    TNvx4NoteMainStyle MainStyle = 0;
    TNvx4NoteSubStyle SubStyle = nssNormal;

    static TrecNvx4NoteStyleIndex Create(TNvx4NoteMainStyle AMainStyle, TNvx4NoteSubStyle ASubStyle)
    {
        return {AMainStyle, ASubStyle};
    }
    void Initialize(TNvx4NoteMainStyle AMainStyle, TNvx4NoteSubStyle ASubStyle)
    {
        MainStyle = AMainStyle;
        SubStyle = ASubStyle;
    }
    void SetToDefault() { Initialize(0, nssNormal); }
    bool IsValid() const { return MainStyle <= 7 && SubStyle <= 7; }
    // The record of the note-style table (Nvx4.Basic.PureNoteStyle); an
    // invalid index throws EAssertionFailed. Not to be kept across a rebuild.
    const TrecNvx4PureNoteStyle* GetStylePtr() const;
    TGPSizeF GetDigitSize() const;
    bool operator==(const TrecNvx4NoteStyleIndex&) const = default;
};

// The spacing of a note's right lines (dashes), in digit widths: entry i is
// the distance from right line i - 1 (entry 0: from the digit's centre) to
// right line i.
using TRightLineSpacingCoefArray = std::array<float, 7>;

// The sides of a symbol that an attachment keeps free of other marks.
enum TNvx4AttachmentsOcupyType : uint8_t { atotUp, atotDown, atotLeft, atotRight };

// A set of TNvx4AttachmentsOcupyType: one bit per side in declared order
// (up 1, down 2, left 4, right 8), the order of the text form "[UDLR]".
using TNvx4AttachmentsOcupyTypes = TEnumSet<TNvx4AttachmentsOcupyType, uint8_t>;

// What an edit does to one symbol or item.
enum TNvx4SymbolEditType : uint8_t { setAdd, setChange, setRemove };
