#pragma once
// The keyword table of the score notation. Every reader and writer indexes
// the same lists by their enumeration, so reading and writing cannot drift
// apart. Also the tags of the text elements and the readers of a few
// keyword-valued fields.

#include "MyUtils.Range.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.Basic.Types.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// AC as a lower-case letter when it is an upper-case ASCII letter, else
// unchanged: how keywords compare without case where both sides are ASCII.
inline char16_t ABC_FoldAsciiLetter(char16_t AC) { return AC >= u'A' && AC <= u'Z' ? static_cast<char16_t>(AC + 32) : AC; }

// Keywords of the font usages, indexed by TNvx4FontUsage ("FangZi" for fuFangZiText).
const QStringList& ABC_FontUsageKeywords();
// Names of the font usages shown in the dialogs ("缺省", "歌词", ...).
const QStringList& ABC_FontUsageDisplayNames();
// "Full", "Left", "Right", indexed by TNvx4LineSymbolContinueStyle.
const QStringList& ABC_ContinueStyleKeywords();
// Volta bracket keywords: "Full", "Left", "Right" (afztFangZi with each
// continue style), then "RepeatNoCount", "DashedLine", "Line", "WaveLine".
const QStringList& ABC_FangZiKeywords();
// "DunYin", ..., "ChanYin", indexed by TNvx4Articulation.
const QStringList& ABC_ArticulationKeywords();
// ".Options", ..., ".Page", indexed by TNvx4ABCSectionType.
const QStringList& ABC_SectionNames();
// The 49 often-used attachment keywords, indexed by TNvx4AttachmentsGroupItemType_Often.
const QStringList& ABC_OftenKeywords();
// "ZhiKuoHao", ..., "HuaKuoHao3_Hide", indexed by TNvx4AttachBraceStyle.
const QStringList& ABC_BraceStyleKeywords();
// "Up", "Down", "Left", "Right", indexed by TNvx4AttachBraceDirection.
const QStringList& ABC_BraceDirectionKeywords();
// "SubStyleNormal", ..., "SubStyleItalicGrace", indexed by TNvx4NoteSubStyle.
const QStringList& ABC_NoteSubStyleKeywords();
// "J=", "J_=", "J.=", "J2=", "J2.=", indexed by TNvx4TempoIsType.
const QStringList& ABC_TempoForms();
// "PlayModeAuto", ..., "PlayModeAsDrum" (in the place of channel 10), ...,
// "PlayModeAsCh16", indexed by TNvxAttachBranchPlayMode.
const QStringList& ABC_AttachBranchPlayModeKeywords();

// The keyword of one volta bracket kind; the continue style counts only for afztFangZi.
QString ABC_FangZiKeyword(TNvx4AttachFangZiType AType, TNvx4LineSymbolContinueStyle AStyle);

// Tags of the text elements written in braces inside a text symbol.
enum TNvx4TextElementTag : uint8_t {
    tetGap,          // "GAP:"
    tetBarNumber,    // "bny:"
    tetWaveLineV,    // "wlv:"
    tetWaveLineH,    // "wlh:"
    tetSolidLineV,   // "slv:"
    tetSolidLineH,   // "slh:"
    tetGeneralLineH, // "glh:"
    tetGeneralLineV, // "glv:"
    tetRectangle,    // "rct:"
    tetEllipse,      // "els:"
    tetOverlay,      // "ovl:"
    tetArc,          // "arc:"
    tetInsideMeasure,// "ims:"
    tetChordName,    // "cnn:"
    tetNoteWithCircle, // "nwc:"
    tetScatterText,  // "sct:"
    tetLinesAndCurves, // "lac:"
    tetBeatDrawing   // "hpf:"
};
const QStringList& ABC_TextElementTags();
// The tag at the start of an element's text (without its braces), matched
// without regard to case and followed by at least one character.
bool ABC_MatchTextElementTag(const QString& Text, const TQkRange& Range, TNvx4TextElementTag& Tag);

// A keyword list read on many lines, with the keywords that can begin at
// each ASCII character (in any case) listed apart, so that a text is
// compared with those few only.
class TNvx4KeywordsByFirstChar {
public:
    // AKeywords must outlive the index.
    explicit TNvx4KeywordsByFirstChar(const QStringList& AKeywords);
    // ABC_MatchLongestKeyword over the list, without regard to case.
    bool MatchLongest(const QString& Text, const TQkRange& Range, bool bNeedBlankAfter, int32_t& KeywordIndex,
                      int32_t& EndIndex) const;

private:
    const QStringList& FKeywords;
    // By the character folded to lower case: the keywords beginning with it
    // in any case, and any beginning with a character beyond ASCII (whose
    // case folding is left to the comparison), in list order.
    std::array<std::vector<int32_t>, 128> FByFirstChar;
};

// The longest font-usage keyword at the range start, any case, followed by a
// blank or the range end. fuDefault when none matches; no EndIndex is given.
bool ABC_ParseFontUsage(const QString& Text, const TQkRange& Range, TNvx4FontUsage& FontUsage);
// The earliest continue-style keyword found in the range.
bool ABC_ParseContinueStyle(const QString& Text, const TQkRange& Range, TNvx4LineSymbolContinueStyle& Style,
                            int32_t& EndIndex);
// The earliest volta-bracket keyword found in the range.
bool ABC_ParseFangZiTypeAndStyle(const QString& Text, const TQkRange& Range, TNvx4AttachFangZiType& FangZiType,
                                 TNvx4LineSymbolContinueStyle& Style, int32_t& EndIndex);
// A tempo form at the range start and a number from 10 to 999.
bool ABC_ParseTempo(const QString& Text, const TQkRange& Range, float& Tempo, TNvx4TempoIsType& TempoIsType,
                    int32_t& EndIndex);
// "LineSpacingCoef" (exact case) directly followed by a number; 1.0 when it fails.
bool ABC_ParseLineSpacingCoef(const QString& Text, const TQkRange& Range, float& Coef, int32_t& EndIndex);
